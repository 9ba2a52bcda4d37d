/*
 * Traces one cell of a dose grid at one level. IsodoseCellCode gives the cell a four-bit corner
 * code. ProcessIsodoseCell uses that code to pick which pairs of edges the line crosses.
 * IsodoseCrossingPixel finds each crossing by linear interpolation and turns it into a picture
 * point. Segments are only ever appended, and the cell's four corner pointers are dereferenced
 * unchecked.
 */
#include "dosimetry/IsodoseContour.h"

#include <cmath>

namespace {

// Whole pixels of an offset, truncated toward zero; a value beyond the int range (or NaN) is
// held far outside any picture so the conversion stays defined.
int TruncatedPixels(double pixels)
{
    // The cap is 1e7 pixels either way; the negated test `!(pixels > -kFar)` also catches NaN,
    // which fails every comparison, so NaN maps to -10000000.
    constexpr double kFar = 1.0e7;
    if (!(pixels > -kFar))
        return -int(kFar);
    if (pixels > kFar)
        return int(kFar);
    return int(pixels);
}

} // namespace

int IsodoseCellCode(const IsodoseCell &cell, double level)
{
    int code = 0;
    if (level < cell.topL->Z)
        code += 1;
    if (level < cell.topR->Z)
        code += 2;
    if (level < cell.btmR->Z)
        code += 4;
    if (level < cell.btmL->Z)
        code += 8;
    return code;
}

void InterpolateIsodose(const Point3D &p1, const Point3D &p2, double t, Point3D &result)
{
    result.X = p1.X + t * (p2.X - p1.X);
    result.Y = p1.Y + t * (p2.Y - p1.Y);
}

QPoint IsodoseCrossingPixel(const Point3D &p1, const Point3D &p2, double level, int originColumn,
                            int originRow, double scale)
{
    const double d = p2.Z - p1.Z;
    // For example, p1.Z 40, p2.Z 60 and level 50 give t = 0.5, the edge's midpoint; equal doses
    // give t 0 rather than dividing by zero.
    const double t = d != 0.0 ? (level - p1.Z) / d : 0.0;
    Point3D crossing;
    InterpolateIsodose(p1, p2, t, crossing);
    // Rows grow downward while Y grows upward, hence the subtraction; for example, X 2.5 cm at
    // scale 10 lands at column originColumn + 25.
    return {originColumn + TruncatedPixels(crossing.X * scale),
            originRow - TruncatedPixels(crossing.Y * scale)};
}

void ProcessIsodoseCell(const IsodoseCell &cell, double level, int originColumn, int originRow,
                        double scale, std::vector<QLine> &segments)
{
    const Point3D &tl = *cell.topL, &tr = *cell.topR, &br = *cell.btmR, &bl = *cell.btmL;
    // One segment from the crossing on edge (a1, a2) to the crossing on edge (b1, b2).
    auto segment = [&](const Point3D &a1, const Point3D &a2, const Point3D &b1, const Point3D &b2) {
        segments.emplace_back(IsodoseCrossingPixel(a1, a2, level, originColumn, originRow, scale),
                              IsodoseCrossingPixel(b1, b2, level, originColumn, originRow, scale));
    };
    // For example, level 50 with topL at 70 and the other corners at 30 gives code 1: one segment
    // from the left edge to the top edge, cutting off topL.
    switch (IsodoseCellCode(cell, level)) {
    case 1:
        segment(bl, tl, tr, tl);
        break;
    case 2:
        segment(tl, tr, br, tr);
        break;
    case 3:
        segment(bl, tl, br, tr);
        break;
    case 4:
        segment(bl, br, tr, br);
        break;
    case 5:
        segment(bl, tl, tr, tl);
        segment(bl, br, tr, br);
        break;
    case 6:
        segment(bl, br, tl, tr);
        break;
    case 7:
        segment(bl, tl, bl, br);
        break;
    case 8:
        segment(tl, bl, br, bl);
        break;
    case 9:
        segment(tr, tl, br, bl);
        break;
    case 10:
        segment(tl, bl, tl, tr);
        segment(br, bl, br, tr);
        break;
    case 11:
        segment(br, bl, br, tr);
        break;
    case 12:
        segment(tl, bl, tr, br);
        break;
    case 13:
        segment(tr, tl, tr, br);
        break;
    case 14:
        segment(tl, bl, tl, tr);
        break;
    default: // 0 and 15: the line does not pass through the cell
        break;
    }
}

#include "dosimetry/IsodoseContour.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A cell 2 cm square with btmL at (0, 0) cm, drawn at 10 pixels per cm with the origin (X = 0,
// Y = 0) at pixel (100, 100): corners btmL (100, 100), topL (100, 80), topR (120, 80),
// btmR (120, 100).
IsodoseCell Cell(double bl, double tl, double tr, double br)
{
    IsodoseCell cell;
    cell.Init();
    *cell.btmL = {0.0, 0.0, bl};
    *cell.topL = {0.0, 2.0, tl};
    *cell.topR = {2.0, 2.0, tr};
    *cell.btmR = {2.0, 0.0, br};
    return cell;
}

std::vector<QLine> Segments(const IsodoseCell &cell, double level)
{
    std::vector<QLine> out;
    ProcessIsodoseCell(cell, level, 100, 100, 10.0, out);
    return out;
}

TEST(IsodoseContour, SixteenCornerCodes)
{
    // Corners above the level hold 4 cGy, the others 0; the level is 1 cGy. Each crossing then
    // lies a quarter of the edge (5 pixels) from the edge's corner below the level, whichever
    // way round the edge is interpolated. Bits: 1 topL, 2 topR, 4 btmR, 8 btmL.
    struct Case
    {
        int code;
        std::vector<QLine> segments;
    };
    const Case cases[] = {
        {0, {}},
        // topL above: left edge 5 px up from btmL, top edge 5 px left of topR.
        {1, {QLine(100, 95, 115, 80)}},
        // topR above: top edge 5 px right of topL, right edge 5 px up from btmR.
        {2, {QLine(105, 80, 120, 95)}},
        {3, {QLine(100, 95, 120, 95)}},
        // btmR above: bottom edge 5 px right of btmL, right edge 5 px down from topR.
        {4, {QLine(105, 100, 120, 85)}},
        // Saddle: left/top (cutting off topL), then bottom/right (cutting off btmR).
        {5, {QLine(100, 95, 115, 80), QLine(105, 100, 120, 85)}},
        {6, {QLine(105, 100, 105, 80)}},
        {7, {QLine(100, 95, 105, 100)}},
        // btmL above: left edge 5 px down from topL, bottom edge 5 px left of btmR.
        {8, {QLine(100, 85, 115, 100)}},
        {9, {QLine(115, 80, 115, 100)}},
        // Saddle: the same two edge pairs as code 5, now cutting off the low topL and btmR.
        {10, {QLine(100, 85, 105, 80), QLine(115, 100, 120, 95)}},
        {11, {QLine(115, 100, 120, 95)}},
        {12, {QLine(100, 85, 120, 85)}},
        {13, {QLine(115, 80, 120, 85)}},
        {14, {QLine(100, 85, 105, 80)}},
        {15, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const IsodoseCell cell = Cell(c.code & 8 ? 4.0 : 0.0, c.code & 1 ? 4.0 : 0.0,
                                      c.code & 2 ? 4.0 : 0.0, c.code & 4 ? 4.0 : 0.0);
        EXPECT_EQ(IsodoseCellCode(cell, 1.0), c.code);
        EXPECT_EQ(Segments(cell, 1.0), c.segments);
    }
}

TEST(IsodoseContour, CornersAtTheLevelCountAsBelow)
{
    // All four at the level: code 0, nothing drawn; a level equal to the largest dose likewise.
    EXPECT_TRUE(Segments(Cell(2.0, 2.0, 2.0, 2.0), 2.0).empty());
    EXPECT_TRUE(Segments(Cell(1.0, 3.0, 2.0, 0.0), 3.0).empty());
    // btmL, topL, topR at the level and btmR above: code 4, from the btmL end of the bottom
    // edge (t = 0) to the topR end of the right edge (t = 0).
    const IsodoseCell cell = Cell(2.0, 2.0, 2.0, 5.0);
    EXPECT_EQ(IsodoseCellCode(cell, 2.0), 4);
    EXPECT_EQ(Segments(cell, 2.0), std::vector<QLine>{QLine(100, 100, 120, 80)});
}

TEST(IsodoseContour, CrossingPixelsTruncateTowardZeroAndEqualDosesGiveTheFirstCorner)
{
    // X x scale = -0.6 and +0.6 pixel both land on the origin column; Y likewise on its row.
    const Point3D a{-0.06, 0.06, 0.0}, b{0.06, -0.06, 2.0};
    EXPECT_EQ(IsodoseCrossingPixel(a, b, 0.0, 200, 300, 10.0), QPoint(200, 300));
    EXPECT_EQ(IsodoseCrossingPixel(a, b, 2.0, 200, 300, 10.0), QPoint(200, 300));
    // Halfway: X = 0, Y = 0 exactly.
    EXPECT_EQ(IsodoseCrossingPixel(a, b, 1.0, 200, 300, 10.0), QPoint(200, 300));
    // An edge whose two doses are equal: t = 0, the first corner.
    const Point3D c{3.0, -4.0, 5.0}, d{7.0, -4.0, 5.0};
    EXPECT_EQ(IsodoseCrossingPixel(c, d, 5.0, 200, 0, 10.0), QPoint(230, 40));
    // InterpolateIsodose leaves Z alone and does not clamp t.
    Point3D r{0.0, 0.0, 9.0};
    InterpolateIsodose(c, d, 1.5, r);
    EXPECT_EQ(r.X, 9.0);
    EXPECT_EQ(r.Y, -4.0);
    EXPECT_EQ(r.Z, 9.0);
}

} // namespace

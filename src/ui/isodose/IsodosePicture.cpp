#include "ui/isodose/IsodosePicture.h"

#include "core/Colors.h"
#include "document/FieldClass.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/IsodoseContour.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The picture spans 40 cm across.
constexpr double kPictureWidthCm = 2.0 * kMatrixHalfWidth;
// Grid lines every cm out to 19 cm from the centre; every fifth one is a major line.
constexpr int kGridLines = 19;
constexpr int kMajorEvery = 5;

// Whole pixels of a position, truncated toward zero, held far outside any picture when it is
// not a number or beyond the int range.
int Truncated(double pixels)
{
    constexpr double kFar = 1.0e7;
    if (!(pixels > -kFar))
        return -int(kFar);
    return pixels > kFar ? int(kFar) : int(pixels);
}

// Visits the matrix's matrixH x matrixV cells row by row from the top, each row from left to
// right; the right corners of a cell become the left corners of the next.
template <class Visit> void WalkCells(const FieldClass &f, Visit visit)
{
    const int32_t columns = std::min<int32_t>(f.matrixH, int32_t(f.XMatrix.size()) - 1);
    const int32_t rows = std::min<int32_t>(f.matrixV, int32_t(f.YMatrix.size()) - 1);
    if (columns < 1 || rows < 1 || f.DoseMatrix.size() <= size_t(columns))
        return;
    IsodoseCell cell;
    cell.Init();
    for (int32_t j = 0; j < rows; ++j) {
        cell.topL->Y = cell.topR->Y = f.YMatrix[size_t(j)];
        cell.btmL->Y = cell.btmR->Y = f.YMatrix[size_t(j + 1)];
        cell.topL->X = cell.btmL->X = f.XMatrix[0];
        cell.topL->Z = f.DoseMatrix[0][size_t(j)];
        cell.btmL->Z = f.DoseMatrix[0][size_t(j + 1)];
        for (int32_t i = 1; i <= columns; ++i) {
            cell.topR->X = cell.btmR->X = f.XMatrix[size_t(i)];
            cell.topR->Z = f.DoseMatrix[size_t(i)][size_t(j)];
            cell.btmR->Z = f.DoseMatrix[size_t(i)][size_t(j + 1)];
            visit(cell);
            cell.ShiftLeft();
        }
    }
}

void DrawWash(QPainter &g, const FieldClass &f, QPoint origin, double s)
{
    WalkCells(f, [&](const IsodoseCell &cell) {
        const int left = Truncated(origin.x() + s * cell.topL->X);
        const int top = Truncated(origin.y() - s * cell.topL->Y);
        const int right = Truncated(origin.x() + s * cell.btmR->X);
        const int bottom = Truncated(origin.y() - s * cell.btmR->Y);
        if (right <= left || bottom <= top)
            return;
        const double mean = (cell.topL->Z + cell.btmL->Z + cell.topR->Z + cell.btmR->Z) * 0.25;
        const double fraction = mean / f.MaxDose;
        // 0 (black) without dose to 255 (white) at the maximum.
        const int grey =
            std::isfinite(fraction) ? std::clamp(Truncated(fraction * 255.0), 0, 255) : 0;
        g.fillRect(QRect(left, top, right - left, bottom - top), QColor(grey, grey, grey));
    });
}

void DrawGrid(QPainter &g, int width, int height, double s)
{
    const int gx = int(std::lround(width * 0.5));
    const int gy = int(std::lround(height * 0.5));
    g.setPen(gMajorLine);
    g.drawLine(gx, 0, gx, height);
    g.drawLine(0, gy, width, gy);
    for (int d = 1; d <= kGridLines; ++d) {
        g.setPen(d % kMajorEvery == 0 ? gMajorLine : gMinorLine);
        const int offset = int(std::lround(s * d));
        // From pixel 1, not 0, on to the far edge.
        g.drawLine(gx + offset, 1, gx + offset, height - 1);
        g.drawLine(gx - offset, 1, gx - offset, height - 1);
        g.drawLine(1, gy - offset, width - 1, gy - offset);
        g.drawLine(1, gy + offset, width - 1, gy + offset);
    }
}

// The scale of the 1 cm grid at the picture's edges: every major line's distance (cm) from the
// beam axis along the bottom edge, and its depth (depth planes) or its distance from the axis
// (beam's-eye view) along the left edge, with the axes' names.
void DrawScale(QPainter &g, int32_t plotMode, int width, int height, QPoint origin, double s)
{
    if (!(s > 0.0))
        return;
    QFont font(QStringLiteral("System"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    g.setFont(font);
    const QFontMetrics metrics(font);
    auto label = [&](const QString &text, int x, int baseline) {
        const QRect box(x - 1, baseline - metrics.ascent() - 1, metrics.horizontalAdvance(text) + 2,
                        metrics.height() + 1);
        g.fillRect(box, gWhiteC);
        g.setPen(gBlackC);
        g.drawText(x, baseline, text);
    };
    const int gx = int(std::lround(width * 0.5));
    const int gy = int(std::lround(height * 0.5));
    const bool depthPlane = plotMode == kPlotCrossPlane || plotMode == kPlotInPlane;
    for (int d = -kGridLines; d <= kGridLines; ++d) {
        if (d % kMajorEvery != 0)
            continue;
        const int offset = int(std::lround(s * d));
        // Across: cm from the beam axis.
        const int x = gx + offset;
        const QString across = QString::number(std::lround((x - origin.x()) / s));
        const int ax = x - metrics.horizontalAdvance(across) / 2;
        if (ax > 0 && ax + metrics.horizontalAdvance(across) < width - 24)
            label(across, ax, height - metrics.descent() - 2);
        // Down: depth below the surface, or cm from the axis in the beam's-eye view.
        const int y = gy + offset;
        const double down = depthPlane ? (y - origin.y()) / s : (origin.y() - y) / s;
        const QString downText = QString::number(std::lround(down));
        const int baseline = y + metrics.ascent() / 2;
        if (y > metrics.height() + 12 && y < height - 2 * metrics.height())
            label(downText, 2, baseline);
    }
    const QString acrossName =
        plotMode == kPlotInPlane ? QStringLiteral("Y cm") : QStringLiteral("X cm");
    label(acrossName, width - metrics.horizontalAdvance(acrossName) - 3,
          height - metrics.descent() - 2);
    label(depthPlane ? QStringLiteral("depth cm") : QStringLiteral("Y cm"), 2,
          metrics.ascent() + 2);
}

// The field's edges as its raster (the mask at the isocentre) has them. In the beam's-eye view
// each open pixel next to one that is not open; in a depth plane the openings of the mask's
// central row (cross plane) or column (in plane), each edge followed down the divergent ray
// from the source: at depth d it stands edge x (SSD + d) / isocentre distance from the axis.
void DrawFieldEdges(QPainter &g, const FieldClass &f, int width, int height, QPoint origin,
                    double s, double isocentre)
{
    if (!f.buffer || f.buffer->isNull() || !(f.hFactor > 0.0) || !(f.vFactor > 0.0) || !(s > 0.0))
        return;
    const QImage &mask = *f.buffer;
    const uint32_t open = gWhiteC.rgb();
    g.setPen(gDarkBlueC);
    if (f.plotMode == kPlotBEV) {
        // Two mask pixels often fall on one picture pixel; a point drawn twice in one opaque
        // colour shows as once, so a repeat of the point before is left out.
        std::vector<QPoint> points;
        for (const QPoint &edge : MaskEdgePixels(mask)) {
            const double x = (edge.x() - f.hc) / f.hFactor; // cm at the isocentre
            const double y = (f.vc - edge.y()) / f.vFactor;
            const QPoint point(Truncated(origin.x() + s * x), Truncated(origin.y() - s * y));
            if (points.empty() || points.back() != point)
                points.push_back(point);
        }
        g.drawPoints(points.data(), int(points.size()));
        return;
    }
    if (f.plotMode != kPlotCrossPlane && f.plotMode != kPlotInPlane)
        return;
    if (!(isocentre > 0.0))
        return;
    const bool cross = f.plotMode == kPlotCrossPlane;
    const int count = cross ? mask.width() : mask.height();
    auto isOpen = [&](int k) {
        return cross ? MaskPixel(mask, k, f.vc) == open : MaskPixel(mask, f.hc, k) == open;
    };
    const double depth = height / s; // cm shown below the surface
    for (int k = -1; k < count; ++k) {
        if (isOpen(k) == isOpen(k + 1))
            continue;
        // The edge between pixel k and k + 1, cm at the isocentre.
        const double edge = cross ? (k + 0.5 - f.hc) / f.hFactor : (f.vc - (k + 0.5)) / f.vFactor;
        const double top = edge * f.SSD / isocentre;
        const double bottom = edge * (f.SSD + depth) / isocentre;
        g.drawLine(Truncated(origin.x() + s * top), origin.y(), Truncated(origin.x() + s * bottom),
                   Truncated(origin.y() + s * depth));
    }
    Q_UNUSED(width);
}

void DrawLines(QPainter &g, const FieldClass &f, const IsodoseLevels &levels, QPoint origin,
               double s)
{
    std::vector<QLine> segments;
    WalkCells(f, [&](const IsodoseCell &cell) {
        for (const IsodoseLevel &level : levels) {
            if (!level.enable)
                continue;
            segments.clear();
            ProcessIsodoseCell(cell, level.value * f.MaxDose, origin.x(), origin.y(), s, segments);
            if (segments.empty())
                continue;
            g.setPen(level.colour);
            for (const QLine &line : segments)
                g.drawLine(line);
        }
    });
}

// Whether each pixel of a 32-bit RGB mask row is open (1) or not (0).
void OpenFlags(const QRgb *line, int width, std::vector<uint8_t> &flags)
{
    const uint32_t open = gWhiteC.rgb();
    for (int h = 0; h < width; ++h)
        flags[size_t(h)] = (line[h] | 0xff000000u) == open;
}

} // namespace

std::vector<QPoint> MaskEdgePixels(const QImage &mask)
{
    std::vector<QPoint> edges;
    const int width = mask.width(), height = mask.height();
    const uint32_t open = gWhiteC.rgb();
    if (mask.format() != QImage::Format_RGB32) {
        for (int v = 0; v < height; ++v)
            for (int h = 0; h < width; ++h)
                if (MaskPixel(mask, h, v) == open &&
                    !(MaskPixel(mask, h - 1, v) == open && MaskPixel(mask, h + 1, v) == open &&
                      MaskPixel(mask, h, v - 1) == open && MaskPixel(mask, h, v + 1) == open))
                    edges.emplace_back(h, v);
        return edges;
    }
    // A field mask is made of long runs of identical rows. Where a row's pixels equal those of
    // the rows above and below it, its edges are only where an open run begins or ends, the
    // same as in the row above when that row is the same; only the rows where the shape changes
    // are read pixel by pixel.
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    auto line = [&](int v) { return reinterpret_cast<const QRgb *>(mask.constScanLine(v)); };
    std::vector<uint8_t> above(size_t(width), 0), here(size_t(width), 0), below(size_t(width), 0);
    std::vector<int> runEnds; // pixels of the row above that end or begin an open run
    bool runEndsKnown = false;
    if (height > 0)
        OpenFlags(line(0), width, here);
    bool sameAbove = false;
    for (int v = 0; v < height; ++v) {
        const bool sameBelow = v + 1 < height && std::memcmp(line(v + 1), line(v), rowBytes) == 0;
        if (v + 1 < height) {
            if (sameBelow)
                below = here;
            else
                OpenFlags(line(v + 1), width, below);
        } else {
            std::fill(below.begin(), below.end(), uint8_t(0));
        }
        if (sameAbove && sameBelow) {
            if (!runEndsKnown) {
                runEnds.clear();
                for (int h = 0; h < width; ++h)
                    if (here[size_t(h)] &&
                        (h == 0 || !here[size_t(h - 1)] || h + 1 == width || !here[size_t(h + 1)]))
                        runEnds.push_back(h);
                runEndsKnown = true;
            }
            for (int h : runEnds)
                edges.emplace_back(h, v);
        } else {
            runEndsKnown = false;
            for (int h = 0; h < width; ++h)
                if (here[size_t(h)] &&
                    (h == 0 || !here[size_t(h - 1)] || h + 1 == width || !here[size_t(h + 1)] ||
                     v == 0 || !above[size_t(h)] || !below[size_t(h)]))
                    edges.emplace_back(h, v);
        }
        std::swap(above, here);
        std::swap(here, below);
        sameAbove = sameBelow;
    }
    return edges;
}

IsodosePictureInputs IsodosePictureInputsOf(const QImage &picture,
                                            const std::shared_ptr<FieldClass> &field,
                                            const IsodoseLevels &levels,
                                            const IsodoseDisplay &display)
{
    IsodosePictureInputs in;
    in.size = picture.size();
    in.levels = levels;
    in.display = display;
    if (!field)
        return in;
    const FieldClass &f = *field;
    in.field = true;
    in.plotMode = f.plotMode;
    in.drawable = f.DoseMatrixValid && f.MaxDose > 0.0 && std::isfinite(f.MaxDose);
    if (in.drawable && (display.intensity || display.lines)) {
        in.MaxDose = f.MaxDose;
        in.matrixH = f.matrixH;
        in.matrixV = f.matrixV;
        in.XMatrix = f.XMatrix;
        in.YMatrix = f.YMatrix;
        in.DoseMatrix = f.DoseMatrix;
    }
    in.maskSerial = f.buffer ? f.buffer->cacheKey() : 0;
    in.hc = f.hc;
    in.vc = f.vc;
    in.hFactor = f.hFactor;
    in.vFactor = f.vFactor;
    in.SSD = f.SSD;
    return in;
}

QPoint IsodoseOrigin(int32_t plotMode, int width, int height)
{
    switch (plotMode) {
    case kPlotCrossPlane:
    case kPlotInPlane:
        return {int(width * 0.5), 0};
    case kPlotBEV:
        return {int(width * 0.5), int(height * 0.5)};
    default:
        return {0, 0};
    }
}

void DrawIsodosePicture(QImage &picture, const std::shared_ptr<FieldClass> &field,
                        const IsodoseLevels &levels, const IsodoseDisplay &display)
{
    if (picture.isNull())
        return;
    const int width = picture.width(), height = picture.height();
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(0, 0, width, height), gWhiteC);
    if (!field)
        return;
    const FieldClass &f = *field;
    const double s = width / kPictureWidthCm; // pixels per cm
    const QPoint origin = IsodoseOrigin(f.plotMode, width, height);
    const bool drawable = f.DoseMatrixValid && f.MaxDose > 0.0 && std::isfinite(f.MaxDose);
    if (display.intensity && drawable)
        DrawWash(g, f, origin, s);
    if (display.grid)
        DrawGrid(g, width, height, s);
    if (display.lines && drawable)
        DrawLines(g, f, levels, origin, s);
    DrawFieldEdges(g, f, width, height, origin, s, display.isocentre);
    DrawScale(g, f.plotMode, width, height, origin, s);
}

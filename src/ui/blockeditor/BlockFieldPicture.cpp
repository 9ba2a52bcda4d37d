/*
 * Paints the block editor's field picture into a QImage, one layer over the next in a fixed order:
 * white ground, wedge bands, the field raster, the grid, sector radii, point marks and labels, jaw
 * edges with the border, and last the block polygon. Each layer reads the field, the beam and a
 * precomputed BlockFieldFrame that supplies pixel positions and the cm-to-pixel mapping. Global
 * hover, drag and editing flags only switch colours and mark shapes. The same wedgeIndex variable
 * is handed to WedgeShadingBands first and to the wedge-factor lookup of the point marks
 * afterwards.
 */
#include "ui/blockeditor/BlockFieldPicture.h"

#include "blocks/BlockReadouts.h"
#include "blocks/PointLabels.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/WedgeFactors.h"

#include <QFontDatabase>
#include <QPainter>
#include <algorithm>

namespace {

// The grid reaches this far from the axis whatever the beam's largest field, cm.
constexpr int32_t kGridReach = 19;
// Every fifth grid line is darker, with a longer tick.
constexpr int32_t kGridMajorEvery = 5;
// The major colour is darker (192) than the minor one (240), so every fifth centimetre stands out.
const QColor kGridMajorC(192, 192, 192);
const QColor kGridMinorC(240, 240, 240);
// A tick runs from centre - 8 to centre + 8 across the axis; minor ticks use half that reach.
constexpr int32_t kMajorTick = 8; // half-length, pixels
constexpr int32_t kMinorTick = 4;

// The picture's painter with the settings every layer relies on: no smoothing of lines or of
// the scaled raster, a 1-pixel pen, no brush.
void PrepareNoSmoothing(QPainter &g)
{
    // With every kind of smoothing off, each pixel keeps one layer's exact colour, with no blended
    // edge pixels.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setRenderHint(QPainter::SmoothPixmapTransform, false);
    g.setRenderHint(QPainter::TextAntialiasing, false);
    g.setBrush(Qt::NoBrush);
}

void SetColour(QPainter &g, const QColor &colour)
{
    // Flat caps stop the line at its end points instead of extending it past them.
    QPen pen(colour, 1);
    pen.setCapStyle(Qt::FlatCap);
    g.setPen(pen);
}

// A line of a 2 x 2 pen, which hangs right of and below the line it draws.
void WideLine(QPainter &g, QPoint a, QPoint b)
{
    // Four one-pixel lines, each shifted by 0 or 1 in x and y, overlap into a 2-pixel-wide stroke.
    for (const QPoint offset : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        g.drawLine(a + offset, b + offset);
}

// The outline of the circle inscribed in the size x size pixel square at (left, top).
void Circle(QPainter &g, int32_t left, int32_t top, int32_t size)
{
    g.setBrush(Qt::NoBrush);
    // A shape stroked with a pen covers width + 1 pixels, so size - 1 yields exactly size pixels;
    // size 7 at gcx - 3 spans gcx - 3 to gcx + 3.
    g.drawEllipse(QRect(left, top, size - 1, size - 1));
}

// The outline of the 7 x 7 square centred on p, in the pen's colour.
void SquareOutline(QPainter &g, QPoint p)
{
    g.setBrush(Qt::NoBrush);
    // Width 6 plus the pen's extra pixel gives 7 pixels, from x - 3 to x + 3.
    g.drawRect(QRect(p.x() - 3, p.y() - 3, 6, 6));
}

// The filled 5 x 5 square centred on p, in the pen's colour.
void FilledSquare(QPainter &g, QPoint p)
{
    // fillRect has no pen overhang, so a width of 5 covers x - 2 to x + 2.
    g.fillRect(QRect(p.x() - 2, p.y() - 2, 5, 5), g.pen().color());
}

void DrawWedge(QPainter &g, const std::vector<WedgeBand> &bands)
{
    // A band whose shade falls outside the gBrassC table is skipped instead of indexing past it.
    for (const WedgeBand &band : bands)
        if (band.shade >= 0 && size_t(band.shade) < gBrassC.size())
            g.fillRect(band.rect, gBrassC[size_t(band.shade)]);
}

void DrawRaster(QPainter &g, const BlockFieldFrame &frame, const QImage &raster,
                const FieldClass &f)
{
    if (raster.isNull() || f.bufferWidth <= 0 || f.bufferHeight <= 0)
        return;
    // Uses invZoom when positive, otherwise 1/zoom, otherwise 1; with invZoom 0 and zoom 2 this
    // gives 0.5.
    const double invZoom = f.invZoom > 0.0 ? f.invZoom : (f.zoom > 0.0 ? 1.0 / f.zoom : 1.0);
    // The part of the buffer that the zoom shows is stretched over the whole picture without
    // smoothing.
    const QRect source = RasterSourceRect(invZoom, f.bufferWidth, f.bufferHeight, f.hc, f.vc);
    if (source.width() <= 0 || source.height() <= 0)
        return;
    g.drawImage(QRect(0, 0, frame.pictureWidth, frame.pictureHeight), raster, source);
}

void DrawGrid(QPainter &g, const BlockFieldFrame &frame)
{
    const BlockCanvasMapping &m = frame.mapping;
    const int32_t W = frame.pictureWidth, H = frame.pictureHeight;
    SetColour(g, gBlackC);
    g.drawLine(m.centreH, 0, m.centreH, H);
    g.drawLine(0, m.centreV, W, m.centreV);
    for (int32_t d = 1; d <= kGridReach; ++d) {
        const bool major = d % kGridMajorEvery == 0;
        const QColor &grid = major ? kGridMajorC : kGridMinorC;
        const int32_t tick = major ? kMajorTick : kMinorTick;
        // Only positive d is mapped; its offset from the centre is mirrored to both sides, so the
        // grid is symmetric about the axis.
        const int32_t dx = m.Column(d) - m.centreH;
        for (const int32_t x : {m.centreH + dx, m.centreH - dx}) {
            SetColour(g, grid);
            // The grid line stops one pixel short of each edge; the black tick is drawn after it
            // so the tick stays on top.
            g.drawLine(x, 1, x, H - 1);
            SetColour(g, gBlackC);
            g.drawLine(x, m.centreV - tick, x, m.centreV + tick);
        }
        const int32_t dy = m.RowDown(d) - m.centreV;
        for (const int32_t y : {m.centreV - dy, m.centreV + dy}) {
            SetColour(g, grid);
            g.drawLine(1, y, W - 1, y);
            SetColour(g, gBlackC);
            g.drawLine(m.centreH - tick, y, m.centreH + tick, y);
        }
    }
}

void DrawRadii(QPainter &g, const BlockFieldFrame &frame, const FieldClass &f)
{
    SetColour(g, gBlackC);
    // The prescription point's radii appear only when the field has a block whose showRadii is
    // set.
    if (f.block && f.block->showRadii)
        for (const QLine &line :
             SectorRadiiLines(f.xcount, f.hCrossing, f.vCrossing, f.xStart, frame.mapping))
            g.drawLine(line);
    if (const std::shared_ptr<DosePointClass> point = SelectedDosePoint(f);
        point && point->showRadii) {
        // Called before the point's hCrossing and vCrossing are read for its lines.
        point->EnterStoredCrossingsUnlessCast();
        for (const QLine &line : SectorRadiiLines(point->xCount, point->hCrossing, point->vCrossing,
                                                  !point->underBlock, frame.mapping))
            g.drawLine(line);
    }
}

// A point whose wedge factor is 0 or not given by the beam data (beyond the wedge's maximum
// field or the dynamic wedge's table) has its name marked.
bool WedgeWarns(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam,
                const DosePointClass &p)
{
    // The negated comparison also flags a NaN or negative factor, not just exactly 0.
    return !(GetDPWedgeFactor(field, beam, p.x, p.y) > 0.0) ||
           !WedgeFactorWithinData(field, beam, p.x, p.y);
}

void DrawPointMarks(QPainter &g, const BlockFieldFrame &frame,
                    const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, int32_t &wedgeIndex, double proximity)
{
    const FieldClass &f = *field;
    const BlockCanvasMapping &m = frame.mapping;
    const int32_t cH = frame.fieldCentreH, cV = frame.fieldCentreV;
    SetColour(g, gBrightBlueC);
    // A 5-pixel bright blue cross marks the field centre.
    g.drawLine(cH - 2, cV, cH + 2, cV);
    g.drawLine(cH, cV - 2, cH, cV + 2);

    const int32_t gcx = frame.gcx, gcy = frame.gcy;
    // While the prescription point is hovered or dragged, its circle grows from 5 to 7 pixels and
    // turns orange.
    if (gCloseToOffAxis || gDraggingOffAxis) {
        SetColour(g, gOrangeC);
        Circle(g, gcx - 3, gcy - 3, 7);
    } else {
        SetColour(g, gBlackC);
        Circle(g, gcx - 2, gcy - 2, 5);
    }
    const double wf = GetWedgeFactor(field, beam, wedgeIndex);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setItalic(false);
    font.setBold(true);
    g.setFont(font);
    // A wedge factor the beam data do not give at the prescription point is marked as a factor
    // of 0 is: the MU that rests on it is not valid.
    const bool offAxis = f.axisMode == FieldClass::kAxisOffAxis;
    // The Rx label warns when the prescription label check fails or the beam data hold no wedge
    // factor at the prescription point (0, 0 unless the field is off-axis).
    const bool warns = PrescriptionLabelWarns(f.xStart, wf, f.minxIndex, f.minxRadius, proximity) ||
                       !WedgeFactorWithinData(field, beam, offAxis ? f.RxOffAxisX : 0.0,
                                              offAxis ? f.RxOffAxisY : 0.0);
    // The names are placed together, so that none covers another or a point's mark, also when
    // the points lie close together.
    const QString rxText = QStringLiteral("Rx");
    // requests[0] is always Rx; owners[k] names the dose point behind requests[k + 1], so skipping
    // null points keeps both lists aligned.
    std::vector<PointLabelRequest> requests;
    std::vector<size_t> owners; // the dose point of each request after the prescription's
    {
        const QFontMetrics bold(font);
        // The extra pixel in each direction leaves room for the shadow drawn one pixel down and
        // right.
        requests.push_back({QPoint(gcx, gcy),
                            QSize(bold.horizontalAdvance(rxText) + 1, bold.height() + 1),
                            bold.ascent()});
    }
    const size_t count = UsableDosePointCount(f);
    {
        QFont plainFont = font;
        plainFont.setBold(false);
        QFont boldFont = font;
        for (size_t i = 0; i < count; ++i) {
            if (!f.dosePoint[i])
                continue;
            const DosePointClass &p = *f.dosePoint[i];
            // A name that will be drawn bold is measured in the bold font, so its reserved box
            // fits the drawn text.
            const QFontMetrics metrics(WedgeWarns(field, beam, p) ? boldFont : plainFont);
            // Dose points map y through RowUp, whereas the grid and block vertices use RowDown.
            requests.push_back({QPoint(m.Column(p.x), m.RowUp(p.y)),
                                QSize(metrics.horizontalAdvance(p.name), metrics.height()),
                                metrics.ascent()});
            owners.push_back(i);
        }
    }
    // Places come back in request order; the picture's device size bounds them, and an empty rect
    // is used if the painter has no device.
    const std::vector<PointLabelPlace> places = PlacePointLabels(
        requests, g.device() ? QRect(0, 0, g.device()->width(), g.device()->height()) : QRect());
    SetColour(g, gLightGrayC);
    // A light grey copy one pixel down and right sits beneath the coloured Rx as a shadow.
    g.drawText(places[0].baseline + QPoint(1, 1), rxText);
    SetColour(g, warns ? gBrightRedC : gGreenC);
    g.drawText(places[0].baseline, rxText);
    // The leader is drawn in the same red or green as the label.
    g.drawLine(places[0].leaderFrom, places[0].leaderTo);
    font.setBold(false);
    g.setFont(font);

    for (size_t k = 0; k < owners.size(); ++k) {
        const size_t i = owners[k];
        const PointLabelPlace &place = places[k + 1];
        const DosePointClass &p = *f.dosePoint[i];
        const int32_t px = m.Column(p.x), py = m.RowUp(p.y);
        // The point being dragged is drawn orange with the larger 7-pixel circle.
        if (int32_t(i) == gDragDosePointIndex) {
            SetColour(g, gOrangeC);
            Circle(g, px - 3, py - 3, 7);
        } else {
            SetColour(g, p.rgb);
            Circle(g, px - 2, py - 2, 5);
        }
        // The leader takes the circle's colour, since the pen has not changed yet.
        g.drawLine(place.leaderFrom, place.leaderTo);
        // A warning name is drawn red and bold; any other name keeps the circle's colour.
        if (WedgeWarns(field, beam, p)) {
            SetColour(g, gBrightRedC);
            font.setBold(true);
            g.setFont(font);
        }
        if (!p.name.isEmpty())
            g.drawText(place.baseline, p.name);
        // Bold is cleared on every pass, so the next name starts plain.
        font.setBold(false);
        g.setFont(font);
    }
}

void DrawJaws(QPainter &g, const BlockFieldFrame &frame)
{
    const QPoint topLeft(frame.jawLeft, frame.jawTop), topRight(frame.jawRight, frame.jawTop);
    const QPoint bottomLeft(frame.jawLeft, frame.jawBottom);
    const QPoint bottomRight(frame.jawRight, frame.jawBottom);
    const auto edge = [&g](bool hot, QPoint a, QPoint b) {
        SetColour(g, hot ? gOrangeC : gBlackC);
        WideLine(g, a, b);
    };
    // X1 is the left edge, X2 the right, Y2 the top, Y1 the bottom; each turns orange while
    // hovered or dragged.
    edge(gCloseToX1Jaw || gDraggingX1Jaw, topLeft, bottomLeft);
    edge(gCloseToX2Jaw || gDraggingX2Jaw, topRight, bottomRight);
    edge(gCloseToY2Jaw || gDraggingY2Jaw, topLeft, topRight);
    edge(gCloseToY1Jaw || gDraggingY1Jaw, bottomLeft, bottomRight);
    SetColour(g, gBlackC);
    // The border sits on the last row and column, which is why width - 1 and height - 1 are used.
    g.drawRect(QRect(0, 0, frame.pictureWidth - 1, frame.pictureHeight - 1));
}

void DrawPolygon(QPainter &g, const BlockFieldFrame &frame, const BlockClass &block)
{
    // A count larger than the lists (a damaged file) draws only the vertices that exist.
    const size_t n =
        std::min({size_t(std::max(block.numPoints, 0)), block.x.size(), block.y.size()});
    // With numPoints 5 but only 3 x values, n is 3; n of 0 draws nothing.
    if (n == 0)
        return;
    const BlockCanvasMapping &m = frame.mapping;
    std::vector<QPoint> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = QPoint(m.Column(block.x[i]), m.RowDown(block.y[i]));

    // Outside the add, edit and delete modes only the closed outline is drawn, orange while the
    // block is dragged.
    if (!(gAddingBlock || gEditingBlock || gDeletingBlock)) {
        SetColour(g, gDraggingBlock ? gOrangeC : gBlackC);
        for (size_t i = 1; i < n; ++i)
            g.drawLine(v[i - 1], v[i]);
        g.drawLine(v[n - 1], v[0]);
        return;
    }

    QColor colour = gMediumGreenC;
    // The vertex nearest the pointer gets a hollow 7-pixel square; every other vertex gets a
    // filled 5-pixel one.
    const auto mark = [&](size_t i) {
        SetColour(g, colour);
        if (int32_t(i) == gClosestPoint)
            SquareOutline(g, v[i]);
        else
            FilledSquare(g, v[i]);
    };
    // A highlighted edge is 2 pixels wide and orange; after it, and after a plain edge, the
    // colour is black.
    const auto edge = [&](QPoint a, QPoint b, bool highlighted) {
        if (highlighted) {
            SetColour(g, gOrangeC);
            WideLine(g, a, b);
        } else {
            SetColour(g, gBlackC);
            g.drawLine(a, b);
        }
        colour = gBlackC;
    };
    // Only the add and edit modes highlight the edge nearest the pointer.
    const bool picksEdges = gAddingBlock || gEditingBlock;
    mark(0);
    for (size_t i = 1; i < n; ++i) {
        edge(v[i - 1], v[i], picksEdges && gClosestLine == int32_t(i - 1));
        // The first mark is medium green; in add mode the last vertex's mark is red; all the
        // others are black.
        colour = gAddingBlock && i == n - 1 ? gBrightRedC : gBlackC;
        mark(i);
    }
    // In delete mode the closing edge is plain and one pixel wide, drawn in the last mark's
    // colour.
    if (gDeletingBlock) {
        SetColour(g, colour);
        g.drawLine(v[n - 1], v[0]);
        return;
    }
    edge(v[n - 1], v[0], gClosestLine == int32_t(n - 1));
    // When adding with the pointer away from every vertex and edge, cyan lines from the last
    // vertex to the pointer and on to the first vertex preview the polygon with the new point
    // added.
    if (gAddingBlock && gMouseValid && gClosestPoint == -1 && gClosestLine == -1) {
        const QPoint mouse(gMouseX, gMouseY);
        SetColour(g, gCyanC);
        g.drawLine(v[n - 1], mouse);
        g.drawLine(mouse, v[0]);
    }
}

} // namespace

void ComposeBlockFieldPicture(QImage &picture, const BlockFieldFrame &frame,
                              const QImage &transparentRaster,
                              const std::shared_ptr<FieldClass> &field,
                              const std::shared_ptr<BeamClass> &beam, double proximity)
{
    // A null picture or field leaves the picture untouched.
    if (picture.isNull() || !field)
        return;
    QPainter g(&picture);
    PrepareNoSmoothing(g);
    g.fillRect(QRect(0, 0, frame.pictureWidth, frame.pictureHeight), gWhiteC);
    int32_t wedgeIndex = 0;
    DrawWedge(g, WedgeShadingBands(field, beam, frame.mapping, wedgeIndex));
    DrawRaster(g, frame, transparentRaster, *field);
    DrawGrid(g, frame);
    DrawRadii(g, frame, *field);
    DrawPointMarks(g, frame, field, beam, wedgeIndex, proximity);
    DrawJaws(g, frame);
    // The polygon is drawn last, so it lies over the jaws and the border.
    if (field->block)
        DrawPolygon(g, frame, *field->block);
}

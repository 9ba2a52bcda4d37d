#include "dosimetry/FieldMask.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConeClass.h"
#include "core/EdgeTolerance.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldSizeProjections.h"
#include "platform/LargeImage.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

int32_t RoundPixel(double pixels)
{
    constexpr double kFar = 1.0e7;
    if (std::isnan(pixels))
        return int32_t(-kFar);
    if (pixels > kFar)
        return int32_t(kFar);
    if (pixels < -kFar)
        return int32_t(-kFar);
    return int32_t(std::lround(pixels));
}

uint32_t MaskPixel(const QImage &mask, int32_t h, int32_t v)
{
    if (h < 0 || v < 0 || h >= mask.width() || v >= mask.height())
        return gPaleGreenC.rgb();
    // The field's picture is 32-bit RGB, read directly; any other format through pixel().
    if (mask.format() == QImage::Format_RGB32)
        return reinterpret_cast<const QRgb *>(mask.constScanLine(v))[h] | 0xff000000u;
    return mask.pixel(h, v) | 0xff000000u;
}

void PointPixel(const std::shared_ptr<FieldClass> &field, double x, double y, int32_t &h,
                int32_t &v)
{
    if (!field)
        return;
    const FieldClass &f = *field;
    h = f.hc + RoundPixel(f.hFactor * x);
    v = f.vc - RoundPixel(f.vFactor * y);
    if (!f.pBeam || f.pBeam->modality != BeamClass::kModalityPhoton)
        return;
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre
    CalcFSatIso(field, GetBeamIsocenter(f.pBeam), X1, X2, Y1, Y2);
    // Along each axis the painted jaw rectangle holds the pixels [first, last]; the pixel
    // stays unless it lies on the wrong side of the edge the point is compared with.
    const auto side = [](double position, double low, double high, int32_t first, int32_t last,
                         int32_t &pixel, bool lowEdgeAtFirst) {
        // A position or an edge that is no number keeps the rounded pixel: a position far off
        // the picture stays there, and an edge that is no number has no side.
        if (!std::isfinite(position) || !std::isfinite(low) || !std::isfinite(high))
            return;
        if (Edge::Between(position, low, high)) {
            if (first <= last)
                pixel = std::clamp(pixel, first, last);
            return;
        }
        // Beyond the low or the high edge, the nearer one deciding for a point past both.
        const bool beyondLow = std::fabs(position - low) <= std::fabs(position - high);
        if (beyondLow == lowEdgeAtFirst)
            pixel = std::min(pixel, first - 1);
        else
            pixel = std::max(pixel, last + 1);
    };
    // X grows with h: the X1 edge (x = -X1) at the rectangle's first column.
    side(x, -X1, X2, f.hLeft, f.hLeft + f.hWidth - 1, h, true);
    // y grows toward Y2 as v falls: the Y1 edge (y = -Y1) at the rectangle's last row.
    side(y, -Y1, Y2, f.vTop, f.vTop + f.vHeight - 1, v, false);
}

namespace {

// Fills a rectangle given by its left, top, width and height in pixels; an empty or inverted
// rectangle (jaws closed or crossed) paints nothing.
void FillRect(QPainter &painter, int32_t left, int32_t top, int32_t width, int32_t height,
              const QColor &colour)
{
    if (width <= 0 || height <= 0)
        return;
    painter.fillRect(QRect(left, top, width, height), colour);
}

// Fills the block or cutout polygon; vertices in cm at the isocentre, y growing toward Y1.
void FillPolygon(QPainter &painter, const FieldClass &f, const BlockClass &block,
                 const QColor &colour)
{
    const size_t n =
        std::min({size_t(std::max(block.numPoints, 0)), block.x.size(), block.y.size()});
    QPolygon polygon;
    polygon.reserve(int(n));
    for (size_t i = 0; i < n; ++i)
        polygon << QPoint(f.hc + RoundPixel(f.hFactor * block.x[i]),
                          f.vc + RoundPixel(f.vFactor * block.y[i]));
    painter.setBrush(colour);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
}

} // namespace

bool ConePixelRectangle(const FieldClass &f, QRect &rect, double &ovalWidth, double &ovalHeight)
{
    const std::shared_ptr<BeamClass> &beam = f.pBeam;
    if (!beam)
        return false;
    const int32_t c = GetConeIndex(beam, f.coneName);
    if (c < 0 || size_t(c) >= beam->cone.size() || !beam->cone[size_t(c)])
        return false;
    const ConeClass &cone = *beam->cone[size_t(c)];
    const int32_t left = f.hc - RoundPixel(f.hFactor * 0.5 * cone.width);
    const int32_t top = f.vc - RoundPixel(f.vFactor * 0.5 * cone.length);
    const int32_t width = RoundPixel(f.hFactor * cone.width);
    const int32_t height = RoundPixel(f.vFactor * cone.length);
    rect = QRect(left, top, width, height);
    // Corner ovals one tenth of the cone's pixel size, fraction dropped.
    ovalWidth = std::trunc(width / 10.0);
    ovalHeight = std::trunc(height / 10.0);
    return true;
}

void DrawBlockedField(QImage &picture, const std::shared_ptr<FieldClass> &field,
                      MaskOutline outline)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    if (!field || !field->pBeam)
        return;
    FieldClass &f = *field;

    double maxWidth = 40.0, maxLength = 40.0;
    GetMaxField(f.pBeam, maxWidth, maxLength);
    const double iso = GetBeamIsocenter(f.pBeam);
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, iso, X1, X2, Y1, Y2);

    const int32_t W = picture.width();
    const int32_t H = picture.height();
    f.hc = RoundPixel(W * 0.5);
    f.vc = RoundPixel(H * 0.5);
    f.hFactor = W / maxWidth;
    f.vFactor = H / maxLength;
    f.invhFactor = 1.0 / f.hFactor;
    f.invvFactor = 1.0 / f.vFactor;
    // Each jaw edge on its own pixel boundary, rounded from the axis as the outline's vertices
    // are (FillPolygon), so an outline along a jaw falls on the jaw's edge. The width rounded as
    // a whole would put the X2 and Y1 edges a pixel away from such an outline whenever the two
    // halves round the other way (800 pixels over a 35 cm largest field: 22.857 px/cm), and an
    // outline equal to the jaws would leave a blocked row and column.
    f.hLeft = f.hc - RoundPixel(f.hFactor * X1);
    f.vTop = f.vc - RoundPixel(f.vFactor * Y2);
    f.hWidth = f.hc + RoundPixel(f.hFactor * X2) - f.hLeft;
    f.vHeight = f.vc + RoundPixel(f.vFactor * Y1) - f.vTop;

    painter.fillRect(QRect(0, 0, W, H), gPaleGreenC);

    ValidateFieldBeam(field);
    const std::shared_ptr<BeamClass> beam = f.pBeam;
    if (!beam)
        return;
    const std::shared_ptr<BlockClass> block = f.block;
    const bool shaped =
        block && block->numPoints > 2 && !(outline == MaskOutline::Counted && BlockNotCounted(f));

    if (beam->modality == BeamClass::kModalityPhoton) {
        if (shaped) {
            FillRect(painter, f.hLeft, f.vTop, f.hWidth, f.vHeight, gBlockBlueC);
            // The open area is the jaws' rectangle intersected with the aperture: an MLC or
            // block outline that reaches past the jaws (planning outlines routinely pass the
            // Y jaws) opens nothing beyond them.
            if (f.hWidth > 0 && f.vHeight > 0) {
                painter.setClipRect(QRect(f.hLeft, f.vTop, f.hWidth, f.vHeight));
                FillPolygon(painter, f, *block, gWhiteC);
                painter.setClipping(false);
            }
        } else {
            FillRect(painter, f.hLeft, f.vTop, f.hWidth, f.vHeight, gWhiteC);
        }
    } else if (beam->modality == BeamClass::kModalityElectron) {
        QRect cone;
        double ovalW = 0.0, ovalH = 0.0;
        if (!ConePixelRectangle(f, cone, ovalW, ovalH))
            return;
        const int32_t left = cone.left(), top = cone.top();
        const int32_t width = cone.width(), height = cone.height();
        FillRect(painter, f.hLeft, f.vTop, f.hWidth, f.vHeight, gBlockBlueC);
        painter.setBrush(shaped ? gBlockBlueC : gWhiteC);
        if (width > 0 && height > 0)
            painter.drawRoundedRect(QRectF(left, top, width, height), ovalW * 0.5, ovalH * 0.5,
                                    Qt::AbsoluteSize);
        if (shaped)
            FillPolygon(painter, f, *block, gWhiteC);
    }
}

const QImage &CountedMask(const std::shared_ptr<FieldClass> &field, QImage &scratch)
{
    const QImage &mask = *field->buffer;
    if (!BlockNotCounted(*field))
        return mask;
    scratch = MakeLargeImage(mask.width(), mask.height(), QImage::Format_RGB32);
    DrawBlockedField(scratch, field, MaskOutline::Counted);
    return scratch;
}

void ValidateFieldPicture(const std::shared_ptr<FieldClass> &field)
{
    // Never the mask alone: clearing bufferDirty tells the MU calculation that the prescription
    // point's crossings, the blocked percentage and the dose points' crossings follow the mask,
    // so they are redrawn with it (a new dose point would otherwise print a dose of 0).
    EnsureFieldRasterCurrent(field);
}

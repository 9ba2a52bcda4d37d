#include "blocks/BlockFieldLayers.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/DrawingState.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/SectorCrossings.h"

#include <cmath>

namespace {

// Number of shades of the wedge; the last band carries the darkest (or palest) one.
constexpr int32_t kWedgeBands = 32;

// Integer part (toward zero) of a pixel position, held at +-10^7 pixels like RoundPixel so that
// no value can overflow; NaN counts as 0.
int32_t IntegerPart(double pixels)
{
    constexpr double kLimit = 1.0e7;
    if (!(pixels == pixels))
        return 0;
    if (pixels > kLimit)
        return int32_t(kLimit);
    if (pixels < -kLimit)
        return -int32_t(kLimit);
    return int32_t(std::trunc(pixels));
}

// 31 bands of IntegerPart(step) pixels along the gradient from `start`, each started at the
// integer part of the previous start plus step, and a last band up to `end`. `along` picks the
// axis: true for bands side by side across x, false for bands stacked down y. `across` and
// `acrossSize` place the rectangle on the other axis. heelAtEnd: the darkest shade is the last.
std::vector<WedgeBand> Bands(int32_t start, int32_t end, double step, int32_t across,
                             int32_t acrossSize, bool alongX, bool heelAtEnd)
{
    std::vector<WedgeBand> bands;
    bands.reserve(size_t(kWedgeBands));
    const int32_t thickness = IntegerPart(step);
    int32_t at = start;
    const auto add = [&](int32_t position, int32_t size, int32_t shade) {
        const QRect rect = alongX ? QRect(position, across, size, acrossSize)
                                  : QRect(across, position, acrossSize, size);
        bands.push_back({rect, shade});
    };
    for (int32_t k = 0; k < kWedgeBands - 1; ++k) {
        add(at, thickness, heelAtEnd ? k : kWedgeBands - 1 - k);
        at = IntegerPart(at + step);
    }
    add(at, end - at, heelAtEnd ? kWedgeBands - 1 : 0);
    return bands;
}

} // namespace

BlockFieldFrame ComputeBlockFieldFrame(const BlockFieldFrameInput &in)
{
    BlockFieldFrame f;
    f.pictureWidth = in.pictureWidth;
    f.pictureHeight = in.pictureHeight;
    f.mapping = BlockCanvasMapping::ForLargestField(in.pictureWidth, in.pictureHeight, in.zoom,
                                                    in.maxFieldWidth, in.maxFieldLength);
    const BlockCanvasMapping &m = f.mapping;
    f.fieldCentreH = m.Column(in.fieldCentreX);
    f.fieldCentreV = m.RowDown(in.fieldCentreY);
    f.jawLeft = m.Column(-in.isoX1);
    f.jawTop = m.RowUp(in.isoY2);
    f.jawWidth = RoundPixel(m.hPixelsPerCm * (in.isoX1 + in.isoX2));
    f.jawHeight = RoundPixel(m.vPixelsPerCm * (in.isoY2 + in.isoY1));
    f.jawRight = f.jawLeft + f.jawWidth;
    f.jawBottom = f.jawTop + f.jawHeight;
    if (in.axisMode == FieldClass::kAxisOffAxis) {
        f.gcx = m.Column(in.RxOffAxisX);
        f.gcy = m.RowUp(in.RxOffAxisY);
    } else {
        f.gcx = m.centreH;
        f.gcy = m.centreV;
    }
    return f;
}

QRect RasterSourceRect(double invZoom, int32_t bufferWidth, int32_t bufferHeight, int32_t hc,
                       int32_t vc)
{
    if (!(invZoom > 0.0) || !std::isfinite(invZoom))
        invZoom = 1.0;
    const double w = invZoom * bufferWidth; // raster pixels
    const double h = invZoom * bufferHeight;
    return QRect(IntegerPart(hc - w * 0.5), IntegerPart(vc - h * 0.5), IntegerPart(w),
                 IntegerPart(h));
}

std::vector<WedgeBand> WedgeShadingBands(const std::shared_ptr<FieldClass> &field,
                                         const std::shared_ptr<BeamClass> &beam,
                                         const BlockCanvasMapping &m, int32_t &wedgeIndex)
{
    if (!field || !beam)
        return {};
    const FieldClass &f = *field;
    if (gVarianEDW && gVarianEDW->IsSelected(f, *beam)) {
        // The dynamic wedge moves a Y jaw: a heel toward X1 or X2 has nothing to shade.
        if (f.wedgeOrientation != FieldClass::kWedgeHeelY1 &&
            f.wedgeOrientation != FieldClass::kWedgeHeelY2)
            return {};
        const VarianEDWClass &edw = *gVarianEDW;
        const double W = m.hPixelsPerCm * (edw.maxX1 + edw.maxX2);
        const int32_t width = RoundPixel(W);
        const int32_t half = RoundPixel(W * 0.5);
        const int32_t up = RoundPixel(m.vPixelsPerCm * edw.maxY2);
        const int32_t down = RoundPixel(m.vPixelsPerCm * edw.maxY1);
        const double step = (double(up) + double(down)) / kWedgeBands;
        return Bands(m.centreV - up, m.centreV + down, step, m.centreH - half, width, false,
                     f.wedgeOrientation == FieldClass::kWedgeHeelY1);
    }
    wedgeIndex = GetWedgeIndex(beam, f.wedgeName);
    if (wedgeIndex < 0 || size_t(wedgeIndex) >= beam->modifiers.size() ||
        !beam->modifiers[size_t(wedgeIndex)])
        return {};
    const ModifierClass &wedge = *beam->modifiers[size_t(wedgeIndex)];
    const double w = wedge.maxFieldWidth;  // cm along the gradient
    const double l = wedge.maxFieldLength; // cm across it
    switch (f.wedgeOrientation) {
    case FieldClass::kWedgeHeelX1:
    case FieldClass::kWedgeHeelX2: {
        const double Wd = m.hPixelsPerCm * w;
        const double L = m.vPixelsPerCm * l;
        const int32_t halfW = RoundPixel(Wd * 0.5), halfL = RoundPixel(L * 0.5);
        return Bands(m.centreH - halfW, m.centreH + halfW, Wd / kWedgeBands, m.centreV - halfL,
                     RoundPixel(L), true, f.wedgeOrientation == FieldClass::kWedgeHeelX2);
    }
    case FieldClass::kWedgeHeelY1:
    case FieldClass::kWedgeHeelY2: {
        const double Wd = m.vPixelsPerCm * w;
        const double L = m.hPixelsPerCm * l;
        const int32_t halfW = RoundPixel(Wd * 0.5), halfL = RoundPixel(L * 0.5);
        return Bands(m.centreV - halfW, m.centreV + halfW, Wd / kWedgeBands, m.centreH - halfL,
                     RoundPixel(L), false, f.wedgeOrientation == FieldClass::kWedgeHeelY1);
    }
    default:
        return {};
    }
}

std::vector<QLine> SectorRadiiLines(const std::vector<double> &count, const CrossingTable &h,
                                    const CrossingTable &v, bool startsOpen,
                                    const BlockCanvasMapping &m)
{
    std::vector<QLine> lines;
    for (int32_t i = 0; i < kNumSectors; ++i) {
        const int32_t n = UsableCrossingCount(count, h, v, i);
        if (n <= 1)
            continue;
        QPoint remembered;
        for (int32_t j = startsOpen ? 0 : 1; j <= n - 1; ++j) {
            const QPoint p(m.Column(h[size_t(i)][size_t(j)]), m.RowDown(v[size_t(i)][size_t(j)]));
            // An open stretch starts at an even entry from an open start, at an odd one from a
            // blocked start.
            const bool startsStretch = (j % 2 == 0) == startsOpen;
            if (startsStretch)
                remembered = p;
            else
                lines.emplace_back(p, remembered);
        }
    }
    return lines;
}

bool PrescriptionLabelWarns(bool xStart, double wedgeFactor, int32_t minxIndex, double minxRadius,
                            double proximity)
{
    return !xStart || !(wedgeFactor > 0.0) || (minxIndex >= 0 && minxRadius < proximity);
}

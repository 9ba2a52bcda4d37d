#include "dosimetry/SectorCrossings.h"

#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/SectorIntegration.h"

#include <algorithm>
#include <cmath>

int32_t UsableCrossingCount(const std::vector<double> &count, const CrossingTable &h,
                            const CrossingTable &v, int32_t row)
{
    if (row < 0 || size_t(row) >= count.size() || size_t(row) >= h.size() ||
        size_t(row) >= v.size())
        return 0;
    const double stored = count[size_t(row)];
    if (!(stored > 0.0))
        return 0;
    int32_t n = stored >= kMaxCrossings ? kMaxCrossings : int32_t(stored);
    n = std::min<int32_t>(n, int32_t(std::min(h[size_t(row)].size(), v[size_t(row)].size())));
    return n;
}

namespace {

bool IsStopColour(uint32_t colour)
{
    return colour == gPaleGreenC.rgb() || colour == gPaleBrassC.rgb();
}

// Writes pixel (H, V) as the next entry of the ray; the count rises only while below 8, so
// later entries overwrite column 8.
void Record(const FieldClass &f, int32_t H, int32_t V, double &count, std::vector<double> &hRow,
            std::vector<double> &vRow)
{
    const size_t k = size_t(std::clamp(int32_t(count), 0, kMaxCrossings));
    if (k < hRow.size() && k < vRow.size()) {
        hRow[k] = f.invhFactor * (H - f.hc);
        vRow[k] = f.invvFactor * (V - f.vc);
    }
    if (count < kMaxCrossings)
        count += 1.0;
}

} // namespace

void CastSectorRays(const QImage &mask, const FieldClass &f, int32_t startH, int32_t startV,
                    uint32_t startColour, std::vector<double> &count, CrossingTable &hCrossing,
                    CrossingTable &vCrossing)
{
    // The tables always have 73 rows of 9; a table of another shape is brought back to it.
    if (count.size() < size_t(kCrossingRows))
        count.resize(size_t(kCrossingRows), 0.0);
    for (CrossingTable *table : {&hCrossing, &vCrossing}) {
        if (table->size() < size_t(kCrossingRows))
            table->resize(size_t(kCrossingRows));
        for (auto &row : *table)
            if (row.size() < size_t(kCrossingColumns))
                row.resize(size_t(kCrossingColumns), 0.0);
    }
    const int32_t hLo = f.hLeft;
    const int32_t hHi = f.hLeft + f.hWidth - 1;
    const int32_t vLo = f.vTop;
    const int32_t vHi = f.vTop + f.vHeight - 1;

    for (int32_t i = 0; i < kNumSectors; ++i) {
        const double dh = f.hFactor * gSinA[size_t(i)];
        const double dv = f.vFactor * gCosA[size_t(i)];
        std::vector<double> &hRow = hCrossing[size_t(i)];
        std::vector<double> &vRow = vCrossing[size_t(i)];
        double &n = count[size_t(i)];
        hRow[0] = f.invhFactor * (startH - f.hc);
        vRow[0] = f.invvFactor * (startV - f.vc);
        n = 1.0;
        int32_t prevH = startH, prevV = startV;
        uint32_t prevColour = startColour;
        // Accumulated by repeated addition: the 600th sum comes out just above 60, so the last
        // step taken is at about 59.9 cm.
        for (double r = 0.1; r <= 60.0; r += 0.1) {
            const int32_t h = RoundPixel(startH + r * dh);
            const int32_t v = RoundPixel(startV - r * dv);
            if (h == prevH && v == prevV)
                continue;
            // The window test comes first: a pixel on or beyond the window's border stops the
            // ray whatever its colour, so it is never read (it may lie outside the picture).
            const bool outsideWindow = h <= hLo || h >= hHi || v <= vLo || v >= vHi;
            const uint32_t colour = outsideWindow ? gPaleGreenC.rgb() : MaskPixel(mask, h, v);
            if (outsideWindow || IsStopColour(colour)) {
                Record(f, h, v, n, hRow, vRow);
                break;
            }
            if (colour != prevColour) {
                Record(f, h, v, n, hRow, vRow);
                prevColour = colour;
            }
            prevH = h;
            prevV = v;
        }
    }
}

void PrescriptionDepths(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double &physDepth,
                        double &calcDepth)
{
    physDepth = 0.0;
    calcDepth = 0.0;
    if (!field)
        return;
    if (field->RxMode == FieldClass::kRxAtDepth) {
        calcDepth = GetRxCalcDepth(field, beam);
        physDepth = field->physDepth;
    } else if (field->RxMode == FieldClass::kRxAtDmax) {
        calcDepth = GetRxCalcDepth(field, beam) - field->bolus;
        physDepth = calcDepth;
    }
}

void CastPrescriptionPointRays(const std::shared_ptr<FieldClass> &field, const QImage &mask)
{
    if (!field)
        return;
    FieldClass &f = *field;
    if (f.axisMode == FieldClass::kAxisOffAxis) {
        gcx = f.hc + RoundPixel(f.hFactor * f.RxOffAxisX);
        gcy = f.vc - RoundPixel(f.vFactor * f.RxOffAxisY);
    } else {
        gcx = f.hc;
        gcy = f.vc;
    }
    const uint32_t start = MaskPixel(mask, gcx, gcy);
    f.xStart = start == gWhiteC.rgb();
    CastSectorRays(mask, f, gcx, gcy, start, f.xcount, f.hCrossing, f.vCrossing);

    if (f.xRadius.size() < size_t(kCrossingRows))
        f.xRadius.resize(size_t(kCrossingRows), 0.0);
    f.minxRadius = 1000000.0;
    f.minxIndex = -1;
    for (int32_t i = 0; i < kNumSectors; ++i) {
        double &radius = f.xRadius[size_t(i)];
        if (f.xcount[size_t(i)] > 1.0 && f.xStart) {
            const double dx = f.hCrossing[size_t(i)][1] - f.hCrossing[size_t(i)][0];
            const double dy = f.vCrossing[size_t(i)][1] - f.vCrossing[size_t(i)][0];
            radius = std::sqrt(dx * dx + dy * dy);
            if (radius < f.minxRadius) {
                f.minxRadius = radius;
                f.minxIndex = i;
            }
        } else if (f.xcount[size_t(i)] > 1.0) {
            radius = -1.0;
        } else {
            radius = 0.0;
        }
    }

    double physDepth = 0.0, calcDepth = 0.0;
    PrescriptionDepths(field, f.pBeam, physDepth, calcDepth);
    RxCalcEffectiveFieldTAR(field, f.pBeam, physDepth, calcDepth, f.bolus);
}

void CastDosePointRays(const std::shared_ptr<FieldClass> &field, const QImage &mask)
{
    if (!field)
        return;
    FieldClass &f = *field;
    if (f.numDosePoints <= 0)
        return;
    // The count is read afresh on every pass; a list shorter than the count ends the pass.
    for (int32_t j = 0; j < f.numDosePoints && size_t(j) < f.dosePoint.size(); ++j) {
        const std::shared_ptr<DosePointClass> &p = f.dosePoint[size_t(j)];
        if (!p)
            continue;
        p->h = f.hc + RoundPixel(f.hFactor * p->x);
        p->v = f.vc - RoundPixel(f.vFactor * p->y);
        p->startPixel = QColor::fromRgb(MaskPixel(mask, p->h, p->v));
        p->underBlock = p->startPixel.rgb() != gWhiteC.rgb();
    }
    if (!gCalcDosePointRadii)
        return;
    for (int32_t j = 0; j < f.numDosePoints && size_t(j) < f.dosePoint.size(); ++j) {
        const std::shared_ptr<DosePointClass> &p = f.dosePoint[size_t(j)];
        if (!p)
            continue;
        CastSectorRays(mask, f, p->h, p->v, p->startPixel.rgb(), p->xCount, p->hCrossing,
                       p->vCrossing);
        DPCalcEffectiveFieldTAR(field, f.pBeam, p);
    }
    gCalcDosePointRadii = false;
}

#include "dosimetry/SectorIntegration.h"

#include "core/BeamClass.h"
#include "core/Globals.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "beamdata/BeamAccessors.h"
#include "beamdata/DepthDoseTables.h"
#include "dosimetry/EffectiveField.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/SectorCrossings.h"
#include "beamdata/TableInterpolation.h"

#include <cmath>

namespace {

struct SectorResults
{
    double geometricField = 0.0;
    double SARsum = 0.0;
    double BSFsum = 0.0;
    double TARd0 = 0.0;
    double effectiveField = 0.0;
    int32_t numEffFields = 0;
    int32_t nearest = -1; // index of the candidate nearest the geometric field
};

// The common integration. `open`: the first stretch of every ray starts open at the point.
// ssd: cm from the source to the point's skin; physDepth: cm of the point below the skin
// (without bolus), which places the plane of the point; depth: cm of the depth-dose look-ups
// (calculation depth + bolus). effFields receives candidates.
SectorResults Integrate(const std::shared_ptr<BeamClass> &beam, const std::vector<double> &count,
                        const CrossingTable &h, const CrossingTable &v, bool open, double ssd,
                        double physDepth, double depth, std::vector<double> &effFields)
{
    const double iso = GetBeamIsocenter(beam);
    // Radii of the crossing tables are cm in the isocentre plane. Two projections of them:
    // - skinScale = SSD / isocentre to the skin, for the backscatter factor (a surface quantity)
    //   and the geometric field, which is a square at the skin;
    // - depthScale = (SSD + physical depth) / isocentre to the plane of the point, for the SAR:
    //   the SAR table comes from the TAR table, whose field sizes are sizes at the depth of
    //   the point, so a radius at the skin would read it too small by SSD / (SSD + depth),
    //   an MU about 1 % high at 10 cm and 4 % at 20 cm for a realistic beam.
    // A plane at or behind the source, or an isocentre distance that is not positive, cannot
    // project a radius: taken as no scatter rather than a division by zero or a mirrored
    // radius.
    const double pointDistance = ssd + physDepth; // cm from the source to the point's plane
    const double skinScale = iso > 0.0 ? ssd / iso : 0.0;
    const double depthScale = iso > 0.0 && pointDistance > 0.0 ? pointDistance / iso : 0.0;
    // Every SAR look-up is at the one depth, every backscatter look-up on the one row.
    const DepthDoseTableAtDepth SAR(beam->SAR, depth);
    const FieldSizeRowReader BSF(beam->BSF, beam->EqCircle);
    double A = 0.0, S = 0.0, B = 0.0;
    for (int32_t i = 0; i < kNumSectors; ++i) {
        double aIn = 0.0, sIn = 0.0, bIn = 0.0;
        const int32_t n = UsableCrossingCount(count, h, v, i);
        for (int32_t j = 1; j <= n - 1; ++j) {
            const double dx = h[size_t(i)][size_t(j)] - h[size_t(i)][0];
            const double dy = v[size_t(i)][size_t(j)] - v[size_t(i)][0];
            const double r2 = dx * dx + dy * dy;    // cm², isocentre plane
            const double r = std::sqrt(r2);         // cm, isocentre plane
            const double rhoSkin = r * skinScale;   // cm at the skin
            const double rhoDepth = r * depthScale; // cm at the depth of the point
            const bool odd = (j % 2) == 1;
            const bool closes = open ? odd : !odd;
            if (closes) {
                A = (A + gPi * r2) - aIn;
                S = (S + SAR.At(rhoDepth)) - sIn;
                B = (B + BSF.At(rhoSkin)) - bIn;
                aIn = sIn = bIn = 0.0;
            } else {
                aIn = gPi * r2;
                sIn = SAR.At(rhoDepth);
                bIn = BSF.At(rhoSkin);
            }
        }
    }
    const double w = kSectorWeight;
    const double openArea = w * A; // cm², isocentre plane
    // Diameter of the circle of the open area, cm at the skin.
    const double D = (2.0 * skinScale) * std::sqrt(openArea / gPi);
    SectorResults out;
    // Geometric equivalent square, cm at the skin.
    out.geometricField = CircleEquivalentSquare(D);
    out.SARsum = w * S;
    out.BSFsum = w * B;
    out.TARd0 = InterpolateTAR(beam, depth, 0.0);
    // The effective field is a TAR-table size, so a square at the depth of the point, like the
    // SAR radii it comes from; the geometric field (at the skin) only picks the nearest
    // candidate.
    int32_t found = 0;
    out.effectiveField = GetEffFieldSizeTAR(beam, depth, out.geometricField, out.TARd0 + out.SARsum,
                                            effFields, found, &out.nearest);
    out.numEffFields = found;
    return out;
}

} // namespace

void RxCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                             const std::shared_ptr<BeamClass> &beam, double physDepth,
                             double calcDepth, double bolus)
{
    if (!field || !beam || !field->block)
        return;
    BlockClass &block = *field->block;
    const std::vector<double> oldCandidates = block.effFields;
    const int32_t oldCount = block.numEffFields;
    const SectorResults r =
        Integrate(beam, field->xcount, field->hCrossing, field->vCrossing, field->xStart,
                  field->SSD, physDepth, calcDepth + bolus, block.effFields);
    block.geometricField = r.geometricField;
    block.SARsum = r.SARsum;
    block.BSFsum = r.BSFsum;
    block.TARd0 = r.TARd0;
    block.effectiveField = r.effectiveField;
    block.numEffFields = r.numEffFields;
    // The candidate picked in the block editor stays the effective field while the shape gives
    // the same candidates; otherwise the one nearest the geometric field. Without a candidate
    // the effective field is the geometric one and the pick is left as it was.
    const int32_t chosen = ChooseEffectiveFieldIndex(oldCandidates, oldCount, block.fieldIndex,
                                                     block.effFields, r.numEffFields, r.nearest);
    if (chosen >= 0) {
        block.fieldIndex = chosen;
        block.effectiveField = block.effFields[size_t(chosen)];
    }
}

void DPCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                             const std::shared_ptr<BeamClass> &beam,
                             const std::shared_ptr<DosePointClass> &point)
{
    if (!field || !beam || !point)
        return;
    DosePointClass &p = *point;
    const SectorResults r = Integrate(beam, p.xCount, p.hCrossing, p.vCrossing, !p.underBlock,
                                      p.SSD, p.physDepth, p.calcDepth + field->bolus, p.effFields);
    p.geometricField = r.geometricField;
    p.SARsum = r.SARsum;
    p.BSFsum = r.BSFsum;
    p.TARd0 = r.TARd0;
    p.effectiveField = r.effectiveField;
    p.numEffFields = r.numEffFields;
}

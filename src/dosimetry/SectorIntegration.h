#pragma once
// Clarkson integration of an irregular photon field at one point over 72 sectors of 5 degrees,
// from the point's stored ray crossings: zero-field TAR, sector-averaged scatter-air ratio and
// backscatter factor, the geometric equivalent square of the open area and the effective
// square field with the same TAR.
//
// Each result holder (a field's block, a dose point) keeps its last integration with a copy of
// everything it read: the crossings it used, the depths, the SSD, the open start, the beam's
// isocentre distance, the room for candidates and the stamp of the beam's SAR, TAR, backscatter
// and equivalent-circle tables (one copy of those per beam, compared with the beam's tables bit
// for bit; equal values keep their stamp, any change gives a new one). A call whose inputs
// equal those bit for bit takes the kept results, so a drawing and the MU that follows it
// integrate once; any change of an input integrates afresh. The
// look-ups outside the beam data (SAR, TAR and backscatter tables, beamdata/OutOfData.h) are
// kept with the results and recorded again whenever the kept results are taken, so a kept
// integration records exactly what a fresh one would.

#include <memory>

class BeamClass;
class DosePointClass;
class FieldClass;

// While one lives, a beam's four tables are compared with their copy once, at the first
// integration that reads them, instead of at every integration: the prescription point and
// each dose point of one field read the same tables. Opened around a calculation that writes
// no beam data and keeps the beams it reads alive until the scope ends (CalcMU); scopes nest.
class SteadyBeamTablesScope
{
public:
    SteadyBeamTablesScope();
    ~SteadyBeamTablesScope();
    SteadyBeamTablesScope(const SteadyBeamTablesScope &) = delete;
    SteadyBeamTablesScope &operator=(const SteadyBeamTablesScope &) = delete;
};

// At the prescription point, from the field's xcount, hCrossing, vCrossing and xStart; results
// into the field's block. The depth of the SAR and TAR look-ups is calcDepth + bolus (cm).
// Radii of the crossings are cm in the isocentre plane; each look-up takes them in its own
// plane:
// - SAR: at the depth of the point, × (SSD + DepthBelowEntrySurface(physDepth)) / isocentre
//   distance, physDepth being the point's physical depth below the skin without bolus (cm), to
//   which an SSD set-up adds the bolus between the skin and the surface at the SSD, because the
//   SAR table's radii are radii at the depth of the point;
// - backscatter factor: at the surface the beam enters, × SSD / isocentre distance.
// geometricField is the equivalent square at the skin (cm); effectiveField, a TAR-table size,
// is a square at the depth of the point (cm). Nothing happens without a field, a block or a
// beam.
void RxCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                             const std::shared_ptr<BeamClass> &beam, double physDepth,
                             double calcDepth, double bolus);

// The scatter of a point whose start is not open field (under a block, or beyond the jaws),
// stretch by stretch; sector means of SAR and backscatter differences, like SARsum and BSFsum,
// which hold the open stretches.
struct BlockedStretchSums
{
    // From the point to the first crossing of each ray: under the point's own block, or, from
    // beyond the jaws, outside the field.
    double SARfirst = 0.0;
    double BSFfirst = 0.0;
    // The blocked stretches after the first open one, each up to the crossing that ends it (a
    // block edge or the jaw edge).
    double SARblocked = 0.0;
    double BSFblocked = 0.0;
};

// The same at one dose point, from its xCount, hCrossing, vCrossing and underBlock, look-ups at
// the point's calcDepth + the field's bolus, SAR radii projected to the point's plane by (point
// SSD + DepthBelowEntrySurface(point physDepth)) / isocentre distance and backscatter radii to
// the surface the beam enters by point SSD / isocentre distance; results into the point. A
// point under a block also gets the sums of its blocked stretches, returned; all 0 for a point
// in the open field. Nothing happens, and all sums are 0, without a field, beam or point.
BlockedStretchSums DPCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                                           const std::shared_ptr<BeamClass> &beam,
                                           const std::shared_ptr<DosePointClass> &point);

// The two integrations always computed, never kept nor taken from what was kept: the reference
// the kept results are tested against.
void RxCalcEffectiveFieldTARUncached(const std::shared_ptr<FieldClass> &field,
                                     const std::shared_ptr<BeamClass> &beam, double physDepth,
                                     double calcDepth, double bolus);
BlockedStretchSums DPCalcEffectiveFieldTARUncached(const std::shared_ptr<FieldClass> &field,
                                                   const std::shared_ptr<BeamClass> &beam,
                                                   const std::shared_ptr<DosePointClass> &point);

#pragma once

// The dose that one photon field delivers at one place other than its prescription point: an
// extra dose point of the field, or a node of the isodose display's dose matrices. Both go
// through CalcPointDose, so the same place gets the same dose on every road.
//
// Planes: the point's x, y and its crossings are cm in the isocentre plane; the sector
// integration reads the scatter-air ratios at the radii projected to the plane of the point
// (SSD + physical depth from the source) and the backscatter at the radii projected to the
// point's skin. The depth dose is built from that integration at the point's own SSD, so the
// change of scatter with SSD is already in it: the F factor is its distance part alone.

#include <QString>
#include <memory>

class BeamClass;
class DosePointClass;
class FieldClass;
struct MUFactors;

// What every point of one field shares, from the MU calculation of that field.
struct PointDoseField
{
    double MU = 0.0; // the field's MU (minutes for a cobalt unit)
    // The factors of the field's MU that hold for every point alike: the calibration (cGy per
    // MU; cobalt-60: per minute), tray, miscellaneous modifier, dose rate and user factor.
    double calib = 0.0;
    double tray = 0.0;
    double misc = 0.0;
    double rate = 0.0;
    double user = 1.0;
    // Collimator scatter, read at the equivalent square of the jaws at the isocentre, as the
    // MU's own.
    double Sc = 1.0;
    // Transmission of the field's drawn block material at its thickness, per cent.
    double blockTransmission = 0.0;
    // The beam the wedge factor reads: the field's beam, or a copy whose physical wedge carries
    // a thick-end factor typed for one dose matrix.
    std::shared_ptr<BeamClass> wedgeBeam;
};

// The shared values for a field and its beam, with the field's MU and the factors of the
// calculation that formed it. Sc 1 and transmission 0 without a field or a beam.
PointDoseField PointDoseFieldFor(const std::shared_ptr<FieldClass> &field,
                                 const std::shared_ptr<BeamClass> &beam, double MU,
                                 const MUFactors &factors);

// How the point's sector integration is run: a dose point keeps its last integration (a
// drawing and the MU that follows it integrate once); the isodose display's scratch point
// moves to a new place for every node and integrates afresh.
enum class PointIntegration { Kept, Fresh };

// True for a point beyond the jaws: its pixel was on the mask's outside colour when the rays
// were last cast. The sheet and the block editor mark it "outside the field".
bool DosePointOutsideField(const DosePointClass &point);

// True for a point under the drawn outline (underOutline) of a field whose block is not
// counted (BlockNotCounted): its rays saw the jaws alone, so its dose is the open field's, and
// the sheet and the block editor's point menu add kBlockNotCountedNote to it.
bool DosePointUnderUncountedBlock(const FieldClass &field, const DosePointClass &point);
inline const QString kBlockNotCountedNote =
    QStringLiteral(" (under the block, not counted: \"Irreg.eq.field\" is off)");

// True for a field whose block is not counted (BlockNotCounted) and whose prescription point
// (RxOffAxisX, RxOffAxisY with axisMode 1, else the axis; cm at the isocentre) lies under the
// drawn outline, as the raster recorded it where it cast the point's rays (rxUnderOutline, the
// test a dose point's underOutline takes); the raster must be current (EnsureFieldRasterCurrent,
// which the MU calculation runs first). The calculation then adds kRxUnderUncountedBlockNote to its
// notes: the MU is the open field's, as the block is not counted, and the user who meant it to
// count must read so.
bool RxPointUnderUncountedBlock(const std::shared_ptr<FieldClass> &field);
inline const QString kRxUnderUncountedBlockNote =
    QStringLiteral("The prescription point lies under the block, not counted (\"Irreg.eq.field\" "
                   "is off): the MU is the open field's.");

// Dose (cGy) at the point for the field's MU, from the point's x, y, SSD, physDepth, calcDepth
// (cm), underBlock, startPixel and stored crossings, and the shared factors of the field's MU
// (calib, tray, misc, rate, user). Writes into the point, and multiplies left to right in this
// order:
//   MU x calib x PDD x FFactor x Sp x Sc x SSDFactor x OAR x wedgeFactor x trayFactor x
//   miscFactor x rateFactor x userFactor x BlockFactor
// with
//   - the sector integration at calcDepth + the field's bolus (TARd0, SARsum, BSFsum,
//     geometricField, effectiveField); for a point under a block or beyond the jaws see
//     BlockFactor;
//   - PDD (a fraction at the calibration SSD) = (TARd0 + SARsum) x q² / BSFsum, q = (calibssd +
//     Dmax(refFieldSize)) / (calibssd + e), the geometric inverse square to e =
//     DepthBelowEntrySurface(physDepth) (on an SSD set-up physDepth + the field's bolus, else
//     physDepth); 0 when BSFsum or calibssd + e is not positive;
//   - FFactor = CalcFDistanceFactor(SSD, e, calibssd, calibdepth), e as for the PDD: the
//     distance terms of the open road's F, so that both give the same F;
//   - Sp = BSFsum / refSp (0 without a reference phantom scatter);
//   - SSDFactor = CalcSSDFactor(SSD, calibssd, calibdepth);
//   - OAR at physDepth + the field's bolus and (x, y), on every set-up, the depth at which the
//     MU reads the prescription point's; wedgeFactor from the shared wedge beam at (x, y);
//   - BlockFactor 1 in the open field. A field whose block is not counted (BlockNotCounted) is
//     the open field: its points' rays were cast on the jaws alone (CountedMask), so every
//     point gets the open field's dose;
//   - for a point under a block or beyond the jaws, with T
//     the block's passing fraction (1 with no block or the block disabled, the beam's MLCTrans
//     under an MLC shape, else the material's transmission x 0.01), the dose follows
//       T x TAR(d, 0) + SAR of the open stretches + T x SAR of the blocked stretches
//     (beyond the jaws the primary, and the stretch outside the jaws, count 0): TARd0, SARsum
//     and BSFsum are those of every stretch inside the jaws (the field without its block),
//     and BlockFactor = (T x TARd0 + open SAR + T x blocked SAR) / (TARd0 + SARsum), T when
//     that sum is 0. Under an enabled drawn block letting more than 99 % through (an "Air"
//     block) BlockFactor is 0 and inAir set.
// Without a field, a beam or a point: 0, and nothing changes.
double CalcPointDose(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, const PointDoseField &shared,
                     const std::shared_ptr<DosePointClass> &point, PointIntegration integration);

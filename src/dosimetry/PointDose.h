#pragma once

// The dose that one field delivers at one extra calculation point, as the isodose display
// computes it for every node of its dose matrices: the sector integration of the scatter
// around the point (DPCalcTAR) and the dose from it (CalcDP). The caller places the point,
// casts its rays (CalcDPRadii), sets its SSDFactor, wedgeFactor and BlockFactor, then calls
// DPCalcTAR and CalcDP in that order.

#include <memory>

class BeamClass;
class DosePointClass;
class FieldClass;
class MachineClass;

// Clarkson integration over the 72 sectors of 5 degrees around the point, from its xCount,
// hCrossing, vCrossing (cm in the isocentre plane, used unprojected) and underBlock. Each
// term is weighted by w = kSectorWeight (1/72) as it is formed. Writes into the point and nothing
// else:
//   - SARsum, BSFsum: the weighted sums of SAR (at the point's calcDepth) and backscatter over
//     the open stretches of every ray (an inner edge's term is subtracted only while it is
//     positive and below the outer edge's);
//   - geometricField (cm): G = 0.891 D + 0.00046 D^2, D the diameter of the circle of the open
//     area seen from the point (the inner area is always subtracted);
//   - TARd0: the zero-area TAR at calcDepth + the field's bolus;
//   - effectiveField (cm), effFields, numEffFields: the square fields whose TAR at calcDepth
//     equals TARd0 + SARsum, the one nearest G (G itself when none; 1 without a TAR table).
// Nothing happens without a field, a beam or a point.
void DPCalcTAR(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam,
               const std::shared_ptr<DosePointClass> &point);

// Dose (cGy) of the field's MU at the point: MU x gCalibFactor x PDD x FFactor x Sp x Sc x
// SSDFactor x OAR x wedgeFactor x gTrayFactor x gMiscFactor x gRateFactor x gUserFactor x
// BlockFactor, multiplied left to right. Sc is the field's collimator scatter (computed once
// per field by the caller); the global factors are those of the last CalcMU of this field.
// Writes the point's OAR (at physDepth and (x, y)), PDD (a ratio: (TARd0 + SARsum) x q^2 /
// BSFsum, with q = (calibssd + Dmax(refFieldSize)) / (calibssd + calcDepth); 0 when BSFsum or
// calibssd + calcDepth is not positive), FFactor (from the point's SSD, depths and the field's
// bolus, at the block's geometric field or its effective field carried from the depth of the
// point to the skin (EffectiveFieldAtSkin) when the block is enabled, else at the equivalent
// square of the jaws projected to the point's SSD), Sp (BSFsum / the beam's refSp;
// 0 when refSp is not positive) and dose, and returns the dose. Without a point, field,
// machine or beam: 0, and nothing changes.
double CalcDP(const std::shared_ptr<DosePointClass> &point, double Sc,
              const std::shared_ptr<FieldClass> &field,
              const std::shared_ptr<MachineClass> &machine, const std::shared_ptr<BeamClass> &beam);

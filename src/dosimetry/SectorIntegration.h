#pragma once
// Clarkson integration of an irregular photon field at one point over 72 sectors of 5 degrees,
// from the point's stored ray crossings: zero-field TAR, sector-averaged scatter-air ratio and
// backscatter factor, the geometric equivalent square of the open area and the effective
// square field with the same TAR.

#include <memory>

class BeamClass;
class DosePointClass;
class FieldClass;

// At the prescription point, from the field's xcount, hCrossing, vCrossing and xStart; results
// into the field's block. The integration depth is calcDepth + bolus (cm); physDepth takes no
// part. Radii (cm in the isocentre plane) are projected to the skin by SSD / isocentre distance
// for the SAR and backscatter look-ups; geometricField is the equivalent square at the skin.
// Nothing happens without a field, a block or a beam.
void RxCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                             const std::shared_ptr<BeamClass> &beam, double physDepth,
                             double calcDepth, double bolus);

// The same at one dose point, from its xCount, hCrossing, vCrossing and underBlock, at the
// point's calcDepth + the field's bolus, radii projected by the point's SSD; results into the
// point. Nothing happens without a field, beam or point.
void DPCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                             const std::shared_ptr<BeamClass> &beam,
                             const std::shared_ptr<DosePointClass> &point);

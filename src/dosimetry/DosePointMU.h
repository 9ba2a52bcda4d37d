#pragma once
// The last step of every photon MU calculation: the dose that the field's MU delivers at each
// of its extra dose points, with the point's factors.

#include <memory>

class BeamClass;
class FieldClass;
struct MUFactors;

// For a photon field with dose points: every point's factors and dose (cGy) for `MU`, each by
// CalcPointDose (the routine the isodose display uses for its nodes) with the point's kept
// sector integration, and its outOfData: one warning per look-up of that point outside the beam
// data, and one when it lies under a block that takes the MLC transmission of a unit without an
// MLC (ReadsAbsentMLC), and its wedgeEstimate: the sentence of EstimatedWedgeFactorAt at the point
// (both mark the point's dose; the MU and its validity do not depend on them), and its lostValues:
// the cause naming the point's own values that its patient file did not give (LostKeysOfDosePoint).
// factors: those of the MU calculation of the same field. Electron fields and fields without
// points are left alone.
void CalcDosePointDoses(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double MU,
                        const MUFactors &factors);

// Before a calculation of the field: every point's dose 0 and notCalculated, until the point's
// own dose calculation (CalcPointDose) forms it. Without a field, or for an electron field
// (which shows no points), nothing happens.
void ForgetDosePointDoses(const std::shared_ptr<FieldClass> &field);

#pragma once

// The summed dose of mixed fields for the depth-dose graphs: at each depth, the dose that the
// current field's stored MU delivers on its own prescription axis plus that of every other
// field of the current patient marked to mix (mix), each on its own axis, with its own set-up,
// jaws, block, modifiers and MU. Depths are cm below the skin along the field's prescription
// axis; doses are cGy; no isodose normalisation is applied.
//
// Nothing here changes a field's stored results: the crossings of a blocked field's
// prescription point are cast on a scratch copy of the field with its own freshly painted
// mask, and the sector integration of the effective-field case runs on a scratch copy of the
// field and its block. The patient is never marked changed. The only field value written is
// radiiValid, the "crossings already cast for this drawing" flag: the depth-dose window clears
// it for every field before each drawing, so a field's crossings are cast at most once per
// drawing.

#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;

// Summed dose (cGy): the field's own share (modality 0 photon, 1 electron, else 0) with its
// sign, plus every share greater than 0 of the other fields of gPatients[gPatientIndex] whose
// mix flag is set and whose unit (gMachines, by machineName) and beam (by beamName at their
// modality) are found; contributorCount rises by 1 for each share added and is never reset
// here. The field itself is excluded from the loop by its index. 0 without a field or beam.
double GetMixedDose(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, double physicalDepth,
                    double calculationDepth, int32_t &contributorCount);

// One photon field's share (cGy) at the depths: MU x calibration x depth term x Sp x Sc x
// distance factor x OAR (at physicalDepth + the field's bolus) x wedge x tray x misc x rate x
// userFactor, by the open-field, geometric (block's stored geometricField, a square at the skin:
// carried to the depth for SAD) or effective-field (sector integration at the prescription point)
// case and the SAD or SSD set-up. The distance factor is the dose's at the point's own distance
// from the source, SSD + physicalDepth, on both set-ups: for SAD the beam's SADFactor x
// (isocentre / (SSD + physicalDepth))^2, so the share at any depth is the dose there (as a dose
// point's), not a tissue-maximum ratio scaled to the prescription. 0 at a point above the surface
// the field's beam enters (physicalDepth + its bolus below 0: in air for this field, as inside
// another field's thicker bolus), on every set-up. 0 without a field or beam, for an unknown
// set-up, equivalent-field or axis mode, when the integration gives no backscatter or the beam
// no reference phantom scatter, and when the product is not a finite number.
double GetMixedRxPDose(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, double physicalDepth,
                       double calculationDepth);

// One electron field's share (cGy): MU x calibration x the cone's depth dose at
// calculationDepth + bolus x the cone's output factor at the field's SSD x cutout x misc x
// rate x userFactor. The physical depth only says whether the point lies above the surface the
// beam enters (physicalDepth + bolus below 0), where the share is 0. 0 without a field, beam or
// cone.
double GetMixedRxEDose(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, double physicalDepth,
                       double calculationDepth);

// Casts the crossings of the point (pointX, pointY) (cm at the isocentre) for the field's
// effective-field share, into scratch storage kept for this field, unless the field's
// radiiValid says they were cast in this drawing; then sets radiiValid. The field's mask is
// painted afresh on a scratch copy, so its geometry is never stale. Nothing without a field or
// beam.
void GetMixedDoseValidate(const std::shared_ptr<FieldClass> &field,
                          const std::shared_ptr<BeamClass> &beam, double pointX, double pointY);

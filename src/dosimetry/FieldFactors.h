#pragma once

// The factors of a field that depend only on its settings and its beam's data, not on the
// field's shape: prescription isodose, calibration, dose rate, miscellaneous modifier, tray,
// electron cutout, electron cone (depth dose and output factor) and the off-axis ratio of the
// prescription point; and the depth rules of the prescription point.
//
// None of them fails or writes anything global: a name the beam does not have, or an absent
// beam, gives the neutral factor 1 and the index -1. Every index out-argument is written on
// every call: the stored index of the entry used (its position in the beam's list), or -1.
// Names are matched exactly, letter case included. The cone tables and off-axis profiles
// record an argument outside their data while an OutOfDataScope is open
// (beamdata/OutOfData.h).

#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;

// Prescription isodose as a fraction: RxIsodose (per cent) x 0.01 when RxIsodoseEnable is set,
// else 1.
double GetIsodoseFactor(const std::shared_ptr<FieldClass> &field);

// Calibration output: linear accelerator (subType 0) calibfactor in cGy per MU; cobalt-60
// (subType 1) the decayed dose rate Co60doseRate in cGy per minute; any other subType, or no
// beam, 1.
double GetCalibFactor(const std::shared_ptr<BeamClass> &beam);

// Factor of the field's dose rate (rateName); index into the beam's rate list.
double GetRateFactor(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, int32_t &index);
// Factor of the field's miscellaneous modifier (miscName); index into the beam's modifiers.
double GetMiscFactor(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, int32_t &index);
// Output factor of the field's electron cutout (cutoutName); index into the beam's modifiers.
double GetCutoutFactor(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, int32_t &index);
// Factor of the field's tray (trayName); index into the beam's modifiers.
double GetTrayFactor(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, int32_t &index);

// The field's electron cone (coneName): its depth dose as a fraction at depth + the field's
// bolus (cm) into pdd, and its output factor at the field's SSD (cm) into outputFactor. No such
// cone: both 1 and coneIndex -1. The depth dose is written only for RxMode 0 and 1; for any
// other RxMode pdd keeps what the caller put there.
void GetConeFactors(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, double depth, double &pdd,
                    double &outputFactor, int32_t &coneIndex);

// Off-axis ratio of the prescription point at depth (cm): axisMode 0 (central axis) exactly 1
// without reading the profiles; axisMode 1 CalcOARFactor at (RxOffAxisX, RxOffAxisY) (cm at the
// isocentre), also at (0, 0); any other axisMode 0.
double GetOARFactor(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, double depth);

// Reference depth of maximum dose (cm): no beam 0; photon beam (cobalt-60 included) its
// calibdepth; electron beam the Dmax of the field's cone, or the beam's calibdepth without a
// field or without such a cone; any other modality 0.
double GetDmax(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam);

// The shallowest depth a prescription point can lie at, cm below the skin: the surface the
// beam enters, the outer surface of the field's bolus (minus its thickness), the skin without
// bolus. A point between it and the skin lies inside the bolus, a meaningful place (under bolus
// thicker than Dmax the depth of maximum dose is there); a point above it lies in air, where
// the depth-dose tables have no meaning.
double BolusSurfaceDepth(const FieldClass &field);

// Physical depth of the prescription point (cm below the skin): RxMode 0 the field's physDepth;
// RxMode 1 with a beam GetDmax; otherwise (no field, RxMode 1 without a beam, another RxMode) 5.
// A result above the bolus surface (BolusSurfaceDepth) becomes that surface.
double GetRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam);

// Calculation depth of the prescription point (cm below the skin), the same rule with the
// field's calcDepth: RxMode 0 calcDepth; RxMode 1 with a beam GetDmax; otherwise 5. A result
// above the bolus surface becomes that surface.
double GetRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam);

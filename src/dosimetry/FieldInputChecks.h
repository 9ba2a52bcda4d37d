#pragma once

#include <QStringList>
#include <memory>

class BeamClass;
class FieldClass;

// The range of block thicknesses the main window's arrows give, cm: thinner than a millimetre
// or thicker than 20 cm is no real block of Cerrobend or lead, most likely a typing slip.
constexpr double kMinBlockThickness = 0.1;
constexpr double kMaxBlockThickness = 20.0;
inline bool BlockThicknessInRange(double thickness)
{
    return thickness >= kMinBlockThickness && thickness <= kMaxBlockThickness;
}

// The entered values that make a field's MU meaningless, each named for the user: an SSD, a
// field-size distance or a jaw opening of 0 or less, or a prescription depth "from skin" above
// the surface the beam enters (negative without bolus; under bolus a depth down from minus its
// thickness lies inside the bolus and is meaningful). They are kept as entered; each adds one
// line to `warnings`, so the MU is shown invalid with its cause.
// A photon field whose block attenuates by its thickness (Cerrobend or lead) and is calculated
// with a thickness other than 0 outside the arrows' range is named too.
// (A user factor of 0 or less is named by the factor-product check, which lists the UDF.)
void AppendInputWarnings(const FieldClass &field, QStringList &warnings);

// The values no control of the window gives, as a patient file, a plan or a paste may still
// bring them, each named with its key and its value so that it can be found: a negative
// prescription dose or bolus, and jaws that their mode does not hold (JawsModeWarning). A value
// is kept as it came; the MU resting on it is not valid.
void AppendValueWarnings(const FieldClass &field, QStringList &warnings);

// "The bolus (bolus -1.0 cm) is negative." for a field whose bolus no control gives; empty for
// any other. The MU and every dose point of the field read the bolus.
QString NegativeBolusWarning(const FieldClass &field);

// For a photon field whose jaws mode does not hold its jaws, the cause naming the keys and
// values and the choice left to the user: the symmetric mode (jawsMode 0) with a pair that
// differs, or a mode that names no choice (jawsMode 2); empty for any other field. The MU, every
// dose point and the gap read the jaws in their mode.
QString JawsModeWarning(const FieldClass &field);

// Each jaw of a photon field that lies beyond the limits of `beam` (JawLimitsOf, in the plane
// the field's jaws are defined in), named with its value and the limit it passes: the unit cannot
// set it, so no MU of it is valid, whatever brought it there. A jaw on its limit, within the
// edge tolerance (core/EdgeTolerance.h), is at it. A symmetric pair is named as the
// field shows it, by its width or length.
void AppendJawLimitWarnings(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                            QStringList &warnings);

// "The axis mode axisMode 7 is unknown …": a prescription-point position that names neither the
// central axis nor an off-axis point.
QString UnknownAxisModeWarning(int32_t axisMode);
// "The modality -1 is unknown …", naming the key and the two modalities.
QString UnknownModalityWarning(int32_t modality);

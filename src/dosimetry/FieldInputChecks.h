#pragma once

#include <QStringList>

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

#include "dosimetry/FieldSizeValidation.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "document/FieldClass.h"

#include <algorithm>
#include <cmath>

namespace {

// Ratio that carries a length at the isocentre to the plane in which the field's jaws are
// defined (that plane's source distance over the isocentre distance); 1 when either distance
// is not a positive finite number or the definition is unknown, so the limits are then taken
// as stored.
double IsocentreToJawPlane(const FieldClass &field, double isocenter)
{
    double planeDistance = isocenter;
    if (field.fsMode == FieldClass::kFSAtSSD)
        planeDistance = field.SSD;
    else if (field.fsMode == FieldClass::kFSAtDistance)
        planeDistance = field.fsDistance;
    else if (field.fsMode != FieldClass::kFSAtIsocenter)
        return 1.0;
    if (!(isocenter > 0.0) || !(planeDistance > 0.0) || !std::isfinite(isocenter) ||
        !std::isfinite(planeDistance))
        return 1.0;
    return planeDistance / isocenter;
}

struct JawLimits
{
    double lower = 0.0; // cm in the jaws' plane
    double upper = 0.0;
};

// Upper limit first, then the lower one, so a lower limit above the upper one wins.
bool ClampJaw(double &jaw, const JawLimits &limits)
{
    bool changed = false;
    if (limits.upper < jaw) {
        jaw = limits.upper;
        changed = true;
    }
    if (jaw < limits.lower) {
        jaw = limits.lower;
        changed = true;
    }
    return changed;
}

// Resolves a crossed pair: the edited jaw stays, its partner closes the pair at it; the
// partner is then held in its limits and, when the pair is still crossed, the edited jaw
// closes it from its side within its own limits.
bool ResolveCrossing(double &edited, double &partner, const JawLimits &editedLimits,
                     const JawLimits &partnerLimits)
{
    if (!(edited + partner < 0.0))
        return false;
    partner = 0.0 - edited; // never a negative zero, which would print as "-0.0"
    ClampJaw(partner, partnerLimits);
    if (edited + partner < 0.0) {
        edited = 0.0 - partner;
        ClampJaw(edited, editedLimits);
    }
    return true;
}

// Symmetric jaws (jawsMode 0) move together: a pair that clamping left unequal takes the
// tighter of its two values, and since equal jaws can only cross by both passing the axis, a
// negative value closes the pair at the axis. Each jaw is then held in its own limits again.
bool KeepSymmetric(double &a, double &b, const JawLimits &aLimits, const JawLimits &bLimits)
{
    double value = std::min(a, b);
    if (value < 0.0)
        value = 0.0;
    if (value == a && value == b)
        return false;
    a = value;
    b = value;
    ClampJaw(a, aLimits);
    ClampJaw(b, bLimits);
    return true;
}

} // namespace

bool ValidateFieldSize(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, int32_t jawCode)
{
    if (!field || !beam)
        return true;
    FieldClass &f = *field;
    const double toPlane = IsocentreToJawPlane(f, GetBeamIsocenter(beam));
    const JawLimits x1{beam->X1lowerLimit * toPlane, beam->X1upperLimit * toPlane};
    const JawLimits x2{beam->X2lowerLimit * toPlane, beam->X2upperLimit * toPlane};
    const JawLimits y1{beam->Y1lowerLimit * toPlane, beam->Y1upperLimit * toPlane};
    const JawLimits y2{beam->Y2lowerLimit * toPlane, beam->Y2upperLimit * toPlane};

    bool changed = false;
    changed |= ClampJaw(f.X1, x1);
    changed |= ClampJaw(f.X2, x2);
    changed |= ClampJaw(f.Y1, y1);
    changed |= ClampJaw(f.Y2, y2);

    if (f.jawsMode == FieldClass::kJawsSymmetric) {
        changed |= KeepSymmetric(f.X1, f.X2, x1, x2);
        changed |= KeepSymmetric(f.Y1, f.Y2, y1, y2);
        return !changed;
    }

    switch (jawCode) {
    case JawCode::X1:
        changed |= ResolveCrossing(f.X1, f.X2, x1, x2);
        break;
    case JawCode::X2:
        changed |= ResolveCrossing(f.X2, f.X1, x2, x1);
        break;
    case JawCode::Y1:
        changed |= ResolveCrossing(f.Y1, f.Y2, y1, y2);
        break;
    case JawCode::Y2:
        changed |= ResolveCrossing(f.Y2, f.Y1, y2, y1);
        break;
    default:
        break;
    }
    return !changed;
}

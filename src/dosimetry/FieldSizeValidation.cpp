#include "dosimetry/FieldSizeValidation.h"

#include "core/BeamClass.h"
#include "document/FieldClass.h"
#include "document/JawLimits.h"
#include "document/JawsMode.h"

#include <algorithm>

namespace {

// Resolves a crossed pair: the edited jaw stays, its partner closes the pair at it; the
// partner is then held in its limits and, when the pair is still crossed, the edited jaw
// closes it from its side within its own limits.
bool ResolveCrossing(double &edited, double &partner, const JawLimits &editedLimits,
                     const JawLimits &partnerLimits)
{
    if (!(edited + partner < 0.0))
        return false;
    partner = 0.0 - edited; // never a negative zero, which would print as "-0.0"
    HoldJawInLimits(partner, partnerLimits);
    if (edited + partner < 0.0) {
        edited = 0.0 - partner;
        HoldJawInLimits(edited, editedLimits);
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
    HoldJawInLimits(a, aLimits);
    HoldJawInLimits(b, bLimits);
    return true;
}

} // namespace

bool ValidateFieldSize(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, int32_t jawCode)
{
    if (!field || !beam)
        return true;
    FieldClass &f = *field;
    const FieldJawLimits limits = JawLimitsOf(f, beam);
    const JawLimits &x1 = limits.X1;
    const JawLimits &x2 = limits.X2;
    const JawLimits &y1 = limits.Y1;
    const JawLimits &y2 = limits.Y2;

    // Jaws that the symmetric mode does not hold (a patient file's) are shown one by one and
    // are not made equal here: which field was meant is the user's choice, not the limits'.
    const bool symmetric = JawsShownSymmetric(f);
    bool changed = false;
    changed |= HoldJawInLimits(f.X1, x1);
    changed |= HoldJawInLimits(f.X2, x2);
    changed |= HoldJawInLimits(f.Y1, y1);
    changed |= HoldJawInLimits(f.Y2, y2);

    if (symmetric) {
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

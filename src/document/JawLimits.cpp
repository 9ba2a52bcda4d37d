#include "document/JawLimits.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/EdgeTolerance.h"
#include "core/JawCode.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldRecord.h"
#include "document/JawsMode.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace {

// The beam of the field's unit for the field's modality, as the current set-up finds it; null
// when the unit, the beam or the modality is unknown.
std::shared_ptr<BeamClass> BeamOfField(const FieldRecord &field)
{
    const int32_t m = field.modality;
    if ((m != FieldRecord::kModalityPhoton && m != FieldRecord::kModalityElectron) ||
        size_t(m) >= field.beamName.size())
        return nullptr;
    const int32_t u = GetMachineIndex(gMachines, field.machineName);
    if (u < 0 || size_t(u) >= gMachines.size() || !gMachines[size_t(u)])
        return nullptr;
    const auto &unit = gMachines[size_t(u)];
    const int32_t b = GetBeamIndex(unit, field.beamName[size_t(m)]);
    if (b < 0 || size_t(b) >= unit->beam.size())
        return nullptr;
    return unit->beam[size_t(b)];
}

} // namespace

double IsocentreToJawPlane(const FieldRecord &field, double isocenter)
{
    double planeDistance = isocenter;
    if (field.fsMode == FieldRecord::kFSAtSSD)
        planeDistance = field.SSD;
    else if (field.fsMode == FieldRecord::kFSAtDistance)
        planeDistance = field.fsDistance;
    else if (field.fsMode != FieldRecord::kFSAtIsocenter)
        return 1.0;
    if (!(isocenter > 0.0) || !(planeDistance > 0.0) || !std::isfinite(isocenter) ||
        !std::isfinite(planeDistance))
        return 1.0;
    return planeDistance / isocenter;
}

FieldJawLimits JawLimitsOf(const FieldRecord &field, const std::shared_ptr<BeamClass> &beam)
{
    FieldJawLimits limits;
    if (!beam)
        return limits;
    const double toPlane = IsocentreToJawPlane(field, GetBeamIsocenter(beam));
    limits.X1 = {beam->X1lowerLimit * toPlane, beam->X1upperLimit * toPlane};
    limits.X2 = {beam->X2lowerLimit * toPlane, beam->X2upperLimit * toPlane};
    limits.Y1 = {beam->Y1lowerLimit * toPlane, beam->Y1upperLimit * toPlane};
    limits.Y2 = {beam->Y2lowerLimit * toPlane, beam->Y2upperLimit * toPlane};
    return limits;
}

bool HoldJawInLimits(double &jaw, const JawLimits &limits)
{
    // A jaw on its limit, within the edge tolerance, is at the limit: the limit carried to the
    // jaws' plane may differ from the jaw typed there in the last bit.
    bool changed = false;
    if (Edge::Above(jaw, limits.upper)) {
        jaw = limits.upper;
        changed = true;
    }
    if (Edge::Below(jaw, limits.lower)) {
        jaw = limits.lower;
        changed = true;
    }
    return changed;
}

QString JawHeldNotice(const QString &jawName, double held, double entered, const QString &how)
{
    // cm in the field-size plane, as the jaw's field shows it; the entered value with every
    // digit it was given, so 16.3001 held at 16.3 never reads as 16.3.
    const QString mask = QStringLiteral("-##.0");
    return QStringLiteral("%1 was held at %2 cm (%3 %4 cm): the unit's limit.")
        .arg(jawName, FormatNumber(held, mask), how,
             FormatNumber(entered, MaskShowingValue(entered, mask)));
}

QString JawNameOf(const std::shared_ptr<BeamClass> &beam, int32_t jaw, bool pair)
{
    const bool x = jaw == JawCode::X1 || jaw == JawCode::X2;
    if (pair)
        return x ? GetJawXname(beam) : GetJawYname(beam);
    switch (jaw) {
    case JawCode::X1:
        return GetJawX1name(beam);
    case JawCode::X2:
        return GetJawX2name(beam);
    case JawCode::Y1:
        return GetJawY1name(beam);
    default:
        return GetJawY2name(beam);
    }
}

QStringList HoldReadJawsInLimits(FieldRecord &field)
{
    return HoldJawsInLimits(field, BeamOfField(field), QStringLiteral("read"),
                            field.lostKeys.Keys());
}

QStringList HoldJawsInLimits(FieldRecord &field, const std::shared_ptr<BeamClass> &beam,
                             const QString &how, const QStringList &leave)
{
    QStringList notices;
    if (!beam || (field.jawsMode != FieldRecord::kJawsSymmetric &&
                  field.jawsMode != FieldRecord::kJawsAsymmetric))
        return notices;
    // Jaws that the symmetric mode does not hold are shown, and held, one by one.
    const bool symmetric = JawsShownSymmetric(field);
    const FieldJawLimits limits = JawLimitsOf(field, beam);
    struct Pair
    {
        int32_t code;
        const char *key;
        double &jaw;
        const JawLimits &limits;
    };
    // Each pair as the field shows it: both jaws of a symmetric pair are one value, its width.
    const Pair pairs[2][2] = {
        {{JawCode::X1, "X1", field.X1, limits.X1}, {JawCode::X2, "X2", field.X2, limits.X2}},
        {{JawCode::Y1, "Y1", field.Y1, limits.Y1}, {JawCode::Y2, "Y2", field.Y2, limits.Y2}},
    };
    for (const auto &pair : pairs) {
        const double readPair = pair[0].jaw + pair[1].jaw;
        bool pairMoved = false;
        for (const Pair &jaw : pair) {
            if (leave.contains(QString::fromLatin1(jaw.key)))
                continue;
            const double read = jaw.jaw;
            if (!HoldJawInLimits(jaw.jaw, jaw.limits))
                continue;
            pairMoved = true;
            if (!symmetric)
                notices << JawHeldNotice(JawNameOf(beam, jaw.code, false), jaw.jaw, read, how);
        }
        if (symmetric && pairMoved)
            notices << JawHeldNotice(JawNameOf(beam, pair[0].code, true), pair[0].jaw + pair[1].jaw,
                                     readPair, how);
    }
    return notices;
}

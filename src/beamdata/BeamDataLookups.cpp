/*
 * Looks up units, beams, modifiers, rates and cones by name in loaded beam data. Each lookup
 * returns the stored index field of the first matching record, or -1 when the container is null or
 * nothing matches. Units, beams and wedges also match any alternate name through NameMatches;
 * trays, miscellaneous modifiers, cutouts, rates and cones match their primary name only. Null
 * entries in any list are skipped.
 */
#include "beamdata/BeamDataLookups.h"

#include "core/BeamClass.h"
#include "core/MachineClass.h"

#include <algorithm>

namespace {
// The comparison is exact and case-sensitive; the primary name is tried before the alternates,
// though either gives a match.
template <typename Record> bool NameMatches(const Record &record, const QString &name)
{
    if (record.name == name)
        return true;
    return std::find(record.altNames.begin(), record.altNames.end(), name) != record.altNames.end();
}
} // namespace

// An empty name counts as none too, so a missing value and "None" or "NONE" read alike.
bool IsNoneName(const QString &name)
{
    return name.isEmpty() || name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

int32_t GetMachineIndex(const std::vector<std::shared_ptr<MachineClass>> &machines,
                        const QString &name)
{
    for (const auto &machine : machines) {
        // The record's own index field is returned, not its position in the vector.
        if (machine && NameMatches(*machine, name))
            return machine->index;
    }
    return -1;
}

int32_t GetBeamIndex(const std::shared_ptr<MachineClass> &machine, const QString &name)
{
    if (!machine)
        return -1;
    for (const auto &beam : machine->beam) {
        if (beam && NameMatches(*beam, name))
            return beam->index;
    }
    return -1;
}

namespace {
// First modifier of kind `type` named `name`; the kind decides, so a tray and a miscellaneous
// modifier of the same name are never confused with one another.
int32_t FindModifierOfType(const std::shared_ptr<BeamClass> &beam, const QString &name,
                           int32_t type)
{
    if (!beam)
        return -1;
    for (const auto &modifier : beam->modifiers) {
        if (modifier && modifier->type == type && modifier->name == name)
            return modifier->index;
    }
    return -1;
}

// Only the primary name is compared; alternate names are never consulted here.
template <typename Record>
int32_t FindByName(const std::vector<std::shared_ptr<Record>> &list, const QString &name)
{
    for (const auto &record : list) {
        if (record && record->name == name)
            return record->index;
    }
    return -1;
}
} // namespace

int32_t GetWedgeIndex(const std::shared_ptr<BeamClass> &beam, const QString &name)
{
    if (!beam)
        return -1;
    // Only wedges: a tray or modifier of the same name must never stand in for a wedge.
    for (const auto &modifier : beam->modifiers) {
        if (modifier && modifier->type == ModifierClass::kWedge && NameMatches(*modifier, name))
            return modifier->index;
    }
    return -1;
}

int32_t GetTrayIndex(const std::shared_ptr<BeamClass> &beam, const QString &name)
{
    return FindModifierOfType(beam, name, ModifierClass::kTray);
}

int32_t GetMiscIndex(const std::shared_ptr<BeamClass> &beam, const QString &name)
{
    return FindModifierOfType(beam, name, ModifierClass::kMisc);
}

int32_t GetCutoutIndex(const std::shared_ptr<BeamClass> &beam, const QString &name)
{
    return FindModifierOfType(beam, name, ModifierClass::kCutout);
}

int32_t GetRateIndex(const std::shared_ptr<BeamClass> &beam, const QString &name)
{
    // A null beam gives -1 before any list is touched.
    return beam ? FindByName(beam->rate, name) : -1;
}

int32_t GetConeIndex(const std::shared_ptr<BeamClass> &beam, const QString &name)
{
    return beam ? FindByName(beam->cone, name) : -1;
}

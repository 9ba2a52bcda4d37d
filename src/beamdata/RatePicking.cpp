/*
 * Picks the rate name a field gets when no one chose one: a beam's first non-null rate entry, or
 * "none"; a unit defers to its first beam that holds any rate.
 */
#include "beamdata/RatePicking.h"

#include "beamdata/Co60Beams.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/RateClass.h"

#include <algorithm>

namespace {

// The beam's first rate entry that is there, or null.
std::shared_ptr<RateClass> FirstRate(const std::shared_ptr<BeamClass> &beam)
{
    if (!beam)
        return nullptr;
    const auto first = std::find_if(beam->rate.begin(), beam->rate.end(),
                                    [](const auto &rate) { return rate != nullptr; });
    return first != beam->rate.end() ? *first : nullptr;
}

} // namespace

QString RatePickedForBeam(const std::shared_ptr<BeamClass> &beam)
{
    const std::shared_ptr<RateClass> first = FirstRate(beam);
    // The null test on first comes before RatesNamedForTheDay, so that check is only reached for
    // an existing beam that holds a rate.
    if (!first || RatesNamedForTheDay(beam))
        return QStringLiteral("none");
    return first->name;
}

QString RatePickedForUnit(const std::shared_ptr<MachineClass> &unit)
{
    if (!unit)
        return QStringLiteral("none");
    for (const auto &beam : unit->beam)
        if (FirstRate(beam))
            return RatePickedForBeam(beam);
    return QStringLiteral("none");
}

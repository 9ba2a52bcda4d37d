#include "dosimetry/OffAxisRatio.h"

#include "beamdata/TableInterpolation.h"

#include <cmath>

namespace {

// Bracket of the distance r among the points of a profile.
TableBracket SearchProfile(const ProfileClass &profile, double r)
{
    const auto &data = profile.data;
    return SearchInterval([&data](int32_t i) { return data[size_t(i)].x; }, 0,
                          int32_t(data.size()) - 1, r);
}

double ProfileValue(const ProfileClass &profile, const TableBracket &bracket)
{
    return InterpolateLinear(profile.data[size_t(bracket.lower)].y,
                             profile.data[size_t(bracket.upper)].y, bracket.weight);
}

// The profile's ratio at r, clamped to its first or last point; 1 for a profile without
// points.
double ClampedProfileValue(const ProfileClass &profile, double r)
{
    if (profile.data.empty())
        return 1.0;
    return ProfileValue(profile, SearchProfile(profile, r));
}

// The profile's ratio at r when a pair of its points holds r; otherwise lowerValue, so that
// beyond the measured points of the deeper profile the depth does not enter. 1 for a profile
// without points.
double OpenProfileValue(const ProfileClass &profile, double r, double lowerValue)
{
    if (profile.data.empty())
        return 1.0;
    const TableBracket bracket = SearchProfile(profile, r);
    return bracket.insidePair ? ProfileValue(profile, bracket) : lowerValue;
}

bool HasProfiles(const std::shared_ptr<OARClass> &set)
{
    return set && set->numProfiles >= 1;
}

} // namespace

double InterpolateOAR(const std::shared_ptr<OARClass> &set, double distance, double depth)
{
    if (!set)
        return 1.0;
    if (depth < 0.0)
        depth = 0.0;
    // The profiles the set really holds: a missing entry ends the list.
    int32_t last = -1;
    while (last + 1 < int32_t(set->profile.size()) && set->profile[size_t(last + 1)])
        ++last;
    if (last < 0)
        return 1.0;
    const auto &profiles = set->profile;
    if (last == 0)
        return ClampedProfileValue(*profiles[0], distance);

    const TableBracket byDepth = SearchInterval(
        [&profiles](int32_t k) { return profiles[size_t(k)]->depth; }, 0, last, depth);
    const double lowerValue = ClampedProfileValue(*profiles[size_t(byDepth.lower)], distance);
    const double upperValue =
        OpenProfileValue(*profiles[size_t(byDepth.upper)], distance, lowerValue);
    return InterpolateLinear(lowerValue, upperValue, byDepth.weight);
}

double CalcOARFactor(const std::shared_ptr<BeamClass> &beam, double depth, double x, double y)
{
    if (!beam)
        return 1.0;
    const double r = std::sqrt(x * x + y * y);
    if (!(r > 0.0))
        return 1.0;
    const bool hasX = HasProfiles(beam->XOAR);
    const bool hasY = HasProfiles(beam->YOAR);
    if (!hasX && !hasY)
        return 1.0;
    if (!hasX)
        return InterpolateOAR(beam->YOAR, r, depth);
    if (!hasY)
        return InterpolateOAR(beam->XOAR, r, depth);

    const double ox = InterpolateOAR(beam->XOAR, r, depth);
    const double oy = InterpolateOAR(beam->YOAR, r, depth);
    // The blend depends on the direction of the point only, not on the side of the axis it
    // lies on: the profiles are measured as distances from the axis.
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    if (ax < ay)
        return ox * (1.0 - ay / r) + oy * (ay / r);
    return oy * (1.0 - ax / r) + ox * (ax / r);
}

#include "dosimetry/OffAxisRatio.h"

#include "beamdata/TableInterpolation.h"

#include <cmath>

namespace {

// Bracket of the distance r among the points of a profile; r outside them is recorded with the
// source.
TableBracket SearchProfile(const ProfileClass &profile, double r, const OutOfDataSource &source)
{
    const auto &data = profile.data;
    const auto distance = [&data](int32_t i) { return data[size_t(i)].x; };
    const int32_t last = int32_t(data.size()) - 1;
    const TableBracket bracket = SearchInterval(distance, 0, last, r);
    NoteIfOutside(bracket, distance, 0, last, r, source, source.across);
    return bracket;
}

double ProfileValue(const ProfileClass &profile, const TableBracket &bracket)
{
    return InterpolateLinear(profile.data[size_t(bracket.lower)].y,
                             profile.data[size_t(bracket.upper)].y, bracket.weight);
}

// The profile's ratio at r, clamped to its first or last point; 1 for a profile without
// points.
double ClampedProfileValue(const ProfileClass &profile, double r, const OutOfDataSource &source)
{
    if (profile.data.empty())
        return 1.0;
    return ProfileValue(profile, SearchProfile(profile, r, source));
}

// The profile's ratio at r when its points cover r (its first and last point included, within
// the edge tolerance, as a hair inside reads them); otherwise lowerValue, so that beyond the
// measured points of the deeper profile the depth does not enter. 1 for a profile without
// points.
double OpenProfileValue(const ProfileClass &profile, double r, double lowerValue,
                        const OutOfDataSource &source)
{
    if (profile.data.empty())
        return 1.0;
    const TableBracket bracket = SearchProfile(profile, r, source);
    const bool covered = bracket.insidePair || (!bracket.outside && !std::isnan(r));
    return covered ? ProfileValue(profile, bracket) : lowerValue;
}

bool HasProfiles(const std::shared_ptr<OARClass> &set)
{
    return set && set->numProfiles >= 1;
}

// The source of a beam's profile set, named `table`.
OutOfDataSource ProfileSetSource(const char *table, const BeamClass &beam)
{
    OutOfDataSource source;
    source.table = table;
    source.beam = &beam.name;
    source.across = OutOfDataQuantity::OffAxisDistance;
    return source;
}

} // namespace

double InterpolateOAR(const std::shared_ptr<OARClass> &set, double distance, double depth,
                      const OutOfDataSource &source)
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
    // One profile serves every depth: there is no depth to be outside of.
    if (last == 0)
        return ClampedProfileValue(*profiles[0], distance, source);

    const auto profileDepth = [&profiles](int32_t k) { return profiles[size_t(k)]->depth; };
    const TableBracket byDepth = SearchInterval(profileDepth, 0, last, depth);
    NoteIfOutside(byDepth, profileDepth, 0, last, depth, source, OutOfDataQuantity::Depth);
    const double lowerValue =
        ClampedProfileValue(*profiles[size_t(byDepth.lower)], distance, source);
    // The deeper profile is read only for a weight above 0; otherwise it does not enter.
    const OutOfDataSource upperSource = byDepth.weight > 0.0 ? source : OutOfDataSource();
    const double upperValue =
        OpenProfileValue(*profiles[size_t(byDepth.upper)], distance, lowerValue, upperSource);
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
    const OutOfDataSource xSource = ProfileSetSource("X off-axis profiles", *beam);
    const OutOfDataSource ySource = ProfileSetSource("Y off-axis profiles", *beam);
    if (!hasX)
        return InterpolateOAR(beam->YOAR, r, depth, ySource);
    if (!hasY)
        return InterpolateOAR(beam->XOAR, r, depth, xSource);

    // The blend depends on the direction of the point only, not on the side of the axis it
    // lies on: the profiles are measured as distances from the axis.
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const bool alongY = ax < ay;
    // Weight of the set along whose axis the point lies farther out, and of the other set.
    const double share = alongY ? ay / r : ax / r;
    const double rest = 1.0 - share;
    // A set of weight 0 (a point on the other axis) does not enter, so it records nothing.
    const double xWeight = alongY ? rest : share;
    const double yWeight = alongY ? share : rest;
    const double ox =
        InterpolateOAR(beam->XOAR, r, depth, xWeight != 0.0 ? xSource : OutOfDataSource());
    const double oy =
        InterpolateOAR(beam->YOAR, r, depth, yWeight != 0.0 ? ySource : OutOfDataSource());
    if (alongY)
        return ox * rest + oy * share;
    return oy * rest + ox * share;
}

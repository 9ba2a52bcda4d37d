#pragma once

// One tolerance for every comparison of a position with an edge or a limit: the prescription
// point or a dose point against the jaw opening or the electron cone's opening, a jaw against
// the unit's limits. Each road carries its lengths to the plane of the comparison by its own
// products and quotients (a jaw of 16.3 cm at the skin of SSD 81.5 is 20.000000000000004 cm at
// the isocentre, a limit of 20 cm there is 16.299999999999997 cm at the skin), so an exact
// comparison would put a value typed on an edge on one side on one road and on the other side
// on the next. The tolerance lies far below the last digit any window shows (0.1 mm) and far
// above the rounding of a double at these sizes (about 4e-15 cm at 20 cm).

namespace Edge {

// cm, in whichever plane both lengths of the comparison lie.
inline constexpr double kTolerance = 1.0e-6;

// True when `value` lies beyond `upper` by more than the tolerance (cm in one plane); a value
// on the limit, within the tolerance, is at the limit. False for NaN.
inline bool Above(double value, double upper)
{
    return value > upper + kTolerance;
}

// True when `value` lies below `lower` by more than the tolerance (cm in one plane). False for
// NaN.
inline bool Below(double value, double lower)
{
    return value < lower - kTolerance;
}

// True when `position` lies between the edges `low` and `high` (cm in one plane) by more than
// the tolerance from each: a position on an edge, within the tolerance, or with NaN anywhere,
// lies outside.
inline bool Between(double position, double low, double high)
{
    return low + kTolerance < position && position < high - kTolerance;
}

} // namespace Edge

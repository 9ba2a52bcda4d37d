#pragma once

// Off-axis ratio of a photon or cobalt-60 beam from its measured off-axis profiles.

#include "beamdata/OutOfData.h"
#include "core/BeamClass.h"
#include "core/OARClass.h"

#include <memory>

// Off-axis ratio at depth (cm) of the point (x, y) (cm from the central axis, signed, x along
// the field's X axis and y along its Y axis). Both profile sets are read at the distance
// r = sqrt(x^2 + y^2); when the beam has both, they are blended by the point's direction with
// |x| and |y|, so the four quadrants weigh alike: the set of the axis along which the point
// lies farther out gets the weight (that coordinate / r), at least 0.7071. 1 without a beam,
// on the central axis or without profiles. While an OutOfDataScope is open, a distance beyond
// the points of a profile read, or a depth outside the depths of a set of two or more profiles,
// is recorded as outside the "X off-axis profiles" or "Y off-axis profiles" of the beam (a set
// whose weight is 0 does not enter the value and records nothing).
double CalcOARFactor(const std::shared_ptr<BeamClass> &beam, double depth, double x, double y);

// Off-axis ratio of one profile set at distance (cm from the central axis, not negative) and
// depth (cm; below 0 taken as 0): linear along the distance within each profile and linear
// along the depth between the two profiles that bracket it, never extrapolated. 1 without a
// set or without profiles. A distance outside the points of a profile that enters the value
// (the shallower bracketing profile, and the deeper one when its weight is above 0), and a depth
// outside the depths of the profiles when the set has two or more, are recorded with the source
// (distance in its quantity `across`).
double InterpolateOAR(const std::shared_ptr<OARClass> &set, double distance, double depth,
                      const OutOfDataSource &source = {});

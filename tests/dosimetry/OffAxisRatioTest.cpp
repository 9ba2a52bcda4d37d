#include "dosimetry/OffAxisRatio.h"

#include "TestBeams.h"

#include <gtest/gtest.h>

using testbeams::MakeBeam;

namespace {

std::shared_ptr<ProfileClass> MakeProfile(double depth, const std::vector<Point2D> &points)
{
    auto profile = std::make_shared<ProfileClass>();
    profile->depth = depth;
    profile->data = points;
    profile->numPoints = int32_t(points.size());
    return profile;
}

std::shared_ptr<OARClass> MakeSet(const std::vector<std::shared_ptr<ProfileClass>> &profiles)
{
    auto set = std::make_shared<OARClass>();
    set->profile = profiles;
    set->numProfiles = int32_t(profiles.size());
    return set;
}

struct OarCase
{
    double distance;
    double depth;
    double expected;
};

TEST(InterpolateOAR, SingleProfileIgnoresDepth)
{
    // One profile at depth 10: (0, 1.000), (5, 1.020), (10, 1.035).
    auto set = MakeSet({MakeProfile(10, {{0, 1.000}, {5, 1.020}, {10, 1.035}})});
    const OarCase cases[] = {
        // 2.5 halfway between 0 and 5: 1.010, at any depth.
        {2.5, 10, 1.010},
        {2.5, 0, 1.010},
        {2.5, 30, 1.010},
        // At and beyond the last point: 1.035.
        {10, 10, 1.035},
        {12, 10, 1.035},
    };
    for (const OarCase &c : cases)
        EXPECT_NEAR(InterpolateOAR(set, c.distance, c.depth), c.expected, 1e-12)
            << c.distance << " " << c.depth;
}

TEST(InterpolateOAR, TwoProfilesBlendByDepth)
{
    // Depth 5: (0, 1.00), (10, 1.04); depth 15: (0, 1.00), (10, 1.02), (15, 1.05).
    auto set = MakeSet({MakeProfile(5, {{0, 1.00}, {10, 1.04}}),
                        MakeProfile(15, {{0, 1.00}, {10, 1.02}, {15, 1.05}})});
    const OarCase cases[] = {
        // Distance 5: depth-5 profile 1.02, depth-15 profile 1.01; depth 10 halfway: 1.015.
        {5, 10, 1.015},
        // Above the first depth: the depth-5 profile; below the last: the depth-15 profile.
        {5, 2, 1.02},
        {5, 20, 1.01},
        // A negative depth counts as 0.
        {5, -4, 1.02},
        // Distance 12: depth-5 gives its last value 1.04; depth-15 gives
        // 1.02 + 2/5 x 0.03 = 1.032; halfway: 1.036.
        {12, 10, 1.036},
        // Distance 17: depth-5 gives 1.04 and the depth-15 profile holds no pair for 17, so
        // the lower value stays: 1.04.
        {17, 10, 1.04},
    };
    for (const OarCase &c : cases)
        EXPECT_NEAR(InterpolateOAR(set, c.distance, c.depth), c.expected, 1e-12)
            << c.distance << " " << c.depth;
}

TEST(InterpolateOAR, MissingDataGivesOne)
{
    EXPECT_EQ(InterpolateOAR(nullptr, 5, 10), 1.0);
    EXPECT_EQ(InterpolateOAR(MakeSet({}), 5, 10), 1.0);
    EXPECT_EQ(InterpolateOAR(MakeSet({MakeProfile(10, {})}), 5, 10), 1.0);
    // An upper profile without points pulls towards 1 by the depth weight: depth-5 profile
    // gives 1.02 at distance 5, the empty depth-15 profile 1; depth 10 halfway: 1.01.
    auto set = MakeSet({MakeProfile(5, {{0, 1.00}, {10, 1.04}}), MakeProfile(15, {})});
    EXPECT_NEAR(InterpolateOAR(set, 5, 10), 1.01, 1e-12);
    // A single point gives its value.
    EXPECT_EQ(InterpolateOAR(MakeSet({MakeProfile(10, {{3, 1.07}})}), 8, 10), 1.07);
}

// X set: one profile (0, 1.00), (10, 1.05) -> ox at distance 5 = 1.025.
// Y set: one profile (0, 1.00), (10, 1.10) -> oy at distance 5 = 1.05.
std::shared_ptr<BeamClass> OarBeam(bool withX, bool withY)
{
    auto beam = MakeBeam();
    if (withX)
        beam->XOAR = MakeSet({MakeProfile(10, {{0, 1.00}, {10, 1.05}})});
    if (withY)
        beam->YOAR = MakeSet({MakeProfile(10, {{0, 1.00}, {10, 1.10}})});
    return beam;
}

struct PointCase
{
    double x;
    double y;
    double expected;
};

TEST(CalcOARFactor, BlendsBothSetsByDirectionInEveryQuadrant)
{
    auto beam = OarBeam(true, true);
    const PointCase cases[] = {
        // (3, 4): r = 5, |x| < |y|: 0.2 ox + 0.8 oy = 0.205 + 0.84 = 1.045.
        {3, 4, 1.045},
        {-3, 4, 1.045},
        {3, -4, 1.045},
        {-3, -4, 1.045},
        // (4, 3): |x| >= |y|: 0.8 ox + 0.2 oy = 0.82 + 0.21 = 1.03.
        {4, 3, 1.03},
        {-4, 3, 1.03},
        {4, -3, 1.03},
        {-4, -3, 1.03},
        // On the axes: ox alone, oy alone.
        {5, 0, 1.025},
        {-5, 0, 1.025},
        {0, 5, 1.05},
        {0, -5, 1.05},
        // On the central axis: 1.
        {0, 0, 1.0},
    };
    for (const PointCase &c : cases)
        EXPECT_NEAR(CalcOARFactor(beam, 10, c.x, c.y), c.expected, 1e-12) << c.x << " " << c.y;
}

TEST(CalcOARFactor, OneSetOrNone)
{
    // Only a Y set: its value at the distance in any direction.
    auto yOnly = OarBeam(false, true);
    EXPECT_NEAR(CalcOARFactor(yOnly, 10, 3, 4), 1.05, 1e-12);
    EXPECT_NEAR(CalcOARFactor(yOnly, 10, 5, 0), 1.05, 1e-12);
    auto xOnly = OarBeam(true, false);
    EXPECT_NEAR(CalcOARFactor(xOnly, 10, 0, -5), 1.025, 1e-12);
    EXPECT_EQ(CalcOARFactor(OarBeam(false, false), 10, 3, 4), 1.0);
    EXPECT_EQ(CalcOARFactor(nullptr, 10, 3, 4), 1.0);
    // A set whose count says it is empty is not present, even with profiles in its list.
    auto counted = OarBeam(true, true);
    counted->YOAR->numProfiles = 0;
    EXPECT_NEAR(CalcOARFactor(counted, 10, 3, 4), 1.025, 1e-12);
    // Sets not created at all.
    auto bare = std::make_shared<BeamClass>();
    EXPECT_EQ(CalcOARFactor(bare, 10, 3, 4), 1.0);
}

} // namespace

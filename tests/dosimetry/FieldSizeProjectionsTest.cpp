#include "dosimetry/FieldSizeProjections.h"

#include "document/DosePointClass.h"
#include "document/FieldClass.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using Jaws = std::array<double, 4>; // X1, X2, Y1, Y2 (cm)

enum class Member { Iso, Depth, Skin, Surface };

struct ProjectionCase
{
    const char *what;
    Member member;
    int32_t fsMode;
    double ssd;        // field SSD (cm)
    double fsDistance; // cm
    double isocenter;  // cm
    double depth;      // cm, CalcFSatDepth only
    double pointSSD;   // cm, CalcDPFSatSurface only
    Jaws entered;
    Jaws expected;
};

// The outputs start at -99 so that "left as passed in" can be seen.
constexpr Jaws kUntouched{-99, -99, -99, -99};
constexpr Jaws kZeros{0, 0, 0, 0};
constexpr Jaws kJaws{5, 5, 4, 6};

const ProjectionCase kCases[] = {
    // fsMode 0, SSD 90, I 100: at the isocentre as entered; at the skin x 0.9; at depth 10
    // T = 100, x 1.
    {"iso, fsMode 0", Member::Iso, 0, 90, 0, 100, 0, 0, kJaws, kJaws},
    {"skin, fsMode 0", Member::Skin, 0, 90, 0, 100, 0, 0, kJaws, {4.5, 4.5, 3.6, 5.4}},
    {"depth 10, fsMode 0", Member::Depth, 0, 90, 0, 100, 10, 0, kJaws, kJaws},
    // Point at 110 cm: x 110/100.
    {"surface, fsMode 0", Member::Surface, 0, 90, 0, 100, 0, 110, kJaws, {5.5, 5.5, 4.4, 6.6}},
    // fsMode 1 (jaws at the skin, SSD 80): to the isocentre x 100/80; at depth 20 x 100/80.
    {"iso, fsMode 1", Member::Iso, 1, 80, 0, 100, 0, 0, kJaws, {6.25, 6.25, 5, 7.5}},
    {"depth 20, fsMode 1", Member::Depth, 1, 80, 0, 100, 20, 0, kJaws, {6.25, 6.25, 5, 7.5}},
    {"skin, fsMode 1", Member::Skin, 1, 80, 0, 100, 0, 0, kJaws, kJaws},
    // fsMode 2 (jaws at 50 cm): to the isocentre x 2; to the skin at 90 x 1.8.
    {"iso, fsMode 2", Member::Iso, 2, 90, 50, 100, 0, 0, kJaws, {10, 10, 8, 12}},
    {"skin, fsMode 2", Member::Skin, 2, 90, 50, 100, 0, 0, kJaws, {9, 9, 7.2, 10.8}},
    // fsMode 1 with SSD 0: every divided member gives zeros, the skin the jaws unchanged.
    {"iso, SSD 0", Member::Iso, 1, 0, 0, 100, 0, 0, kJaws, kZeros},
    {"depth, SSD 0", Member::Depth, 1, 0, 0, 100, 10, 0, kJaws, kZeros},
    {"surface, SSD 0", Member::Surface, 1, 0, 0, 100, 0, 100, kJaws, kZeros},
    {"skin, SSD 0", Member::Skin, 1, 0, 0, 100, 0, 0, kJaws, kJaws},
    // fsMode 2 with fsDistance 0 or negative: zeros everywhere.
    {"iso, fsDistance 0", Member::Iso, 2, 90, 0, 100, 0, 0, kJaws, kZeros},
    {"depth, fsDistance -5", Member::Depth, 2, 90, -5, 100, 10, 0, kJaws, kZeros},
    {"skin, fsDistance 0", Member::Skin, 2, 90, 0, 100, 0, 0, kJaws, kZeros},
    {"surface, fsDistance -5", Member::Surface, 2, 90, -5, 100, 0, 100, kJaws, kZeros},
    // fsMode 0 with isocentre distance 0: the isocentre as entered, the others zeros.
    {"iso, I 0", Member::Iso, 0, 90, 0, 0, 0, 0, kJaws, kJaws},
    {"depth, I 0", Member::Depth, 0, 90, 0, 0, 10, 0, kJaws, kZeros},
    {"skin, I 0", Member::Skin, 0, 90, 0, 0, 0, 0, kJaws, kZeros},
    {"surface, I 0", Member::Surface, 0, 90, 0, 0, 0, 100, kJaws, kZeros},
    // A jaw past the central axis stays negative: x 0.9.
    {"negative jaw", Member::Skin, 0, 90, 0, 100, 0, 0, {-2, 5, 4, 6}, {-1.8, 4.5, 3.6, 5.4}},
    // fsMode 3: the outputs keep what the caller put in them.
    {"iso, fsMode 3", Member::Iso, 3, 90, 50, 100, 0, 0, kJaws, kUntouched},
    {"depth, fsMode 3", Member::Depth, 3, 90, 50, 100, 10, 0, kJaws, kUntouched},
    {"skin, fsMode 3", Member::Skin, 3, 90, 50, 100, 0, 0, kJaws, kUntouched},
    {"surface, fsMode 3", Member::Surface, 3, 90, 50, 100, 0, 100, kJaws, kUntouched},
};

Jaws Project(Member member, const std::shared_ptr<FieldClass> &field,
             const std::shared_ptr<DosePointClass> &point, double isocenter, double depth)
{
    Jaws out = kUntouched;
    switch (member) {
    case Member::Iso:
        CalcFSatIso(field, isocenter, out[0], out[1], out[2], out[3]);
        break;
    case Member::Depth:
        CalcFSatDepth(field, isocenter, depth, out[0], out[1], out[2], out[3]);
        break;
    case Member::Skin:
        CalcFSatSkin(field, isocenter, out[0], out[1], out[2], out[3]);
        break;
    case Member::Surface:
        CalcDPFSatSurface(field, point, isocenter, out[0], out[1], out[2], out[3]);
        break;
    }
    return out;
}

TEST(FieldSizeProjections, MoveTheJawsToTheTargetPlane)
{
    for (const ProjectionCase &c : kCases) {
        auto field = std::make_shared<FieldClass>();
        field->fsMode = c.fsMode;
        field->SSD = c.ssd;
        field->fsDistance = c.fsDistance;
        field->X1 = c.entered[0];
        field->X2 = c.entered[1];
        field->Y1 = c.entered[2];
        field->Y2 = c.entered[3];
        auto point = std::make_shared<DosePointClass>();
        point->SSD = c.pointSSD;
        const Jaws out = Project(c.member, field, point, c.isocenter, c.depth);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(out[k], c.expected[k], 1e-12) << c.what << " jaw " << k;
    }
}

TEST(FieldSizeProjections, MissingFieldOrPointGivesZeros)
{
    for (Member member : {Member::Iso, Member::Depth, Member::Skin, Member::Surface}) {
        const Jaws out = Project(member, nullptr, std::make_shared<DosePointClass>(), 100, 10);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(out[k], 0.0);
    }
    // No dose point, valid field.
    auto field = std::make_shared<FieldClass>();
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    const Jaws out = Project(Member::Surface, field, nullptr, 100, 0);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(out[k], 0.0);
}

} // namespace

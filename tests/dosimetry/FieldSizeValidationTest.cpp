#include "dosimetry/FieldSizeValidation.h"

#include "core/BeamClass.h"
#include "document/FieldClass.h"

#include <gtest/gtest.h>

namespace {

struct Jaws
{
    double X1, X2, Y1, Y2; // cm in the plane of the field-size definition
};

struct SizeCase
{
    const char *label;
    int32_t jawsMode; // 0 symmetric, 1 asymmetric
    int32_t fsMode;   // 0 isocentre, 1 SSD, 2 fsDistance
    double distance;  // SSD or fsDistance, cm
    Jaws before;
    int32_t jawCode;
    Jaws after;
    bool untouched;
};

// Limits (cm at the isocentre, 100 cm): X1 -10..20, X2 -10..18, Y1 -10..20, Y2 -10..8.
std::shared_ptr<BeamClass> LimitBeam()
{
    auto beam = std::make_shared<BeamClass>();
    beam->isocenter = 100.0;
    beam->X1upperLimit = 20.0;
    beam->X2upperLimit = 18.0;
    beam->Y1upperLimit = 20.0;
    beam->Y2upperLimit = 8.0;
    beam->X1lowerLimit = -10.0;
    beam->X2lowerLimit = -10.0;
    beam->Y1lowerLimit = -10.0;
    beam->Y2lowerLimit = -10.0;
    return beam;
}

class ValidateFieldSizeTable : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ValidateFieldSizeTable, ClampsAndResolvesCrossing)
{
    const SizeCase &c = GetParam();
    auto field = std::make_shared<FieldClass>();
    field->jawsMode = c.jawsMode;
    field->fsMode = c.fsMode;
    field->SSD = c.fsMode == 1 ? c.distance : 100.0;
    field->fsDistance = c.fsMode == 2 ? c.distance : 0.0;
    field->X1 = c.before.X1;
    field->X2 = c.before.X2;
    field->Y1 = c.before.Y1;
    field->Y2 = c.before.Y2;
    EXPECT_EQ(ValidateFieldSize(field, LimitBeam(), c.jawCode), c.untouched) << c.label;
    EXPECT_DOUBLE_EQ(field->X1, c.after.X1) << c.label;
    EXPECT_DOUBLE_EQ(field->X2, c.after.X2) << c.label;
    EXPECT_DOUBLE_EQ(field->Y1, c.after.Y1) << c.label;
    EXPECT_DOUBLE_EQ(field->Y2, c.after.Y2) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Jaws, ValidateFieldSizeTable,
    ::testing::Values(
        SizeCase{"inside, untouched", 1, 0, 0, {5, 5, 4, 4}, 1, {5, 5, 4, 4}, true},
        SizeCase{"X1 above upper", 1, 0, 0, {25, 5, 4, 4}, 0, {20, 5, 4, 4}, false},
        SizeCase{"X1 above upper, any code", 1, 0, 0, {25, 5, 4, 4}, 3, {20, 5, 4, 4}, false},
        SizeCase{"X1 below lower", 1, 0, 0, {-12, 15, 4, 4}, 0, {-10, 15, 4, 4}, false},
        SizeCase{"X2 above upper", 1, 0, 0, {5, 19, 4, 4}, 0, {5, 18, 4, 4}, false},
        SizeCase{"Y1 below lower", 1, 0, 0, {5, 5, -11, 12}, 0, {5, 5, -10, 8}, false},
        SizeCase{"Y2 above upper", 1, 0, 0, {5, 5, 4, 9}, 4, {5, 5, 4, 8}, false},
        SizeCase{"equal to a limit stays", 1, 0, 0, {20, 18, -10, 8}, 0, {20, 18, -10, 8}, true},
        // Crossing jaws: the edited jaw stays, its partner closes the pair.
        SizeCase{"code 1 moves X2", 1, 0, 0, {-3, 2, 4, 4}, 1, {-3, 3, 4, 4}, false},
        SizeCase{"code 2 moves X1", 1, 0, 0, {-3, 2, 4, 4}, 2, {-2, 2, 4, 4}, false},
        SizeCase{"code 1, X2 negative", 1, 0, 0, {4, -6, 4, 4}, 1, {4, -4, 4, 4}, false},
        SizeCase{"code 3 moves Y2", 1, 0, 0, {5, 5, -3, 2}, 3, {5, 5, -3, 3}, false},
        SizeCase{"code 4 moves Y1", 1, 0, 0, {5, 5, -3, 2}, 4, {5, 5, -2, 2}, false},
        SizeCase{"code 0 leaves a crossing", 1, 0, 0, {-3, 2, 4, 4}, 0, {-3, 2, 4, 4}, true},
        SizeCase{"code 5 leaves a crossing", 1, 0, 0, {-3, 2, 4, 4}, 5, {-3, 2, 4, 4}, true},
        SizeCase{"closed pair is no crossing", 1, 0, 0, {0, 0, 4, 4}, 1, {0, 0, 4, 4}, true},
        // The moved partner is held in its limit (Y2 at most 8), then the edited jaw closes
        // the pair from its side: Y1 -9 -> Y2 9 -> 8 -> Y1 -8.
        SizeCase{"partner clamped again", 1, 0, 0, {5, 5, -9, 2}, 3, {5, 5, -8, 8}, false},
        // Field size at the SSD of 80 cm: the X1 limit of 20 cm at the isocentre is
        // 20 x 80 / 100 = 16 cm in the jaws' plane; X2 15 cm is 18.75 cm at the isocentre,
        // above its 18 cm limit, so it takes 18 x 0.8 = 14.4 cm.
        SizeCase{"SSD plane", 1, 1, 80, {18, 15, 4, 4}, 0, {16, 14.4, 4, 4}, false},
        SizeCase{"SSD plane inside", 1, 1, 80, {16, 14, 4, 6}, 0, {16, 14, 4, 6}, true},
        // At fsDistance 50 cm the Y2 limit of 8 cm is 4 cm; Y1 -6 cm is -12 cm at the
        // isocentre, below -10, so it takes -10 x 0.5 = -5 cm.
        SizeCase{"distance plane", 1, 2, 50, {5, 5, -6, 6}, 0, {5, 5, -5, 4}, false},
        // Symmetric jaws keep equal: X1 19 is inside 20, X2 19 above 18, so both take 18.
        SizeCase{"symmetric take the tighter", 0, 0, 0, {19, 19, 4, 4}, 1, {18, 18, 4, 4}, false},
        SizeCase{"symmetric inside", 0, 0, 0, {6, 6, 4, 4}, 1, {6, 6, 4, 4}, true},
        // Equal jaws that pass the axis close at it.
        SizeCase{"symmetric crossing closes", 0, 0, 0, {-3, -3, 4, 4}, 1, {0, 0, 4, 4}, false},
        // A patient file's symmetric mode with unequal jaws: the jaws are shown, and held, one by
        // one, never made equal (before, X 1 / 11 became 1 / 1 at the first typed jaw).
        SizeCase{
            "symmetric mode, unequal jaws kept", 0, 0, 0, {1, 11, 4, 4}, 2, {1, 11, 4, 4}, true},
        SizeCase{"symmetric mode, unequal jaws held alone",
                 0,
                 0,
                 0,
                 {1, 19, 4, 4},
                 2,
                 {1, 18, 4, 4},
                 false}));

TEST(ValidateFieldSize, LowerLimitAboveUpperWins)
{
    auto beam = LimitBeam();
    beam->X1upperLimit = 2.0;
    beam->X1lowerLimit = 4.0;
    auto field = std::make_shared<FieldClass>();
    field->jawsMode = 1;
    field->X1 = 3.0;
    field->X2 = 5.0;
    field->Y1 = field->Y2 = 4.0;
    EXPECT_FALSE(ValidateFieldSize(field, beam, 0));
    EXPECT_DOUBLE_EQ(field->X1, 4.0);
}

TEST(ValidateFieldSize, WithoutFieldOrBeamNothingChanges)
{
    auto field = std::make_shared<FieldClass>();
    field->X1 = 99.0;
    EXPECT_TRUE(ValidateFieldSize(field, nullptr, 1));
    EXPECT_DOUBLE_EQ(field->X1, 99.0);
    EXPECT_TRUE(ValidateFieldSize(nullptr, LimitBeam(), 1));
}

} // namespace

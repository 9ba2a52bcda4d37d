/*
 * Tests the state that InitGlobals sets up: sine and cosine tables in 5-degree sectors, the
 * standard block outlines, gantry direction names, label strings, colours, service objects and
 * edit flags. SetUp runs InitGlobals before every test. The tests that call it again check that a
 * second run resets flags and rebuilds tables without growing them. BuildVersionText is checked
 * separately for joining a version and its stage.
 */
#include "beamdata/VarianEDWClass.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/DatabaseState.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/ImportState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "database/PersonsListClass.h"
#include "settings/WindowsStateClass.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class InitGlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override { InitGlobals(); }
};

TEST_F(InitGlobalsTest, SectorTablesDeriveFromTheTenDigitPi)
{
    // Entry k holds 5k degrees, computed with pi as 3.141592654, which is about 4.1e-10 above the
    // true value; the small nonzero results at 90 and 180 degrees come from that.
    EXPECT_EQ(gSinA[0], 0.0);
    EXPECT_EQ(gCosA[0], 1.0);
    // 5 degrees: sin = 0.0871557427, cos = 0.9961946981.
    EXPECT_NEAR(gSinA[1], 0.0871557427, 1e-9);
    EXPECT_NEAR(gCosA[1], 0.9961946981, 1e-9);
    EXPECT_NEAR(gSinA[18], 1.0, 1e-12);
    // cos(90 deg) with pi = 3.141592654 is -sin(4.1e-10 / 2) ~ -2.05e-10: not zero.
    EXPECT_NEAR(gCosA[18], -2.05e-10, 0.05e-10);
    EXPECT_NE(gCosA[18], 0.0);
    EXPECT_NEAR(gSinA[36], -4.1e-10, 0.05e-10);
    EXPECT_NEAR(gSinA[54], -1.0, 1e-12);
    // The 73 entries run from 0 to 360 degrees, but entry 72 holds 0 for both sine and cosine
    // rather than the values for 360.
    ASSERT_EQ(gSinA.size(), 73u);
    EXPECT_EQ(gSinA[72], 0.0);
    EXPECT_EQ(gCosA[72], 0.0);
    EXPECT_DOUBLE_EQ(gD2R, 3.141592654 / 180.0);
    EXPECT_DOUBLE_EQ(gSqrtPi * gSqrtPi, 3.141592654);
}

TEST_F(InitGlobalsTest, StandardBlockShapes)
{
    // Each block starts with its point count followed by x, y pairs: 1 + 2 x 4 = 9 entries here,
    // and 1 + 2 x 13 = 27 for gStdBlock8.
    ASSERT_EQ(gStdBlock1.size(), 9u);
    EXPECT_EQ(gStdBlock1, (std::vector<double>{4, -1, -1, -1, 1, 0, 1, 0, -1}));
    EXPECT_EQ(gStdBlock3[0], 8);
    EXPECT_EQ(gStdBlock8[0], 13);
    ASSERT_EQ(gStdBlock8.size(), 27u);
    // Point 7 of the notched shape sits on the notch floor at (0, 0.7).
    EXPECT_EQ(gStdBlock8[13], 0.0);
    EXPECT_EQ(gStdBlock8[14], 0.7);

    // This block holds 24 points of a circle of radius 0.5, with point k at entries 2k + 1 and 2k
    // + 2. The values match x = 0.5 sin and y = -0.5 cos of sector 3k. So k = 0 gives (0, -0.5),
    // and k = 6 gets y = -0.5 x -2.05e-10, about 1e-10.
    ASSERT_EQ(gStdBlock5.size(), 49u);
    EXPECT_EQ(gStdBlock5[0], 24);
    EXPECT_DOUBLE_EQ(gStdBlock5[1], 0.0);
    EXPECT_DOUBLE_EQ(gStdBlock5[2], -0.5);
    // k = 6: sector 18 (90 degrees) gives (0.5, ~1e-10).
    EXPECT_NEAR(gStdBlock5[13], 0.5, 1e-12);
    EXPECT_NEAR(gStdBlock5[14], 1e-10, 0.05e-10);
    // k = 12: about (0, 0.5).
    EXPECT_NEAR(gStdBlock5[25], 0.0, 1e-9);
    EXPECT_NEAR(gStdBlock5[26], 0.5, 1e-12);
    ASSERT_EQ(gStdBlock6.size(), 49u);
    // gStdBlock6 has the same 49-entry layout; x of its point 6 is 1.0.
    EXPECT_NEAR(gStdBlock6[13], 1.0, 1e-12);
}

TEST_F(InitGlobalsTest, RunningTwiceDuplicatesNothing)
{
    // SetUp has already run InitGlobals once; this second run must rebuild the same circle and
    // leave the lists at their sizes instead of appending.
    std::vector<double> circle = gStdBlock5;
    InitGlobals();
    EXPECT_EQ(gStdBlock5, circle);
    EXPECT_EQ(gStdBlock6.size(), 49u);
    EXPECT_EQ(gLabelIncrements.size(), 11u);
    EXPECT_EQ(gDoctors->numPersons, 0);
    EXPECT_TRUE(gDoctors->persons.empty());
}

struct DirectionCase
{
    int angle;
    const char *varian;
    const char *iec;
};

class DirectionNames : public InitGlobalsTest, public ::testing::WithParamInterface<DirectionCase>
{
};

TEST_P(DirectionNames, NameEachWholeGantryAngle)
{
    const DirectionCase &c = GetParam();
    // At each angle the two name sets agree on left and right but swap anterior and posterior.
    // Index 360 holds empty names, so the tables reach one past the last whole angle.
    EXPECT_EQ(gVarianHFAngles[size_t(c.angle)], QString::fromLatin1(c.varian)) << c.angle;
    EXPECT_EQ(gIECHFAngles[size_t(c.angle)], QString::fromLatin1(c.iec)) << c.angle;
}

INSTANTIATE_TEST_SUITE_P(
    Angles, DirectionNames,
    ::testing::Values(DirectionCase{0, "PA", "AP"}, DirectionCase{1, "LPO", "LAO"},
                      DirectionCase{89, "LPO", "LAO"}, DirectionCase{90, "L", "L"},
                      DirectionCase{91, "LAO", "LPO"}, DirectionCase{179, "LAO", "LPO"},
                      DirectionCase{180, "AP", "PA"}, DirectionCase{181, "RAO", "RPO"},
                      DirectionCase{270, "R", "R"}, DirectionCase{271, "RPO", "RAO"},
                      DirectionCase{359, "RPO", "RAO"}, DirectionCase{360, "", ""}));

TEST_F(InitGlobalsTest, OrientationTextsAndLabels)
{
    // Index 5 of the orientation and label tables holds an empty or blank text.
    ASSERT_EQ(gOrientationStrg.size(), 6u);
    EXPECT_EQ(gOrientationStrg[2], QStringLiteral("feet toward gantry, supine"));
    EXPECT_EQ(gOrientationStrg[5], QString());
    EXPECT_EQ(gFieldTopStrg[5], QStringLiteral(" "));
    EXPECT_EQ(gFieldBtmStrg[2], QStringLiteral("S"));
    EXPECT_EQ(gGenderStrg, (std::vector<QString>{"M", "F", "?", "?"}));
    EXPECT_EQ(gStageCodes[4], QString());
}

TEST_F(InitGlobalsTest, ColoursAndTheirCopies)
{
    EXPECT_EQ(gOrangeC, QColor(255, 127, 0));
    // gBrassC starts at the pale brass colour and ends with entry 31; entry 32 compares equal to
    // black, as does course colour 16.
    EXPECT_EQ(gBrassC[0], gPaleBrassC);
    EXPECT_EQ(gBrassC[31], QColor(224, 224, 193));
    EXPECT_EQ(gBrassC[32], QColor(0, 0, 0));
    EXPECT_EQ(gGantryC, gBrightGrayC);
    EXPECT_EQ(gConeC, QColor(128, 128, 128));
    EXPECT_EQ(gCourseColor[0], gPaleBrassC);
    EXPECT_EQ(gCourseColor[7], QColor(100, 0, 0));
    EXPECT_EQ(gCourseTextColor[7], gWhiteC);
    EXPECT_EQ(gCourseTextColor[6], gBlackC);
    EXPECT_EQ(gCourseTextColor[15], gWhiteC);
    EXPECT_EQ(gCourseColor[16], QColor(0, 0, 0));
}

TEST_F(InitGlobalsTest, ServiceObjectsAndWorkingState)
{
    ASSERT_TRUE(gVarianEDW);
    EXPECT_EQ(gVarianEDW->GSTTangle, 60.0);
    EXPECT_EQ(gVarianEDW->maxY2, 10.0);
    EXPECT_EQ(gVarianEDW->beamNames[5], QStringLiteral("20 MV"));
    EXPECT_EQ(gVarianEDW->menuItems, (std::vector<QString>{"15", "30", "45", "60"}));
    ASSERT_TRUE(gWindowsStates);
    EXPECT_EQ(gWindowsStates->VekWndwTop, 46);
    EXPECT_EQ(gWindowsStates->PreviewWndwLeft, 1);
    // The gap picture is left null, while the machine picture is made 80 x 80 at 32 bits and
    // marked dirty.
    ASSERT_TRUE(gMachinePicture);
    EXPECT_EQ(gMachinePicture->size(), QSize(80, 80));
    EXPECT_EQ(gMachinePicture->depth(), 32);
    EXPECT_FALSE(gGapPicture);
    EXPECT_TRUE(gSetup && gSummary && gPS && gFieldLabels && gPinnacleFile);
    EXPECT_EQ(gNumFiles, 100);
    EXPECT_EQ(gMLCNumFields, 1);
    EXPECT_EQ(gDragPointIndex, -1);
    EXPECT_EQ(gClosestLine, -1);
    EXPECT_TRUE(gMachinePictureDirty);
    EXPECT_TRUE(gPlotGrid);
    EXPECT_FALSE(gPlotIntensity);
}

TEST_F(InitGlobalsTest, ResetsEditFlagsLeftSetBefore)
{
    // These flags are set by hand after SetUp, so the second InitGlobals run must reset them:
    // dirty flags to false, counters to 0, indexes to -1, and the machine picture to dirty again.
    gFSX1Dirty = true;
    gModalityDirty = true;
    gFieldSizeChanged = 3;
    gMachinePictureDirty = false;
    gDragLineIndex = 4;
    InitGlobals();
    EXPECT_FALSE(gFSX1Dirty);
    EXPECT_FALSE(gModalityDirty);
    EXPECT_EQ(gFieldSizeChanged, 0);
    EXPECT_TRUE(gMachinePictureDirty);
    EXPECT_EQ(gDragLineIndex, -1);
}

struct VersionCase
{
    int major, minor, bugFix, stage;
    const char *expected;
};

class VersionText : public InitGlobalsTest, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(VersionText, JoinsNumbersAndStage)
{
    const VersionCase &c = GetParam();
    // Stages 0, 1 and 2 add Development, Alpha and Beta in brackets; stages 3, 7 and -1 add
    // nothing.
    EXPECT_EQ(BuildVersionText(c.major, c.minor, c.bugFix, c.stage),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionText,
                         ::testing::Values(VersionCase{2, 1, 5, 2, "2.1.5 (Beta)"},
                                           VersionCase{2, 1, 5, 3, "2.1.5"},
                                           VersionCase{0, 1, 0, 0, "0.1.0 (Development)"},
                                           VersionCase{1, 10, 0, 1, "1.10.0 (Alpha)"},
                                           VersionCase{3, 0, 2, 7, "3.0.2"},
                                           VersionCase{3, 0, 2, -1, "3.0.2"}));

} // namespace

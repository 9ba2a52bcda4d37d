/*
 * Checks what Init does on each beam component record: a modifier, a cone, a depth profile and an
 * off-axis set. Each test fills a record, calls Init, and then checks which fields went back to
 * their defaults and which kept the values they had. A recurring pattern is that Init clears
 * counts and scalars but leaves the vectors alone. So after Init a count can read 0 while its
 * table still holds data. The first test checks the modifier defaults without calling Init at all.
 */
#include "core/ConeClass.h"
#include "core/ModifierClass.h"
#include "core/OARClass.h"
#include "core/ProfileClass.h"
#include "core/RateClass.h"

#include <gtest/gtest.h>

TEST(ModifierRecord, ModifierCreatedWithoutInitHasNoMaximumField)
{
    // The beam-data reader never calls Init on modifiers, so a loaded tray, miscellaneous
    // modifier or cutout has a 0 x 0 maximum field; the wedge-factor calculation treats that
    // as "no limit" and gives 1.
    ModifierClass tray;
    EXPECT_EQ(tray.maxFieldWidth, 0.0);
    EXPECT_EQ(tray.maxFieldLength, 0.0);
    EXPECT_FALSE(tray.enabled);
    EXPECT_EQ(tray.type, 0);
    EXPECT_TRUE(tray.fieldSize.empty());
    EXPECT_TRUE(tray.factors.empty());
    EXPECT_TRUE(tray.offaxisDistance.empty());
    EXPECT_TRUE(tray.offaxisFactor.empty());
    EXPECT_TRUE(tray.altNames.empty());
    EXPECT_TRUE(tray.modifierPicture.isNull());
}

// Init replaces the maximum field with 40 x 40 whatever it held, here 20 x 30. Sizes set before
// Init are therefore lost, so they must be set after it. The alternate names are cleared too.
TEST(ModifierRecord, InitResetsIdentityAndGivesFortyByFortyMaximumField)
{
    ModifierClass wedge;
    wedge.name = "W30";
    wedge.pictureName = "wedge30.png";
    wedge.modifierPicture = QImage(4, 4, QImage::Format_RGB32);
    wedge.type = ModifierClass::kWedge;
    wedge.index = 5;
    wedge.wedgeAngle = 30.0;
    wedge.maxFieldWidth = 20.0;
    wedge.maxFieldLength = 30.0;
    wedge.altNames = {"30W"};

    wedge.Init();

    EXPECT_TRUE(wedge.name.isEmpty());
    EXPECT_TRUE(wedge.pictureName.isEmpty());
    EXPECT_TRUE(wedge.modifierPicture.isNull());
    EXPECT_EQ(wedge.type, 0);
    EXPECT_EQ(wedge.index, 0);
    EXPECT_EQ(wedge.wedgeAngle, 0.0);
    EXPECT_EQ(wedge.maxFieldWidth, 40.0);
    EXPECT_EQ(wedge.maxFieldLength, 40.0);
    EXPECT_FALSE(wedge.enabled);
    EXPECT_TRUE(wedge.altNames.empty());
}

// Init leaves a modifier's factor, key, width, length, both end factors and all four tables
// untouched. A cutout's loaded data therefore survives a later Init.
TEST(ModifierRecord, InitKeepsFactorsShapeAndEndFactors)
{
    ModifierClass cutout;
    cutout.factor = 0.97;
    cutout.key = "oval";
    cutout.width = 6.0;
    cutout.length = 8.0;
    cutout.thinEndFactor = 1.02;
    cutout.thickEndfactor = 0.55;
    cutout.fieldSize = {5, 10, 15, 20};
    cutout.factors = {0.71, 0.72, 0.73, 0.74};
    cutout.offaxisDistance = {-10, 0, 10};
    cutout.offaxisFactor = {1.1, 1.0, 0.9};

    cutout.Init();

    EXPECT_EQ(cutout.factor, 0.97);
    EXPECT_EQ(cutout.key, "oval");
    EXPECT_EQ(cutout.width, 6.0);
    EXPECT_EQ(cutout.length, 8.0);
    EXPECT_EQ(cutout.thinEndFactor, 1.02);
    EXPECT_EQ(cutout.thickEndfactor, 0.55);
    EXPECT_EQ(cutout.fieldSize.size(), 4u);
    EXPECT_EQ(cutout.factors.size(), 4u);
    EXPECT_EQ(cutout.offaxisDistance.size(), 3u);
    EXPECT_EQ(cutout.offaxisFactor.size(), 3u);
}

// After Init, numDepths and numSSDs read 0 while depth and PDD keep 3 entries and SSD and
// SSDFactor keep 2. Code that loops by the counts sees an empty cone, and code that uses the
// vector sizes still sees the old tables.
TEST(ConeRecord, InitResetsScalarsAndNameButKeepsTables)
{
    ConeClass cone;
    cone.name = "10x10";
    cone.width = 10.0;
    cone.length = 10.0;
    cone.factor = 1.0;
    cone.Dmax = 2.1;
    cone.index = 2;
    cone.xField = 20.0;
    cone.yField = 20.0;
    cone.numDepths = 3;
    cone.depth = {0.5, 1.0, 2.0};
    cone.PDD = {80.0, 95.0, 100.0};
    cone.numSSDs = 2;
    cone.SSD = {100.0, 110.0};
    cone.SSDFactor = {1.0, 0.82};

    cone.Init();

    EXPECT_TRUE(cone.name.isEmpty());
    for (double scalar :
         {cone.width, cone.length, cone.factor, cone.Dmax, cone.xField, cone.yField})
        EXPECT_EQ(scalar, 0.0);
    EXPECT_EQ(cone.index, 0);
    EXPECT_EQ(cone.numDepths, 0);
    EXPECT_EQ(cone.numSSDs, 0);
    EXPECT_EQ(cone.depth.size(), 3u);
    EXPECT_EQ(cone.PDD.size(), 3u);
    EXPECT_EQ(cone.SSD.size(), 2u);
    EXPECT_EQ(cone.SSDFactor.size(), 2u);
}

// A fresh profile gets the colour (128, 0, 0), depth 0 and no points.
TEST(ProfileRecord, InitGivesDarkRedProfileAtDepthZeroWithoutPoints)
{
    ProfileClass profile;
    profile.Init();
    EXPECT_EQ(profile.rgb, QColor(128, 0, 0));
    EXPECT_EQ(profile.depth, 0.0);
    EXPECT_EQ(profile.numPoints, 0);
    EXPECT_TRUE(profile.data.empty());
}

// Init resets depth, numPoints and colour but keeps index and data. Here numPoints ends at 0 while
// data still holds its 2 points.
TEST(ProfileRecord, InitKeepsPointsAndPosition)
{
    ProfileClass profile;
    profile.depth = 10.0;
    profile.index = 3;
    profile.data = {{0.0, 1.0}, {5.0, 1.02}};
    profile.numPoints = 2;
    profile.rgb = QColor(0, 0, 255);

    profile.Init();

    EXPECT_EQ(profile.index, 3);
    ASSERT_EQ(profile.data.size(), 2u);
    EXPECT_EQ(profile.data[1].y, 1.02);
    EXPECT_EQ(profile.depth, 0.0);
    EXPECT_EQ(profile.numPoints, 0);
    EXPECT_EQ(profile.rgb, QColor(128, 0, 0));
}

TEST(OffAxisRecord, InitOfNewSetLeavesNoProfiles)
{
    OARClass set;
    set.Init();
    EXPECT_EQ(set.numProfiles, 0);
    EXPECT_TRUE(set.profile.empty());
}

// Only numProfiles is reset: it goes to 0 while the one profile stays in the vector.
TEST(OffAxisRecord, InitResetsCountButKeepsProfiles)
{
    OARClass set;
    set.profile.push_back(std::make_shared<ProfileClass>());
    set.numProfiles = 1;
    set.Init();
    EXPECT_EQ(set.numProfiles, 0);
    EXPECT_EQ(set.profile.size(), 1u);
}

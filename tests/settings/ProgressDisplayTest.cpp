/*
 * Checks how the progress functions choose which window's indicators to change. A
 * RecordingIndicators object is installed before each test and removed after it. It reports
 * whichever windows each test marks visible, and it records every visibility change, the bar value
 * and the order of launch-window calls. With the launch window visible, the launch wheel and then
 * the bar are shown and the main wheel is left alone. With only the main window visible, only its
 * wheel changes. With neither visible, or with no indicators installed, nothing changes.
 */
#include "settings/ProgressDisplay.h"

#include <gtest/gtest.h>

namespace {

class RecordingIndicators : public ProgressIndicators
{
public:
    bool LaunchWindowVisible() override { return launchVisible; }
    void SetLaunchWheelVisible(bool visible) override
    {
        launchWheel = visible;
        calls += "wheel ";
    }
    void SetLaunchBarVisible(bool visible) override
    {
        launchBar = visible;
        calls += "bar ";
    }
    void SetLaunchBarValue(int32_t value) override { barValue = value; }
    bool MainWindowVisible() override { return mainVisible; }
    void SetMainWheelVisible(bool visible) override { mainWheel = visible; }

    // Each test sets the visibility answers; barValue starts at -1 so a test can tell that the bar
    // was never given a value.
    bool launchVisible = false, mainVisible = false;
    bool launchWheel = false, launchBar = false, mainWheel = false;
    int32_t barValue = -1;
    std::string calls;
};

class ProgressDisplay : public ::testing::Test
{
protected:
    void SetUp() override { SetProgressIndicators(indicators); }
    // Clearing the indicators afterwards keeps later tests from recording into this fixture's
    // object.
    void TearDown() override { SetProgressIndicators(nullptr); }
    std::shared_ptr<RecordingIndicators> indicators = std::make_shared<RecordingIndicators>();
};

TEST_F(ProgressDisplay, DuringStartUpTheLaunchWindowShowsWheelThenBar)
{
    indicators->launchVisible = true;
    indicators->mainVisible = true;
    ShowProgressWheel(true);
    EXPECT_TRUE(indicators->launchWheel);
    EXPECT_TRUE(indicators->launchBar);
    EXPECT_EQ(indicators->calls, "wheel bar ");
    EXPECT_FALSE(indicators->mainWheel);
    UpdateProgressWheel(75); // beyond the bar's maximum of 50: passed on unchanged
    EXPECT_EQ(indicators->barValue, 75);
}

TEST_F(ProgressDisplay, AfterStartUpOnlyTheMainWheelChanges)
{
    indicators->mainVisible = true;
    indicators->mainWheel = true;
    ShowProgressWheel(false);
    EXPECT_FALSE(indicators->mainWheel);
    UpdateProgressWheel(3);
    EXPECT_EQ(indicators->barValue, -1);
    EXPECT_TRUE(indicators->calls.empty());
}

TEST_F(ProgressDisplay, NoVisibleWindowChangesNothing)
{
    ShowProgressWheel(true);
    UpdateProgressWheel(3);
    EXPECT_FALSE(indicators->mainWheel);
    EXPECT_TRUE(indicators->calls.empty());
    EXPECT_EQ(indicators->barValue, -1);
    SetProgressIndicators(nullptr);
    ShowProgressWheel(true); // without indicators: nothing to do, nothing breaks
}

} // namespace

#pragma once

#include <cstdint>
#include <memory>

// The busy indicators of long steps: the launch window's progress wheel and bar while it is on
// screen (start-up), otherwise the main window's progress wheel. The window layer implements
// this; each call may create the window it asks about. A window that is only hidden counts as
// not visible.
class ProgressIndicators
{
public:
    virtual ~ProgressIndicators() = default;
    virtual bool LaunchWindowVisible() = 0;
    virtual void SetLaunchWheelVisible(bool visible) = 0;
    virtual void SetLaunchBarVisible(bool visible) = 0;
    virtual void SetLaunchBarValue(int32_t value) = 0;
    virtual bool MainWindowVisible() = 0;
    virtual void SetMainWheelVisible(bool visible) = 0;
};

// Replaces the indicators; null removes them, and then the two functions below do nothing.
void SetProgressIndicators(std::shared_ptr<ProgressIndicators> indicators);

// Shows or hides the launch window's wheel and then its bar when the launch window is visible;
// otherwise the main window's wheel when the main window is visible; otherwise nothing.
void ShowProgressWheel(bool show);

// Sets the launch window's bar to value (files read so far) when the launch window is visible;
// keeping it within the bar's maximum is the bar's affair. Otherwise nothing.
void UpdateProgressWheel(int32_t value);

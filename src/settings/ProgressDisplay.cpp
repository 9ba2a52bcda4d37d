/*
 * Holds one process-wide ProgressIndicators in a function-local static and routes wheel and bar
 * requests to it, preferring the launch window over the main window; while none is installed, both
 * functions return at once.
 */
#include "settings/ProgressDisplay.h"

namespace {
std::shared_ptr<ProgressIndicators> &Indicators()
{
    static std::shared_ptr<ProgressIndicators> indicators;
    return indicators;
}
} // namespace

void SetProgressIndicators(std::shared_ptr<ProgressIndicators> indicators)
{
    Indicators() = std::move(indicators);
}

void ShowProgressWheel(bool show)
{
    ProgressIndicators *indicators = Indicators().get();
    if (!indicators)
        return;
    if (indicators->LaunchWindowVisible()) {
        indicators->SetLaunchWheelVisible(show);
        indicators->SetLaunchBarVisible(show);
    } else if (indicators->MainWindowVisible()) {
        indicators->SetMainWheelVisible(show);
    }
}

void UpdateProgressWheel(int32_t value)
{
    ProgressIndicators *indicators = Indicators().get();
    // Only the launch window has a bar, so the main window takes no value.
    if (indicators && indicators->LaunchWindowVisible())
        indicators->SetLaunchBarValue(value);
}

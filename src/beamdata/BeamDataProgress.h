#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// What the beam-data load shows on the start-up window while it walks the folder: the item it
// is handling and a progress bar. The load stays free of widgets: the application shell
// installs an implementation that drives its launch window; without one nothing is shown.
class BeamDataProgress
{
public:
    virtual ~BeamDataProgress() = default;
    // True while the start-up window is on screen; texts are written only then.
    virtual bool IsVisible() const = 0;
    // Sets the maximum of the progress bar.
    virtual void SetProgressMaximum(int32_t maximum) = 0;
    // Writes `text` into the window's file-path label and redraws the window (an
    // implementation may leave out redraws that follow the last one too closely).
    virtual void ShowFilePath(const QString &text) = 0;
    // Moves the progress bar to `value`; may exceed the maximum.
    virtual void UpdateProgressWheel(int32_t value) = 0;
};

// Installs the progress display; null removes it.
void SetBeamDataProgress(std::shared_ptr<BeamDataProgress> progress);
// The installed progress display, or null.
BeamDataProgress *GetBeamDataProgress();

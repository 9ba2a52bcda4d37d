/*
 * Keeps the installed progress display in one function-local static. Set replaces or clears it,
 * and Get lends its raw pointer, or null when none is installed.
 */
#include "beamdata/BeamDataProgress.h"

namespace {
std::shared_ptr<BeamDataProgress> &InstalledProgress()
{
    static std::shared_ptr<BeamDataProgress> progress;
    return progress;
}
} // namespace

void SetBeamDataProgress(std::shared_ptr<BeamDataProgress> progress)
{
    InstalledProgress() = std::move(progress);
}

BeamDataProgress *GetBeamDataProgress()
{
    return InstalledProgress().get();
}

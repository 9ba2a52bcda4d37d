/*
 * Keeps a stack of pinned instants linked through each pin's `outer`; CurrentInstant reads the
 * innermost pin, else the real clock.
 */
#include "platform/WallClock.h"

namespace {

PinnedWallClock *gInnermostPin = nullptr;

} // namespace

QDateTime CurrentInstant()
{
    return gInnermostPin ? gInnermostPin->Instant() : QDateTime::currentDateTime();
}

PinnedWallClock::PinnedWallClock(const QDateTime &pinned) : instant(pinned), outer(gInnermostPin)
{
    gInnermostPin = this;
}

PinnedWallClock::~PinnedWallClock()
{
    gInnermostPin = outer;
}

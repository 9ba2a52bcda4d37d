#pragma once

#include <QDateTime>

// The wall clock as Tarsel reads it for values that rest on the present instant (a Co-60 dose
// rate decayed to the moment its beam is loaded). Two reads a second apart give two values, so
// whatever compares such values (a test loading the beam data twice) pins the instant first.

// The present instant, local time; the pinned one while a PinnedWallClock lives.
QDateTime CurrentInstant();

// Pins the instant CurrentInstant gives for as long as it lives. Pins nest: the innermost holds,
// and the one around it holds again when it ends. Main thread only, like the whole calculation.
class PinnedWallClock
{
public:
    explicit PinnedWallClock(const QDateTime &instant);
    ~PinnedWallClock();
    PinnedWallClock(const PinnedWallClock &) = delete;
    PinnedWallClock &operator=(const PinnedWallClock &) = delete;

    const QDateTime &Instant() const { return instant; }

private:
    QDateTime instant;
    PinnedWallClock *outer;
};

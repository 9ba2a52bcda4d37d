#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QString>

#include <functional>

class ProgressBarWndw;

// One long piece of work shown in the shared progress window. The work reports each step here
// and never paints: the window appears only once the work has run for kShowAfterMs (a short
// computation flashes nothing), and it takes the newest step and lets the event loop paint at
// most once every kRepaintIntervalMs, so drawing the bar never costs more than the work itself.
// While the work runs the window is modal to the whole program: other windows keep painting, but
// no click or key reaches them, so nothing can change the model under the work. Stop, when the
// work can be stopped harmlessly, is seen at the same throttled rate.
class WorkProgress
{
public:
    // Milliseconds on a steady clock from any origin.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kShowAfterMs = 200;
    static constexpr qint64 kRepaintIntervalMs = 100;

    // Takes the shared window for the work: `message` on its first line, an empty comment line
    // when `withComment`, the bar at 0, Stop shown when `stoppable`; the window stays hidden
    // until the work has run for kShowAfterMs.
    WorkProgress(const QString &message, bool withComment, bool stoppable);
    // Gives the shared window back as it was made: hidden, not modal, empty, at 0 of 100.
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // The work has reached `value` of 0..`maximum`, with `comment` for the comment line. The
    // window takes it the next time it is painted. False once Stop was clicked.
    bool Report(int value, int maximum, const QString &comment = QString());
    // True once Stop was clicked.
    bool StopRequested() const { return m_stopRequested; }
    // True once the window was shown for this work.
    bool Shown() const { return m_shown; }

    // The clock every WorkProgress reads (tests install a fake one); an empty clock puts back the
    // steady clock.
    static void SetClock(Clock clock);

private:
    qint64 Now() const;
    // Puts the newest step into the window's controls.
    void Apply();

    ProgressBarWndw *m_window;
    QElapsedTimer m_steady;
    qint64 m_startMs = 0;
    qint64 m_lastEventsMs = 0;
    bool m_eventsLetThrough = false;
    bool m_shown = false;
    bool m_stopRequested = false;
    int m_value = 0;
    int m_maximum = 100;
    QString m_comment;
    QMetaObject::Connection m_stopped;
};

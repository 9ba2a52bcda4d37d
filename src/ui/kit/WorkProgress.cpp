#include "ui/kit/WorkProgress.h"

#include "ui/kit/ProgressBarWndw.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

WorkProgress::Clock &InstalledClock()
{
    static WorkProgress::Clock clock;
    return clock;
}

} // namespace

void WorkProgress::SetClock(Clock clock)
{
    InstalledClock() = std::move(clock);
}

WorkProgress::WorkProgress(const QString &message, bool withComment, bool stoppable)
    : m_window(ProgressBarWndw::Instance())
{
    m_steady.start();
    m_startMs = Now();
    m_stopped = QObject::connect(m_window->StopBtn(), &QPushButton::clicked, m_window,
                                 [this] { m_stopRequested = true; });
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->Message()->setText(message);
    m_window->Comment()->setText(QString());
    m_window->Comment()->setVisible(withComment);
    m_window->ProgressBar1()->setValue(0);
    m_window->StopBtn()->setVisible(stoppable);
}

WorkProgress::~WorkProgress()
{
    QObject::disconnect(m_stopped);
    m_window->StopBtn()->hide();
    m_window->Comment()->hide();
    m_window->hide();
    m_window->setWindowModality(Qt::NonModal);
    m_window->Message()->setText(QString());
    m_window->Comment()->setText(QString());
    m_window->ProgressBar1()->setRange(0, 100);
    m_window->ProgressBar1()->setValue(0);
}

qint64 WorkProgress::Now() const
{
    return InstalledClock() ? InstalledClock()() : m_steady.elapsed();
}

void WorkProgress::Apply()
{
    // The bar would repaint itself at once on a new value; with its updates held it is marked
    // and painted by the event loop instead. Holding the whole window's updates would mark the
    // whole window again when they are let go: two paints a step instead of one.
    QProgressBar *bar = m_window->ProgressBar1();
    bar->setUpdatesEnabled(false);
    // Every step sets the range, so a short piece of work never leaves it too small for the next.
    if (bar->maximum() != m_maximum || bar->minimum() != 0)
        bar->setRange(0, m_maximum);
    bar->setValue(m_value);
    bar->setUpdatesEnabled(true);
    if (m_window->Comment()->text() != m_comment)
        m_window->Comment()->setText(m_comment);
}

bool WorkProgress::Report(int value, int maximum, const QString &comment)
{
    m_value = value;
    m_maximum = std::max(maximum, 0);
    m_comment = comment;
    const qint64 now = Now();
    const bool showNow = !m_shown && now - m_startMs >= kShowAfterMs;
    if (!showNow && m_eventsLetThrough && now - m_lastEventsMs < kRepaintIntervalMs)
        return !m_stopRequested;
    m_eventsLetThrough = true;
    m_lastEventsMs = now;
    if (showNow) {
        m_shown = true;
        m_window->show();
    }
    if (m_shown) {
        Apply();
        QCoreApplication::processEvents();
    } else {
        // Before the window is up, nothing may take the user's input in its place: only the
        // window system's and the program's own events (timers, a click made by the program) are
        // let through; the user's wait in the queue until the work is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_stopRequested;
}

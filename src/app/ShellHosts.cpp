#include "app/ShellHosts.h"

#include "app/LaunchWndw.h"
#include "ui/kit/ProgressWheel.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <memory>

ShellProgressIndicators::ShellProgressIndicators(std::function<QWidget *()> mainWindow)
    : m_mainWindow(std::move(mainWindow))
{
}

bool ShellProgressIndicators::LaunchWindowVisible()
{
    return LaunchWndw::Instance()->isVisible();
}

void ShellProgressIndicators::SetLaunchWheelVisible(bool visible)
{
    if (ProgressWheel *wheel = LaunchWndw::Instance()->ProgressWheel1())
        wheel->setVisible(visible);
}

void ShellProgressIndicators::SetLaunchBarVisible(bool visible)
{
    LaunchWndw::Instance()->ProgressBar1()->setVisible(visible);
}

void ShellProgressIndicators::SetLaunchBarValue(int32_t value)
{
    QProgressBar *bar = LaunchWndw::Instance()->ProgressBar1();
    // The scan can count more files than the bar's maximum; the bar then stays full.
    const int shown = std::clamp(value, bar->minimum(), bar->maximum());
    if (shown == bar->value())
        return;
    // A progress bar paints itself at once for each new value. Here the bar is only marked and
    // is painted with the launch window's next redraw (the file path's, at most every 50 ms, or
    // the next step's text), so a folder of many small files does not paint it once per file.
    bar->setUpdatesEnabled(false);
    bar->setValue(shown);
    bar->setUpdatesEnabled(true);
}

bool ShellProgressIndicators::MainWindowVisible()
{
    QWidget *main = m_mainWindow ? m_mainWindow() : nullptr;
    return main && main->isVisible();
}

void ShellProgressIndicators::SetMainWheelVisible(bool visible)
{
    QWidget *main = m_mainWindow ? m_mainWindow() : nullptr;
    if (!main)
        return;
    if (QWidget *wheel = main->findChild<QWidget *>(QStringLiteral("ProgressWheel1")))
        wheel->setVisible(visible);
}

bool LaunchBeamDataProgress::IsVisible() const
{
    return LaunchWndw::Instance()->isVisible();
}

void LaunchBeamDataProgress::SetProgressMaximum(int32_t maximum)
{
    LaunchWndw::Instance()->ProgressBar1()->setMaximum(maximum);
}

LaunchBeamDataProgress::LaunchBeamDataProgress(std::function<qint64()> clockMs)
    : m_clockMs(std::move(clockMs))
{
    if (!m_clockMs) {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        m_clockMs = [clock]() { return clock->elapsed(); };
    }
}

void LaunchBeamDataProgress::ShowFilePath(const QString &text)
{
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->FilePath()->setText(text);
    const qint64 now = m_clockMs();
    if (m_lastRedrawMs && now - *m_lastRedrawMs < kRedrawIntervalMs)
        return;
    m_lastRedrawMs = now;
    launch->FullRedraw();
}

void LaunchBeamDataProgress::UpdateProgressWheel(int32_t value)
{
    ::UpdateProgressWheel(value);
}

int32_t WidgetStateWindow::Left() const
{
    QWidget *w = Window();
    return w ? w->geometry().x() : m_left;
}

int32_t WidgetStateWindow::Top() const
{
    QWidget *w = Window();
    return w ? w->geometry().y() : m_top;
}

int32_t WidgetStateWindow::Width() const
{
    QWidget *w = Window();
    return w ? w->geometry().width() : 0;
}

int32_t WidgetStateWindow::Height() const
{
    QWidget *w = Window();
    return w ? w->geometry().height() : 0;
}

void WidgetStateWindow::SetLeft(int32_t left)
{
    m_left = left;
    // pos() is the frame's corner and geometry() the client area's: moving the frame by the
    // client area's distance from its target lands the client area there on any window system.
    if (QWidget *w = Window())
        w->move(w->pos() + QPoint(left - w->geometry().x(), 0));
}

void WidgetStateWindow::SetTop(int32_t top)
{
    m_top = top;
    if (QWidget *w = Window())
        w->move(w->pos() + QPoint(0, top - w->geometry().y()));
}

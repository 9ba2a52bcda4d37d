#pragma once

#include "beamdata/BeamDataProgress.h"
#include "settings/ProgressDisplay.h"
#include "settings/WindowsStateClass.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The shell's answers to the interfaces through which headless code reaches the windows: the
// progress indicators of long steps, the beam-data scan's progress and the window positions
// kept in the window-states file.

// The launch window's wheel and bar during start-up, the main window's wheel afterwards.
class ShellProgressIndicators : public ProgressIndicators
{
public:
    explicit ShellProgressIndicators(std::function<QWidget *()> mainWindow);
    bool LaunchWindowVisible() override;
    void SetLaunchWheelVisible(bool visible) override;
    void SetLaunchBarVisible(bool visible) override;
    void SetLaunchBarValue(int32_t value) override;
    bool MainWindowVisible() override;
    void SetMainWheelVisible(bool visible) override;

private:
    std::function<QWidget *()> m_mainWindow;
};

// The beam-data scan's file path and progress bar on the launch window.
class LaunchBeamDataProgress : public BeamDataProgress
{
public:
    bool IsVisible() const override;
    void SetProgressMaximum(int32_t maximum) override;
    void ShowFilePath(const QString &text) override;
    void UpdateProgressWheel(int32_t value) override;
};

// A window whose position the window-states record keeps, in client-area screen pixels. While
// the window does not exist the positions set are kept here and its size reads as 0.
class WidgetStateWindow : public StateWindow
{
public:
    explicit WidgetStateWindow(std::function<QWidget *()> window) : m_window(std::move(window)) {}
    int32_t Left() const override;
    int32_t Top() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    void SetLeft(int32_t left) override;
    void SetTop(int32_t top) override;

private:
    QWidget *Window() const { return m_window ? m_window() : nullptr; }
    std::function<QWidget *()> m_window;
    int32_t m_left = 0;
    int32_t m_top = 0;
};

class ShellWindowsStateHost : public WindowsStateHost
{
public:
    ShellWindowsStateHost(std::function<QWidget *()> mainWindow,
                          std::function<QWidget *()> previewWindow)
        : m_main(std::move(mainWindow)), m_preview(std::move(previewWindow))
    {
    }
    StateWindow &MainWindow() override { return m_main; }
    StateWindow &PreviewWindow() override { return m_preview; }
    MainScreenMetrics MainScreen() override { return MeasureMainScreen(); }

private:
    WidgetStateWindow m_main;
    WidgetStateWindow m_preview;
};

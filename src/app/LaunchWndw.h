#pragma once

#include "ui/kit/ShellForm.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;
class ProgressWheel;

// The window that stands on screen while Tarsel starts: over the product backdrop, a message
// line naming the start-up step, a label for the beam-data file being read, and a progress
// wheel and bar for the beam-data scan. It holds no logic beyond repainting itself; the
// start-up shows it, writes into it and hides it. It cannot be closed, resized or minimised.
class LaunchWndw : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 225;

    // The one launch window, created hidden on first use; nothing closes it.
    static LaunchWndw *Instance();
    // True when the window exists and is visible, without creating it.
    static bool ExistsAndVisible();
    // Destroys the window (tests).
    static void DestroyInstance();

    QLabel *Message() const;
    QLabel *FilePath() const;
    QLabel *StaticText1() const;
    ProgressWheel *ProgressWheel1() const;
    QTimer *LaunchTimer() const;
    QProgressBar *ProgressBar1() const;

    // Paints at once, without waiting for the event loop, what changed since the last paint.
    void UpdateWindow();
    // The same, then lets the window system show it (a window not yet exposed is painted whole).
    void FullRedraw();
    void LaunchTimer_Action(QTimer *timer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    LaunchWndw();
    void Layout();
    void CreateControls();

    ShellForm m_form;
};

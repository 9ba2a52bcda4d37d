#pragma once

#include "ui/kit/ShellForm.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// A small window that shows a one-line message and a progress bar while a long computation
// runs in the foreground. It has no logic: whoever runs the computation shows it, fills it,
// repaints it and hides it again.
class ProgressBarWndw : public QWidget
{
    Q_OBJECT
public:
    // The one progress window, created hidden on first use with an empty message, a hidden
    // comment and the bar at 0 of 100.
    static ProgressBarWndw *Instance();
    // The one progress window, or null before any work made it.
    static ProgressBarWndw *Existing();

    QLabel *Message() const;
    QLabel *Comment() const;
    QProgressBar *ProgressBar1() const;
    // "Stop", beside the bar, hidden as created: shown by a computation that can be stopped
    // harmlessly, which watches its clicks.
    QPushButton *StopBtn() const;

private:
    ProgressBarWndw();
    void Layout();
    void CreateControls();
    void _CreateControls0();

    ShellForm m_form;
};

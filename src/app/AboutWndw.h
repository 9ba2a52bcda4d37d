#pragma once

#include "ui/kit/ShellForm.h"

#include <QString>
#include <QWidget>

class BevelButton;
class QLabel;
class ProgressWheel;

// The about window: the product backdrop, the version and credits, a button that opens the
// Tarsel web site in the default browser and a "Check for updates" button. Shown non-modal by
// the About command; closing it destroys it and the next About builds a fresh one.
class AboutWndw : public QWidget
{
    Q_OBJECT
public:
    // Field 2 (the download's file name) and field 3 (its path) of the last version-info
    // answer; empty after Init and after a check that got no answer.
    QString fileName;
    QString pathName;

    // The open about window, or a new one (hidden, controls built, opened).
    static AboutWndw *Instance();
    // Shows the about window, building it when needed, and brings it to the front.
    static void ShowAbout();

    QLabel *StaticText2() const;
    BevelButton *URLBtn3() const;
    BevelButton *URLBtn1() const;
    QLabel *Version() const;
    ProgressWheel *ProgressWheel1() const;

    void URLBtn3_Action();
    void URLBtn1_Action();
    void Event_Open();
    void Init();
    // The update check of the about box: every outcome ends in exactly one message, and a check
    // that got no usable answer says so instead of reading as up to date.
    void CheckVersion();

    // The Tarsel web site, opened by URLBtn1.
    static QString WebSiteAddress();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AboutWndw();
    void Layout();
    void CreateControls();
    void _CreateControls0();

    ShellForm m_form;
};

#pragma once

#include "ui/kit/FormBuilder.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class FtpSession;
class Label;
class PushButton;

// The progress of one planning-server transfer: when the transfer still runs after
// kDelayMs, a window modal to the window the transfer works for (the patient window, the plan
// folder window) shows the file, the bytes so far and Stop. The event loop keeps running, so
// windows keep painting, and the other windows (their menus too) stay at hand; Stop ends the
// transfer without writing anything, and can always be clicked: a window modal to the whole
// program opened meanwhile (the block editor, the Preferences) does not block it. The window
// closes itself at the end.
class TransferProgress : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 200;
    static constexpr int kContentWidth = 380;
    static constexpr int kContentHeight = 110;

    explicit TransferProgress(QWidget *parent = nullptr);

    // Follows `session` from now until its final report.
    void Watch(FtpSession *session);

    Label *fileLabel() const;
    Label *bytesLabel() const;
    PushButton *StopBtn() const;
    void StopBtn_Action(PushButton *control);

protected:
    bool event(QEvent *e) override;

private:
    void ShowState();
    // Shows the window again while the transfer runs, so that it stands above the window that
    // blocked it and takes clicks again.
    void ComeBackAbove();

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QPointer<FtpSession> m_session;
};

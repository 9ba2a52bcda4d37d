#pragma once

#include "ui/kit/FormBuilder.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class FtpSession;
class Label;
class PushButton;

// The progress of one planning-server transfer: when the transfer still runs after
// kDelayMs, a modal window shows the file, the bytes so far and Stop. The event loop keeps
// running, so windows keep painting, but no other window takes input until the transfer
// ends; Stop ends it without writing anything. The window closes itself at the end.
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

private:
    void ShowState();

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QPointer<FtpSession> m_session;
};

#pragma once

#include "planimport/FtpStatusSink.h"

#include <QHash>
#include <QWidget>

class TextArea;

// The transfer log "FTP Status": one read-only text area that takes a line for each report of
// a running planning-server transfer while the preference `showFTPStatus` is on. It keeps at
// most 300 counted lines: the 301st removes the oldest 30 first. The close box destroys the
// window and its text; the next use builds a fresh one (gFTPMessageCount carries on).
class FTPStatusWndw : public QWidget, public FtpLog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 370;
    static constexpr int kMargin = 20;    // pixels between the text area and each edge
    static constexpr int kMaxLines = 300; // counted lines kept
    static constexpr int kTrimLines = 30; // lines removed at once

    // The one log window, built on first use (then shown, or hidden while the preference is
    // off, by its Open event).
    static FTPStatusWndw *Instance();
    static FTPStatusWndw *Existing();

    TextArea *msg() const { return m_msg; }

    // Adds a counted line while the preference is on.
    void AppendMessageLine(const QString &line) override;
    void AppendRawText(const QString &text) override;
    bool IsLogVisible() override { return isVisible(); }
    // Shows the log at 20, 50 when the preference is on and the log is hidden; true when it
    // was just shown.
    bool ShowConditional();
    void HandleResize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FTPStatusWndw();
    void Event_Open();

    TextArea *m_msg = nullptr;
    QHash<QString, QObject *> m_registry;
};

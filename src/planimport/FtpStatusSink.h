#pragma once

// The status sink of every planning-server transfer: it mirrors a session's reports into the
// transfer log while the log is on screen. Completion is not recorded here: whoever started a
// session watches that session's own state, so one transfer's success can never release
// another's wait.

#include <QString>
#include <cstdint>
#include <functional>

class FtpSession;

// What the sink needs of the transfer log window.
class FtpLog
{
public:
    virtual ~FtpLog() = default;
    virtual bool IsLogVisible() = 0;
    // A counted line (the log drops its oldest lines when it grows long).
    virtual void AppendMessageLine(const QString &line) = 0;
    // Text added as it stands, uncounted (the file names of a listing).
    virtual void AppendRawText(const QString &text) = 0;
};

// The log the sink writes to; the window layer installs it, and with none installed the
// reports go nowhere. The provider may create the log window.
void SetFtpLogProvider(std::function<FtpLog *()> provider);

// Adds one counted line to the transfer log (a note of the program's own, not a server's
// report); while the log is not on screen the note waits for the next line that reaches it.
void LogTransferLine(const QString &line);

// Byte counts as the log shows them: up to 1,024 "n bytes", up to 1,048,576 "n KB" (whole
// kibibytes, rounded), above that "n.n MB".
QString FormatBytes(int64_t bytes);

// Mirrors every report of `session` into the log: errors, responses and steps as lines,
// progress as "Bytes transferred = " and FormatBytes, the final report as a line, and after a
// listing the name of each plain file.
void AttachStatusSink(FtpSession *session);

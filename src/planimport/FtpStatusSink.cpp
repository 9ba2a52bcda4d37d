#include "planimport/FtpStatusSink.h"

#include "planimport/FtpSession.h"
#include "platform/NumberFormat.h"

#include <QStringList>
#include <utility>

namespace {

std::function<FtpLog *()> &Provider()
{
    static std::function<FtpLog *()> provider;
    return provider;
}

// The log when it is installed and on screen.
FtpLog *VisibleLog()
{
    FtpLog *log = Provider() ? Provider()() : nullptr;
    return log && log->IsLogVisible() ? log : nullptr;
}

// The program's own notes made while the log was not on screen; they go out before the next
// line that reaches the log, so a note made just before a transfer opens the log is not lost.
QStringList &PendingNotes()
{
    static QStringList notes;
    return notes;
}

void Line(const QString &text)
{
    if (FtpLog *log = VisibleLog()) {
        const QStringList notes = std::exchange(PendingNotes(), QStringList());
        for (const QString &note : notes)
            log->AppendMessageLine(note);
        log->AppendMessageLine(text);
    }
}

constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1024 * 1024;

} // namespace

void SetFtpLogProvider(std::function<FtpLog *()> provider)
{
    Provider() = std::move(provider);
}

void LogTransferLine(const QString &line)
{
    // A few notes wait at most: with the log never shown, the oldest make room.
    constexpr qsizetype kMaxPendingNotes = 20;
    if (VisibleLog()) {
        Line(line);
        return;
    }
    PendingNotes().append(line);
    if (PendingNotes().size() > kMaxPendingNotes)
        PendingNotes().removeFirst();
}

QString FormatBytes(int64_t bytes)
{
    if (bytes > kMiB)
        return FormatNumber(double(bytes) / double(kMiB), QStringLiteral("0.0")) +
               QStringLiteral(" MB");
    if (bytes > kKiB)
        return FormatNumber(double(bytes) / double(kKiB), QStringLiteral("0")) +
               QStringLiteral(" KB");
    return FormatNumber(double(bytes), QStringLiteral("0")) + QStringLiteral(" bytes");
}

void AttachStatusSink(FtpSession *session)
{
    QObject::connect(session, &FtpSession::status, session, &Line);
    QObject::connect(session, &FtpSession::response, session, &Line);
    QObject::connect(session, &FtpSession::failed, session, &Line);
    QObject::connect(session, &FtpSession::progress, session, [](qint64 bytes) {
        Line(QStringLiteral("Bytes transferred = ") + FormatBytes(bytes));
    });
    QObject::connect(session, &FtpSession::succeeded, session, [session](const QString &text) {
        Line(text);
        if (text != FtpSession::kListDone)
            return;
        if (FtpLog *log = VisibleLog()) {
            for (const FtpListEntry &entry : session->DirectoryEntries())
                if (entry.isFile)
                    log->AppendRawText(entry.name + u'\n');
        }
    });
}

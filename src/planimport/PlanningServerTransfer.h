#pragma once

// How a window starts a planning-server transfer and takes its end, the same for the patient
// window's fetches and the planning-file inspector's listing and copy.

#include <QPointer>
#include <QString>
#include <cstdint>

class FtpSession;
class QObject;
class QTimer;

// A session to the planning server the preferences name, owned by `parent`: the host and account
// from the preferences, the password from the secret store (so it never stands in the address
// or the log), the server folder `serverFolder`, the local planning folder as the destination,
// `timeoutSeconds` of silence before it fails, and its reports copied to the transfer log. The
// caller names the files and starts it.
FtpSession *NewPlanningServerSession(QObject *parent, const QString &serverFolder,
                                     int32_t timeoutSeconds);

// While `session` still runs: false, and nothing changes (the window polls again). Once it has
// ended: `timer` stops, the session is deleted later (never inside one of its own reports) and
// `session` is cleared; true when it succeeded. A failed transfer shows `failure`, or
// `failureNotRestored` when some local files could not be put back (a move whose undo failed),
// with the session's own report below it, as a caution. Without a session the timer stops and
// the answer is false, with no message: there is nothing to report.
bool TakeTransferEnd(QPointer<FtpSession> &session, QTimer *timer, const QString &failure,
                     const QString &failureNotRestored);

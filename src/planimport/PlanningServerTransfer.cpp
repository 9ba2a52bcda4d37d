/*
 * Builds planning-server transfer sessions from the preferences and handles their end for a window
 * that polls them with a timer. NewPlanningServerSession only configures the session. The caller
 * names the files, starts the session, and calls TakeTransferEnd on each timer tick until it
 * returns from a finished session.
 */
#include "planimport/PlanningServerTransfer.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "planimport/FtpSession.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/PinnaclePlanFiles.h"
#include "platform/MessageGateway.h"
#include "settings/PreferenceFile.h"

#include <QTimer>

FtpSession *NewPlanningServerSession(QObject *parent, const QString &serverFolder,
                                     int32_t timeoutSeconds)
{
    auto *session = new FtpSession(parent);
    AttachStatusSink(session);
    session->SetLoginInfo(gPrefs->pinnacleAddress, gPrefs->pinnacleLogin, PlanningServerPassword());
    session->SetServerDirectoryPathName(serverFolder);
    session->SetLocalDirectoryPathName(PinnacleFolder());
    session->SetTimeoutSeconds(timeoutSeconds);
    return session;
}

bool TakeTransferEnd(QPointer<FtpSession> &session, QTimer *timer, const QString &failure,
                     const QString &failureNotRestored)
{
    // The QPointer clears itself when the session is destroyed elsewhere, so null here means it is
    // already gone.
    if (!session) {
        timer->stop();
        return false;
    }
    if (session->GetState() == FtpSession::State::Running)
        return false;
    timer->stop();
    const bool ok = session->GetState() == FtpSession::State::Succeeded;
    // The result and the changed flag are read before the session is released.
    const QString result = session->ResultText();
    const bool changed = session->LocalFilesChanged();
    session->deleteLater();
    session = nullptr;
    if (!ok)
        ShowMessage(changed ? failureNotRestored : failure, result, MessageIcon::Caution);
    return ok;
}

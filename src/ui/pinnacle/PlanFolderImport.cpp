// The inspector's plan-folder import: the server folder of the plan chosen in the patient
// window, its listing, and the copy of its plain files into "VekPinnacle".

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "planimport/FtpSession.h"
#include "planimport/PinnaclePlanFiles.h"
#include "planimport/PlanningServerTransfer.h"
#include "platform/MessageGateway.h"
#include "ui/kit/Label.h"
#include "ui/patient/PatientWndw.h"
#include "ui/patient/TransferProgress.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The patient folder and the plan ID chosen in the patient window's lists; empty when a list
// has no chosen row (or there is no patient window).
std::pair<QString, QString> ChosenPlan()
{
    const PatientWndw *patient = PatientWndw::Existing();
    if (!patient)
        return {};
    return {patient->SelectedPatientFolder(), patient->SelectedPlanID()};
}

// The preference's time-out for the server, seconds (0 or less: the session's default). It
// bounds silence and trickle, not a transfer's length, so a whole plan folder needs no more
// than one file does.
int32_t TimeoutSeconds()
{
    return gPrefs->FTPtimeout > 0 ? gPrefs->FTPtimeout : FtpSession::kDefaultTimeoutSeconds;
}

} // namespace

void PinnacleFileWndw::UpdateFTPFileBtn()
{
    if (!gPrefs)
        return;
    const auto [folder, planID] = ChosenPlan();
    // The pieces are joined as they stand; the password is never part of it.
    const QString path = gPrefs->pinnacleAddress + QStringLiteral("/") + gPrefs->pinnacleLogin +
                         QStringLiteral("/") + gPrefs->pinnaclePath + folder + QStringLiteral("/") +
                         gPrefs->pinnaclePlan + planID;
    FTPFilePath()->setText(path);
    FTPFilePath()->setToolTip(path);
}

void PinnacleFileWndw::FTPFileBtn_Action(PushButton *)
{
    GetPinnaclePlanFolder();
}

bool PinnacleFileWndw::EnsurePinnacleFolder(bool create)
{
    const QString folder = PinnacleFolder();
    if (QFileInfo(folder).isDir())
        return true;
    if (create && CreatePinnacleFolder())
        return true;
    ShowMessage(QStringLiteral("The destination folder for the pinnacle files does not exist"),
                QDir::toNativeSeparators(folder), MessageIcon::Caution);
    return false;
}

FtpSession *PinnacleFileWndw::RunningTransfer() const
{
    for (const QPointer<FtpSession> &session : {m_listing, m_copy})
        if (session && session->GetState() == FtpSession::State::Running)
            return session;
    return nullptr;
}

void PinnacleFileWndw::StopTransfers()
{
    FileTimer()->stop();
    CopyDirTimer()->stop();
    // Gone now rather than later, so the progress window holds no running transfer.
    delete m_listing.data();
    delete m_copy.data();
    if (m_progress)
        m_progress->hide();
}

FtpSession *PinnacleFileWndw::NewSession(const QString &folder, int32_t timeoutSeconds)
{
    FtpSession *session = NewPlanningServerSession(this, folder, timeoutSeconds);
    if (FTPStatusWndw::Instance()->ShowConditional()) {
        show();
        raise();
    }
    if (!m_progress)
        m_progress = new TransferProgress(this);
    return session;
}

bool PinnacleFileWndw::TakeResult(QPointer<FtpSession> &session, QTimer *timer, const QString &what)
{
    // Only a move whose undo failed leaves local files changed; the caller's text says none was.
    return TakeTransferEnd(session, timer, what,
                           QStringLiteral("The plan's files could not be copied, and some local "
                                          "files could not be put back."));
}

void PinnacleFileWndw::GetPinnaclePlanFolder()
{
    // One transfer at a time, the patient window's included: a second would race the first
    // for the same local files.
    const PatientWndw *patient = PatientWndw::Existing();
    if (RunningTransfer() || (patient && patient->RunningTransfer()) || !gPrefs)
        return;
    const auto [folder, planID] = ChosenPlan();
    if (!EnsurePinnacleFolder(true))
        return;
    if (folder.isEmpty() || planID.isEmpty()) {
        ShowMessage(QStringLiteral("Choose a patient and a plan in the patient window's "
                                   "planning-server lists first."));
        return;
    }
    planFolderPath = gPrefs->pinnaclePath + folder + QStringLiteral("/") + gPrefs->pinnaclePlan +
                     planID + QStringLiteral("/");
    m_listedFiles.clear();
    if (m_listing)
        m_listing->deleteLater();
    m_listing = NewSession(planFolderPath, TimeoutSeconds());
    FileTimer()->start();
    m_progress->Watch(m_listing);
    m_listing->StartGetDirList();
}

void PinnacleFileWndw::FileTimer_Action()
{
    const QPointer<FtpSession> listing = m_listing;
    QStringList files;
    if (listing && listing->GetState() == FtpSession::State::Succeeded)
        for (const FtpListEntry &entry : listing->DirectoryEntries())
            if (entry.isFile)
                files << entry.name;
    if (!TakeResult(m_listing, FileTimer(),
                    QStringLiteral("The plan folder could not be listed; nothing was copied.")))
        return;
    m_listedFiles = files;
    ShowMessage(QStringLiteral("File list is now available"));
    CopyPinnacleDir();
}

void PinnacleFileWndw::CopyPinnacleDir()
{
    if (RunningTransfer() || !gPrefs || planFolderPath.isEmpty())
        return;
    if (m_listedFiles.isEmpty()) {
        ShowMessage(QStringLiteral("The plan folder holds no file to copy; nothing was copied."),
                    planFolderPath);
        return;
    }
    // The folder is not made again here: it went away since the listing, for a reason.
    if (!EnsurePinnacleFolder(false))
        return;
    if (m_copy)
        m_copy->deleteLater();
    m_copy = NewSession(planFolderPath, TimeoutSeconds());
    // Only the plain files, under their server names, into the top of "VekPinnacle"; the
    // session refuses every name that is not a plain name before it fetches anything.
    for (const QString &name : std::as_const(m_listedFiles))
        m_copy->AddFileName(name);
    CopyDirTimer()->start();
    m_progress->Watch(m_copy);
    m_copy->StartGetFile();
}

void PinnacleFileWndw::CopyDirTimer_Action()
{
    if (!TakeResult(m_copy, CopyDirTimer(),
                    QStringLiteral("The plan's files could not be copied; no local file was "
                                   "changed.")))
        return;
    // The copies may replace the plan files the patient window's trial and beam lists came
    // from; those lists go, so no beam is taken from a mix of two plans' files.
    if (PatientWndw *patient = PatientWndw::Existing())
        patient->ForgetPlanFiles();
    ShowMessage(QStringLiteral("Files are now available in the VekPinnacle folder"));
}

#include "app/App.h"

#include "core/DatabaseState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "document/PatientClass.h"
#include "platform/MessageGateway.h"
#include "platform/PrinterSetup.h"
#include "settings/WindowsStateClass.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace {

QString CurrentPatientName()
{
    if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size() &&
        gPatients[size_t(gPatientIndex)])
        return gPatients[size_t(gPatientIndex)]->name;
    return QString();
}

} // namespace

bool App::_FileQuit_Action()
{
    if (!m_mainWindow) {
        QCoreApplication::quit();
        return false;
    }
    m_appQuitting = true;
    // The close guard runs the main window's closing protocol; a cancelled close keeps the
    // program running.
    m_mainWindow->close();
    m_appQuitting = false;
    return false;
}

bool App::MainWindow_CancelClose(bool appQuitting)
{
    if (!appQuitting) {
        const int answer =
            AskQuestion(QStringLiteral("Do you want to quit Tarsel?"),
                        QStringLiteral("If you close this window the application "
                                       "will quit."),
                        {QStringLiteral("Quit"), QStringLiteral("Don't quit")}, 0, 1);
        if (answer != 0) {
            quitting = false;
            return true;
        }
    }
    // Unsaved work is settled before anything closes, so Cancel leaves everything as it was.
    if (!SettleUnsavedPatient()) {
        quitting = false;
        return true;
    }
    // The user chose to quit and nothing is left to ask: the work still running stops now. A
    // window that refuses the user's close while its work runs (a transfer's progress) would
    // otherwise refuse the quit's too, after other windows had closed, and keep the program.
    if (m_services.stopWork)
        m_services.stopWork();
    // A window that refuses to close (it has its own unsaved work) keeps the program running.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != m_mainWindow && window->isVisible() && !window->close()) {
            quitting = false;
            return true;
        }
    // The hidden preferences window is closed with the others.
    if (m_services.closePreferences)
        m_services.closePreferences();
    quitting = true;
    return false;
}

bool App::SettleUnsavedPatient()
{
    if (!gPatientFileDirty)
        return true;
    const int answer = AskQuestion(
        QStringLiteral("Save changes to ") + CurrentPatientName() + QStringLiteral("?"), QString(),
        {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}, 0, 2);
    if (answer == 2 || answer < 0)
        return false;
    if (answer == 0)
        return m_services.saveCurrentPatient && m_services.saveCurrentPatient();
    return true;
}

bool App::SessionMayEnd(bool mayInteract)
{
    // Without leave to interact nothing can be asked; the session manager decides alone.
    if (!mayInteract)
        return true;
    return SettleUnsavedPatient();
}

void App::MainWindow_Close()
{
    if (gWindowsStates && m_mainWindow) {
        const QRect geometry = m_mainWindow->geometry();
        gWindowsStates->VekWndwTop = geometry.y();
        gWindowsStates->VekWndwLeft = geometry.x();
    }
    if (m_services.saveCheckSums)
        m_services.saveCheckSums();
    if (quitting)
        QCoreApplication::quit();
}

void App::Event_Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_services.saveWindowsStates)
        m_services.saveWindowsStates();
    if (m_services.localDatabaseExists && m_services.localDatabaseExists() &&
        m_services.closeLocalDatabase) {
        m_services.closeLocalDatabase();
        gSQLConnected = false;
    }
    // Only our own session on the server is closed; other clients' sessions are not touched.
    if (m_services.closeRemoteDatabase) {
        m_services.closeRemoteDatabase();
        gSQLServerConnected = false;
        gConnectionID.clear();
    }
    if (gPS)
        gPrintSettings = gPS->SetupString();
    if (!gPrintSettings.isEmpty() && m_services.savePrintSettings)
        gPSLoaded = m_services.savePrintSettings(false);
}

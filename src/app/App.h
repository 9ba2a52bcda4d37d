#pragma once

#include "app/AppServices.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class InstanceLock;

// One step of the start-up, in the order it runs.
struct StartupStep
{
    QString name;
    std::function<void()> run;
};

// The application object: runs the start-up in its fixed order with the launch window on
// screen, binds the application-level menu commands, guards the main window's closing (the
// quit question and the unsaved-changes question) and shuts down cleanly. There is one; the
// program creates it after the QApplication and before the event loop.
class App : public QObject
{
    Q_OBJECT
public:
    explicit App(AppServices services = DefaultAppServices(), QObject *parent = nullptr);
    ~App() override;

    // The application object, or null when none exists.
    static App *Current();

    // The main window is closing because the application is quitting.
    bool quitting = false;

    AppServices &Services() { return m_services; }

    // ---- Start-up ----
    // The start-up steps, in order.
    std::vector<StartupStep> StartupSteps();
    // First takes the user's instance lock (one Tarsel per user): when another Tarsel of this
    // user is running, or a stale lock file cannot be taken over, says so and answers false at
    // once, having read and written nothing (its close processing then does nothing either). Then
    // runs every step. A step that fails reports and the sequence goes on; an unexpected error
    // inside a step is caught and reported; the launch window is hidden at the end whatever
    // happened. Runs once. Answers whether the main window exists: without it the program has
    // nothing to show and must not wait in the event loop.
    bool Event_Open();
    // quitting false, the local database released, quit when the last window closes.
    void Init();

    // ---- Shut-down ----
    // The application's close event: window states, database, print settings. Runs once.
    void Event_Close();
    // A patient file handed over by the desktop is opened once the main window exists, with
    // the unsaved-changes question first.
    void Event_OpenDocument(const QString &path);
    // The Quit command: closes the main window as the application quitting; quits at once when
    // there is no main window.
    bool _FileQuit_Action();

    // The main window's side of quitting. CancelClose answers true to keep the window open:
    // without appQuitting it asks "Do you want to quit Tarsel?"; in both cases it then asks
    // about unsaved changes, and Cancel or a failed save keeps the window, its work running.
    // Otherwise it stops the work still running (a transfer), closes every other window and
    // sets quitting.
    bool MainWindow_CancelClose(bool appQuitting);
    // Records the main window's position, writes the checksum file and, when quitting, quits.
    void MainWindow_Close();
    // The desktop session is ending (log-out, shut-down): the unsaved-changes question while
    // the session manager lets the program ask. False asks it to cancel the session's end.
    bool SessionMayEnd(bool mayInteract);

    // ---- Application menu commands (each answers false) ----
    bool _FileAbout_Action();
    bool _FileNew_Action();
    bool _FilePrefs_Action();
    bool _CalculatorsGap_Action();

    // ---- Utilities ----
    // Waits `ticks` sixtieths of a second, letting the event loop run in between.
    void MyDelay(int32_t ticks);
    // Shows `text` in the launch window while it is visible; nothing otherwise.
    void Debug(const QString &text);

    // The main window, when start-up has created it.
    QMainWindow *MainWindow() const { return m_mainWindow; }

protected:
    // Installed on the application alone, so each event reaches it once: the desktop's
    // file-open events and the main window's close, which runs the closing protocol.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BindMenuHandlers();
    // Asks "Save changes to <name>?" when the patient has unsaved changes. False when the user
    // cancelled or the save failed or was cancelled; the changes and the flag are then kept.
    bool SettleUnsavedPatient();
    void RunStep(const StartupStep &step);
    void ShowStepText(const QString &text, bool fullRedraw);
    void Trace(const QString &event);
    void InstallWindowLinks();
    void SaveScreenshots();
    // Takes the instance lock in the user's data folder; false when another Tarsel holds it or
    // a stale lock file that no Tarsel holds cannot be taken over (each said).
    bool TakeInstanceLock();

    AppServices m_services;
    QPointer<QMainWindow> m_mainWindow;
    bool m_opened = false;
    bool m_closed = false;
    bool m_appQuitting = false;
    // The user's data folder did not exist when this start began.
    bool m_dataFolderIsNew = false;
    std::unique_ptr<InstanceLock> m_instanceLock;
};

#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class MachineClass;
class QMainWindow;
class QWidget;

// What the application object's start-up and shut-down call in the other subsystems. Each
// member starts as the real routine; a test replaces members to record the order of the steps
// or to stand in for a window. An empty member is a routine this build does not have: its
// step is left out.
struct AppServices
{
    // ---- Start-up ----
    std::function<void()> initGlobals;
    // Puts the system keychain behind the planning-server password (before the preference file
    // is read; the keychain itself is asked only when the password is first needed).
    std::function<void()> installSecretStore;
    std::function<bool()> loadPreferences;
    std::function<bool(bool confirm)> savePreferences;
    // Creates the user's data folder, its patients folder and list folders; with `firstStart`
    // (the data folder did not exist before this start), or while an earlier offer is unsettled,
    // offers to copy the files an earlier version left beside the program. Then says which
    // folders of the preferences are not there.
    std::function<void(bool firstStart)> prepareUserDataFolder;
    std::function<void()> installPreferences;
    // Reads the checksum file; `firstStart` when the data folder is new at this start (a
    // missing checksum file is then no loss).
    std::function<bool(bool firstStart)> loadCheckSums;
    std::function<bool()> saveCheckSums;
    std::function<bool()> connectLocalDatabase;
    // The remote SQL server road; when it fails, location 1 falls back to the local file.
    std::function<bool()> connectRemoteDatabase;
    std::function<void()> loadDoctors;
    std::function<void()> loadResidents;
    std::function<void()> loadPlanners;
    std::function<void()> loadPhysicists;
    std::function<void()> loadFieldLabels;
    std::function<bool()> loadPrintSettings;
    std::function<void(std::vector<std::shared_ptr<MachineClass>> &machines)> loadBeamData;
    // The main window, created and shown on first use.
    std::function<QMainWindow *()> mainWindow;
    // The print preview when it exists (created on first use); empty while no preview is built.
    std::function<QWidget *()> previewWindow;
    // Creates and hides the patient details, transfer status and planning-file windows.
    std::function<void()> createSecondaryWindows;
    // The end of a program that started: the windows the start-up built besides the main window
    // (the print preview, the patient details, transfer status and planning-file windows) go,
    // with the links installed for them.
    std::function<void()> destroySecondaryWindows;
    std::function<bool()> loadWindowsStates;
    // Offers to delete outdated patient files; `report` says so when there are none.
    std::function<void(bool report)> autoDeletePatientFiles;
    std::function<void()> checkForVersionUpdate;

    // ---- Shut-down ----
    std::function<bool()> saveWindowsStates;
    std::function<void()> closeLocalDatabase;
    std::function<bool()> localDatabaseExists;
    // Closes this program's own session on the remote SQL server, when one exists.
    std::function<void()> closeRemoteDatabase;
    std::function<bool(bool showMessage)> savePrintSettings;
    // Saves the current patient before the program quits (asking for a file name when it has
    // none); false when the save failed or was cancelled, the quit with it.
    std::function<bool()> saveCurrentPatient;

    // ---- Commands ----
    std::function<void()> doFileNew;
    // Opens a patient file handed over by the desktop (asking about unsaved changes first).
    std::function<void(const QString &path)> openDocument;
    std::function<void()> showGapCalculator;
    // Shows the preferences window modally on the main window; empty while it is not built.
    std::function<void()> showPreferences;
    // Brings the main window up to date with the preferences; while it is empty the main
    // window does so itself when it is next activated.
    std::function<void()> applyPreferencesToMainWindow;
    // The preferences window's close processing, at quit, when the window exists.
    std::function<void()> closePreferences;
    // Ends the work still running in the windows (planning-server transfers) at once and in
    // silence, once the user has chosen to quit and every question is settled.
    std::function<void()> stopWork;

    // Told of every step and every text the start-up writes into the launch window, in order:
    // "step <name>" and "text <text>". Empty for none.
    std::function<void(const QString &event)> trace;
};

// The real routines.
AppServices DefaultAppServices();

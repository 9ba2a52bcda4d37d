/*
 * Fills an AppServices with the program's real routines, so that the application object's
 * start-up, shut-down and commands reach the other subsystems through these members. Most members
 * are plain function references. Lambdas adapt a signature, guard a global object that may be
 * null, or chain two calls. Building the set also installs the preference window's list panes as a
 * side effect, so those panes are ready before that window is first built.
 */
#include "app/AppServices.h"

#include "app/App.h"
#include "app/PatientWndwLink.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "core/Globals.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/TreatmentUnitsState.h"
#include "database/DatabaseConnection.h"
#include "database/StaffListLoading.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/PatientFile.h"
#include "document/PatientFolder.h"
#include "document/UserDataFolder.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "settings/SecretStore.h"
#include "settings/UpdateCheck.h"
#include "settings/WindowsStatesFile.h"
#include "ui/gap/GapWndw.h"
#include "ui/main/VekWndw.h"
#include "ui/prefs/PrefWndw1.h"
#include "ui/print/PreviewWndw.h"

#include <QDir>
#include <QFileInfo>

AppServices DefaultAppServices()
{
    AppServices s;
    s.initGlobals = InitGlobals;
    s.installSecretStore = []() { SetSecretStore(std::make_shared<KeychainSecretStore>()); };
    s.loadPreferences = []() { return LoadPreferences(PreferenceLoad::kAtStart); };
    s.savePreferences = SavePreferences;
    s.installPreferences = InstallPreferences;
    s.prepareUserDataFolder = [](bool firstStart) {
        PrepareUserDataFolder(firstStart, BesideApplicationFolder());
        SayUnavailablePreferenceFolders();
    };
    // gCheckSums may be null; the load and the save then answer false instead of using it.
    s.loadCheckSums = [](bool firstStart) { return gCheckSums && gCheckSums->Load(firstStart); };
    s.saveCheckSums = []() { return gCheckSums && gCheckSums->Save(); };
    s.connectLocalDatabase = ConnectToLocalDatabase;
    s.connectRemoteDatabase = ConnectToRemoteDatabase;
    s.loadDoctors = LoadDoctors;
    s.loadResidents = LoadResidents;
    s.loadPlanners = LoadPlanners;
    s.loadPhysicists = LoadPhysicists;
    s.loadFieldLabels = LoadFieldLabels;
    s.loadPrintSettings = LoadPrintSettings;
    s.loadBeamData = [](std::vector<std::shared_ptr<MachineClass>> &machines) {
        LoadBeamData(machines);
    };
    s.mainWindow = []() -> QMainWindow * { return VekWndw::Instance(); };
    s.previewWindow = []() -> QWidget * { return PreviewWndw::Instance(); };
    s.createSecondaryWindows = CreatePatientWindows;
    // The patient windows go first, then the preview. Existing() is used so that no preview is
    // created just to be deleted.
    s.destroySecondaryWindows = []() {
        DestroyPatientWindows();
        delete PreviewWndw::Existing();
    };
    s.loadWindowsStates = LoadWindowsStates;
    s.checkForVersionUpdate = CheckForVersionUpdate;
    s.saveWindowsStates = SaveWindowsStates;
    s.closeLocalDatabase = CloseLocalDatabase;
    s.localDatabaseExists = LocalDatabaseExists;
    s.closeRemoteDatabase = CloseRemoteDatabase;
    s.savePrintSettings = SavePrintSettings;
    // PendingCommand::Quit marks the save as part of quitting, so a failed or cancelled save
    // answers false and stops the quit.
    s.saveCurrentPatient = []() { return VekWndw::Instance()->DoFileSave(PendingCommand::Quit); };
    s.doFileNew = []() { VekWndw::Instance()->DoFileNew(); };
    s.showGapCalculator = []() {
        GapWndw *gap = GapWndw::Instance();
        gap->show();
        gap->raise();
        gap->activateWindow();
    };
    s.openDocument = [](const QString &path) { VekWndw::Instance()->DoFileOpenPath(path); };
    s.autoDeletePatientFiles = [](bool report) {
        // The index is checked against both ends of gPatients and the slot against null; when
        // there is no current patient, an empty file name is passed.
        const bool hasPatient = gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size() &&
                                gPatients[size_t(gPatientIndex)];
        AutoDeletePatientFiles(report,
                               hasPatient ? gPatients[size_t(gPatientIndex)]->fileName : QString());
    };
    s.showPreferences = []() {
        // The main window is the parent while an application object exists; otherwise the window
        // is opened with a null parent.
        PrefWndw1::Instance(App::Current() ? App::Current()->MainWindow() : nullptr)->ShowModal();
    };
    s.applyPreferencesToMainWindow = []() { VekWndw::Instance()->UpdatePreferences(); };
    s.closePreferences = PrefWndw1::CloseExisting;
    s.stopWork = StopPlanningTransfers;
    // The list and Database panes are served before the window is first built.
    PrefWndw1::InstallListPanes();
    return s;
}

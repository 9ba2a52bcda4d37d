#include "app/AppServices.h"

#include "app/App.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "core/Globals.h"
#include "database/DatabaseConnection.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/PatientFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "settings/PreferenceFile.h"
#include "settings/PrefsClass.h"
#include "settings/PrintSettingsFile.h"
#include "settings/SecretStore.h"
#include "settings/StaffListLoading.h"
#include "settings/UpdateCheck.h"
#include "settings/WindowsStatesFile.h"
#include "ui/main/VekWndw.h"
#include "ui/prefs/PrefWndw1.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder patient files are saved in: the preference's folder when it names one that
// exists, else "Vek Patients" beside the application.
QString PatientFolder()
{
    if (gPrefs && !gPrefs->patientFolder.isEmpty() &&
        gPrefs->patientFolder.compare(QStringLiteral("none"), Qt::CaseInsensitive) != 0 &&
        QFileInfo(gPrefs->patientFolder).isDir())
        return gPrefs->patientFolder;
    return QDir(BesideApplicationFolder()).filePath(QStringLiteral("Vek Patients"));
}

// Saves the current patient to its file, or to a file the user names when it has none.
bool SaveCurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() ||
        !gPatients[size_t(gPatientIndex)])
        return false;
    PatientClass &patient = *gPatients[size_t(gPatientIndex)];
    QString path = patient.fileName;
    if (path.isEmpty()) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save patient");
        request.folder = PatientFolder();
        request.fileName = patient.name + QStringLiteral(".vek");
        request.filters = {QStringLiteral("Patient files (*.vek)")};
        path = Messages().ChooseSaveFile(request);
        if (path.isEmpty())
            return false;
    }
    if (!SavePatientFile(patient, path))
        return false;
    patient.fileName = path;
    gPatientFileDirty = false;
    return true;
}

} // namespace

AppServices DefaultAppServices()
{
    AppServices s;
    s.initGlobals = InitGlobals;
    s.installSecretStore = []() { SetSecretStore(std::make_shared<KeychainSecretStore>()); };
    s.loadPreferences = LoadPreferences;
    s.savePreferences = SavePreferences;
    s.installPreferences = InstallPreferences;
    s.loadCheckSums = []() { return gCheckSums && gCheckSums->Load(); };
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
    s.loadWindowsStates = LoadWindowsStates;
    s.checkForVersionUpdate = CheckForVersionUpdate;
    s.saveWindowsStates = SaveWindowsStates;
    s.closeLocalDatabase = CloseLocalDatabase;
    s.localDatabaseExists = LocalDatabaseExists;
    s.closeRemoteDatabase = CloseRemoteDatabase;
    s.savePrintSettings = SavePrintSettings;
    s.saveCurrentPatient = SaveCurrentPatient;
    s.showPreferences = []() {
        PrefWndw1::Instance(App::Current() ? App::Current()->MainWindow() : nullptr)->ShowModal();
    };
    s.closePreferences = PrefWndw1::CloseExisting;
    // The list and Database panes are served before the window is first built.
    PrefWndw1::InstallListPanes();
    return s;
}

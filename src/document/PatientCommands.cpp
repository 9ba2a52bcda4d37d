#include "document/PatientCommands.h"

#include "core/Globals.h"
#include "document/CurrentSelection.h"
#include "document/PatientClass.h"
#include "document/PatientFile.h"
#include "document/PatientFolder.h"
#include "document/SetupClass.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

void RefreshSetup()
{
    if (!gSetup)
        gSetup = std::make_shared<SetupClass>();
    *gSetup = SetupClass();
    GetCurrentSetup(gPatientIndex, -1, *gSetup);
}

bool SaveTo(PatientClass &patient, const QString &path)
{
    if (!SavePatientFile(patient, path))
        return false;
    patient.fileName = path;
    gPatientFileDirty = false;
    return true;
}

} // namespace

bool SettleUnsavedChanges()
{
    if (!gPatientFileDirty)
        return true;
    const auto patient = CurrentPatient();
    const int answer = AskQuestion(
        QStringLiteral("Save changes to ") + (patient ? patient->name : QString()) +
            QStringLiteral("?"),
        QString(), {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")},
        0, 2);
    if (answer == 1)
        return true;
    if (answer == 0)
        return SaveCurrentPatient();
    return false;
}

bool SaveCurrentPatient()
{
    const auto patient = CurrentPatient();
    if (!patient)
        return false;
    const QString path = patient->fileName;
    // Only a file this patient was saved to under its own name is replaced without asking.
    if (path.isEmpty() ||
        !path.contains(patient->name + QStringLiteral("_vek"), Qt::CaseInsensitive) ||
        !QFileInfo(path).isFile())
        return SaveCurrentPatientAs();
    if (!SaveTo(*patient, path))
        return false;
    ShowMessage(path + QStringLiteral(" updated."));
    return true;
}

bool SaveCurrentPatientAs()
{
    const auto patient = CurrentPatient();
    if (!patient)
        return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Save as...");
    request.prompt = QStringLiteral("Save patient as...");
    const QString folder = GetPatientFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        request.folder = folder;
    request.fileName = patient->name + QStringLiteral(".vek");
    request.filters = {QStringLiteral("TEXT (*.vek)")};
    const QString path = Messages().ChooseSaveFile(request);
    if (path.isEmpty())
        return false;
    return SaveTo(*patient, path);
}

void NewCurrentPatient()
{
    const auto patient = CurrentPatient();
    if (!patient)
        return;
    patient->Init();
    RefreshSetup();
    gPatientFileDirty = true;
}

bool OpenPatientPath(const QString &path)
{
    if (!CurrentPatient() || path.isEmpty())
        return false;
    auto opened = ReadPatientFile(path, gPatientIndex);
    if (!opened)
        return false;
    opened->fileName = QFileInfo(path).absoluteFilePath();
    gPatients[size_t(gPatientIndex)] = opened;
    RefreshSetup();
    gPatientFileDirty = false;
    return true;
}

bool OpenPatientWithDialog()
{
    if (!CurrentPatient())
        return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Select an Vek patient file");
    request.prompt = QStringLiteral("Open a patient file...");
    const QString folder = GetPatientFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        request.folder = folder;
    request.filters = {QStringLiteral("Vek Files (*.txt *.vek)")};
    const QString path = Messages().ChooseOpenFile(request);
    if (path.isEmpty())
        return false;
    return OpenPatientPath(path);
}

bool OpenPatientByName(const QString &name)
{
    const QString folder = GetPatientFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The name comes from a folder listing; only its last component is used.
    const QString path = ResolveInsideFolder(folder, name);
    if (path.isEmpty())
        return false;
    return OpenPatientPath(path);
}

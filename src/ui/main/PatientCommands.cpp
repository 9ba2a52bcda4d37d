// The patient file commands (New, Open, Save, Save As, Delete Old Files) and the field
// commands of the Edit menu (Copy, Paste, Oppose, Clear) as the main window runs them, with the
// refresh of the whole window that follows a new or opened patient.

#include "ui/main/VekWndw.h"

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCommands.h"
#include "document/PatientFolder.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldEditCommands.h"
#include "dosimetry/FieldRules.h"
#include "platform/MessageGateway.h"
#include "present/FieldListRow.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PushButton.h"
#include "ui/patient/PatientWndw.h"

namespace {

QString CurrentPatientFile()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() ||
        !gPatients[size_t(gPatientIndex)])
        return QString();
    return gPatients[size_t(gPatientIndex)]->fileName;
}

} // namespace

void VekWndw::ShowCurrentPatient()
{
    gCalcDosePointRadii = true;
    UpdateSetup();
    if (gSetup->pPatient)
        for (const auto &field : gSetup->pPatient->field)
            ApplyFieldRules(field, gMachines);
    // Another patient, or the same one read anew: no kept row is trusted.
    m_rowCache.Clear();
    ShowCurrentField();
    // The patient window shows it too, and a planning patient's lists taken into the patient
    // left go at once, so none of its beams can be imported into this one.
    if (PatientWndw *window = PatientWndw::Existing())
        window->Event_Activate();
}

void VekWndw::DoFileNew()
{
    // A jaw typed and not yet validated belongs to the patient being left.
    FlushPendingJaw();
    if (!SettleUnsavedChanges(PendingCommand::New))
        return;
    NewCurrentPatient();
    ShowCurrentPatient();
}

void VekWndw::DoFileOpen(const QString &name)
{
    if (!gSetup || !gSetup->pPatient)
        return;
    FlushPendingJaw();
    if (!SettleUnsavedChanges(PendingCommand::Open))
        return;
    const bool opened = name.isEmpty() ? OpenPatientWithDialog() : OpenPatientByName(name);
    // A cancelled or refused open leaves the patient, its file and its flag as they were.
    if (opened)
        ShowCurrentPatient();
}

void VekWndw::DoFileOpenPath(const QString &path)
{
    if (!gSetup || !gSetup->pPatient || path.isEmpty())
        return;
    FlushPendingJaw();
    if (!SettleUnsavedChanges(PendingCommand::Open))
        return;
    if (OpenPatientPath(path))
        ShowCurrentPatient();
}

bool VekWndw::DoFileSave(PendingCommand command)
{
    FlushPendingJaw();
    const bool saved = SaveCurrentPatient(command);
    UpdateWindowTitle(gSetup);
    UpdateWindow();
    return saved;
}

bool VekWndw::DoFileSaveAs()
{
    FlushPendingJaw();
    const bool saved = SaveCurrentPatientAs();
    UpdateWindowTitle(gSetup);
    UpdateWindow();
    return saved;
}

void VekWndw::DoCopyField()
{
    FlushPendingJaw();
    std::shared_ptr<FieldClass> field;
    GetCurrentField(field);
    DoCopy(field);
}

void VekWndw::DoPasteField()
{
    if (!gCopyValid) {
        ShowMessage(QStringLiteral("You must first copy a field to the clipboard."));
        return;
    }
    FlushPendingJaw();
    std::shared_ptr<FieldClass> field;
    GetCurrentField(field);
    DoPaste(field);
    RefreshFromModel();
}

void VekWndw::DoOpposeField()
{
    if (!gCopyValid) {
        ShowMessage(QStringLiteral("You must first copy a field to the clipboard."));
        return;
    }
    FlushPendingJaw();
    std::shared_ptr<FieldClass> field;
    GetCurrentField(field);
    DoOppose(field);
    RefreshFromModel();
}

void VekWndw::DoClearField()
{
    FlushPendingJaw();
    std::shared_ptr<FieldClass> field;
    GetCurrentField(field);
    DoClear(field);
    RefreshFromModel();
}

void VekWndw::OpenButton_Action(PushButton *)
{
    DoFileOpen(QString());
}

void VekWndw::SaveButton_Action(PushButton *)
{
    DoFileSave();
}

void VekWndw::InstallPatientCommands()
{
    OpenButton()->setEnabled(true);
    SaveButton()->setEnabled(true);

    // A press on a Print or Mix box toggles the box only; it does not also choose the row.
    ListBox *list = FieldRxList();
    list->MouseDown = [list](int32_t x, int32_t y) {
        const QModelIndex index = list->indexAt(QPoint(x, y));
        return index.isValid() && (index.column() == FieldListRow::kPrintColumn ||
                                   index.column() == FieldListRow::kMixColumn);
    };

    // Every handler answers false, as all of the program's do.
    CommandRouter &router = CommandRouter::Instance();
    const auto on = [this, &router](const char *item, std::function<void()> run,
                                    CommandRouter::Enabler enabled = CommandRouter::Enabler()) {
        router.RegisterWindowHandler(
            this, QLatin1String(item),
            [run]() {
                run();
                return false;
            },
            std::move(enabled));
    };
    on("FileOpen", [this]() { DoFileOpen(QString()); });
    on("FileSave", [this]() { DoFileSave(); });
    on("FileSaveAs", [this]() { DoFileSaveAs(); });
    on("DeleteOldFiles", []() { AutoDeletePatientFiles(true, CurrentPatientFile()); });
    on("FilePatientID", []() { ShowPatientWindow(); });
    on("EditCopyfield", [this]() { DoCopyField(); });
    on(
        "EditPastefield", [this]() { DoPasteField(); }, []() { return gCopyValid; });
    on(
        "EditOpposefield", [this]() { DoOpposeField(); }, []() { return gCopyValid; });
    on("EditClearfield", [this]() { DoClearField(); });
}

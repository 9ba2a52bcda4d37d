// The patient side of the main window: the patient's name, record number and doctor with the
// doctors' menu, the recent-patients menu, the field label with the learned labels, and the
// prescription point (central ray or off axis, cm).

#include "ui/main/VekWndw.h"

#include "core/BeamClass.h"
#include "core/DatabaseState.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/NamedValueClass.h"
#include "database/NamedValueListClass.h"
#include "database/PersonClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/PatientClass.h"
#include "document/PatientFolder.h"
#include "document/SetupClass.h"
#include "document/ValueWrites.h"
#include "dosimetry/FieldRules.h"
#include "platform/MessageGateway.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/UpDownArrows.h"

#include <QAction>
#include <QMenu>

namespace {

// Null when gPatientIndex is out of range; the slot itself may also hold null, and every caller
// checks for it.
std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

// Step of the off-axis arrows, cm: normal and with the Control key.
constexpr double kOffAxisStep = 0.1;
constexpr double kOffAxisControlStep = 0.5;

} // namespace

// ---- Patient and staff fields ----

void VekWndw::UpdatePatientName(const std::shared_ptr<SetupClass> &setup)
{
    // Without a setup or a patient the box keeps what it showed.
    if (setup && setup->pPatient)
        ShowText(patientName(), setup->pPatient->name);
}

void VekWndw::UpdatePatientID(const std::shared_ptr<SetupClass> &setup)
{
    if (setup && setup->pPatient)
        ShowText(patientID(), setup->pPatient->id);
}

void VekWndw::UpdateDoctor(const std::shared_ptr<SetupClass> &setup)
{
    if (setup && setup->pPatient)
        ShowText(doctor(), setup->pPatient->doctor);
}

// Refreshes the name, record number and doctor boxes from the same setup.
void VekWndw::UpdatePatient(const std::shared_ptr<SetupClass> &setup)
{
    UpdatePatientName(setup);
    UpdatePatientID(setup);
    UpdateDoctor(setup);
}

void VekWndw::patientName_TextChange(TextField *control)
{
    // Returns unless TakeFlag reports the name flag, so a change that arrives without it leaves
    // the patient as it is.
    if (!TakeFlag(patientNameDirty))
        return;
    const auto patient = CurrentPatient();
    if (!patient)
        return;
    // The model is written first, then marked edited, and the window is refreshed from it last.
    patient->name = control->text();
    MarkPatientEdited(*patient);
    RefreshFromModel();
}

// The record number has no flag of its own: fills block its signal, so only the user's edits
// arrive here.
void VekWndw::patientID_TextChange(TextField *control)
{
    const auto patient = CurrentPatient();
    if (!patient)
        return;
    patient->id = control->text();
    MarkPatientEdited(*patient);
    RefreshFromModel();
}

void VekWndw::doctor_TextChange(TextField *control)
{
    // Gated by doctorNameDirty; a doctor chosen from the menu comes through doctorPopup1 instead,
    // under its own flag.
    if (!TakeFlag(doctorNameDirty))
        return;
    const auto patient = CurrentPatient();
    if (!patient)
        return;
    patient->doctor = control->text();
    // A typed doctor is part of the patient's record like any other edit.
    MarkPatientEdited(*patient);
    RefreshFromModel();
}

bool VekWndw::doctorPopup1_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t, int32_t)
{
    // Lists doctors up to numPersons, never past the end of persons, and skips null entries;
    // without gDoctors the menu is empty.
    if (gDoctors)
        for (int32_t i = 0; i < gDoctors->numPersons && size_t(i) < gDoctors->persons.size(); ++i)
            if (gDoctors->persons[size_t(i)])
                menu->addAction(gDoctors->persons[size_t(i)]->name);
    return true;
}

bool VekWndw::doctorPopup1_ContextualMenuAction(PopupArrow *, QAction *item)
{
    // A null item or an unset flag changes nothing, and the handler still returns true.
    if (!TakeFlag(doctorPopupDirty) || !item)
        return true;
    const auto patient = CurrentPatient();
    if (!patient)
        return true;
    patient->doctor = item->text();
    MarkPatientEdited(*patient);
    // The chosen name goes into the doctor box as well as the record, so the two agree.
    ShowText(doctor(), patient->doctor);
    RefreshFromModel();
    return true;
}

// ---- Recent patients ----

bool VekWndw::PatientPopupArrow_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t, int32_t)
{
    const QString folder = GetPatientFolder();
    // Without preferences 20 recent patients are offered. The +50 is added in 64 bits so a large
    // limit cannot overflow; with limit 20, 70 entries are read.
    const int32_t limit = gPrefs ? gPrefs->recentPatientLimit : 20;
    // Only the first limit + 50 entries of the folder are looked at.
    const auto entries = ListFolderEntries(folder, int64_t(limit) + 50);
    if (!entries.empty()) {
        // The wheel is shown only when the folder gave entries; it is hidden again on menu hide,
        // mouse-up, mouse exit or a choice.
        ProgressWheel1()->show();
        // The wheel shows while the menu is open.
        connect(menu, &QMenu::aboutToHide, ProgressWheel1(), &QWidget::hide);
    }
    // Each name SelectRecentPatients picks becomes an action whose text is later opened by name.
    for (const QString &name : SelectRecentPatients(entries, limit))
        menu->addAction(name);
    return true;
}

bool VekWndw::PatientPopupArrow_ContextualMenuAction(PopupArrow *, QAction *item)
{
    // The wheel is hidden before the flag check, so an ignored choice also hides it.
    ProgressWheel1()->hide();
    if (!TakeFlag(patientDisclosureDirty) || !item)
        return true;
    // A non-empty name makes DoFileOpen open that patient by name rather than through the dialog,
    // after unsaved changes are settled; UpdateWindow follows whether or not it opened.
    DoFileOpen(item->text());
    UpdateWindow();
    return true;
}

void VekWndw::PatientPopupArrow_MouseUp(PopupArrow *, int32_t, int32_t)
{
    ProgressWheel1()->hide();
}

void VekWndw::PatientPopupArrow_MouseExit(PopupArrow *)
{
    ProgressWheel1()->hide();
}

// ---- Field labels ----

void VekWndw::fieldName_TextChange(TextField *control)
{
    // Gated by gFieldLabelDirty; without a current field nothing changes.
    if (!TakeFlag(gFieldLabelDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->fieldLabel = control->text();
    // A named field is printed with the others.
    field->enable = true;
    MarkFieldEdited(field, {"fieldName"});
    RefreshFromModel();
}

bool VekWndw::fieldLabelPopup1_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t, int32_t)
{
    // Uses the same bounds as the doctors' menu: numItems, the list's size, and skipping null
    // entries.
    if (gFieldLabels)
        for (int32_t i = 0; i < gFieldLabels->numItems && size_t(i) < gFieldLabels->items.size();
             ++i)
            if (gFieldLabels->items[size_t(i)])
                menu->addAction(gFieldLabels->items[size_t(i)]->name);
    return true;
}

bool VekWndw::fieldLabelPopup1_ContextualMenuAction(PopupArrow *, QAction *item)
{
    if (!TakeFlag(fieldLabelPopupDirty) || !item)
        return true;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return true;
    // A chosen label is applied as a typed one is, enabling the field and marking fieldName, and
    // is then written into the box.
    field->fieldLabel = item->text();
    field->enable = true;
    MarkFieldEdited(field, {"fieldName"});
    ShowText(fieldName(), field->fieldLabel);
    RefreshFromModel();
    return true;
}

void VekWndw::LearnButton_Action(BevelButton *)
{
    // Learns whatever the box shows, whether or not it has been applied to the field.
    LearnFieldLabel(fieldName()->text());
}

// ---- Prescription point ----

void VekWndw::UpdateAxisMode(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    // Each button is checked only when axisMode is its own mode.
    ShowChecked(RxCentralRayBtn(), field->axisMode == FieldClass::kAxisCentral);
    ShowChecked(RxOffAxisBtn(), field->axisMode == FieldClass::kAxisOffAxis);
}

void VekWndw::UpdateRxOffAxis(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField)
        return;
    // Both offsets use the format "-##.0", as the arrows do.
    ShowNumber(RxOffAxisX(), setup->pField->RxOffAxisX, "-##.0");
    ShowNumber(RxOffAxisY(), setup->pField->RxOffAxisY, "-##.0");
}

void VekWndw::RxCentralRayBtn_Action(RadioButton *)
{
    // Both radio buttons share gAxisDirty.
    if (!TakeFlag(gAxisDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->axisMode = FieldClass::kAxisCentral;
    MarkFieldEdited(field, {"axisMode"});
    RefreshFromModel();
}

void VekWndw::RxOffAxisBtn_Action(RadioButton *)
{
    if (!TakeFlag(gAxisDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->axisMode = FieldClass::kAxisOffAxis;
    MarkFieldEdited(field, {"axisMode"});
    RefreshFromModel();
}

void VekWndw::RxOffAxisX_TextChange(TextField *control)
{
    if (!TakeFlag(gRxOffAxisDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // The typed text goes through Val, and no range is applied here; only the arrows hold the
    // point within limits.
    field->RxOffAxisX = Val(control->text());
    // Moving the point puts it off axis.
    field->axisMode = FieldClass::kAxisOffAxis;
    // The buttons are updated at once and both keys are marked, because typing an offset also
    // changed the mode.
    UpdateAxisMode(field);
    MarkFieldEdited(field, {"RxOffAxisX", "axisMode"});
    RefreshFromModel();
}

void VekWndw::RxOffAxisY_TextChange(TextField *control)
{
    if (!TakeFlag(gRxOffAxisDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->RxOffAxisY = Val(control->text());
    field->axisMode = FieldClass::kAxisOffAxis;
    UpdateAxisMode(field);
    MarkFieldEdited(field, {"RxOffAxisY", "axisMode"});
    RefreshFromModel();
}

// The arrows hold the point within half the beam's largest field (cm at the isocentre); without
// a beam in the current selection there is no limit to hold it in, and they do nothing.
void VekWndw::StepRxOffAxis(UpDownArrows *control, bool xAxis, bool up)
{
    if (!gSetup || !gSetup->pBeam)
        return;
    // Example: maxFieldWidth 40 gives a range of -20 to 20 for X; Y uses maxFieldLength instead.
    const double half =
        (xAxis ? gSetup->pBeam->maxFieldWidth : gSetup->pBeam->maxFieldLength) / 2.0;
    const double sign = up ? 1.0 : -1.0;
    // The sign flips both the normal and the Control step. The X or Y member, box, flag and
    // text-change handler are passed together, so each arrow pair moves only its own offset.
    StepShownValue(control, xAxis ? &FieldClass::RxOffAxisX : &FieldClass::RxOffAxisY,
                   sign * kOffAxisStep, sign * kOffAxisControlStep, -half, half,
                   xAxis ? RxOffAxisX() : RxOffAxisY(), "-##.0", gRxOffAxisDirty,
                   xAxis ? &VekWndw::RxOffAxisX_TextChange : &VekWndw::RxOffAxisY_TextChange);
}

void VekWndw::RxOffAxisXArrows_Down(UpDownArrows *control)
{
    // Each arrow handler only picks the axis and the direction.
    StepRxOffAxis(control, true, false);
}
void VekWndw::RxOffAxisXArrows_Up(UpDownArrows *control)
{
    StepRxOffAxis(control, true, true);
}
void VekWndw::RxOffAxisYArrows_Down(UpDownArrows *control)
{
    StepRxOffAxis(control, false, false);
}
void VekWndw::RxOffAxisYArrows_Up(UpDownArrows *control)
{
    StepRxOffAxis(control, false, true);
}

void VekWndw::AppendPatientPanelBindings(std::vector<FormBinding> &bindings)
{
    // Every binding is moved onto the end of the caller's list, after what it already holds. The
    // list also binds the field list and the Open and Save buttons, whose actions are defined with
    // the patient commands.
    for (FormBinding &binding : std::vector<FormBinding>{
             TARSEL_ON(VekWndw, FieldRxList, Change),
             TARSEL_ON(VekWndw, FieldRxList, CellAction),
             TARSEL_ON(VekWndw, FieldRxList, CellTextPaint),
             TARSEL_ON(VekWndw, FieldRxList, CellBackgroundPaint),
             TARSEL_ON(VekWndw, RxCentralRayBtn, Action),
             TARSEL_ON(VekWndw, RxOffAxisBtn, Action),
             TARSEL_ON(VekWndw, RxOffAxisX, TextChange),
             TARSEL_ON(VekWndw, RxOffAxisY, TextChange),
             TARSEL_ON(VekWndw, RxOffAxisXArrows, Down),
             TARSEL_ON(VekWndw, RxOffAxisXArrows, Up),
             TARSEL_ON(VekWndw, RxOffAxisYArrows, Down),
             TARSEL_ON(VekWndw, RxOffAxisYArrows, Up),
             TARSEL_ON(VekWndw, patientName, TextChange),
             TARSEL_ON(VekWndw, patientID, TextChange),
             TARSEL_ON(VekWndw, doctor, TextChange),
             TARSEL_ON(VekWndw, doctorPopup1, ConstructContextualMenu),
             TARSEL_ON(VekWndw, doctorPopup1, ContextualMenuAction),
             TARSEL_ON(VekWndw, PatientPopupArrow, ConstructContextualMenu),
             TARSEL_ON(VekWndw, PatientPopupArrow, ContextualMenuAction),
             TARSEL_ON(VekWndw, PatientPopupArrow, MouseUp),
             TARSEL_ON(VekWndw, PatientPopupArrow, MouseExit),
             TARSEL_ON(VekWndw, fieldName, TextChange),
             TARSEL_ON(VekWndw, fieldLabelPopup1, ConstructContextualMenu),
             TARSEL_ON(VekWndw, fieldLabelPopup1, ContextualMenuAction),
             TARSEL_ON(VekWndw, LearnButton, Action),
             TARSEL_ON(VekWndw, OpenButton, Action),
             TARSEL_ON(VekWndw, SaveButton, Action),
         })
        bindings.push_back(std::move(binding));
}

// Prescription inputs: dose (cGy), isodose (per cent), depth mode (from the skin or Dmax), the
// physical and calculation depths (cm) and the "C=P" box that keeps them equal.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldRules.h"
#include "present/RxDepthView.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/UpDownArrows.h"

namespace {

// The depth a depth box shows for the current field (cm), which its arrows step from: at Dmax
// the field's Dmax, not a depth typed earlier for another beam; and the shallowest depth they
// step to, the surface the beam enters (the bolus surface, cm below the skin), so under bolus
// thicker than Dmax a shallower step from the negative depth shown stays in the bolus instead
// of jumping down to the skin. False without a current field.
bool CurrentShownDepth(double (*shown)(const std::shared_ptr<FieldClass> &,
                                       const std::shared_ptr<BeamClass> &),
                       double &depth, double &shallowest)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return false;
    depth = shown(field, gSetup ? gSetup->pBeam : nullptr);
    shallowest = BolusSurfaceDepth(*field);
    return true;
}

} // namespace

void VekWndw::RxDose_TextChange(TextField *control)
{
    if (!TakeFlag(gRxDoseDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->RxDose = Val(control->text());
    MarkFieldEdited(field, {"RxDose"});
    RefreshFromModel();
}

void VekWndw::RxDoseArrows_Down(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::RxDose, -1.0, -5.0, 0.0, 9999.0, RxDose(), "####.0",
                   gRxDoseDirty, &VekWndw::RxDose_TextChange);
}

void VekWndw::RxDoseArrows_Up(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::RxDose, 1.0, 5.0, 0.0, 9999.0, RxDose(), "####.0",
                   gRxDoseDirty, &VekWndw::RxDose_TextChange);
}

void VekWndw::RxIsodoseBtn_Action(CheckBox *control)
{
    if (!TakeFlag(gRxIsodoseDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->RxIsodoseEnable = control->isChecked();
    MarkFieldEdited(field, {"RxIsodoseEnable"});
    RefreshFromModel();
}

void VekWndw::RxIsodose_TextChange(TextField *control)
{
    if (!TakeFlag(gRxIsodoseDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->RxIsodose = Val(control->text());
    // Typing an isodose prescribes to it.
    QStringList set{"RxIsodose"};
    if (!field->RxIsodoseEnable) {
        field->RxIsodoseEnable = true;
        ShowChecked(RxIsodoseBtn(), true);
        set << "RxIsodoseEnable";
    }
    MarkFieldEdited(field, set);
    RefreshFromModel();
}

void VekWndw::RxIsodoseArrows_Down(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::RxIsodose, -1.0, -5.0, 5.0, 200.0, RxIsodose(), "##.0",
                   gRxIsodoseDirty, &VekWndw::RxIsodose_TextChange);
}

void VekWndw::RxIsodoseArrows_Up(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::RxIsodose, 1.0, 5.0, 5.0, 200.0, RxIsodose(), "##.0",
                   gRxIsodoseDirty, &VekWndw::RxIsodose_TextChange);
}

void VekWndw::ApplyRxMode(RadioButton *control, int32_t mode)
{
    if (!control->isChecked() || !TakeFlag(gRxCalcDepthDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->RxMode = mode;
    MarkFieldEdited(field, {"RxMode"});
    RefreshFromModel();
}

void VekWndw::RxDepthBtn_Action(RadioButton *control)
{
    ApplyRxMode(control, 0);
}

void VekWndw::RxDmaxBtn_Action(RadioButton *control)
{
    ApplyRxMode(control, 1);
}

void VekWndw::ApplyTypedDepth(TextField *control, bool &flag, double FieldClass::*typed,
                              double FieldClass::*other, TextField *otherField)
{
    if (!TakeFlag(flag))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // Leaving Dmax, both depths start from what their boxes showed (Dmax less the bolus), so
    // the other box keeps its number instead of bringing back a depth typed long ago.
    const QString typedKey = typed == &FieldClass::calcDepth ? "calcDepth" : "physDepth";
    const QString otherKey = typed == &FieldClass::calcDepth ? "physDepth" : "calcDepth";
    QStringList set{typedKey};
    if (field->RxMode != FieldClass::kRxAtDepth) {
        PrescribeFromSkin(field, gSetup ? gSetup->pBeam : nullptr);
        UpdateRxCalcDepthMode(field);
        set << "RxMode";
    }
    // Kept as typed; a depth above the surface the beam enters (negative without bolus) makes
    // the MU invalid with a warning. With "C=P" the other depth follows, whichever was typed.
    (*field).*typed = Val(control->text());
    if (field->RxDepthSync) {
        (*field).*other = (*field).*typed;
        ShowNumber(otherField, (*field).*other, "-##.0");
        set << otherKey;
    }
    MarkFieldEdited(field, set);
    RefreshFromModel();
}

void VekWndw::RxPhysDepth_TextChange(TextField *control)
{
    ApplyTypedDepth(control, gRxPhysDepthDirty, &FieldClass::physDepth, &FieldClass::calcDepth,
                    RxCalcDepth());
}

void VekWndw::RxCalcDepth_TextChange(TextField *control)
{
    ApplyTypedDepth(control, gRxCalcDepthDirty, &FieldClass::calcDepth, &FieldClass::physDepth,
                    RxPhysDepth());
}

void VekWndw::RxPhysDepthArrows_Down(UpDownArrows *control)
{
    double from = 0.0, shallowest = 0.0;
    if (CurrentShownDepth(&ShownRxPhysDepth, from, shallowest))
        StepShownValue(control, from, -0.1, -0.5, shallowest, 30.0, RxPhysDepth(), "-##.0",
                       gRxPhysDepthDirty, &VekWndw::RxPhysDepth_TextChange);
}

void VekWndw::RxPhysDepthArrows_Up(UpDownArrows *control)
{
    double from = 0.0, shallowest = 0.0;
    if (CurrentShownDepth(&ShownRxPhysDepth, from, shallowest))
        StepShownValue(control, from, 0.1, 0.5, shallowest, 30.0, RxPhysDepth(), "-##.0",
                       gRxPhysDepthDirty, &VekWndw::RxPhysDepth_TextChange);
}

void VekWndw::RxCalcDepthArrows_Down(UpDownArrows *control)
{
    double from = 0.0, shallowest = 0.0;
    if (CurrentShownDepth(&ShownRxCalcDepth, from, shallowest))
        StepShownValue(control, from, -0.1, -0.5, shallowest, 30.0, RxCalcDepth(), "-##.0",
                       gRxCalcDepthDirty, &VekWndw::RxCalcDepth_TextChange);
}

void VekWndw::RxCalcDepthArrows_Up(UpDownArrows *control)
{
    double from = 0.0, shallowest = 0.0;
    if (CurrentShownDepth(&ShownRxCalcDepth, from, shallowest))
        StepShownValue(control, from, 0.1, 0.5, shallowest, 30.0, RxCalcDepth(), "-##.0",
                       gRxCalcDepthDirty, &VekWndw::RxCalcDepth_TextChange);
}

void VekWndw::RxDepthSyncBtn_Action(CheckBox *control)
{
    if (!TakeFlag(gRxDepthSyncDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->RxDepthSync = control->isChecked();
    FieldEdit edit(QStringList{"RxDepthSync"});
    if (field->RxDepthSync) {
        field->calcDepth = field->physDepth;
        // A copy of a physical depth the file did not give is no depth of the user's either.
        edit.Sets({"calcDepth"}, {"physDepth"});
    }
    MarkFieldEdited(field, edit);
    RefreshFromModel();
}

void VekWndw::UpdateRxCalcDepthMode(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    // A mode other than 0 or 1 shows both buttons off, which needs the group's exclusivity
    // lifted for the moment.
    const bool depth = field->RxMode == FieldClass::kRxAtDepth,
               dmax = field->RxMode == FieldClass::kRxAtDmax;
    RxDepthBtn()->setAutoExclusive(false);
    RxDmaxBtn()->setAutoExclusive(false);
    ShowChecked(RxDepthBtn(), depth);
    ShowChecked(RxDmaxBtn(), dmax);
    RxDepthBtn()->setAutoExclusive(true);
    RxDmaxBtn()->setAutoExclusive(true);
}

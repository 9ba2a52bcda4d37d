// Machine angles (gantry, collimator, table; whole degrees 0..359) and the patient's position
// on the couch.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldRules.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/UpDownArrows.h"

#include <cmath>

namespace {

// These values are passed as `which`; any value other than kGantry or kCollimator is treated as
// the table.
enum Angle { kGantry, kCollimator, kTable };

// Returns a reference into the field, so callers write the chosen angle in place.
int32_t &AngleOf(FieldClass &field, int32_t which)
{
    return which == kGantry       ? field.gantryAngle
           : which == kCollimator ? field.collimatorAngle
                                  : field.tableAngle;
}

// The angle's key in the field's section of the patient file.
QString AngleKey(int32_t which)
{
    return which == kGantry       ? QStringLiteral("gantryAngle")
           : which == kCollimator ? QStringLiteral("collimatorAngle")
                                  : QStringLiteral("tableAngle");
}

} // namespace

void VekWndw::UpdateGantry(const std::shared_ptr<FieldClass> &field)
{
    // A null field leaves the text as it is; the same holds for the collimator and table.
    if (field)
        ShowNumber(PGantryField(), field->gantryAngle, "###");
}

void VekWndw::UpdateCollimator(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        ShowNumber(PCollimatorField(), field->collimatorAngle, "###");
}

void VekWndw::UpdateTable(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        ShowNumber(PTableField(), field->tableAngle, "###");
}

void VekWndw::ApplyTypedAngle(int32_t which, bool *flag, TextField *control)
{
    // Returns at once unless TakeFlag reports a user edit, so text set by code does not write back
    // into the field.
    if (!TakeFlag(*flag))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // Held in 0..359 as a double first, so a pasted 1e12 never overflows the whole number;
    // the fraction is dropped.
    const double typed = Val(control->text());
    // A NaN reading stores 0. "12.7" is stored as 12, and "-5" is stored as 0.
    const double held = std::isnan(typed) ? 0.0 : std::clamp(typed, 0.0, 359.0);
    const int32_t angle = int32_t(std::trunc(held));
    // A dropped fraction does not count as limited, so "12.7" stays in the box while 12 is stored;
    // only an out-of-range value rewrites the text below.
    const bool limited = typed < 0.0 || typed > 359.0;
    AngleOf(*field, which) = angle;
    MarkFieldEdited(field, {AngleKey(which)});
    if (limited) {
        if (which == kGantry)
            UpdateGantry(field);
        else if (which == kCollimator)
            UpdateCollimator(field);
        else
            UpdateTable(field);
    }
    // The picture is marked stale before the refresh so that RefreshFromModel redraws it.
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::PGantryField_TextChange(TextField *control)
{
    ApplyTypedAngle(kGantry, &gGantryDirty, control);
}

void VekWndw::PCollimatorField_TextChange(TextField *control)
{
    ApplyTypedAngle(kCollimator, &gCollimatorDirty, control);
}

void VekWndw::PTableField_TextChange(TextField *control)
{
    ApplyTypedAngle(kTable, &gTableDirty, control);
}

void VekWndw::StepAngle(int32_t which, int32_t direction)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    UpDownArrows *arrows = which == kGantry       ? PGantryArrows()
                           : which == kCollimator ? PCollimatorArrows()
                                                  : PTableArrows();
    // With Control held the step is 5, otherwise 1.
    const int32_t step = arrows->ControlHeld() ? 5 : 1;
    // The wrap sets the end value itself: 357 up by 5 gives 0, 3 down by 5 gives 359.
    int64_t angle = int64_t(AngleOf(*field, which)) + int64_t(direction) * step;
    // The wrap does not carry the overflow: 358 up by 5 gives 0, not 4.
    if (direction > 0 && angle > 359)
        angle = 0;
    if (direction < 0 && angle < 0)
        angle = 359;
    // An angle above 359 that came from the beam data is held at 359 as when typed.
    AngleOf(*field, which) = int32_t(std::min<int64_t>(angle, 359));
    MarkFieldEdited(field, {AngleKey(which)});
    // The arrows supply no typed text, so the box is always refreshed from the new value.
    if (which == kGantry)
        UpdateGantry(field);
    else if (which == kCollimator)
        UpdateCollimator(field);
    else
        UpdateTable(field);
    gMachinePictureDirty = true;
    // Unlike a typed angle, a step also redraws the unit's picture at once for the current
    // modality page.
    UpdateLinacPicture(gSetup, ModalityTabPanel()->Value());
    RefreshFromModel();
}

void VekWndw::PGantryArrows_Down(UpDownArrows *)
{
    StepAngle(kGantry, -1);
}

void VekWndw::PGantryArrows_Up(UpDownArrows *)
{
    StepAngle(kGantry, 1);
}

void VekWndw::PCollimatorArrows_Down(UpDownArrows *)
{
    StepAngle(kCollimator, -1);
}

void VekWndw::PCollimatorArrows_Up(UpDownArrows *)
{
    StepAngle(kCollimator, 1);
}

void VekWndw::PTableArrows_Down(UpDownArrows *)
{
    StepAngle(kTable, -1);
}

void VekWndw::PTableArrows_Up(UpDownArrows *)
{
    StepAngle(kTable, 1);
}

void VekWndw::PAnglesInitBtn_Action(BevelButton *)
{
    std::shared_ptr<FieldClass> field;
    if (GetCurrentField(field))
        InitAngles(field);
}

void VekWndw::InitAngles(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    // The preferences' angles are a fallback; matching beam defaults below overwrite them. With no
    // preferences and no beam, the angles stay as they were but are still marked edited.
    if (gPrefs) {
        field->gantryAngle = gPrefs->gantryAngle;
        field->collimatorAngle = gPrefs->collimatorAngle;
        field->tableAngle = gPrefs->tableAngle;
    }
    const int32_t unit = GetMachineIndex(gMachines, field->machineName);
    if (unit >= 0 && size_t(unit) < gMachines.size() && gMachines[size_t(unit)] &&
        (field->modality == FieldClass::kModalityPhoton ||
         field->modality == FieldClass::kModalityElectron)) {
        const auto &machine = gMachines[size_t(unit)];
        // beamName is indexed by modality, which is why only photon or electron fields get this
        // far.
        const int32_t b = GetBeamIndex(machine, field->beamName[size_t(field->modality)]);
        if (b >= 0 && size_t(b) < machine->beam.size() && machine->beam[size_t(b)]) {
            const auto &beam = machine->beam[size_t(b)];
            field->gantryAngle = beam->defaultGantry;
            field->collimatorAngle = beam->defaultCollimator;
            field->tableAngle = beam->defaultTable;
        }
    }
    // The beam's angles, else the preferences': which is taken rests on the field's unit and
    // beam, so a unit or beam the file did not give leaves the angles lost.
    MarkFieldEdited(
        field, FieldEdit().Sets(
                   {"gantryAngle", "collimatorAngle", "tableAngle"},
                   {"machineName", "modality",
                    field->modality == FieldClass::kModalityElectron ? "beamName1" : "beamName0"}));
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::POrientationMenu_Change(PopupMenu *control)
{
    // A menu change made by code stops here, the same way as typed angles.
    if (!TakeFlag(gPatientOrientationDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // The menu row index is stored as the orientation; an empty menu would give -1.
    field->patientOrientation = control->currentIndex();
    MarkFieldEdited(field, {"patientOrientation"});
    control->update();
    RefreshFromModel();
}

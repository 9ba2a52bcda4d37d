// Set-up (SAD or SSD) and where the jaws are defined (isocentre, skin or a distance), with the
// SSD derived in an isocentric set-up and the equivalent squares at the isocentre and the skin.
// Distances are cm from the source.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldSizeProjections.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/UpDownArrows.h"

// A call for a button that is not checked returns at once, so only the newly checked button
// records the change.
void VekWndw::PSADBtn_Action(RadioButton *control)
{
    if (!control->isChecked() || !TakeFlag(gSetupDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->setupMode = FieldClass::kSetupSAD;
    MarkFieldEdited(field, {"setupMode"});
    RefreshFromModel();
}

void VekWndw::PSSDBtn_Action(RadioButton *control)
{
    if (!control->isChecked() || !TakeFlag(gSetupDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->setupMode = FieldClass::kSetupSSD;
    MarkFieldEdited(field, {"setupMode"});
    RefreshFromModel();
}

void VekWndw::PSSDField_TextChange(TextField *control)
{
    if (!TakeFlag(gSSDDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // Kept as typed; an SSD of 0 or less makes the MU invalid with a warning.
    field->SSD = Val(control->text());
    MarkFieldEdited(field, {"SSD"});
    RefreshFromModel();
}

void VekWndw::PSSDArrows_Down(UpDownArrows *control)
{
    // SSD steps go through StepShownValue with gSSDDirty and PSSDField_TextChange, the handler the
    // typed text uses; the up arrow passes the same values with their signs flipped and the same
    // bounds 1.0 and 500.0.
    StepShownValue(control, &FieldClass::SSD, -1.0, -5.0, 1.0, 500.0, PSSDField(), "###.0",
                   gSSDDirty, &VekWndw::PSSDField_TextChange);
}

void VekWndw::PSSDArrows_Up(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::SSD, 1.0, 5.0, 1.0, 500.0, PSSDField(), "###.0", gSSDDirty,
                   &VekWndw::PSSDField_TextChange);
}

namespace {

// Shared by the three position buttons: it returns true only after writing the mode, and leaves
// recording the edit to the caller, which marks gSetup->pField.
bool ApplyFsMode(RadioButton *control, bool &flag, int32_t mode)
{
    if (!control->isChecked() || !TakeFlag(flag))
        return false;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return false;
    field->fsMode = mode;
    return true;
}

} // namespace

void VekWndw::PFSatIsoBtn_Action(RadioButton *control)
{
    // The Iso, SSD and Dist buttons write 0, 1 and 2, all through the one flag PFSatDirty.
    if (!ApplyFsMode(control, PFSatDirty, 0))
        return;
    MarkFieldEdited(gSetup->pField, {"fsMode"});
    RefreshFromModel();
}

void VekWndw::PFSatSSDBtn_Action(RadioButton *control)
{
    if (!ApplyFsMode(control, PFSatDirty, 1))
        return;
    MarkFieldEdited(gSetup->pField, {"fsMode"});
    RefreshFromModel();
}

void VekWndw::PFSatDistBtn_Action(RadioButton *control)
{
    if (!ApplyFsMode(control, PFSatDirty, 2))
        return;
    MarkFieldEdited(gSetup->pField, {"fsMode"});
    RefreshFromModel();
}

void VekWndw::PFSatDistField_TextChange(TextField *control)
{
    // The typed distance shares PFSatDirty with the three position buttons, and is stored even
    // while another position is chosen.
    if (!TakeFlag(PFSatDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->fsDistance = Val(control->text());
    MarkFieldEdited(field, {"fsDistance"});
    RefreshFromModel();
}

void VekWndw::PFSatDistArrows_Down(UpDownArrows *control)
{
    // Distance arrows step 1 either way through StepShownValue, with 0.0 and 500.0 passed as
    // bounds.
    StepShownValue(control, &FieldClass::fsDistance, -1.0, -1.0, 0.0, 500.0, PFSatDistField(),
                   "###.0", PFSatDirty, &VekWndw::PFSatDistField_TextChange);
}

void VekWndw::PFSatDistArrows_Up(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::fsDistance, 1.0, 1.0, 0.0, 500.0, PFSatDistField(),
                   "###.0", PFSatDirty, &VekWndw::PFSatDistField_TextChange);
}

void VekWndw::UpdateEqSqr(const std::shared_ptr<SetupClass> &setup)
{
    // Without a field or beam, the two labels keep the text of the last set-up shown.
    if (!setup || !setup->pField || !setup->pBeam)
        return;
    const double iso = GetBeamIsocenter(setup->pBeam);
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    bool fromTable = false;
    // CalcFSatIso fills x1, x2, y1 and y2 for the isocentre distance and their sums are passed,
    // e.g. x1 = x2 = 5 and y1 = y2 = 10 give EquivalentSqr 10 by 20.
    CalcFSatIso(setup->pField, iso, x1, x2, y1, y2);
    const double atIso = EquivalentSqr(x1 + x2, y1 + y2, fromTable);
    EqSqr()->setText(QStringLiteral("Eq.Sqr @SAD = ") +
                     FormatNumber(atIso, QStringLiteral("##.0")));
    // The same four variables are overwritten for the skin, so the isocentre values are gone once
    // atSkin is computed.
    CalcFSatSkin(setup->pField, iso, x1, x2, y1, y2);
    const double atSkin = EquivalentSqr(x1 + x2, y1 + y2, fromTable);
    EqSqr1()->setText(QStringLiteral("Eq.Sqr @skin = ") +
                      FormatNumber(atSkin, QStringLiteral("##.0")));
    // The blocked-field figure is updated last, after both open-field labels.
    UpdateEqBlockedField(setup);
}

// Dose rate, user-defined factor (UDF) and bolus: three inputs that enter the MU without
// changing the jaws. The bolus is cm on the skin; the UDF a plain factor.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/RateClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldRules.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/kit/UpDownArrows.h"

void VekWndw::UpdatePRateMenu(const std::shared_ptr<SetupClass> &setup)
{
    // Row 0 is "none", so the beam's rate at index i lands on row i + 1; with three rates and
    // GetRateIndex finding index 1, the loop leaves selected at row 2.
    QStringList rows{QStringLiteral("none")};
    int selected = 0;
    if (setup && setup->pBeam && setup->pField) {
        const QString &stored = setup->pField->rateName;
        const int32_t found = GetRateIndex(setup->pBeam, stored);
        for (size_t i = 0; i < setup->pBeam->rate.size(); ++i) {
            const auto &rate = setup->pBeam->rate[i];
            // A null rate still gets a row, with empty text, so that row numbers keep matching
            // rate indices.
            rows << (rate ? rate->name : QString());
            if (int32_t(i) == found)
                selected = int(rows.size()) - 1;
        }
        // A stored name the beam lacks is added as a last row and selected, so it stays visible;
        // with three rates that row is 4, one past the rate rows.
        if (found < 0 && !IsNoneName(stored)) {
            rows << MissingRow(stored);
            selected = int(rows.size()) - 1;
        }
    }
    FillMenu(PRateMenu(), rows, selected);
}

void VekWndw::PRateMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gRateDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    const int row = control->currentIndex();
    // Rows 0 to rates name "none" or a rate; with three rates, row 0 passes too and stores its
    // text "none" as the rate name.
    const int rates = gSetup && gSetup->pBeam ? int(gSetup->pBeam->rate.size()) : 0;
    if (row < 0 || row > rates)
        return; // the row of a missing stored rate: nothing was chosen
    // The rate is kept by its shown name, not its row, and the next fill finds it again by that
    // name through GetRateIndex.
    field->rateName = control->currentText();
    MarkFieldEdited(field, {"rateName"});
    RefreshFromModel();
}

void VekWndw::UpdateUserFactor(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        ShowNumber(PUserFactorField(), field->userFactor, "#.00");
}

void VekWndw::PUserFactorField_TextChange(TextField *control)
{
    if (!TakeFlag(gUserFactorDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // Kept as typed; a UDF of 0 or less makes the MU invalid with a warning.
    field->userFactor = Val(control->text());
    MarkFieldEdited(field, {"userFactor"});
    RefreshFromModel();
}

namespace {
constexpr double kUdfStep = 0.01, kUdfControlStep = 0.05;
} // namespace

void VekWndw::PUDFArrows_Down(UpDownArrows *control)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // Holding Control steps 0.05, else 0.01, with no lower bound here: from 0.03, three small
    // steps reach about 0.00 and a fourth goes below zero. The stored double can drift from exact
    // hundredths, while the field shows it rounded to two decimals.
    field->userFactor -= control->ControlHeld() ? kUdfControlStep : kUdfStep;
    ShowText(PUserFactorField(), FormatNumber(field->userFactor, QStringLiteral("#.00")));
    MarkFieldEdited(field, {"userFactor"});
    RefreshFromModel();
}

void VekWndw::PUDFArrows_Up(UpDownArrows *control)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // Same steps as the down arrow and no upper bound; the edit is recorded here directly, without
    // the gUserFactorDirty check the typed text goes through.
    field->userFactor += control->ControlHeld() ? kUdfControlStep : kUdfStep;
    ShowText(PUserFactorField(), FormatNumber(field->userFactor, QStringLiteral("#.00")));
    MarkFieldEdited(field, {"userFactor"});
    RefreshFromModel();
}

void VekWndw::PBolus_TextChange(TextField *control)
{
    if (!TakeFlag(gBolusDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->bolus = Val(control->text());
    MarkFieldEdited(field, {"bolus"});
    RefreshFromModel();
}

void VekWndw::PBolusArrows_Down(UpDownArrows *control)
{
    // Unlike the UDF arrows, bolus steps go through StepShownValue with gBolusDirty and
    // PBolus_TextChange, the handler the typed text uses.
    StepShownValue(control, &FieldClass::bolus, -0.5, -0.5, 0.0, 5.0, PBolus(), "##.0", gBolusDirty,
                   &VekWndw::PBolus_TextChange);
}

void VekWndw::PBolusArrows_Up(UpDownArrows *control)
{
    StepShownValue(control, &FieldClass::bolus, 0.5, 0.5, 0.0, 5.0, PBolus(), "##.0", gBolusDirty,
                   &VekWndw::PBolus_TextChange);
}

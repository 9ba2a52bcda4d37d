// The main window's ties to the depth-dose window, the gap calculator and the block editor.

#include "ui/main/VekWndw.h"

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "platform/MessageGateway.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/gap/GapWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/pdd/PDDWndw.h"

#include <QPainter>

namespace {

void ShowWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

bool AnyFieldMixed()
{
    if (!gSetup || !gSetup->pPatient)
        return false;
    for (const auto &field : gSetup->pPatient->field)
        if (field && field->mix && field != gSetup->pField)
            return true;
    return false;
}

} // namespace

void VekWndw::PDDBtn_Action(PushButton *)
{
    ShowWindow(PDDWndw::Instance());
}

// The editor works on a copy of the current field; only its OK writes the field back, marks
// the patient changed and the field's dosimetry out of date.
void VekWndw::OpenBlockEditor(bool electron)
{
    if (!TakeFlag(gBlockDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    if (!gSetup || !gSetup->pBeam) {
        ShowMessage(QStringLiteral("You must select a beam before you can use the editor."));
        return;
    }
    if (electron)
        ShowMessage(QStringLiteral(
            "WARNING: Blocks can be applied to electron fields for illustrative purposes but no "
            "output factor is calculated. Measured output factors for predefined electron "
            "cutouts should be implemented as 'Cutout' modifiers. The user must choose the "
            "appropriate modifier."));
    BlockWndw::EditCurrentField(this);
    RefreshFromModel();
}

void VekWndw::PBlockShapeBtn_Action(BevelButton *)
{
    OpenBlockEditor(false);
}

void VekWndw::EBlockShapeBtn_Action(BevelButton *)
{
    OpenBlockEditor(true);
}

void VekWndw::EGraphCanvas_Paint(Canvas *, QPainter &g, const QRegion &)
{
    PaintGraphFrame(g, m_eGraphFrame);
}

bool VekWndw::EGraphCanvas_MouseDown(Canvas *, int32_t, int32_t)
{
    ShowWindow(PDDWndw::Instance());
    return false;
}

void VekWndw::RefreshSecondaryWindows()
{
    // The electron graph sums the mixed fields with the doses of their own calculations.
    if (ModalityTabPanel()->Value() == FieldClass::kModalityElectron) {
        if (AnyFieldMixed())
            CalculateMixedFields();
        UpdateGraphs(gSetup);
    }
    // The gap calculator is built when the user first asks for it; until then there is nothing
    // to bring up to date, and its Open event reads the patient as it is then.
    if (GapWndw *gap = GapWndw::Existing(); gap && gap->isVisible())
        gap->Validate();
    if (PDDWndw *pdd = PDDWndw::Existing(); pdd && pdd->isVisible()) {
        pdd->UpdateStuff();
        pdd->UpdateWindow();
    }
}

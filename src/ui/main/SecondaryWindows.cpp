// The main window's ties to the depth-dose window, the gap calculator and the block editor.

#include "ui/main/VekWndw.h"

#include "core/Globals.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/gap/GapWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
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

void VekWndw::PDDBtn_Action(PushButton *) { ShowWindow(PDDWndw::Instance()); }

void VekWndw::PBlockShapeBtn_Action(BevelButton *) { BlockWndw::EditCurrentField(this); }

void VekWndw::EBlockShapeBtn_Action(BevelButton *) { BlockWndw::EditCurrentField(this); }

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
    if (ModalityTabPanel()->Value() == 1) {
        if (AnyFieldMixed())
            CalculateMixedFields();
        UpdateGraphs(gSetup);
    }
    GapWndw *gap = GapWndw::Instance();
    if (gap->isVisible())
        gap->Validate();
    if (PDDWndw *pdd = PDDWndw::Existing(); pdd && pdd->isVisible()) {
        pdd->UpdateStuff();
        pdd->UpdateWindow();
    }
}

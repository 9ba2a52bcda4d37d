// The result box, which draws the current field's result as the refresh left it, and the
// comparison with the planning system's MU (TPS).

#include "ui/main/VekWndw.h"

#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/RateClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "platform/MessageGateway.h"
#include "present/FieldSummary.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/ToolTipText.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/ResultBoxLayout.h"
#include "ui/print/PreviewWndw.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

// The tooltip is set on every call, but it is left out of the comparison below, so a change to the
// tooltip alone never repaints; m_resultShown starts false and forces the first call to repaint.
void VekWndw::UpdateResult()
{
    // Rich text, so that Qt wraps a long cause at a readable width.
    RxResultCanvas()->setToolTip(WrappedToolTip(m_result.toolTip));
    // The box is repainted only when what it draws changed: its lines and their colour.
    const bool same =
        m_resultShown && m_shownResult.present == m_result.present &&
        m_shownResult.valid == m_result.valid && m_shownResult.line == m_result.line &&
        m_shownResult.timeLine == m_result.timeLine && m_shownResult.cause == m_result.cause;
    if (same)
        return;
    // This copy is what the next call compares against; the paint itself reads m_result.
    m_shownResult = m_result;
    m_resultShown = true;
    RxResultCanvas()->update();
}

void VekWndw::RxResultCanvas_Paint(Canvas *, QPainter &g, const QRegion &)
{
    DrawRxResult(g, gSetup);
}

QString VekWndw::ResultLine() const
{
    return m_result.line;
}

void VekWndw::DrawRxResult(QPainter &g, const std::shared_ptr<SetupClass> &)
{
    // Invalid results are drawn in bright red, valid ones in black; the setup argument is not
    // used.
    g.setPen(m_result.valid ? gBlackC : gBrightRedC);
    // The layout is worked out again at each paint from the canvas's current size and font, so a
    // resize reflows the cause without a new result.
    for (const ResultBoxText &text : ShownResultBox()) {
        g.setFont(text.font);
        // Each rect's top is the line's top, while drawText takes a baseline, so the font's ascent
        // is added back.
        g.drawText(text.rect.left(), text.rect.top() + QFontMetrics(text.font).ascent(), text.text);
    }
}

std::vector<ResultBoxText> VekWndw::ShownResultBox() const
{
    return LayOutResultBox(m_result, RxResultCanvas()->size(), RxResultCanvas()->font());
}

void VekWndw::UpdateTPSMU(const std::shared_ptr<FieldClass> &field)
{
    // The beam, and so its subtype, is used only when the field is the setup's current field;
    // otherwise MakeTPSView gets -1.
    const auto &beam = field && gSetup && gSetup->pField == field ? gSetup->pBeam : nullptr;
    const TPSView view = MakeTPSView(field.get(), beam ? beam->subType : -1);
    ShowChecked(TPSEnableBtn(), view.checked);
    // The three inputs' enabled state is changed only when the view has a field; without one they
    // keep whatever state they had.
    if (view.field) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{RxTPSMU(), RxCalcDepth(), RxCalcDepthArrows()})
            w->setEnabled(view.inputsEnabled);
    }
    TPSEnableBtn()->setText(view.buttonText);
    if (view.showsNumber)
        ShowNumber(RxTPSMU(), view.value, view.mask);
    else
        ShowText(RxTPSMU(), view.text);
}

void VekWndw::UpdateRxDepthSyncBtn(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    // Without the comparison "C=P" holds (the field's rules).
    RxDepthSyncBtn()->setEnabled(field->TPSEnable);
    ShowChecked(RxDepthSyncBtn(), field->RxDepthSync);
}

void VekWndw::AskTPSDepthMatch(const std::shared_ptr<FieldClass> &field, FieldEdit &edit)
{
    if (field && field->TPSEnable) {
        const int answer = AskQuestion(
            QStringLiteral("Is the TPS calculation depth the same as the physical depth?"),
            QStringLiteral("If you answer 'Yes' or 'I don't know' then 'C=P' will activate but "
                           "remain checked. If you answer 'No', then 'C=P' will activate "
                           "unchecked and the calc and phys depths must be entered "
                           "independently. You can always manually override 'C=P' at a later "
                           "time"),
            {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("I don't know")}, 0, 1);
        if (answer == 0) {
            field->RxDepthSync = true;
            field->calcDepth = field->physDepth;
            // The copy of a physical depth the file did not give stays lost with it.
            edit.Sets({"calcDepth"}, {"physDepth"});
        } else {
            field->RxDepthSync = answer == 2;
        }
        // The user's answer set "C=P".
        edit.Sets({"RxDepthSync"});
    }
}

void VekWndw::RxTPSMU_TextChange(TextField *control)
{
    if (!TakeFlag(gRxTPSMUDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->TPSMU = Val(control->text());
    MarkFieldEdited(field, {"TPSMU"});
    RefreshFromModel();
}

void VekWndw::TPSEnableBtn_Action(CheckBox *control)
{
    if (!TakeFlag(tpsEnableDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // TPSEnable is written before AskTPSDepthMatch because that method asks only when the flag is
    // on; unchecking leaves the edit with TPSEnable alone.
    field->TPSEnable = control->isChecked();
    FieldEdit edit(QStringList{"TPSEnable"});
    AskTPSDepthMatch(field, edit);
    UpdateTPSMU(field);
    MarkFieldEdited(field, edit);
    RefreshFromModel();
}

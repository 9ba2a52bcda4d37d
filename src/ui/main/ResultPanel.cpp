// The refresh after every change and the result box: the MU of the current field is computed
// here, synchronously, and the paint only draws it. Also the comparison with the planning
// system's MU (TPS).

#include "ui/main/VekWndw.h"

#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/RateClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldSummary.h"
#include "platform/MessageGateway.h"
#include "printing/PreviewWndw.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/ControlFill.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

void VekWndw::UpdateSummary(const std::shared_ptr<SetupClass> &setup)
{
    // The result box always shows the current selection.
    m_result = ShownResult();
    const auto current = gSetup;
    if (current && current->pField) {
        FieldClass &field = *current->pField;
        m_result.present = true;
        if (current->pBeam) {
            field.MU = CalcMU(current->pField, current->pMachine, current->pBeam);
            m_result.cobalt = current->pBeam->subType == 1;
            const auto &rates = current->pBeam->rate;
            if (gRateIndex >= 0 && size_t(gRateIndex) < rates.size() && rates[size_t(gRateIndex)] &&
                rates[size_t(gRateIndex)]->doseRate > 0.0)
                m_result.minutes = field.MU / rates[size_t(gRateIndex)]->doseRate;
            m_result.valid = gTarselValid;
        } else {
            field.MU = 0.0;
            gTarselValid = false;
        }
        field.tpsRatio = field.TPSMU > 0.0 ? field.MU / field.TPSMU : 0.0;
        m_result.MU = field.MU;
    }
    UpdateResult();
    // The read-outs derived from the field's geometry and integration follow the same change
    // as the MU: a jaw, depth or set-up change must not leave an old blocked percentage or
    // equivalent field beside the new MU.
    UpdateBlockReadouts(current);
    UpdateFieldRxList(setup ? setup : gSetup);
    gSummaryDirty = true;
    BuildSummary(setup ? setup : gSetup, gSummary);
    RefreshVisiblePreview();
    RefreshSecondaryWindows();
    ValidateIsodoseWndwIfVisible();
}

void VekWndw::UpdateResult()
{
    RxResultCanvas()->update();
}

void VekWndw::RxResultCanvas_Paint(Canvas *, QPainter &g, const QRegion &)
{
    DrawRxResult(g, gSetup);
}

QString VekWndw::ResultLine() const
{
    if (!m_result.present)
        return QString();
    return m_result.cobalt
               ? QStringLiteral("Minutes = ") + FormatNumber(m_result.MU, QStringLiteral("##.00"))
               : QStringLiteral("MU = ") + FormatNumber(m_result.MU, QStringLiteral("###.0"));
}

void VekWndw::DrawRxResult(QPainter &g, const std::shared_ptr<SetupClass> &)
{
    if (!m_result.present)
        return;
    const QRect box = RxResultCanvas()->rect();
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    g.setPen(m_result.valid ? gBlackC : gBrightRedC);

    const QString main = ResultLine();
    QFont big = g.font();
    big.setPixelSize(14);
    big.setBold(true);
    big.setItalic(false);
    g.setFont(big);
    const QFontMetrics bigMetrics(big);
    const int baseline = cy + bigMetrics.ascent() / 2 - 2;
    g.drawText(cx - bigMetrics.horizontalAdvance(main) / 2, baseline, main);

    if (!m_result.cobalt && m_result.minutes > 0.0) {
        const QString second = QStringLiteral("(") +
                               FormatNumber(m_result.minutes, QStringLiteral("##.00")) +
                               QStringLiteral(" min)");
        QFont small = big;
        small.setPixelSize(10);
        g.setFont(small);
        const QFontMetrics smallMetrics(small);
        g.drawText(cx - smallMetrics.horizontalAdvance(second) / 2,
                   baseline + bigMetrics.descent() + smallMetrics.ascent() + 1, second);
    }
}

void VekWndw::UpdateTPSMU(const std::shared_ptr<FieldClass> &field)
{
    if (!field) {
        TPSEnableBtn()->setText(QStringLiteral("TPS MU:"));
        ShowChecked(TPSEnableBtn(), false);
        ShowText(RxTPSMU(), QStringLiteral("NA"));
        return;
    }
    ShowChecked(TPSEnableBtn(), field->TPSEnable);
    for (QWidget *w :
         std::initializer_list<QWidget *>{RxTPSMU(), RxCalcDepth(), RxCalcDepthArrows()})
        w->setEnabled(field->TPSEnable);
    const auto &beam = gSetup && gSetup->pField == field ? gSetup->pBeam : nullptr;
    const int kind = beam ? beam->subType : -1;
    TPSEnableBtn()->setText(kind == 0   ? QStringLiteral("TPS MU:")
                            : kind == 1 ? QStringLiteral("TPS minutes:")
                                        : QStringLiteral("TPS MU: ?"));
    if (field->TPSEnable)
        ShowNumber(RxTPSMU(), field->TPSMU, kind == 1 ? "##.00" : "####.0");
    else
        ShowText(RxTPSMU(), QStringLiteral("NA"));
}

void VekWndw::UpdateRxDepthSyncBtn(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    RxDepthSyncBtn()->setEnabled(field->TPSEnable);
    if (!field->TPSEnable) {
        // Without the comparison the calculation depth is the physical depth.
        field->RxDepthSync = true;
        field->calcDepth = field->physDepth;
        ShowNumber(RxCalcDepth(), field->calcDepth, "-##.0");
    }
    ShowChecked(RxDepthSyncBtn(), field->RxDepthSync);
}

void VekWndw::UpdateTPSEnable(const std::shared_ptr<FieldClass> &field)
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
            UpdateRxDepthSyncBtn(field);
            field->calcDepth = field->physDepth;
            ShowNumber(RxCalcDepth(), field->calcDepth, "-##.0");
        } else if (answer == 2) {
            field->RxDepthSync = true;
            UpdateRxDepthSyncBtn(field);
        } else {
            field->RxDepthSync = false;
            UpdateRxDepthSyncBtn(field);
        }
        return;
    }
    UpdateRxDepthSyncBtn(field);
}

void VekWndw::RxTPSMU_TextChange(TextField *control)
{
    if (!TakeFlag(gRxTPSMUDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->TPSMU = Val(control->text());
    gPatientFileDirty = true;
    UpdateSummary(gSetup);
}

void VekWndw::TPSEnableBtn_Action(CheckBox *control)
{
    if (!TakeFlag(tpsEnableDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->TPSEnable = control->isChecked();
    UpdateTPSEnable(field);
    UpdateTPSMU(field);
    MarkFieldChanged(field);
    UpdateSummary(gSetup);
    UpdateWindow();
}

// The block editor's dose-point panel and the prescription point's equivalent-field choice, on
// the copy of the field. Every handler that writes acts only on its control's user-edit flag,
// which the controls set from user-only gestures; the panel's own refills are signal-blocked,
// so showing a point never writes it back.

#include "ui/blockeditor/BlockWndw.h"

#include "blocks/BlockReadouts.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/SectorCrossings.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

void ShowPanelText(TextField *field, const QString &text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker block(field);
    field->setText(text);
}

} // namespace

// ---- Prescription point's equivalent field ----

void BlockWndw::EffSqFieldMenu_Change(PopupMenu *control)
{
    if (!gEffSqFieldDirty)
        return;
    gEffSqFieldDirty = false;
    if (!m_field || !m_field->block)
        return;
    // The pick is the candidate itself, not its rounded row text.
    PickEffectiveField(*m_field->block, control->currentIndex());
}

void BlockWndw::EffSqFieldMenu_Open(PopupMenu *control)
{
    const QSignalBlocker block(control);
    control->clear();
    if (!m_field)
        return;
    const BlockReadouts r = ComputeBlockReadouts(*m_field);
    control->addItems(r.candidateRows);
    control->setCurrentIndex(r.selectedRow);
}

void BlockWndw::EqFieldGeomBtn_Action(RadioButton *)
{
    if (!gEffFieldBtnDirty)
        return;
    gEffFieldBtnDirty = false;
    if (!m_field || !m_field->block)
        return;
    m_field->block->effFieldMode = BlockClass::kEffFieldGeometric;
    m_field->lostKeys.Settle({QStringLiteral("block.effFieldMode")});
    UpdateBlockStuff();
}

void BlockWndw::EqFieldScatterBtn_Action(RadioButton *)
{
    if (!gEffFieldBtnDirty)
        return;
    gEffFieldBtnDirty = false;
    if (!m_field || !m_field->block)
        return;
    m_field->block->effFieldMode = BlockClass::kEffFieldScatter;
    m_field->lostKeys.Settle({QStringLiteral("block.effFieldMode")});
    UpdateBlockStuff();
}

// ---- Dose points ----

void BlockWndw::UpdateDosePointMenu()
{
    PopupMenu *menu = DPPopupMenu();
    const QSignalBlocker block(menu);
    menu->clear();
    if (!m_field)
        return;
    FieldClass &f = *m_field;
    const size_t count = UsableDosePointCount(f);
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i) {
        if (f.dosePoint[i])
            f.dosePoint[i]->index = int32_t(i);
    }
    menu->addItems(DosePointMenuRows(m_field, m_beam));
    if (f.dosePointIndex >= int32_t(count))
        f.dosePointIndex = 0;
    menu->setCurrentIndex(f.dosePointIndex < 0 ? -1 : f.dosePointIndex);
}

void BlockWndw::UpdateDosePoints()
{
    const std::shared_ptr<DosePointClass> point = m_field ? SelectedDosePoint(*m_field) : nullptr;
    if (m_field) {
        const bool selected = point != nullptr;
        for (QWidget *control : std::initializer_list<QWidget *>{
                 DPName(), DPSSD(), DPCalcDepth(), DPPhysDepth(), DPX(), DPY(), DPPickBtn(),
                 DPRadiiBtn(), DPDeleteBtn()})
            control->setEnabled(selected);
        // What was typed for another point (of this field or of the field edited before) is
        // no undo of this one.
        for (TextField *box : {DPName(), DPSSD(), DPCalcDepth(), DPPhysDepth(), DPX(), DPY()})
            box->ShowOwner(point);
        ShowPanelText(DPName(), selected ? point->name : QString());
        ShowPanelText(DPSSD(),
                      selected ? FormatNumber(point->SSD, QStringLiteral("###.0")) : QString());
        ShowPanelText(DPCalcDepth(), selected
                                         ? FormatNumber(point->calcDepth, QStringLiteral("##.0"))
                                         : QString());
        ShowPanelText(DPPhysDepth(), selected
                                         ? FormatNumber(point->physDepth, QStringLiteral("##.0"))
                                         : QString());
        ShowPanelText(DPX(),
                      selected ? FormatNumber(point->x, QStringLiteral("-##.0")) : QString());
        ShowPanelText(DPY(),
                      selected ? FormatNumber(point->y, QStringLiteral("-##.0")) : QString());
        DPEffectiveField()->setText(
            selected ? FormatNumber(point->effectiveField, QStringLiteral("##.0")) : QString());
        DPRadiiBtn()->setCheckable(true);
        DPRadiiBtn()->setChecked(selected && point->showRadii);
        DPColor()->update();
        // The selected point's radii and its equivalent fields follow the selection.
        DrawBlockField(false);
    }
    update();
}

void BlockWndw::DPAddBtn_Action(BevelButton *)
{
    ModesOff();
    if (!m_field)
        return;
    FieldClass &f = *m_field;
    const size_t count = UsableDosePointCount(f);
    // A patient file holds at most this many points: one more could not be read back.
    if (count >= size_t(FieldClass::kMaxDosePoints)) {
        Beep();
        return;
    }
    f.dosePoint.resize(count);
    auto point = std::make_shared<DosePointClass>();
    const int32_t n = int32_t(count);
    point->Init(n);
    // The prescription point's depths as the calculation takes them (prescribed at Dmax, the
    // beam's Dmax less the bolus, not a depth typed earlier for another beam), so a new point
    // at the prescription point gets the prescribed dose; the SSD of the field being edited.
    PrescriptionDepths(m_field, m_beam, point->physDepth, point->calcDepth);
    point->SSD = f.SSD;
    f.dosePoint.push_back(point);
    f.numDosePoints = n + 1;
    f.dosePointIndex = n;
    SettleAddedDosePoint(f, n);
    UpdateDosePointMenu();
    UpdateDosePoints();
    UpdateBlockStuff();
    gCalcDosePointRadii = true;
    Redraw();
    DPName()->setSelection(0, 32767);
    DPName()->setFocus();
}

void BlockWndw::DPDeleteBtn_Action(BevelButton *)
{
    ModesOff();
    if (!m_field)
        return;
    FieldClass &f = *m_field;
    // The row shown, not the stored index, says which point goes.
    const int32_t i = DPPopupMenu()->currentIndex();
    const size_t count = UsableDosePointCount(f);
    if (i >= 0 && size_t(i) < count) {
        f.dosePoint.resize(count);
        f.dosePoint.erase(f.dosePoint.begin() + i);
        f.numDosePoints = int32_t(f.dosePoint.size());
        SettleDeletedDosePoint(f, i);
        f.dosePointIndex = f.numDosePoints - 1;
    } else {
        Beep();
    }
    UpdateDosePointMenu();
    UpdateDosePoints();
    UpdateBlockStuff();
    Redraw();
}

void BlockWndw::DPPopupMenu_Change(PopupMenu *control)
{
    if (!gDosePointMenuDirty)
        return;
    gDosePointMenuDirty = false;
    if (!m_field)
        return;
    m_field->dosePointIndex = control->currentIndex();
    UpdateDosePoints();
}

void BlockWndw::DPPopupMenu_Open(PopupMenu *)
{
    UpdateDosePointMenu();
}

void BlockWndw::DPName_TextChange(TextField *control)
{
    if (!gCalcPointDirty)
        return;
    gCalcPointDirty = false;
    const std::shared_ptr<DosePointClass> point = m_field ? SelectedDosePoint(*m_field) : nullptr;
    if (!point)
        return;
    point->name = control->text();
    SettleDosePoint(*m_field, m_field->dosePointIndex, QStringLiteral("name"));
    UpdateDosePointMenu();
    // The canvas's label follows at the redraw timer's next tick, not at every key.
    gBlockTimerDirty = true;
}

void BlockWndw::ApplyDosePointNumber(TextField *control, double DosePointClass::*member)
{
    if (!gCalcPointDirty)
        return;
    gCalcPointDirty = false;
    const std::shared_ptr<DosePointClass> point = m_field ? SelectedDosePoint(*m_field) : nullptr;
    if (!point)
        return;
    // Kept as typed, also an SSD of 0 or less: the point's dose is then shown invalid, the
    // value is not hidden.
    (*point).*member = Val(control->text());
    // The patient file's key of the value typed.
    const QString key = member == &DosePointClass::calcDepth   ? QStringLiteral("depth")
                        : member == &DosePointClass::physDepth ? QStringLiteral("physDepth")
                        : member == &DosePointClass::SSD       ? QStringLiteral("SSD")
                        : member == &DosePointClass::x         ? QStringLiteral("x")
                                                               : QStringLiteral("y");
    SettleDosePoint(*m_field, m_field->dosePointIndex, key);
    // The menu row says which of the point's values are still lost.
    UpdateDosePointMenu();
    gCalcDosePointRadii = true;
    Redraw();
}

void BlockWndw::DPCalcDepth_TextChange(TextField *control)
{
    ApplyDosePointNumber(control, &DosePointClass::calcDepth);
}

void BlockWndw::DPSSD_TextChange(TextField *control)
{
    ApplyDosePointNumber(control, &DosePointClass::SSD);
}

void BlockWndw::DPX_TextChange(TextField *control)
{
    ApplyDosePointNumber(control, &DosePointClass::x);
}

void BlockWndw::DPY_TextChange(TextField *control)
{
    ApplyDosePointNumber(control, &DosePointClass::y);
}

void BlockWndw::DPPhysDepth_TextChange(TextField *control)
{
    ApplyDosePointNumber(control, &DosePointClass::physDepth);
}

void BlockWndw::DPColor_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    if (!m_field)
        return;
    const std::shared_ptr<DosePointClass> point = SelectedDosePoint(*m_field);
    g.fillRect(QRect(0, 0, control->width(), control->height()), point ? point->rgb : gMediumGrayC);
}

void BlockWndw::PickDosePointColour()
{
    const std::shared_ptr<DosePointClass> point = m_field ? SelectedDosePoint(*m_field) : nullptr;
    if (!point)
        return;
    ColorDialogRequest request;
    request.prompt = QStringLiteral("Select a color for point #") +
                     QString::number(int64_t(m_field->dosePointIndex) + 1);
    request.initial = point->rgb;
    const QColor chosen = Messages().ChooseColor(request);
    if (chosen.isValid())
        point->rgb = chosen;
    UpdateDosePoints();
}

bool BlockWndw::DPColor_MouseDown(Canvas *, int32_t, int32_t)
{
    PickDosePointColour();
    return false;
}

void BlockWndw::DPPickBtn_Action(BevelButton *)
{
    PickDosePointColour();
}

void BlockWndw::DPRadiiBtn_Action(BevelButton *)
{
    const std::shared_ptr<DosePointClass> point = m_field ? SelectedDosePoint(*m_field) : nullptr;
    if (!point)
        return;
    point->showRadii = !point->showRadii;
    UpdateDosePoints();
    UpdateBlockStuff();
    Redraw();
}

// Field size: the jaw group's display, typed jaws validated at the field-size timer's tick (or
// before their field stops being current), jaw arrows validated at once, the jaw mode and the
// lock. Jaws are cm in the plane the field's fsMode names.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/JawCode.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/JawLimits.h"
#include "document/JawsMode.h"
#include "document/SetupClass.h"
#include "document/Showing.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldSizeValidation.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/UpDownArrows.h"

#include <QTimer>

namespace {

// Sets one jaw alone, whatever the field's mode.
void SetJawAlone(FieldClass &field, int32_t jaw, double value)
{
    switch (jaw) {
    case JawCode::X1:
        field.X1 = value;
        break;
    case JawCode::X2:
        field.X2 = value;
        break;
    case JawCode::Y1:
        field.Y1 = value;
        break;
    case JawCode::Y2:
        field.Y2 = value;
        break;
    default:
        break;
    }
}

// Sets one jaw through its setter; with symmetric jaws the setter also sets the partner.
void SetJaw(FieldClass &field, int32_t jaw, double value)
{
    switch (jaw) {
    case JawCode::X1:
        field.SetX1(value);
        break;
    case JawCode::X2:
        field.SetX2(value);
        break;
    case JawCode::Y1:
        field.SetY1(value);
        break;
    case JawCode::Y2:
        field.SetY2(value);
        break;
    default:
        break;
    }
}

// The patient-file keys of the jaws that setting `jaw` sets: the jaw itself, and with symmetric
// jaws its partner too.
QStringList SetJawKeys(int32_t jaw, bool pairs)
{
    const bool x = jaw == JawCode::X1 || jaw == JawCode::X2;
    if (pairs)
        return x ? QStringList{"X1", "X2"} : QStringList{"Y1", "Y2"};
    if (x)
        return {jaw == JawCode::X1 ? "X1" : "X2"};
    return {jaw == JawCode::Y1 ? "Y1" : "Y2"};
}

double PairSum(const FieldClass &field, int32_t jaw)
{
    return jaw == JawCode::X1 || jaw == JawCode::X2 ? field.X1 + field.X2 : field.Y1 + field.Y2;
}

double JawValue(const FieldClass &field, int32_t jaw)
{
    switch (jaw) {
    case JawCode::X1:
        return field.X1;
    case JawCode::X2:
        return field.X2;
    case JawCode::Y1:
        return field.Y1;
    default:
        return field.Y2;
    }
}

// The jaw as its field shows it: the pair's sum (width or length) for symmetric jaws.
double ShownJaw(const FieldClass &field, int32_t jaw)
{
    return JawsShownSymmetric(field) ? PairSum(field, jaw) : JawValue(field, jaw);
}

// Whether the jaw boxes show each pair as one value, its width or length. While a jaw typed in
// the field waits for the timer's tick, they keep the layout it was typed in (X2's box hidden:
// pairs), so that a value that makes a pair equal or unequal does not change what the box being
// typed in means.
bool BoxesShowPairs(const FieldClass &field, bool typing, const QWidget *x2Box)
{
    return typing ? x2Box->isHidden() : JawsShownSymmetric(field);
}

// Sets the jaw the user typed or stepped to `shown`, as the boxes show it: the pair's width or
// length when they show pairs, the jaw alone otherwise. Jaws that their mode does not hold (a
// patient file's symmetric mode with unequal jaws, or a mode that names no choice) are shown one
// by one, so the typed jaw is set alone and the mode stays for the user to choose.
void SetShownJaw(FieldClass &field, int32_t jaw, double shown, bool pairs)
{
    if (pairs)
        SetJaw(field, jaw, shown / 2.0);
    else if (field.jawsMode == FieldClass::kJawsAsymmetric)
        SetJaw(field, jaw, shown);
    else
        SetJawAlone(field, jaw, shown);
}

} // namespace

void VekWndw::UpdateFieldSize(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField)
        return;
    FieldClass &field = *setup->pField;
    const auto &beam = setup->pBeam;
    // Jaws that their mode does not hold show neither button on: the mode is the choice left
    // to the user, which a group of exclusive buttons would not allow.
    const bool typing =
        gFieldSizeChanged != JawCode::None && m_pendingJawField.lock() == setup->pField;
    const bool symmetric = BoxesShowPairs(field, typing, PX2());
    const bool asymmetric = field.jawsMode == FieldClass::kJawsAsymmetric;
    for (RadioButton *button : {PSymBtn(), PAsymBtn()})
        button->setAutoExclusive(false);
    ShowChecked(PSymBtn(), symmetric);
    ShowChecked(PAsymBtn(), asymmetric);
    for (RadioButton *button : {PSymBtn(), PAsymBtn()})
        button->setAutoExclusive(true);
    // A unit without independent jaws keeps the field symmetric (the field's rules); a field
    // without a beam is shown as stored.
    PAsymBtn()->setEnabled(!beam || beam->hasAsymJaws);
    ShowNumber(PFSatDistField(), field.fsDistance, "##.0");
    ShowChecked(PFSatIsoBtn(), field.fsMode == FieldClass::kFSAtIsocenter);
    ShowChecked(PFSatSSDBtn(), field.fsMode == FieldClass::kFSAtSSD);
    ShowChecked(PFSatDistBtn(), field.fsMode == FieldClass::kFSAtDistance);

    if (symmetric) {
        PX1Name()->setText(GetJawXname(beam));
        PX2Name()->setText(GetJawXname(beam));
        PY2Name()->setText(GetJawYname(beam));
        PY1Name()->setText(GetJawYname(beam));
        ShowNumber(PX1(), field.X1 + field.X2, "-##.0");
        ShowNumber(PY2(), field.Y2 + field.Y1, "-##.0");
        for (QWidget *w : std::initializer_list<QWidget *>{PX2(), PY1(), PX2Name(), PY1Name(),
                                                           PFSX2arrows(), PFSY1arrows()})
            w->setVisible(false);
    } else {
        // Asymmetric jaws, and jaws that their mode does not hold, each as read.
        PX1Name()->setText(GetJawX1name(beam));
        PX2Name()->setText(GetJawX2name(beam));
        PY1Name()->setText(GetJawY1name(beam));
        PY2Name()->setText(GetJawY2name(beam));
        for (QWidget *w : std::initializer_list<QWidget *>{PX2(), PY1(), PX2Name(), PY1Name(),
                                                           PFSX2arrows(), PFSY1arrows()})
            w->setVisible(true);
        ShowNumber(PX1(), field.X1, "-##.0");
        ShowNumber(PX2(), field.X2, "-##.0");
        ShowNumber(PY1(), field.Y1, "-##.0");
        ShowNumber(PY2(), field.Y2, "-##.0");
    }

    ShowChecked(PFieldLock(), field.lockFieldSize);
    for (QWidget *w : std::initializer_list<QWidget *>{PX1(), PX2(), PY2(), PY1(), PFSX1arrows(),
                                                       PFSX2arrows(), PFSY2arrows(), PFSY1arrows()})
        w->setEnabled(!field.lockFieldSize);

    const bool photonPage = ModalityTabPanel()->Value() == FieldClass::kModalityPhoton;
    if (photonPage || ModalityTabPanel()->Value() == FieldClass::kModalityElectron)
        for (QWidget *w : std::initializer_list<QWidget *>{PFSatSSDBtn(), PFSatDistBtn(),
                                                           PFSatDistField(), PFSatDistArrows()})
            w->setEnabled(photonPage);
}

void VekWndw::ApplyTypedJaw(TextField *control, int32_t jaw, bool *flag)
{
    if (!TakeFlag(*flag))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // A jaw typed into a field about to be replaced must be validated for its own field.
    if (m_pendingJawField.lock() != field)
        FlushPendingJaw();
    const double v = Val(control->text());
    const bool typing = gFieldSizeChanged != JawCode::None && m_pendingJawField.lock() == field;
    const bool pairs = BoxesShowPairs(*field, typing, PX2());
    QStringList set;
    // Pairs show only the width (X1's box) and the length (Y2's box).
    if (!pairs || jaw == JawCode::X1 || jaw == JawCode::Y2) {
        set = SetJawKeys(jaw, pairs);
        SetShownJaw(*field, jaw, v, pairs);
    }
    MarkFieldEdited(field, set);
    gFieldSizeChanged = jaw;
    m_pendingJawField = field;
    // The MU follows the typed value at once; the limits are applied at the timer's tick.
    RefreshFromModel();
}

void VekWndw::PX1_TextChange(TextField *control)
{
    ApplyTypedJaw(control, JawCode::X1, &gFSX1Dirty);
}

void VekWndw::PX2_TextChange(TextField *control)
{
    ApplyTypedJaw(control, JawCode::X2, &gFSX2Dirty);
}

void VekWndw::PY1_TextChange(TextField *control)
{
    ApplyTypedJaw(control, JawCode::Y1, &gFSY1Dirty);
}

void VekWndw::PY2_TextChange(TextField *control)
{
    ApplyTypedJaw(control, JawCode::Y2, &gFSY2Dirty);
}

void VekWndw::FlushPendingJaw()
{
    const int32_t jaw = gFieldSizeChanged;
    const auto field = m_pendingJawField.lock();
    gFieldSizeChanged = JawCode::None;
    m_pendingJawField.reset();
    if (jaw == JawCode::None || !field)
        return;
    // The beam of the field the jaw was typed in; without one there are no limits to apply.
    std::shared_ptr<BeamClass> beam;
    if (gSetup && gSetup->pField == field)
        beam = gSetup->pBeam;
    if (!beam)
        return;
    // The limits may have moved the jaw: an edit like any other, and the user is told. It ends
    // the jaw's own typing, so the box's undo history holds.
    const OwnTyping own;
    const double typed = ShownJaw(*field, jaw);
    if (!ValidateFieldSize(field, beam, jaw))
        NoteJawHeld(*field, beam, jaw, typed);
    MarkFieldEdited(field);
    if (gSetup && gSetup->pField == field)
        RefreshFromModel();
}

void VekWndw::NoteJawHeld(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                          int32_t jaw, double typed)
{
    const double held = ShownJaw(field, jaw);
    if (held == typed)
        return; // its partner moved instead; the typed jaw stands
    m_notice = JawHeldNotice(JawNameOf(beam, jaw, JawsShownSymmetric(field)), held, typed,
                             QStringLiteral("typed"));
}

void VekWndw::FieldSizeTimer_Action(QTimer *)
{
    if (gFieldSizeChanged == JawCode::None)
        return;
    FlushPendingJaw();
}

void VekWndw::StepJaw(int32_t jaw, double direction)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    auto *arrows = jaw == JawCode::X1   ? PFSX1arrows()
                   : jaw == JawCode::X2 ? PFSX2arrows()
                   : jaw == JawCode::Y1 ? PFSY1arrows()
                                        : PFSY2arrows();
    const double step = (arrows->ControlHeld() ? 5.0 : 1.0) * direction;
    const bool pairs = JawsShownSymmetric(*field);
    const QStringList set = SetJawKeys(jaw, pairs);
    SetShownJaw(*field, jaw, ShownJaw(*field, jaw) + step, pairs);
    if (gSetup && gSetup->pField == field)
        ValidateFieldSize(field, gSetup->pBeam, jaw);
    MarkFieldEdited(field, set);
    RefreshFromModel();
}

void VekWndw::PFSX1arrows_Down(UpDownArrows *)
{
    StepJaw(JawCode::X1, -1.0);
}

void VekWndw::PFSX1arrows_Up(UpDownArrows *)
{
    StepJaw(JawCode::X1, 1.0);
}

void VekWndw::PFSX2arrows_Down(UpDownArrows *)
{
    StepJaw(JawCode::X2, -1.0);
}

void VekWndw::PFSX2arrows_Up(UpDownArrows *)
{
    StepJaw(JawCode::X2, 1.0);
}

void VekWndw::PFSY1arrows_Down(UpDownArrows *)
{
    StepJaw(JawCode::Y1, -1.0);
}

void VekWndw::PFSY1arrows_Up(UpDownArrows *)
{
    StepJaw(JawCode::Y1, 1.0);
}

void VekWndw::PFSY2arrows_Down(UpDownArrows *)
{
    StepJaw(JawCode::Y2, -1.0);
}

void VekWndw::PFSY2arrows_Up(UpDownArrows *)
{
    StepJaw(JawCode::Y2, 1.0);
}

void VekWndw::PSymBtn_Action(RadioButton *control)
{
    if (!control->isChecked() || !TakeFlag(gJawsDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->jawsMode = FieldClass::kJawsSymmetric;
    field->SetX1((field->X1 + field->X2) / 2.0);
    field->SetY2((field->Y2 + field->Y1) / 2.0);
    // Each pair is made from its own two jaws: a jaw the file did not give makes its pair lost.
    MarkFieldEdited(field, FieldEdit(QStringList{"jawsMode"})
                               .Sets({"X1", "X2"}, {"X1", "X2"})
                               .Sets({"Y1", "Y2"}, {"Y1", "Y2"}));
    RefreshFromModel();
}

void VekWndw::PAsymBtn_Action(RadioButton *control)
{
    if (!control->isChecked() || !TakeFlag(gJawsDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    field->jawsMode = FieldClass::kJawsAsymmetric;
    MarkFieldEdited(field, {"jawsMode"});
    RefreshFromModel();
}

void VekWndw::PFieldLock_Action(CheckBox *control)
{
    if (!TakeFlag(gFieldLockDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // The box's own state is stored, so what is shown is what is kept; an electron field's
    // lock then follows its cone (the field's rules).
    field->lockFieldSize = control->isChecked();
    MarkFieldEdited(field, {"lockFieldSize"});
    RefreshFromModel();
}

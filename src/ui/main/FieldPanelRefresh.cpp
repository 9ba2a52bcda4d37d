// The refresh cycle of the field set-up panel: the methods that copy the current field, its
// unit and its beam into the controls. They fill controls only; the model is never written.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/FieldRules.h"
#include "present/DepthDoseGraphs.h"
#include "present/FieldListRow.h"
#include "present/RxDepthView.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/UpDownArrows.h"

#include <QApplication>
#include <array>

namespace {

// The text and background colours of a text box in one colour group.
struct BoxLook
{
    QPalette::ColorGroup group;
    QColor text;
    QColor background;
};

// A text box shows `text` on `background` while the user can type in it. While the field shown
// does not let the user (SSD under an SAD set-up, jaws under a locked field size ...), it has the
// style's look of any disabled box, greyed text on the window's background under Fusion, so a
// box no typing could change never reads as one to type in.
std::array<BoxLook, 3> BoxLooks(const TextField *field, const QColor &text,
                                const QColor &background)
{
    const QPalette plain = QApplication::palette(field);
    return {{{QPalette::Active, text, background},
             {QPalette::Inactive, text, background},
             {QPalette::Disabled, plain.color(QPalette::Disabled, QPalette::Text),
              plain.color(QPalette::Disabled, QPalette::Base)}}};
}

// The field already has these text and background colours of its own, in every colour group:
// setting them again would change nothing.
bool ShowsColours(const TextField *field, const std::array<BoxLook, 3> &looks)
{
    const QPalette &shown = field->palette();
    for (const BoxLook &look : looks)
        for (const auto &[role, colour] :
             {std::pair{QPalette::Text, look.text}, std::pair{QPalette::Base, look.background}})
            if (!shown.isBrushSet(look.group, role) ||
                shown.brush(look.group, role) != QBrush(colour))
                return false;
    return true;
}

} // namespace

void VekWndw::Init()
{
    for (bool *flag :
         {&patientNameDirty, &PFSatDirty, &EFSatDirty, &doctorNameDirty, &fieldLabelPopupDirty,
          &doctorPopupDirty, &EDWAngleDirty, &patientDisclosureDirty, &tpsEnableDirty})
        *flag = false;
}

void VekWndw::UpdateSetup()
{
    if (!gSetup)
        gSetup = std::make_shared<SetupClass>();
    GetCurrentSetup(gPatientIndex, -1, *gSetup);
}

void VekWndw::UpdateWindow()
{
    // Marked for the next paint, never painted within the handler.
    m_content->update();
}

void VekWndw::MarkWhenChanged(Canvas *canvas, CanvasLook &shown,
                              const std::optional<CanvasLook> &look)
{
    if (look && *look == shown)
        return;
    shown = look.value_or(CanvasLook());
    canvas->update();
}

void VekWndw::UpdateFieldSetup(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup)
        return;
    const auto &field = setup->pField;
    const auto &beam = setup->pBeam;
    if (field) {
        ShowText(fieldName(), field->fieldLabel);
        ShowNumber(RxIsodose(), field->RxIsodose, "##.0");
        ShowNumber(RxOffAxisX(), field->RxOffAxisX, "-##.0");
        ShowNumber(RxOffAxisY(), field->RxOffAxisY, "-##.0");
        ShowNumber(RxDose(), field->RxDose, "####.0");
        // At Dmax the depths the calculation uses, which follow the beam and the cone.
        ShowNumber(RxCalcDepth(), ShownRxCalcDepth(field, beam), "-##.0");
        ShowNumber(RxPhysDepth(), ShownRxPhysDepth(field, beam), "-##.0");
        if (beam && (beam->subType == BeamClass::kSubTypeLinac ||
                     beam->subType == BeamClass::kSubTypeCobalt60)) {
            const bool cobalt = beam->subType == BeamClass::kSubTypeCobalt60;
            Co60Label()->setVisible(cobalt);
            Co60DoseRate()->setVisible(cobalt);
            if (cobalt)
                Co60DoseRate()->setText(FormatNumber(beam->Co60doseRate, QStringLiteral("###.0")));
            UpdateFieldRxListHeadings();
        }
        UpdateTPSMU(field);
        ShowNumber(PSSDField(), field->SSD, "###.0");
        ShowNumber(PBolus(), field->bolus, "##.0");
    }
    if (beam) {
        PSAD()->setText(FormatNumber(GetBeamIsocenter(beam), QStringLiteral("###.0")));
        RxDmax()->setText(FormatNumber(GetDmax(field, beam), QStringLiteral("##.0")));
        const bool electronPage = ModalityTabPanel()->Value() == FieldClass::kModalityElectron;
        EVirtualSADLabel()->setVisible(electronPage);
        EVirtualSAD()->setVisible(electronPage);
        if (electronPage)
            EVirtualSAD()->setText(FormatNumber(beam->virtualSAD, QStringLiteral("###.0")));
    }
    UpdateGantry(field);
    UpdateCollimator(field);
    UpdateTable(field);
}

void VekWndw::UpdateRadioButtons(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField || !setup->pPatient)
        return;
    const auto &field = setup->pField;
    ShowChecked(RxIsodoseBtn(), field->RxIsodoseEnable);
    UpdateAxisMode(field);
    UpdateRxDepthSyncBtn(field);
    UpdateRxCalcDepthMode(field);
    ShowChecked(PSADBtn(), field->setupMode == FieldClass::kSetupSAD);
    ShowChecked(PSSDBtn(), field->setupMode == FieldClass::kSetupSSD);
    // An electron field is set up at its SSD with the cone on the skin: SAD is not offered on
    // its page (a file's SAD is shown as read, and the MU names it).
    PSADBtn()->setEnabled(ModalityTabPanel()->Value() != FieldClass::kModalityElectron);
    PSSDField()->setEnabled(field->setupMode == FieldClass::kSetupSSD);
    PSSDArrows()->setEnabled(field->setupMode == FieldClass::kSetupSSD);
    if (field->patientOrientation >= 0 && field->patientOrientation < POrientationMenu()->count())
        ShowRow(POrientationMenu(), field->patientOrientation);
}

void VekWndw::UpdateTextColors(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pPatient)
        return;
    const int32_t i = setup->pPatient->fieldIndex;
    const bool course =
        i >= 0 && i <= 15 && size_t(i) < gCourseColor.size() && size_t(i) < gCourseTextColor.size();
    const QColor text = course ? gCourseTextColor[size_t(i)] : gBlackC;
    const QColor background = course ? gCourseColor[size_t(i)] : gWhiteC;
    // A drawn block's thickness outside the arrows' range is kept and shown in red; the MU
    // names it. An MLC shape's is not used, so nothing is said of it.
    const BlockClass *block = setup->pField ? setup->pField->block.get() : nullptr;
    const bool thicknessOutOfRange =
        block && !IsMLCShape(*block) && !BlockThicknessInRange(block->thickness);
    for (TextField *field : {fieldName(),
                             RxDose(),
                             RxIsodose(),
                             RxCalcDepth(),
                             RxPhysDepth(),
                             RxOffAxisX(),
                             RxOffAxisY(),
                             RxTPSMU(),
                             PSSDField(),
                             PBolus(),
                             PX1(),
                             PX2(),
                             PY1(),
                             PY2(),
                             PFSatDistField(),
                             PGantryField(),
                             PCollimatorField(),
                             PTableField(),
                             PUserFactorField(),
                             PBlockThickness()}) {
        const bool red = thicknessOutOfRange && field == PBlockThickness();
        const std::array<BoxLook, 3> looks = BoxLooks(field, red ? gBrightRedC : text, background);
        if (ShowsColours(field, looks))
            continue;
        QPalette palette = field->palette();
        for (const BoxLook &look : looks) {
            palette.setColor(look.group, QPalette::Text, look.text);
            palette.setColor(look.group, QPalette::Base, look.background);
        }
        field->setPalette(palette);
    }
}

void VekWndw::UpdateGraphs(const std::shared_ptr<SetupClass> &)
{
    if (ModalityTabPanel()->Value() != FieldClass::kModalityElectron)
        return;
    Canvas *canvas = EGraphCanvas();
    std::shared_ptr<FieldClass> field;
    GetCurrentField(field);
    SystemTextMeasure measure;
    m_eGraphFrame =
        field ? ElectronDepthDoseFrame(field, canvas->rect(), gBrightGrayC, measure) : GraphFrame();
    canvas->update();
}

void VekWndw::UpdateModifiers(const std::shared_ptr<SetupClass> &setup)
{
    UpdateLinacPicture(setup, ModalityTabPanel()->Value());
    UpdatePRateMenu(setup);
    UpdateModifierMenus(setup);
}

void VekWndw::StepShownValue(UpDownArrows *arrows, double FieldClass::*value, double step,
                             double controlStep, double floor, double ceiling, TextField *field,
                             const char *mask, bool &flag, void (VekWndw::*apply)(TextField *))
{
    std::shared_ptr<FieldClass> current;
    if (!GetCurrentField(current))
        return;
    StepShownValue(arrows, (*current).*value, step, controlStep, floor, ceiling, field, mask, flag,
                   apply);
}

void VekWndw::StepShownValue(UpDownArrows *arrows, double from, double step, double controlStep,
                             double floor, double ceiling, TextField *field, const char *mask,
                             bool &flag, void (VekWndw::*apply)(TextField *))
{
    const double s = arrows && arrows->ControlHeld() ? controlStep : step;
    // Each direction tests only its own bound, so a typed value outside the range comes back
    // by one step in its direction.
    double stepped = from + s;
    if (s < 0.0 && stepped < floor)
        stepped = floor;
    if (s > 0.0 && stepped > ceiling)
        stepped = ceiling;
    ShowText(field, FormatNumber(stepped, QLatin1String(mask)));
    flag = true;
    (this->*apply)(field);
}

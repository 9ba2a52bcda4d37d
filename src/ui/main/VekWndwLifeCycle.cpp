// The main window's life: filled once when it opens, refreshed each time it comes to the
// front, its title naming the patient's file; and the binding of its controls' events.

#include "ui/main/VekWndw.h"

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldChangeStamps.h"
#include "platform/AppVersion.h"
#include "ui/help/VekHelpWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Pictures.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/patient/PatientWndw.h"
#include "ui/print/PrintMenuCommands.h"

#include <QEvent>
#include <QFileInfo>

// Runs the window's first fill in a fixed order. Init comes first, then the setup is made to exist
// and is filled for the current patient, and only then are the field list, the backdrop and the
// page set up. RefreshFromModel runs last, so every control reads the filled setup. Activations
// are refreshed only once m_opened is set, which event() checks.
void VekWndw::Event_Open()
{
    Init();
    // An existing gSetup is reused rather than replaced, so every holder of the shared pointer
    // keeps the same object.
    if (!gSetup)
        gSetup = std::make_shared<SetupClass>();
    // Fills *gSetup in place for gPatientIndex.
    GetCurrentSetup(gPatientIndex, -1, *gSetup);
    InitFieldRxList();
    // A backdrop that can't be made is not an error: the canvas is then left without one.
    if (const auto backdrop = VekResultBkg172x56())
        RxResultCanvas()->SetBackdrop(*backdrop);
    // The page shown follows the current field's modality.
    if (gSetup->pField && (gSetup->pField->modality == FieldClass::kModalityPhoton ||
                           gSetup->pField->modality == FieldClass::kModalityElectron))
        ShowPage(ModalityTabPanel(), gSetup->pField->modality);
    RefreshFromModel();
}

// event() calls this on each activation once the window is open. The setup is pulled again before
// any refresh, so edits made while the window was behind appear when it returns to the front.
void VekWndw::Event_Activate()
{
    UpdateSetup();
    // The flag is cleared before UpdatePreferences runs, so a preference change made during that
    // update sets the flag again and is handled at the next activation instead of being lost.
    if (gPrefsDirty) {
        gPrefsDirty = false;
        UpdatePreferences();
    }
    // A block changed in the block editor is shown by the refresh like any other change; its
    // enable state is the editor's to set.
    gBlockDirty = false;
    RefreshFromModel();
}

void VekWndw::UpdatePreferences()
{
    // Every row's warnings and texts may read a changed preference: all are calculated again.
    NoteFieldListInputsChanged();
    // The heel names come from the current beam. The wedge orientation menu is refilled only when
    // its rows differ from them, and it keeps its selected row.
    UpdateWedgeOrientations();
    UpdateFieldRxListHeadings();
}

// Without a setup or a patient this returns early, so the previous title stays as it was.
void VekWndw::UpdateWindowTitle(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pPatient)
        return;
    // The name of the patient's file (its folder is the desktop's to show, from the file path)
    // and the program's one name, the program's name alone before the first save; "[*]" is
    // where the unsaved-changes mark goes.
    const QString &path = setup->pPatient->fileName;
    setWindowFilePath(path);
    // For a saved path ending in plan.vek, the title is "plan.vek[*] - " followed by kProgramName.
    // Qt shows its modified mark in place of [*] only while the window is marked modified.
    setWindowTitle(path.isEmpty()
                       ? kProgramName + QStringLiteral("[*]")
                       : QFileInfo(path).fileName() + QStringLiteral("[*] - ") + kProgramName);
    // A clean file drops the mark, and a dirty one shows it.
    setWindowModified(gPatientFileDirty);
}

bool VekWndw::event(QEvent *event)
{
    // The base class handles every event first, and its result is returned unchanged, so the
    // refresh never marks an event as handled.
    const bool handled = QMainWindow::event(event);
    // While m_opened is false, activations are ignored and Event_Open does the first fill.
    if (event->type() == QEvent::WindowActivate && m_opened)
        Event_Activate();
    return handled;
}

void VekWndw::HelpButton_Action(PushButton *)
{
    // ShowHelp is static, so the help window needs nothing from this window.
    VekHelpWndw::ShowHelp();
}

// Builds the list that ties controls to handlers by control name and event name. An event left out
// of the list does not reach its handler through this list, even though a method for it exists.
std::vector<FormBinding> VekWndw::Bindings()
{
    std::vector<FormBinding> bindings{
        TARSEL_ON(VekWndw, ModalityTabPanel, Change),
        TARSEL_ON(VekWndw, LinacMenu, Change),
        TARSEL_ON(VekWndw, PEnergyMenu, Change),
        TARSEL_ON(VekWndw, EEnergyMenu, Change),
        TARSEL_ON(VekWndw, EConeMenu, Change),
        TARSEL_ON(VekWndw, PSADBtn, Action),
        TARSEL_ON(VekWndw, PSSDBtn, Action),
        TARSEL_ON(VekWndw, PSSDField, TextChange),
        TARSEL_ON(VekWndw, PSSDArrows, Down),
        TARSEL_ON(VekWndw, PSSDArrows, Up),
        TARSEL_ON(VekWndw, PSymBtn, Action),
        TARSEL_ON(VekWndw, PAsymBtn, Action),
        TARSEL_ON(VekWndw, PFieldLock, Action),
        TARSEL_ON(VekWndw, PX1, TextChange),
        TARSEL_ON(VekWndw, PX2, TextChange),
        TARSEL_ON(VekWndw, PY1, TextChange),
        TARSEL_ON(VekWndw, PY2, TextChange),
        TARSEL_ON(VekWndw, PFSX1arrows, Down),
        TARSEL_ON(VekWndw, PFSX1arrows, Up),
        TARSEL_ON(VekWndw, PFSX2arrows, Down),
        TARSEL_ON(VekWndw, PFSX2arrows, Up),
        TARSEL_ON(VekWndw, PFSY1arrows, Down),
        TARSEL_ON(VekWndw, PFSY1arrows, Up),
        TARSEL_ON(VekWndw, PFSY2arrows, Down),
        TARSEL_ON(VekWndw, PFSY2arrows, Up),
        TARSEL_ON(VekWndw, PFSatIsoBtn, Action),
        TARSEL_ON(VekWndw, PFSatSSDBtn, Action),
        TARSEL_ON(VekWndw, PFSatDistBtn, Action),
        TARSEL_ON(VekWndw, PFSatDistField, TextChange),
        TARSEL_ON(VekWndw, PFSatDistArrows, Down),
        TARSEL_ON(VekWndw, PFSatDistArrows, Up),
        TARSEL_ON(VekWndw, PRateMenu, Change),
        TARSEL_ON(VekWndw, PUserFactorField, TextChange),
        TARSEL_ON(VekWndw, PUDFArrows, Down),
        TARSEL_ON(VekWndw, PUDFArrows, Up),
        TARSEL_ON(VekWndw, PBolus, TextChange),
        TARSEL_ON(VekWndw, PBolusArrows, Down),
        TARSEL_ON(VekWndw, PBolusArrows, Up),
        TARSEL_ON(VekWndw, PGantryField, TextChange),
        TARSEL_ON(VekWndw, PCollimatorField, TextChange),
        TARSEL_ON(VekWndw, PTableField, TextChange),
        TARSEL_ON(VekWndw, PGantryArrows, Down),
        TARSEL_ON(VekWndw, PGantryArrows, Up),
        TARSEL_ON(VekWndw, PCollimatorArrows, Down),
        TARSEL_ON(VekWndw, PCollimatorArrows, Up),
        TARSEL_ON(VekWndw, PTableArrows, Down),
        TARSEL_ON(VekWndw, PTableArrows, Up),
        TARSEL_ON(VekWndw, PAnglesInitBtn, Action),
        TARSEL_ON(VekWndw, POrientationMenu, Change),
        TARSEL_ON(VekWndw, RxResultCanvas, Paint),
        TARSEL_ON(VekWndw, RxTPSMU, TextChange),
        TARSEL_ON(VekWndw, TPSEnableBtn, Action),
        TARSEL_ON(VekWndw, fieldMenu, Open),
        TARSEL_ON(VekWndw, fieldMenu, Change),
        TARSEL_ON(VekWndw, LinacCanvas, Paint),
        TARSEL_ON(VekWndw, RxDose, TextChange),
        TARSEL_ON(VekWndw, RxDoseArrows, Down),
        TARSEL_ON(VekWndw, RxDoseArrows, Up),
        TARSEL_ON(VekWndw, RxIsodoseBtn, Action),
        TARSEL_ON(VekWndw, RxIsodose, TextChange),
        TARSEL_ON(VekWndw, RxIsodoseArrows, Down),
        TARSEL_ON(VekWndw, RxIsodoseArrows, Up),
        TARSEL_ON(VekWndw, RxDepthBtn, Action),
        TARSEL_ON(VekWndw, RxDmaxBtn, Action),
        TARSEL_ON(VekWndw, RxPhysDepth, TextChange),
        TARSEL_ON(VekWndw, RxPhysDepthArrows, Down),
        TARSEL_ON(VekWndw, RxPhysDepthArrows, Up),
        TARSEL_ON(VekWndw, RxCalcDepth, TextChange),
        TARSEL_ON(VekWndw, RxCalcDepthArrows, Down),
        TARSEL_ON(VekWndw, RxCalcDepthArrows, Up),
        TARSEL_ON(VekWndw, RxDepthSyncBtn, Action),
        TARSEL_ON(VekWndw, HelpButton, Action),
        TARSEL_ON(VekWndw, PDDBtn, Action),
        TARSEL_ON(VekWndw, PBlockShapeBtn, Action),
        TARSEL_ON(VekWndw, EBlockShapeBtn, Action),
        TARSEL_ON(VekWndw, EGraphCanvas, Paint),
        TARSEL_ON(VekWndw, EGraphCanvas, MouseDown),
        TARSEL_ON(VekWndw, PWedgeMenu, Change),
        TARSEL_ON(VekWndw, PDynamicMenu, Change),
        TARSEL_ON(VekWndw, PTraysMenu, Change),
        TARSEL_ON(VekWndw, PMiscMenu, Change),
        TARSEL_ON(VekWndw, PWedgeOrientationMenu, Change),
        TARSEL_ON(VekWndw, PWedgeOrientationMenu, Open),
        TARSEL_ON(VekWndw, PEDWAngleMenu, Change),
        TARSEL_ON(VekWndw, PEDWAngleMenu, Open),
        TARSEL_ON(VekWndw, PTrayPicture, Paint),
        TARSEL_ON(VekWndw, PMiscPicture, Paint),
        TARSEL_ON(VekWndw, PEnergyPicture, Paint),
        TARSEL_ON(VekWndw, PBlocksMenu, Change),
        TARSEL_ON(VekWndw, PBlockThickness, TextChange),
        TARSEL_ON(VekWndw, PBlockThickArrows, Down),
        TARSEL_ON(VekWndw, PBlockThickArrows, Up),
        TARSEL_ON(VekWndw, PEqFieldBtn, Action),
        TARSEL_ON(VekWndw, PBlockCanvas, Paint),
        TARSEL_ON(VekWndw, EBlockCanvas, Paint),
        TARSEL_ON(VekWndw, EMiscMenu, Change),
        TARSEL_ON(VekWndw, ECutoutMenu, Change),
        // The timer's kind is the window's own timer class; its handler takes it as a timer.
        BindHandler(
            this, QStringLiteral("FieldSizeTimer"), QStringLiteral("Action"),
            &VekWndw::FieldSizeTimer_Action,
            [](QTimer * c) -> auto & { return static_cast<FieldSizeTimerClass *>(c)->Action; }),
    };
    // The patient panel's bindings go after the fixed entries, in the same vector.
    AppendPatientPanelBindings(bindings);
    // The print buttons' bindings are moved in one at a time rather than copied.
    for (FormBinding &binding : PrintButtonBindings(this))
        bindings.push_back(std::move(binding));
    // PatientBtn gets a hand-written binding. If the object with that name is not a BevelButton,
    // the lambda returns false and wires nothing. Otherwise it sets the button's Action straight
    // to ShowPatientWindow.
    bindings.push_back(
        {QStringLiteral("PatientBtn"), QStringLiteral("Action"), [](QObject *object) {
             auto *button = qobject_cast<BevelButton *>(object);
             if (!button)
                 return false;
             button->Action = ShowPatientWindow;
             return true;
         }});
    // The vector is returned whole, in the order it was built: the fixed entries, then the patient
    // panel, then the print buttons, then PatientBtn.
    return bindings;
}

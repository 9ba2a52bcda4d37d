#include "ui/main/VekWndw.h"

#include "core/EditFlags.h"
#include "platform/AppVersion.h"
#include "ui/commands/MenuBars.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/MainWindowLinkSetup.h"
#include "ui/print/PrintMenuCommands.h"

#include <QLayout>
#include <QShowEvent>
#include <QTimer>

namespace {

// The field list's column widths in pixels; "*" takes what the others leave.
const char *const kFieldRxListWidths = "50,90,*,40,30,45,45,45,45,50,45,50,90,65,50,50,65";

// Every control that Tab reaches, in the order the user reads the window: the patient panel,
// the field prescription (its top row, then its panels left to right), the field configuration
// (the unit and position, the panels of its left column top to bottom, then the modality pages)
// and the command buttons left to right. The form's tab numbers count within each panel and put
// the field configuration before the patient, Save before everything, the unit and position
// after the panels below them, the TPS check box after the prescription panels, "from skin"
// before "Dmax" and the UDF before the dose rate, so the window sets its own order. A tab panel
// stands for its page tabs.
const char *const kFocusOrder[] = {
    // Patient
    "patientName", "patientID", "doctor",
    // Field prescription
    "fieldMenu", "fieldName", "TPSEnableBtn", "RxTPSMU", "FieldRxList", "RxDose", "RxIsodoseBtn",
    "RxIsodose", "RxDmaxBtn", "RxDepthBtn", "RxPhysDepth", "RxCalcDepth", "RxDepthSyncBtn",
    "RxCentralRayBtn", "RxOffAxisBtn", "RxOffAxisX", "RxOffAxisY",
    // Field configuration: unit, position and the panels of the left column
    "LinacMenu", "POrientationMenu", "PSADBtn", "PSSDBtn", "PSSDField", "PBolus", "PSymBtn",
    "PAsymBtn", "PFieldLock", "PX1", "PX2", "PY1", "PY2", "PFSatIsoBtn", "PFSatSSDBtn",
    "PFSatDistBtn", "PFSatDistField", "PGantryField", "PCollimatorField", "PTableField",
    "PRateMenu", "PUserFactorField",
    // Field configuration: the modality pages, photon then electron
    "ModalityTabPanel", "PEnergyMenu", "PEqFieldBtn", "PBlocksMenu", "PBlockThickness",
    "PWedgeMenu", "PWedgeOrientationMenu", "PDynamicMenu", "PEDWAngleMenu", "PTraysMenu",
    "PMiscMenu", "EEnergyMenu", "EConeMenu", "ECutoutMenu", "EMiscMenu",
    // Commands
    "PageSetupButton", "PreviewBtn", "PrintButton", "PrintAllBtn", "PDDBtn", "HelpButton",
    "OpenButton", "SaveButton"};

} // namespace

VekWndw::VekWndw()
{
    InstallMainWindowLink();
    Layout();
    CreateControls();
    // The field list is a chooser: it takes focus when clicked, never by Tab, so walking the
    // form with Tab can neither stop in it nor change the current field.
    FieldRxList()->setFocusPolicy(Qt::ClickFocus);
    ApplyFocusOrder();
    RegisterIsodoseCommand(this);
}

VekWndw *VekWndw::Instance()
{
    static QPointer<VekWndw> instance;
    if (!instance) {
        instance = new VekWndw;
        instance->setAttribute(Qt::WA_DeleteOnClose);
        instance->show();
    }
    return instance;
}

void VekWndw::Layout()
{
    // A fixed-size document window: close and minimise, no maximise or full screen.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(kProgramName);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("VekWndwContent"));
    m_content->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(m_content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QHash<QString, bool *> VekWndw::FormFlags()
{
    QHash<QString, bool *> flags = UserEditFlagsByName();
    for (auto [name, flag] : {std::pair{"patientNameDirty", &patientNameDirty},
                              {"PFSatDirty", &PFSatDirty},
                              {"EFSatDirty", &EFSatDirty},
                              {"doctorNameDirty", &doctorNameDirty},
                              {"fieldLabelPopupDirty", &fieldLabelPopupDirty},
                              {"doctorPopupDirty", &doctorPopupDirty},
                              {"EDWAngleDirty", &EDWAngleDirty},
                              {"patientDisclosureDirty", &patientDisclosureDirty},
                              {"tpsEnableDirty", &tpsEnableDirty}})
        flags.insert(QLatin1String(name), flag);
    return flags;
}

void VekWndw::CreateControls()
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/VekWndw.form"), FormFlags());
    FormBuilder builder(m_content, m_registry, [](QWidget *window) {
        auto *timer = new FieldSizeTimerClass(window);
        timer->_SetWindow(window);
        return timer;
    });
    m_unbound = builder.BuildForm(form, Bindings());
    if (!m_unbound.isEmpty())
        qWarning("VekWndw.form: events without a handler: %s",
                 qPrintable(m_unbound.join(QLatin1Char(' '))));
    // Each radio button and tab sets a value of the current field: choosing the one on sets
    // its value as surely as choosing another (a value a file did not give is then the user's).
    for (RadioButton *button : m_content->findChildren<RadioButton *>())
        button->choosesShownValue = true;
    for (TabPanel *panel : m_content->findChildren<TabPanel *>())
        panel->choosesShownValue = true;
    // Of the menus, those whose value a file that lost it reads as one of their rows (0, the
    // first): the others then show no row of theirs, and some undo work when chosen again (a
    // cone chosen clears the cutout).
    for (PopupMenu *menu : {POrientationMenu(), PWedgeOrientationMenu()})
        menu->choosesShownValue = true;
    InstallPrintCommands(this);
    InstallPatientCommands();
    FieldSizeTimer()->setSingleShot(false);
    FieldSizeTimer()->setInterval(2000);
    FieldSizeTimer()->start();
}

void VekWndw::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        RunControlOpenEvents();
        Event_Open();
        m_opened = true;
    }
}

void VekWndw::ApplyFocusOrder()
{
    QWidget *previous = nullptr;
    for (const char *name : kFocusOrder) {
        QObject *control = FindControl(QLatin1String(name));
        QWidget *widget = qobject_cast<QWidget *>(control);
        if (auto *panel = qobject_cast<TabPanel *>(control))
            widget = panel->Tabs();
        if (!widget)
            throw FormError(std::string("VekWndw focus order: no control ") + name);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// The controls' Open events run once, in creation order, when the window first opens.
void VekWndw::RunControlOpenEvents()
{
    for (PopupMenu *menu : {PWedgeOrientationMenu(), PEDWAngleMenu(), fieldMenu()})
        if (menu && menu->Open)
            menu->Open();
}

#define TARSEL_MENU_ACCESSOR(Name)                                                                 \
    QAction *VekWndw::Name() const                                                                 \
    {                                                                                              \
        return MenuBar1().Item(QStringLiteral(#Name));                                             \
    }
VEKWNDW_MENU_ITEMS(TARSEL_MENU_ACCESSOR)
#undef TARSEL_MENU_ACCESSOR

// Every accessor looks its control up by name at each call; nothing is cached.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *VekWndw::Name() const                                                                    \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
VEKWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

void VekWndw::InitFieldRxList()
{
    ListBox *list = FieldRxList();
    if (!list)
        return;
    for (int column = 0; column < list->columnCount(); ++column)
        list->SetColumnType(column, column == 3 || column == 4 ? ListBox::ColumnType::CheckBox
                                                               : ListBox::ColumnType::Text);
    list->SetColumnWidths(QString::fromLatin1(kFieldRxListWidths));
    list->DeleteAllRows();
    for (int row = 1; row <= 16; ++row)
        list->AddRow(QString::number(row));
}

#include "ui/prefs/PrefWndw1.h"

#include "core/EditFlags.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "platform/AppVersion.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "settings/PreferenceFile.h"
#include "settings/SettingsFolder.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ImageWell.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/Pictures.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/prefs/PrefFill.h"
#include "ui/prefs/PrefNumberFields.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>

namespace {

const QString kPreferenceFileName = QStringLiteral("VekPrefs");

// Row heights of the lists, pixels.
constexpr int kPaneListRowHeight = 20;
constexpr int kStaffListRowHeight = 18;

// Column widths of the staff lists (Name, Email, Schedule, Address), pixels.
const char *const kStaffListWidths = "100,40,60,265";

QPointer<PrefWndw1> &TheWindow()
{
    static QPointer<PrefWndw1> window;
    return window;
}

int ClampPane(int32_t pane)
{
    return pane >= 0 && pane < PrefWndw1::kPaneCount ? int(pane) : 0;
}

} // namespace

PrefWndw1::PrefWndw1(QWidget *parent) : QDialog(parent)
{
    Layout();
    CreateControls();
    Event_Open();
    // A statement that lost the server closes the connection; the status line says so at once,
    // not only after the next Connect.
    SetConnectionClosedSink([window = QPointer<PrefWndw1>(this)] {
        if (window)
            window->ShowConnection();
    });
}

PrefWndw1::~PrefWndw1()
{
    for (TextField *field : findChildren<TextField *>())
        field->LostFocus = nullptr;
    for (TextArea *area : findChildren<TextArea *>())
        area->LostFocus = nullptr;
}

PrefWndw1 *PrefWndw1::Instance(QWidget *parent)
{
    QPointer<PrefWndw1> &window = TheWindow();
    if (!window)
        window = new PrefWndw1(parent);
    return window;
}

PrefWndw1 *PrefWndw1::Existing()
{
    return TheWindow();
}

PrefWndw1::ListPaneHooks &PrefWndw1::ListPanes()
{
    static ListPaneHooks hooks;
    return hooks;
}

void PrefWndw1::CloseExisting()
{
    if (PrefWndw1 *window = Existing())
        window->DoClose();
}

void PrefWndw1::ShowModal()
{
    ShowWhatChangedMeanwhile();
    TakeSnapshot();
    exec();
}

void PrefWndw1::ShowWhatChangedMeanwhile()
{
    // A confirmed page set-up sets the margins while the window is hidden; what the window left
    // is stored (OK) or undone (Cancel), so nothing typed is lost here.
    for (const char *control : {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"})
        ShowNumberField(QLatin1String(control));
    if (ListPanes().show)
        ListPanes().show(*this);
}

void PrefWndw1::SavePanePictures(const QString &folder)
{
    for (int pane = 0; pane < kPaneCount; ++pane) {
        ShowPane(ListBox1(), PagePanel1(), pane);
        grab().save(QDir(folder).filePath(QStringLiteral("prefs-%1.png").arg(pane)));
    }
    ShowPane(ListBox1(), PagePanel1(), ClampPane(gPrefsListIndex));
}

void PrefWndw1::Layout()
{
    // A fixed-size window without close, zoom or minimise controls: it is left only through OK
    // or Cancel. It is modal to the whole program, not a sheet of the main window: Cancel puts
    // back the preferences as they were when it opened, so nothing else (a Page Setup, the
    // patient window's transfer-log box, the Preferences command of another window) may change
    // them while it is open.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kProgramName + QStringLiteral(" Preferences"));
    KeepOnMainScreen(this, Placement::RememberInSession);
    setSizeGripEnabled(false);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("PrefWndw1Content"));
    m_content->setGeometry(0, 0, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, kContentHeight);
}

std::vector<std::pair<const char *, bool *>> PrefWndw1::OwnFlags()
{
    return {
        {"X1NameDirty", &X1NameDirty},
        {"X2NameDirty", &X2NameDirty},
        {"Y1NameDirty", &Y1NameDirty},
        {"Y2NameDirty", &Y2NameDirty},
        {"XNameDirty", &XNameDirty},
        {"YNameDirty", &YNameDirty},
        {"WedgeRightDirty", &WedgeRightDirty},
        {"WedgeLeftDirty", &WedgeLeftDirty},
        {"WedgeInDirty", &WedgeInDirty},
        {"WedgeOutDirty", &WedgeOutDirty},
        {"RxDoseDirty", &RxDoseDirty},
        {"isodoseDirty", &isodoseDirty},
        {"isodoseEnableDirty", &isodoseEnableDirty},
        {"unusedNameDirty", &unusedNameDirty},
        {"autoDeleteDirty", &autoDeleteDirty},
        {"updatesTimeoutDirty", &updatesTimeoutDirty},
        {"checkUpdatesDirty", &checkUpdatesDirty},
        {"beamDataFolderDirty", &beamDataFolderDirty},
        {"patientFolderDirty", &patientFolderDirty},
        {"databaseFileDirty", &databaseFileDirty},
        {"autoDeleteDaysDirty", &autoDeleteDaysDirty},
        {"machineShowAltNamesDirty", &machineShowAltNamesDirty},
        {"recentPatientsDirty", &recentPatientsDirty},
        {"defaultLinacMenuDirty", &defaultLinacMenuDirty},
        {"defaultPEnergyMenuDirty", &defaultPEnergyMenuDirty},
        {"defaultEEnergyMenuDirty", &defaultEEnergyMenuDirty},
        {"defaultRateMenuDirty", &defaultRateMenuDirty},
        {"clinicNameDirty", &clinicNameDirty},
        {"billingCodeDirty", &billingCodeDirty},
        {"databaseHostDirty", &databaseHostDirty},
        {"databasePortDirty", &databasePortDirty},
        {"databaseUsernameDirty", &databaseUsernameDirty},
        {"databasePasswordDirty", &databasePasswordDirty},
        {"databaseNameDirty", &databaseNameDirty},
        {"databaseTimeoutDirty", &databaseTimeoutDirty},
        {"addressDirty", &addressDirty},
        {"loginDirty", &loginDirty},
        {"passwordDirty", &passwordDirty},
        {"pathDirty", &pathDirty},
        {"institutionDirty", &institutionDirty},
        {"institutionFilenameDirty", &institutionFilenameDirty},
        {"patientDirty", &patientDirty},
        {"patientFilenameDirty", &patientFilenameDirty},
        {"planDirty", &planDirty},
        {"planTrialFilenameDirty", &planTrialFilenameDirty},
        {"planSetupFilenameDirty", &planSetupFilenameDirty},
        {"planInfoFilenameDirty", &planInfoFilenameDirty},
        {"timeoutDirty", &timeoutDirty},
        {"doctorsSQLDirty", &doctorsSQLDirty},
        {"residentsSQLDirty", &residentsSQLDirty},
        {"plannersSQLDirty", &plannersSQLDirty},
        {"fieldLabelsSQLDirty", &fieldLabelsSQLDirty},
        {"databaseMenuDirty", &databaseMenuDirty},
    };
}

QHash<QString, bool *> PrefWndw1::FormFlags()
{
    QHash<QString, bool *> flags = UserEditFlagsByName();
    for (const auto &[name, flag] : OwnFlags())
        flags.insert(QLatin1String(name), flag);
    return flags;
}

void PrefWndw1::CreateControls()
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/PrefWndw1.form"), FormFlags());
    FormBuilder builder(m_content, m_registry);
    m_unbound = builder.BuildForm(form, Bindings());
    if (!m_unbound.isEmpty())
        qInfo("PrefWndw1.form: %lld events have no handler yet", qlonglong(m_unbound.size()));

    // Return presses OK; Escape is the dialog's own Cancel (reject).
    OKBtn()->setDefault(true);
    // A text is never cut or refused while typed or pasted: OK and Save Preferences say which
    // texts are too long for the preference file to keep.
    for (QObject *control : std::as_const(m_registry)) {
        if (auto *area = qobject_cast<TextArea *>(control)) {
            // Every area holds one path: a line break would make it name no folder or file.
            area->SetLineBreaksAllowed(false);
        }
    }

    for (ListBox *list :
         {ListBox1(), doctorsList(), residentsList(), plannersList(), fieldLabelsList()})
        list->setShowGrid(false);
    ListBox *panes = ListBox1();
    panes->verticalHeader()->setDefaultSectionSize(kPaneListRowHeight);
    panes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panes->SetColumnWidths(QStringLiteral("*"));
    for (ListBox *staff : {doctorsList(), residentsList(), plannersList()}) {
        staff->verticalHeader()->setDefaultSectionSize(kStaffListRowHeight);
        staff->SetColumnWidths(QString::fromLatin1(kStaffListWidths));
        // A long name or address widens its column rather than being cut short.
        staff->SetFitColumnsToTexts(true);
    }
    fieldLabelsList()->verticalHeader()->setDefaultSectionSize(kStaffListRowHeight);
    fieldLabelsList()->SetColumnWidths(QStringLiteral("*"));

    if (const auto logo = VekLogo32x32())
        ImageWell1()->SetImage(*logo);

    // The staff lists, the field labels and the database connection are served by the database
    // subsystem; until it has installed its part, their commands stay disabled, so no control
    // offers a choice that nothing would carry out.
    const bool served = bool(ListPanes().refill);
    for (QWidget *control : std::initializer_list<QWidget *>{
             doctorsList(),           DoctorsAddBtn(),          DoctorDeleteBtn(),
             DoctorsSortBtn(),        DoctorsSaveBtn(),         CopyDoctorsButton(),
             doctorsSQLCheckBox(),    residentsList(),          ResidentsAddBtn(),
             ResidentsDeleteBtn(),    ResidentsSortBtn(),       ResidentsSaveBtn(),
             CopyResidentsButton(),   residentsSQLCheckBox(),   plannersList(),
             PlannersAddBtn(),        PlannersDeleteBtn(),      PlannersSortBtn(),
             PlannersSaveBtn(),       CopyPlannersButton(),     plannersSQLCheckBox(),
             fieldLabelsList(),       FieldLabelsAddBtn(),      FieldLabelsSaveBtn(),
             CopyFieldLabelsButton(), FieldLabelsSQLCheckBox(), DatabaseMenu(),
             DatabaseConnectBtn(),    databaseBrowseBtn()})
        control->setEnabled(served);
}

std::vector<FormBinding> PrefWndw1::Bindings()
{
    std::vector<FormBinding> bindings = {
        TARSEL_ON(PrefWndw1, OKBtn, Action),
        TARSEL_ON(PrefWndw1, CancelBtn, Action),
        TARSEL_ON(PrefWndw1, SavePrefsBtn, Action),
        TARSEL_ON(PrefWndw1, InitPrefsBtn, Action),
        TARSEL_ON(PrefWndw1, ReloadPrefsBtn, Action),
        TARSEL_ON(PrefWndw1, ImageWell1, MouseDown),
        TARSEL_ON(PrefWndw1, ListBox1, Change),
        TARSEL_ON(PrefWndw1, defaultLinacMenu, Change),
        TARSEL_ON(PrefWndw1, unusedName, TextChange),
        TARSEL_ON(PrefWndw1, beamDataBrowseBtn, Action),
        TARSEL_ON(PrefWndw1, patientBrowseBtn, Action),
        TARSEL_ON(PrefWndw1, beamDataFolder, TextChange),
        TARSEL_ON(PrefWndw1, patientFolder, TextChange),
        TARSEL_ON(PrefWndw1, UpdatesCheckbox, Action),
        TARSEL_ON(PrefWndw1, autoDeleteCheckbox, Action),
        TARSEL_ON(PrefWndw1, jawX1name, TextChange),
        TARSEL_ON(PrefWndw1, jawX2name, TextChange),
        TARSEL_ON(PrefWndw1, jawY1name, TextChange),
        TARSEL_ON(PrefWndw1, jawY2name, TextChange),
        TARSEL_ON(PrefWndw1, jawXname, TextChange),
        TARSEL_ON(PrefWndw1, jawYname, TextChange),
        TARSEL_ON(PrefWndw1, wedgeX1name, TextChange),
        TARSEL_ON(PrefWndw1, wedgeX2name, TextChange),
        TARSEL_ON(PrefWndw1, wedgeY1name, TextChange),
        TARSEL_ON(PrefWndw1, wedgeY2name, TextChange),
        TARSEL_ON(PrefWndw1, machineShowAltNames, Action),
        TARSEL_ON(PrefWndw1, DoctorsAddBtn, Action),
        TARSEL_ON(PrefWndw1, DoctorDeleteBtn, Action),
        TARSEL_ON(PrefWndw1, DoctorsSortBtn, Action),
        TARSEL_ON(PrefWndw1, DoctorsSaveBtn, Action),
        TARSEL_ON(PrefWndw1, CopyDoctorsButton, Action),
        TARSEL_ON(PrefWndw1, doctorsSQLCheckBox, Action),
        TARSEL_ON(PrefWndw1, ResidentsAddBtn, Action),
        TARSEL_ON(PrefWndw1, ResidentsDeleteBtn, Action),
        TARSEL_ON(PrefWndw1, ResidentsSortBtn, Action),
        TARSEL_ON(PrefWndw1, ResidentsSaveBtn, Action),
        TARSEL_ON(PrefWndw1, CopyResidentsButton, Action),
        TARSEL_ON(PrefWndw1, residentsSQLCheckBox, Action),
        TARSEL_ON(PrefWndw1, PlannersAddBtn, Action),
        TARSEL_ON(PrefWndw1, PlannersDeleteBtn, Action),
        TARSEL_ON(PrefWndw1, PlannersSortBtn, Action),
        TARSEL_ON(PrefWndw1, PlannersSaveBtn, Action),
        TARSEL_ON(PrefWndw1, CopyPlannersButton, Action),
        TARSEL_ON(PrefWndw1, plannersSQLCheckBox, Action),
        TARSEL_ON(PrefWndw1, FieldLabelsAddBtn, Action),
        TARSEL_ON(PrefWndw1, FieldLabelsDeleteBtn, Action),
        TARSEL_ON(PrefWndw1, FieldLabelsMoveUpBtn, Action),
        TARSEL_ON(PrefWndw1, FieldLabelsMoveDownBtn, Action),
        TARSEL_ON(PrefWndw1, FieldLabelsSaveBtn, Action),
        TARSEL_ON(PrefWndw1, CopyFieldLabelsButton, Action),
        TARSEL_ON(PrefWndw1, FieldLabelsSQLCheckBox, Action),
        TARSEL_ON(PrefWndw1, DatabaseMenu, Change),
        TARSEL_ON(PrefWndw1, DatabaseConnectBtn, Action),
        TARSEL_ON(PrefWndw1, databaseFile, TextChange),
        TARSEL_ON(PrefWndw1, databaseBrowseBtn, Action),
    };
#define TARSEL_BIND_NUMBER(Name)                                                                   \
    bindings.push_back(TARSEL_ON(PrefWndw1, Name, TextChange));                                    \
    bindings.push_back(TARSEL_ON(PrefWndw1, Name, LostFocus));
    PREFWNDW1_NUMBER_FIELDS(TARSEL_BIND_NUMBER)
#undef TARSEL_BIND_NUMBER
#define TARSEL_BIND_ISODOSE(N)                                                                     \
    bindings.push_back(TARSEL_ON(PrefWndw1, Isodose##N, TextChange));                              \
    bindings.push_back(TARSEL_ON(PrefWndw1, Isodose##N, LostFocus));                               \
    bindings.push_back(TARSEL_ON(PrefWndw1, IsodoseEnable##N, Action));                            \
    bindings.push_back(TARSEL_ON(PrefWndw1, IsodoseColor##N, Paint));                              \
    bindings.push_back(TARSEL_ON(PrefWndw1, IsodoseColor##N, MouseDown));
    PREFWNDW1_ISODOSE_ROWS(TARSEL_BIND_ISODOSE)
#undef TARSEL_BIND_ISODOSE
    return bindings;
}

// Every accessor looks its control up by name at each call; nothing is cached.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *PrefWndw1::Name() const                                                                  \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
PREFWNDW1_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

// ---- Life cycle ----

void PrefWndw1::Event_Open()
{
    Init();
    Refill();
}

void PrefWndw1::Init()
{
    // The window's own flags only: the angle, margin and proximity flags are globals.
    for (const auto &[name, flag] : OwnFlags())
        *flag = false;

    // The Email column of the staff lists is a check box.
    for (ListBox *staff : {doctorsList(), residentsList(), plannersList()})
        staff->SetColumnType(1, ListBox::ColumnType::CheckBox);

    gPrefsListIndex = ClampPane(gPrefsListIndex);
    ShowPane(ListBox1(), PagePanel1(), gPrefsListIndex);
}

void PrefWndw1::DoClose()
{
    if (ListPanes().readBack)
        ListPanes().readBack(*this);
    // At quit no message can be answered: each typed number in its range is stored, the others
    // leave their preference as it was.
    for (const PrefNumberField &entry : PrefNumberFields())
        if (m_typedNumbers.contains(entry.control))
            StoreTypedNumber(entry.control);
    ReadPreferencesFields();
    GetPinnacleValues();
    gPrefsDirty = true;
}

void PrefWndw1::TakeSnapshot()
{
    // Cancel goes back to the stored password, never to the preference file's placeholder.
    PlanningServerPassword();
    if (gPrefs && gSavePrefs)
        gSavePrefs->Copy(*gPrefs);
}

void PrefWndw1::reject()
{
    CancelBtn_Action(CancelBtn());
}

// ---- Window-level handlers ----

bool PrefWndw1::TextsFit()
{
    const QStringList overlong = gPrefs ? OverlongPreferenceTexts(*gPrefs) : QStringList();
    if (overlong.isEmpty())
        return true;
    // The window stays open on the text, so the user can shorten it or cancel.
    ReportOverlongPreferenceTexts(overlong);
    return false;
}

void PrefWndw1::OKBtn_Action(PushButton *)
{
    // The window stays open on a number out of its range, so the user can correct or cancel it.
    if (!FinishTyping())
        return;
    ReadPreferencesFields();
    GetPinnacleValues();
    if (!TextsFit())
        return;
    gPrefsDirty = true;
    QDialog::accept();
}

void PrefWndw1::CancelBtn_Action(PushButton *)
{
    if (gPrefs && gSavePrefs)
        gPrefs->Copy(*gSavePrefs);
    Refill();
    QDialog::reject();
}

void PrefWndw1::SavePrefsBtn_Action(PushButton *)
{
    if (!FinishTyping())
        return;
    ReadPreferencesFields();
    GetPinnacleValues();
    if (!TextsFit())
        return;
    if (SettingsFilePath(kPreferenceFileName).isEmpty()) {
        ShowMessage(QStringLiteral("The preferences could not be saved."),
                    QStringLiteral("There is no Preferences folder (") +
                        QDir::toNativeSeparators(PreferencesFolder()) + QStringLiteral(")."),
                    MessageIcon::Stop);
        return;
    }
    // A failed write is reported by the writer, naming the file.
    if (!SavePreferences(true))
        return;
    // What is on disk is now what Cancel goes back to, and what the main window must show.
    TakeSnapshot();
    gPrefsDirty = true;
    ShowVersion();
}

void PrefWndw1::InitPrefsBtn_Action(PushButton *)
{
    if (!gPrefs)
        return;
    gPrefs->Init();
    Refill();
}

void PrefWndw1::ReloadPrefsBtn_Action(PushButton *)
{
    const QString path = SettingsFilePath(kPreferenceFileName);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("The preference file could not be read."),
                    path.isEmpty()
                        ? QStringLiteral("There is no Preferences folder (") +
                              QDir::toNativeSeparators(PreferencesFolder()) + QStringLiteral(").")
                        : QDir::toNativeSeparators(path) +
                              QStringLiteral(": there is no such file."),
                    MessageIcon::Caution);
        return;
    }
    // A file that cannot be read is reported by the loader and changes nothing.
    if (!LoadPreferences(PreferenceLoad::kReload))
        return;
    Refill();
}

bool PrefWndw1::ImageWell1_MouseDown(ImageWell *, int32_t, int32_t)
{
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier;
    if ((QGuiApplication::queryKeyboardModifiers() & all) == all)
        Beep();
    return false;
}

void PrefWndw1::ListBox1_Change(ListBox *list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // A row always stays selected, so one pane is always shown.
    if (rows.isEmpty()) {
        ShowPane(list, PagePanel1(), ClampPane(gPrefsListIndex));
        return;
    }
    gPrefsListIndex = ClampPane(rows.first().row());
    PagePanel1()->SetValue(gPrefsListIndex);
}

// ---- Refill ----

void PrefWndw1::Refill()
{
    InitPrefsLinacMenu();
    UpdatePrefsMenus();
    UpdatePrefsBtns();
    UpdateIsodoses();
    UpdatePrefsStuff();
    if (ListPanes().refill)
        ListPanes().refill(*this);
}

bool PrefWndw1::FinishTyping()
{
    m_leftNumber.clear();
    // In the order of the panes, so the first refused field is the one the user meets first.
    QString refused;
    for (const PrefNumberField &entry : PrefNumberFields())
        if (m_typedNumbers.contains(entry.control) && !StoreTypedNumber(entry.control) &&
            refused.isEmpty())
            refused = entry.control;
    if (refused.isEmpty())
        return true;
    RefuseTypedNumber(refused);
    return false;
}

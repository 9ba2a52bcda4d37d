/*
 * Builds the patient details window and handles the edits in its upper half. One window is built
 * on first use and held by a guarded pointer. It lays itself out, builds its controls from a form
 * file that binds each control event to a handler, connects three repeating poll timers, and fills
 * itself from the current patient. On each activation it follows the open patient again and
 * refills the gender buttons and text boxes from gSetup's patient. Typed text, gender clicks and
 * staff menu choices are written into the patient at gPatientIndex only when TakeFlag succeeds on
 * the matching flag; the patient is then marked edited and the host's refresh hooks run.
 */
#include "ui/patient/PatientWndw.h"

#include "core/DatabaseState.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/PersonClass.h"
#include "database/PersonsListClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "document/ValueWrites.h"
#include "platform/AppVersion.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/WindowPlacement.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

namespace {

// A function-local static QPointer becomes null once the window is deleted, so Instance builds a
// fresh one on its next call instead of returning a dangling pointer.
QPointer<PatientWndw> &TheWindow()
{
    static QPointer<PatientWndw> window;
    return window;
}

} // namespace

PatientWndw::PatientWndw() : QDialog(nullptr)
{
    // The order matters: Layout creates m_content, which CreateControls builds the form into, and
    // Event_Open needs the registered controls the accessors look up.
    Layout();
    CreateControls();
    Event_Open();
}

PatientWndw *PatientWndw::Instance()
{
    QPointer<PatientWndw> &window = TheWindow();
    // The constructor never shows the window, so a new one stays hidden until ShowPatientWindow
    // shows it.
    if (!window)
        window = new PatientWndw();
    return window;
}

PatientWndw *PatientWndw::Existing()
{
    // Unlike Instance, this never builds a window; it returns null when none exists or the last
    // one was deleted.
    return TheWindow();
}

PatientWndwHost &PatientWndw::Host()
{
    // One set of hooks serves every window that Instance builds; Call skips any hook left empty.
    static PatientWndwHost host;
    return host;
}

void PatientWndw::Layout()
{
    // A fixed-size window with close and minimise buttons only; it never blocks the main
    // window, so the patient can be edited beside it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(kProgramName + QStringLiteral(" Patient Details"));
    KeepOnMainScreen(this, Placement::RememberInSession);
    setSizeGripEnabled(false);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("PatientWndwContent"));
    // The content widget and the dialog get the same fixed size, so nothing can be resized.
    m_content->setGeometry(0, 0, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, kContentHeight);
}

QHash<QString, bool *> PatientWndw::FormFlags()
{
    // Starts from the shared user-edit flags and adds this window's own flags under the names the
    // form file uses. QHash::insert replaces an entry of the same name. The pointers point into
    // this object and are valid only while the window lives.
    QHash<QString, bool *> flags = UserEditFlagsByName();
    for (auto [name, flag] : {std::pair{"localFilesDirty", &localFilesDirty},
                              {"FTPStatusDirty", &FTPStatusDirty},
                              {"doctorPopupDirty", &doctorPopupDirty},
                              {"residentPopupDirty", &residentPopupDirty},
                              {"plannerPopupDirty", &plannerPopupDirty},
                              {"physicistPopupDirty", &physicistPopupDirty},
                              {"doctorNameDirty", &doctorNameDirty},
                              {"residentNameDirty", &residentNameDirty},
                              {"plannerNameDirty", &plannerNameDirty},
                              {"physicistNameDirty", &physicistNameDirty},
                              {"patientNameDirty", &patientNameDirty},
                              {"patientIDDirty", &patientIDDirty},
                              {"commentDirty", &commentDirty}})
        flags.insert(QLatin1String(name), flag);
    return flags;
}

std::vector<FormBinding> PatientWndw::Bindings()
{
    // Each entry ties one control event to the handler named control_Event; BuildForm reports any
    // event it could not bind, and that list is logged below.
    return {
        TARSEL_ON(PatientWndw, patientName, TextChange),
        TARSEL_ON(PatientWndw, patientID, TextChange),
        TARSEL_ON(PatientWndw, comment, TextChange),
        TARSEL_ON(PatientWndw, MaleBtn, Action),
        TARSEL_ON(PatientWndw, FemaleBtn, Action),
        TARSEL_ON(PatientWndw, doctor, TextChange),
        TARSEL_ON(PatientWndw, resident, TextChange),
        TARSEL_ON(PatientWndw, physicist, TextChange),
        TARSEL_ON(PatientWndw, planner, TextChange),
        TARSEL_ON(PatientWndw, doctorPopup, ConstructContextualMenu),
        TARSEL_ON(PatientWndw, doctorPopup, ContextualMenuAction),
        TARSEL_ON(PatientWndw, residentPopup, ConstructContextualMenu),
        TARSEL_ON(PatientWndw, residentPopup, ContextualMenuAction),
        TARSEL_ON(PatientWndw, physicistPopup, ConstructContextualMenu),
        TARSEL_ON(PatientWndw, physicistPopup, ContextualMenuAction),
        TARSEL_ON(PatientWndw, plannerPopup, ConstructContextualMenu),
        TARSEL_ON(PatientWndw, plannerPopup, ContextualMenuAction),
        TARSEL_ON(PatientWndw, OKBtn, Action),
        TARSEL_ON(PatientWndw, PinnacleBtn, Action),
        TARSEL_ON(PatientWndw, patientList, MouseDown),
        TARSEL_ON(PatientWndw, patientList, Change),
        TARSEL_ON(PatientWndw, planList, MouseDown),
        TARSEL_ON(PatientWndw, planList, Change),
        TARSEL_ON(PatientWndw, OneBeamBtn, Action),
        TARSEL_ON(PatientWndw, trialList, MouseDown),
        TARSEL_ON(PatientWndw, trialList, Change),
        TARSEL_ON(PatientWndw, AllBeamsBtn, Action),
        TARSEL_ON(PatientWndw, beamList, MouseDown),
        TARSEL_ON(PatientWndw, beamList, Change),
        TARSEL_ON(PatientWndw, localFilesBtn, Action),
        TARSEL_ON(PatientWndw, PinnacleToolBtn, Action),
        TARSEL_ON(PatientWndw, showFTPStatus, Action),
    };
}

// Defines one accessor for each control in PATIENTWNDW_CONTROLS. It looks the control's name up in
// m_registry and casts it with qobject_cast, so an absent name or a control of another type gives
// null.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *PatientWndw::Name() const                                                                \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
PATIENTWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

void PatientWndw::CreateControls()
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/PatientWndw.form"), FormFlags());
    FormBuilder builder(m_content, m_registry);
    const QStringList unbound = builder.BuildForm(form, Bindings());
    if (!unbound.isEmpty())
        qWarning("PatientWndw.form: unbound events %s", qPrintable(unbound.join(u' ')));
    // No button is default or auto-default, so Enter typed in a text box presses none of them; for
    // OK, that press would hide the window.
    for (PushButton *button :
         {OKBtn(), PinnacleBtn(), OneBeamBtn(), AllBeamsBtn(), PinnacleToolBtn()}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Each timer is connected to its handler to repeat every kPollMs once started; none is started
    // here, and Init stops all three.
    const std::pair<QTimer *, void (PatientWndw::*)()> timers[] = {
        {InstitutionTimer(), &PatientWndw::InstitutionTimer_Action},
        {PatientTimer(), &PatientWndw::PatientTimer_Action},
        {TrialTimer(), &PatientWndw::TrialTimer_Action}};
    for (auto [timer, handler] : timers) {
        timer->setSingleShot(false);
        timer->setInterval(kPollMs);
        connect(timer, &QTimer::timeout, this, handler);
    }
    // Column widths as shares of each list's width.
    const std::pair<ListBox *, const char *> widths[] = {{patientList(), "12,12,11,11,18,5,31"},
                                                         {planList(), "8,18,7,14,14,9,9,21"},
                                                         {trialList(), "32,34,34"},
                                                         {beamList(), "21,13,12,12,17,18,7"}};
    for (auto [list, shares] : widths) {
        // Worked example: a trial list 600 pixels wide inside its frames gets shares 32,34,34 as
        // 192,204,204. Integer division truncates each width, and the last entry is then replaced
        // by "*", giving "192,204,*".
        const int usable = list->width() - 2 * list->frameWidth();
        QStringList pixels;
        for (const QString &share : QString::fromLatin1(shares).split(u','))
            pixels << QString::number(usable * share.toInt() / 100);
        pixels.last() = QStringLiteral("*");
        list->SetColumnWidths(pixels.join(u','));
        // What the server sends (a long path, a wedge orientation) widens its column rather
        // than being cut short.
        list->SetFitColumnsToTexts(true);
        list->setShowGrid(false);
        list->verticalHeader()->setDefaultSectionSize(16);
        list->horizontalHeader()->setSectionsClickable(true);
        // A click on a heading sorts by that column, the other way round on a second click.
        connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, list](int column) {
                    const QHeaderView *header = list->horizontalHeader();
                    // A column shown ascending turns descending; any other click sorts ascending.
                    // Three clicks on one heading therefore give ascending, descending, ascending.
                    const bool again = header->sortIndicatorSection() == column &&
                                       header->sortIndicatorOrder() == Qt::AscendingOrder;
                    SortList(list, column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
                });
    }
}

bool PatientWndw::event(QEvent *event)
{
    // Qt handles the event first; a window activation then refreshes every control, and the base
    // result is still returned.
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return result;
}

void PatientWndw::Event_Open()
{
    // Init clears every flag and stops the timers before the check boxes are set from localFiles
    // and the preferences.
    Init();
    ShowChecked(localFilesBtn(), localFiles);
    // With no preferences loaded, the FTP status box shows unchecked.
    ShowChecked(showFTPStatus(), gPrefs && gPrefs->showFTPStatus);
    // The patient list shows the institution file an earlier run left, if any.
    patientListDirty = true;
    UpdatePatientList();
    UpdateTrialListHeading();
    UpdateBeamListHeading();
}

void PatientWndw::Init()
{
    // Every flag ends false and no poll timer is left running, whatever state an earlier use left.
    for (bool *flag : {&patientListDirty, &planListDirty, &trialListDirty, &beamListDirty,
                       &localFilesDirty, &FTPStatusDirty, &trialListClicked, &beamListClicked,
                       &planListClicked, &patientListClicked})
        *flag = false;
    InstitutionTimer()->stop();
    PatientTimer()->stop();
    TrialTimer()->stop();
    for (bool *flag : {&localFiles, &doctorPopupDirty, &residentPopupDirty, &plannerPopupDirty,
                       &doctorNameDirty, &residentNameDirty, &plannerNameDirty, &physicistNameDirty,
                       &physicistPopupDirty, &patientNameDirty, &patientIDDirty, &commentDirty})
        *flag = false;
}

void PatientWndw::Event_Activate()
{
    // The open patient is followed first, so the boxes drop text typed for an earlier patient
    // before being refilled.
    FollowOpenPatient();
    UpdateButtons(gSetup);
    UpdateFields(gSetup);
    UpdateWindow();
}

bool PatientWndw::TakeOpenPatient()
{
    // A negative or out-of-range gPatientIndex gives no patient, and the boxes are then given a
    // null owner.
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    const std::shared_ptr<const PatientOpening> opening = patient ? patient->opening : nullptr;
    for (TextField *box :
         {patientName(), patientID(), comment(), doctor(), resident(), physicist(), planner()})
        box->ShowOwner(patient ? patient->showing : nullptr);
    // The result is false only for the same live opening. A null opening, or a followed one that
    // has expired (lock gives null), counts as a new patient, and m_followed takes the new value.
    if (opening && m_followed.lock() == opening)
        return false;
    m_followed = opening;
    return true;
}

void PatientWndw::FollowOpenPatient()
{
    // The planning lists are emptied only when the open patient really changed, not on every
    // activation.
    if (TakeOpenPatient())
        DropPlanningPatient();
}

void PatientWndw::UpdateButtons(const std::shared_ptr<SetupClass> &setup)
{
    // Without a setup or patient, every control keeps what it shows.
    if (!setup || !setup->pPatient)
        return;
    const int32_t gender = setup->pPatient->gender;
    // A gender other than 0 or 1 shows neither button, which a group of exclusive buttons
    // would not allow.
    for (RadioButton *button : {MaleBtn(), FemaleBtn()})
        button->setAutoExclusive(false);
    ShowChecked(MaleBtn(), gender == 0);
    ShowChecked(FemaleBtn(), gender == 1);
    // Exclusivity comes back only after both states are set, so gender 2, for example, leaves both
    // buttons unchecked while later clicks still switch between them.
    for (RadioButton *button : {MaleBtn(), FemaleBtn()})
        button->setAutoExclusive(true);
    ShowChecked(localFilesBtn(), localFiles);
    ShowChecked(showFTPStatus(), gPrefs && gPrefs->showFTPStatus);
}

void PatientWndw::UpdateFields(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pPatient)
        return;
    // The boxes are filled from gSetup's patient, not from CurrentPatient; the host then refreshes
    // the main window's name, ID and doctor.
    const std::shared_ptr<PatientClass> &p = setup->pPatient;
    ShowText(patientName(), p->name);
    ShowText(patientID(), p->id);
    ShowText(comment(), p->comment);
    ShowText(doctor(), p->doctor);
    ShowText(resident(), p->resident);
    ShowText(physicist(), p->physicist);
    ShowText(planner(), p->planner);
    Call(Host().updatePatientName);
    Call(Host().updatePatientID);
    Call(Host().updateDoctor);
}

void PatientWndw::UpdateWindow()
{
    update();
}

void PatientWndw::OKBtn_Action(PushButton *)
{
    // OK only hides the window; its state stays, and Instance returns the same window next time.
    hide();
}

void PatientWndw::Call(const std::function<void()> &hook) const
{
    // An empty hook is skipped, so a host that installs only some hooks still works.
    if (hook)
        hook();
}

std::shared_ptr<PatientClass> PatientWndw::CurrentPatient() const
{
    // Every edit handler gets null here when no patient is open, and then stores nothing.
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

// ---- Identity ----

namespace {

// Stores a typed identity text; false when the change did not come from the user.
bool StoreIdentity(TextField *control, bool &flag, QString PatientClass::*member,
                   const std::shared_ptr<PatientClass> &patient)
{
    // The flag is tested before the patient, so TakeFlag runs even when no patient is open. The
    // member pointer picks the patient field to write.
    if (!TakeFlag(flag) || !patient)
        return false;
    (*patient).*member = control->text();
    MarkPatientEdited(*patient);
    return true;
}

} // namespace

void PatientWndw::patientName_TextChange(TextField *control)
{
    // A name edit refreshes the main window's name and its summary.
    if (!StoreIdentity(control, patientNameDirty, &PatientClass::name, CurrentPatient()))
        return;
    Call(Host().updatePatientName);
    Call(Host().updateSummary);
}

void PatientWndw::patientID_TextChange(TextField *control)
{
    // An ID edit refreshes the main window's ID and its summary.
    if (!StoreIdentity(control, patientIDDirty, &PatientClass::id, CurrentPatient()))
        return;
    Call(Host().updatePatientID);
    Call(Host().updateSummary);
}

void PatientWndw::comment_TextChange(TextField *control)
{
    // A comment appears only in the summary, so only that is refreshed.
    if (!StoreIdentity(control, commentDirty, &PatientClass::comment, CurrentPatient()))
        return;
    Call(Host().updateSummary);
}

void PatientWndw::ApplyGender(RadioButton *control, int32_t gender)
{
    // The button that was cleared by the click reports too; only the chosen one acts.
    if (!control->isChecked() || !TakeFlag(gGenderDirty))
        return;
    // Both gender buttons share the global gGenderDirty flag; after the store, UpdateButtons
    // redraws both from gSetup's patient.
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    if (!patient)
        return;
    patient->gender = gender;
    MarkPatientEdited(*patient);
    UpdateButtons(gSetup);
    Call(Host().updateSummary);
    UpdateWindow();
}

void PatientWndw::MaleBtn_Action(RadioButton *control)
{
    // Gender 0 is male and 1 is female, the same codes UpdateButtons checks.
    ApplyGender(control, 0);
}

void PatientWndw::FemaleBtn_Action(RadioButton *control)
{
    ApplyGender(control, 1);
}

// ---- Staff ----

void PatientWndw::StoreStaff(TextField *field, bool &flag, QString PatientClass::*member,
                             bool isDoctor)
{
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    // As in StoreIdentity, the flag is taken even when there is no patient; isDoctor adds the main
    // window's doctor refresh.
    if (!TakeFlag(flag) || !patient)
        return;
    (*patient).*member = field->text();
    // A typed staff name is a change of the patient like any other, so it is saved.
    MarkPatientEdited(*patient);
    if (isDoctor)
        Call(Host().updateDoctor);
    Call(Host().updateSummary);
}

void PatientWndw::doctor_TextChange(TextField *control)
{
    StoreStaff(control, doctorNameDirty, &PatientClass::doctor, true);
}

void PatientWndw::resident_TextChange(TextField *control)
{
    StoreStaff(control, residentNameDirty, &PatientClass::resident, false);
}

void PatientWndw::physicist_TextChange(TextField *control)
{
    StoreStaff(control, physicistNameDirty, &PatientClass::physicist, false);
}

void PatientWndw::planner_TextChange(TextField *control)
{
    StoreStaff(control, plannerNameDirty, &PatientClass::planner, false);
}

bool PatientWndw::FillStaffMenu(QMenu *menu, const std::shared_ptr<PersonsListClass> &list)
{
    if (!list)
        return false;
    // In list order, duplicates kept; numPersons bounds the rows actually present.
    const size_t count = size_t(std::max<int32_t>(0, list->numPersons));
    for (size_t i = 0; i < count && i < list->persons.size(); ++i)
        if (list->persons[i])
            menu->addAction(list->persons[i]->name);
    // False when the menu has no items, for example when the staff list is missing.
    return !menu->actions().isEmpty();
}

void PatientWndw::ChooseStaff(QAction *item, bool &flag, QString PatientClass::*member,
                              TextField *field, bool isDoctor)
{
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    if (!TakeFlag(flag) || !patient || !item)
        return;
    (*patient).*member = item->text();
    MarkPatientEdited(*patient);
    // A choice is another writer than the box's typing: the boxes show the patient anew.
    FollowOpenPatient();
    ShowText(field, (*patient).*member);
    if (isDoctor)
        Call(Host().updateDoctor);
    Call(Host().updateSummary);
}

bool PatientWndw::doctorPopup_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t, int32_t)
{
    return FillStaffMenu(menu, gDoctors);
}

bool PatientWndw::doctorPopup_ContextualMenuAction(PopupArrow *, QAction *item)
{
    ChooseStaff(item, doctorPopupDirty, &PatientClass::doctor, doctor(), true);
    return false;
}

bool PatientWndw::residentPopup_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t, int32_t)
{
    return FillStaffMenu(menu, gResidents);
}

bool PatientWndw::residentPopup_ContextualMenuAction(PopupArrow *, QAction *item)
{
    ChooseStaff(item, residentPopupDirty, &PatientClass::resident, resident(), false);
    return false;
}

// The physicist is chosen from the planners' list, as the planner is.
bool PatientWndw::physicistPopup_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t,
                                                         int32_t)
{
    // Both this menu and the planner's read gPlanners.
    return FillStaffMenu(menu, gPlanners);
}

bool PatientWndw::physicistPopup_ContextualMenuAction(PopupArrow *, QAction *item)
{
    ChooseStaff(item, physicistPopupDirty, &PatientClass::physicist, physicist(), false);
    return false;
}

bool PatientWndw::plannerPopup_ConstructContextualMenu(PopupArrow *, QMenu *menu, int32_t, int32_t)
{
    return FillStaffMenu(menu, gPlanners);
}

bool PatientWndw::plannerPopup_ContextualMenuAction(PopupArrow *, QAction *item)
{
    ChooseStaff(item, plannerPopupDirty, &PatientClass::planner, planner(), false);
    return false;
}

void ShowPatientWindow()
{
    // Instance builds the window if needed. Once the window is activated, event() runs
    // Event_Activate, so it always opens showing the current patient.
    PatientWndw *window = PatientWndw::Instance();
    window->show();
    window->raise();
    window->activateWindow();
}

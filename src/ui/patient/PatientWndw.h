#pragma once

#include "ui/kit/FormBuilder.h"
#include "ui/patient/PatientWndwControls.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class CheckBox;
class FieldClass;
class FtpSession;
class GroupBox;
class Label;
class ListBox;
class PersonsListClass;
struct PatientOpening;
class PopupArrow;
class PushButton;
class RadioButton;
class SetupClass;
class TextField;
class TransferProgress;

// What the patient details window asks of the rest of the program. The program installs the
// main window's refreshes and the transfer log and inspector windows; tests install recorders.
// An empty member is left out.
struct PatientWndwHost
{
    // The main window shows the current patient's name, ID or doctor again.
    std::function<void()> updatePatientName;
    std::function<void()> updatePatientID;
    std::function<void()> updateDoctor;
    // The main window's refresh (RefreshFromModel).
    std::function<void()> updateSummary;
    // The main window shows the current field anew after an import: its modality page (a
    // switch made by code, which runs no modality handler) and every field control.
    std::function<void()> showCurrentField;
    // Brings up the transfer log when the preference asks for it; true when it was just shown.
    std::function<bool()> showTransferLog;
    // Shows the planning-file inspector.
    std::function<void()> showInspector;
};

// The patient details window: a fixed 900 x 667 window whose upper half edits the current
// patient's identity and staff and whose lower half browses the planning server and imports
// beams, built from its form file.
//
// Upper half: every user edit (typed, pasted, chosen from a menu, a gender click) is stored in
// the current patient at once and marks the patient file changed; filling the controls from
// the patient never writes back. OK only hides the window.
//
// Lower half: each list choice fetches the next planning file over FTP into the folder
// "VekPinnacle" beside the program (or, with "Use local files", reads the copy there) and
// fills the next list. Each fetch is one session watched by its own poll timer; a failure
// stops that timer and shows one message with the server's answer, and no list is ever
// refilled from a copy that the session did not bring. While a transfer runs a modal progress
// window (after about 0.2 s) shows the file and the bytes and offers Stop.
class PatientWndw : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 900;
    static constexpr int kContentHeight = 667;
    // Poll timers' period, ms.
    static constexpr int kPollMs = 1000;

    // The one window, built hidden on first use.
    static PatientWndw *Instance();
    static PatientWndw *Existing();

    static PatientWndwHost &Host();

    // ---- Properties (all false after Init) ----
    bool patientListDirty = false;
    bool planListDirty = false;
    bool trialListDirty = false;
    bool beamListDirty = false;
    bool localFiles = false;
    bool localFilesDirty = false;
    bool trialListClicked = false;
    bool patientListClicked = false;
    bool planListClicked = false;
    bool beamListClicked = false;
    bool FTPStatusDirty = false;
    bool doctorPopupDirty = false;
    bool residentPopupDirty = false;
    bool plannerPopupDirty = false;
    bool doctorNameDirty = false;
    bool residentNameDirty = false;
    bool plannerNameDirty = false;
    bool physicistNameDirty = false;
    bool physicistPopupDirty = false;
    // User-edit flags of the three identity fields: only a typed or pasted change is stored.
    bool patientNameDirty = false;
    bool patientIDDirty = false;
    bool commentDirty = false;

    // ---- Form ----
    QHash<QString, bool *> FormFlags();
    QWidget *Content() const { return m_content; }
    QObject *FindControl(const QString &name) const { return m_registry.value(name); }

    // ---- Life cycle ----
    void Event_Open();
    // Shows the open patient (FollowOpenPatient, then every control filled from it).
    void Event_Activate();
    // The open patient may be another one than the window followed before (File > New, Open, a
    // recent patient; New clears the same patient object in place): what the window holds for
    // the one before goes. The identity and staff boxes forget what was typed in them for it,
    // and the planning patient's plans, trials and beams, taken into it, are emptied, so none of
    // its beams (nor a plan's dosimetrist) goes into another patient. Run at every activation,
    // by the main window after a New or an Open, and before every gesture on those lists.
    void FollowOpenPatient();
    void Init();
    void UpdateButtons(const std::shared_ptr<SetupClass> &setup);
    void UpdateFields(const std::shared_ptr<SetupClass> &setup);
    void UpdateWindow();
    void OKBtn_Action(PushButton *control);

    // ---- Identity ----
    void patientName_TextChange(TextField *control);
    void patientID_TextChange(TextField *control);
    void comment_TextChange(TextField *control);
    void MaleBtn_Action(RadioButton *control);
    void FemaleBtn_Action(RadioButton *control);

    // ---- Staff ----
    void doctor_TextChange(TextField *control);
    void resident_TextChange(TextField *control);
    void physicist_TextChange(TextField *control);
    void planner_TextChange(TextField *control);
    bool doctorPopup_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                             int32_t y);
    bool doctorPopup_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool residentPopup_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                               int32_t y);
    bool residentPopup_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool physicistPopup_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                                int32_t y);
    bool physicistPopup_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool plannerPopup_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                              int32_t y);
    bool plannerPopup_ContextualMenuAction(PopupArrow *control, QAction *item);

    // ---- Planning-server browser ----
    void PinnacleBtn_Action(PushButton *control);
    void GetPinnacleInstitution();
    void GetPinnaclePatient();
    void GetPinnaclePlan();
    void InstitutionTimer_Action();
    void PatientTimer_Action();
    void TrialTimer_Action();
    void localFilesBtn_Action(CheckBox *control);
    void showFTPStatus_Action(CheckBox *control);
    void PinnacleToolBtn_Action(PushButton *control);

    bool patientList_MouseDown(ListBox *control, int32_t x, int32_t y);
    void patientList_Change(ListBox *control);
    bool planList_MouseDown(ListBox *control, int32_t x, int32_t y);
    void planList_Change(ListBox *control);
    bool trialList_MouseDown(ListBox *control, int32_t x, int32_t y);
    void trialList_Change(ListBox *control);
    bool beamList_MouseDown(ListBox *control, int32_t x, int32_t y);
    void beamList_Change(ListBox *control);
    void OneBeamBtn_Action(PushButton *control);
    void AllBeamsBtn_Action(PushButton *control);

    void UpdatePatientList();
    void UpdatePlanList();
    void SelectPinnaclePlan();
    void UpdateTrialList();
    void UpdateTrialListHeading();
    void SelectPinnacleTrial();
    void UpdateBeamList();
    void UpdateBeamListHeading();
    void SelectPinnacleBeam();
    void SelectAllPinnacleBeams();

    // The browser's choice as the planning-file inspector reads it: the server folder of the
    // chosen patient row and the plan ID of the chosen plan row; empty when no row is chosen.
    QString SelectedPatientFolder() const;
    QString SelectedPlanID() const;
    // Planning files were written into "VekPinnacle" by another window: the trial and beam
    // lists, read from the copies there before, go with the parsed plan files, so no beam is
    // taken from a mix of old and new files (choosing the plan again lists them anew).
    void ForgetPlanFiles();

    // The transfer running now, or null. While one runs no other starts.
    FtpSession *RunningTransfer() const;
    // The program is quitting: every fetch ends at once, in silence (the user chose to leave,
    // so no failure is shown and no list is refilled), and the progress window goes with it, so
    // that the quit closes it with the others. Stop, Escape and the window's own close still
    // end a fetch with its message and keep the program.
    void StopTransfers();
    // The progress window of the running transfer (null before it has come up).
    TransferProgress *Progress() const { return m_progress; }

    // ---- Control accessors ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    PATIENTWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

protected:
    bool event(QEvent *event) override;

private:
    PatientWndw();
    void Layout();
    void CreateControls();
    std::vector<FormBinding> Bindings();
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }

    // The browser's fetches.
    enum Fetch { kInstitutionFetch, kPatientFetch, kPlanFetch, kFetchCount };
    // Makes sure "VekPinnacle" exists, creating it after telling the user; false when it
    // still does not.
    bool EnsurePinnacleFolder(bool report);
    void StartFetch(Fetch fetch, const QString &folder, const QStringList &files);
    // The timer tick of one fetch: true when its session succeeded (the session is gone
    // then); a failure is shown once.
    bool TakeFetchResult(Fetch fetch);
    QTimer *FetchTimer(Fetch fetch) const;
    // Whether the patient the running patient or plan fetch was asked for is still open.
    bool FetchedForOpenPatient() const;

    // Identity and staff edits.
    std::shared_ptr<class PatientClass> CurrentPatient() const;
    void StoreStaff(TextField *field, bool &flag, QString PatientClass::*member, bool doctor);
    bool FillStaffMenu(QMenu *menu, const std::shared_ptr<PersonsListClass> &list);
    void ChooseStaff(QAction *item, bool &flag, QString PatientClass::*member, TextField *field,
                     bool doctor);
    void ApplyGender(RadioButton *control, int32_t gender);
    void Call(const std::function<void()> &hook) const;

    // Follows the open patient from now on (the boxes show it; the lists are for it); true when
    // it is another patient than the one followed before.
    bool TakeOpenPatient();
    // The planning patient's plans, trials and beams go; the institution's patient list stays,
    // its row no longer chosen, so that choosing it again takes the patient anew.
    void DropPlanningPatient();

    // List helpers.
    void ShowRows(ListBox *list, const std::vector<QStringList> &rows,
                  const std::vector<int> &dateColumns, const std::vector<int> &numberColumns);
    void SortList(ListBox *list, int column, Qt::SortOrder order);
    QString SelectedCell(ListBox *list, int column) const;
    bool InstallBeams(const std::vector<std::pair<std::shared_ptr<FieldClass>, QString>> &beams,
                      const QString &trial);
    // Asks before beams replace fields that hold the user's work; false (nothing to change)
    // when the user cancels.
    bool MayReplaceFields(const std::vector<std::pair<std::shared_ptr<FieldClass>, QString>> &beams,
                          const QString &trial);
    // Fits the columns of `list` to its headings and texts at once; the first heading, which
    // names the plan or trial, is also its own tip.
    static void FitColumns(ListBox *list);

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QPointer<FtpSession> m_sessions[kFetchCount];
    // What the running patient fetch is for: the row's "P3 ID" (the patient file must name
    // the same patient).
    QString m_fetchedPatientID;
    // The row's doctor, for a patient file that names none.
    QString m_fetchedDoctor;
    // The open patient as the window last followed it: the boxes and the browser's lists are
    // for it.
    std::weak_ptr<const PatientOpening> m_followed;
    // The open patient a running patient or plan fetch was asked for: its lists are filled only
    // while that patient is still open.
    std::weak_ptr<const PatientOpening> m_fetchedFor;
    TransferProgress *m_progress = nullptr;
};

// The main window's "More..." button and File menu item: shows the patient details window.
void ShowPatientWindow();

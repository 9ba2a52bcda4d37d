#pragma once

#include "database/ListPaneModel.h"
#include "ui/kit/FormBuilder.h"
#include "ui/prefs/PrefWndw1Controls.h"

#include <QDialog>
#include <QHash>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class PrefsClass;
class BevelButton;
class Canvas;
class CheckBox;
class ImageWell;
class Label;
class ListBox;
class PagePanel;
class PopupMenu;
class PushButton;
class TextArea;
class TextField;

// The numeric fields whose text is checked when it is left: each has a TextChange handler that
// notes the user's typing and a LostFocus handler that stores an accepted number or says why a
// refused one is not stored.
#define PREFWNDW1_NUMBER_FIELDS(X)                                                                 \
    X(gantryAngle)                                                                                 \
    X(collimatorAngle)                                                                             \
    X(tableAngle)                                                                                  \
    X(RxDose)                                                                                      \
    X(updatesTimeout)                                                                              \
    X(autoDeleteDays)                                                                              \
    X(recentPatients)                                                                              \
    X(LeftMargin)                                                                                  \
    X(TopMargin)                                                                                   \
    X(RightMargin)                                                                                 \
    X(BottomMargin)                                                                                \
    X(Proximity)                                                                                   \
    X(databaseTimeout)                                                                             \
    X(timeout)

// The thirteen rows of the Isodose pane, row N editing isodose level N.
#define PREFWNDW1_ISODOSE_ROWS(X)                                                                  \
    X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12)

// The preferences window: an 800 x 600 window-modal dialog over the main window, with the pane
// list at the left, eleven panes on a page panel and the command buttons along the bottom,
// built from its form file. It edits the preference record in force, gPrefs, in place.
//
// Every user edit reaches gPrefs and no fill ever writes back: each input control sets its
// user-edit flag from a user-only gesture just before its change handler runs, and the fills
// change controls with their signals blocked and clear the flags of the controls they fill.
// A typed number keeps its text as typed and is stored only when its field is left or at OK or
// Save Preferences, so a number on its way to another one (2000 while typing 20000) is never
// stored. A number out of its field's range stores nothing: leaving the field, OK and Save
// Preferences say so naming the field and its range, and the window stays open on it. The
// inputs that have no change handler of their own (the default menus, clinic, billing code,
// the database connection fields and the planning-server texts) are read back by
// ReadPreferencesFields and GetPinnacleValues, each only when the user changed it since the
// last fill.
//
// There is one window; OK and Cancel hide it and the next showing finds it as it was left, but
// for what changed meanwhile elsewhere: the margins a page set-up confirmed, and each list as it
// is in use (with what was learnt meanwhile), the user's unsaved changes of its rows on it. The
// copy of gPrefs that Cancel restores is taken at every showing and after every successful
// Save Preferences.
class PrefWndw1 : public QDialog
{
    Q_OBJECT
public:
    // Width and height of the content area, pixels.
    static constexpr int kContentWidth = 800;
    static constexpr int kContentHeight = 600;
    // Rows of the pane list and pages of the page panel.
    static constexpr int kPaneCount = 11;
    // The preference file keeps each text in at most this many UTF-8 bytes; a longer text would
    // come back cut short after a restart, so OK, Save Preferences and Browse refuse one.
    static constexpr int kStoredTextBytes = 255;

    // Builds the window hidden and fills it from gPrefs; `parent` is the main window. The
    // window's status line follows a remote connection that an error closes.
    explicit PrefWndw1(QWidget *parent = nullptr);
    // Drops the fields' lost-focus handlers: closing the window moves the keyboard focus out of
    // a field after this window's own members are gone.
    ~PrefWndw1() override;

    // The one preferences window, created on the first request with `parent` as its owner.
    static PrefWndw1 *Instance(QWidget *parent = nullptr);
    // The window when it exists, else null.
    static PrefWndw1 *Existing();
    // The quit path: runs the close processing of the window when it exists.
    static void CloseExisting();

    // Shows what changed meanwhile elsewhere (ShowWhatChangedMeanwhile), takes the copy that
    // Cancel restores and shows the window modally on its parent; returns when OK or Cancel has
    // hidden it.
    void ShowModal();
    // The margins in force (a page set-up sets them) and each list pane as the list in use, the
    // user's unsaved changes of its rows kept on it.
    void ShowWhatChangedMeanwhile();
    // Saves a picture of the window with each pane on show into `folder`, as
    // "prefs-<row>.png" (row 0 to 10); the pane shown before is shown again.
    void SavePanePictures(const QString &folder);

    // ---- User-edit flags owned by the window (the angle, margin and proximity flags are
    // globals) ----
    bool X1NameDirty = false;
    bool X2NameDirty = false;
    bool Y1NameDirty = false;
    bool Y2NameDirty = false;
    bool XNameDirty = false;
    bool YNameDirty = false;
    bool WedgeRightDirty = false;
    bool WedgeLeftDirty = false;
    bool WedgeInDirty = false;
    bool WedgeOutDirty = false;
    bool RxDoseDirty = false;
    bool isodoseDirty = false;
    bool isodoseEnableDirty = false;
    bool unusedNameDirty = false;
    bool autoDeleteDirty = false;
    bool updatesTimeoutDirty = false;
    bool checkUpdatesDirty = false;
    bool beamDataFolderDirty = false;
    bool patientFolderDirty = false;
    bool databaseFileDirty = false;
    bool autoDeleteDaysDirty = false;
    bool machineShowAltNamesDirty = false;
    bool recentPatientsDirty = false;
    bool databaseTimeoutDirty = false;
    bool timeoutDirty = false;
    // Inputs read back by ReadPreferencesFields and GetPinnacleValues: set by a user edit,
    // cleared by the read-back and by every fill of the control.
    bool defaultLinacMenuDirty = false;
    bool defaultPEnergyMenuDirty = false;
    bool defaultEEnergyMenuDirty = false;
    bool defaultRateMenuDirty = false;
    bool clinicNameDirty = false;
    bool billingCodeDirty = false;
    bool databaseHostDirty = false;
    bool databasePortDirty = false;
    bool databaseUsernameDirty = false;
    bool databasePasswordDirty = false;
    bool databaseNameDirty = false;
    bool addressDirty = false;
    bool loginDirty = false;
    bool passwordDirty = false;
    bool pathDirty = false;
    bool institutionDirty = false;
    bool institutionFilenameDirty = false;
    bool patientDirty = false;
    bool patientFilenameDirty = false;
    bool planDirty = false;
    bool planTrialFilenameDirty = false;
    bool planSetupFilenameDirty = false;
    bool planInfoFilenameDirty = false;
    // The store boxes of the four lists and the database location menu.
    bool doctorsSQLDirty = false;
    bool residentsSQLDirty = false;
    bool plannersSQLDirty = false;
    bool fieldLabelsSQLDirty = false;
    bool databaseMenuDirty = false;

    // Guard of the default-unit menu: its Change handler rebuilds the other three menus only
    // while this is set, which InitPrefsLinacMenu does when at least one unit is loaded.
    bool allowChanges = false;

    // ---- The staff-list, field-label and Database panes' own work, installed by the database
    // subsystem before the window is built; an empty member does nothing. A window built
    // without `refill` keeps those panes' commands disabled ----
    struct ListPaneHooks
    {
        // Ends every refill (opening, Cancel, Init, Reload): the four lists, their storage
        // boxes and buttons from the live lists and gPrefs.
        std::function<void(PrefWndw1 &)> refill;
        // Part of the close processing: the user's changes of the four lists' rows into the
        // live lists, unsaved.
        std::function<void(PrefWndw1 &)> readBack;
        // Each showing: the four lists as the live lists are now, the user's unsaved changes of
        // the rows kept on them.
        std::function<void(PrefWndw1 &)> show;
    };
    static ListPaneHooks &ListPanes();

    // ---- Form ----
    void Layout();
    // Builds the controls from the window's form file and binds the handlers.
    void CreateControls();
    // The user-edit flags the form file may name: the globals and the window's own.
    QHash<QString, bool *> FormFlags();
    QWidget *Content() const { return m_content; }
    // The control registered under `name`, or null.
    QObject *FindControl(const QString &name) const { return m_registry.value(name); }
    int ControlCount() const { return int(m_registry.size()); }
    // The events the form lists that no handler is bound to, as "Control.Event".
    const QStringList &UnboundEvents() const { return m_unbound; }

    // ---- Control accessors: one per entry of the window's control list ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    PREFWNDW1_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

    // ---- Life cycle ----
    // The opening sequence, once, when the window is built: Init, then the full refill.
    void Event_Open();
    // Clears the window's user-edit flags, gives the staff lists their check-box column and
    // shows the remembered pane.
    void Init();
    // The close processing at quit: the lists, the typed numbers in their ranges, the fields and
    // the planning-server fields are read back, and the main window is told to apply the
    // preferences. Writes no file.
    void DoClose();

    // ---- Fill and read routines ----
    // Every control of every pane from gPrefs and the beam data.
    void Refill();
    void InitPrefsLinacMenu();
    void UpdatePrefsMenus();
    void UpdatePrefsBtns();
    void UpdateIsodoses();
    void UpdatePrefsStuff();
    void UpdateUpdatesTimeout();
    void UpdateAutoDeleteDays();
    void UpdateRecentPatients();
    void ReadPreferencesFields();
    void GetPinnacleValues();
    // Stores every number typed since its field was last filled. False, with the first refused
    // field said (its name and range), shown and focused, when one lies outside its range; the
    // preference of a refused field keeps its value and the field its text.
    bool FinishTyping();

    // ---- Staff-list, field-label and Database panes (PrefWndw1Lists.cpp) ----
    // The four lists: doctors, residents, planners, field labels, in this order.
    enum class ListPane { Doctors, Residents, Planners, FieldLabels };
    static constexpr int kListPaneCount = 4;
    // Installs the panes' refill and read-back into ListPanes(), before the window is built.
    static void InstallListPanes();
    // The model of the four panes' rows and their rules; the window shows it.
    ListPaneModel &PaneModel(ListPane pane);
    // The user's typing of the list control taken into its pane's model (before every command
    // that reads the rows), and the model's rows shown (after every command that changes them).
    void TakePaneRows(ListPane pane);
    void TakeAllPaneRows();
    void ShowPaneRows(ListPane pane);
    void ShowAllPaneRows();
    // Fills the list from its global list, without sorting; the user's unsaved changes of the
    // rows are dropped.
    void InitList(ListPane pane);
    // The list in use as it is now with the user's changes of the rows on it, the staff lists
    // sorted: the pane shows the list in use.
    void ShowListInUse(ListPane pane);
    // Sorts a staff list by name, ascending.
    void SortList(ListPane pane);
    // The user's changes of the rows into the global list, unsaved.
    void UpdateList(ListPane pane);
    // The store box shows the list's store flag; Copy List to SQL is enabled while the list is
    // kept in its file.
    void UpdateListBtn(ListPane pane);
    void UpdateSQLBtns();
    // The three staff lists filled and sorted, then the field labels filled.
    void InitPrefsLists();
    // The user's changes saved to the list's store (ListPaneModel::Save), then (with `tell`)
    // the result message. False when nothing was saved (already said).
    bool DoSaveList(ListPane pane, bool tell = true);
    // The user's changes into the global list, then the whole list saved into the list's table
    // (the list stays in its file).
    void DoCopyList(ListPane pane);
    // Loads again every list whose store flag differs from the store it was loaded from.
    void ReloadListsWhoseStoreChanged();
    // Connects by gPrefs (ListPanesModel::Connect): rows typed on the database connected again
    // stay, rows read from another database are asked about first.
    void ResetDatabaseConnection();

    void DoctorsAddBtn_Action(BevelButton *button);
    void DoctorDeleteBtn_Action(BevelButton *button);
    void DoctorsSortBtn_Action(BevelButton *button);
    void DoctorsSaveBtn_Action(BevelButton *button);
    void CopyDoctorsButton_Action(PushButton *button);
    void doctorsSQLCheckBox_Action(CheckBox *box);
    void ResidentsAddBtn_Action(BevelButton *button);
    void ResidentsDeleteBtn_Action(BevelButton *button);
    void ResidentsSortBtn_Action(BevelButton *button);
    void ResidentsSaveBtn_Action(BevelButton *button);
    void CopyResidentsButton_Action(PushButton *button);
    void residentsSQLCheckBox_Action(CheckBox *box);
    void PlannersAddBtn_Action(BevelButton *button);
    void PlannersDeleteBtn_Action(BevelButton *button);
    void PlannersSortBtn_Action(BevelButton *button);
    void PlannersSaveBtn_Action(BevelButton *button);
    void CopyPlannersButton_Action(PushButton *button);
    void plannersSQLCheckBox_Action(CheckBox *box);
    void FieldLabelsAddBtn_Action(BevelButton *button);
    void FieldLabelsDeleteBtn_Action(BevelButton *button);
    void FieldLabelsMoveUpBtn_Action(BevelButton *button);
    void FieldLabelsMoveDownBtn_Action(BevelButton *button);
    void FieldLabelsSaveBtn_Action(BevelButton *button);
    void CopyFieldLabelsButton_Action(PushButton *button);
    void FieldLabelsSQLCheckBox_Action(CheckBox *box);
    void DatabaseMenu_Change(PopupMenu *menu);
    void DatabaseConnectBtn_Action(PushButton *button);
    void databaseFile_TextChange(TextArea *area);
    void databaseBrowseBtn_Action(PushButton *button);

    // ---- Window-level handlers ----
    void OKBtn_Action(PushButton *button);
    void CancelBtn_Action(PushButton *button);
    void SavePrefsBtn_Action(PushButton *button);
    void InitPrefsBtn_Action(PushButton *button);
    void ReloadPrefsBtn_Action(PushButton *button);
    bool ImageWell1_MouseDown(ImageWell *well, int32_t x, int32_t y);
    void ListBox1_Change(ListBox *list);

    // ---- Startup pane ----
    void defaultLinacMenu_Change(PopupMenu *menu);
    void unusedName_TextChange(TextField *field);

    // ---- Localization pane ----
    void beamDataBrowseBtn_Action(PushButton *button);
    void patientBrowseBtn_Action(PushButton *button);
    void beamDataFolder_TextChange(TextArea *area);
    void patientFolder_TextChange(TextArea *area);
    void UpdatesCheckbox_Action(CheckBox *box);
    void autoDeleteCheckbox_Action(CheckBox *box);

    // ---- Machine configuration pane ----
    void jawX1name_TextChange(TextField *field);
    void jawX2name_TextChange(TextField *field);
    void jawY1name_TextChange(TextField *field);
    void jawY2name_TextChange(TextField *field);
    void jawXname_TextChange(TextField *field);
    void jawYname_TextChange(TextField *field);
    void wedgeX1name_TextChange(TextField *field);
    void wedgeX2name_TextChange(TextField *field);
    void wedgeY1name_TextChange(TextField *field);
    void wedgeY2name_TextChange(TextField *field);
    void machineShowAltNames_Action(CheckBox *box);

    // ---- Numeric fields of every pane ----
#define TARSEL_NUMBER_HANDLERS(Name)                                                               \
    void Name##_TextChange(TextField *field);                                                      \
    void Name##_LostFocus(TextField *field);
    PREFWNDW1_NUMBER_FIELDS(TARSEL_NUMBER_HANDLERS)
#undef TARSEL_NUMBER_HANDLERS

    // ---- Isodose pane ----
#define TARSEL_ISODOSE_HANDLERS(N)                                                                 \
    void Isodose##N##_TextChange(TextField *field);                                                \
    void Isodose##N##_LostFocus(TextField *field);                                                 \
    void IsodoseEnable##N##_Action(CheckBox *box);                                                 \
    void IsodoseColor##N##_Paint(Canvas *swatch, QPainter &painter, const QRegion &areas);         \
    bool IsodoseColor##N##_MouseDown(Canvas *swatch, int32_t x, int32_t y);
    PREFWNDW1_ISODOSE_ROWS(TARSEL_ISODOSE_HANDLERS)
#undef TARSEL_ISODOSE_HANDLERS

protected:
    // Escape and the window's close box act as Cancel.
    void reject() override;

private:
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    std::vector<FormBinding> Bindings();
    // The window's own user-edit flags by name.
    std::vector<std::pair<const char *, bool *>> OwnFlags();

    // A number typed into `field`: noted, to be stored when the field is left.
    void NumberTyped(const QString &control, TextField *field);
    // `field` lost the focus to another control of the window: its typed number is stored when
    // the field accepts it; a refused one is said once the click that moved the focus, if any,
    // is over.
    void NumberLeft(const QString &control, TextField *field);
    // Stores the control's typed number; false when its text is refused (nothing is stored).
    bool StoreTypedNumber(const QString &control);
    // Says why the control's text is not stored and takes the user back to it.
    void RefuseTypedNumber(const QString &control);
    // The refusal of the field last left, after the focus change that left it.
    void SayLeftNumberRefused();
    void ShowNumberField(const QString &control);
    // A name or other text typed into `field`: stored whole when its flag is set.
    void NameTyped(TextField *field, QString PrefsClass::*stored);
    // A Browse button: the folder the user chooses becomes the preference and the area's text.
    void ChooseFolder(QString PrefsClass::*stored, TextArea *area);
    void IsodoseEnableClicked(int level, CheckBox *box);
    void PaintSwatch(int level, Canvas *swatch, QPainter &painter);
    void ChooseSwatchColor(int level, Canvas *swatch);
    void ShowVersion();
    void ShowConnection();
    // Takes the copy of gPrefs that Cancel restores.
    void TakeSnapshot();
    // False, with the message shown, when a text the preference file keeps (a folder or file
    // path, a name, a planning-server setting) is longer than it can hold; OK and Save
    // Preferences then store nothing and the window stays open.
    bool TextsFit();

    ListBox *PaneList(ListPane pane) const;
    void AddListRow(ListPane pane);
    void DeleteListRow(ListPane pane);
    void MoveFieldLabel(int step);
    void StoreBoxClicked(ListPane pane, CheckBox *box);

    QWidget *m_content = nullptr;
    // The numeric fields the user typed into since they were last filled or stored.
    QSet<QString> m_typedNumbers;
    // The field just left with a refused text, until its refusal is said or made moot.
    QString m_leftNumber;
    // Set while the window itself moves the focus back to a refused field.
    bool m_returningToNumber = false;
    // The panes' rows and their rules.
    ListPanesModel m_lists;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;
};

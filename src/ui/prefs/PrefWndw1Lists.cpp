// The staff-list panes (Doctors, Residents, Planners), the Field labels pane and the Database
// pane. The rows and their rules live in the panes' model (ListPaneModel.h); each list control
// shows its pane's rows and hands the user's typing back before any command reads them. A row
// carries the place of the model's row it shows, so the user's sorting or moving keeps each
// row's identity.

#include "ui/prefs/PrefWndw1.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "platform/MessageGateway.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextArea.h"
#include "ui/prefs/PrefFill.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {

using ListPane = PrefWndw1::ListPane;

// The model row a list row shows travels with its name cell, through sorting and moving.
constexpr int kModelRowRole = Qt::UserRole + 1;

QString CellText(const ListBox *list, int row, int column)
{
    // A missing cell, such as a column the row never filled, reads as empty text, so callers get a
    // string for any row and column without checking for null.
    const QTableWidgetItem *cell = list->item(row, column);
    return cell ? cell->text() : QString();
}

// A text cell the user may edit in place.
void SetTextCell(ListBox *list, int row, int column, const QString &text)
{
    // The list takes ownership of the new item and replaces any item already in that cell, so a
    // rebuild never has to delete cells itself.
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    list->setItem(row, column, cell);
}

// A check-box cell, toggled by the list's own click handling, never opened as a text editor.
void SetCheckCell(ListBox *list, int row, int column, bool checked)
{
    auto *cell = new QTableWidgetItem;
    // Clearing the editable flag keeps the edit triggers set in ShowPaneRows from opening a text
    // editor on this column; only the check state, set through the list, changes.
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    list->setItem(row, column, cell);
    list->SetCellCheck(row, column, checked);
}

// The row's texts as the model keeps them.
QStringList RowTexts(const ListBox *list, int row, bool staff)
{
    // A field-label row keeps one text; a staff row keeps four, with the check stored as "true" or
    // "false", the same spelling ShowPaneRows compares against. A checked row "Smith" with empty
    // columns 2 and 3 gives {"Smith", "true", "", ""}.
    if (!staff)
        return {CellText(list, row, 0)};
    return {CellText(list, row, 0),
            list->CellCheck(row, 1) ? QStringLiteral("true") : QStringLiteral("false"),
            CellText(list, row, 2), CellText(list, row, 3)};
}

int SelectedRow(const ListBox *list)
{
    // This is the view row of the first selected row, or -1 when nothing is selected; callers
    // treat -1 as no selection.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace

void PrefWndw1::InstallListPanes()
{
    // Each pane in turn hands back its typing, is refilled from its store, sorted and shown.
    ListPanes().show = [](PrefWndw1 &w) {
        for (int pane = 0; pane < kListPaneCount; ++pane)
            w.ShowListInUse(ListPane(pane));
    };
    ListPanes().refill = [](PrefWndw1 &w) {
        // The database fields describe the connection in use, so a Cancel (or Init, Reload)
        // never leaves the wrappers addressing a database that is not connected.
        if (gPrefs) {
            // The settings in use are applied before any list is reloaded, so the reloads below
            // read from the connection those settings describe.
            ApplyDatabaseSettingsInUse(*gPrefs);
            w.UpdatePrefsBtns();
            w.UpdatePrefsStuff();
        }
        // UpdatePrefsBtns runs again last so the field-label buttons follow the row count the
        // lists have after they are filled again.
        w.ReloadListsWhoseStoreChanged();
        w.InitPrefsLists();
        w.UpdateSQLBtns();
        w.UpdatePrefsBtns();
    };
    ListPanes().readBack = [](PrefWndw1 &w) {
        // All four panes are read back; UpdateList takes each shown row into the model without
        // showing the list again.
        for (ListPane pane :
             {ListPane::Doctors, ListPane::Planners, ListPane::Residents, ListPane::FieldLabels})
            w.UpdateList(pane);
    };
}

ListBox *PrefWndw1::PaneList(ListPane pane) const
{
    // Returns nullptr only for a value outside the four panes; the callers here use the result
    // without checking, so pane must be one of the four.
    switch (pane) {
    case ListPane::Doctors:
        return doctorsList();
    case ListPane::Residents:
        return residentsList();
    case ListPane::Planners:
        return plannersList();
    case ListPane::FieldLabels:
        return fieldLabelsList();
    }
    return nullptr;
}

ListPaneModel &PrefWndw1::PaneModel(ListPane pane)
{
    // The pane's integer value is handed to ListPaneKind, so each pane and its kind correspond by
    // position.
    ListPaneModel &model = m_lists.Pane(ListPaneKind(int(pane)));
    // The row a question is about is the row selected while it is asked.
    if (!model.rowAsked)
        model.rowAsked = [this, pane](int row) {
            // The rows are shown again before the select, so the row number a question gives
            // matches the model's current row order.
            ShowPaneRows(pane);
            PaneList(pane)->selectRow(row);
        };
    return model;
}

// ---- The model shown, the user's typing taken ----

void PrefWndw1::TakePaneRows(ListPane pane)
{
    // For each shown row this collects the model row it came from and its texts, and the model
    // works out edits, sorting and moving from the pair. After the user sorts model rows 0, 1, 2
    // into the order 2, 0, 1, order is {2, 0, 1}.
    const ListBox *list = PaneList(pane);
    ListPaneModel &model = PaneModel(pane);
    std::vector<int> order;
    std::vector<QStringList> texts;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem *cell = list->item(row, 0);
        // A row whose name cell is missing or carries no model row is passed as -1.
        const QVariant index = cell ? cell->data(kModelRowRole) : QVariant();
        order.push_back(index.isValid() ? index.toInt() : -1);
        texts.push_back(RowTexts(list, row, model.IsStaff()));
    }
    model.TakeShownRows(order, texts);
}

void PrefWndw1::TakeAllPaneRows()
{
    for (int pane = 0; pane < kListPaneCount; ++pane)
        TakePaneRows(ListPane(pane));
}

void PrefWndw1::ShowPaneRows(ListPane pane)
{
    const ListPaneModel &model = PaneModel(pane);
    ListBox *list = PaneList(pane);
    // The blocker keeps the list from emitting signals while its rows are deleted and rebuilt.
    const QSignalBlocker blocker(list);
    list->DeleteAllRows();
    // Names, schedules, addresses and labels are typed into the list itself.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    for (int row = 0; row < model.RowCount(); ++row) {
        const QStringList &texts = model.Rows()[size_t(row)].texts;
        list->insertRow(row);
        SetTextCell(list, row, 0, texts.value(0));
        // Right after a show, view row and model row are equal; this stored number is what
        // TakePaneRows reads back once the user has reordered the view.
        list->item(row, 0)->setData(kModelRowRole, row);
        if (model.IsStaff()) {
            SetCheckCell(list, row, 1, texts.value(1) == QStringLiteral("true"));
            SetTextCell(list, row, 2, texts.value(2));
            SetTextCell(list, row, 3, texts.value(3));
        }
    }
    // The viewport is repainted once all rows are in place.
    list->viewport()->update();
}

void PrefWndw1::ShowAllPaneRows()
{
    for (int pane = 0; pane < kListPaneCount; ++pane)
        ShowPaneRows(ListPane(pane));
}

// ---- Fill, sort, write-back ----

void PrefWndw1::InitList(ListPane pane)
{
    PaneModel(pane).Init();
    ShowPaneRows(pane);
}

void PrefWndw1::ShowListInUse(ListPane pane)
{
    // The user's typing is taken before Refill, then the rows are sorted, shown, and the buttons
    // follow the new row count.
    TakePaneRows(pane);
    PaneModel(pane).Refill();
    PaneModel(pane).Sort();
    ShowPaneRows(pane);
    UpdatePrefsBtns();
}

void PrefWndw1::SortList(ListPane pane)
{
    TakePaneRows(pane);
    PaneModel(pane).Sort();
    ShowPaneRows(pane);
}

void PrefWndw1::UpdateList(ListPane pane)
{
    // Nothing is shown again here, so the list keeps its current order and selection.
    TakePaneRows(pane);
    PaneModel(pane).TakeChangesIntoList();
}

void PrefWndw1::UpdateListBtn(ListPane pane)
{
    if (!gPrefs)
        return;
    // The check box mirrors whether the pane uses the table, and Copy is enabled only when it does
    // not.
    const bool inTable = PaneModel(pane).InTable();
    CheckBox *box = nullptr;
    PushButton *copy = nullptr;
    switch (pane) {
    case ListPane::Doctors:
        box = doctorsSQLCheckBox();
        copy = CopyDoctorsButton();
        break;
    case ListPane::Residents:
        box = residentsSQLCheckBox();
        copy = CopyResidentsButton();
        break;
    case ListPane::Planners:
        box = plannersSQLCheckBox();
        copy = CopyPlannersButton();
        break;
    case ListPane::FieldLabels:
        box = FieldLabelsSQLCheckBox();
        copy = CopyFieldLabelsButton();
        break;
    }
    FillChecked(box, inTable);
    // copy is set for each of the four panes, so pane must be one of them.
    copy->setEnabled(!inTable);
}

void PrefWndw1::UpdateSQLBtns()
{
    for (int pane = 0; pane < kListPaneCount; ++pane)
        UpdateListBtn(ListPane(pane));
}

void PrefWndw1::InitPrefsLists()
{
    // Only the staff panes are sorted; the field labels keep the order the move buttons give them.
    for (ListPane pane : {ListPane::Doctors, ListPane::Residents, ListPane::Planners}) {
        PaneModel(pane).Init();
        PaneModel(pane).Sort();
        ShowPaneRows(pane);
    }
    InitList(ListPane::FieldLabels);
}

void PrefWndw1::ReloadListsWhoseStoreChanged()
{
    for (int pane = 0; pane < kListPaneCount; ++pane)
        PaneModel(ListPane(pane)).ReloadIfStoreChanged();
}

// ---- Commands of the list panes ----

void PrefWndw1::AddListRow(ListPane pane)
{
    // The new row's index is the one shown, because ShowPaneRows lays out rows in model order; its
    // name cell is then opened for typing.
    TakePaneRows(pane);
    const int row = PaneModel(pane).AddRow();
    ShowPaneRows(pane);
    ListBox *list = PaneList(pane);
    list->selectRow(row);
    list->setFocus();
    list->editItem(list->item(row, 0));
    UpdatePrefsBtns();
}

void PrefWndw1::DeleteListRow(ListPane pane)
{
    ListBox *list = PaneList(pane);
    // An empty list returns without a message.
    if (list->rowCount() == 0)
        return;
    const int row = SelectedRow(list);
    if (row < 0) {
        ShowMessage(QStringLiteral("You must first select (highlight) the item to be deleted."));
        return;
    }
    TakePaneRows(pane);
    const bool deleted = PaneModel(pane).DeleteRow(row);
    ShowPaneRows(pane);
    // If the model refused the delete, the same row stays selected; otherwise the row above is
    // selected, or nothing when row 0 was deleted. Deleting row 3 selects row 2.
    if (!deleted)
        list->selectRow(row);
    else if (row > 0)
        list->selectRow(row - 1);
    else
        list->clearSelection();
    UpdatePrefsBtns();
}

bool PrefWndw1::DoSaveList(ListPane pane, bool tell)
{
    TakePaneRows(pane);
    // tell is passed through to the model; the result reports whether the model saved.
    const bool saved = PaneModel(pane).Save(tell);
    ShowPaneRows(pane);
    UpdatePrefsBtns();
    return saved;
}

void PrefWndw1::DoCopyList(ListPane pane)
{
    // The typing is taken first so the copy includes edits not yet read back.
    TakePaneRows(pane);
    PaneModel(pane).Copy();
    ShowPaneRows(pane);
    UpdatePrefsBtns();
}

void PrefWndw1::StoreBoxClicked(ListPane pane, CheckBox *box)
{
    bool *flag = nullptr;
    switch (pane) {
    case ListPane::Doctors:
        flag = &doctorsSQLDirty;
        break;
    case ListPane::Residents:
        flag = &residentsSQLDirty;
        break;
    case ListPane::Planners:
        flag = &plannersSQLDirty;
        break;
    case ListPane::FieldLabels:
        flag = &fieldLabelsSQLDirty;
        break;
    }
    // The handler acts only when the pane's flag was set, and TakeFlag clears it.
    if (!gPrefs || !TakeFlag(flag))
        return;
    // The box's own state is stored, so box and flag never drift apart.
    PaneModel(pane).ChooseStore(box->isChecked());
    // The button states are set first, then the rows are shown from the store just chosen.
    UpdateListBtn(pane);
    ShowPaneRows(pane);
    UpdatePrefsBtns();
}

void PrefWndw1::MoveFieldLabel(int step)
{
    ListBox *list = fieldLabelsList();
    const int row = SelectedRow(list);
    const int target = row + step;
    // step is -1 for up and +1 for down; no selection or a target outside the list does nothing,
    // so row 0 moving up gives target -1 and returns.
    if (row < 0 || target < 0 || target >= list->rowCount())
        return;
    TakePaneRows(ListPane::FieldLabels);
    PaneModel(ListPane::FieldLabels).MoveRow(row, target);
    ShowPaneRows(ListPane::FieldLabels);
    // The selection follows the moved label to its new place.
    list->selectRow(target);
}
// Defines the six handlers of one staff pane, each forwarding to the shared helper with that pane;
// the other arguments are the handler name prefixes.
#define TARSEL_STAFF_PANE(Pane, Add, Delete, Sort, Save, Copy, Box)                                \
    void PrefWndw1::Add##_Action(BevelButton *)                                                    \
    {                                                                                              \
        AddListRow(ListPane::Pane);                                                                \
    }                                                                                              \
    void PrefWndw1::Delete##_Action(BevelButton *)                                                 \
    {                                                                                              \
        DeleteListRow(ListPane::Pane);                                                             \
    }                                                                                              \
    void PrefWndw1::Sort##_Action(BevelButton *)                                                   \
    {                                                                                              \
        SortList(ListPane::Pane);                                                                  \
    }                                                                                              \
    void PrefWndw1::Save##_Action(BevelButton *)                                                   \
    {                                                                                              \
        DoSaveList(ListPane::Pane);                                                                \
    }                                                                                              \
    void PrefWndw1::Copy##_Action(PushButton *)                                                    \
    {                                                                                              \
        DoCopyList(ListPane::Pane);                                                                \
    }                                                                                              \
    void PrefWndw1::Box##_Action(CheckBox *box)                                                    \
    {                                                                                              \
        StoreBoxClicked(ListPane::Pane, box);                                                      \
    }
// Field labels have move buttons instead of a sort button, so their handlers are written out
// below.
TARSEL_STAFF_PANE(Doctors, DoctorsAddBtn, DoctorDeleteBtn, DoctorsSortBtn, DoctorsSaveBtn,
                  CopyDoctorsButton, doctorsSQLCheckBox)
TARSEL_STAFF_PANE(Residents, ResidentsAddBtn, ResidentsDeleteBtn, ResidentsSortBtn,
                  ResidentsSaveBtn, CopyResidentsButton, residentsSQLCheckBox)
TARSEL_STAFF_PANE(Planners, PlannersAddBtn, PlannersDeleteBtn, PlannersSortBtn, PlannersSaveBtn,
                  CopyPlannersButton, plannersSQLCheckBox)
#undef TARSEL_STAFF_PANE

void PrefWndw1::FieldLabelsAddBtn_Action(BevelButton *)
{
    AddListRow(ListPane::FieldLabels);
}

void PrefWndw1::FieldLabelsDeleteBtn_Action(BevelButton *)
{
    DeleteListRow(ListPane::FieldLabels);
}

void PrefWndw1::FieldLabelsMoveUpBtn_Action(BevelButton *)
{
    // Up is a step of -1 because row 0 is the top of the list.
    MoveFieldLabel(-1);
}

void PrefWndw1::FieldLabelsMoveDownBtn_Action(BevelButton *)
{
    MoveFieldLabel(1);
}

void PrefWndw1::FieldLabelsSaveBtn_Action(BevelButton *)
{
    DoSaveList(ListPane::FieldLabels);
}

void PrefWndw1::CopyFieldLabelsButton_Action(PushButton *)
{
    DoCopyList(ListPane::FieldLabels);
}

void PrefWndw1::FieldLabelsSQLCheckBox_Action(CheckBox *box)
{
    StoreBoxClicked(ListPane::FieldLabels, box);
}

// ---- Database pane ----

void PrefWndw1::ResetDatabaseConnection()
{
    // Every pane's typing goes with its rows, whatever the connect makes of them.
    TakeAllPaneRows();
    // Every pane's typing is taken before Connect and each pane is shown again after it, whatever
    // store the connect leaves in use.
    m_lists.Connect();
    ShowAllPaneRows();
}
void PrefWndw1::DatabaseMenu_Change(PopupMenu *menu)
{
    // Only a choice the user made, flagged and then cleared by TakeFlag, changes the location.
    if (!gPrefs || !TakeFlag(&databaseMenuDirty))
        return;
    // The connection uses what the pane shows: the host, port, user and password just typed
    // are taken first, and a failed connect leaves them in the fields for the user to mend.
    ReadPreferencesFields();
    // The menu index is stored as the location; ShowConnection reads 0 as local and 1 as remote.
    gPrefs->databaseLocation = menu->currentIndex();
    ResetDatabaseConnection();
    UpdatePrefsBtns();
    // UpdatePrefsStuff also refreshes the connection line, so it reports the result of this
    // connect.
    UpdatePrefsStuff();
}

void PrefWndw1::DatabaseConnectBtn_Action(PushButton *)
{
    // This is the same sequence as a location change, without changing the location, so the typed
    // host, port and credentials are used again.
    ReadPreferencesFields();
    ResetDatabaseConnection();
    UpdatePrefsBtns();
    UpdatePrefsStuff();
}

void PrefWndw1::databaseFile_TextChange(TextArea *area)
{
    // Only an edit that set the flag is stored, and the flag is cleared so it is not taken twice.
    if (gPrefs && TakeFlag(&databaseFileDirty))
        gPrefs->databaseFile = area->Text();
}

void PrefWndw1::databaseBrowseBtn_Action(PushButton *)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Choose the local database file");
    const QString current = ResolveLocalDatabasePath(gPrefs ? gPrefs->databaseFile : QString());
    // The dialog opens in the folder of the file now in use, or in no given folder when the
    // resolved path is empty.
    request.folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    request.filters = {QStringLiteral("SQLite databases (*.sqlite)")};
    const QString chosen = Messages().ChooseOpenFile(request);
    // A cancelled dialog returns an empty path and leaves the preference as it was.
    if (chosen.isEmpty() || !gPrefs)
        return;
    // The absolute path resolves to the same file at the next connect.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The limit counts UTF-8 bytes, not characters: ten characters that take two bytes each count
    // as twenty. A path that is too long is refused and the stored one is kept.
    if (path.toUtf8().size() > kStoredTextBytes) {
        ShowMessage(QStringLiteral("This file's path is too long to be kept in the preferences."),
                    QDir::toNativeSeparators(path), MessageIcon::Caution);
        return;
    }
    gPrefs->databaseFile = path;
    // The area is filled from the stored value, so it shows exactly what will be kept.
    FillText(databaseFile(), gPrefs->databaseFile);
}

// The staff-list panes (Doctors, Residents, Planners), the Field labels pane and the Database
// pane. Each list control is the working copy of its global list, the list in use: every row
// remembers the entry it was filled from and the texts it showed then, so that what the user
// did to the rows (added, changed, renamed, deleted) is told from what the list in use learnt
// or lost meanwhile (ListMerge.h). The global list takes the user's changes, merged into it, on
// Save, Copy List to SQL and when the window closes; a pane shown again shows the list in use
// with the user's unsaved changes on it. The store changes only through Save, Copy List to SQL
// and the table part of Delete, which takes the entry out of the list in use at once.

#include "ui/prefs/PrefWndw1.h"

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/DatabaseStatements.h"
#include "database/ListMerge.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"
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
#include <QSqlDatabase>

namespace {

using ListPane = PrefWndw1::ListPane;

// What differs between the four lists.
struct PaneTraits
{
    const char *table;
    bool PrefsClass::*storeFlag;
    void (*load)();
    bool (*save)();
    const char *listName; // as a message names the list
    const char *deleteQuestion;
};

const PaneTraits kPanes[PrefWndw1::kListPaneCount] = {
    {kDoctorsTable, &PrefsClass::doctorsSQL, LoadDoctors, SaveDoctors, "doctors list",
     "Delete this person from the SQL database as well?"},
    {kResidentsTable, &PrefsClass::residentsSQL, LoadResidents, SaveResidents, "residents list",
     "Delete this person from the SQL database as well?"},
    {kPlannersTable, &PrefsClass::plannersSQL, LoadPlanners, SavePlanners, "planners list",
     "Delete this person from the SQL database as well?"},
    {kFieldLabelsTable, &PrefsClass::fieldLabelsSQL, LoadFieldLabels, SaveFieldLabels,
     "field labels list", "Delete this field label from the SQL database as well?"},
};

// Whether the database the wrappers would use is connected; a list kept in a table cannot be
// saved, copied or deleted from without one, and the wrappers would answer false silently.
bool DatabaseConnected()
{
    if (!gPrefs)
        return false;
    if (gPrefs->databaseLocation == 1)
        return gSQLServerConnected && RemoteDatabaseExists() && RemoteDatabase().isOpen();
    return gSQLConnected && LocalDatabaseExists() && LocalDatabase().isOpen();
}

// What could not be done for want of a database, and why. After an error closed the server's
// connection the user hears the cause and the way back, as every other message says it; "connect
// first" would read as if no connection had ever been made.
QString NoDatabaseText(const QString &what)
{
    if (const QString closed = ClosedByErrorClause(); !closed.isEmpty())
        return what + QStringLiteral(": ") + closed;
    return what + QStringLiteral(": no database is connected. Connect in the Database pane "
                                 "first.");
}

const PaneTraits &Traits(ListPane pane)
{
    return kPanes[int(pane)];
}

bool IsStaff(ListPane pane)
{
    return pane != ListPane::FieldLabels;
}

std::shared_ptr<PersonsListClass> &StaffList(ListPane pane)
{
    switch (pane) {
    case ListPane::Residents:
        return gResidents;
    case ListPane::Planners:
        return gPlanners;
    default:
        return gDoctors;
    }
}

QString CellText(const ListBox *list, int row, int column)
{
    const QTableWidgetItem *cell = list->item(row, column);
    return cell ? cell->text() : QString();
}

// A text cell the user may edit in place.
void SetTextCell(ListBox *list, int row, int column, const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    list->setItem(row, column, cell);
}

// The entry a row was filled from (its place among the pane's filled entries) and the texts it
// showed then travel with its name cell, through sorting and moving, so an edited name saves as
// a rename of that entry, not as a new entry beside the old one.
constexpr int kSourceRole = Qt::UserRole + 1;
constexpr int kShownRole = Qt::UserRole + 2;

// The row's texts as the list's entries give them (PersonClass::PaneTexts).
QStringList RowTexts(const ListBox *list, int row, bool staff)
{
    if (!staff)
        return {CellText(list, row, 0)};
    return {CellText(list, row, 0),
            list->CellCheck(row, 1) ? QStringLiteral("true") : QStringLiteral("false"),
            CellText(list, row, 2), CellText(list, row, 3)};
}

// The list in use as a pane sees it: each entry, kept alive while the pane refers to it, with
// the texts a row shows of it.
struct ListInUseView
{
    std::vector<std::shared_ptr<const void>> entries;
    std::vector<QStringList> texts;
    std::vector<InUseEntry> keys;
    std::vector<QString> storedNames; // the table row each entry came from; empty when none

    template <typename Entry> void Add(const std::shared_ptr<Entry> &entry)
    {
        if (!entry)
            return;
        entries.push_back(entry);
        texts.push_back(entry->PaneTexts());
        keys.push_back({entry.get(), entry->name});
        storedNames.push_back(entry->storedName);
    }

    // The place of `entry` in the list; -1 when the list no longer holds it.
    int IndexOf(const void *entry) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entry && entries[i].get() == entry)
                return int(i);
        return -1;
    }
};

// Takes out of `entries` the entry `source` and every entry of the table row `row`: a row
// deleted from the table at the user's word.
template <typename Entry>
void RemoveDeletedRow(std::vector<std::shared_ptr<Entry>> &entries, const void *source,
                      const QString &row)
{
    std::erase_if(entries, [&](const std::shared_ptr<Entry> &entry) {
        return !entry || entry.get() == source ||
               (!entry->storedName.isEmpty() && entry->storedName == row);
    });
}

// A check-box cell, toggled by the list's own click handling, never opened as a text editor.
void SetCheckCell(ListBox *list, int row, int column, bool checked)
{
    auto *cell = new QTableWidgetItem;
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    list->setItem(row, column, cell);
    list->SetCellCheck(row, column, checked);
}

int SelectedRow(const ListBox *list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// How a message names a database.
QString LocalDatabaseName(const QString &path)
{
    return QStringLiteral("the local database \"") + QDir::toNativeSeparators(path) + u'"';
}

QString ServerDatabaseName(const QString &host, int port, const QString &name)
{
    return QStringLiteral("the SQL server ") + host +
           (port > 0 ? u':' + QString::number(port) : QString()) + QStringLiteral(" (database ") +
           name + u')';
}

// The database connected now, as a message names it; empty when none is.
QString ConnectedDatabase()
{
    if (gSQLServerConnected && RemoteDatabaseExists() && RemoteDatabase().isOpen()) {
        const QSqlDatabase db = RemoteDatabase();
        return ServerDatabaseName(db.hostName(), db.port(), db.databaseName());
    }
    if (gSQLConnected && LocalDatabaseExists() && LocalDatabase().isOpen())
        return LocalDatabaseName(LocalDatabase().databaseName());
    return {};
}

// The database a connect by gPrefs would reach, named as ConnectedDatabase names it.
QString DatabaseOfPrefs()
{
    if (!gPrefs)
        return {};
    if (gPrefs->databaseLocation == 1) {
        bool ok = false;
        const int port = gPrefs->databasePort.trimmed().toInt(&ok);
        return ServerDatabaseName(gPrefs->databaseHost.trimmed(), ok ? port : -1,
                                  gPrefs->databaseName.isEmpty()
                                      ? QString::fromLatin1(kRemoteDatabaseName)
                                      : gPrefs->databaseName);
    }
    return LocalDatabaseName(ResolveLocalDatabasePath(gPrefs->databaseFile));
}

// The database settings of gPrefs, kept while the connection in use saves what was typed on it.
struct DatabaseFields
{
    int32_t location = 0;
    QString file, name, host, port, username, password, timeOut;

    static DatabaseFields Of(const PrefsClass &p)
    {
        return {p.databaseLocation, p.databaseFile,     p.databaseName,     p.databaseHost,
                p.databasePort,     p.databaseUsername, p.databasePassword, p.databaseTimeOut};
    }
    void Into(PrefsClass &p) const
    {
        p.databaseLocation = location;
        p.databaseFile = file;
        p.databaseName = name;
        p.databaseHost = host;
        p.databasePort = port;
        p.databaseUsername = username;
        p.databasePassword = password;
        p.databaseTimeOut = timeOut;
    }
};

// Asks, as Delete asks, whether the table row of `name` goes too; `cleared` when the user
// cleared the row's name rather than pressing Delete. 0: Yes, 1: No.
int AskDeleteFromTable(ListPane pane, const QString &name, bool cleared)
{
    return AskQuestion(QString::fromLatin1(Traits(pane).deleteQuestion),
                       cleared
                           ? QStringLiteral("The name \"") + name +
                                 QStringLiteral("\" was cleared in its row; the row is deleted.")
                           : QString(),
                       {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
}

// A cell's value as a message names it: a flag as on or off, a text in quotes.
QString CellInMessage(const QString &text, bool flag)
{
    if (flag)
        return text == QStringLiteral("true") ? QStringLiteral("on") : QStringLiteral("off");
    return text.isEmpty() ? QStringLiteral("empty") : u'"' + text + u'"';
}

} // namespace

void PrefWndw1::InstallListPanes()
{
    ListPanes().show = [](PrefWndw1 &w) {
        for (int pane = 0; pane < kListPaneCount; ++pane)
            w.ShowListInUse(ListPane(pane));
    };
    ListPanes().refill = [](PrefWndw1 &w) {
        // The database fields describe the connection in use, so a Cancel (or Init, Reload)
        // never leaves the wrappers addressing a database that is not connected.
        if (gPrefs) {
            ApplyDatabaseSettingsInUse(*gPrefs);
            w.UpdatePrefsBtns();
            w.UpdatePrefsStuff();
        }
        w.ReloadListsWhoseStoreChanged();
        w.InitPrefsLists();
        w.UpdateSQLBtns();
        w.UpdatePrefsBtns();
    };
    ListPanes().readBack = [](PrefWndw1 &w) {
        for (ListPane pane :
             {ListPane::Doctors, ListPane::Planners, ListPane::Residents, ListPane::FieldLabels})
            w.UpdateList(pane);
    };
}

ListBox *PrefWndw1::PaneList(ListPane pane) const
{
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

// ---- Fill, sort, write-back ----

namespace {

ListInUseView ViewOfList(PrefWndw1::ListPane pane)
{
    ListInUseView view;
    if (IsStaff(pane)) {
        if (const auto &staff = StaffList(pane))
            for (const auto &person : staff->persons)
                view.Add(person);
    } else if (gFieldLabels) {
        for (const auto &item : gFieldLabels->items)
            view.Add(item);
    }
    return view;
}

} // namespace

std::vector<PaneRow> PrefWndw1::PaneRows(ListPane pane) const
{
    const ListBox *list = PaneList(pane);
    const auto &filled = m_filledFrom[size_t(pane)];
    std::vector<PaneRow> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        PaneRow paneRow;
        if (const QTableWidgetItem *cell = list->item(row, 0)) {
            const QVariant source = cell->data(kSourceRole);
            if (source.isValid() && source.toInt() >= 0 && size_t(source.toInt()) < filled.size())
                paneRow.source = filled[size_t(source.toInt())].get();
            paneRow.shown = cell->data(kShownRole).toStringList();
        }
        paneRow.texts = RowTexts(list, row, IsStaff(pane));
        rows.push_back(paneRow);
    }
    return rows;
}

std::vector<const void *> PrefWndw1::FilledFrom(ListPane pane) const
{
    std::vector<const void *> keys;
    for (const auto &entry : m_filledFrom[size_t(pane)])
        keys.push_back(entry.get());
    return keys;
}

void PrefWndw1::FillList(ListPane pane, const std::vector<PaneRow> &rows)
{
    const ListInUseView view = ViewOfList(pane);
    const ListMergePlan plan = PlanListMerge(view.keys, FilledFrom(pane), rows);
    ListBox *list = PaneList(pane);
    const QSignalBlocker blocker(list);
    list->DeleteAllRows();
    // Names, schedules, addresses and labels are typed into the list itself.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    auto &filled = m_filledFrom[size_t(pane)];
    filled.clear();
    for (const MergedEntry &entry : plan.entries) {
        QStringList shown;
        int source = -1;
        if (entry.inUse >= 0) {
            source = int(filled.size());
            filled.push_back(view.entries[size_t(entry.inUse)]);
            shown = view.texts[size_t(entry.inUse)];
        }
        QStringList texts = entry.row >= 0 ? rows[size_t(entry.row)].texts : shown;
        // A row the user changed keeps, for each cell the user changed, what it showed when it
        // was read, so a save tells whether the table changed that cell too; a cell the user
        // left shows the entry as it is now (read anew by a Connect).
        if (entry.inUse >= 0 && entry.row >= 0 &&
            rows[size_t(entry.row)].source == filled.back().get()) {
            const PaneRow &paneRow = rows[size_t(entry.row)];
            const QStringList now = shown;
            shown = paneRow.shown;
            for (qsizetype c = 0; c < now.size() && c < texts.size() && c < shown.size(); ++c)
                if (paneRow.texts.value(c) == paneRow.shown.value(c))
                    texts[c] = shown[c] = now[c];
        }
        const int row = list->rowCount();
        list->insertRow(row);
        SetTextCell(list, row, 0, texts.value(0));
        list->item(row, 0)->setData(kSourceRole, source);
        list->item(row, 0)->setData(kShownRole, shown);
        if (IsStaff(pane)) {
            SetCheckCell(list, row, 1, texts.value(1) == QStringLiteral("true"));
            SetTextCell(list, row, 2, texts.value(2));
            SetTextCell(list, row, 3, texts.value(3));
        }
    }
    // A row the user deleted stays deleted: its entry is still one the pane was filled from.
    for (int deleted : plan.deleted)
        filled.push_back(view.entries[size_t(deleted)]);
    list->viewport()->update();
    if (gPrefs && (*gPrefs).*Traits(pane).storeFlag)
        m_readFrom[size_t(pane)] = ConnectedDatabase();
    else
        m_readFrom[size_t(pane)].clear();
}

bool PrefWndw1::HasUnsavedRows(ListPane pane) const
{
    for (const PaneRow &row : PaneRows(pane))
        if (row.source ? row.texts != row.shown : !row.texts.value(0).trimmed().isEmpty())
            return true;
    return false;
}

void PrefWndw1::InitList(ListPane pane)
{
    m_filledFrom[size_t(pane)].clear();
    FillList(pane, {});
}

void PrefWndw1::ShowListInUse(ListPane pane)
{
    FillList(pane, PaneRows(pane));
    SortList(pane);
    UpdatePrefsBtns();
}

void PrefWndw1::SortList(ListPane pane)
{
    if (IsStaff(pane))
        PaneList(pane)->sortItems(0, Qt::AscendingOrder);
}

void PrefWndw1::UpdateList(ListPane pane)
{
    TakeListPaneChanges(QString::fromLatin1(Traits(pane).table), FilledFrom(pane), PaneRows(pane));
}

void PrefWndw1::UpdateListBtn(ListPane pane)
{
    if (!gPrefs)
        return;
    const bool inTable = (*gPrefs).*Traits(pane).storeFlag;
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
    copy->setEnabled(!inTable);
}

void PrefWndw1::UpdateSQLBtns()
{
    for (int pane = 0; pane < kListPaneCount; ++pane)
        UpdateListBtn(ListPane(pane));
}

void PrefWndw1::InitPrefsLists()
{
    for (ListPane pane : {ListPane::Doctors, ListPane::Residents, ListPane::Planners}) {
        InitList(pane);
        SortList(pane);
    }
    InitList(ListPane::FieldLabels);
}

void PrefWndw1::NoteListStore(ListPane pane)
{
    if (gPrefs)
        m_listStores[size_t(pane)] = (*gPrefs).*Traits(pane).storeFlag ? 1 : 0;
}

void PrefWndw1::ReloadListsWhoseStoreChanged()
{
    if (!gPrefs)
        return;
    for (int i = 0; i < kListPaneCount; ++i) {
        const ListPane pane = ListPane(i);
        const int store = (*gPrefs).*Traits(pane).storeFlag ? 1 : 0;
        // The first fill finds each list as start-up loaded it, from the store its flag names.
        if (m_listStores[size_t(i)] >= 0 && m_listStores[size_t(i)] != store)
            Traits(pane).load();
        m_listStores[size_t(i)] = store;
    }
}

// ---- Commands of the list panes ----

void PrefWndw1::AddListRow(ListPane pane)
{
    ListBox *list = PaneList(pane);
    const int row = list->rowCount();
    {
        const QSignalBlocker blocker(list);
        list->insertRow(row);
        SetTextCell(list, row, 0, QString());
        if (IsStaff(pane)) {
            SetCheckCell(list, row, 1, false);
            SetTextCell(list, row, 2, QString());
            SetTextCell(list, row, 3, QString());
        }
    }
    list->selectRow(row);
    list->setFocus();
    list->editItem(list->item(row, 0));
    UpdatePrefsBtns();
}

void PrefWndw1::DeleteListRow(ListPane pane)
{
    ListBox *list = PaneList(pane);
    if (list->rowCount() == 0)
        return;
    const int row = SelectedRow(list);
    if (row < 0) {
        ShowMessage(QStringLiteral("You must first select (highlight) the item to be deleted."));
        return;
    }
    DeleteRow(pane, row);
}

const void *PrefWndw1::RowSource(ListPane pane, int row) const
{
    const QTableWidgetItem *cell = PaneList(pane)->item(row, 0);
    const QVariant index = cell ? cell->data(kSourceRole) : QVariant();
    const auto &filled = m_filledFrom[size_t(pane)];
    if (!index.isValid() || index.toInt() < 0 || size_t(index.toInt()) >= filled.size())
        return nullptr;
    return filled[size_t(index.toInt())].get();
}

bool PrefWndw1::DeleteRow(ListPane pane, int row)
{
    ListBox *list = PaneList(pane);
    const PaneTraits &traits = Traits(pane);
    if (gPrefs && (*gPrefs).*traits.storeFlag) {
        const void *source = RowSource(pane, row);
        const ListInUseView view = ViewOfList(pane);
        const int inUse = view.IndexOf(source);
        const QString stored = inUse >= 0 ? view.storedNames[size_t(inUse)] : QString();
        // A row whose name was cleared is named as its entry is.
        QString name = CellText(list, row, 0);
        const bool cleared = name.trimmed().isEmpty() && inUse >= 0;
        if (cleared)
            name = view.keys[size_t(inUse)].name;
        const int answer = AskDeleteFromTable(pane, name, cleared);
        const QString listName = QString::fromLatin1(traits.listName);
        if (answer == 0) {
            // A row whose table record stays would come back at the next load: it stays listed.
            if (!DatabaseConnected()) {
                ShowMessage(NoDatabaseText(QStringLiteral("\"") + name +
                                           QStringLiteral("\" could not be deleted from the ") +
                                           listName + QStringLiteral(" and stays in it")),
                            QString(), MessageIcon::Caution);
                return false;
            }
            const DatabaseTask task(QStringLiteral("deleting \"") + name +
                                    QStringLiteral("\" from the ") + listName);
            // A failure has been reported by the database layer, naming the server and reason.
            const QString deleted = stored.isEmpty() ? name : stored;
            if (!DoDeleteDBRecord(QString::fromLatin1(traits.table), deleted))
                return false;
            // Gone from the table, the entry is gone from the list in use at once: a save of
            // the whole list (a Learn) must not write it back.
            if (IsStaff(pane)) {
                if (const auto &staff = StaffList(pane)) {
                    RemoveDeletedRow(staff->persons, source, deleted);
                    staff->numPersons = int32_t(staff->persons.size());
                    staff->storedNames.removeAll(deleted);
                }
            } else if (gFieldLabels) {
                RemoveDeletedRow(gFieldLabels->items, source, deleted);
                gFieldLabels->numItems = int32_t(gFieldLabels->items.size());
                gFieldLabels->storedNames.removeAll(deleted);
            }
        }
        // Either way the table row is no longer this list's to delete at the next save: gone
        // already, or kept in the table at the user's word (and then a row given its name is
        // refused as the one kept).
        if (!stored.isEmpty()) {
            QStringList *storedNames = nullptr;
            QStringList *kept = nullptr;
            if (IsStaff(pane)) {
                if (const auto &staff = StaffList(pane)) {
                    storedNames = &staff->storedNames;
                    kept = &staff->keptInTable;
                }
            } else if (gFieldLabels) {
                storedNames = &gFieldLabels->storedNames;
                kept = &gFieldLabels->keptInTable;
            }
            if (storedNames)
                storedNames->removeAll(stored);
            if (kept && answer != 0)
                *kept << stored;
        }
    }
    list->removeRow(row);
    if (row > 0)
        list->selectRow(row - 1);
    else
        list->clearSelection();
    UpdatePrefsBtns();
    return true;
}

bool PrefWndw1::NamesListedOnce(ListPane pane, const QString &refused)
{
    // One entry a name: a name the list holds is refused here, never by the database's words.
    const QString twice = NameListedTwice(PaneRows(pane));
    if (twice.isEmpty())
        return true;
    ShowMessage(refused + QStringLiteral(": \"") + twice +
                    QStringLiteral("\" is in it twice (letter case is not told apart)."),
                QStringLiteral("Give one of the two rows another name, or delete one."),
                MessageIcon::Caution);
    return false;
}

bool PrefWndw1::DeleteClearedRows(ListPane pane)
{
    ListBox *list = PaneList(pane);
    // A stored entry whose name the user cleared is deleted only as Delete deletes it; a blank
    // row the user added is simply left out.
    const ListInUseView view = ViewOfList(pane);
    for (int row = list->rowCount() - 1; row >= 0; --row) {
        if (!CellText(list, row, 0).trimmed().isEmpty() || view.IndexOf(RowSource(pane, row)) < 0)
            continue;
        list->selectRow(row);
        if (!DeleteRow(pane, row))
            return false;
    }
    return true;
}

bool PrefWndw1::RowsReadyToSave(ListPane pane, const QString &refused)
{
    // The refusal comes before any deletion.
    return NamesListedOnce(pane, refused) && DeleteClearedRows(pane);
}

QStringList PrefWndw1::AskAboutClearedRows(ListPane pane)
{
    QStringList kept;
    if (!gPrefs || !((*gPrefs).*Traits(pane).storeFlag))
        return kept;
    // Asked from the last row up, each row selected while it is asked about, as Delete asks.
    ListBox *list = PaneList(pane);
    const ListInUseView view = ViewOfList(pane);
    for (int row = list->rowCount() - 1; row >= 0; --row) {
        const int inUse = view.IndexOf(RowSource(pane, row));
        if (!CellText(list, row, 0).trimmed().isEmpty() || inUse < 0)
            continue;
        list->selectRow(row);
        const QString &stored = view.storedNames[size_t(inUse)];
        if (AskDeleteFromTable(pane, view.keys[size_t(inUse)].name, true) != 0 && !stored.isEmpty())
            kept << stored;
    }
    return kept;
}

std::vector<PaneRow> PrefWndw1::PaneRowsToSave(ListPane pane, std::vector<int> &paneRows) const
{
    // A row whose name the user cleared is a row deleted: its table row goes with the save's
    // own writes, after every check of the save, unless the user chose to keep it there.
    const ListInUseView view = ViewOfList(pane);
    std::vector<PaneRow> rows;
    paneRows.clear();
    const std::vector<PaneRow> all = PaneRows(pane);
    for (size_t row = 0; row < all.size(); ++row) {
        if (all[row].texts.value(0).trimmed().isEmpty() && view.IndexOf(all[row].source) >= 0)
            continue;
        rows.push_back(all[row]);
        paneRows.push_back(int(row));
    }
    return rows;
}

bool PrefWndw1::SavePaneRows(ListPane pane, bool checkOnly, const QStringList &keptInTable)
{
    const QString table = QString::fromLatin1(Traits(pane).table);
    for (;;) {
        std::vector<PaneCellConflict> conflicts;
        PaneSaveOptions options;
        options.checkOnly = checkOnly;
        options.conflicts = &conflicts;
        options.keptInTable = keptInTable;
        std::vector<int> paneRows;
        const std::vector<PaneRow> rows = PaneRowsToSave(pane, paneRows);
        if (SaveListPaneChanges(table, FilledFrom(pane), rows, options))
            return true;
        // Any other failure has been reported where it happened, naming the file or the
        // database; the rows keep the user's changes for another try.
        for (PaneCellConflict &conflict : conflicts)
            conflict.row = conflict.row >= 0 && size_t(conflict.row) < paneRows.size()
                               ? paneRows[size_t(conflict.row)]
                               : -1;
        if (conflicts.empty() || !SettleConflicts(pane, conflicts))
            return false;
    }
}

bool PrefWndw1::SettleConflicts(ListPane pane, const std::vector<PaneCellConflict> &conflicts)
{
    ListBox *list = PaneList(pane);
    const QStringList headings =
        IsStaff(pane) ? QStringList{QStringLiteral("Name"), QStringLiteral("Email"),
                                    QStringLiteral("Schedule"), QStringLiteral("Address")}
                      : QStringList{QStringLiteral("Name")};
    for (const PaneCellConflict &conflict : conflicts) {
        QTableWidgetItem *nameCell = list->item(conflict.row, 0);
        if (!nameCell || conflict.column < 0)
            return false;
        QStringList shown = nameCell->data(kShownRole).toStringList();
        const QStringList texts = RowTexts(list, conflict.row, IsStaff(pane));
        const bool flag = IsStaff(pane) && conflict.column == 1;
        const QString heading = headings.value(conflict.column);
        const int answer = AskQuestion(
            QStringLiteral("\"") + shown.value(0) +
                QStringLiteral("\" was changed in its table since the list was read: its ") +
                heading + QStringLiteral(" is now ") + CellInMessage(conflict.stored, flag) +
                QStringLiteral(", and you changed it to ") +
                CellInMessage(texts.value(conflict.column), flag) + u'.',
            QStringLiteral("Keep yours to write it over the table's, keep the stored one to "
                           "leave the table's as it is, or cancel the save."),
            {QStringLiteral("Keep Mine"), QStringLiteral("Keep the Stored One"),
             QStringLiteral("Cancel the Save")},
            2, 2);
        if (answer != 0 && answer != 1)
            return false;
        const QSignalBlocker blocker(list);
        if (answer == 0) {
            // Yours: the table's value counts as the one the row was read with, so the save
            // writes over it knowingly (and asks again should it change once more).
            while (shown.size() <= conflict.column)
                shown << QString();
            shown[conflict.column] = conflict.stored;
            nameCell->setData(kShownRole, shown);
        } else if (flag) {
            // The stored one: the cell shows it, and the list takes it with the save.
            list->SetCellCheck(conflict.row, 1, conflict.stored == QStringLiteral("true"));
        } else if (QTableWidgetItem *cell = list->item(conflict.row, conflict.column)) {
            cell->setText(conflict.stored);
        }
    }
    return true;
}

bool PrefWndw1::DoSaveList(ListPane pane, bool tell)
{
    const PaneTraits &traits = Traits(pane);
    const QString listName = QString::fromLatin1(traits.listName);
    const bool inTable = gPrefs && (*gPrefs).*traits.storeFlag;
    if (inTable && !DatabaseConnected()) {
        ShowMessage(
            NoDatabaseText(QStringLiteral("The ") + listName + QStringLiteral(" was not saved")),
            QString(), MessageIcon::Caution);
        return false;
    }
    if (inTable && !m_readFrom[size_t(pane)].isEmpty() &&
        m_readFrom[size_t(pane)] != ConnectedDatabase()) {
        ShowMessage(QStringLiteral("The ") + listName +
                        QStringLiteral(" was not saved: its rows were read from ") +
                        m_readFrom[size_t(pane)] + QStringLiteral(", and ") + ConnectedDatabase() +
                        QStringLiteral(" is connected now."),
                    QStringLiteral("Connect to the database they were read from to save them."),
                    MessageIcon::Caution);
        return false;
    }
    // Every refusal (a name listed twice, a name the store holds, a changed cell the user
    // chose not to write) comes before anything is written or deleted. What the check pass
    // finds is said before the questions about cleared names; the save itself checks again
    // (another user may have written meanwhile) and deletes the rows answered Yes in its own
    // transaction, after its checks, so a save refused or failed has deleted nothing.
    if (!NamesListedOnce(pane,
                         QStringLiteral("The ") + listName + QStringLiteral(" was not saved")) ||
        !SavePaneRows(pane, true))
        return false;
    const QStringList keptInTable = AskAboutClearedRows(pane);
    if (!SavePaneRows(pane, false, keptInTable))
        return false;
    // The pane shows the list in use, the entries saved and those learnt meanwhile, so a later
    // edit changes the entry saved.
    InitList(pane);
    UpdatePrefsBtns();
    if (tell)
        ShowMessage(QStringLiteral("The ") + listName +
                    QStringLiteral(" has been updated successfully."));
    return true;
}

void PrefWndw1::DoCopyList(ListPane pane)
{
    const PaneTraits &traits = Traits(pane);
    const QString listName = QString::fromLatin1(traits.listName);
    if (!gPrefs || (*gPrefs).*traits.storeFlag)
        return;
    if (!DatabaseConnected()) {
        ShowMessage(NoDatabaseText(QStringLiteral("The ") + listName +
                                   QStringLiteral(" was not copied to the database")),
                    QString(), MessageIcon::Caution);
        return;
    }
    if (!RowsReadyToSave(pane, QStringLiteral("The ") + listName +
                                   QStringLiteral(" was not copied to the database")))
        return;
    // What is copied is the list in use with the user's changes of the rows on it.
    UpdateList(pane);
    InitList(pane);
    // The flag chooses the store for this one save only; the list stays in its file.
    (*gPrefs).*traits.storeFlag = true;
    const bool copied = traits.save();
    (*gPrefs).*traits.storeFlag = false;
    // The list still lives in its file; it holds no table rows of its own.
    if (IsStaff(pane)) {
        if (const auto &staff = StaffList(pane))
            staff->storedNames.clear();
    } else if (gFieldLabels) {
        gFieldLabels->storedNames.clear();
    }
    if (copied)
        ShowMessage(QStringLiteral("The ") + listName +
                    QStringLiteral(" has been copied to the database table ") +
                    QString::fromLatin1(traits.table) + u'.');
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
    if (!gPrefs || !TakeFlag(flag))
        return;
    // The box's own state is stored, so box and flag never drift apart.
    (*gPrefs).*Traits(pane).storeFlag = box->isChecked();
    UpdateListBtn(pane);
    Traits(pane).load();
    NoteListStore(pane);
    InitList(pane);
    UpdatePrefsBtns();
}

void PrefWndw1::MoveFieldLabel(int step)
{
    ListBox *list = fieldLabelsList();
    const int row = SelectedRow(list);
    const int target = row + step;
    if (row < 0 || target < 0 || target >= list->rowCount())
        return;
    {
        const QSignalBlocker blocker(list);
        // The cell moves whole, with the entry it was filled from.
        QTableWidgetItem *cell = list->takeItem(row, 0);
        list->removeRow(row);
        list->insertRow(target);
        list->setItem(target, 0, cell);
    }
    list->selectRow(target);
}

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

bool PrefWndw1::SettleUnsavedRowsBeforeSwitch()
{
    if (!gPrefs)
        return true;
    const QString next = DatabaseOfPrefs();
    std::vector<ListPane> unsaved;
    QStringList names;
    QString from;
    for (int i = 0; i < kListPaneCount; ++i) {
        const ListPane pane = ListPane(i);
        const QString &readFrom = m_readFrom[size_t(i)];
        if (!((*gPrefs).*Traits(pane).storeFlag) || readFrom.isEmpty() || readFrom == next ||
            !HasUnsavedRows(pane))
            continue;
        unsaved.push_back(pane);
        names << QStringLiteral("the ") + QString::fromLatin1(Traits(pane).listName);
        from = readFrom;
    }
    if (unsaved.empty())
        return true;
    const QString lists = names.size() == 1
                              ? names.first()
                              : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                    QStringLiteral(" and ") + names.last();
    const int answer = AskQuestion(
        QStringLiteral("Save the changes of ") + lists + QStringLiteral(" in ") + from +
            QStringLiteral(", where they were typed, before connecting to ") + next + u'?',
        QStringLiteral("Rows read from one database are never written into another. Drop them, "
                       "and the lists show what ") +
            next +
            QStringLiteral(" holds; stay, and the connection in use stays with them unsaved."),
        {QStringLiteral("Save There"), QStringLiteral("Drop Them"), QStringLiteral("Stay")}, 0, 2);
    if (answer == 1)
        return true;
    const DatabaseFields typed = DatabaseFields::Of(*gPrefs);
    // The wrappers address the database of the settings in use: the saves go there.
    ApplyDatabaseSettingsInUse(*gPrefs);
    const int32_t inUse = gPrefs->databaseLocation;
    bool saved = answer == 0;
    for (ListPane pane : unsaved)
        if (saved && !DoSaveList(pane))
            saved = false;
    typed.Into(*gPrefs);
    if (saved)
        return true;
    // Stay (or a save that failed, already said): the connection in use stays, and so does
    // the location the wrappers dispatch on, as after a failed connect; what was typed stays in
    // the fields for another try.
    gPrefs->databaseLocation = inUse;
    return false;
}

void PrefWndw1::ResetDatabaseConnection()
{
    if (!SettleUnsavedRowsBeforeSwitch())
        return;
    // The table row each pane's rows were filled from, so that they go on over the list read
    // anew from the same database.
    std::array<std::vector<QString>, kListPaneCount> filledRows;
    for (int i = 0; i < kListPaneCount; ++i) {
        const ListInUseView view = ViewOfList(ListPane(i));
        for (const auto &entry : m_filledFrom[size_t(i)]) {
            const int inUse = view.IndexOf(entry.get());
            filledRows[size_t(i)].push_back(inUse >= 0 ? view.storedNames[size_t(inUse)]
                                                       : QString());
        }
    }
    if (!::ResetDatabaseConnection())
        return;
    // The lists kept in tables now come from the database just connected, shown as their tables
    // hold them. The user's unsaved changes stay on the rows read from this same database: a
    // row filled from a table row continues the entry read anew from that row (never another
    // row of the name it bears now), an added row stays added. Rows read from another database
    // were saved or dropped above: the pane shows the new database's list.
    const QString connected = ConnectedDatabase();
    for (int i = 0; i < kListPaneCount; ++i) {
        const ListPane pane = ListPane(i);
        if (!gPrefs || !((*gPrefs).*Traits(pane).storeFlag))
            continue;
        const bool sameDatabase = m_readFrom[size_t(i)] == connected;
        ReloadListKeepingUnsaved(QString::fromLatin1(Traits(pane).table));
        NoteListStore(pane);
        if (!sameDatabase) {
            InitList(pane);
            SortList(pane);
            continue;
        }
        const ListInUseView view = ViewOfList(pane);
        auto &filled = m_filledFrom[size_t(i)];
        for (size_t j = 0; j < filled.size(); ++j) {
            const QString &row = filledRows[size_t(i)][j];
            for (size_t k = 0; k < view.entries.size() && !row.isEmpty(); ++k)
                if (view.storedNames[k] == row)
                    filled[j] = view.entries[k];
        }
        FillList(pane, PaneRows(pane));
    }
}

void PrefWndw1::DatabaseMenu_Change(PopupMenu *menu)
{
    if (!gPrefs || !TakeFlag(&databaseMenuDirty))
        return;
    // The connection uses what the pane shows: the host, port, user and password just typed
    // are taken first, and a failed connect leaves them in the fields for the user to mend.
    ReadPreferencesFields();
    gPrefs->databaseLocation = menu->currentIndex();
    ResetDatabaseConnection();
    UpdatePrefsBtns();
    UpdatePrefsStuff();
}

void PrefWndw1::DatabaseConnectBtn_Action(PushButton *)
{
    ReadPreferencesFields();
    ResetDatabaseConnection();
    UpdatePrefsBtns();
    UpdatePrefsStuff();
}

void PrefWndw1::databaseFile_TextChange(TextArea *area)
{
    if (gPrefs && TakeFlag(&databaseFileDirty))
        gPrefs->databaseFile = area->Text();
}

void PrefWndw1::databaseBrowseBtn_Action(PushButton *)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Choose the local database file");
    const QString current = ResolveLocalDatabasePath(gPrefs ? gPrefs->databaseFile : QString());
    request.folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    request.filters = {QStringLiteral("SQLite databases (*.sqlite)")};
    const QString chosen = Messages().ChooseOpenFile(request);
    if (chosen.isEmpty() || !gPrefs)
        return;
    // The absolute path resolves to the same file at the next connect.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    if (path.toUtf8().size() > kStoredTextBytes) {
        ShowMessage(QStringLiteral("This file's path is too long to be kept in the preferences."),
                    QDir::toNativeSeparators(path), MessageIcon::Caution);
        return;
    }
    gPrefs->databaseFile = path;
    FillText(databaseFile(), gPrefs->databaseFile);
}

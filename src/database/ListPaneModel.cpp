#include "database/ListPaneModel.h"

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/DatabaseStatements.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QSqlDatabase>
#include <algorithm>

namespace {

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

const PaneTraits kPanes[kListPaneKindCount] = {
    {kDoctorsTable, &PrefsClass::doctorsSQL, LoadDoctors, SaveDoctors, "doctors list",
     "Delete this person from the SQL database as well?"},
    {kResidentsTable, &PrefsClass::residentsSQL, LoadResidents, SaveResidents, "residents list",
     "Delete this person from the SQL database as well?"},
    {kPlannersTable, &PrefsClass::plannersSQL, LoadPlanners, SavePlanners, "planners list",
     "Delete this person from the SQL database as well?"},
    {kFieldLabelsTable, &PrefsClass::fieldLabelsSQL, LoadFieldLabels, SaveFieldLabels,
     "field labels list", "Delete this field label from the SQL database as well?"},
};

const PaneTraits &Traits(ListPaneKind kind)
{
    return kPanes[int(kind)];
}

std::shared_ptr<PersonsListClass> &StaffList(ListPaneKind kind)
{
    switch (kind) {
    case ListPaneKind::Residents:
        return gResidents;
    case ListPaneKind::Planners:
        return gPlanners;
    default:
        return gDoctors;
    }
}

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

ListInUseView ViewOfList(ListPaneKind kind)
{
    ListInUseView view;
    if (kind != ListPaneKind::FieldLabels) {
        if (const auto &staff = StaffList(kind))
            for (const auto &person : staff->persons)
                view.Add(person);
    } else if (gFieldLabels) {
        for (const auto &item : gFieldLabels->items)
            view.Add(item);
    }
    return view;
}

// The Names of the table rows the list in use holds and of the rows the user kept in the table
// at a deletion; null for a list that is not there.
struct ListRowNames
{
    QStringList *stored = nullptr;
    QStringList *kept = nullptr;
};

ListRowNames RowNamesOf(ListPaneKind kind)
{
    if (kind != ListPaneKind::FieldLabels) {
        if (const auto &staff = StaffList(kind))
            return {&staff->storedNames, &staff->keptInTable};
    } else if (gFieldLabels) {
        return {&gFieldLabels->storedNames, &gFieldLabels->keptInTable};
    }
    return {};
}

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

// The database settings of gPrefs, kept while a connection other than the one they name is
// used (to save rows where they were typed).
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

// A cell's value as a message names it: a flag as on or off, a text in quotes.
QString CellInMessage(const QString &text, bool flag)
{
    if (flag)
        return text == QStringLiteral("true") ? QStringLiteral("on") : QStringLiteral("off");
    return text.isEmpty() ? QStringLiteral("empty") : u'"' + text + u'"';
}

bool NameCleared(const ListPaneRow &row)
{
    return row.texts.value(0).trimmed().isEmpty();
}

} // namespace

QString DatabaseNamedBy(const PrefsClass &prefs)
{
    if (prefs.databaseLocation == 1) {
        bool ok = false;
        const int port = prefs.databasePort.trimmed().toInt(&ok);
        return ServerDatabaseName(prefs.databaseHost.trimmed(), ok ? port : -1,
                                  prefs.databaseName.isEmpty()
                                      ? QString::fromLatin1(kRemoteDatabaseName)
                                      : prefs.databaseName);
    }
    return LocalDatabaseName(ResolveLocalDatabasePath(prefs.databaseFile));
}

QString DatabaseInUseName()
{
    PrefsClass inUse;
    if (!ApplyDatabaseSettingsInUse(inUse))
        return {};
    return DatabaseNamedBy(inUse);
}

// ---- One pane ----

QString ListPaneModel::ListName() const
{
    return QString::fromLatin1(Traits(m_kind).listName);
}

QString ListPaneModel::Table() const
{
    return QString::fromLatin1(Traits(m_kind).table);
}

bool ListPaneModel::InTable() const
{
    return gPrefs && (*gPrefs).*Traits(m_kind).storeFlag;
}

void ListPaneModel::SetCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    QStringList &texts = m_rows[size_t(row)].texts;
    while (texts.size() < ColumnCount())
        texts << QString();
    texts[column] = text;
}

void ListPaneModel::TakeShownRows(const std::vector<int> &order,
                                  const std::vector<QStringList> &texts)
{
    std::vector<ListPaneRow> rows;
    for (size_t i = 0; i < order.size(); ++i) {
        ListPaneRow row;
        if (order[i] >= 0 && order[i] < RowCount())
            row = m_rows[size_t(order[i])];
        row.texts = i < texts.size() ? texts[i] : QStringList();
        rows.push_back(std::move(row));
    }
    m_rows = std::move(rows);
}

int ListPaneModel::AddRow()
{
    ListPaneRow row;
    for (int c = 0; c < ColumnCount(); ++c)
        row.texts << (IsStaff() && c == 1 ? QStringLiteral("false") : QString());
    m_rows.push_back(row);
    return RowCount() - 1;
}

void ListPaneModel::MoveRow(int row, int target)
{
    if (row < 0 || target < 0 || row >= RowCount() || target >= RowCount() || row == target)
        return;
    ListPaneRow moved = std::move(m_rows[size_t(row)]);
    m_rows.erase(m_rows.begin() + row);
    m_rows.insert(m_rows.begin() + target, std::move(moved));
}

void ListPaneModel::Sort()
{
    if (!IsStaff())
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const ListPaneRow &a, const ListPaneRow &b) {
        return a.texts.value(0).compare(b.texts.value(0), Qt::CaseSensitive) < 0;
    });
}

std::vector<PaneRow> ListPaneModel::MergeRows(const std::vector<ListPaneRow> &rows) const
{
    std::vector<PaneRow> merged;
    for (const ListPaneRow &row : rows)
        merged.push_back({row.source.get(), row.shown, row.texts});
    return merged;
}

std::vector<const void *> ListPaneModel::FilledKeys() const
{
    std::vector<const void *> keys;
    for (const auto &entry : m_filledFrom)
        keys.push_back(entry.get());
    return keys;
}

void ListPaneModel::Fill(const std::vector<ListPaneRow> &userRows)
{
    const ListInUseView view = ViewOfList(m_kind);
    const std::vector<PaneRow> rows = MergeRows(userRows);
    const ListMergePlan plan = PlanListMerge(view.keys, FilledKeys(), rows);
    std::vector<ListPaneRow> filledRows;
    std::vector<std::shared_ptr<const void>> filled;
    for (const MergedEntry &entry : plan.entries) {
        ListPaneRow row;
        if (entry.inUse >= 0) {
            row.source = view.entries[size_t(entry.inUse)];
            row.shown = view.texts[size_t(entry.inUse)];
            filled.push_back(row.source);
        }
        row.texts = entry.row >= 0 ? rows[size_t(entry.row)].texts : row.shown;
        // A row the user changed keeps, for each cell the user changed, what it showed when it
        // was read, so a save tells whether the table changed that cell too; a cell the user
        // left shows the entry as it is now (read anew by a Connect).
        if (entry.inUse >= 0 && entry.row >= 0 &&
            rows[size_t(entry.row)].source == row.source.get()) {
            const PaneRow &paneRow = rows[size_t(entry.row)];
            const QStringList now = row.shown;
            row.shown = paneRow.shown;
            for (qsizetype c = 0; c < now.size() && c < row.texts.size() && c < row.shown.size();
                 ++c)
                if (paneRow.texts.value(c) == paneRow.shown.value(c))
                    row.texts[c] = row.shown[c] = now[c];
        }
        while (row.texts.size() < ColumnCount())
            row.texts << QString();
        filledRows.push_back(std::move(row));
    }
    // A row the user deleted stays deleted: its entry is still one the pane was filled from.
    for (int deleted : plan.deleted)
        filled.push_back(view.entries[size_t(deleted)]);
    m_rows = std::move(filledRows);
    m_filledFrom = std::move(filled);
    // The rows belong to the database whose list in use they were filled from: the one of the
    // connection in use, which read it, whether or not an error has closed that connection since.
    m_readFrom = InTable() ? DatabaseInUseName() : QString();
}

void ListPaneModel::Init()
{
    m_filledFrom.clear();
    Fill({});
}

void ListPaneModel::Refill()
{
    Fill(m_rows);
}

bool ListPaneModel::HasUnsavedRows() const
{
    for (const ListPaneRow &row : m_rows)
        if (row.source ? row.texts != row.shown : !row.texts.value(0).trimmed().isEmpty())
            return true;
    return false;
}

void ListPaneModel::TakeChangesIntoList() const
{
    TakeListPaneChanges(Table(), FilledKeys(), MergeRows(m_rows));
}

// ---- Delete ----

namespace {

// Asks, as Delete asks, whether the table row of `name` goes too; `cleared` when the user
// cleared the row's name rather than pressing Delete. 0: Yes, 1: No.
int AskDeleteFromTable(ListPaneKind kind, const QString &name, bool cleared)
{
    return AskQuestion(QString::fromLatin1(Traits(kind).deleteQuestion),
                       cleared
                           ? QStringLiteral("The name \"") + name +
                                 QStringLiteral("\" was cleared in its row; the row is deleted.")
                           : QString(),
                       {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
}

} // namespace

bool ListPaneModel::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return false;
    const void *source = m_rows[size_t(row)].source.get();
    const ListInUseView view = ViewOfList(m_kind);
    const int inUse = view.IndexOf(source);
    // The table row the entry was read from. A row added in the pane, or an entry no table row
    // holds (learnt while the server could not be reached), has none of its own: there is
    // nothing to ask about, and a row of its name is another user's, never read here.
    const QString stored = inUse >= 0 ? view.storedNames[size_t(inUse)] : QString();
    if (InTable() && !stored.isEmpty()) {
        // A row whose name was cleared is named as its entry is.
        QString name = m_rows[size_t(row)].texts.value(0);
        const bool cleared = name.trimmed().isEmpty() && inUse >= 0;
        if (cleared)
            name = view.keys[size_t(inUse)].name;
        const int answer = AskDeleteFromTable(m_kind, name, cleared);
        if (answer == 0) {
            // A row whose table record stays would come back at the next load: it stays listed.
            if (!DatabaseConnected()) {
                ShowMessage(NoDatabaseText(QStringLiteral("\"") + name +
                                           QStringLiteral("\" could not be deleted from the ") +
                                           ListName() + QStringLiteral(" and stays in it")),
                            QString(), MessageIcon::Caution);
                return false;
            }
            const QString &deleted = stored;
            const DatabaseTask task(QStringLiteral("deleting \"") + name +
                                    QStringLiteral("\" from the ") + ListName());
            // A failure has been reported by the database layer, naming the server and reason.
            if (!DoDeleteDBRecord(Table(), deleted))
                return false;
            // Gone from the table, the entry is gone from the list in use at once: a save of
            // the whole list (a Learn) must not write it back.
            if (IsStaff()) {
                if (const auto &staff = StaffList(m_kind)) {
                    RemoveDeletedRow(staff->persons, source, deleted);
                    staff->numPersons = int32_t(staff->persons.size());
                }
            } else if (gFieldLabels) {
                RemoveDeletedRow(gFieldLabels->items, source, deleted);
                gFieldLabels->numItems = int32_t(gFieldLabels->items.size());
            }
        }
        // Either way the table row is no longer this list's to delete at the next save: gone
        // already, or kept in the table at the user's word (and then a row given its name is
        // refused as the one kept, and a Connect shows it again as the table holds it).
        const ListRowNames names = RowNamesOf(m_kind);
        if (names.stored)
            names.stored->removeAll(stored);
        if (names.kept && answer != 0)
            *names.kept << stored;
    }
    m_rows.erase(m_rows.begin() + row);
    return true;
}

// ---- Save ----

bool ListPaneModel::NamesListedOnce(const QString &refused) const
{
    // One entry a name: a name the list holds is refused here, never by the database's words.
    const QString twice = NameListedTwice(MergeRows(m_rows));
    if (twice.isEmpty())
        return true;
    ShowMessage(refused + QStringLiteral(": \"") + twice +
                    QStringLiteral("\" is in it twice (letter case is not told apart)."),
                QStringLiteral("Give one of the two rows another name, or delete one."),
                MessageIcon::Caution);
    return false;
}

bool ListPaneModel::DeleteClearedRows()
{
    // A stored entry whose name the user cleared is deleted only as Delete deletes it; a blank
    // row the user added is simply left out.
    const ListInUseView view = ViewOfList(m_kind);
    for (int row = RowCount() - 1; row >= 0; --row) {
        const ListPaneRow &r = m_rows[size_t(row)];
        if (!NameCleared(r) || view.IndexOf(r.source.get()) < 0)
            continue;
        if (rowAsked)
            rowAsked(row);
        if (!DeleteRow(row))
            return false;
    }
    return true;
}

QStringList ListPaneModel::AskAboutClearedRows()
{
    QStringList kept;
    if (!InTable())
        return kept;
    // Asked from the last row up, each row selected while it is asked about, as Delete asks.
    const ListInUseView view = ViewOfList(m_kind);
    for (int row = RowCount() - 1; row >= 0; --row) {
        const ListPaneRow &r = m_rows[size_t(row)];
        const int inUse = view.IndexOf(r.source.get());
        if (!NameCleared(r) || inUse < 0 || view.storedNames[size_t(inUse)].isEmpty())
            continue;
        if (rowAsked)
            rowAsked(row);
        if (AskDeleteFromTable(m_kind, view.keys[size_t(inUse)].name, true) != 0)
            kept << view.storedNames[size_t(inUse)];
    }
    return kept;
}

bool ListPaneModel::SaveRows(bool checkOnly, const QStringList &keptInTable)
{
    for (;;) {
        // A row whose name the user cleared is a row deleted: its table row goes with the
        // save's own writes, after every check of the save, unless the user chose to keep it.
        const ListInUseView view = ViewOfList(m_kind);
        std::vector<ListPaneRow> rows;
        std::vector<int> paneRows;
        for (size_t row = 0; row < m_rows.size(); ++row) {
            if (NameCleared(m_rows[row]) && view.IndexOf(m_rows[row].source.get()) >= 0)
                continue;
            rows.push_back(m_rows[row]);
            paneRows.push_back(int(row));
        }
        std::vector<PaneCellConflict> conflicts;
        PaneSaveOptions options;
        options.checkOnly = checkOnly;
        options.conflicts = &conflicts;
        options.keptInTable = keptInTable;
        if (SaveListPaneChanges(Table(), FilledKeys(), MergeRows(rows), options))
            return true;
        // Any other failure has been reported where it happened, naming the file or the
        // database; the rows keep the user's changes for another try.
        if (conflicts.empty() || !SettleConflicts(conflicts, paneRows))
            return false;
    }
}

bool ListPaneModel::SettleConflicts(const std::vector<PaneCellConflict> &conflicts,
                                    const std::vector<int> &paneRows)
{
    const QStringList headings =
        IsStaff() ? QStringList{QStringLiteral("Name"), QStringLiteral("Email"),
                                QStringLiteral("Schedule"), QStringLiteral("Address")}
                  : QStringList{QStringLiteral("Name")};
    for (const PaneCellConflict &conflict : conflicts) {
        const int row = conflict.row >= 0 && size_t(conflict.row) < paneRows.size()
                            ? paneRows[size_t(conflict.row)]
                            : -1;
        if (row < 0 || conflict.column < 0 || conflict.column >= ColumnCount())
            return false;
        ListPaneRow &paneRow = m_rows[size_t(row)];
        const bool flag = IsStaff() && conflict.column == 1;
        const int answer = AskQuestion(
            QStringLiteral("\"") + paneRow.shown.value(0) +
                QStringLiteral("\" was changed in its table since the list was read: its ") +
                headings.value(conflict.column) + QStringLiteral(" is now ") +
                CellInMessage(conflict.stored, flag) + QStringLiteral(", and you changed it to ") +
                CellInMessage(paneRow.texts.value(conflict.column), flag) + u'.',
            QStringLiteral("Keep yours to write it over the table's, keep the stored one to "
                           "leave the table's as it is, or cancel the save."),
            {QStringLiteral("Keep Mine"), QStringLiteral("Keep the Stored One"),
             QStringLiteral("Cancel the Save")},
            2, 2);
        if (answer != 0 && answer != 1)
            return false;
        if (answer == 0) {
            // Yours: the table's value counts as the one the row was read with, so the save
            // writes over it knowingly (and asks again should it change once more).
            while (paneRow.shown.size() <= conflict.column)
                paneRow.shown << QString();
            paneRow.shown[conflict.column] = conflict.stored;
        } else {
            // The stored one: the cell shows it, and the list takes it with the save.
            SetCell(row, conflict.column, conflict.stored);
        }
    }
    return true;
}

bool ListPaneModel::Save(bool tell)
{
    const QString refused = QStringLiteral("The ") + ListName() + QStringLiteral(" was not saved");
    const bool inTable = InTable();
    if (inTable && !DatabaseConnected()) {
        ShowMessage(NoDatabaseText(refused), QString(), MessageIcon::Caution);
        return false;
    }
    if (const QString connected = DatabaseInUseName();
        inTable && !m_readFrom.isEmpty() && m_readFrom != connected) {
        ShowMessage(refused + QStringLiteral(": its rows were read from ") + m_readFrom +
                        QStringLiteral(", and ") + connected + QStringLiteral(" is connected now."),
                    QStringLiteral("Connect to the database they were read from to save them."),
                    MessageIcon::Caution);
        return false;
    }
    // Every refusal (a name listed twice, a name the store holds, a changed cell the user
    // chose not to write) comes before anything is written or deleted. What the check pass
    // finds is said before the questions about cleared names; the save itself checks again
    // (another user may have written meanwhile) and deletes the rows answered Yes in its own
    // transaction, after its checks, so a save refused or failed has deleted nothing.
    if (!NamesListedOnce(refused) || !SaveRows(true))
        return false;
    const QStringList keptInTable = AskAboutClearedRows();
    if (!SaveRows(false, keptInTable))
        return false;
    // The pane shows the list in use, the entries saved and those learnt meanwhile, so a later
    // edit changes the entry saved.
    Init();
    if (tell)
        ShowMessage(QStringLiteral("The ") + ListName() +
                    QStringLiteral(" has been updated successfully."));
    return true;
}

void ListPaneModel::Copy()
{
    const PaneTraits &traits = Traits(m_kind);
    if (!gPrefs || InTable())
        return;
    const QString notCopied =
        QStringLiteral("The ") + ListName() + QStringLiteral(" was not copied to the database");
    if (!DatabaseConnected()) {
        ShowMessage(NoDatabaseText(notCopied), QString(), MessageIcon::Caution);
        return;
    }
    // The refusal comes before any deletion.
    if (!NamesListedOnce(notCopied) || !DeleteClearedRows())
        return;
    // What is copied is the list in use with the user's changes of the rows on it.
    TakeChangesIntoList();
    Init();
    // The flag chooses the store for this one save only; the list stays in its file.
    (*gPrefs).*traits.storeFlag = true;
    const bool copied = traits.save();
    (*gPrefs).*traits.storeFlag = false;
    // The list still lives in its file; it holds no table rows of its own.
    if (const ListRowNames names = RowNamesOf(m_kind); names.stored)
        names.stored->clear();
    if (copied)
        ShowMessage(QStringLiteral("The ") + ListName() +
                    QStringLiteral(" has been copied to the database table ") + Table() + u'.');
}

void ListPaneModel::ChooseStore(bool inTable)
{
    if (!gPrefs)
        return;
    (*gPrefs).*Traits(m_kind).storeFlag = inTable;
    Traits(m_kind).load();
    NoteStore();
    Init();
}

void ListPaneModel::NoteStore()
{
    m_store = InTable() ? 1 : 0;
}

void ListPaneModel::ReloadIfStoreChanged()
{
    if (!gPrefs)
        return;
    const int store = InTable() ? 1 : 0;
    // The first fill finds each list as start-up loaded it, from the store its flag names.
    if (m_store >= 0 && m_store != store)
        Traits(m_kind).load();
    m_store = store;
}

// ---- Connect ----

std::vector<QString> ListPaneModel::FilledTableRows() const
{
    const ListInUseView view = ViewOfList(m_kind);
    std::vector<QString> rows;
    for (const auto &entry : m_filledFrom) {
        const int inUse = view.IndexOf(entry.get());
        rows.push_back(inUse >= 0 ? view.storedNames[size_t(inUse)] : QString());
    }
    return rows;
}

void ListPaneModel::ContinueOnListReadAnew(const std::vector<QString> &tableRows,
                                           const QStringList &keptAtDelete)
{
    const ListInUseView view = ViewOfList(m_kind);
    // The rows the pane shows, by the entry each was filled from.
    const auto shownFrom = [&](const void *entry) {
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [&](const ListPaneRow &row) { return row.source.get() == entry; });
    };
    for (size_t j = 0; j < m_filledFrom.size() && j < tableRows.size(); ++j) {
        const QString &row = tableRows[j];
        if (row.isEmpty())
            continue;
        // A row the user took out of the list but kept in the table is a row of the table: the
        // list read anew holds it, and so the pane shows it again, as a start would.
        if (!shownFrom(m_filledFrom[j].get()) && keptAtDelete.contains(row))
            continue;
        for (size_t k = 0; k < view.entries.size(); ++k)
            if (view.storedNames[k] == row) {
                for (ListPaneRow &paneRow : m_rows)
                    if (paneRow.source == m_filledFrom[j])
                        paneRow.source = view.entries[k];
                m_filledFrom[j] = view.entries[k];
            }
    }
    Refill();
}

ListPanesModel::ListPanesModel()
    : m_panes{ListPaneModel(ListPaneKind::Doctors), ListPaneModel(ListPaneKind::Residents),
              ListPaneModel(ListPaneKind::Planners), ListPaneModel(ListPaneKind::FieldLabels)}
{
}

bool ListPanesModel::SettleUnsavedRowsBeforeSwitch()
{
    if (!gPrefs)
        return true;
    const QString next = DatabaseNamedBy(*gPrefs);
    std::vector<ListPaneModel *> unsaved;
    QStringList names;
    QString from;
    for (ListPaneModel &pane : m_panes) {
        if (!pane.InTable() || pane.ReadFrom().isEmpty() || pane.ReadFrom() == next ||
            !pane.HasUnsavedRows())
            continue;
        unsaved.push_back(&pane);
        names << QStringLiteral("the ") + pane.ListName();
        from = pane.ReadFrom();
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
    // The wrappers address the database of the settings in use: the saves go there. When an
    // error has closed its connection, it is connected again first, the rows kept on the list
    // read anew, as the Connect the closing's message advises does.
    ApplyDatabaseSettingsInUse(*gPrefs);
    const int32_t inUse = gPrefs->databaseLocation;
    bool saved = answer == 0;
    if (saved && !DatabaseConnected() && !ConnectKeepingRows())
        saved = false;
    for (ListPaneModel *pane : unsaved)
        if (saved && !pane->Save())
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

bool ListPanesModel::ConnectKeepingRows()
{
    // The table row each pane's rows were filled from, and the rows kept in the table at a
    // deletion, as the lists hold them before they are read anew.
    std::array<std::vector<QString>, kListPaneKindCount> tableRows;
    std::array<QStringList, kListPaneKindCount> kept;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        tableRows[i] = m_panes[i].FilledTableRows();
        if (const ListRowNames names = RowNamesOf(m_panes[i].Kind()); names.kept)
            kept[i] = *names.kept;
    }
    if (!ResetDatabaseConnection())
        return false;
    // The lists kept in tables now come from the database just connected, shown as their tables
    // hold them. The user's unsaved changes stay on the rows read from this same database, or
    // from none: a row filled from a table row continues the entry read anew from that row
    // (never another row of the name it bears now), an added row stays added. Rows read from
    // another database were saved or dropped before: the pane shows the new database's list.
    const QString connected = DatabaseInUseName();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        ListPaneModel &pane = m_panes[i];
        if (!pane.InTable())
            continue;
        const bool sameDatabase = pane.ReadFrom().isEmpty() || pane.ReadFrom() == connected;
        ReloadListKeepingUnsaved(pane.Table());
        pane.NoteStore();
        if (!sameDatabase) {
            pane.Init();
            pane.Sort();
            continue;
        }
        pane.ContinueOnListReadAnew(tableRows[i], kept[i]);
    }
    return true;
}

bool ListPanesModel::Connect()
{
    if (!SettleUnsavedRowsBeforeSwitch())
        return false;
    return ConnectKeepingRows();
}

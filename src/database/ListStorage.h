#pragma once

#include "database/DatabaseStatements.h"
#include "database/ListMerge.h"
#include "platform/FileLimits.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

// What the staff lists and the field-label list share for their files and tables.

// Folders that hold the list files: the user's own in the user's data folder, and, read-only,
// one installed beside the application. The user's folders are created at start and again by
// any save that finds them missing, so a new installation can save what it learns.
inline constexpr const char *kStaffFolderName = "VekStaff";
inline constexpr const char *kDataFolderName = "VekData";

// Creates the user's list folders in the data folder when missing. False when one of them
// neither exists nor could be created (a save then says so, naming the folder).
bool CreateUserListFolders();

// What a list file (staff names, field labels) can hold: a clinic's list runs to some hundred
// entries; 10 000 lines leave room for comments and blank lines. An entry is a name and an
// e-mail address of at most 255 characters each, a flag and a few weekday letters, within
// 512 bytes on average: 5 MiB.
inline constexpr FileLimits kListFileLimits{"a list file", qint64(5) << 20, 10000};

// Reads the list file `fileName` of the folder `folderName` as UTF-8: the user's file in the data
// folder, or else the one installed beside the application. False, silently, when neither
// exists or the file cannot be read; false with a message naming the file when it is beyond
// kListFileLimits (then it is not read) or is no regular file, such as a named pipe or a device
// (then it is not opened). `path` (when given) receives the file's path, for
// messages about its contents.
bool ReadListFile(const QString &folderName, const QString &fileName, QString &text,
                  QString *path = nullptr);

// Replaces the list file in the user's data folder atomically with `text` in UTF-8, creating the
// user's list folder when missing. A folder that cannot be created or a failed write shows a
// message naming the file and answers false; the old file is then left as it was.
bool SaveListFile(const QString &folderName, const QString &fileName, const QString &text);

// The message for a list file whose first line is not `header`: "The <kind> file appears to be
// damaged." (`kind`: "Vek names"), then its path when known and what the first line must be.
QString DamagedText(const QString &kind, const QString &path, const QString &header);

// Reads the entries of a list file (staff names, field labels). The first line must be `header`
// (letter case ignored); every later line that is neither a comment ("//") nor blank is one
// entry, handed to `entry` as its TAB-separated fields. A file with another first line is
// refused with a beep and the damaged-file message naming `kind` and `path`: false, and `entry`
// is never called, so the caller's list keeps what it held.
bool ReadListEntries(QTextStream &stream, const QString &header, const QString &kind,
                     const QString &path, const std::function<void(const QStringList &)> &entry);

// A field as it may stand in a TAB-separated line: TAB, CR and LF become a blank.
QString OneLineField(const QString &field);

// The text form of a number in a list file and in a Value column: the shortest text that reads
// back as the same Double ("0" for 0, "2.5", "1e-07").
QString ListNumberText(double value);

// How a message names the list kept in `table`: "the doctors list", "the field labels list";
// another table is "the table <name>".
QString ListNameOfTable(const QString &table);

// Looks in `table` for the first row whose Name equals `name` with letter case ignored, reading
// the table through the select wrapper with the source "AddUserToDatabase". Answers false when
// the select failed (already reported); else true, with `rowName` holding the matched row's
// exact Name or nothing when no row matched, and `row` (when given) that row as the table holds
// it.
bool FindTableRow(const QString &table, const QString &name, std::optional<QString> &rowName,
                  QSqlRecord *row = nullptr);

// Writes `record` as the row matched by name, or as a new row when none matched. Runs inside
// the caller's transaction; false after any failure (already reported). Only Copy List to SQL
// writes so (SaveListToTable): every other save writes no row it did not read.
bool WriteTableRow(const QString &table, const QString &name, const QSqlRecord &record);

// Every save of a list to a table runs in one transaction: Begin starts it; End commits it
// when every write succeeded and rolls it back otherwise, so no transaction stays open.
bool BeginListTransaction();
bool EndListTransaction(bool succeeded);

// Selects every row of `table` through the select wrapper with the caller's source name; a
// table name that is not a plain identifier is refused with a message.
bool SelectWholeTable(const QString &source, const QString &table,
                      std::optional<QSqlQuery> &records);

// One entry of a list as a save to its table sees it.
struct ListRowToSave
{
    QString name;       // the entry's name, the key of its row
    QString storedName; // the row it was read from or last saved to; empty when none
    QSqlRecord record;  // the columns to write, Name included
    // When not empty, the only columns of `record` an update of the row it came from writes
    // (the cells the user changed, Name always): another user's change of another cell stays.
    // A row written anew (its own row gone, or none yet) takes every column.
    QStringList changedColumns;
    // The cells the user changed (of `changedColumns`, Name aside) as the row held them when it
    // was read: a save that finds another value in the table writes nothing and names the cell
    // (ListSaveChecks::conflicts), unless the table already holds what the user typed.
    QSqlRecord asRead;
};

// A cell of a row to save that the table changed since the row was read.
struct ListCellConflict
{
    size_t row = 0; // among the rows saved
    QString column;
    QString stored; // the table's value now, as a pane shows it ("true" or "false" for a flag)
};

// What becomes of a row to save that has no table row of its own (added, learnt, or its row
// removed meanwhile) when the table holds a row of its name (letter case ignored) that is not
// this save's to delete or rename away: a row another user saved, which this save never read.
enum class ListNameHeld {
    // Refused with a sentence naming that row (a pane's Save: the user chooses another name).
    kRefuse,
    // Nothing is written: the entry becomes that row as the table holds it
    // (ListSaveChecks::taken), so a Learn never writes over another user's label.
    kTake,
};

// What a save checks before it writes anything.
struct ListSaveChecks
{
    // A rename onto the name of a table row that is not its own and stays is always refused;
    // a row without a table row of its own never goes into a row it did not read.
    ListNameHeld nameHeld = ListNameHeld::kTake;
    // When given, receives for each row taken (ListNameHeld::kTake) its place among the rows
    // saved and the table's row as it holds it; filled only by a save that succeeded.
    std::vector<std::pair<size_t, QSqlRecord>> *taken = nullptr;
    // The rows the user took out of the list and kept in the table (Delete, No): a row that
    // takes one of their names is refused with a sentence that says so.
    QStringList keptInTable;
    // Only the checks are made, in a transaction rolled back: nothing is written.
    bool checkOnly = false;
    // When given, receives the cells changed both by the user and in the table; the save then
    // writes nothing and says nothing, for the caller to ask the user.
    std::vector<ListCellConflict> *conflicts = nullptr;
};

// Makes `table` hold exactly the saved list, in one transaction: every row named in
// `storedNames` (the rows as last read or saved) that no entry keeps is deleted; an entry that
// came from a row updates that row (renaming it when its name changed); an entry new to the
// table updates the row of its name (letter case ignored) or is inserted. This is Copy List to
// SQL, the user's command to make the table hold the list of its file: the one save that writes
// over a row of the name that it did not read. Rows of other names are left alone. On success
// `storedNames` becomes the saved names; on any failure everything is rolled back (already
// reported) and nothing changes.
bool SaveListToTable(const QString &table, const std::vector<ListRowToSave> &rows,
                     QStringList &storedNames);

// Saves one entry alone as its row of `table` (no other row is deleted) and records the row's
// name in `storedNames` in place of the one it had. An entry without a row of its own whose name
// (letter case ignored) the table holds writes nothing: `taken` (when given) receives that row as
// the table holds it, for the entry to become it, and `storedNames` gains its name. False
// (already reported) when it failed.
bool SaveListRowToTable(const QString &table, const ListRowToSave &row, QStringList &storedNames,
                        std::optional<QSqlRecord> *taken = nullptr);

// Writes only what changed, in one transaction: every check of `checks` first, before anything
// is written or deleted; then the rows named in `deletedRows` are deleted,
// each of `rows` updates the row it came from (renaming it) or, when that row is gone or it has
// none, is inserted where no row bears its name (letter case ignored); where one does, the row
// is refused or taken as `checks.nameHeld` says, never written into it. Every other row is left
// as it is, one another user added, changed or deleted meanwhile included. Names may be exchanged
// between rows in one save; a rename onto the name (letter case ignored) of a row that stays is
// refused with a message naming it, and nothing is written. On success `storedNames` loses the
// deleted rows' and the renamed rows' old names and gains the rows' names; on any failure
// everything is rolled back (already reported) and nothing changes. A row taken gains the name
// of the row it took.
bool SaveListChangesToTable(const QString &table, const std::vector<ListRowToSave> &rows,
                            const QStringList &deletedRows, QStringList &storedNames,
                            const ListSaveChecks &checks = {});

// Selects every row of `table` (SelectWholeTable, source "ReadFromDatabase") while the
// database task "reading <the list>" is shown, and hands each row to `row`. False when the
// select failed or the read stopped at an error before the last row (a damaged page), both
// already reported: the rows handed over are then not the whole table.
bool ForEachListRow(const QString &table, const std::function<void(const QSqlQuery &)> &row);

// Replaces `entries` with one entry a row of `table`, filled from its row by `fill`, each
// remembering its row (storedName := name), and `storedNames` with the rows' names. A read that
// failed (already reported) changes neither, so a list never becomes shorter in silence; with
// no database connected both become empty, as there is no table to read.
// With `keepUnsaved`, an entry the list holds that no table row holds (no stored row, and no
// row of its name, letter case ignored: a label learnt while the server could not be reached,
// "added to the list for this session") stays in the list after the rows read, for the session.
template <typename Entry>
void ReadListEntriesFromTable(const QString &table, std::vector<std::shared_ptr<Entry>> &entries,
                              QStringList &storedNames,
                              const std::function<void(const QSqlRecord &, Entry &)> &fill,
                              bool keepUnsaved = false)
{
    std::vector<std::shared_ptr<Entry>> read;
    QStringList names;
    const bool connected = MySQLDatabaseConnected();
    const bool whole = ForEachListRow(table, [&](const QSqlQuery &row) {
        auto entry = std::make_shared<Entry>();
        entry->Init();
        fill(row.record(), *entry);
        entry->storedName = entry->name;
        names << entry->name;
        read.push_back(entry);
    });
    if (!whole && connected)
        return;
    if (keepUnsaved)
        for (const auto &entry : entries)
            if (entry && entry->storedName.isEmpty() &&
                !names.contains(entry->name, Qt::CaseInsensitive))
                read.push_back(entry);
    entries = std::move(read);
    storedNames = std::move(names);
}

// The table saves of a list whose entries (persons, field labels) each carry `name` and
// `storedName`; `rowToSave(i)` is the row entry i is saved as. After a successful save each
// saved entry remembers its row (storedName := name); after a failure nothing changes.

// Saves entry `index` alone (SaveListRowToTable). An entry without a row of its own whose name
// the table holds (another user saved it meanwhile) writes nothing and becomes that row as the
// table holds it (`fill`, as a read of the table fills an entry). False on a bad index or any
// failure.
template <typename Entry>
bool SaveListEntryToTable(std::vector<std::shared_ptr<Entry>> &entries, int32_t index,
                          const QString &table, QStringList &storedNames,
                          const std::function<ListRowToSave(size_t)> &rowToSave,
                          const std::function<void(const QSqlRecord &, Entry &)> &fill)
{
    if (index < 0 || static_cast<size_t>(index) >= entries.size() || !entries[size_t(index)])
        return false;
    const size_t i = static_cast<size_t>(index);
    std::optional<QSqlRecord> taken;
    if (!SaveListRowToTable(table, rowToSave(i), storedNames, &taken))
        return false;
    if (taken)
        fill(*taken, *entries[i]);
    entries[i]->storedName = entries[i]->name;
    return true;
}

// Makes the table hold exactly the entries (SaveListToTable); empty slots are passed over.
template <typename Entry>
bool SaveListEntriesToTable(std::vector<std::shared_ptr<Entry>> &entries, const QString &table,
                            QStringList &storedNames,
                            const std::function<ListRowToSave(size_t)> &rowToSave)
{
    std::vector<ListRowToSave> rows;
    std::vector<size_t> saved;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        rows.push_back(rowToSave(i));
        saved.push_back(i);
    }
    if (!SaveListToTable(table, rows, storedNames))
        return false;
    for (size_t i : saved)
        entries[i]->storedName = entries[i]->name;
    return true;
}

// The message for a save refused because a row of the pane bears `name`, the name of an entry
// the list in use holds that the pane was not filled from (added to the list after its rows
// were shown).
void RefuseNameLearntMeanwhile(const QString &table, const QString &name);

// Makes the user's changes of a list pane (`rows`, the pane filled from `filledFrom`; see
// ListMerge.h) the list `entries` in use, and saves them. A row the user added or renamed onto
// the name of an entry added to the list after the pane was filled is refused with a sentence,
// never merged into it. To the list's file (`saveFile`, given the merged entries) the whole list
// goes; to `table` only the entries added or changed (`rowToSave`) and the deletion of the rows
// of the entries deleted that the list still owns (`storedNames`), so an entry learnt meanwhile
// stays unwritten by this save and a row another user removed is not written back
// (SaveListChangesToTable). Each row is written over the table row it was read from, by the name
// it had then, never into another row of the name it bears now: one added or renamed onto the
// name of a row the list did not read (another user's, or one the user kept in the table,
// `keptInTable`) is refused with a sentence. An entry changed from a table row writes only the
// cells the user changed (Entry::PaneColumns), and only while the table holds them as they were
// read: a cell changed there too stops the save, handed to the caller in `options.conflicts`
// (pane row and column) for the user to choose. An entry the table does not hold yet (learnt
// while the database could not be reached, "added to the list for this session") is written
// whole, so a save that succeeded leaves nothing of the list unsaved. With `options.checkOnly`
// only what would refuse the save is looked for, nothing written and the list unchanged. False
// (already reported, but for the conflicts) when the save failed; the list is then as it was.
template <typename Entry>
bool SavePaneChangesToStore(
    std::vector<std::shared_ptr<Entry>> &entries, QStringList &storedNames,
    QStringList &keptInTable, const std::vector<const void *> &filledFrom,
    const std::vector<PaneRow> &rows, bool useTable, const QString &table,
    const std::function<bool(std::vector<std::shared_ptr<Entry>>)> &saveFile,
    const std::function<ListRowToSave(const Entry &)> &rowToSave,
    const PaneSaveOptions &options = {})
{
    if (const QString learnt = NameLearntMeanwhile(InUseEntries(entries), filledFrom, rows);
        !learnt.isEmpty()) {
        RefuseNameLearntMeanwhile(table, learnt);
        return false;
    }
    const ListMergePlan plan = PlanListMerge(InUseEntries(entries), filledFrom, rows);
    std::vector<size_t> changed;
    std::vector<std::shared_ptr<Entry>> merged = MergedEntries(entries, rows, plan, &changed);
    if (!useTable) {
        if (options.checkOnly)
            return true;
        if (!saveFile(merged))
            return false;
        entries = std::move(merged);
        return true;
    }
    std::vector<ListRowToSave> changedRows;
    std::vector<size_t> written;
    std::vector<int> paneRows; // the pane's row of each of changedRows
    const QStringList columns = Entry::PaneColumns();
    for (size_t i = 0; i < merged.size(); ++i) {
        const MergedEntry &m = plan.entries[i];
        const bool userChanged = std::find(changed.begin(), changed.end(), i) != changed.end();
        if (!userChanged && !merged[i]->storedName.isEmpty())
            continue;
        ListRowToSave row = rowToSave(*merged[i]);
        if (userChanged && m.inUse >= 0 && !row.storedName.isEmpty()) {
            // The row's texts before the user's typing, as it was read.
            const PaneRow &paneRow = rows[size_t(m.row)];
            row.changedColumns = ChangedColumns(columns, paneRow.shown, paneRow.texts);
            Entry read = *entries[size_t(m.inUse)];
            read.TakePaneTexts(paneRow.shown);
            const QSqlRecord readRecord = rowToSave(read).record;
            for (const QString &column : row.changedColumns)
                if (column != columns.value(0) && readRecord.contains(column))
                    row.asRead.append(readRecord.field(column));
        }
        changedRows.push_back(row);
        written.push_back(i);
        paneRows.push_back(m.row);
    }
    // A row the user chose to keep in the table (Delete, No) is no longer the list's to delete.
    QStringList deletedRows;
    for (int d : plan.deleted) {
        const QString &stored = entries[size_t(d)]->storedName;
        if (!stored.isEmpty() && storedNames.contains(stored) &&
            !options.keptInTable.contains(stored))
            deletedRows << stored;
    }
    std::vector<ListCellConflict> conflicts;
    ListSaveChecks checks;
    checks.nameHeld = ListNameHeld::kRefuse;
    checks.keptInTable = keptInTable + options.keptInTable;
    checks.checkOnly = options.checkOnly;
    checks.conflicts = &conflicts;
    if (!SaveListChangesToTable(table, changedRows, deletedRows, storedNames, checks)) {
        if (options.conflicts)
            for (const ListCellConflict &c : conflicts)
                options.conflicts->push_back(
                    {paneRows[c.row], int(columns.indexOf(c.column)), c.stored});
        return false;
    }
    if (options.checkOnly)
        return true;
    for (size_t i : written)
        merged[i]->storedName = merged[i]->name;
    entries = std::move(merged);
    for (const QString &kept : options.keptInTable) {
        storedNames.removeAll(kept);
        keptInTable << kept;
    }
    return true;
}

// Load and Save of a list record (staff list or field labels): from and to its table, or its
// file in `folderName` beside the application. The list provides Read, Write,
// ReadFromDatabase and UpdateDatabase.
template <typename List>
void LoadListRecord(List &list, const char *folderName, const QString &fileName, bool useTable,
                    const QString &table)
{
    if (useTable) {
        list.ReadFromDatabase(table);
        return;
    }
    QString text;
    QString path;
    if (!ReadListFile(QString::fromLatin1(folderName), fileName, text, &path))
        return;
    QTextStream stream(&text);
    list.Read(stream, path);
}

template <typename List>
bool SaveListRecord(List &list, const char *folderName, const QString &fileName, bool useTable,
                    const QString &table)
{
    if (useTable)
        return list.UpdateDatabase(table);
    QString text;
    {
        QTextStream stream(&text);
        list.Write(stream);
    }
    return SaveListFile(QString::fromLatin1(folderName), fileName, text);
}

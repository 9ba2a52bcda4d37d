#pragma once

#include "database/ListMerge.h"
#include "database/PersonClass.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct ListRowToSave;

class QSqlRecord;

class QTextStream;

// A staff list (doctors, residents or planners) in file or table order; never sorted here.
// numPersons equals the number of entries whenever an operation has returned.
//
// The list is kept either in a names file in the user's folder "VekStaff" (or, until the user
// saves one, a list installed beside the application) or in a table of the configured
// database; the caller chooses with a flag on each Load and Save.
class PersonsListClass
{
public:
    int32_t numPersons = 0;
    std::vector<std::shared_ptr<PersonClass>> persons;
    // The Names of the table's rows as last read or saved; a save deletes those no entry keeps.
    // Empty for a list read from its file.
    QStringList storedNames;
    // The Names of table rows the user took out of the list but kept in the table (Delete, No)
    // since the last read: a save refuses a row named so with a sentence that says so.
    QStringList keptInTable;

    void Init();

    // Replaces the list with the entries of a names file read from `stream`, once the whole
    // file was read. A first line other than "Vek Names" (letter case ignored) beeps, shows a
    // message naming the file `path` and leaves the list as it was. Comment lines
    // ("//") and blank lines give no entry.
    void Read(QTextStream &stream, const QString &path = QString());
    // Writes the whole list as a names file. TAB, CR and LF inside a field are written as a
    // blank, so every entry stays one line of four fields.
    void Write(QTextStream &stream) const;

    // Replaces the list with the rows of `table` (each entry remembers its row); the list stays
    // empty when the select fails. With `keepUnsaved` an entry no row holds stays in the list
    // after them (ReadListEntriesFromTable).
    void ReadFromDatabase(const QString &table, bool keepUnsaved = false);
    // Saves entry `index` alone, in one transaction: it updates the row it came from (renaming
    // it), else it is inserted; when the table holds a row of its name (letter case ignored) it
    // did not read, nothing is written and the entry becomes that row as the table holds it.
    // False (and nothing written) on a bad index or any failure.
    bool AddUserToDatabase(int32_t index, const QString &table);
    // Makes the table hold exactly this list, in one transaction (SaveListToTable): a renamed
    // entry renames its row, a removed entry's row is deleted, a new entry is added; rows other
    // users added since the last read stay. On any failure nothing of this save stays in the
    // table. After a save, a read of the table gives the list saved.
    bool UpdateDatabase(const QString &table);

    // Flag set: ReadFromDatabase(table). Else reads `fileName` in "VekStaff"; a missing folder
    // or file leaves the list as it was, silently.
    void Load(const QString &fileName, bool useTable, const QString &table);
    // Flag set: UpdateDatabase(table). Else replaces `fileName` in the user's "VekStaff"
    // atomically (the old file survives any failure), creating the folder when missing; a
    // folder that cannot be made or a failed write is reported naming the file and answers
    // false.
    bool Save(const QString &fileName, bool useTable, const QString &table);

    // The user's changes of a list pane (`rows`, the pane filled from the entries `filledFrom`;
    // ListMerge.h) made this list and saved (SavePaneChangesToStore): with the flag set only
    // the changes go to `table`, else the whole list to `fileName`. False (already reported)
    // when the save failed; the list is then as it was. `options`: see PaneSaveOptions.
    bool SavePaneChanges(const std::vector<const void *> &filledFrom,
                         const std::vector<PaneRow> &rows, const QString &fileName, bool useTable,
                         const QString &table, const PaneSaveOptions &options = {});
    // The same changes made this list, unsaved.
    void TakePaneChanges(const std::vector<const void *> &filledFrom,
                         const std::vector<PaneRow> &rows);

private:
    // The row entry `index` is saved as.
    ListRowToSave RowToSave(size_t index) const;
    static ListRowToSave RowOf(const PersonClass &entry);
    // An entry as its table row gives it.
    static void FillFromRow(const QSqlRecord &row, PersonClass &person);
};

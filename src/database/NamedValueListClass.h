#pragma once

#include "database/ListMerge.h"
#include "database/NamedValueClass.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct ListRowToSave;

class QSqlRecord;

class QTextStream;

// The learned field labels in file or table order; numItems equals the number of entries
// whenever an operation has returned.
//
// The list is kept either in the file "VekFieldLabels.txt" in the user's folder "VekData" or
// in a table of the configured database; the caller chooses with a flag on each Load and Save.
// The operations work as those of PersonsListClass.
class NamedValueListClass
{
public:
    int32_t numItems = 0;
    std::vector<std::shared_ptr<NamedValueClass>> items;
    // The Names of the table's rows as last read or saved, and those of the rows the user kept
    // in the table (see PersonsListClass).
    QStringList storedNames;
    QStringList keptInTable;

    void Init();

    // Replaces the list with the entries read from `stream`, once the whole file was read. A
    // first line other than "Vek NamedValueList" (letter case ignored) beeps, shows a message
    // naming the file `path` and leaves the list as it was. Comment lines
    // ("//") and blank lines give no entry; a value that is not a number reads as 0.
    void Read(QTextStream &stream, const QString &path = QString());
    // Writes the whole list: name, TAB, value. TAB, CR and LF inside a name are written as a
    // blank.
    void Write(QTextStream &stream) const;

    void ReadFromDatabase(const QString &table, bool keepUnsaved = false);
    // As PersonsListClass: a label learnt whose name another user saved meanwhile becomes that
    // user's row, written over by nothing.
    bool AddUserToDatabase(int32_t index, const QString &table);
    bool UpdateDatabase(const QString &table);

    // As PersonsListClass::Load and Save, in the folder "VekData".
    void Load(const QString &fileName, bool useTable, const QString &table);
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
    static ListRowToSave RowOf(const NamedValueClass &entry);
    // An entry as its table row gives it.
    static void FillFromRow(const QSqlRecord &row, NamedValueClass &item);
};

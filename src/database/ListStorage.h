#pragma once

#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>

class QSqlQuery;
class QSqlRecord;

// What the staff lists and the field-label list share for their files and tables.

// Folders that hold the list files: the user's own in the user's data folder, and, read-only,
// one installed beside the application. The program creates the user's folder only to keep an
// edited copy of an installed list.
inline constexpr const char *kStaffFolderName = "VekStaff";
inline constexpr const char *kDataFolderName = "VekData";

// Reads the list file `fileName` of the folder `folderName` as UTF-8: the user's file in the data
// folder, or else the one installed beside the application. False, silently, when neither
// exists or the file cannot be read.
bool ReadListFile(const QString &folderName, const QString &fileName, QString &text);

// Replaces the list file in the user's data folder atomically with `text` in UTF-8. A missing
// folder (when no installed list stands beside the application) or a failed write shows a
// message naming the file and answers false; the old file is then left as it was.
bool SaveListFile(const QString &folderName, const QString &fileName, const QString &text);

// A field as it may stand in a TAB-separated line: TAB, CR and LF become a blank.
QString OneLineField(const QString &field);

// The text form of a number in a list file and in a Value column: the shortest text that reads
// back as the same Double ("0" for 0, "2.5", "1e-07").
QString ListNumberText(double value);

// Looks in `table` for the first row whose Name equals `name` with letter case ignored, reading
// the table through the select wrapper with the source "AddUserToDatabase". Answers false when
// the select failed (already reported); else true, with `rowName` holding the matched row's
// exact Name or nothing when no row matched.
bool FindTableRow(const QString &table, const QString &name, std::optional<QString> &rowName);

// Writes `record` as the row matched by name, or as a new row when none matched. Runs inside
// the caller's transaction; false after any failure (already reported).
bool WriteTableRow(const QString &table, const QString &name, const QSqlRecord &record);

// Every save of a list to a table runs in one transaction: Begin starts it; End commits it
// when every write succeeded and rolls it back otherwise, so no transaction stays open.
bool BeginListTransaction();
bool EndListTransaction(bool succeeded);

// Selects every row of `table` through the select wrapper with the caller's source name; a
// table name that is not a plain identifier is refused with a message.
bool SelectWholeTable(const QString &source, const QString &table,
                      std::optional<QSqlQuery> &records);

// Writes the entries first..last (inclusive) with `write` inside one transaction: committed when
// every write succeeded, rolled back at the first failure. An empty range writes nothing.
bool WriteEntriesInOneTransaction(size_t first, size_t last,
                                  const std::function<bool(size_t)> &write);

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
    if (!ReadListFile(QString::fromLatin1(folderName), fileName, text))
        return;
    QTextStream stream(&text);
    list.Read(stream);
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

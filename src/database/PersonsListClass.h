#pragma once

#include "database/PersonClass.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QTextStream;

// A staff list (doctors, residents or planners) in file or table order; never sorted here.
// numPersons equals the number of entries whenever an operation has returned.
//
// The list is kept either in a names file in the folder "VekStaff" beside the application or
// in a table of the configured database; the caller chooses with a flag on each Load and Save.
class PersonsListClass
{
public:
    int32_t numPersons = 0;
    std::vector<std::shared_ptr<PersonClass>> persons;

    void Init();

    // Replaces the list with the entries of a names file read from `stream`, once the whole
    // file was read. A first line other than "Vek Names" (letter case ignored) beeps, shows
    // "The Vek names file appears to be damaged." and leaves the list as it was. Comment lines
    // ("//") and blank lines give no entry.
    void Read(QTextStream &stream);
    // Writes the whole list as a names file. TAB, CR and LF inside a field are written as a
    // blank, so every entry stays one line of four fields.
    void Write(QTextStream &stream) const;

    // Replaces the list with the rows of `table`; the list stays empty when the select fails.
    void ReadFromDatabase(const QString &table);
    // Updates the row whose Name matches entry `index` (letter case ignored), or inserts a new
    // row, in one transaction. False (and nothing written) on a bad index or any failure.
    bool AddUserToDatabase(int32_t index, const QString &table);
    // Writes every entry as AddUserToDatabase does, all in one transaction: on any failure
    // nothing of this save stays in the table. An empty list answers true and touches nothing.
    // Rows whose names are not in the list are kept.
    bool UpdateDatabase(const QString &table);

    // Flag set: ReadFromDatabase(table). Else reads `fileName` in "VekStaff"; a missing folder
    // or file leaves the list as it was, silently.
    void Load(const QString &fileName, bool useTable, const QString &table);
    // Flag set: UpdateDatabase(table). Else replaces `fileName` in "VekStaff" atomically (the
    // old file survives any failure); a missing folder or failed write is reported naming the
    // file and answers false. The folder is never created.
    bool Save(const QString &fileName, bool useTable, const QString &table);

private:
    // Writes entry `index` into `table` inside the caller's transaction.
    bool WriteEntryToTable(size_t index, const QString &table);
};

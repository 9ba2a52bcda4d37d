#pragma once

#include <QString>

// A copy of a local database file taken from another folder, before it is used.

// The files SQLite keeps beside a database "<file>": its rollback journal and its write-ahead
// log. A copy of the file alone may hold an unfinished transaction (without the journal that
// undoes it) or miss committed ones (still in the log), so they are copied with it.
inline constexpr const char *kDatabaseJournalSuffixes[] = {"-journal", "-wal"};

// Brings the copy `path` (with its journal files copied beside it under the same name) to the
// state its last commit left: opening it through SQLite rolls back a transaction its writer
// never finished and writes the log's committed transactions into the file. Then checks the
// file (SQLite's quick check) and removes the journal files. Nobody else may be using the copy.
// False with `cause` set when the file is not a sound database or could not be brought there;
// the journal files are then left as they are.
bool SettleCopiedDatabase(const QString &path, QString &cause);

// True when `path` is a database that holds no row in any table, as the start-up makes one where
// none is: nothing of the user's is in it, so a copy of an earlier database may take its place.
// False for a file SQLite cannot read, for a table whose name the program would not give, and
// while a journal or log lies beside the file (it may hold rows not yet in the file). Nobody
// else may be using the file.
bool HoldsNoRows(const QString &path);

#pragma once

#include <QString>
#include <functional>

class QSqlDatabase;
class QSqlError;

// The connection to the database that keeps the staff lists and field labels in tables. The
// local road is a SQLite file; the preference databaseLocation chooses the road (0 local file,
// 1 remote server) and the statement wrappers of DatabaseStatements.h dispatch on it. The
// connect routines do not set gSQLConnected or gSQLServerConnected: their callers store the
// results there.

// The default local database file, a plain name resolved beside the application.
inline constexpr const char *kLocalDatabaseFileName = "VekDatabase.sqlite";

// Where start-up texts go while the launch window is visible: the application installs a sink
// that writes the launch window's message line and repaints it, and removes it (null) when the
// window hides. With no sink the texts are not seen.
void SetLaunchMessageSink(std::function<void(const QString &)> sink);

// The absolute path of the local database file for a databaseFile preference: an absolute path
// is taken as it is, a relative one inside the folder beside the application (never the working
// directory). Empty text, a path whose folder does not exist or a path that names a folder
// gives the default file beside the application. Empty when that folder is not absolute and
// the preference is not an absolute path. `shownName` (when given) receives the text the
// launch window shows: the preference's text, or the default file name.
QString ResolveLocalDatabasePath(const QString &preference, QString *shownName = nullptr);

// Opens the local database file named by the preference databaseFile, creating it with its
// tables when it does not exist, and creates the missing list tables (Doctors, Residents,
// Planners, FieldLabels) of an existing file. Replaces the previous local connection. True when
// the file is open, even when its list of tables could not be read.
bool ConnectToLocalDatabase();

// Creates the file of the current local connection (which opens it) and its Patients table.
// Shows "Database Error from CreateLocalDatabaseFile: ..." and answers false on failure.
bool CreateLocalDatabaseFile();

// Closes the local database file and drops its connection object; afterwards the statement
// wrappers on the local road answer false silently. The caller clears gSQLConnected.
void CloseLocalDatabase();

// True while a local connection object exists (it may still have failed to open).
bool LocalDatabaseExists();

// The local connection (invalid when none exists). Callers keep the returned handle only for
// the duration of one routine, so the connection can be closed cleanly.
QSqlDatabase LocalDatabase();

// Shows "Local database error from <source>: <code>\n\n<message>" for `error`; with rollback
// set, rolls the local database back afterwards.
void DisplayLocalDatabaseError(const QString &source, bool rollback, const QSqlError &error);

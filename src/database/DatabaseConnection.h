#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class PrefsClass;
class QSqlDatabase;
class QSqlError;

// The connection to the database that keeps the staff lists and field labels in tables. The
// local road is a SQLite file; the preference databaseLocation chooses the road (0 local file,
// 1 remote server) and the statement wrappers of DatabaseStatements.h dispatch on it. The
// remote road is a PostgreSQL server reached through Qt's QPSQL driver. The connect routines
// do not set gSQLConnected or gSQLServerConnected: their callers store the results there.
//
// Every connect opens its new connection first and replaces the connection of its road only
// once the new one works, so a failed connect leaves the connection in use as it was.

// The default local database file, a plain name resolved in the user's data folder.
inline constexpr const char *kLocalDatabaseFileName = "VekDatabase.sqlite";

// Where start-up texts go while the launch window is visible: the application installs a sink
// that writes the launch window's message line and repaints it, and removes it (null) when the
// window hides. With no sink the texts are not seen.
void SetLaunchMessageSink(std::function<void(const QString &)> sink);

// Told whenever an error has closed the remote connection in use (gSQLServerConnected has just
// been cleared), before the message about it is shown: the Preferences window installs a sink
// that shows the connection as closed at once. Null removes it.
void SetConnectionClosedSink(std::function<void()> sink);

// How long one wait for the database lasted and how it ended, for the message of a failure
// (StatementWatch measures it).
struct StatementWait
{
    qint64 waitedMs = -1; // -1: not measured
    bool cutOff = false;  // the program gave up on a silent server and cut the connection
};

// The database time-out the connection `db` was opened with (whole seconds, see
// RemoteTimeOutSeconds); 15 for a connection this program did not open.
int ConnectionTimeOutSeconds(const QSqlDatabase &db);

// The absolute path of the local database file for a databaseFile preference: an absolute path
// is taken as it is, a relative one inside the user's data folder (never the working directory,
// never the program's folder). Empty text, a path whose folder does not exist or a path that
// names a folder gives the default file in the data folder. Empty when that folder is not
// absolute and the preference is not an absolute path. `shownName` (when given) receives the text
// the launch window shows: the preference's text, or the default file name.
QString ResolveLocalDatabasePath(const QString &preference, QString *shownName = nullptr);

// The default name of the database on the remote server.
inline constexpr const char *kRemoteDatabaseName = "VekDatabase";

// Opens the local database file named by the preference databaseFile, creating it with its
// tables when it does not exist, and creates the missing list tables (Doctors, Residents,
// Planners, FieldLabels) of an existing file. Replaces the previous local connection once the
// new one is open; a failed connect keeps the previous one. Finding and creating the file happen
// under a lock file beside it ("<file>.lock"), so two programs starting together never both
// create it; a file this connect created but could not give its tables is removed, and only
// while that lock is held: a file another process may hold is never deleted. True when the file is
// open, even when its list of tables could not be read.
bool ConnectToLocalDatabase();

// Creates the file of the current local connection (which opens it) and its tables (Patients
// and the four list tables), all in one transaction: a failure part-way rolls every table back.
// Each table's launch text ("Creating new patients table", ...) follows its statement. Shows
// "The local database "<path>" could not be created ..." (naming the table and the database's
// answer when a statement failed) and answers false on failure.
bool CreateLocalDatabaseFile();

// Closes the local database file and drops its connection object; afterwards the statement
// wrappers on the local road answer false silently. The caller clears gSQLConnected.
void CloseLocalDatabase();

// True while a local connection object exists (it may still have failed to open).
bool LocalDatabaseExists();

// The local connection (invalid when none exists). Callers keep the returned handle only for
// the duration of one routine, so the connection can be closed cleanly.
QSqlDatabase LocalDatabase();

// Shows "<Task> failed in the local database "<path>": <reason>" for `error` (`task` says what
// was being done, "reading the doctors list"; a locked file is named as such, with the time the
// statement really waited when `wait` measured it); with rollback set, rolls the local database
// back afterwards. The database's code is shown once, and never as an empty "()".
void DisplayLocalDatabaseError(const QString &task, bool rollback, const QSqlError &error,
                               const StatementWait &wait = {});

// ---- Remote road ----

// The database time-out, whole seconds: the leading number of the databaseTimeOut text; 15 when
// that is not above 0 or the text holds no number. It bounds the connect to the server, every
// statement on the server (statement_timeout, so a lock held by another user ends in a message;
// and on the program's side, StatementWatch, so a server that has stopped cannot freeze it) and
// the wait for a local file that another program holds.
int RemoteTimeOutSeconds(const QString &text);

// Connects to the PostgreSQL server with the host, port, user name, password, database name
// (empty: "VekDatabase"; only letters, digits and underscores) and time-out of gPrefs. On
// success identifies this program's own session (its process id, client address and user
// name go to gConnectionID, gConnectionAddress and gConnectionUsername), creates the missing
// list tables (one message names them all), and replaces the previous remote connection. A
// failure is shown in one message ("SQL server connection failed: <host>:<port>, database
// <name>: <the server's reason>") and keeps the previous connection and the three globals as
// they were. The password is never shown or logged.
bool ConnectToRemoteDatabase();

// Shows, in one message, "<Task> failed on the SQL server <host>:<port> (database <name>):
// <reason> (<SQLSTATE>)" and that the connection has been closed; with rollback set, rolls the
// remote database back first. A statement that `wait` says was cut off is told as a server that
// gave no answer within the time-out. Closes this program's session and clears
// gSQLServerConnected as HandleRemoteDatabaseError does.
void DisplayRemoteDatabaseError(const QString &task, bool rollback, const QSqlError &error,
                                const StatementWait &wait = {});

// A commit on the server whose answer never came: the program cut off a server that stayed
// silent past the time-out, or the connection was lost while the commit ran. The server may have
// committed or not. Closes this program's session as DisplayRemoteDatabaseError does, then, on a
// connection of its own, reads back what became of the transaction `transaction` (its number as
// txid_current() gave it before the commit; empty when unknown), waiting while the server is
// still at it, at most the database time-out and StatementWatch's grace, and says in one message
// that the outcome was unknown and what reading back found. True only when it was committed.
bool DisplayRemoteCommitOutcome(const QString &task, const QSqlError &error,
                                const StatementWait &wait, const QString &transaction);

// Tells whether a commit whose outcome stayed unknown (DisplayRemoteCommitOutcome could not read
// it back) was said while the watch lived. A save that answers false after such a commit has
// not failed: it may yet be made by the server, and its one message said so. A caller that would
// add its own word to a failed save says nothing more then, so that the outcome is said once, as
// unknown, never also as a failure.
class UnknownCommitWatch
{
public:
    UnknownCommitWatch();
    // Whether an unknown outcome was said since the watch was made.
    bool Said() const;

private:
    int m_saidBefore;
};

// Shows the failure of a table creator (`creator`: "CreateLocalNamesTable", ...) making `table`:
// "Local database error from <creator>: <code>" (remote: "Remote database error from ..."), two
// line ends, the database's message, and which table could not be made on which database. On
// the remote road the connection is then closed as DisplayRemoteDatabaseError does, and the same
// message says so.
void DisplayTableCreationError(const QString &creator, const QString &table, bool remote,
                               const QSqlError &error, const StatementWait &wait = {});

// Ends the use of the remote connection after an error: closes this program's own session
// (which rolls back any open transaction on the server), says that the connection to the
// server (named) has been closed whenever there was a connection, whatever closed it first (the
// server, or this program cutting off a silent one), and clears gSQLServerConnected. Never
// touches another client's session.
void HandleRemoteDatabaseError(const QString &source);

// Why the database of the road in use cannot be reached, for the message of a save that could
// not be made for want of it. After an error closed the remote connection (the server stopped,
// restarted or ended the session, a statement failed): "The connection to the SQL server
// <host>:<port> (database <name>) was closed after an error (<the failure as it was told>);
// connect again in the Database pane of the Preferences." With no connection open on the road
// in use otherwise: "No database is connected; connect in the Database pane of the Preferences."
// Empty while the connection in use is open, and for a location that names no road.
QString DatabaseUnreachableText();

// The first of DatabaseUnreachableText's two texts as a clause, to follow what could not be
// done ("The doctors list was not saved: the connection to the SQL server ... was closed after
// an error (...); connect again in the Database pane of the Preferences."). Empty when no error
// closed the connection of the road in use: it is open, none was ever made, the user closed it
// or connected since, or the road in use is the local file.
QString ClosedByErrorClause();

// Closes this program's own session and drops the remote connection object. The caller
// clears gSQLServerConnected and gConnectionID.
void CloseRemoteDatabase();

// True while a remote connection object exists (it may have been closed after an error).
bool RemoteDatabaseExists();
// The remote connection (invalid when none exists); kept only for one routine, as the local.
QSqlDatabase RemoteDatabase();

// ---- The connection in use ----

// Connects by databaseLocation of gPrefs (0 local, 1 remote) before anything is closed. On
// success the other road's connection is closed and its flag cleared, and the connected
// road's flag is set. On failure the connection in use stays open and databaseLocation takes
// its location again. Any other location connects nothing and answers false.
bool ResetDatabaseConnection();

// Gives `prefs` the database settings of the connection in use (location, file, database
// name, host, port, user name, password and time-out as they were at its connect); nothing
// changes while no connect has succeeded, and the answer is then false.
bool ApplyDatabaseSettingsInUse(PrefsClass &prefs);

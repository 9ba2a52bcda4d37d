#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;
struct StatementWait;

// The tables of the database, the statements that create them, and the wrappers through which
// every other routine reaches the database. Each wrapper runs on the database that the
// preference databaseLocation names (0 the local file, 1 the remote server), reports any
// database error in one message that says what was being done (the DatabaseTask in force),
// which database (the local file's path, or the server's host, port and database) and the
// database's reason, a time-out named as one (remote: the remote connection is then closed,
// the same message says so, and every later call on that road answers false silently until it
// is connected again), and answers false; it answers false without a message when that
// database is not connected. Both roads run the same bound statements, each limited by the
// database time-out of the preferences.
//
// Values always go in as bound parameters; a table or column name is accepted only when it is
// made of letters, digits and underscores, and the program passes only its own constant names.

// The list tables.
inline constexpr const char *kDoctorsTable = "Doctors";
inline constexpr const char *kResidentsTable = "Residents";
inline constexpr const char *kPlannersTable = "Planners";
inline constexpr const char *kFieldLabelsTable = "FieldLabels";
inline constexpr const char *kPatientsTable = "Patients";

// What the program is doing while a scope of this kind lives ("reading the doctors list"), for
// the message of any database failure inside it; scopes nest, the innermost wins.
class DatabaseTask
{
public:
    explicit DatabaseTask(const QString &task);
    ~DatabaseTask();
    DatabaseTask(const DatabaseTask &) = delete;
    DatabaseTask &operator=(const DatabaseTask &) = delete;
    // The task in force; "a database statement" outside every scope.
    static QString Current();

private:
    QString m_previous;
};

// True when `name` may be put into a statement as a table or column name: [A-Za-z0-9_]+.
bool IsSafeSQLIdentifier(const QString &name);

// Statement texts; the table name is inserted as it is.
QString CreateSQLNamesTableMessage(const QString &table);
QString CreateSQLNamedValueTableMessage(const QString &table);
QString CreateSQLPatientsTableMessage(const QString &table);

// Table creators on the local file: false with no message when no local connection object
// exists; false with the creator's error (DisplayTableCreationError, naming the creator) when
// the statement fails, the table already existing included.
bool CreateLocalNamesTable(const QString &table);
bool CreateLocalNamedValueTable(const QString &table);
// The same on the remote server (source: "CreateRemoteNamesTable", ...), with the statement
// made fit for PostgreSQL; a failure closes the remote connection like any remote error.
bool CreateRemoteNamesTable(const QString &table);
bool CreateRemoteNamedValueTable(const QString &table);

// One table of a schema: its name and the statement that creates it.
struct TableCreation
{
    QString table;
    QString statement;
};

// Creates the tables on the open database `db` in one transaction, in order: every one of them,
// or none when any statement fails (the transaction is then rolled back, so no table is left
// half-made and no transaction stays open). `created` (when given) is told the index of each
// table whose statement ran, before the commit. On failure `failedTable` names the table whose
// statement failed (empty when the transaction itself could not start or commit) and `error`
// holds the database's answer, and `failedWait` (when given) how long the failing step waited;
// a table name that is not a plain identifier fails before anything runs. Each step is watched
// as every statement is (StatementWatch). Shows no message: the caller knows which database it
// is creating.
bool CreateTablesInOneTransaction(QSqlDatabase db, const std::vector<TableCreation> &tables,
                                  const std::function<void(size_t index)> &created,
                                  QString &failedTable, QSqlError &error,
                                  StatementWait *failedWait = nullptr);

// A creation statement as PostgreSQL takes it: the column type blob becomes bytea.
QString PostgreSQLStatement(const QString &statement);

// Inserts one row: the record's field names are the columns, its values bound in order.
bool MyInsertRecord(const QString &table, const QSqlRecord &record);
// Replaces the columns named in `record` of the row whose Name is exactly `keyName`.
bool MyUpdateRecord(const QString &table, const QString &keyName, const QSqlRecord &record);
// Starts a transaction ("begin transaction").
bool MySQLBeginTransaction();
bool MySQLCommit();
// Rolls back the open transaction; used after a failed step so that none is left open.
bool MySQLRollback();
// Executes a statement that yields no rows; `values` are bound to its "?" placeholders in order.
bool MySQLExecute(const QString &statement, const QVariantList &values = {});
// Runs a query. `records` is emptied first and holds the record set only when the answer is
// true (from the server it is read whole within the statement's watch, so walking it never
// waits on the network). `source` is not shown: the message names the DatabaseTask in force.
bool MySQLSelect(const QString &source, const QString &statement, std::optional<QSqlQuery> &records,
                 const QVariantList &values = {});

// After a walk through a record set of MySQLSelect has ended (next() answered false): true when
// it ended after the last row; false, with the database's error shown as a failed statement's
// is, when it stopped at an error part-way (a damaged page of the local file), so that what was
// read is known to be short.
bool MySQLSelectReadToEnd(const QSqlQuery &records);

// Whether the database in use is connected and open, so that a wrapper would reach it.
bool MySQLDatabaseConnected();

// Deletes the row whose Name equals `name` from `table` in one transaction; true when the
// deletion was committed. A failed deletion or commit is rolled back so no transaction stays open.
bool DoDeleteDBRecord(const QString &table, const QString &name);

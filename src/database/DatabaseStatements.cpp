#include "database/DatabaseStatements.h"

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/StatementWatch.h"
#include "platform/MessageGateway.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>

namespace {

enum class Road { Local, Remote, Unknown };

Road CurrentRoad()
{
    const int32_t location = gPrefs ? gPrefs->databaseLocation : 0;
    if (location == 0)
        return Road::Local;
    if (location == 1)
        return Road::Remote;
    return Road::Unknown;
}

// The database of one road when it may be used: its flag set (gSQLConnected or
// gSQLServerConnected) and its connection object present and open.
struct Usable
{
    QSqlDatabase db;
    bool remote = false;
};

std::optional<Usable> UsableDatabase(Road road)
{
    if (road == Road::Local) {
        if (!gSQLConnected || !LocalDatabaseExists())
            return std::nullopt;
        QSqlDatabase db = LocalDatabase();
        if (!db.isOpen())
            return std::nullopt;
        return Usable{db, false};
    }
    if (road == Road::Remote) {
        // Cleared by the error handling of the remote road, so after a failed statement every
        // later call answers false silently until the connection is made again.
        if (!gSQLServerConnected || !RemoteDatabaseExists())
            return std::nullopt;
        QSqlDatabase db = RemoteDatabase();
        if (!db.isOpen())
            return std::nullopt;
        return Usable{db, true};
    }
    return std::nullopt;
}

// Shows the error in the form of the database's road; on the remote road the connection is
// then closed and marked unusable.
void DisplayError(const Usable &target, const QString &source, const QSqlError &error,
                  const StatementWait &wait)
{
    if (target.remote)
        DisplayRemoteDatabaseError(source, false, error, wait);
    else
        DisplayLocalDatabaseError(source, false, error, wait);
}

QString &CurrentTask()
{
    static QString task;
    return task;
}

void ReportUnknownLocation(const char *)
{
    ShowMessage(QStringLiteral("The database location of the Preferences (%1) names neither the "
                               "local file nor a SQL server, so %2 was not done.")
                    .arg(gPrefs ? gPrefs->databaseLocation : 0)
                    .arg(DatabaseTask::Current()));
}

void ReportInvalidName(bool remote, const QString &, const QString &name)
{
    QString task = DatabaseTask::Current();
    if (!task.isEmpty())
        task[0] = task[0].toUpper();
    ShowMessage(task + QStringLiteral(" was refused before it reached the ") +
                (remote ? QStringLiteral("SQL server") : QStringLiteral("local database")) +
                QStringLiteral(": \"") + name +
                QStringLiteral("\" is not a table or column name (only letters, digits and "
                               "underscores)."));
}

bool PrepareAndRun(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// Runs `statement` on the database in use under the wrapper dispatch rules.
bool Run(const char *wrapper, const QString &source, const QString &statement,
         const QVariantList &values)
{
    const Road road = CurrentRoad();
    if (road == Road::Unknown) {
        ReportUnknownLocation(wrapper);
        return false;
    }
    auto target = UsableDatabase(road);
    if (!target)
        return false;
    QSqlQuery query(target->db);
    StatementWatch watch(target->db);
    if (!PrepareAndRun(query, statement, values)) {
        watch.Stop();
        const QSqlError error = query.lastError();
        // The statement is finished before the error handling may close the connection.
        query.finish();
        DisplayError(*target, DatabaseTask::Current(), error, watch.Wait());
        return false;
    }
    return true;
}

// Runs a creator's statement on one road's connection object: false with no message when it
// does not exist; the connection flags are not consulted.
bool CreateTable(bool remote, const char *creator, const QString &statement, const QString &table)
{
    if (remote ? !RemoteDatabaseExists() : !LocalDatabaseExists())
        return false;
    const QString source = QString::fromLatin1(creator);
    if (!IsSafeSQLIdentifier(table)) {
        ReportInvalidName(remote, source, table);
        return false;
    }
    QSqlDatabase db = remote ? RemoteDatabase() : LocalDatabase();
    QSqlError error;
    StatementWait wait;
    {
        QSqlQuery query(db);
        StatementWatch watch(db);
        if (query.exec(statement))
            return true;
        watch.Stop();
        error = query.lastError();
        wait = watch.Wait();
    }
    DisplayTableCreationError(source, table, remote, error, wait);
    return false;
}

// False, with a message, when the database in use is usable and a name of the statement is not
// a plain identifier; a database that is not usable is left to the wrapper's silent answer.
bool RecordNamesAreSafe(const QString &source, const QString &table, const QSqlRecord &record)
{
    const auto target = UsableDatabase(CurrentRoad());
    if (!target)
        return true;
    if (!IsSafeSQLIdentifier(table)) {
        ReportInvalidName(target->remote, source, table);
        return false;
    }
    for (int i = 0; i < record.count(); ++i) {
        if (!IsSafeSQLIdentifier(record.fieldName(i))) {
            ReportInvalidName(target->remote, source, record.fieldName(i));
            return false;
        }
    }
    return true;
}

// Commits or rolls back the open transaction on the database in use; `wrapper` names the
// routine in the error message.
bool EndTransaction(const char *wrapper, bool (QSqlDatabase::*end)())
{
    const Road road = CurrentRoad();
    if (road == Road::Unknown) {
        ReportUnknownLocation(wrapper);
        return false;
    }
    auto target = UsableDatabase(road);
    if (!target)
        return false;
    const bool remoteCommit = target->remote && end == &QSqlDatabase::commit;
    // The transaction's number, asked for before the commit: a commit whose answer never comes
    // can then be looked up on the server.
    QString transaction;
    if (remoteCommit) {
        QSqlQuery query(target->db);
        StatementWatch numberWatch(target->db);
        if (query.exec(QStringLiteral("SELECT txid_current()")) && query.next())
            transaction = query.value(0).toString();
    }
    StatementWatch watch(target->db);
    if (!((target->db).*end)()) {
        watch.Stop();
        const QSqlError error = target->db.lastError();
        // An error the server gave is its decision: it rolled the transaction back. Without one
        // (cut off after the time-out, or the connection lost) it may have committed.
        if (remoteCommit && (watch.Wait().cutOff || error.nativeErrorCode().isEmpty()))
            return DisplayRemoteCommitOutcome(DatabaseTask::Current(), error, watch.Wait(),
                                              transaction);
        // SQLite gives up a transaction itself after some errors (a full disk, an I/O error);
        // the rollback that follows the error, already said, then finds none to undo, which is
        // what it was for.
        if (end == &QSqlDatabase::rollback &&
            error.databaseText().contains(QLatin1String("no transaction is active")))
            return true;
        DisplayError(*target, DatabaseTask::Current(), error, watch.Wait());
        return false;
    }
    return true;
}

} // namespace

DatabaseTask::DatabaseTask(const QString &task) : m_previous(CurrentTask())
{
    CurrentTask() = task;
}

DatabaseTask::~DatabaseTask()
{
    CurrentTask() = m_previous;
}

QString DatabaseTask::Current()
{
    return CurrentTask().isEmpty() ? QStringLiteral("a database statement") : CurrentTask();
}

bool IsSafeSQLIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    return pattern.match(name).hasMatch();
}

QString CreateSQLNamesTableMessage(const QString &table)
{
    return QStringLiteral("CREATE TABLE ") + table +
           QStringLiteral(" (Name varchar NOT NULL PRIMARY KEY, Email boolean, Maildays varchar, "
                          "Address varchar, Mailsent TimeStamp, Private blob)");
}

QString CreateSQLNamedValueTableMessage(const QString &table)
{
    return QStringLiteral("CREATE TABLE ") + table +
           QStringLiteral(" (Name varchar NOT NULL PRIMARY KEY, Value varchar, Private blob)");
}

QString CreateSQLPatientsTableMessage(const QString &table)
{
    QString statement = QStringLiteral("CREATE TABLE ") + table;
    statement += QStringLiteral(" (Filename varchar NOT NULL PRIMARY KEY, Name varchar, ID "
                                "varchar, Revision varchar, Doctor varchar, ");
    statement +=
        QStringLiteral("Resident varchar, Planner varchar, Gender varchar, Site varchar, Stage "
                       "varchar, Protocol varchar, Misc varchar, EmailCC varchar, EmailOK "
                       "boolean, Private blob, PqnFileImage blob, ");
    for (int n = 1; n <= 7; ++n)
        statement += QStringLiteral("Course%1Name varchar, Course%1Date date, Course%1Plan "
                                    "boolean, Course%1Data blob, ")
                         .arg(n);
    statement += QStringLiteral(
        "Course8Name varchar, Course8Date date, Course8Plan boolean, Course8Data blob)");
    return statement;
}

bool CreateTablesInOneTransaction(QSqlDatabase db, const std::vector<TableCreation> &tables,
                                  const std::function<void(size_t index)> &created,
                                  QString &failedTable, QSqlError &error, StatementWait *failedWait)
{
    failedTable.clear();
    error = QSqlError();
    StatementWait wait;
    if (failedWait)
        *failedWait = wait;
    for (const TableCreation &creation : tables) {
        if (!IsSafeSQLIdentifier(creation.table)) {
            failedTable = creation.table;
            error = QSqlError(QStringLiteral("invalid table name"),
                              QStringLiteral("invalid table or column name \"") + creation.table +
                                  QStringLiteral("\""),
                              QSqlError::StatementError);
            return false;
        }
    }
    // Each step is watched on its own, as every statement is.
    const auto watched = [&db, &wait, failedWait](const std::function<bool()> &step) {
        StatementWatch watch(db);
        const bool done = step();
        watch.Stop();
        if (!done) {
            wait = watch.Wait();
            if (failedWait)
                *failedWait = wait;
        }
        return done;
    };
    if (!watched([&db] { return db.transaction(); })) {
        error = db.lastError();
        return false;
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        bool ran = false;
        {
            QSqlQuery query(db);
            ran = watched([&] { return query.exec(tables[i].statement); });
            if (!ran)
                error = query.lastError();
        }
        if (!ran) {
            failedTable = tables[i].table;
            watched([&db] { return db.rollback(); });
            return false;
        }
        if (created)
            created(i);
    }
    if (!watched([&db] { return db.commit(); })) {
        error = db.lastError();
        const StatementWait commitWait = wait;
        // A failed commit leaves the transaction open in SQLite; close it.
        watched([&db] { return db.rollback(); });
        if (failedWait)
            *failedWait = commitWait;
        return false;
    }
    return true;
}

QString PostgreSQLStatement(const QString &statement)
{
    // PostgreSQL has no blob type; bytea holds the same bytes.
    static const QRegularExpression blob(QStringLiteral("\\bblob\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString translated = statement;
    translated.replace(blob, QStringLiteral("bytea"));
    return translated;
}

bool CreateLocalNamesTable(const QString &table)
{
    return CreateTable(false, "CreateLocalNamesTable", CreateSQLNamesTableMessage(table), table);
}

bool CreateLocalNamedValueTable(const QString &table)
{
    return CreateTable(false, "CreateLocalNamedValueTable", CreateSQLNamedValueTableMessage(table),
                       table);
}

bool CreateRemoteNamesTable(const QString &table)
{
    return CreateTable(true, "CreateRemoteNamesTable",
                       PostgreSQLStatement(CreateSQLNamesTableMessage(table)), table);
}

bool CreateRemoteNamedValueTable(const QString &table)
{
    return CreateTable(true, "CreateRemoteNamedValueTable",
                       PostgreSQLStatement(CreateSQLNamedValueTableMessage(table)), table);
}

bool MyInsertRecord(const QString &table, const QSqlRecord &record)
{
    const QString source = QStringLiteral("MyInsertRecord");
    if (!RecordNamesAreSafe(source, table, record))
        return false;
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
        marks << QStringLiteral("?");
        values << record.value(i);
    }
    const QString statement = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                              columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                              marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    return Run("MyInsertRecord", source, statement, values);
}

bool MyUpdateRecord(const QString &table, const QString &keyName, const QSqlRecord &record)
{
    const QString source = QStringLiteral("MyUpdateRecord");
    if (!RecordNamesAreSafe(source, table, record))
        return false;
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        assignments << record.fieldName(i) + QStringLiteral(" = ?");
        values << record.value(i);
    }
    values << keyName;
    const QString statement = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                              assignments.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE Name = ?");
    return Run("MyUpdateRecord", source, statement, values);
}

bool MySQLBeginTransaction()
{
    return MySQLExecute(QStringLiteral("begin transaction"));
}

bool MySQLCommit()
{
    return EndTransaction("MySQLCommit", &QSqlDatabase::commit);
}

bool MySQLRollback()
{
    return EndTransaction("MySQLRollback", &QSqlDatabase::rollback);
}

bool MySQLExecute(const QString &statement, const QVariantList &values)
{
    return Run("MySQLExecute", QStringLiteral("MySQLExecute"), statement, values);
}

bool MySQLSelect(const QString &source, const QString &statement, std::optional<QSqlQuery> &records,
                 const QVariantList &values)
{
    records.reset();
    const Road road = CurrentRoad();
    if (road == Road::Unknown) {
        ReportUnknownLocation("MySQLSelect");
        return false;
    }
    auto target = UsableDatabase(road);
    if (!target)
        return false;
    QSqlQuery query(target->db);
    // From the server the whole answer is read within the watched statement, so reading the
    // records afterwards never waits on the network; the local file is read row by row.
    query.setForwardOnly(!target->remote);
    StatementWatch watch(target->db);
    if (!PrepareAndRun(query, statement, values) || !query.isSelect()) {
        watch.Stop();
        const QSqlError error = query.lastError();
        query.finish();
        DisplayError(*target, DatabaseTask::Current(), error, watch.Wait());
        return false;
    }
    watch.Stop();
    records.emplace(std::move(query));
    return true;
}

bool MySQLSelectReadToEnd(const QSqlQuery &records)
{
    const QSqlError error = records.lastError();
    if (!error.isValid())
        return true;
    if (const auto target = UsableDatabase(CurrentRoad()))
        DisplayError(*target, DatabaseTask::Current(), error, StatementWait());
    return false;
}

bool MySQLDatabaseConnected()
{
    return CurrentRoad() != Road::Unknown && UsableDatabase(CurrentRoad()).has_value();
}

bool DoDeleteDBRecord(const QString &table, const QString &name)
{
    if (!IsSafeSQLIdentifier(table)) {
        if (const auto target = UsableDatabase(CurrentRoad()))
            ReportInvalidName(target->remote, QStringLiteral("DoDeleteDBRecord"), table);
        return false;
    }
    if (!MySQLBeginTransaction())
        return false;
    // The name is bound, so a name holding a quote ("O'Brien") deletes exactly its own row.
    if (!MySQLExecute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Name = ?"),
                      {name})) {
        MySQLRollback();
        return false;
    }
    if (MySQLCommit())
        return true;
    // A failed commit leaves the transaction open in SQLite; close it. On the remote road the
    // failure has closed the connection, which ends the transaction on the server.
    MySQLRollback();
    return false;
}

#include "database/DatabaseStatements.h"

#include "core/Globals.h"
#include "database/DatabaseConnection.h"
#include "platform/MessageGateway.h"
#include "settings/PrefsClass.h"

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

// The local database when it may be used: gSQLConnected set and the connection object present.
std::optional<QSqlDatabase> UsableLocalDatabase()
{
    if (!gSQLConnected || !LocalDatabaseExists())
        return std::nullopt;
    QSqlDatabase db = LocalDatabase();
    if (!db.isOpen())
        return std::nullopt;
    return db;
}

// The remote road: this program holds no remote server connection object yet, so the remote
// database is never connected and a wrapper on that road answers false without a message, as
// for any database that is not connected. The remote connection plugs in here.
bool RemoteUsable()
{
    return false;
}

void ReportUnknownLocation(const char *wrapper)
{
    ShowMessage(QString::fromLatin1(wrapper) +
                QStringLiteral(" error: database location constant not recognized"));
}

void ReportInvalidName(const QString &source, const QString &name)
{
    ShowMessage(QStringLiteral("Local database error from ") + source +
                QStringLiteral(": invalid table or column name \"") + name + QStringLiteral("\""));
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

// Runs `statement` on the local database under the wrapper dispatch rules.
bool RunLocal(const char *wrapper, const QString &source, const QString &statement,
              const QVariantList &values)
{
    switch (CurrentRoad()) {
    case Road::Local: {
        auto db = UsableLocalDatabase();
        if (!db)
            return false;
        QSqlQuery query(*db);
        if (!PrepareAndRun(query, statement, values)) {
            DisplayLocalDatabaseError(source, false, query.lastError());
            return false;
        }
        return true;
    }
    case Road::Remote:
        return RemoteUsable();
    case Road::Unknown:
        ReportUnknownLocation(wrapper);
        return false;
    }
    return false;
}

bool CreateLocalTable(const char *creator, const QString &statement, const QString &table)
{
    if (!LocalDatabaseExists())
        return false;
    const QString source = QString::fromLatin1(creator);
    if (!IsSafeSQLIdentifier(table)) {
        ReportInvalidName(source, table);
        return false;
    }
    QSqlDatabase db = LocalDatabase();
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        DisplayLocalDatabaseError(source, false, query.lastError());
        return false;
    }
    return true;
}

bool RecordNamesAreSafe(const QString &source, const QString &table, const QSqlRecord &record)
{
    if (!IsSafeSQLIdentifier(table)) {
        ReportInvalidName(source, table);
        return false;
    }
    for (int i = 0; i < record.count(); ++i) {
        if (!IsSafeSQLIdentifier(record.fieldName(i))) {
            ReportInvalidName(source, record.fieldName(i));
            return false;
        }
    }
    return true;
}

// Commits or rolls back the open transaction on the database in use; `wrapper` names the
// routine in the error message.
bool EndTransaction(const char *wrapper, bool (QSqlDatabase::*end)())
{
    switch (CurrentRoad()) {
    case Road::Local: {
        auto db = UsableLocalDatabase();
        if (!db)
            return false;
        if (!((*db).*end)()) {
            DisplayLocalDatabaseError(QString::fromLatin1(wrapper), false, db->lastError());
            return false;
        }
        return true;
    }
    case Road::Remote:
        return RemoteUsable();
    case Road::Unknown:
        ReportUnknownLocation(wrapper);
        return false;
    }
    return false;
}

} // namespace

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

bool CreateLocalNamesTable(const QString &table)
{
    return CreateLocalTable("CreateLocalNamesTable", CreateSQLNamesTableMessage(table), table);
}

bool CreateLocalNamedValueTable(const QString &table)
{
    return CreateLocalTable("CreateLocalNamedValueTable", CreateSQLNamedValueTableMessage(table),
                            table);
}

bool MyInsertRecord(const QString &table, const QSqlRecord &record)
{
    const QString source = QStringLiteral("MyInsertRecord");
    if (CurrentRoad() == Road::Local && UsableLocalDatabase() &&
        !RecordNamesAreSafe(source, table, record))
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
    return RunLocal("MyInsertRecord", source, statement, values);
}

bool MyUpdateRecord(const QString &table, const QString &keyName, const QSqlRecord &record)
{
    const QString source = QStringLiteral("MyUpdateRecord");
    if (CurrentRoad() == Road::Local && UsableLocalDatabase() &&
        !RecordNamesAreSafe(source, table, record))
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
    return RunLocal("MyUpdateRecord", source, statement, values);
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
    return RunLocal("MySQLExecute", QStringLiteral("MySQLExecute"), statement, values);
}

bool MySQLSelect(const QString &source, const QString &statement, std::optional<QSqlQuery> &records,
                 const QVariantList &values)
{
    records.reset();
    switch (CurrentRoad()) {
    case Road::Local: {
        auto db = UsableLocalDatabase();
        if (!db)
            return false;
        QSqlQuery query(*db);
        query.setForwardOnly(true);
        if (!PrepareAndRun(query, statement, values) || !query.isSelect()) {
            DisplayLocalDatabaseError(QStringLiteral("MySQLSelect from ") + source, false,
                                      query.lastError());
            return false;
        }
        records.emplace(std::move(query));
        return true;
    }
    case Road::Remote:
        return RemoteUsable();
    case Road::Unknown:
        ReportUnknownLocation("MySQLSelect");
        return false;
    }
    return false;
}

bool DoDeleteDBRecord(const QString &table, const QString &name)
{
    if (!IsSafeSQLIdentifier(table)) {
        if (CurrentRoad() == Road::Local && UsableLocalDatabase())
            ReportInvalidName(QStringLiteral("DoDeleteDBRecord"), table);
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
    // A failed commit leaves the transaction open in SQLite; close it.
    MySQLRollback();
    return false;
}

#include "database/DatabaseConnection.h"

#include "core/Globals.h"
#include "database/DatabaseStatements.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "settings/PrefsClass.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

std::function<void(const QString &)> &LaunchSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

void LaunchMessage(const QString &text)
{
    if (LaunchSink())
        LaunchSink()(text);
}

// Name of the current local QSqlDatabase connection; empty while there is none. Each connect
// gets a new name, so a connection dropped earlier can never be confused with the new one.
QString &LocalConnectionName()
{
    static QString name;
    return name;
}

int &ConnectionCounter()
{
    static int counter = 0;
    return counter;
}

QString ErrorCode(const QSqlError &error)
{
    QString code = error.nativeErrorCode();
    return code.isEmpty() ? QStringLiteral("0") : code;
}

QString ErrorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    return text;
}

struct ListTable
{
    const char *name;
    bool namedValue; // the field-label table; the others are names tables
    const char *newFileText;
};

constexpr ListTable kListTables[] = {
    {kDoctorsTable, false, "Creating new doctors table"},
    {kResidentsTable, false, "Creating new residents table"},
    {kPlannersTable, false, "Creating new planners table"},
    {kFieldLabelsTable, true, "Creating new field labels table"},
};

bool CreateListTable(const ListTable &table)
{
    const QString name = QString::fromLatin1(table.name);
    return table.namedValue ? CreateLocalNamedValueTable(name) : CreateLocalNamesTable(name);
}

} // namespace

void SetLaunchMessageSink(std::function<void(const QString &)> sink)
{
    LaunchSink() = std::move(sink);
}

QString ResolveLocalDatabasePath(const QString &preference, QString *shownName)
{
    // Only an absolute folder can anchor a plain or relative name; any other would resolve
    // against the working directory, so then no file location results (empty).
    const QString beside = BesideApplicationFolder();
    const bool anchored = QDir::isAbsolutePath(beside);
    const QString fallback =
        anchored ? QDir(beside).absoluteFilePath(QString::fromLatin1(kLocalDatabaseFileName))
                 : QString();
    if (shownName)
        *shownName = QString::fromLatin1(kLocalDatabaseFileName);
    if (preference.trimmed().isEmpty())
        return fallback;
    if (!anchored && !QDir::isAbsolutePath(preference))
        return fallback;
    QFileInfo info(QDir(beside), preference);
    if (info.isDir() || !info.absoluteDir().exists())
        return fallback;
    if (shownName)
        *shownName = preference;
    return QDir::cleanPath(info.absoluteFilePath());
}

bool LocalDatabaseExists()
{
    return !LocalConnectionName().isEmpty() && QSqlDatabase::contains(LocalConnectionName());
}

QSqlDatabase LocalDatabase()
{
    if (!LocalDatabaseExists())
        return QSqlDatabase();
    return QSqlDatabase::database(LocalConnectionName(), false);
}

void CloseLocalDatabase()
{
    if (LocalConnectionName().isEmpty())
        return;
    const QString name = LocalConnectionName();
    LocalConnectionName().clear();
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void DisplayLocalDatabaseError(const QString &source, bool rollback, const QSqlError &error)
{
    ShowMessage(QStringLiteral("Local database error from ") + source + QStringLiteral(": ") +
                ErrorCode(error) + QStringLiteral("\n\n") + ErrorText(error));
    if (rollback) {
        QSqlDatabase db = LocalDatabase();
        if (db.isOpen())
            db.rollback();
    }
}

bool CreateLocalDatabaseFile()
{
    QSqlDatabase db = LocalDatabase();
    if (!db.isValid() || !db.open()) {
        ShowMessage(QStringLiteral("Database Error from CreateLocalDatabaseFile: ") +
                    QStringLiteral("\n\n") +
                    QStringLiteral("There was an error when creating the database."));
        return false;
    }
    // Nothing reads or writes the Patients table; its creation is not checked.
    QSqlQuery query(db);
    query.exec(CreateSQLPatientsTableMessage(QString::fromLatin1(kPatientsTable)));
    return true;
}

bool ConnectToLocalDatabase()
{
    // A new connection object replaces the previous one, which is closed cleanly first.
    CloseLocalDatabase();
    QString shownName;
    const QString path =
        ResolveLocalDatabasePath(gPrefs ? gPrefs->databaseFile : QString(), &shownName);
    if (path.isEmpty())
        return false;

    const QString name = QStringLiteral("TarselLocalDatabase%1").arg(++ConnectionCounter());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
    }
    LocalConnectionName() = name;

    if (QFileInfo::exists(path)) {
        QSqlDatabase db = LocalDatabase();
        if (!db.open()) {
            DisplayLocalDatabaseError(QStringLiteral("ConnectToLocalDatabase"), false,
                                      db.lastError());
            return false;
        }
        LaunchMessage(shownName + QStringLiteral(" found"));

        // Reading the catalogue is the first real access to the file, so a file that is not a
        // database is caught here; the connect still succeeds, as every later statement
        // reports its own error.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const QSqlError error = query.lastError();
            ShowMessage(QStringLiteral("Unable to get TABLES from local database: ") +
                        ErrorText(error) + QStringLiteral(" (") + ErrorCode(error) +
                        QStringLiteral(")"));
            return true;
        }
        bool present[std::size(kListTables)] = {};
        while (query.next()) {
            const QString table = query.value(0).toString();
            for (size_t i = 0; i < std::size(kListTables); ++i)
                if (table.compare(QString::fromLatin1(kListTables[i].name), Qt::CaseInsensitive) ==
                    0)
                    present[i] = true;
        }
        query.finish();
        for (size_t i = 0; i < std::size(kListTables); ++i) {
            if (present[i])
                continue;
            // A failed creation has been reported by its creator; the others are still tried.
            if (CreateListTable(kListTables[i]))
                ShowMessage(QStringLiteral("Table ") + QString::fromLatin1(kListTables[i].name) +
                            QStringLiteral(" created on local database"));
        }
        return true;
    }

    LaunchMessage(QStringLiteral("Creating new database file"));
    if (!CreateLocalDatabaseFile())
        return false;
    LaunchMessage(QStringLiteral("Creating new patients table"));
    for (const ListTable &table : kListTables)
        if (CreateListTable(table))
            LaunchMessage(QString::fromLatin1(table.newFileText));
    return true;
}

#include "database/DatabaseConnection.h"

#include "core/Globals.h"
#include "core/PrefsClass.h"
#include "database/DatabaseStatements.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/NumberParse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::function<void(const QString &)> &LaunchSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

// How long a connect waits for another program that is creating the same database file
// (milliseconds); creating the five tables takes well under a second, so a holder that takes
// longer is stuck, and this connect goes on without deleting anything.
constexpr int kCreationLockWaitMs = 5000;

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

// The creation statement of a list table, as SQLite takes it.
QString ListTableStatement(const ListTable &table)
{
    const QString name = QString::fromLatin1(table.name);
    return table.namedValue ? CreateSQLNamedValueTableMessage(name)
                            : CreateSQLNamesTableMessage(name);
}

// Creates the list tables that `existing` (the database's table names) lacks, in one
// transaction, so a failure part-way leaves none of them behind; a name counts as present in
// any case ("doctors" is the Doctors table). Each created table is then announced in a message
// ("Table <name> created on local database" / "... on remote server"); a failure is shown as an
// error of the failing table's creator (on the remote road, which closes the connection).
// False on failure.
bool CreateMissingListTables(QSqlDatabase db, const QStringList &existing, bool remote)
{
    std::vector<TableCreation> missing;
    std::vector<const ListTable *> creators;
    for (const ListTable &table : kListTables) {
        const QString wanted = QString::fromLatin1(table.name);
        const bool present = std::any_of(existing.begin(), existing.end(), [&](const QString &t) {
            return t.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (present)
            continue;
        const QString statement = ListTableStatement(table);
        missing.push_back({wanted, remote ? PostgreSQLStatement(statement) : statement});
        creators.push_back(&table);
    }
    if (missing.empty())
        return true;
    QString failedTable;
    QSqlError error;
    if (!CreateTablesInOneTransaction(db, missing, nullptr, failedTable, error)) {
        QString source = remote ? QStringLiteral("ConnectToRemoteDatabase")
                                : QStringLiteral("ConnectToLocalDatabase");
        for (size_t i = 0; i < missing.size(); ++i)
            if (missing[i].table == failedTable)
                source = QString::fromLatin1(creators[i]->namedValue ? "Create%1NamedValueTable"
                                                                     : "Create%1NamesTable")
                             .arg(remote ? QStringLiteral("Remote") : QStringLiteral("Local"));
        if (remote)
            DisplayRemoteDatabaseError(source, false, error);
        else
            DisplayLocalDatabaseError(source, false, error);
        return false;
    }
    for (const TableCreation &created : missing)
        ShowMessage(QStringLiteral("Table ") + created.table +
                    (remote ? QStringLiteral(" created on remote server")
                            : QStringLiteral(" created on local database")));
    return true;
}

// Name of the current remote QSqlDatabase connection; empty while there is none.
QString &RemoteConnectionName()
{
    static QString name;
    return name;
}

// Closes and removes one named connection; the handles of it must all be gone.
void DropConnection(const QString &name)
{
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The database settings of gPrefs at the last successful connect.
struct SettingsInUse
{
    int32_t location = 0;
    QString file;
    QString name;
    QString host;
    QString port;
    QString username;
    QString password;
    QString timeOut;
};

std::optional<SettingsInUse> &InUse()
{
    static std::optional<SettingsInUse> settings;
    return settings;
}

void RecordSettingsInUse(int32_t location)
{
    if (!gPrefs)
        return;
    const PrefsClass &p = *gPrefs;
    InUse() =
        SettingsInUse{location,       p.databaseFile,     p.databaseName,     p.databaseHost,
                      p.databasePort, p.databaseUsername, p.databasePassword, p.databaseTimeOut};
}

QString ErrorSuffix(const QSqlError &error)
{
    return ErrorText(error) + QStringLiteral(" (") + ErrorCode(error) + QStringLiteral(")");
}

void ConnectFailed(const QString &reason)
{
    ShowMessage(QStringLiteral("SQL server connection failed: ") + reason);
}

} // namespace

void SetLaunchMessageSink(std::function<void(const QString &)> sink)
{
    LaunchSink() = std::move(sink);
}

QString ResolveLocalDatabasePath(const QString &preference, QString *shownName)
{
    // Only an absolute folder can anchor a plain or relative name; any other would resolve
    // against the working directory, so then no file location results (empty). The anchor is
    // the user's data folder: a database beside the program would go with its next rebuild.
    const QString data = UserDataFolder();
    const bool anchored = QDir::isAbsolutePath(data);
    const QString fallback =
        anchored ? QDir(data).absoluteFilePath(QString::fromLatin1(kLocalDatabaseFileName))
                 : QString();
    if (shownName)
        *shownName = QString::fromLatin1(kLocalDatabaseFileName);
    if (preference.trimmed().isEmpty())
        return fallback;
    if (!anchored && !QDir::isAbsolutePath(preference))
        return fallback;
    QFileInfo info(QDir(data), preference);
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
    if (InUse() && InUse()->location == 0)
        InUse().reset();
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
    // The whole schema in one transaction: one write of the file instead of one per table,
    // and a failure part-way leaves no table behind.
    std::vector<TableCreation> schema = {
        {QString::fromLatin1(kPatientsTable),
         CreateSQLPatientsTableMessage(QString::fromLatin1(kPatientsTable))}};
    std::vector<const char *> texts = {"Creating new patients table"};
    for (const ListTable &table : kListTables) {
        const QString name = QString::fromLatin1(table.name);
        schema.push_back({name, ListTableStatement(table)});
        texts.push_back(table.newFileText);
    }
    QString failedTable;
    QSqlError error;
    if (CreateTablesInOneTransaction(
            db, schema, [&texts](size_t i) { LaunchMessage(QString::fromLatin1(texts[i])); },
            failedTable, error))
        return true;
    ShowMessage(
        QStringLiteral("Database Error from CreateLocalDatabaseFile: ") + ErrorCode(error) +
        QStringLiteral("\n\nThere was an error when creating the database") +
        (failedTable.isEmpty() ? QString()
                               : QStringLiteral(" (table ") + failedTable + QStringLiteral(")")) +
        QStringLiteral(": ") + ErrorText(error) + QStringLiteral("\n\nNo table was created."));
    return false;
}

namespace {

// Opens or creates the file of the current local connection (just added under a new name).
bool OpenLocalFile(const QString &path, const QString &shownName)
{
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
        QStringList tables;
        while (query.next())
            tables.append(query.value(0).toString());
        query.finish();
        // A failed creation has been reported; the file is still open for what it holds.
        CreateMissingListTables(db, tables, false);
        return true;
    }

    LaunchMessage(QStringLiteral("Creating new database file"));
    return CreateLocalDatabaseFile();
}

} // namespace

bool ConnectToLocalDatabase()
{
    QString shownName;
    const QString path =
        ResolveLocalDatabasePath(gPrefs ? gPrefs->databaseFile : QString(), &shownName);
    if (path.isEmpty()) {
        if (UserDataFolder().isEmpty())
            ShowMessage(QStringLiteral("The local database could not be opened."),
                        QStringLiteral("Tarsel's data folder \"") +
                            QDir::toNativeSeparators(UserDataFolderPath()) +
                            QStringLiteral("\" does not exist and could not be created."),
                        MessageIcon::Stop);
        return false;
    }

    // The new connection gets its own name and becomes the current one while its file is
    // opened; the previous one is closed only once the new one is open.
    const QString previous = LocalConnectionName();
    const QString name = QStringLiteral("TarselLocalDatabase%1").arg(++ConnectionCounter());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
    }
    LocalConnectionName() = name;
    // Another Tarsel (a second user on a shared folder, or one started at the same moment) may
    // be creating the same file: whoever finds it missing creates it while holding the lock, so
    // the other waits and then opens the finished database instead of creating its own.
    QLockFile creation(path + QStringLiteral(".lock"));
    const bool locked = creation.tryLock(kCreationLockWaitMs);
    const bool existed = QFileInfo::exists(path);
    if (!OpenLocalFile(path, shownName)) {
        LocalConnectionName() = previous;
        DropConnection(name);
        // A file this connect created but could not give its tables holds nothing: it goes,
        // so the next start creates the database afresh instead of taking it as one. Only
        // while the lock is held is nobody else using it; without the lock it stays.
        if (!existed && locked)
            QFile::remove(path);
        return false;
    }
    DropConnection(previous);
    RecordSettingsInUse(0);
    return true;
}

// ---- Remote road ----

int RemoteTimeOutSeconds(const QString &text)
{
    constexpr int kDefaultSeconds = 15;
    const double seconds = Val(text);
    // A time-out of 0 would wait for ever; the whole seconds of the value are sent.
    if (!(seconds >= 1.0))
        return kDefaultSeconds;
    return int(std::min(seconds, 86400.0));
}

bool RemoteDatabaseExists()
{
    return !RemoteConnectionName().isEmpty() && QSqlDatabase::contains(RemoteConnectionName());
}

QSqlDatabase RemoteDatabase()
{
    if (!RemoteDatabaseExists())
        return QSqlDatabase();
    return QSqlDatabase::database(RemoteConnectionName(), false);
}

void CloseRemoteDatabase()
{
    if (InUse() && InUse()->location == 1)
        InUse().reset();
    const QString name = RemoteConnectionName();
    RemoteConnectionName().clear();
    DropConnection(name);
}

void HandleRemoteDatabaseError(const QString &)
{
    bool wasOpen = false;
    if (RemoteDatabaseExists()) {
        QSqlDatabase db = RemoteDatabase();
        wasOpen = db.isOpen();
        // Our own session ends here, and with it any transaction it held open on the server.
        db.close();
    }
    if (wasOpen)
        ShowMessage(QStringLiteral("The connection to the SQL server has been closed, try "
                                   "reconnecting in Vek preferences."));
    gSQLServerConnected = false;
}

void DisplayRemoteDatabaseError(const QString &source, bool rollback, const QSqlError &error)
{
    ShowMessage(QStringLiteral("Remote database error from ") + source + QStringLiteral(": ") +
                ErrorCode(error) + QStringLiteral("\n\n") + ErrorText(error));
    if (rollback) {
        QSqlDatabase db = RemoteDatabase();
        if (db.isOpen())
            db.rollback();
    }
    HandleRemoteDatabaseError(source);
}

namespace {

// Opens a new QPSQL connection named `name` with the settings of gPrefs; false (with the
// message shown) when a setting is refused or the server does not accept the connection.
bool OpenRemoteConnection(const QString &name)
{
    const PrefsClass &p = *gPrefs;
    const QString databaseName =
        p.databaseName.isEmpty() ? QString::fromLatin1(kRemoteDatabaseName) : p.databaseName;
    if (!IsSafeSQLIdentifier(databaseName)) {
        ConnectFailed(QStringLiteral("the database name \"") + databaseName +
                      QStringLiteral("\" may hold only letters, digits and underscores."));
        return false;
    }
    // The server is reached only at the address the user gave; an empty one would make the
    // client look for a server of its own choosing.
    const QString host = p.databaseHost.trimmed();
    if (host.isEmpty()) {
        ConnectFailed(QStringLiteral("no server address is set."));
        return false;
    }
    const QString portText = p.databasePort.trimmed();
    bool portOk = true;
    const int port = portText.isEmpty() ? -1 : portText.toInt(&portOk);
    if (!portOk || port == 0 || port > 65535 || (port < 0 && !portText.isEmpty())) {
        ConnectFailed(QStringLiteral("the port \"") + portText +
                      QStringLiteral("\" is not a whole number from 1 to 65535."));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        ConnectFailed(QStringLiteral("the PostgreSQL driver of Qt (QPSQL) is not installed."));
        return false;
    }
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        db.setUserName(p.databaseUsername);
        db.setPassword(p.databasePassword);
        db.setDatabaseName(databaseName);
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1").arg(RemoteTimeOutSeconds(p.databaseTimeOut)));
        if (db.open())
            return true;
        error = db.lastError();
    }
    DropConnection(name);
    ConnectFailed(ErrorSuffix(error));
    return false;
}

} // namespace

bool ConnectToRemoteDatabase()
{
    if (!gPrefs)
        return false;
    const QString name = QStringLiteral("TarselRemoteDatabase%1").arg(++ConnectionCounter());
    if (!OpenRemoteConnection(name))
        return false;

    // Our own session, as the server itself names it: never another client's row.
    QString id;
    QString address;
    QString username;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT pg_backend_pid(), host(inet_client_addr()), session_user")) ||
            !query.next()) {
            const QSqlError error = query.lastError();
            query.finish();
            ShowMessage(QStringLiteral("Unable to get connections list from server: ") +
                        ErrorSuffix(error));
            db = QSqlDatabase();
            DropConnection(name);
            return false;
        }
        id = query.value(0).toString();
        address = query.value(1).toString();
        username = query.value(2).toString();
    }

    // The new connection becomes the current one for the table checks; should a table
    // creation fail (which closes it), the previous connection and its globals come back.
    const QString previous = RemoteConnectionName();
    const QString previousId = gConnectionID;
    const QString previousAddress = gConnectionAddress;
    const QString previousUsername = gConnectionUsername;
    const bool previousConnected = gSQLServerConnected;
    RemoteConnectionName() = name;
    gConnectionID = id;
    gConnectionAddress = address;
    gConnectionUsername = username;

    std::optional<QStringList> tables;
    {
        QSqlQuery query(RemoteDatabase());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                      "WHERE table_schema = current_schema()"))) {
            tables.emplace();
            while (query.next())
                tables->append(query.value(0).toString());
        } else {
            ShowMessage(QStringLiteral("Unable to get list from server: ") +
                        ErrorSuffix(query.lastError()));
        }
    }
    // A failed creation closes the connection, which the check below finds.
    if (tables)
        CreateMissingListTables(RemoteDatabase(), *tables, true);
    if (!RemoteDatabase().isOpen()) {
        RemoteConnectionName() = previous;
        DropConnection(name);
        gConnectionID = previousId;
        gConnectionAddress = previousAddress;
        gConnectionUsername = previousUsername;
        gSQLServerConnected = previousConnected;
        return false;
    }
    DropConnection(previous);
    RecordSettingsInUse(1);
    return true;
}

// ---- The connection in use ----

bool ResetDatabaseConnection()
{
    if (!gPrefs)
        return false;
    switch (gPrefs->databaseLocation) {
    case 0:
        if (!ConnectToLocalDatabase())
            break;
        gSQLConnected = true;
        CloseRemoteDatabase();
        gSQLServerConnected = false;
        gConnectionID.clear();
        return true;
    case 1:
        if (!ConnectToRemoteDatabase())
            break;
        gSQLServerConnected = true;
        CloseLocalDatabase();
        gSQLConnected = false;
        return true;
    default:
        return false;
    }
    // The connection in use stays; so does the location the wrappers dispatch on.
    if (InUse())
        gPrefs->databaseLocation = InUse()->location;
    return false;
}

void ApplyDatabaseSettingsInUse(PrefsClass &prefs)
{
    if (!InUse())
        return;
    const SettingsInUse &s = *InUse();
    prefs.databaseLocation = s.location;
    prefs.databaseFile = s.file;
    prefs.databaseName = s.name;
    prefs.databaseHost = s.host;
    prefs.databasePort = s.port;
    prefs.databaseUsername = s.username;
    prefs.databasePassword = s.password;
    prefs.databaseTimeOut = s.timeOut;
}

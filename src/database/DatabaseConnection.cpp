#include "database/DatabaseConnection.h"

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/CopiedDatabase.h"
#include "database/DatabaseStatements.h"
#include "database/StatementWatch.h"
#include "platform/AtomicFile.h"
#include "platform/FileLimits.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/NumberParse.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::function<void(const QString &)> &LaunchSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

std::function<void()> &ConnectionClosedSink()
{
    static std::function<void()> sink;
    return sink;
}

void TellConnectionClosed()
{
    if (ConnectionClosedSink())
        ConnectionClosedSink()();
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

QString ErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    // Qt's PostgreSQL driver ends the server's text with the code in brackets, and with empty
    // brackets when the server gave none (a lost connection); the code is added once, below.
    static const QRegularExpression driverCode(QStringLiteral("\\s*\\(([0-9A-Z]*)\\)\\z"));
    const QRegularExpressionMatch code = driverCode.match(text);
    if (code.hasMatch() &&
        (code.captured(1).isEmpty() || code.captured(1) == error.nativeErrorCode()))
        text.truncate(code.capturedStart());
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("no reason was given");
    return text;
}

// The database's reason with its code when it gave one (PostgreSQL's SQLSTATE, SQLite's result
// code); a missing code is left out rather than shown as a meaningless "(0)".
QString ErrorSuffix(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return ErrorText(error) + (code.isEmpty() ? QString() : QStringLiteral(" (") + code + u')');
}

// The database time-out each open connection was given, seconds, by connection name.
QHash<QString, int> &TimeOuts()
{
    static QHash<QString, int> seconds;
    return seconds;
}

// A time the program waited, for a message: milliseconds below a second, else tenths of seconds.
QString WaitedText(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms) + QStringLiteral(" ms");
    return QString::number(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// The reason a statement failed, said for the user: a time-out names the time-out and what
// usually causes it, anything else is the database's own answer. `seconds` is the database
// time-out of the connection; `wait` how long the statement waited and how it ended.
QString FailureReason(const QSqlError &error, bool remote, int seconds, const StatementWait &wait)
{
    const QString code = error.nativeErrorCode();
    // The program cut a connection whose server stopped answering.
    if (remote && wait.cutOff)
        return QStringLiteral("the server gave no answer for %1 (the database time-out of the "
                              "Preferences is %2 s); the server may have stopped, or the network "
                              "to it may be down.")
            .arg(WaitedText(wait.waitedMs))
            .arg(seconds);
    // 57014: a statement cancelled by statement_timeout; 55P03: a lock not granted in time.
    if (remote && (code == QLatin1String("57014") || code == QLatin1String("55P03")))
        return QStringLiteral("the server did not finish within %1 s, the database time-out of "
                              "the Preferences; another user may be holding the table. (%2)")
            .arg(seconds)
            .arg(ErrorSuffix(error));
    // SQLite's SQLITE_BUSY and SQLITE_LOCKED: another program holds the file. SQLite gives up
    // at once where waiting cannot help (a lock that would deadlock), so the time said is the
    // time measured, never the time-out.
    if (!remote && (code == QLatin1String("5") || code == QLatin1String("6"))) {
        const QString limit =
            QStringLiteral("the database time-out of the Preferences is %1 s").arg(seconds);
        return (wait.waitedMs >= 0
                    ? QStringLiteral("the file is locked by another program; Tarsel waited ") +
                          WaitedText(wait.waitedMs) + QStringLiteral(" (") + limit +
                          QStringLiteral(").")
                    : QStringLiteral("the file is locked by another program (") + limit +
                          QStringLiteral(").")) +
               QStringLiteral(" (") + ErrorSuffix(error) + u')';
    }
    return ErrorSuffix(error);
}

QString Capitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

struct ListTable
{
    const char *name;
    bool namedValue; // the field-label table; the others are names tables
    const char *newFileText;
};

QString LocalDescription();
QString RemoteDescription();

constexpr ListTable kListTables[] = {
    {kDoctorsTable, false, "Creating new doctors table"},
    {kResidentsTable, false, "Creating new residents table"},
    {kPlannersTable, false, "Creating new planners table"},
    {kFieldLabelsTable, true, "Creating new field labels table"},
};

// The routine that creates a list table on one road, as its error message names it.
QString TableCreator(const ListTable &table, bool remote)
{
    return QString::fromLatin1(
        remote ? (table.namedValue ? "CreateRemoteNamedValueTable" : "CreateRemoteNamesTable")
               : (table.namedValue ? "CreateLocalNamedValueTable" : "CreateLocalNamesTable"));
}

// The creation statement of a list table, as SQLite takes it.
QString ListTableStatement(const ListTable &table)
{
    const QString name = QString::fromLatin1(table.name);
    return table.namedValue ? CreateSQLNamedValueTableMessage(name)
                            : CreateSQLNamesTableMessage(name);
}

// Creates the list tables that `existing` (the database's table names) lacks, in one
// transaction, so a failure part-way leaves none of them behind; a name counts as present in
// any case ("doctors" is the Doctors table). The created tables are then announced in one
// message, a line "Table <name> created on local database" (or "... on remote server") each and
// the database's name; a failure is shown as an error of the failing table's creator (on the
// remote road, which closes the connection). False on failure.
bool CreateMissingListTables(QSqlDatabase db, const QStringList &existing, bool remote)
{
    std::vector<TableCreation> missing;
    for (const ListTable &table : kListTables) {
        const QString wanted = QString::fromLatin1(table.name);
        const bool present = std::any_of(existing.begin(), existing.end(), [&](const QString &t) {
            return t.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (present)
            continue;
        const QString statement = ListTableStatement(table);
        missing.push_back({wanted, remote ? PostgreSQLStatement(statement) : statement});
    }
    if (missing.empty())
        return true;
    QString failedTable;
    QSqlError error;
    StatementWait wait;
    if (!CreateTablesInOneTransaction(db, missing, nullptr, failedTable, error, &wait)) {
        const auto failed =
            std::find_if(std::begin(kListTables), std::end(kListTables),
                         [&](const ListTable &t) { return failedTable == QLatin1String(t.name); });
        if (failed != std::end(kListTables)) {
            DisplayTableCreationError(TableCreator(*failed, remote), failedTable, remote, error,
                                      wait);
        } else {
            const QString task = QStringLiteral("creating the missing list tables");
            if (remote)
                DisplayRemoteDatabaseError(task, false, error, wait);
            else
                DisplayLocalDatabaseError(task, false, error, wait);
        }
        return false;
    }
    // One message for the one event, however many tables it made: a line for each table, then
    // the database they were made in.
    QStringList lines;
    for (const TableCreation &created : missing)
        lines << QStringLiteral("Table ") + created.table +
                     (remote ? QStringLiteral(" created on remote server")
                             : QStringLiteral(" created on local database"));
    ShowMessage(lines.join(u'\n') + QStringLiteral("\n\n") +
                (remote ? QStringLiteral("On ") + RemoteDescription()
                        : QStringLiteral("In ") + LocalDescription()) +
                u'.');
    return true;
}

// The remote connection an error closed last: the server it led to and the failure as the user
// was told it. Kept until a connect succeeds or the remote connection is closed on purpose, so
// that what cannot be done afterwards can still say why and what to do.
struct ClosedByError
{
    QString server;
    QString reason;
};

std::optional<ClosedByError> &LastClosedByError()
{
    static std::optional<ClosedByError> closed;
    return closed;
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
    TimeOuts().remove(name);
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

void ConnectFailed(const QString &reason)
{
    ShowMessage(QStringLiteral("SQL server connection failed: ") + reason);
}

// "the local database "<path>"", the file of the local connection.
QString LocalDescription()
{
    const QString path = LocalDatabaseExists() ? LocalDatabase().databaseName() : QString();
    return QStringLiteral("the local database \"") + QDir::toNativeSeparators(path) + u'"';
}

// "the SQL server <host>:<port> (database <name>)", as the remote connection was made.
QString ServerDescription(const QString &host, int port, const QString &database)
{
    return QStringLiteral("the SQL server ") + host +
           (port > 0 ? QStringLiteral(":") + QString::number(port) : QString()) +
           QStringLiteral(" (database ") + database + u')';
}

QString RemoteDescription()
{
    if (!RemoteDatabaseExists())
        return QStringLiteral("the SQL server");
    const QSqlDatabase db = RemoteDatabase();
    return ServerDescription(db.hostName(), db.port(), db.databaseName());
}

} // namespace

void SetLaunchMessageSink(std::function<void(const QString &)> sink)
{
    LaunchSink() = std::move(sink);
}

void SetConnectionClosedSink(std::function<void()> sink)
{
    ConnectionClosedSink() = std::move(sink);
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
    DropConnection(name);
}

int ConnectionTimeOutSeconds(const QSqlDatabase &db)
{
    constexpr int kDefaultSeconds = 15;
    return TimeOuts().value(db.connectionName(), kDefaultSeconds);
}

void DisplayLocalDatabaseError(const QString &task, bool rollback, const QSqlError &error,
                               const StatementWait &wait)
{
    ShowMessage(Capitalized(task) + QStringLiteral(" failed in ") + LocalDescription() +
                QStringLiteral(": ") +
                FailureReason(error, false, ConnectionTimeOutSeconds(LocalDatabase()), wait));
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
        ShowMessage(
            QStringLiteral("The local database \"") + QDir::toNativeSeparators(db.databaseName()) +
            QStringLiteral("\" could not be created: ") + ErrorSuffix(db.lastError()) + u'.');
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
        QStringLiteral("The local database \"") + QDir::toNativeSeparators(db.databaseName()) +
        QStringLiteral("\" could not be created") +
        (failedTable.isEmpty() ? QString() : QStringLiteral(" (table ") + failedTable + u')') +
        QStringLiteral(": ") + ErrorSuffix(error) + QStringLiteral("\n\nNo table was created."));
    return false;
}

namespace {

// The names the program's creation lock (".lock") and SQLite (its rollback journal, its
// write-ahead log and the log's shared index) open beside the database file. Opening a named
// pipe to read waits for a writer, for ever, with the launch window up, and so may a device; a
// link there would have SQLite create or write a file wherever it leads. A folder there cannot be
// opened as a file at all, so SQLite's own error names it when the database is written.
constexpr const char *kNamesBesideDatabase[] = {".lock", "-journal", "-wal", "-shm"};

// The first name beside the database file `path` (and, for a link, beside the file it leads
// to, where SQLite keeps its journal) that holds a named pipe, a device, a socket or a link,
// or, at SQLite's own names, a file with a second name, with what it is as a clause ("it is a
// named pipe, not an ordinary file"). SQLite writes its journal, its log and the log's index in
// place, so a file there that has another name (a hard link to a user's notes) would take
// SQLite's pages under that name too, and lose its own name when SQLite deletes the journal.
// The creation lock is only ever made afresh, never written in place. Looked at without opening
// anything. Empty when there is none.
QString NotARegularFileBesideDatabase(const QString &path, QString &name)
{
    QStringList databases{path};
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty() && info.canonicalFilePath() != path)
        databases << info.canonicalFilePath();
    for (const QString &database : std::as_const(databases))
        for (const char *suffix : kNamesBesideDatabase) {
            const bool creationLock = qstrcmp(suffix, ".lock") == 0;
            // The creation lock lies beside the name the preferences give, never the target.
            if (database != path && creationLock)
                continue;
            const QString beside = database + QString::fromLatin1(suffix);
            const QString kind = NonRegularEntryKind(beside);
            if (!kind.isEmpty() && kind != QLatin1String("a folder")) {
                name = beside;
                return NotAFileText(kind);
            }
            if (const qint64 names = NamesOfFile(beside); names > 1 && !creationLock) {
                name = beside;
                return SecondNameText(names) +
                       QStringLiteral(": SQLite writes there in place, so the file under its "
                                      "other name would change as well");
            }
        }
    return QString();
}

// The list tables and the patients table: what a database of Tarsel's holds. SQLite compares
// table names without regard to letter case.
bool IsOwnTable(const QString &table)
{
    if (table.compare(QLatin1String(kPatientsTable), Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(std::begin(kListTables), std::end(kListTables),
                       [&table](const ListTable &t) {
                           return table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0;
                       });
}

// The tables and other schema entries of the database file `path` that are not Tarsel's (SQLite's
// own "sqlite_..." entries aside), read through SQLite without writing a byte and without making
// any file: the file is opened as immutable, so SQLite takes no lock and opens neither a journal
// nor, for a database in write-ahead-log mode, the log and its index, which a read-only open
// would leave beside another program's database. What only a journal or a log beside it holds
// is not read (a settled copy of the file is read for that). False with `error` when SQLite
// cannot read its schema.
bool ForeignSchemaEntries(const QString &path, QStringList &foreign, QString &error)
{
    foreign.clear();
    const QString name = QStringLiteral("TarselOwnDatabaseCheck");
    bool read = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // A URI, so that every character of the path (a blank, "?", "#", "%") reaches SQLite
        // as the file's name and not as a parameter.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!db.open()) {
            error = ErrorSuffix(db.lastError());
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            // An index or a trigger belongs to its table (tbl_name): Tarsel's primary keys
            // give its tables an index each.
            read = query.exec(QStringLiteral("SELECT DISTINCT tbl_name FROM sqlite_master"));
            while (read && query.next()) {
                const QString table = query.value(0).toString();
                if (!table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) &&
                    !IsOwnTable(table))
                    foreign << table;
            }
            // A schema that stops part-way (a damaged page) is not known to be Tarsel's.
            if (query.lastError().isValid()) {
                read = false;
                error = ErrorSuffix(query.lastError());
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

// A journal that may hold what the database file `path` (or the file it leads to) does not yet
// show, beside either: a write-ahead log that is not empty (a table another program made may
// stand in it, not yet in the file), or a rollback journal that SQLite would play back (one whose
// first byte is not 0: a writer stopped part-way). Its path; empty when there is none.
QString PendingJournal(const QString &path)
{
    QStringList databases{path};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != path)
        databases << canonical;
    for (const QString &database : std::as_const(databases))
        for (const char *suffix : kDatabaseJournalSuffixes) {
            const QString beside = database + QString::fromLatin1(suffix);
            if (!QFileInfo(beside).isFile() || QFileInfo(beside).size() == 0)
                continue;
            QFile journal;
            QString error;
            const bool rollback = qstrcmp(suffix, "-journal") == 0;
            // A journal that cannot be read is taken as one that holds something.
            if (rollback && OpenRegularFile(beside, journal, error) == FileReadResult::kRead &&
                journal.read(1) == QByteArray(1, '\0'))
                continue;
            return beside;
        }
    return QString();
}

// Where SQLite looks for the journal or log `suffix` of the database file `path` when it opens
// it: beside the file a link leads to, else beside `path`. A file there is preferred; empty when
// neither place holds one that is not empty.
QString JournalToCopy(const QString &path, const char *suffix)
{
    QStringList databases;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != path)
        databases << canonical;
    databases << path;
    for (const QString &database : std::as_const(databases)) {
        const QString beside = database + QString::fromLatin1(suffix);
        if (QFileInfo(beside).isFile() && QFileInfo(beside).size() > 0)
            return beside;
    }
    return QString();
}

// The database file `path` as it stands once its journal or log is taken into account, made in
// `folder` (a private temporary folder): the file and its journal and log are copied there, and
// SQLite rolls the copy back, or writes the log into it, as it would the file itself. Nothing is
// written beside `path` or the file it leads to. The copy's path; empty with `error` set when
// the copy could not be made or brought there.
QString SettledCopy(const QString &path, const QString &folder, QString &error)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("judged.sqlite"));
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
        error = QStringLiteral("it could not be copied to be looked at");
        return QString();
    }
    for (const char *suffix : kDatabaseJournalSuffixes) {
        const QString journal = JournalToCopy(path, suffix);
        if (!journal.isEmpty() && !QFile::copy(journal, copy + QString::fromLatin1(suffix))) {
            error = QStringLiteral("\"") + QDir::toNativeSeparators(journal) +
                    QStringLiteral("\" could not be copied to be looked at");
            return QString();
        }
    }
    // A copy is Tarsel's own file, whatever the original's permissions were.
    for (const QString &made : QDir(folder).entryList(QDir::Files))
        QFile::setPermissions(QDir(folder).filePath(made),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!SettleCopiedDatabase(copy, error))
        return QString();
    return copy;
}

// Whether the database file `path` is kept in write-ahead-log mode, from its header (its read
// and write versions are 2); Tarsel makes rollback-journal databases only.
bool InWriteAheadLogMode(const QString &path)
{
    constexpr qsizetype kWriteVersionOffset = 18;
    QFile file;
    QString error;
    if (OpenRegularFile(path, file, error) != FileReadResult::kRead)
        return false;
    const QByteArray header = file.read(kWriteVersionOffset + 2);
    return header.size() == kWriteVersionOffset + 2 &&
           (header[kWriteVersionOffset] == 2 || header[kWriteVersionOffset + 1] == 2);
}

// What the local database file at `path` is besides Tarsel's file, as the start of a clause:
// "it is a link to /home/a/budget.sqlite", "it is a hard link, one of 2 names of the same file";
// empty for a file of one name.
QString OtherNameClause(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("it is a link to ") + QDir::toNativeSeparators(info.symLinkTarget());
    if (const qint64 names = NamesOfFile(path); names > 1)
        return SecondNameText(names);
    return QString();
}

// Why the local database file at `path` must not be opened: SQLite writes through a link and
// creates the file a link that leads nowhere points to, and it writes in place into a file that
// has a second name (a hard link), which is then another program's file as much as Tarsel's. A
// link, or a file with a second name, is used only as a database that holds Tarsel's tables
// alone, or none: another program's database (or a file that is no database) is never opened
// for writing, so it stays byte for byte, and nothing is made beside it. What it holds is judged
// with its journal or log played back on a copy, so a crash never locks Tarsel out of its own
// database; a file in write-ahead-log mode with a second name, whose log may lie out of sight,
// is not taken as Tarsel's. A pipe, a device or a folder, or a link to one, is never opened.
// Empty when it may be opened.
QString NotOwnDatabaseFile(const QString &path)
{
    if (const QString place = PlaceNotWritable(path); !place.isEmpty())
        return place;
    const bool symLink = QFileInfo(path).isSymLink();
    const QString clause = OtherNameClause(path);
    if (clause.isEmpty())
        return QString();
    static const QByteArray kHeader("SQLite format 3\0", 16);
    QFile file;
    QString error;
    if (OpenRegularFile(path, file, error) != FileReadResult::kRead ||
        file.read(kHeader.size()) != kHeader)
        return symLink ? NotOwnFile(path)
                       : clause + QStringLiteral(", which Tarsel did not read as its own file");
    file.close();
    // A journal or log beside it may hold what the file does not show yet (a table of another
    // program, or a save of Tarsel's cut off by a crash that SQLite undoes at the next open):
    // the file is judged as SQLite would find it, on a copy, so that Tarsel's own database
    // after a crash is used as it is without a link, and nothing is made beside another's.
    const QString journal = PendingJournal(path);
    QTemporaryDir folder;
    QString judged = path;
    if (!journal.isEmpty()) {
        judged = folder.isValid() ? SettledCopy(path, folder.path(), error) : QString();
        if (!folder.isValid())
            error = QStringLiteral("no temporary folder could be made");
        if (judged.isEmpty())
            return clause + QStringLiteral(", a database with a journal beside it (") +
                   QDir::toNativeSeparators(journal) +
                   QStringLiteral(") that could not be played back on a copy (") + error +
                   QStringLiteral("), so Tarsel cannot tell whether it is its own");
    }
    QStringList foreign;
    if (!ForeignSchemaEntries(judged, foreign, error))
        return clause + QStringLiteral(", a database whose tables could not be read (") + error +
               QStringLiteral("), so Tarsel cannot tell whether it is its own");
    if (!foreign.isEmpty()) {
        foreign.sort(Qt::CaseInsensitive);
        return clause +
               QStringLiteral(", the database of another program (it holds the table%1 %2, "
                              "which Tarsel never makes)")
                   .arg(foreign.size() == 1 ? QString() : QStringLiteral("s"),
                        foreign.join(QStringLiteral(", ")));
    }
    // Another program's database in write-ahead-log mode may keep its tables in its log, which
    // lies beside the name that program opens: under a second name, that log is out of sight,
    // and the file may show no table, or Tarsel's alone, while it is not Tarsel's.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (NamesOfFile(canonical.isEmpty() ? path : canonical) > 1 && InWriteAheadLogMode(judged))
        return clause + QStringLiteral(", a database kept in write-ahead-log mode, which Tarsel "
                                       "never makes: its log may lie beside another of its names, "
                                       "where Tarsel cannot see it, so Tarsel cannot tell whether "
                                       "it is its own");
    if (!symLink)
        return QString();
    AcceptAsOwnFile(path);
    return NotOwnFile(path);
}

// Opens or creates the file of the current local connection (just added under a new name).
bool OpenLocalFile(const QString &path, const QString &shownName)
{
    if (QFileInfo::exists(path)) {
        QSqlDatabase db = LocalDatabase();
        if (!db.open()) {
            DisplayLocalDatabaseError(QStringLiteral("opening the file"), false, db.lastError());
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
            ShowMessage(QStringLiteral("The list of tables of ") + LocalDescription() +
                        QStringLiteral(" could not be read: ") + ErrorSuffix(error));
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

    // What stands beside the file is looked at first: the check of a linked database below
    // opens it through SQLite, which opens its journal.
    QString beside;
    QString refusal = PlaceNotWritable(path);
    if (refusal.isEmpty())
        refusal = NotARegularFileBesideDatabase(path, beside);
    if (refusal.isEmpty())
        refusal = NotOwnDatabaseFile(path);
    if (!refusal.isEmpty()) {
        ShowMessage(QStringLiteral("The local database could not be opened."),
                    QStringLiteral("\"") +
                        QDir::toNativeSeparators(beside.isEmpty() ? path : beside) +
                        QStringLiteral("\"") +
                        (beside.isEmpty() ? QString()
                                          : QStringLiteral(" beside the local database \"") +
                                                QDir::toNativeSeparators(path) + u'"') +
                        QStringLiteral(": ") + refusal +
                        QStringLiteral(". Tarsel leaves it as it is and works without its local "
                                       "database in this run."),
                    MessageIcon::Stop);
        return false;
    }

    // The new connection gets its own name and becomes the current one while its file is
    // opened; the previous one is closed only once the new one is open.
    const QString previous = LocalConnectionName();
    const QString name = QStringLiteral("TarselLocalDatabase%1").arg(++ConnectionCounter());
    const int seconds = gPrefs ? RemoteTimeOutSeconds(gPrefs->databaseTimeOut) : 15;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A file another program holds is waited for as long as the preference says, then
        // reported; never for ever.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(seconds * 1000));
    }
    TimeOuts().insert(name, seconds);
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
    LastClosedByError().reset();
}

namespace {

// Ends the use of the remote connection after an error: closes this program's own session
// (which ends any transaction it held open on the server), clears gSQLServerConnected and tells
// the sink. `reason` is the failure as the user is told it (empty when unknown). True when there
// was a connection to close, whatever closed it first: the driver already sees a session closed
// that the server ended (a stop, a restart, an administrator) or that this program cut off, and
// the user must still hear that it is gone and the way back.
bool CloseRemoteAfterError(const QString &reason)
{
    const bool existed = RemoteDatabaseExists();
    if (existed) {
        LastClosedByError() = ClosedByError{RemoteDescription(), reason};
        QSqlDatabase db = RemoteDatabase();
        db.close();
    }
    gSQLServerConnected = false;
    TellConnectionClosed();
    return existed;
}

} // namespace

void HandleRemoteDatabaseError(const QString &)
{
    if (CloseRemoteAfterError(QString()))
        ShowMessage(QStringLiteral("The connection to ") + RemoteDescription() +
                    QStringLiteral(" has been closed; connect again in the Database pane of the "
                                   "Preferences."));
}

QString ClosedByErrorClause()
{
    if (!gPrefs || gPrefs->databaseLocation != 1 || !LastClosedByError() ||
        MySQLDatabaseConnected())
        return QString();
    const ClosedByError &closed = *LastClosedByError();
    QString reason = closed.reason;
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return QStringLiteral("the connection to ") + closed.server +
           QStringLiteral(" was closed after an error") +
           (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')') +
           QStringLiteral("; connect again in the Database pane of the Preferences.");
}

QString DatabaseUnreachableText()
{
    if (!gPrefs || (gPrefs->databaseLocation != 0 && gPrefs->databaseLocation != 1) ||
        MySQLDatabaseConnected())
        return QString();
    if (const QString closed = ClosedByErrorClause(); !closed.isEmpty())
        return Capitalized(closed);
    return QStringLiteral("No database is connected; connect in the Database pane of the "
                          "Preferences.");
}

namespace {

const char *const kRemoteClosedText = "\n\nThe connection to the SQL server has been closed; "
                                      "connect again in the Database pane of the Preferences.";

} // namespace

void DisplayTableCreationError(const QString &creator, const QString &table, bool remote,
                               const QSqlError &error, const StatementWait &wait)
{
    const QString code = error.nativeErrorCode();
    const int seconds = ConnectionTimeOutSeconds(remote ? RemoteDatabase() : LocalDatabase());
    const QString where = remote ? QStringLiteral("on ") + RemoteDescription()
                                 : QStringLiteral("in ") + LocalDescription();
    const QString reason =
        wait.cutOff ? FailureReason(error, remote, seconds, wait) : ErrorText(error);
    const bool closed = remote && CloseRemoteAfterError(reason);
    ShowMessage((remote ? QStringLiteral("Remote database error from ")
                        : QStringLiteral("Local database error from ")) +
                creator + (code.isEmpty() ? QString() : QStringLiteral(": ") + code) +
                QStringLiteral("\n\n") + reason + QStringLiteral("\n\nThe table ") + table +
                QStringLiteral(" could not be created ") + where + u'.' +
                (closed ? QString::fromLatin1(kRemoteClosedText) : QString()));
}

void DisplayRemoteDatabaseError(const QString &task, bool rollback, const QSqlError &error,
                                const StatementWait &wait)
{
    if (rollback) {
        QSqlDatabase db = RemoteDatabase();
        if (db.isOpen()) {
            StatementWatch watch(db);
            db.rollback();
        }
    }
    // One message for the failure and the closing it causes.
    const int seconds = ConnectionTimeOutSeconds(RemoteDatabase());
    const QString reason = FailureReason(error, true, seconds, wait);
    const QString server = RemoteDescription();
    const bool closed = CloseRemoteAfterError(reason);
    ShowMessage(Capitalized(task) + QStringLiteral(" failed on ") + server + QStringLiteral(": ") +
                reason + (closed ? QString::fromLatin1(kRemoteClosedText) : QString()));
}

namespace {

enum class CommitStatus { kCommitted, kAborted, kUnknown };

// What became of the transaction numbered `transaction` on the server of `db` (closed, its
// settings kept), read on a connection of its own. A transaction the server is still
// committing is asked after again until `seconds` have passed. `why` says why it stayed unknown.
CommitStatus ReadBackCommit(const QSqlDatabase &db, const QString &transaction, int seconds,
                            QString &why)
{
    if (transaction.isEmpty()) {
        why = QStringLiteral("the transaction's number could not be asked for before the commit");
        return CommitStatus::kUnknown;
    }
    const QString name = QStringLiteral("TarselCommitCheck");
    CommitStatus status = CommitStatus::kUnknown;
    {
        QSqlDatabase check = QSqlDatabase::cloneDatabase(db, name);
        if (!check.open()) {
            why = ErrorSuffix(check.lastError());
        } else {
            QElapsedTimer clock;
            clock.start();
            constexpr int kPollMs = 100;
            for (;;) {
                QSqlQuery query(check);
                StatementWatch watch(check);
                bool asked = query.prepare(QStringLiteral("SELECT txid_status(?)"));
                if (asked) {
                    query.addBindValue(transaction.toLongLong());
                    asked = query.exec() && query.next();
                }
                if (!asked) {
                    why = ErrorSuffix(query.lastError());
                    break;
                }
                const QString answer = query.value(0).toString();
                if (answer == QLatin1String("committed")) {
                    status = CommitStatus::kCommitted;
                    break;
                }
                if (answer == QLatin1String("aborted")) {
                    status = CommitStatus::kAborted;
                    break;
                }
                if (clock.elapsed() > qint64(seconds) * 1000) {
                    why = QStringLiteral("the server was still at it after %1 s").arg(seconds);
                    break;
                }
                QThread::msleep(kPollMs);
            }
            check.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

// How many commit outcomes this run has said to be unknown.
int &UnknownOutcomesSaid()
{
    static int said = 0;
    return said;
}

} // namespace

UnknownCommitWatch::UnknownCommitWatch() : m_saidBefore(UnknownOutcomesSaid()) {}

bool UnknownCommitWatch::Said() const
{
    return UnknownOutcomesSaid() != m_saidBefore;
}

bool DisplayRemoteCommitOutcome(const QString &task, const QSqlError &error,
                                const StatementWait &wait, const QString &transaction)
{
    const QSqlDatabase db = RemoteDatabase();
    const int seconds = ConnectionTimeOutSeconds(db);
    const QString server = RemoteDescription();
    const QString reason = FailureReason(error, true, seconds, wait);
    const bool closed = CloseRemoteAfterError(reason);
    QString why;
    const CommitStatus status =
        ReadBackCommit(db, transaction, seconds + StatementWatch::kServerAnswerGraceSeconds, why);
    QString outcome;
    switch (status) {
    case CommitStatus::kCommitted:
        outcome = QStringLiteral("Read back from the server, it was committed: what was to be "
                                 "saved was saved.");
        break;
    case CommitStatus::kAborted:
        outcome = QStringLiteral("Read back from the server, it was not committed: nothing of it "
                                 "was saved.");
        break;
    case CommitStatus::kUnknown:
        ++UnknownOutcomesSaid();
        outcome = QStringLiteral("It could not be read back from the server (") + why +
                  QStringLiteral("), so whether anything was saved is still unknown: look at what "
                                 "the server holds before you save it again.");
        break;
    }
    ShowMessage(Capitalized(task) + QStringLiteral(" on ") + server +
                QStringLiteral(": the commit was sent, but its outcome was unknown: ") + reason +
                QStringLiteral("\n\n") + outcome +
                (closed ? QString::fromLatin1(kRemoteClosedText) : QString()));
    return status == CommitStatus::kCommitted;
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
    const int seconds = RemoteTimeOutSeconds(p.databaseTimeOut);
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
    StatementWait wait;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        db.setUserName(p.databaseUsername);
        db.setPassword(p.databasePassword);
        db.setDatabaseName(databaseName);
        // A server that stops answering is given up after the time-out in the connect; a network
        // or a machine that goes silent while a statement waits is found by the TCP time-outs,
        // and a server process that has stopped by the watch on each statement.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%1;"
                                            "keepalives_interval=1;keepalives_count=%1;"
                                            "tcp_user_timeout=%2")
                                 .arg(seconds)
                                 .arg(qint64(seconds) * 1000));
        TimeOuts().insert(name, seconds);
        if (db.open()) {
            // Every statement of this session, a wait for another user's lock included, is
            // cancelled by the server after the time-out, so no statement freezes the program.
            QSqlQuery limit(db);
            StatementWatch watch(db);
            if (limit.exec(
                    QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000)))
                return true;
            watch.Stop();
            error = limit.lastError();
            wait = watch.Wait();
        } else {
            error = db.lastError();
        }
    }
    DropConnection(name);
    ConnectFailed(host +
                  (port > 0 ? QStringLiteral(":") + QString::number(port)
                            : QStringLiteral(" (default port)")) +
                  QStringLiteral(", database ") + databaseName + QStringLiteral(": ") +
                  FailureReason(error, true, seconds, wait));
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
        StatementWatch watch(db);
        if (!query.exec(QStringLiteral(
                "SELECT pg_backend_pid(), host(inet_client_addr()), session_user")) ||
            !query.next()) {
            watch.Stop();
            const QSqlError error = query.lastError();
            query.finish();
            ShowMessage(QStringLiteral("Unable to identify this program's session on ") +
                        ServerDescription(db.hostName(), db.port(), db.databaseName()) +
                        QStringLiteral(": ") +
                        FailureReason(error, true, ConnectionTimeOutSeconds(db), watch.Wait()));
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
        QSqlDatabase db = RemoteDatabase();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        StatementWatch watch(db);
        if (query.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                      "WHERE table_schema = current_schema()"))) {
            tables.emplace();
            while (query.next())
                tables->append(query.value(0).toString());
        } else {
            watch.Stop();
            const QSqlError error = query.lastError();
            query.finish();
            ShowMessage(QStringLiteral("The list of tables could not be read from ") +
                        RemoteDescription() + QStringLiteral(": ") +
                        FailureReason(error, true, ConnectionTimeOutSeconds(db), watch.Wait()));
            // A connection given up on is of no use; the connect fails below.
            if (watch.Wait().cutOff)
                db.close();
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
    LastClosedByError().reset();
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

bool ApplyDatabaseSettingsInUse(PrefsClass &prefs)
{
    if (!InUse())
        return false;
    const SettingsInUse &s = *InUse();
    prefs.databaseLocation = s.location;
    prefs.databaseFile = s.file;
    prefs.databaseName = s.name;
    prefs.databaseHost = s.host;
    prefs.databasePort = s.port;
    prefs.databaseUsername = s.username;
    prefs.databasePassword = s.password;
    prefs.databaseTimeOut = s.timeOut;
    return true;
}

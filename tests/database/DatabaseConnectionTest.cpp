#include "DatabaseTestSupport.h"
#include "core/SettingsState.h"

#include "database/DatabaseStatements.h"
#include "database/ListStorage.h"
#include "platform/LockHolder.h"
#include "support/FileSizeLimit.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LocalDatabaseFile : public DatabaseFixture
{
protected:
    // Table name and creation statement of every table of the open file, by name.
    QStringList Tables()
    {
        return Rows(QStringLiteral("SELECT name, sql FROM sqlite_master "
                                   "WHERE type = 'table' ORDER BY name"));
    }
};

TEST_F(LocalDatabaseFile, NewFileGetsAllFiveTablesWithTheirStatements)
{
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(QFileInfo::exists(Beside(QStringLiteral("VekDatabase.sqlite"))));
    const QStringList expected = {
        QStringLiteral("Doctors|") + CreateSQLNamesTableMessage(QStringLiteral("Doctors")),
        QStringLiteral("FieldLabels|") +
            CreateSQLNamedValueTableMessage(QStringLiteral("FieldLabels")),
        QStringLiteral("Patients|") + CreateSQLPatientsTableMessage(QStringLiteral("Patients")),
        QStringLiteral("Planners|") + CreateSQLNamesTableMessage(QStringLiteral("Planners")),
        QStringLiteral("Residents|") + CreateSQLNamesTableMessage(QStringLiteral("Residents")),
    };
    EXPECT_EQ(Tables(), expected);
    EXPECT_EQ(launch,
              (QStringList{"Creating new database file", "Creating new patients table",
                           "Creating new doctors table", "Creating new residents table",
                           "Creating new planners table", "Creating new field labels table"}));
    EXPECT_TRUE(answers->messages.empty());
}

// A first start whose tables cannot be written reports it, naming the table, and leaves no
// database file behind, so the next start creates the whole database afresh.
TEST_F(LocalDatabaseFile, FirstStartThatCannotCreateTheTablesLeavesNoFile)
{
    // A folder where SQLite's rollback journal belongs: the file opens, but no table can be
    // written (tests run as root, so a read-only folder would not stop the write).
    const QString journal = Beside(QStringLiteral("VekDatabase.sqlite-journal"));
    ASSERT_TRUE(QDir().mkdir(journal));
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(LocalDatabaseExists());
    EXPECT_FALSE(QFileInfo::exists(Beside(QStringLiteral("VekDatabase.sqlite"))));
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("The local database \"") +
                        QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite"))) +
                        QStringLiteral("\" could not be created (table Patients): ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(table Patients)"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("No table was created."))) << text.toStdString();
    EXPECT_EQ(launch, QStringList{"Creating new database file"});

    ASSERT_TRUE(QDir().rmdir(journal));
    answers->messages.clear();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Tables().size(), 5);
    EXPECT_TRUE(answers->messages.empty());
}

// The tables of a schema are made in one transaction: a failure part-way (a table made twice,
// a statement SQLite refuses, a name that is no plain identifier) leaves no table of the list
// and no transaction open.
TEST_F(LocalDatabaseFile, SchemaTablesAreCreatedAllOrNone)
{
    const auto names = [](const char *table) {
        return TableCreation{QString::fromLatin1(table),
                             CreateSQLNamesTableMessage(QString::fromLatin1(table))};
    };
    struct Case
    {
        const char *name;
        std::vector<TableCreation> tables;
        bool created;
        const char *failedTable;
        std::vector<size_t> ran; // indices told to the callback, in order
    };
    const Case cases[] = {
        {"every table made", {names("Alpha"), names("Beta")}, true, "", {0, 1}},
        {"third makes the first again",
         {names("Alpha"), names("Beta"), names("Alpha")},
         false,
         "Alpha",
         {0, 1}},
        {"second refused",
         {names("Alpha"), {"Beta", "CREATE TABLE Beta (Name varchar,"}, names("Gamma")},
         false,
         "Beta",
         {0}},
        {"second name not plain",
         {names("Alpha"), {"Beta;x", "CREATE TABLE Betax (Name varchar)"}},
         false,
         "Beta;x",
         {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString connection = QStringLiteral("SchemaTest%1").arg(++n);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(Beside(connection + QStringLiteral(".sqlite")));
            ASSERT_TRUE(db.open());
            std::vector<size_t> ran;
            QString failedTable;
            QSqlError error;
            EXPECT_EQ(CreateTablesInOneTransaction(
                          db, c.tables, [&ran](size_t i) { ran.push_back(i); }, failedTable, error),
                      c.created);
            EXPECT_EQ(ran, c.ran);
            EXPECT_EQ(failedTable, QString::fromLatin1(c.failedTable));
            EXPECT_EQ(error.isValid(), !c.created);
            QStringList made;
            {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(QStringLiteral(
                    "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
                while (query.next())
                    made << query.value(0).toString();
            }
            EXPECT_EQ(made, c.created ? (QStringList{"Alpha", "Beta"}) : QStringList());
            // No transaction was left open: a new one starts.
            EXPECT_TRUE(db.transaction());
            EXPECT_TRUE(db.rollback());
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

TEST_F(LocalDatabaseFile, ExistingFileGetsExactlyTheMissingListTables)
{
    struct Case
    {
        const char *setup;            // statements run on a fresh file, ";" separated
        QStringList expectedMessages; // message boxes of the second connect
        QStringList expectedTables;
    };
    const Case cases[] = {
        // Only FieldLabels missing.
        {"DROP TABLE FieldLabels",
         {"Table FieldLabels created on local database\n\nIn the local database \"%1\"."},
         {"Doctors", "FieldLabels", "Patients", "Planners", "Residents"}},
        // A lower-case doctors table counts as Doctors; a missing Patients table stays missing.
        {"DROP TABLE Doctors;DROP TABLE Patients;DROP TABLE Residents;"
         "CREATE TABLE doctors (Name varchar)",
         {"Table Residents created on local database\n\nIn the local database \"%1\"."},
         {"FieldLabels", "Planners", "Residents", "doctors"}},
        // Nothing missing.
        {"", {}, {"Doctors", "FieldLabels", "Patients", "Planners", "Residents"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setup);
        QFile::remove(Beside(QStringLiteral("VekDatabase.sqlite")));
        ASSERT_TRUE(Connect());
        for (const QString &statement :
             QString::fromLatin1(c.setup).split(u';', Qt::SkipEmptyParts))
            Exec(statement);
        CloseLocalDatabase();
        answers->messages.clear();
        launch.clear();

        ASSERT_TRUE(Connect());
        // One message for the connect, naming the database file.
        QStringList expectedMessages;
        for (const QString &text : c.expectedMessages)
            expectedMessages << text.arg(
                QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite"))));
        EXPECT_EQ(answers->Texts(), expectedMessages);
        EXPECT_EQ(launch, QStringList{"VekDatabase.sqlite found"});
        QStringList names;
        for (const QString &row : Tables())
            names << row.section(u'|', 0, 0);
        names.sort();
        QStringList expected = c.expectedTables;
        expected.sort();
        EXPECT_EQ(names, expected);
        CloseLocalDatabase();
    }
}

TEST_F(LocalDatabaseFile, FileThatIsNoDatabaseStillConnects)
{
    WriteText(Beside(QStringLiteral("VekDatabase.sqlite")),
              QByteArray("this is a text file, not a database, and long enough to be read"));
    EXPECT_TRUE(Connect());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("The list of tables of the local database \"") +
        QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite"))) +
        QStringLiteral("\" could not be read: ")))
        << answers->messages[0].text.toStdString();
    EXPECT_TRUE(answers->messages[0].text.endsWith(u')'));
}

// The missing tables of an existing file are made in one transaction too: when one of them
// cannot be made, none is left behind, the failure names the table's creator, and the file
// stays open for what it holds.
TEST_F(LocalDatabaseFile, MissingTablesThatCannotAllBeMadeAreNotMadeAtAll)
{
    ASSERT_TRUE(Connect());
    // An index holds the name Planners, so that table cannot be made; Doctors can.
    Exec(QStringLiteral("DROP TABLE Doctors"));
    Exec(QStringLiteral("DROP TABLE Planners"));
    Exec(QStringLiteral("CREATE INDEX Planners ON Residents (Name)"));
    CloseLocalDatabase();
    answers->messages.clear();

    EXPECT_TRUE(Connect());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Local database error from CreateLocalNamesTable: 1\n\n")))
        << answers->messages[0].text.toStdString();
    EXPECT_TRUE(answers->messages[0].text.endsWith(
        QStringLiteral("\n\nThe table Planners could not be created in the local database \"") +
        QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite"))) +
        QStringLiteral("\".")))
        << answers->messages[0].text.toStdString();
    QStringList names;
    for (const QString &row : Tables())
        names << row.section(u'|', 0, 0);
    EXPECT_EQ(names, (QStringList{"FieldLabels", "Patients", "Residents"}));
}

// Two programs starting together: while another process holds the database's creation lock,
// a connect whose creation fails leaves the file alone, for the other may be writing to it.
// Once the lock is free, a failed creation of its own is cleared away as before.
TEST_F(LocalDatabaseFile, AFileAnotherProcessMayHoldIsNeverDeleted)
{
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    LockHolder other;
    ASSERT_TRUE(other.StartOnFile(path + QStringLiteral(".lock"))) << other.said.toStdString();
    // The journal's place taken by a folder: the file opens but no table can be written.
    const QString journal = Beside(QStringLiteral("VekDatabase.sqlite-journal"));
    ASSERT_TRUE(QDir().mkdir(journal));

    EXPECT_FALSE(Connect());
    EXPECT_TRUE(QFileInfo::exists(path));

    EXPECT_EQ(other.Release(), 0);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(QDir().rmdir(journal));
    EXPECT_TRUE(Connect());
}

TEST_F(LocalDatabaseFile, FileThatCannotBeCreatedIsReported)
{
    // A folder that the data folder itself cannot be made in: a plain file stands in the way.
    WriteText(Beside(QStringLiteral("blocked")), QByteArray("not a folder"));
    SetUserDataFolder(Beside(QStringLiteral("blocked/Tarsel")));
    EXPECT_FALSE(ConnectToLocalDatabase());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The local database could not be opened."));
    EXPECT_TRUE(answers->messages[0].explanation.contains(Beside(QStringLiteral("blocked/Tarsel"))))
        << answers->messages[0].explanation.toStdString();
}

TEST_F(LocalDatabaseFile, DatabasePathPreferenceResolvesBesideTheApplication)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString fallback = Beside(QStringLiteral("VekDatabase.sqlite"));
    struct Case
    {
        QString preference;
        QString expectedPath;
        QString expectedShown;
    };
    const Case cases[] = {
        {QString(), fallback, "VekDatabase.sqlite"},
        {"  ", fallback, "VekDatabase.sqlite"},
        {"sub/Clinic.sqlite", Beside("sub/Clinic.sqlite"), "sub/Clinic.sqlite"},
        {"Clinic.sqlite", Beside("Clinic.sqlite"), "Clinic.sqlite"},
        {elsewhere.filePath("Other.sqlite"), elsewhere.filePath("Other.sqlite"),
         elsewhere.filePath("Other.sqlite")},
        // A folder that does not exist, or a folder in place of a file: the default file.
        {"missing/Clinic.sqlite", fallback, "VekDatabase.sqlite"},
        {"sub", fallback, "VekDatabase.sqlite"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preference.toStdString());
        QString shown;
        EXPECT_EQ(ResolveLocalDatabasePath(c.preference, &shown), c.expectedPath);
        EXPECT_EQ(shown, c.expectedShown);
    }
}

// A folder beside the application that is not absolute cannot anchor the default file or a
// relative preference: they would land in the working directory. No file location results,
// so nothing is opened or created; an absolute preference is still used.
TEST_F(LocalDatabaseFile, DatabasePathNeverResolvesAgainstTheWorkingDirectory)
{
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("beside")));
    SetUserDataFolder(QStringLiteral("beside"));
    const QString absolute = Beside(QStringLiteral("Absolute.sqlite"));
    struct Case
    {
        QString preference;
        QString expectedPath;
    };
    const Case cases[] = {
        {QString(), QString()},
        {"Clinic.sqlite", QString()},
        {"missing/Clinic.sqlite", QString()},
        {absolute, absolute},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preference.toStdString());
        EXPECT_EQ(ResolveLocalDatabasePath(c.preference), c.expectedPath);
    }
    EXPECT_FALSE(ConnectToLocalDatabase());
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(launch.isEmpty());
    QDir::setCurrent(savedCurrent);
    EXPECT_FALSE(QFileInfo::exists(Beside(QStringLiteral("beside/VekDatabase.sqlite"))));
}

TEST_F(LocalDatabaseFile, PreferredFileIsCreatedWhereItPoints)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    gPrefs->databaseFile = QStringLiteral("sub/Clinic.sqlite");
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(QFileInfo::exists(Beside(QStringLiteral("sub/Clinic.sqlite"))));
    EXPECT_FALSE(QFileInfo::exists(Beside(QStringLiteral("VekDatabase.sqlite"))));
    CloseLocalDatabase();
    launch.clear();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(launch, QStringList{"sub/Clinic.sqlite found"});
}

TEST_F(LocalDatabaseFile, ReconnectReplacesTheConnectionCleanly)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO Doctors (Name) VALUES (?)"),
                             {QStringLiteral("Lee")}));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    CloseLocalDatabase();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    EXPECT_FALSE(LocalDatabaseExists());
}

// A SQLite database of another program, made outside Tarsel: "budget.sqlite" with the one table
// "money" and a row in it; with `writeAheadLog`, kept in write-ahead-log mode, as many programs
// keep theirs (closed cleanly, so neither its log nor the log's index is left beside it).
void MakeOtherProgramsDatabase(const QString &path, bool writeAheadLog = false)
{
    const QString name = QStringLiteral("OtherProgram");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        if (writeAheadLog) {
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            ASSERT_TRUE(query.next());
            ASSERT_EQ(query.value(0).toString(), QStringLiteral("wal"));
        }
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE money (item text, amount real)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO money VALUES ('rent', 950.0)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The local database behind a link to another program's database is refused by the target's
// name, and the target stays byte for byte: Tarsel adds no table to it. Tarsel's own database
// moved elsewhere and linked back is opened through the link as before, and so is a database
// that holds nothing yet.
TEST_F(LocalDatabaseFile, ALinkIsFollowedOnlyToADatabaseOfTarselsOwnTables)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));

    const QString budget = elsewhere.filePath(QStringLiteral("budget.sqlite"));
    MakeOtherProgramsDatabase(budget);
    const QByteArray bytes = ReadText(budget);
    ASSERT_TRUE(QFile::link(budget, path));
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(LocalDatabaseExists());
    EXPECT_EQ(ReadText(budget), bytes);
    EXPECT_FALSE(QFileInfo::exists(budget + QStringLiteral("-journal")));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The local database could not be opened."));
    const QString explanation = answers->messages[0].explanation;
    EXPECT_TRUE(explanation.contains(QDir::toNativeSeparators(budget)))
        << explanation.toStdString();
    EXPECT_TRUE(explanation.contains(QStringLiteral("the database of another program (it holds "
                                                    "the table money")))
        << explanation.toStdString();
    ASSERT_TRUE(QFile::remove(path));
    answers->messages.clear();

    // Tarsel's own database, moved and linked back, with a doctor in it.
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    CloseLocalDatabase();
    const QString moved = elsewhere.filePath(QStringLiteral("VekDatabase.sqlite"));
    ASSERT_TRUE(QFile::rename(path, moved));
    ASSERT_TRUE(QFile::link(moved, path));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors")), QStringList{"Lee|"});
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();
    CloseLocalDatabase();
    ASSERT_TRUE(QFile::remove(path));

    // A database with no table yet is given Tarsel's.
    const QString empty = elsewhere.filePath(QStringLiteral("empty.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("E"));
        db.setDatabaseName(empty);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // A database file with no table still has its header written by a first statement.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 1")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("E"));
    ASSERT_TRUE(QFile::link(empty, path));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Tables().size(), 4) << Tables().join(u'\n').toStdString();
    // Said as for any database that lacks the list tables.
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Table Doctors created on local database")))
        << answers->messages[0].text.toStdString();
}

// A named pipe where the creation lock, SQLite's journal or its write-ahead log go: opened, it
// would hold the start for ever. It is refused by name before anything opens it, left as it
// is, and the program goes on without its local database, as for a pipe at the database itself.
class PipeBesideTheDatabase : public LocalDatabaseFile,
                              public ::testing::WithParamInterface<const char *>
{
};

TEST_P(PipeBesideTheDatabase, IsRefusedByNameAndNeverOpened)
{
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    CloseLocalDatabase();
    const QByteArray bytes = ReadText(path);
    const QString pipe = path + QString::fromLatin1(GetParam());
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    answers->messages.clear();

    EXPECT_FALSE(Connect());
    EXPECT_FALSE(LocalDatabaseExists());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The local database could not be opened."));
    EXPECT_TRUE(answers->messages[0].explanation.startsWith(
        QStringLiteral("\"") + QDir::toNativeSeparators(pipe) +
        QStringLiteral("\" beside the local database \"") + QDir::toNativeSeparators(path) +
        QStringLiteral("\": it is a named pipe, not an ordinary file.")))
        << answers->messages[0].explanation.toStdString();
    QFileInfo still(pipe);
    EXPECT_TRUE(still.exists() && !still.isFile() && !still.isDir());
    EXPECT_EQ(ReadText(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(LocalDatabaseFile, PipeBesideTheDatabase,
                         ::testing::Values(".lock", "-journal", "-wal"), [](const auto &info) {
                             std::string name = info.param + 1;
                             return name == "lock"      ? std::string("Lock")
                                    : name == "journal" ? std::string("Journal")
                                                        : std::string("Wal");
                         });

// The names SQLite opens beside a database file, where nothing of another program may appear.
const char *const kSqliteNamesBeside[] = {"-journal", "-wal", "-shm"};

// Another program's database at the local database's name under a second name: a symbolic link
// or a hard link, its journal kept as a rollback journal or as a write-ahead log.
// Gives the file `target` the second name `name`: a hard link, or a symbolic link to it.
bool GiveSecondName(const QString &target, const QString &name, bool hardLink)
{
    if (hardLink)
        return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) ==
               0;
    return QFile::link(target, name);
}

// How the one message names the local database's file `path`, a second name of `other`, before
// it says what the file is: "\"<path>\": it is a hard link, one of 2 names of the same file, "
// or "\"<path>\": it is a link to <other>, ".
QString NamedAsSecondName(const QString &path, const QString &other, bool hardLink)
{
    return QStringLiteral("\"") + QDir::toNativeSeparators(path) +
           (hardLink ? QStringLiteral("\": it is a hard link, one of 2 names of the same file, ")
                     : QStringLiteral("\": it is a link to ") + QDir::toNativeSeparators(other) +
                           QStringLiteral(", "));
}

struct SecondNameCase
{
    const char *name;
    bool hardLink;
    bool writeAheadLog;
};

class DatabaseUnderASecondName : public LocalDatabaseFile,
                                 public ::testing::WithParamInterface<SecondNameCase>
{
};

// Another program's database that is also the local database's file, through a symbolic link or
// a hard link, is refused by name, in one message, and stays byte for byte; nothing is made
// beside it or beside the local database's name (no journal, no log, no log index, no creation
// lock). Before, a hard link was opened as Tarsel's own file and given Tarsel's four tables
// (8,192 bytes grew to 40,960), and the check behind a symbolic link left budget.sqlite-wal and
// budget.sqlite-shm beside a database kept in write-ahead-log mode. The symbolic link to a
// rollback-journal database was refused before too and stands as the control.
TEST_P(DatabaseUnderASecondName, IsRefusedByNameAndNothingIsMadeBesideIt)
{
    const SecondNameCase &c = GetParam();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    const QString budget = elsewhere.filePath(QStringLiteral("budget.sqlite"));
    MakeOtherProgramsDatabase(budget, c.writeAheadLog);
    const QByteArray bytes = ReadText(budget);
    ASSERT_EQ(bytes.size(), 8192);
    for (const char *suffix : kSqliteNamesBeside)
        ASSERT_FALSE(QFileInfo::exists(budget + QString::fromLatin1(suffix))) << suffix;
    ASSERT_TRUE(GiveSecondName(budget, path, c.hardLink));

    EXPECT_FALSE(Connect());
    EXPECT_FALSE(LocalDatabaseExists());
    EXPECT_EQ(ReadText(budget), bytes);
    for (const QString &database : {budget, path})
        for (const char *suffix : kSqliteNamesBeside)
            EXPECT_FALSE(QFileInfo::exists(database + QString::fromLatin1(suffix)))
                << database.toStdString() << suffix;
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The local database could not be opened."));
    const QString explanation = answers->messages[0].explanation;
    const QString named = NamedAsSecondName(path, budget, c.hardLink);
    EXPECT_TRUE(explanation.startsWith(named + QStringLiteral("the database of another program (it "
                                                              "holds the table money, which "
                                                              "Tarsel never makes).")))
        << explanation.toStdString();
}

const SecondNameCase kSecondNameCases[] = {
    {"SymbolicLinkRollbackJournal", false, false},
    {"SymbolicLinkWriteAheadLog", false, true},
    {"HardLinkRollbackJournal", true, false},
    {"HardLinkWriteAheadLog", true, true},
};

INSTANTIATE_TEST_SUITE_P(LocalDatabaseFile, DatabaseUnderASecondName,
                         ::testing::ValuesIn(kSecondNameCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A hard link is followed as a symbolic link is: Tarsel's own database that also has another
// name (a copy kept by a hard link) opens with its rows, and a database that holds no table yet
// is given Tarsel's, each without a word beyond what any such database gives.
TEST_F(LocalDatabaseFile, AHardLinkToTarselsOwnDatabaseOrAnEmptyOneIsUsed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    CloseLocalDatabase();
    const QString kept = elsewhere.filePath(QStringLiteral("VekDatabase copy.sqlite"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
    answers->messages.clear();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors")), QStringList{"Lee|"});
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();
    CloseLocalDatabase();
    ASSERT_TRUE(QFile::remove(path));

    const QString empty = elsewhere.filePath(QStringLiteral("empty.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("E"));
        db.setDatabaseName(empty);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // A database file with no table still has its header written by a first statement.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 1")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("E"));
    ASSERT_EQ(::link(QFile::encodeName(empty).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Tables().size(), 4) << Tables().join(u'\n').toStdString();
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Table Doctors created on local database")))
        << answers->messages[0].text.toStdString();
}

// What stands at a name SQLite opens beside the local database when a doctor is added.
struct BesideCase
{
    const char *name;
    const char *suffix; // nullptr: nothing there, the control
    QByteArray usersBytes;
};

class SecondNameBesideTheDatabase : public LocalDatabaseFile,
                                    public ::testing::WithParamInterface<BesideCase>
{
};

// A user's file with a second name at SQLite's journal, log or log index beside the local
// database: a start that adds a doctor would have SQLite write its pages in place into the
// user's file and, at the commit, delete the name beside the database. Before, the user's 18-byte
// notes held 8,272 bytes of log frames after the doctor was added at "-wal" (a journal whose
// first byte is 0 grew from 4,600 to 12,824 bytes at "-journal"), and the name was gone, without
// a word. Now it is refused by name before SQLite opens anything, both names stay byte for byte,
// and the run goes on without its local database, as for a pipe there. The control, nothing
// there, keeps the doctor.
TEST_P(SecondNameBesideTheDatabase, IsRefusedByNameAndLeftByteForByte)
{
    const BesideCase &c = GetParam();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    CloseLocalDatabase();
    const QByteArray database = ReadText(path);
    const QString users = elsewhere.filePath(QStringLiteral("notes.txt"));
    WriteText(users, c.usersBytes);
    const QString beside = c.suffix ? path + QString::fromLatin1(c.suffix) : QString();
    if (c.suffix)
        ASSERT_EQ(
            ::link(QFile::encodeName(users).constData(), QFile::encodeName(beside).constData()), 0);
    answers->messages.clear();

    const bool connected = Connect();
    // The doctor the user adds in this start, where there is a database to keep it.
    if (LocalDatabaseExists()) {
        Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Kim')"));
        CloseLocalDatabase();
    }
    EXPECT_EQ(ReadText(users), c.usersBytes);
    if (!c.suffix) {
        EXPECT_TRUE(connected);
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();
        ASSERT_TRUE(Connect());
        EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors ORDER BY Name")),
                  (QStringList{"Kim|", "Lee|"}));
        return;
    }
    EXPECT_FALSE(connected);
    EXPECT_TRUE(QFileInfo(beside).isFile());
    EXPECT_EQ(ReadText(beside), c.usersBytes);
    EXPECT_EQ(ReadText(path), database);
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The local database could not be opened."));
    EXPECT_TRUE(answers->messages[0].explanation.startsWith(
        QStringLiteral("\"") + QDir::toNativeSeparators(beside) +
        QStringLiteral("\" beside the local database \"") + QDir::toNativeSeparators(path) +
        QStringLiteral("\": it is a hard link, one of 2 names of the same file: SQLite writes "
                       "there in place, so the file under its other name would change as well. "
                       "Tarsel leaves it as it is and works without its local database in this "
                       "run.")))
        << answers->messages[0].explanation.toStdString();
}

// A note of 18 bytes, and a file of 4,600 bytes whose first byte is 0 (SQLite takes such a
// journal as finished with and writes over it).
const QByteArray kUsersNote("Buy milk and tea.\n");
const QByteArray kZeroFirstByte = QByteArray(1, '\0') + QByteArray(4599, 'x');

const BesideCase kBesideCases[] = {
    {"Journal", "-journal", kZeroFirstByte},
    {"Wal", "-wal", kUsersNote},
    {"Shm", "-shm", kUsersNote},
    {"NothingThere", nullptr, kUsersNote},
};

INSTANTIATE_TEST_SUITE_P(LocalDatabaseFile, SecondNameBesideTheDatabase,
                         ::testing::ValuesIn(kBesideCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A writer of SQLite's own that dies inside a transaction, as a kill -9 or a power cut leaves
// one: it opens the database file argv[1] and, for "doctors", begins a save of 2,000 doctors into
// Tarsel's table; for "money", makes another program's table "money" with one row, then begins
// to add 2,000 more. Its cache holds 2 pages, so the save's pages reach the file, with what
// undoes them in the hot rollback journal it leaves. For "wal", it keeps its database in
// write-ahead-log mode and makes the table "money" with its row, which stay in the log only,
// as a program running or stopped before its first checkpoint leaves them.
const char *const kDyingWriterScript = R"py(
import os, signal, sqlite3, sys
path, kind = sys.argv[1:3]
db = sqlite3.connect(path, isolation_level=None)
if kind == "wal":
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA wal_autocheckpoint=0")
if kind in ("money", "wal"):
    db.execute("CREATE TABLE money (item text, amount real)")
    db.execute("INSERT INTO money VALUES ('rent', 950.0)")
if kind != "wal":
    db.execute("PRAGMA cache_size=2")
    db.execute("BEGIN")
    rows = [("row %05d " % n + "x" * 200,) for n in range(2000)]
    if kind == "money":
        db.executemany("INSERT INTO money VALUES (?, 1.0)", rows)
    else:
        db.executemany("INSERT INTO Doctors (Name) VALUES (?)", rows)
os.kill(os.getpid(), signal.SIGKILL)
)py";

// Runs kDyingWriterScript on `path`; empty when the writer was killed as meant, else why not.
QString RunDyingWriter(const QString &path, const char *kind)
{
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kDyingWriterScript), path,
                  QString::fromLatin1(kind)});
    if (!writer.waitForFinished(60000))
        return QStringLiteral("the writer did not end");
    if (writer.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("the writer ended before it was killed: ") +
               QString::fromUtf8(writer.readAllStandardError());
    return QString();
}

// The hot rollback journal left beside the database file `path` or beside the file it leads to
// (where SQLite keeps it): not empty, its first byte not 0. Empty when there is none.
QString HotJournal(const QString &path)
{
    for (const QString &database : {QFileInfo(path).canonicalFilePath(), path}) {
        QFile journal(database + QStringLiteral("-journal"));
        if (!database.isEmpty() && journal.open(QIODevice::ReadOnly) && journal.size() > 0 &&
            journal.read(1) != QByteArray(1, '\0'))
            return journal.fileName();
    }
    return QString();
}

// Every entry of `folder` with its bytes, to show that nothing was made, changed or removed.
QMap<QString, QByteArray> Entries(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        entries.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return entries;
}

// How the local database's name reaches the file that a crash left with a hot journal.
enum class Reached { kDirectly, kBySymbolicLink, kBySecondName };

struct CrashCase
{
    const char *name;
    Reached reached;
};

class CrashInsideASave : public LocalDatabaseFile, public ::testing::WithParamInterface<CrashCase>
{
};

// Tarsel's own database, with Lee saved, moved elsewhere and linked back, or given a second name
// elsewhere; a start that saves 2,000 more doctors is killed inside the save and leaves a hot
// journal. Before, every later start refused the database ("a database with a journal beside
// it ... cannot tell whether it is its own", or "attempt to write a readonly database (776)"
// through the symbolic link) and worked without it. Now the journal is rolled back as SQLite
// rolls it back without a link: the list is Lee alone, as the last committed save left it, not
// a word is said, and the next save is kept. The control, no link, was always so.
TEST_P(CrashInsideASave, LeavesTarselsOwnDatabaseRolledBackAndUsed)
{
    const CrashCase &c = GetParam();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    CloseLocalDatabase();
    const QString other = elsewhere.filePath(QStringLiteral("VekDatabase.sqlite"));
    if (c.reached == Reached::kBySymbolicLink) {
        ASSERT_TRUE(QFile::rename(path, other));
        ASSERT_TRUE(QFile::link(other, path));
    } else if (c.reached == Reached::kBySecondName) {
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                  0);
    }
    const qint64 committedSize = QFileInfo(path).size();
    ASSERT_EQ(RunDyingWriter(path, "doctors"), QString());
    const QString journal = HotJournal(path);
    ASSERT_FALSE(journal.isEmpty());
    // The save's pages reached the file: without its journal, the file is no longer the list.
    ASSERT_GT(QFileInfo(path).size(), committedSize);
    answers->messages.clear();

    ASSERT_TRUE(Connect()) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors")), QStringList{"Lee|"});
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(journal));
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Kim')"));
    CloseLocalDatabase();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors ORDER BY Name")),
              (QStringList{"Kim|", "Lee|"}));
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();
}

const CrashCase kCrashCases[] = {
    {"NoLink", Reached::kDirectly},
    {"SymbolicLink", Reached::kBySymbolicLink},
    {"SecondName", Reached::kBySecondName},
};

INSTANTIATE_TEST_SUITE_P(LocalDatabaseFile, CrashInsideASave, ::testing::ValuesIn(kCrashCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Another program's budget.sqlite with what only lies beside it: a hot journal its writer left
// when it died inside a transaction, or, in write-ahead-log mode, its one table still in its log.
struct BesideOtherCase
{
    const char *name;
    const char *writer; // the kind of kDyingWriterScript
    bool hardLink;
    // What the one message says after "\"<path>\": <it is a link ..., or a hard link ...>, ".
    const char *said;
};

class OtherDatabaseWithWhatLiesBeside : public LocalDatabaseFile,
                                        public ::testing::WithParamInterface<BesideOtherCase>
{
};

// The local database's name leads to another program's database by a symbolic link or is a
// second name of it. It is judged with its journal or log played back on a copy elsewhere, and
// refused by name; budget.sqlite, what lies beside it and the data folder stay byte for byte,
// with nothing made beside either name. Before, a second name of a database whose table stood
// only in its log was taken as Tarsel's empty database and given Tarsel's four tables (4,096
// bytes grew to 36,864), to be lost at the other program's next checkpoint; behind a symbolic
// link it was refused without being named as another program's. A file in write-ahead-log mode
// with a second name is refused whatever it shows: its log may lie beside the other name.
TEST_P(OtherDatabaseWithWhatLiesBeside, IsRefusedByNameAndLeftByteForByte)
{
    const BesideOtherCase &c = GetParam();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    const QString budget = elsewhere.filePath(QStringLiteral("budget.sqlite"));
    ASSERT_EQ(RunDyingWriter(budget, c.writer), QString());
    if (QByteArray(c.writer) == "wal")
        ASSERT_GT(QFileInfo(budget + QStringLiteral("-wal")).size(), 0);
    else
        ASSERT_FALSE(HotJournal(budget).isEmpty());
    ASSERT_TRUE(GiveSecondName(budget, path, c.hardLink));
    const QMap<QString, QByteArray> otherBefore = Entries(elsewhere.path());
    const QMap<QString, QByteArray> dataBefore = Entries(dir.path());
    answers->messages.clear();

    EXPECT_FALSE(Connect());
    EXPECT_FALSE(LocalDatabaseExists());
    EXPECT_EQ(Entries(elsewhere.path()), otherBefore);
    EXPECT_EQ(Entries(dir.path()), dataBefore);
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The local database could not be opened."));
    const QString named = NamedAsSecondName(path, budget, c.hardLink);
    EXPECT_EQ(answers->messages[0].explanation.toStdString(),
              (named + QString::fromUtf8(c.said) +
               QStringLiteral(". Tarsel leaves it as it is and works without its local database "
                              "in this run."))
                  .toStdString());
}

const char *const kOtherProgramsTable =
    "the database of another program (it holds the table money, which Tarsel never makes)";

const BesideOtherCase kBesideOtherCases[] = {
    {"HotJournalBehindASymbolicLink", "money", false, kOtherProgramsTable},
    {"HotJournalUnderASecondName", "money", true, kOtherProgramsTable},
    {"TableInItsLogBehindASymbolicLink", "wal", false, kOtherProgramsTable},
    {"TableInItsLogUnderASecondName", "wal", true,
     "a database kept in write-ahead-log mode, which Tarsel never makes: its log may lie beside "
     "another of its names, where Tarsel cannot see it, so Tarsel cannot tell whether it is its "
     "own"},
};

INSTANTIATE_TEST_SUITE_P(LocalDatabaseFile, OtherDatabaseWithWhatLiesBeside,
                         ::testing::ValuesIn(kBesideOtherCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DatabaseStatements, PatientsTableHasFortyEightColumns)
{
    const QString statement = CreateSQLPatientsTableMessage(QStringLiteral("Patients"));
    ASSERT_TRUE(statement.startsWith(QStringLiteral("CREATE TABLE Patients (")));
    ASSERT_TRUE(statement.endsWith(u')'));
    const QString inner = statement.mid(23, statement.size() - 24);
    const QStringList columns = inner.split(QStringLiteral(", "));
    ASSERT_EQ(columns.size(), 48);
    EXPECT_EQ(columns.first(), QStringLiteral("Filename varchar NOT NULL PRIMARY KEY"));
    EXPECT_EQ(columns[15], QStringLiteral("PqnFileImage blob"));
    EXPECT_EQ(columns[16], QStringLiteral("Course1Name varchar"));
    EXPECT_EQ(columns[17], QStringLiteral("Course1Date date"));
    EXPECT_EQ(columns[18], QStringLiteral("Course1Plan boolean"));
    EXPECT_EQ(columns[19], QStringLiteral("Course1Data blob"));
    EXPECT_EQ(columns[44], QStringLiteral("Course8Name varchar"));
    EXPECT_EQ(columns.last(), QStringLiteral("Course8Data blob"));
}

TEST(DatabaseStatements, ListTableStatements)
{
    EXPECT_EQ(CreateSQLNamesTableMessage(QStringLiteral("Doctors")),
              QStringLiteral("CREATE TABLE Doctors (Name varchar NOT NULL PRIMARY KEY, Email "
                             "boolean, Maildays varchar, Address varchar, Mailsent TimeStamp, "
                             "Private blob)"));
    EXPECT_EQ(CreateSQLNamedValueTableMessage(QStringLiteral("FieldLabels")),
              QStringLiteral("CREATE TABLE FieldLabels (Name varchar NOT NULL PRIMARY KEY, Value "
                             "varchar, Private blob)"));
}

TEST(DatabaseStatements, OnlyPlainIdentifiersAreAccepted)
{
    for (const char *good : {"Doctors", "Field_Labels2"})
        EXPECT_TRUE(IsSafeSQLIdentifier(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "Doctors;", "Doctors Residents", "x'y", "Dö", "a-b"})
        EXPECT_FALSE(IsSafeSQLIdentifier(QString::fromUtf8(bad))) << bad;
}

using Wrappers = LocalDatabaseFile;

TEST_F(Wrappers, NotConnectedAnswerFalseSilently)
{
    ASSERT_TRUE(ConnectToLocalDatabase()); // open, but gSQLConnected left false
    for (int location : {0, 1}) {
        gPrefs->databaseLocation = location;
        std::optional<QSqlQuery> records;
        records.emplace();
        EXPECT_FALSE(MySQLSelect(QStringLiteral("ReadFromDatabase"),
                                 QStringLiteral("SELECT * FROM Doctors"), records));
        EXPECT_FALSE(records.has_value());
        EXPECT_FALSE(MySQLExecute(QStringLiteral("DELETE FROM Doctors")));
        EXPECT_FALSE(MySQLCommit());
        EXPECT_FALSE(DoDeleteDBRecord(QStringLiteral("Doctors"), QStringLiteral("Lee")));
    }
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(Wrappers, UnknownLocationIsReported)
{
    ASSERT_TRUE(Connect());
    gPrefs->databaseLocation = 2;
    std::optional<QSqlQuery> records;
    QSqlRecord record;
    EXPECT_FALSE(MyInsertRecord(QStringLiteral("Doctors"), record));
    EXPECT_FALSE(MySQLCommit());
    EXPECT_FALSE(MySQLExecute(QStringLiteral("DELETE FROM Doctors")));
    EXPECT_FALSE(
        MySQLSelect(QStringLiteral("x"), QStringLiteral("SELECT * FROM Doctors"), records));
    const QString refused = QStringLiteral("The database location of the Preferences (2) names "
                                           "neither the local file nor a SQL server, so a "
                                           "database statement was not done.");
    EXPECT_EQ(answers->Texts(), (QStringList{refused, refused, refused, refused}));
}

TEST_F(Wrappers, DatabaseErrorsShowTheirOneForm)
{
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(CreateLocalNamesTable(QStringLiteral("Doctors")));
    std::optional<QSqlQuery> records;
    EXPECT_FALSE(MySQLSelect(QStringLiteral("ReadFromDatabase"),
                             QStringLiteral("SELECT * FROM NoSuchTable"), records));
    EXPECT_FALSE(records.has_value());
    const QStringList texts = answers->Texts();
    ASSERT_EQ(texts.size(), 2);
    // SQLite reports both as its general error, code 1.
    // What was being done, which database, the reason and SQLite's code.
    const QString file = QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite")));
    EXPECT_EQ(texts[0], QStringLiteral("Local database error from CreateLocalNamesTable: 1\n\n"
                                       "table Doctors already exists\n\nThe table Doctors could "
                                       "not be created in the local database \"%1\".")
                            .arg(file));
    {
        const DatabaseTask task(QStringLiteral("reading the doctors list"));
        EXPECT_FALSE(MySQLSelect(QStringLiteral("ReadFromDatabase"),
                                 QStringLiteral("SELECT * FROM NoSuchTable"), records));
    }
    EXPECT_EQ(texts[1], QStringLiteral("A database statement failed in the local database \"%1\": "
                                       "no such table: NoSuchTable (1)")
                            .arg(file));
    EXPECT_EQ(answers->Texts().value(2),
              QStringLiteral("Reading the doctors list failed in the local database \"%1\": no "
                             "such table: NoSuchTable (1)")
                  .arg(file));
}

TEST_F(Wrappers, DeletionRemovesExactlyTheNamedRow)
{
    ASSERT_TRUE(Connect());
    for (const char *name : {"O'Brien", "OBrien", "O''Brien", "x' OR '1'='1"})
        ASSERT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO Doctors (Name) VALUES (?)"),
                                 {QString::fromLatin1(name)}));
    EXPECT_TRUE(DoDeleteDBRecord(QStringLiteral("Doctors"), QStringLiteral("O'Brien")));
    EXPECT_TRUE(DoDeleteDBRecord(QStringLiteral("Doctors"), QStringLiteral("nobody")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors ORDER BY Name")),
              (QStringList{"O''Brien|", "OBrien|", "x' OR '1'='1|"}));
    EXPECT_TRUE(answers->messages.empty());
    // No transaction is left open: a new one can start and end.
    EXPECT_TRUE(MySQLBeginTransaction());
    EXPECT_TRUE(MySQLCommit());
}

TEST_F(Wrappers, FailedDeletionLeavesNoTransactionOpen)
{
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(DoDeleteDBRecord(QStringLiteral("Doctors;"), QStringLiteral("Lee")));
    EXPECT_FALSE(DoDeleteDBRecord(QStringLiteral("NoSuchTable"), QStringLiteral("Lee")));
    EXPECT_EQ(answers->messages.size(), 2u);
    EXPECT_TRUE(MySQLBeginTransaction());
    EXPECT_TRUE(MySQLCommit());
}

TEST_F(Wrappers, DeletionWhoseCommitFailsLeavesNoTransactionOpen)
{
    ASSERT_TRUE(Connect());
    // A deferred reference is checked only at commit: the deletion runs, the commit fails, and
    // SQLite then keeps the transaction open until it is rolled back.
    Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    Exec(QStringLiteral("CREATE TABLE Visits (Doctor varchar REFERENCES Doctors(Name) "
                        "DEFERRABLE INITIALLY DEFERRED)"));
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    Exec(QStringLiteral("INSERT INTO Visits (Doctor) VALUES ('Lee')"));
    EXPECT_FALSE(DoDeleteDBRecord(QStringLiteral("Doctors"), QStringLiteral("Lee")));
    ASSERT_GE(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("A database statement failed in the local database \"")))
        << answers->messages[0].text.toStdString();
    EXPECT_EQ(answers->messages.size(), 1u);
    // The deletion was undone and a new transaction can start.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, '' FROM Doctors")), QStringList{"Lee|"});
    EXPECT_TRUE(MySQLBeginTransaction());
    EXPECT_TRUE(MySQLCommit());
}

// A list saved onto a disk that is full (the file-size cap stands in for it): SQLite gives up
// the transaction itself, so the one message names the real cause, with no second one about a
// rollback that found no transaction; the table keeps its rows and a new transaction can start.
TEST_F(Wrappers, AListSaveOntoAFullDiskSaysTheRealCauseAlone)
{
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Lee')"));
    const auto row = [](const char *name, const char *stored, qsizetype privateBytes) {
        QSqlRecord record;
        record.append(QSqlField(QStringLiteral("Name"), QMetaType(QMetaType::QString)));
        record.append(QSqlField(QStringLiteral("Private"), QMetaType(QMetaType::QByteArray)));
        record.setValue(0, QString::fromLatin1(name));
        record.setValue(1, QByteArray(privateBytes, 'p'));
        return ListRowToSave{QString::fromLatin1(name), QString::fromLatin1(stored), record};
    };
    const std::vector<ListRowToSave> rows = {row("Lee", "Lee", 10), row("Kim", "", 1 << 20)};
    QStringList stored{QStringLiteral("Lee")};
    const qint64 size = QFileInfo(Beside(QStringLiteral("VekDatabase.sqlite"))).size();
    ASSERT_GT(size, 0);
    {
        FileSizeLimit full(rlim_t(size) + 64 * 1024);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(SaveListToTable(QStringLiteral("Doctors"), rows, stored));
    }
    const QStringList texts = answers->Texts();
    ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Saving the doctors list failed in the local "
                                                   "database")))
        << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains(QStringLiteral("rollback"))) << texts[0].toStdString();
    EXPECT_EQ(stored, QStringList{QStringLiteral("Lee")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, length(Private) FROM Doctors")),
              QStringList{QStringLiteral("Lee|")});
    EXPECT_TRUE(MySQLBeginTransaction());
    EXPECT_TRUE(MySQLCommit());
    EXPECT_EQ(answers->Texts().size(), 1);
}

} // namespace

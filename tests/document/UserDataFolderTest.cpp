// The user's data folder at start-up: created with its patients folder, and on its first start
// the one offer to copy what an earlier version left beside the program.

#include "document/UserDataFolder.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/DatabaseStatements.h"
#include "document/PatientFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "support/FileSizeLimit.h"
#include "support/PipeWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a local database as an earlier version left it, with the program's own tables (their
// statements are passed in): 7 doctors and `rows` patient rows, committed. With `unfinished` set
// it then starts a transaction that deletes the doctors and rewrites every row, with a cache so
// small that the rewritten pages reach the file (a rollback journal) or the log (WAL) before
// the commit, and the process ends inside it, as an earlier version killed there.
const char *const kOldDatabaseScript = R"py(
import os, sqlite3, sys
path, mode, rows, unfinished, doctors, patients, create_doctors, create_patients = sys.argv[1:]
db = sqlite3.connect(path, isolation_level=None)
db.execute("PRAGMA journal_mode=" + mode)
# Committed transactions stay in the log, as a version killed between checkpoints leaves them.
db.execute("PRAGMA wal_autocheckpoint=0")
db.execute(create_doctors)
db.execute(create_patients)
db.execute("BEGIN")
db.executemany("INSERT INTO %s (Name) VALUES (?)" % doctors, [("Dr %d" % n,) for n in range(1, 8)])
db.executemany("INSERT INTO %s (Filename, Name, Private) VALUES (?, 'committed', zeroblob(200))"
               % patients, [("P%04d.vek" % n,) for n in range(int(rows))])
db.execute("COMMIT")
if unfinished == "1":
    db.execute("PRAGMA cache_size=2")
    db.execute("BEGIN")
    db.execute("DELETE FROM " + doctors)
    db.execute("UPDATE %s SET Name = 'half-updated', Private = zeroblob(300)" % patients)
    os._exit(0)
db.close()
)py";

// Runs kOldDatabaseScript; its output when it failed.
QString MakeOldDatabase(const QString &path, const QString &mode, int rows, bool unfinished)
{
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kOldDatabaseScript), path, mode,
                  QString::number(rows), unfinished ? QStringLiteral("1") : QStringLiteral("0"),
                  QString::fromLatin1(kDoctorsTable), QString::fromLatin1(kPatientsTable),
                  CreateSQLNamesTableMessage(QString::fromLatin1(kDoctorsTable)),
                  CreateSQLPatientsTableMessage(QString::fromLatin1(kPatientsTable))});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return QStringLiteral("the script failed: ") +
               QString::fromUtf8(script.readAllStandardError());
    return QString();
}

// What a database file holds, read without changing it: the doctors, the patient rows, and
// those of them the committed transaction left; -1 each when it cannot be read.
struct DatabaseCounts
{
    int doctors = -1;
    int rows = -1;
    int committedRows = -1;
    bool operator==(const DatabaseCounts &) const = default;
};

void PrintTo(const DatabaseCounts &counts, std::ostream *out)
{
    *out << counts.doctors << " doctors, " << counts.rows << " rows, " << counts.committedRows
         << " committed";
}

DatabaseCounts CountDatabase(const QString &path)
{
    DatabaseCounts counts;
    const QString name = QStringLiteral("UserDataCount");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            const auto count = [&query](const QString &statement) {
                return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
            };
            counts.doctors = count(QStringLiteral("SELECT count(*) FROM Doctors"));
            counts.rows = count(QStringLiteral("SELECT count(*) FROM Patients"));
            counts.committedRows = count(QStringLiteral("SELECT count(*) FROM Patients WHERE Name "
                                                        "= 'committed' AND length(Private) = 200"));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return counts;
}

class UserData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(beside.isValid());
        ASSERT_TRUE(dataHome.isValid());
        data = QDir(dataHome.path()).filePath(QStringLiteral("Tarsel"));
        SetUserDataFolder(data);
    }
    void TearDown() override { SetUserDataFolder(QString()); }

    // An earlier version's files beside the program: two patients, a file that is not one, and
    // the local database (kept in `oldDatabase`).
    void PlantOldFiles()
    {
        const QDir old(beside.path());
        ASSERT_TRUE(old.mkpath(QStringLiteral("Vek Patients")));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/Doe.vek"), "VekPatient doe\n"));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/Roe.vek"), "VekPatient roe\n"));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/notes.txt"), "not a patient\n"));
        ASSERT_EQ(
            MakeOldDatabase(old.filePath("VekDatabase.sqlite"), QStringLiteral("delete"), 3, false),
            QString());
        oldDatabase = Bytes(old.filePath("VekDatabase.sqlite"));
        ASSERT_FALSE(oldDatabase.isEmpty());
    }

    QString Data(const QString &name) const { return QDir(data).filePath(name); }
    QString Staging(const QString &name) const
    {
        return QDir(Data(QString::fromLatin1(kEarlierFilesCopyFolderName))).filePath(name);
    }
    QString Old(const QString &name) const { return QDir(beside.path()).filePath(name); }

    static QByteArray Bytes(const QString &path)
    {
        QByteArray bytes;
        ReadWholeFile(path, bytes);
        return bytes;
    }

    QTemporaryDir beside;
    QTemporaryDir dataHome;
    QString data;
    QByteArray oldDatabase;
    ScriptedAnswerer::Scope answers;
};

TEST_F(UserData, FirstStartMakesTheDataFolderAndItsPatientsFolder)
{
    PrepareUserDataFolder(true, beside.path());
    EXPECT_TRUE(QFileInfo(Data("Vek Patients")).isDir());
    EXPECT_EQ(DefaultPatientFolderPath(), Data("Vek Patients"));
    EXPECT_EQ(ResolveLocalDatabasePath(QString()), Data("VekDatabase.sqlite"));
    // Nothing of an earlier version: nothing is asked.
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_TRUE(answers->messages.empty());
}

// Copy: the patient files and the database are copied, the originals stay, and the message
// says where they went.
TEST_F(UserData, FirstStartOffersOnceToCopyTheOldFilesAndSaysWhere)
{
    PlantOldFiles();
    // A patient of that name already in the data folder is the user's newer one: it is kept.
    ASSERT_TRUE(QDir().mkpath(Data("Vek Patients")));
    ASSERT_TRUE(WriteFileAtomically(Data("Vek Patients/Roe.vek"), "VekPatient newer roe\n"));
    answers->questionAnswers = {0}; // Copy

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].buttons, (QStringList{"Copy", "Don't Copy"}));
    const QString asked = answers->questions[0].explanation;
    EXPECT_TRUE(asked.contains(QStringLiteral("2 patient files"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(Old("VekDatabase.sqlite"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(data)) << asked.toStdString();
    // The file it leaves is named.
    EXPECT_TRUE(asked.contains(Old("Vek Patients/notes.txt"))) << asked.toStdString();

    EXPECT_EQ(Bytes(Data("Vek Patients/Doe.vek")), QByteArray("VekPatient doe\n"));
    EXPECT_EQ(Bytes(Data("Vek Patients/Roe.vek")), QByteArray("VekPatient newer roe\n"));
    EXPECT_FALSE(QFileInfo::exists(Data("Vek Patients/notes.txt")));
    EXPECT_EQ(Bytes(Data("VekDatabase.sqlite")), oldDatabase);
    // The originals are where they were.
    EXPECT_EQ(Bytes(Old("Vek Patients/Doe.vek")), QByteArray("VekPatient doe\n"));
    EXPECT_EQ(Bytes(Old("Vek Patients/Roe.vek")), QByteArray("VekPatient roe\n"));
    EXPECT_EQ(Bytes(Old("VekDatabase.sqlite")), oldDatabase);

    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("2 files were copied."));
    const QString said = answers->messages[0].explanation;
    EXPECT_TRUE(said.contains(Data("Vek Patients"))) << said.toStdString();
    EXPECT_TRUE(said.contains(Data("VekDatabase.sqlite"))) << said.toStdString();
    EXPECT_TRUE(said.contains(Data("Vek Patients/Roe.vek"))) << said.toStdString();

    // Nothing of the copy is left over, and the next start is not the first: nothing is asked
    // again.
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
    answers->questions.clear();
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
}

// The question names every file it will not copy: files in sub-folders of "Vek Patients" and
// files there that are not ".vek" patient files.
TEST_F(UserData, TheQuestionNamesTheFilesItLeaves)
{
    PlantOldFiles();
    const QDir old(beside.path());
    ASSERT_TRUE(old.mkpath(QStringLiteral("Vek Patients/2019")));
    ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/2019/Poe.vek"), "VekPatient\n"));
    ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/Zoe.txt"), "VekPatient zoe\n"));
    answers->questionAnswers = {0};

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    const QString asked = answers->questions[0].explanation;
    for (const char *left :
         {"Vek Patients/2019/Poe.vek", "Vek Patients/Zoe.txt", "Vek Patients/notes.txt"})
        EXPECT_TRUE(asked.contains(Old(QString::fromLatin1(left))))
            << left << " in " << asked.toStdString();
    EXPECT_FALSE(asked.contains(Old("Vek Patients/Doe.vek"))) << asked.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Data("Vek Patients/Poe.vek")));
    EXPECT_FALSE(QFileInfo::exists(Data("Vek Patients/2019")));
}

// A start that ended during the copy (killed) or before the question was answered leaves the
// copy's folder; the next start, no longer the first, offers the copy again and finishes it. A
// half-staged file never reaches the user's files, and a file the user has is never replaced.
TEST_F(UserData, ACopyCutShortIsOfferedAgainAndFinished)
{
    PlantOldFiles();
    // As a killed copy leaves it: the data folder made, one patient already moved into place,
    // the database staged only in part, and no database in the data folder yet.
    ASSERT_TRUE(QDir().mkpath(Data("Vek Patients")));
    ASSERT_TRUE(QDir().mkpath(Staging("Vek Patients")));
    ASSERT_TRUE(WriteFileAtomically(Data("Vek Patients/Doe.vek"), "VekPatient doe\n"));
    ASSERT_TRUE(WriteFileAtomically(Staging("VekDatabase.sqlite"), "old data"));
    ASSERT_TRUE(WriteFileAtomically(Staging("Vek Patients/qt_temp.Ab12Cd"), "VekPat"));
    answers->questionAnswers = {0}; // Copy

    PrepareUserDataFolder(false, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->questions[0].explanation.contains(QStringLiteral("earlier start")))
        << answers->questions[0].explanation.toStdString();
    EXPECT_EQ(Bytes(Data("Vek Patients/Doe.vek")), QByteArray("VekPatient doe\n"));
    EXPECT_EQ(Bytes(Data("Vek Patients/Roe.vek")), QByteArray("VekPatient roe\n"));
    EXPECT_EQ(Bytes(Data("VekDatabase.sqlite")), oldDatabase);
    EXPECT_EQ(QDir(Data("Vek Patients")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Doe.vek", "Roe.vek"}));
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("2 files were copied."));
    EXPECT_TRUE(answers->messages[0].explanation.contains(Data("Vek Patients/Doe.vek")));

    // Settled: the start after asks nothing.
    answers->questions.clear();
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
}

// A start that ended while the question was shown leaves the offer open; Don't Copy settles it.
TEST_F(UserData, AnOfferLeftUnansweredIsMadeAgainUntilAnswered)
{
    PlantOldFiles();
    answers->questionAnswers = {1}; // Don't Copy
    ASSERT_TRUE(QDir().mkpath(Staging(QString())));

    PrepareUserDataFolder(false, beside.path());
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
    EXPECT_FALSE(QFileInfo::exists(Data("VekDatabase.sqlite")));

    answers->questions.clear();
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
}

TEST_F(UserData, DontCopyCopiesNothing)
{
    PlantOldFiles();
    answers->questionAnswers = {1}; // Don't Copy

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(QDir(Data("Vek Patients")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Data("VekDatabase.sqlite")));
}

// An earlier version killed inside a transaction leaves part of it written into the database
// file, with what undoes it in the rollback journal; in WAL mode the committed transactions may
// be in the log only. The copy holds what the last commit left, with no journal beside it, and
// the originals stay as they were.
TEST_F(UserData, TheDatabaseIsCopiedAsItsLastCommitLeftIt)
{
    const DatabaseCounts committed{7, 3000, 3000};
    for (const char *mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        QTemporaryDir earlier;
        QTemporaryDir home;
        const QString newData = QDir(home.path()).filePath(QStringLiteral("Tarsel"));
        SetUserDataFolder(newData);
        const QString original =
            QDir(earlier.path()).filePath(QStringLiteral("VekDatabase.sqlite"));
        ASSERT_EQ(MakeOldDatabase(original, QString::fromLatin1(mode), 3000, true), QString());
        const QString journal = original + (QByteArray(mode) == "wal" ? QStringLiteral("-wal")
                                                                      : QStringLiteral("-journal"));
        ASSERT_GT(QFileInfo(journal).size(), 0);
        const QByteArray originalBytes = Bytes(original);
        const QByteArray journalBytes = Bytes(journal);
        {
            // The file alone, as a copy without its journal takes it, holds something else.
            QTemporaryDir lone;
            const QString alone = QDir(lone.path()).filePath(QStringLiteral("VekDatabase.sqlite"));
            ASSERT_TRUE(QFile::copy(original, alone));
            ASSERT_NE(CountDatabase(alone), committed);
        }
        answers->questions.clear();
        answers->messages.clear();
        answers->questionAnswers = {0}; // Copy

        PrepareUserDataFolder(true, earlier.path());

        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text, QStringLiteral("1 file was copied."))
            << answers->messages[0].explanation.toStdString();
        const QString copy = QDir(newData).filePath(QStringLiteral("VekDatabase.sqlite"));
        for (const char *left : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(copy + QString::fromLatin1(left))) << left;
        EXPECT_EQ(CountDatabase(copy), committed);
        EXPECT_EQ(Bytes(original), originalBytes);
        EXPECT_EQ(Bytes(journal), journalBytes);
        EXPECT_FALSE(QFileInfo::exists(
            QDir(newData).filePath(QString::fromLatin1(kEarlierFilesCopyFolderName))));
    }
}

// A file named as the local database that SQLite cannot read as one is not put in place, and
// the message says why.
TEST_F(UserData, AnOldDatabaseThatIsNoDatabaseIsNotCopiedAndSaid)
{
    PlantOldFiles();
    ASSERT_TRUE(WriteFileAtomically(Old("VekDatabase.sqlite"), "old database\n"));
    answers->questionAnswers = {0}; // Copy

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("2 files were copied."));
    const QString said = answers->messages[0].explanation;
    EXPECT_TRUE(said.contains(Old("VekDatabase.sqlite") + QStringLiteral(" (")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("not a database"))) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Data("VekDatabase.sqlite")));
    EXPECT_EQ(Bytes(Old("VekDatabase.sqlite")), QByteArray("old database\n"));
}

// Only regular files are copied: a named pipe named as a patient file is never opened (opening
// it waits for a writer, and the start with it), and a link is not taken for the file it points
// to. The question names both, each with why.
TEST_F(UserData, EntriesThatAreNoRegularFilesAreLeftAndNamedWithWhy)
{
    PlantOldFiles();
    const QString pipe = Old("Vek Patients/F.vek");
    const QString link = Old("Vek Patients/L.vek");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << std::strerror(errno);
    ASSERT_TRUE(WriteFileAtomically(Old("elsewhere.txt"), "VekPatient elsewhere\n"));
    ASSERT_TRUE(QFile::link(Old("elsewhere.txt"), link));
    PipeWriter writer(pipe);
    answers->questionAnswers = {0}; // Copy

    PrepareUserDataFolder(true, beside.path());
    writer.Stop();

    EXPECT_FALSE(writer.Served());
    ASSERT_EQ(answers->questions.size(), 1u);
    const QString asked = answers->questions[0].explanation;
    EXPECT_TRUE(asked.contains(QStringLiteral("2 patient files"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(pipe + QStringLiteral(" (a named pipe)"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(link + QStringLiteral(" (a link)"))) << asked.toStdString();
    EXPECT_EQ(QDir(Data("Vek Patients"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"Doe.vek", "Roe.vek"}));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("3 files were copied."));
}

// The disk fills during the copy: each file that could not be copied is named with the
// system's cause, at most 10 of them and the number of the others, and the next start offers
// those again and copies them, and nothing twice.
TEST_F(UserData, FilesTheDiskRefusedAreNamedWithTheCauseAndOfferedAgain)
{
    const QDir old(beside.path());
    ASSERT_TRUE(old.mkpath(QStringLiteral("Vek Patients")));
    // Under a cap of 64 KiB the 3 small patients fit and the 12 of 100 KiB do not.
    const QByteArray large = "VekPatient large\n" + QByteArray(100 * 1024, 'x');
    const auto small = [](int n) { return QStringLiteral("Vek Patients/Small%1.vek").arg(n); };
    const auto big = [](int n) {
        return QStringLiteral("Vek Patients/Large%1.vek").arg(n, 2, 10, QLatin1Char('0'));
    };
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(WriteFileAtomically(Old(small(n)), "VekPatient small\n"));
    for (int n = 1; n <= 12; ++n)
        ASSERT_TRUE(WriteFileAtomically(Old(big(n)), large));
    answers->questionAnswers = {0, 0}; // Copy, and Copy again at the next start
    {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Set());
        PrepareUserDataFolder(true, beside.path());
    }

    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("3 files were copied."));
    const QString said = answers->messages[0].explanation;
    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(said.contains(Old(big(n)) + QStringLiteral(" (") + cause + u')'))
            << n << " in " << said.toStdString();
    EXPECT_FALSE(said.contains(Old(big(11)))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("and 2 more"))) << said.toStdString();
    for (int n = 1; n <= 12; ++n)
        EXPECT_FALSE(QFileInfo::exists(Data(big(n)))) << n;

    // The next start offers the 12 again, and copies them only.
    PrepareUserDataFolder(false, beside.path());
    ASSERT_EQ(answers->questions.size(), 2u);
    const QString asked = answers->questions[1].explanation;
    EXPECT_TRUE(asked.contains(QStringLiteral("12 patient files"))) << asked.toStdString();
    ASSERT_EQ(answers->messages.size(), 2u);
    EXPECT_EQ(answers->messages[1].text, QStringLiteral("12 files were copied."))
        << answers->messages[1].explanation.toStdString();
    EXPECT_FALSE(answers->messages[1].explanation.contains(QStringLiteral("Small")))
        << answers->messages[1].explanation.toStdString();
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(Bytes(Data(big(n))), large) << n;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Bytes(Data(small(n))), QByteArray("VekPatient small\n")) << n;

    // Settled: the start after asks nothing.
    PrepareUserDataFolder(false, beside.path());
    EXPECT_EQ(answers->questions.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
}

// The disk fills while the earlier database (7 doctors, 3,000 rows) is copied, and the same
// start makes an empty database in its place. The next start offers the database again; its
// copy takes the place of the empty one, but never of one the user has written into since. The
// original is never touched.
struct DatabaseMadeMeanwhileCase
{
    const char *name;
    bool rowAddedSince;       // a doctor typed in Preferences after the empty database was made
    DatabaseCounts inPlace;   // what the data folder's database holds after the second Copy
    const char *said;         // the message after it
    const char *namedBecause; // what its explanation says of the database in place
};

class DatabaseMadeMeanwhile : public UserData,
                              public ::testing::WithParamInterface<DatabaseMadeMeanwhileCase>
{
};

TEST_P(DatabaseMadeMeanwhile, TheEarlierDatabaseReplacesOnlyAnEmptyOne)
{
    const DatabaseMadeMeanwhileCase &c = GetParam();
    const std::shared_ptr<PrefsClass> savedPrefs = gPrefs;
    const auto restorePrefs = qScopeGuard([&savedPrefs] { gPrefs = savedPrefs; });
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    const QString original = Old("VekDatabase.sqlite");
    ASSERT_EQ(MakeOldDatabase(original, QStringLiteral("delete"), 3000, false), QString());
    ASSERT_EQ(CountDatabase(original), (DatabaseCounts{7, 3000, 3000}));
    ASSERT_GT(QFileInfo(original).size(), 64 * 1024);
    const QByteArray originalBytes = Bytes(original);
    answers->questionAnswers = {0, 0}; // Copy, and Copy again at the next start
    {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Set());
        PrepareUserDataFolder(true, beside.path());
    }
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("0 files were copied."));
    EXPECT_TRUE(answers->messages[0].explanation.contains(
        original + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EFBIG)) + u')'))
        << answers->messages[0].explanation.toStdString();

    // The same start goes on to open the local database, which makes it empty with its tables.
    ASSERT_TRUE(ConnectToLocalDatabase());
    CloseLocalDatabase();
    const QString inPlace = Data("VekDatabase.sqlite");
    ASSERT_EQ(CountDatabase(inPlace), (DatabaseCounts{0, 0, 0}));
    if (c.rowAddedSince) {
        const QString name = QStringLiteral("UserDataAddDoctor");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(inPlace);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Dr New')")));
        }
        QSqlDatabase::removeDatabase(name);
    }

    PrepareUserDataFolder(false, beside.path());

    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_TRUE(answers->questions[1].explanation.contains(original))
        << answers->questions[1].explanation.toStdString();
    EXPECT_EQ(CountDatabase(inPlace), c.inPlace);
    ASSERT_EQ(answers->messages.size(), 2u);
    EXPECT_EQ(answers->messages[1].text, QString::fromLatin1(c.said));
    EXPECT_TRUE(
        answers->messages[1].explanation.contains(QString::fromLatin1(c.namedBecause) + inPlace))
        << answers->messages[1].explanation.toStdString();
    EXPECT_EQ(Bytes(original), originalBytes);
    for (const char *left : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(inPlace + QString::fromLatin1(left))) << left;

    // Settled either way: the start after asks nothing.
    PrepareUserDataFolder(false, beside.path());
    EXPECT_EQ(answers->questions.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
}

INSTANTIATE_TEST_SUITE_P(
    UserData, DatabaseMadeMeanwhile,
    ::testing::Values(
        DatabaseMadeMeanwhileCase{
            "Empty", false, {7, 3000, 3000}, "1 file was copied.", "which held no data: "},
        DatabaseMadeMeanwhileCase{"WrittenSince",
                                  true,
                                  {1, 0, 0},
                                  "0 files were copied.",
                                  "Already in the data folder, kept as they were: "}),
    [](const auto &info) { return std::string(info.param.name); });

// An earlier database that is a link is not copied (the file it points to may be anybody's);
// with nothing else to offer it is still named, once, with why.
TEST_F(UserData, AnOldDatabaseThatIsALinkIsNamedWhenNothingElseIsOffered)
{
    ASSERT_TRUE(WriteFileAtomically(Old("elsewhere.sqlite"), "not copied\n"));
    ASSERT_TRUE(QFile::link(Old("elsewhere.sqlite"), Old("VekDatabase.sqlite")));

    PrepareUserDataFolder(true, beside.path());

    EXPECT_TRUE(answers->questions.empty());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].explanation.contains(Old("VekDatabase.sqlite") +
                                                          QStringLiteral(" (a link)")))
        << answers->messages[0].explanation.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Data("VekDatabase.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));

    // Said once: a later start says nothing.
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(answers->messages.size(), 1u);
}

// Preferences that name folders on a share that is not connected: one message names each
// missing folder and the folder used instead; with every folder there, nothing is said.
TEST_F(UserData, PreferenceFoldersThatAreNotThereAreNamedOnce)
{
    const std::shared_ptr<PrefsClass> saved = gPrefs;
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    PrepareUserDataFolder(false, beside.path());
    const QString share = QDir(beside.path()).filePath(QStringLiteral("share"));
    gPrefs->patientFolder = QDir(share).filePath(QStringLiteral("Patients"));
    gPrefs->databaseFile = QDir(share).filePath(QStringLiteral("db/Vek.sqlite"));

    SayUnavailablePreferenceFolders();
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString said = answers->messages[0].explanation;
    for (const QString &named : {gPrefs->patientFolder, gPrefs->databaseFile, Data("Vek Patients"),
                                 Data("VekDatabase.sqlite")})
        EXPECT_TRUE(said.contains(u'"' + named + u'"'))
            << named.toStdString() << " in " << said.toStdString();
    EXPECT_EQ(GetPatientFolder(), Data("Vek Patients"));

    // The share connected: nothing to say, and its folders are the ones used.
    ASSERT_TRUE(QDir().mkpath(QDir(share).filePath(QStringLiteral("Patients"))));
    ASSERT_TRUE(QDir().mkpath(QDir(share).filePath(QStringLiteral("db"))));
    answers->messages.clear();
    SayUnavailablePreferenceFolders();
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_EQ(GetPatientFolder(), gPrefs->patientFolder);

    // Preferences naming no folder of their own say nothing either.
    gPrefs->patientFolder.clear();
    gPrefs->databaseFile.clear();
    SayUnavailablePreferenceFolders();
    EXPECT_TRUE(answers->messages.empty());
    gPrefs = saved;
}

} // namespace

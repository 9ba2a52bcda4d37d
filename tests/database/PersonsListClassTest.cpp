#include "DatabaseTestSupport.h"
#include "core/SettingsState.h"

#include "database/DatabaseStatements.h"
#include "database/PersonsListClass.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

namespace {

std::shared_ptr<PersonClass> Person(const QString &name, bool email, const QString &mailDays,
                                    const QString &address)
{
    auto person = std::make_shared<PersonClass>();
    person->Init();
    person->name = name;
    person->email = email;
    person->mailDays = mailDays;
    person->address = address;
    return person;
}

// Names with quotes, commas and accents, as a clinic's list holds them.
PersonsListClass SampleList()
{
    PersonsListClass list;
    list.Init();
    list.persons = {Person(QStringLiteral("O'Brien, Seán"), true, QStringLiteral("246"),
                           QStringLiteral("obrien@clinic.example")),
                    Person(QStringLiteral("\"Doc\" Ødegård"), false, QStringLiteral("23456"),
                           QStringLiteral("odegard@clinic.example")),
                    Person(QStringLiteral("Zoë Müller-Lüdenscheidt"), true, QString(),
                           QStringLiteral("zm@clinic.example"))};
    list.numPersons = 3;
    return list;
}

void ExpectSameEntries(const PersonsListClass &actual, const PersonsListClass &expected)
{
    ASSERT_EQ(actual.numPersons, static_cast<int32_t>(actual.persons.size()));
    ASSERT_EQ(actual.persons.size(), expected.persons.size());
    for (size_t i = 0; i < expected.persons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual.persons[i]->name, expected.persons[i]->name);
        EXPECT_EQ(actual.persons[i]->email, expected.persons[i]->email);
        EXPECT_EQ(actual.persons[i]->mailDays, expected.persons[i]->mailDays);
        EXPECT_EQ(actual.persons[i]->address, expected.persons[i]->address);
        EXPECT_EQ(actual.persons[i]->mailSent, 0.0);
    }
}

PersonsListClass ReadNames(const QString &text)
{
    PersonsListClass list;
    list.Init();
    QString copy = text;
    QTextStream stream(&copy);
    list.Read(stream);
    return list;
}

using PersonsList = DatabaseFixture;

TEST_F(PersonsList, WritesTheNamesFileFormat)
{
    PersonsListClass list = SampleList();
    list.persons.push_back(Person(QStringLiteral("Tab\tIn\rName\nHere"), false,
                                  QStringLiteral("1\t2"), QStringLiteral("a\nb")));
    list.numPersons = 4;
    QString text;
    QTextStream stream(&text);
    list.Write(stream);
    stream.flush();
    EXPECT_EQ(text, QStringLiteral("Vek Names\n"
                                   "// a list in the form NAME <tab> EMAIL(T or F) <tab> MAILDAYS "
                                   "<tab> ADDRESS\n"
                                   "O'Brien, Seán\ttrue\t246\tobrien@clinic.example\n"
                                   "\"Doc\" Ødegård\tfalse\t23456\todegard@clinic.example\n"
                                   "Zoë Müller-Lüdenscheidt\ttrue\t\tzm@clinic.example\n"
                                   "Tab In Name Here\tfalse\t1 2\ta b\n"));
}

TEST_F(PersonsList, ReadsEntriesFieldByField)
{
    struct Case
    {
        const char *line;
        const char *name;
        bool email;
        const char *mailDays;
        const char *address;
    };
    const Case cases[] = {
        {"Lee\ttrue\t135\tlee@x.example", "Lee", true, "135", "lee@x.example"},
        {"Lee", "Lee", false, "", "Lee@nowhere.invalid"},
        {"Lee\tT", "Lee", true, "", "Lee@nowhere.invalid"},
        {"Lee\t1\t\t", "Lee", true, "", "Lee@nowhere.invalid"},
        {"Lee\tyes", "Lee", true, "", "Lee@nowhere.invalid"},
        {"Lee\tYnot", "Lee", true, "", "Lee@nowhere.invalid"},
        {"Lee\tfalse", "Lee", false, "", "Lee@nowhere.invalid"},
        {"Lee\t0", "Lee", false, "", "Lee@nowhere.invalid"},
        {"Lee\t true", "Lee", false, "", "Lee@nowhere.invalid"},
        {"Lee\ttrue\t2\ta@b\textra\tmore", "Lee", true, "2", "a@b"},
        {" //Lee", " //Lee", false, "", " //Lee@nowhere.invalid"},
        {" Lee \t true", " Lee ", false, "", " Lee @nowhere.invalid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        PersonsListClass list =
            ReadNames(QStringLiteral("Vek Names\n") + QString::fromUtf8(c.line) + u'\n');
        ASSERT_EQ(list.numPersons, 1);
        ASSERT_EQ(list.persons.size(), 1u);
        EXPECT_EQ(list.persons[0]->name, QString::fromUtf8(c.name));
        EXPECT_EQ(list.persons[0]->email, c.email);
        EXPECT_EQ(list.persons[0]->mailDays, QString::fromUtf8(c.mailDays));
        EXPECT_EQ(list.persons[0]->address, QString::fromUtf8(c.address));
    }
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(PersonsList, HeaderCommentsBlankLinesAndLineEndings)
{
    struct Case
    {
        const char *text;
        QStringList names;
        bool damaged;
    };
    const Case cases[] = {
        {"VEK NAMES\nLee\n", {"Lee"}, false},
        {"vek names\r\nLee\r\nKim\r\n", {"Lee", "Kim"}, false},
        {"Vek Names\rLee\rKim", {"Lee", "Kim"}, false},
        {"Vek Names\n// comment\nLee\n//Kim\n\n   \nPat\n\n", {"Lee", "Pat"}, false},
        // Header only, or header and comment: an empty list (no entry from the empty rest).
        {"Vek Names", {}, false},
        {"Vek Names\n// a list\n", {}, false},
        // Damaged: a header with a trailing blank, another header, an empty file.
        {"Vek Names \nLee\n", {}, true},
        {"Vek NamedValueList\nLee\n", {}, true},
        {"", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        answers->messages.clear();
        answers->beeps = 0;
        PersonsListClass list = ReadNames(QString::fromUtf8(c.text));
        QStringList names;
        for (const auto &p : list.persons)
            names << p->name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(list.numPersons, c.names.size());
        EXPECT_EQ(answers->beeps, c.damaged ? 1 : 0);
        EXPECT_EQ(answers->Texts(),
                  c.damaged ? QStringList{"The Vek names file appears to be damaged. Its first "
                                          "line is not \"Vek Names\"; the list was left as it "
                                          "was."}
                            : QStringList{});
    }
}

TEST_F(PersonsList, RoundTripThroughTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekStaff")));
    PersonsListClass list = SampleList();
    ASSERT_TRUE(list.Save(QStringLiteral("VekDoctors.txt"), false, QStringLiteral("Doctors")));
    PersonsListClass loaded;
    loaded.Init();
    loaded.Load(QStringLiteral("VekDoctors.txt"), false, QStringLiteral("Doctors"));
    ExpectSameEntries(loaded, list);
    EXPECT_TRUE(answers->messages.empty());
    // Written in UTF-8.
    EXPECT_TRUE(ReadText(Beside(QStringLiteral("VekStaff/VekDoctors.txt")))
                    .contains(QStringLiteral("Zoë").toUtf8()));
}

// A refused file changes nothing: the list keeps every entry it held.
TEST_F(PersonsList, DamagedFileLeavesTheListAsItWas)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekStaff")));
    WriteText(Beside(QStringLiteral("VekStaff/VekResidents.txt")), QByteArray("Names\nLee\n"));
    PersonsListClass list = SampleList();
    list.Load(QStringLiteral("VekResidents.txt"), false, QStringLiteral("Residents"));
    ExpectSameEntries(list, SampleList());
    EXPECT_EQ(answers->beeps, 1);
    // The message names the file that was refused.
    EXPECT_EQ(
        answers->Texts(),
        QStringList{QStringLiteral("The Vek names file appears to be damaged. The first line of "
                                   "\"") +
                    QDir::toNativeSeparators(Beside(QStringLiteral("VekStaff/VekResidents.txt"))) +
                    QStringLiteral("\" is not \"Vek Names\"; the list was left as it was.")});
}

TEST_F(PersonsList, MissingFolderOrFileLeavesTheListAlone)
{
    PersonsListClass list = SampleList();
    list.Load(QStringLiteral("VekDoctors.txt"), false, QStringLiteral("Doctors"));
    EXPECT_EQ(list.numPersons, 3);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekStaff")));
    list.Load(QStringLiteral("VekDoctors.txt"), false, QStringLiteral("Doctors"));
    EXPECT_EQ(list.numPersons, 3);
    EXPECT_TRUE(answers->messages.empty());
}

// A save into a missing folder creates the user's folder and writes the file there.
TEST_F(PersonsList, SaveIntoMissingFolderCreatesIt)
{
    PersonsListClass list = SampleList();
    EXPECT_TRUE(list.Save(QStringLiteral("VekDoctors.txt"), false, QStringLiteral("Doctors")));
    EXPECT_TRUE(QFileInfo::exists(Beside(QStringLiteral("VekStaff/VekDoctors.txt"))));
    EXPECT_TRUE(answers->messages.empty());
    PersonsListClass read;
    read.Init();
    read.Load(QStringLiteral("VekDoctors.txt"), false, QStringLiteral("Doctors"));
    EXPECT_EQ(read.numPersons, list.numPersons);
}

TEST_F(PersonsList, FailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekStaff")));
    const QByteArray old("Vek Names\nKept\n");
    // A file name at the system's length limit leaves no room for the temporary file beside
    // it, so the replacement fails whatever the rights of the test's user.
    const QString longName = QString(250, u'd');
    WriteText(Beside(QStringLiteral("VekStaff/") + longName), old);
    PersonsListClass list = SampleList();
    EXPECT_FALSE(list.Save(longName, false, QStringLiteral("Doctors")));
    EXPECT_EQ(ReadText(Beside(QStringLiteral("VekStaff/") + longName)), old);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.contains(longName));
}

TEST_F(PersonsList, SaveIntoReadOnlyFolderKeepsTheOldFile)
{
    const QString folder = Beside(QStringLiteral("VekStaff"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekStaff")));
    const QByteArray old("Vek Names\nKept\n");
    WriteText(folder + QStringLiteral("/VekPlanners.txt"), old);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    PersonsListClass list = SampleList();
    const bool saved = list.Save(QStringLiteral("VekPlanners.txt"), false, QStringLiteral("x"));
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(ReadText(folder + QStringLiteral("/VekPlanners.txt")), old);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.contains(QStringLiteral("VekPlanners.txt")));
}

TEST_F(PersonsList, RoundTripThroughTheTable)
{
    ASSERT_TRUE(Connect());
    PersonsListClass list = SampleList();
    ASSERT_TRUE(list.Save(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors")));
    PersonsListClass loaded;
    loaded.Init();
    loaded.Load(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors"));
    ExpectSameEntries(loaded, list);
    EXPECT_TRUE(answers->messages.empty());
    // The file store was not touched.
    EXPECT_FALSE(QFileInfo::exists(Beside(QStringLiteral("VekStaff"))));
    // Mailsent holds the epoch moment of mailSent 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Mailsent, '' FROM Doctors LIMIT 1")).value(0),
              QStringLiteral("1904-01-01T00:00:00.000|"));
}

// Mailsent, which no pane shows, is read with the row and written back as read by a save of
// the whole row. Before, it was never read and a save wrote 1904-01-01 over it.
TEST_F(PersonsList, AWholeRowSaveWritesMailsentBackAsRead)
{
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Doctors (Name, Email, Maildays, Address, Mailsent) VALUES "
                        "('Keep', 1, '23456', 'keep@x', '2026-03-01T08:00:00.000')"));
    PersonsListClass list;
    list.Init();
    list.Load(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors"));
    ASSERT_EQ(list.numPersons, 1);
    ASSERT_TRUE(list.UpdateDatabase(QStringLiteral("Doctors")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Mailsent, '' FROM Doctors")),
              QStringList{"2026-03-01T08:00:00.000|"});
}

TEST_F(PersonsList, SaveUpdatesRowsByNameIgnoringCaseAndKeepsOthers)
{
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO Planners (Name, Email, Maildays, Address) "
                        "VALUES ('SMITH', 0, '1', 'old@x'), ('Other', 1, '2', 'o@x')"));
    PersonsListClass list;
    list.Init();
    list.persons = {
        Person(QStringLiteral("Smith"), true, QStringLiteral("7"), QStringLiteral("first@x")),
        Person(QStringLiteral("smith"), false, QStringLiteral("8"), QStringLiteral("second@x"))};
    list.numPersons = 2;
    ASSERT_TRUE(list.UpdateDatabase(QStringLiteral("Planners")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Email || ',' || Maildays || ',' || Address "
                                  "FROM Planners ORDER BY Name")),
              (QStringList{"Other|1,2,o@x", "smith|0,8,second@x"}));
}

TEST_F(PersonsList, FailedTableSaveRollsBackTheWholeSave)
{
    ASSERT_TRUE(Connect());
    // A table that refuses one address makes the second entry fail.
    Exec(QStringLiteral("DROP TABLE Doctors"));
    Exec(QStringLiteral("CREATE TABLE Doctors (Name varchar NOT NULL PRIMARY KEY, Email boolean, "
                        "Maildays varchar, Address varchar CHECK (Address <> 'refused'), "
                        "Mailsent TimeStamp, Private blob)"));
    PersonsListClass list;
    list.Init();
    list.persons = {Person(QStringLiteral("Lee"), true, QString(), QStringLiteral("lee@x")),
                    Person(QStringLiteral("Kim"), true, QString(), QStringLiteral("refused"))};
    list.numPersons = 2;
    EXPECT_FALSE(list.Save(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors")));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Saving the doctors list failed in the local database \"")))
        << answers->messages[0].text.toStdString();
    EXPECT_TRUE(Rows(QStringLiteral("SELECT Name, '' FROM Doctors")).isEmpty());
    // No transaction was left open.
    EXPECT_TRUE(MySQLBeginTransaction());
    EXPECT_TRUE(MySQLCommit());
}

TEST_F(PersonsList, TableWithoutConnection)
{
    ASSERT_TRUE(ConnectToLocalDatabase()); // gSQLConnected stays false
    PersonsListClass list = SampleList();
    list.Load(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors"));
    EXPECT_EQ(list.numPersons, 0);
    EXPECT_TRUE(list.persons.empty());
    PersonsListClass empty;
    empty.Init();
    EXPECT_TRUE(empty.Save(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors")));
    EXPECT_FALSE(
        SampleList().Save(QStringLiteral("VekDoctors.txt"), true, QStringLiteral("Doctors")));
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(PersonsList, AddUserToDatabaseChecksTheIndex)
{
    ASSERT_TRUE(Connect());
    PersonsListClass list = SampleList();
    EXPECT_FALSE(list.AddUserToDatabase(-1, QStringLiteral("Doctors")));
    EXPECT_FALSE(list.AddUserToDatabase(3, QStringLiteral("Doctors")));
    EXPECT_TRUE(list.AddUserToDatabase(2, QStringLiteral("Doctors")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Address FROM Doctors")),
              QStringList{QStringLiteral("Zoë Müller-Lüdenscheidt|zm@clinic.example")});
    EXPECT_TRUE(answers->messages.empty());
}

// Another program holding the local file (a second instance in the middle of a save) makes a
// read wait the database time-out and then end in one message that says so.
TEST_F(PersonsList, FileLockedByAnotherProgramEndsInOneMessageAfterTheTimeOut)
{
    gPrefs->databaseTimeOut = QStringLiteral("1");
    ASSERT_TRUE(Connect());
    const QString other = QStringLiteral("OtherProgram");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(Beside(QStringLiteral("VekDatabase.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery hold(db);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    QElapsedTimer clock;
    clock.start();
    PersonsListClass list = SampleList();
    list.ReadFromDatabase(QStringLiteral("Doctors"));
    const qint64 waited = clock.elapsed();
    QSqlDatabase::database(other, false).rollback();
    QSqlDatabase::database(other, false).close();
    QSqlDatabase::removeDatabase(other);

    EXPECT_GE(waited, 800);
    EXPECT_LT(waited, 8000);
    // The list that could not be read keeps what it held.
    ExpectSameEntries(list, SampleList());
    ASSERT_EQ(answers->messages.size(), 1u);
    // The time said is the time measured (about the 1 s time-out here), then the time-out.
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Reading the doctors list failed in the local database \"%1\": the file is "
                       "locked by another program; Tarsel waited ")
            .arg(QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite"))))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (the database time-out of the Preferences is 1 s). "
                                             "(database is locked (5))")))
        << text.toStdString();
}

// Where waiting could deadlock (this program reading inside a transaction while another holds
// the file for writing), SQLite refuses at once instead of waiting the time-out: the message
// says the time really waited, never the time-out as if it had been waited.
TEST_F(PersonsList, LockRefusedAtOnceSaysTheTimeReallyWaited)
{
    gPrefs->databaseTimeOut = QStringLiteral("5");
    ASSERT_TRUE(Connect());
    const QString other = QStringLiteral("OtherWriter");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(Beside(QStringLiteral("VekDatabase.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery hold(db);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(MySQLBeginTransaction());
    {
        std::optional<QSqlQuery> records;
        ASSERT_TRUE(MySQLSelect(QStringLiteral("Test"), QStringLiteral("SELECT Name FROM Doctors"),
                                records));
        while (records->next()) {
        }
    }
    const bool inserted = MySQLExecute(QStringLiteral("INSERT INTO Doctors (Name) VALUES (?)"),
                                       {QStringLiteral("Lee")});
    const qint64 waited = clock.elapsed();
    MySQLRollback();
    QSqlDatabase::database(other, false).rollback();
    QSqlDatabase::database(other, false).close();
    QSqlDatabase::removeDatabase(other);

    EXPECT_FALSE(inserted);
    // Far below the 5 s time-out: SQLite did not wait.
    ASSERT_LT(waited, 2500);
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(
        text.contains(QStringLiteral("the file is locked by another program; Tarsel waited ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" ms (the database time-out of the Preferences is 5 "
                                             "s).")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("waited 5"))) << text.toStdString();
}

// On the local file too, a renamed entry renames its row and a removed one is deleted.
TEST_F(PersonsList, RenameAndDeletionReachTheLocalTable)
{
    ASSERT_TRUE(Connect());
    PersonsListClass list = SampleList();
    ASSERT_TRUE(list.UpdateDatabase(QStringLiteral("Doctors")));
    list.persons[0]->name = QStringLiteral("O'Brien-Walsh, Seán");
    list.persons.erase(list.persons.begin() + 1);
    list.numPersons = 2;
    ASSERT_TRUE(list.UpdateDatabase(QStringLiteral("Doctors")));
    PersonsListClass back;
    back.ReadFromDatabase(QStringLiteral("Doctors"));
    QStringList names;
    for (const auto &person : back.persons)
        names << person->name;
    names.sort();
    EXPECT_EQ(names, (QStringList{"O'Brien-Walsh, Seán", "Zoë Müller-Lüdenscheidt"}));
    // The renamed row kept its other columns.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Maildays, Address FROM Doctors WHERE Name LIKE 'O%'")),
              QStringList{"246|obrien@clinic.example"});
    EXPECT_TRUE(answers->messages.empty());
}

// A person added to the list alone (AddUserToDatabase) under a name another user saved since
// the list was read, in the table's letter case or another: the other user's row stays as it is
// and the entry becomes that row, remembered as its own, so a later save of it matches it by
// its name as stored. Before, the entry's cells were written over the other user's row.
TEST_F(PersonsList, AnEntryAddedOntoANameAnotherUserSavedTakesThatRow)
{
    ASSERT_TRUE(Connect());
    for (const char *typed : {"Dr W", "DR w"}) {
        SCOPED_TRACE(typed);
        Exec(QStringLiteral("DELETE FROM Doctors"));
        PersonsListClass list;
        list.Init();
        list.ReadFromDatabase(QStringLiteral("Doctors"));
        Exec(QStringLiteral("INSERT INTO Doctors (Name, Email, Maildays, Address) VALUES "
                            "('Dr W', 1, '6', 'w@x.invalid')"));
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = QString::fromLatin1(typed);
        person->address = QStringLiteral("mine@x.invalid");
        list.persons.push_back(person);
        list.numPersons = 1;

        ASSERT_TRUE(list.AddUserToDatabase(0, QStringLiteral("Doctors")));
        EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Email || '|' || Maildays || '|' || Address "
                                      "FROM Doctors")),
                  QStringList{"Dr W|1|6|w@x.invalid"});
        ASSERT_EQ(list.persons.size(), 1u);
        EXPECT_EQ(list.persons[0]->name, QStringLiteral("Dr W"));
        EXPECT_TRUE(list.persons[0]->email);
        EXPECT_EQ(list.persons[0]->mailDays, QStringLiteral("6"));
        EXPECT_EQ(list.persons[0]->address, QStringLiteral("w@x.invalid"));
        EXPECT_EQ(list.persons[0]->storedName, QStringLiteral("Dr W"));
        EXPECT_EQ(list.storedNames, QStringList{"Dr W"});
        EXPECT_TRUE(answers->messages.empty());
    }
}

TEST_F(PersonsList, ReadFromMissingTableIsReported)
{
    ASSERT_TRUE(Connect());
    PersonsListClass list = SampleList();
    list.ReadFromDatabase(QStringLiteral("Nurses"));
    ExpectSameEntries(list, SampleList());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Reading the table Nurses failed in the local database \"") +
        QDir::toNativeSeparators(Beside(QStringLiteral("VekDatabase.sqlite"))) +
        QStringLiteral("\": no such table: Nurses")))
        << answers->messages[0].text.toStdString();
}

// A local database whose doctors table has a damaged page past its first ones: the read stops
// there as if at the last row. The list must not come back short in silence: the read is said
// to have failed, with the database's reason, and the list keeps what it held.
TEST_F(PersonsList, ReadThatStopsAtADamagedPageSaysSoAndKeepsTheList)
{
    ASSERT_TRUE(Connect());
    constexpr int kDoctors = 600;
    ASSERT_TRUE(MySQLBeginTransaction());
    for (int i = 0; i < kDoctors; ++i)
        ASSERT_TRUE(MySQLExecute(
            QStringLiteral("INSERT INTO Doctors (Name, Email, Maildays, Address) VALUES (?, 0, "
                           "'', ?)"),
            {QStringLiteral("Doctor %1").arg(i, 3, 10, QChar(u'0')),
             QStringLiteral("row-%1@clinic.example").arg(i, 3, 10, QChar(u'0'))}));
    ASSERT_TRUE(MySQLCommit());
    CloseLocalDatabase();

    // The page of the table that holds doctor 450 (its address is in no index) is zeroed, as
    // a disk's damage leaves it; the pages before it read as before.
    const QString path = Beside(QStringLiteral("VekDatabase.sqlite"));
    QByteArray bytes = ReadText(path);
    const qsizetype pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    const qsizetype at = bytes.indexOf("row-450@clinic.example");
    ASSERT_GT(at, pageSize);
    const qsizetype page = at / pageSize;
    bytes.replace(page * pageSize, pageSize, QByteArray(pageSize, '\0'));
    WriteText(path, bytes);
    ASSERT_TRUE(Connect());
    answers->messages.clear();

    PersonsListClass list = SampleList();
    list.ReadFromDatabase(QStringLiteral("Doctors"));
    ExpectSameEntries(list, SampleList());
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Reading the doctors list failed in the local database \"") +
        QDir::toNativeSeparators(path) + QStringLiteral("\": ")))
        << answers->messages[0].text.toStdString();
    EXPECT_TRUE(answers->messages[0].text.contains(QStringLiteral("malformed")))
        << answers->messages[0].text.toStdString();
}

} // namespace

#include "DatabaseTestSupport.h"
#include "PostgresTestServer.h"
#include "core/DatabaseState.h"
#include "core/SettingsState.h"

#include "database/DatabaseStatements.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTcpServer>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace {

// The local file is connected and in use, as after start-up; the preferences name the test
// cluster, so a reset to location 1 reaches it. Every list table of the cluster is dropped
// first, so each case starts from an empty database.
class RemoteServer : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        QString error;
        server = PostgresTestServer::Get(error);
        ASSERT_NE(server, nullptr)
            << "the PostgreSQL test cluster did not start: " << error.toStdString();
        ASSERT_EQ(server->Admin(QStringLiteral(
                      "DROP TABLE IF EXISTS Doctors, Residents, Planners, FieldLabels, doctors2")),
                  QString());
        server->SetServerPrefs(*gPrefs);
        gPrefs->databaseTimeOut = QStringLiteral("5");
        gConnectionID.clear();
        gConnectionAddress.clear();
        gConnectionUsername.clear();
        ASSERT_TRUE(Connect());
    }

    void TearDown() override
    {
        CloseRemoteDatabase();
        gSQLServerConnected = false;
        for (const QString &name : QSqlDatabase::connectionNames())
            if (name.startsWith(QStringLiteral("Second")))
                QSqlDatabase::removeDatabase(name);
        DatabaseFixture::TearDown();
    }

    // Chooses the remote server as the Database pane does, and resets the connection.
    bool ConnectRemote()
    {
        gPrefs->databaseLocation = 1;
        return ResetDatabaseConnection();
    }

    // The same, forgetting the messages of the tables the first connect creates.
    bool ConnectRemoteAfresh()
    {
        const bool connected = ConnectRemote();
        answers->messages.clear();
        return connected;
    }

    QStringList AdminRows(const QString &statement)
    {
        QStringList rows;
        EXPECT_EQ(
            server->Admin(statement, QString::fromLatin1(PostgresTestServer::kDatabase), &rows),
            QString())
            << statement.toStdString();
        return rows;
    }

    // The list tables of the cluster's database, as the catalog names them.
    QStringList Tables()
    {
        return AdminRows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                        "table_schema = 'public' ORDER BY table_name"));
    }

    // True once no session with this process id is left on the server (a closed session's
    // process ends shortly after the client hung up).
    bool SessionGone(const QString &id)
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (AdminRows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid = ") + id)
                    .isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    PostgresTestServer *server = nullptr;
};

TEST_F(RemoteServer, ConnectShowsOwnSessionAndLeavesOtherSessionsAlone)
{
    // A second session of the same user, as another workstation would hold it.
    QSqlDatabase other = server->Open(QStringLiteral("SecondClient"));
    ASSERT_TRUE(other.isOpen()) << other.lastError().text().toStdString();
    QString otherId;
    {
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next());
        otherId = query.value(0).toString();
    }

    ASSERT_TRUE(ConnectRemoteAfresh());
    EXPECT_TRUE(gSQLServerConnected);
    // The local file was closed only after the server had answered.
    EXPECT_FALSE(gSQLConnected);
    EXPECT_FALSE(LocalDatabaseExists());
    EXPECT_EQ(gConnectionUsername, QStringLiteral("tarsel"));
    EXPECT_EQ(gConnectionAddress, QStringLiteral("127.0.0.1"));
    QString ownId;
    {
        QSqlQuery query(::RemoteDatabase());
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next());
        ownId = query.value(0).toString();
    }
    EXPECT_EQ(gConnectionID, ownId);
    EXPECT_NE(gConnectionID, otherId);
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT usename || '@' || datname FROM pg_stat_activity "
                                       "WHERE pid = ") +
                        gConnectionID),
              QStringList{"tarsel@VekDatabase"});

    // A reset opens a new session and closes only the old own one.
    const QString firstId = gConnectionID;
    ASSERT_TRUE(ConnectRemote());
    EXPECT_NE(gConnectionID, firstId);
    EXPECT_TRUE(SessionGone(firstId));

    // The shut-down closes our session too, and the other client works on.
    const QString secondId = gConnectionID;
    CloseRemoteDatabase();
    EXPECT_FALSE(RemoteDatabaseExists());
    EXPECT_TRUE(SessionGone(secondId));
    QSqlQuery alive(other);
    EXPECT_TRUE(alive.exec(QStringLiteral("SELECT 1")) && alive.next());
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid = ") + otherId),
              QStringList{otherId});
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(RemoteServer, MissingListTablesAreCreatedAndALowerCaseOneIsKept)
{
    // An unquoted name is folded to lower case: "doctors" is the Doctors table, with columns of
    // its own that a re-creation would lose.
    ASSERT_EQ(server->Admin(QStringLiteral("CREATE TABLE doctors (Name varchar, Extra integer)")),
              QString());
    ASSERT_TRUE(ConnectRemote());
    EXPECT_EQ(Tables(), (QStringList{"doctors", "fieldlabels", "planners", "residents"}));
    // One message for the connect, naming every table it made and the server.
    EXPECT_EQ(answers->Texts(),
              QStringList{QStringLiteral("Table Residents created on remote server\nTable Planners "
                                         "created on remote server\nTable FieldLabels created on "
                                         "remote server\n\nOn the SQL server 127.0.0.1:%1 "
                                         "(database VekDatabase).")
                              .arg(server->Port())});
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                       "table_name = 'doctors' ORDER BY ordinal_position")),
              (QStringList{"name", "extra"}));
    // blob became bytea; the other declared types are PostgreSQL's own.
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT column_name || ' ' || data_type FROM "
                                       "information_schema.columns WHERE table_name = 'planners' "
                                       "ORDER BY ordinal_position")),
              (QStringList{"name character varying", "email boolean", "maildays character varying",
                           "address character varying", "mailsent timestamp without time zone",
                           "private bytea"}));

    // Connecting again finds all four and creates nothing.
    answers->messages.clear();
    ASSERT_TRUE(ConnectRemote());
    EXPECT_TRUE(answers->messages.empty());
}

// The missing tables are made in one transaction: when one cannot be made (a sequence holds
// the name of Planners), Doctors and Residents made before it are rolled back too, the failure
// names the creator, and the local connection stays in use.
TEST_F(RemoteServer, FailedTableCreationLeavesNoTableOnTheServer)
{
    struct DropSequence
    {
        PostgresTestServer *server;
        ~DropSequence() { server->Admin(QStringLiteral("DROP SEQUENCE IF EXISTS planners")); }
    } dropSequence{server};
    ASSERT_EQ(server->Admin(QStringLiteral("CREATE SEQUENCE planners")), QString());
    answers->messages.clear();

    EXPECT_FALSE(ConnectRemote());
    EXPECT_EQ(Tables(), QStringList{});
    // One message: what failed, where, and why; 42P07 is PostgreSQL's code for a relation that
    // already exists.
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString text = answers->Texts()[0];
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Remote database error from CreateRemoteNamesTable: 42P07\n\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("\n\nThe table Planners could not be created on the SQL server "
                       "127.0.0.1:%1 (database VekDatabase).\n\nThe connection to the "
                       "SQL server has been closed")
            .arg(server->Port())))
        << text.toStdString();
    // The code is given once, after the creator's name, never again after the message.
    EXPECT_EQ(text.count(QStringLiteral("42P07")), 1) << text.toStdString();
    EXPECT_EQ(gPrefs->databaseLocation, 0);
    EXPECT_TRUE(gSQLConnected);
    EXPECT_FALSE(gSQLServerConnected);
    EXPECT_FALSE(::RemoteDatabaseExists());
}

TEST_F(RemoteServer, ListsRoundTripAndDeleteRemovesExactlyOneRow)
{
    ASSERT_TRUE(ConnectRemoteAfresh());
    PersonsListClass doctors;
    doctors.Init();
    for (const char *name : {"O'Brien", "O'Brien, Jr", "x' OR '1'='1", "Zoë Ødegård"}) {
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = QString::fromUtf8(name);
        person->email = person->name.startsWith(u'Z');
        person->address = person->name + QStringLiteral("@clinic.example");
        doctors.persons.push_back(person);
    }
    doctors.numPersons = 4;
    ASSERT_TRUE(doctors.UpdateDatabase(QStringLiteral("Doctors")));

    PersonsListClass read;
    read.ReadFromDatabase(QStringLiteral("Doctors"));
    ASSERT_EQ(read.numPersons, 4);
    QStringList names;
    for (const auto &person : read.persons) {
        names << person->name;
        EXPECT_EQ(person->email, person->name.startsWith(u'Z'));
        EXPECT_EQ(person->address, person->name + QStringLiteral("@clinic.example"));
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"O'Brien", "O'Brien, Jr", "Zoë Ødegård", "x' OR '1'='1"}));

    NamedValueListClass labels;
    labels.Init();
    for (const char *name : {"AP", "RT LAT"}) {
        auto item = std::make_shared<NamedValueClass>();
        item->name = QString::fromLatin1(name);
        labels.items.push_back(item);
    }
    labels.numItems = 2;
    ASSERT_TRUE(labels.UpdateDatabase(QStringLiteral("FieldLabels")));
    NamedValueListClass readLabels;
    readLabels.ReadFromDatabase(QStringLiteral("FieldLabels"));
    ASSERT_EQ(readLabels.numItems, 2);

    ASSERT_TRUE(DoDeleteDBRecord(QStringLiteral("Doctors"), QStringLiteral("O'Brien")));
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT name FROM Doctors ORDER BY name")),
              (QStringList{"O'Brien, Jr", "Zoë Ødegård", "x' OR '1'='1"}));
    // No transaction was left open: the next save still commits.
    ASSERT_TRUE(doctors.AddUserToDatabase(0, QStringLiteral("Doctors")));
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT count(*) FROM Doctors")), QStringList{"4"});
    EXPECT_TRUE(answers->messages.empty());
}

// A rename, a deletion and an addition reach the shared table as exactly that: after the save
// and a reconnect the list reads back as it was saved, for a staff list and for the field
// labels; a row another user added since the list was read stays.
TEST_F(RemoteServer, RenameDeleteAndAddReadBackAsSaved)
{
    ASSERT_TRUE(ConnectRemoteAfresh());
    for (const char *table : {"Doctors", "FieldLabels"})
        for (const char *name : {"Adams", "Baker", "Clark"})
            ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO %1 (Name) VALUES ('%2')")
                                        .arg(QLatin1String(table), QLatin1String(name))),
                      QString());
    // What the table holds, sorted: the list's rows and the other user's.
    const QStringList expected{"Adams", "Baker-Lloyd", "Dunn", "Other-User"};

    PersonsListClass doctors;
    doctors.ReadFromDatabase(QStringLiteral("Doctors"));
    NamedValueListClass labels;
    labels.ReadFromDatabase(QStringLiteral("FieldLabels"));
    ASSERT_EQ(doctors.numPersons, 3);
    ASSERT_EQ(labels.numItems, 3);
    for (const char *table : {"Doctors", "FieldLabels"})
        ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO %1 (Name) VALUES ('Other-User')")
                                    .arg(QLatin1String(table))),
                  QString());

    // Baker renamed, Clark removed, Dunn added, in the order the pane would hold them.
    const auto edit = [](auto &entries, auto make) {
        for (auto &entry : entries)
            if (entry->name == QLatin1String("Baker"))
                entry->name = QStringLiteral("Baker-Lloyd");
        std::erase_if(entries, [](const auto &entry) { return entry->name == "Clark"; });
        entries.push_back(make());
    };
    edit(doctors.persons, [] {
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = QStringLiteral("Dunn");
        return person;
    });
    doctors.numPersons = int32_t(doctors.persons.size());
    edit(labels.items, [] {
        auto item = std::make_shared<NamedValueClass>();
        item->Init();
        item->name = QStringLiteral("Dunn");
        return item;
    });
    labels.numItems = int32_t(labels.items.size());
    ASSERT_TRUE(doctors.UpdateDatabase(QStringLiteral("Doctors")));
    ASSERT_TRUE(labels.UpdateDatabase(QStringLiteral("FieldLabels")));
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();

    // A second save of the same list changes nothing.
    ASSERT_TRUE(doctors.UpdateDatabase(QStringLiteral("Doctors")));

    ASSERT_TRUE(ConnectRemoteAfresh());
    PersonsListClass doctorsBack;
    doctorsBack.ReadFromDatabase(QStringLiteral("Doctors"));
    NamedValueListClass labelsBack;
    labelsBack.ReadFromDatabase(QStringLiteral("FieldLabels"));
    QStringList doctorNames, labelNames;
    for (const auto &person : doctorsBack.persons)
        doctorNames << person->name;
    for (const auto &item : labelsBack.items)
        labelNames << item->name;
    doctorNames.sort();
    labelNames.sort();
    EXPECT_EQ(doctorNames, expected);
    EXPECT_EQ(labelNames, expected);
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT name FROM Doctors ORDER BY name")), expected);
    EXPECT_EQ(AdminRows(QStringLiteral("SELECT name FROM FieldLabels ORDER BY name")), expected);
}

// A statement that waits on another user's lock ends after the database time-out with one
// message that names the time-out, instead of freezing the program.
TEST_F(RemoteServer, LockHeldByAnotherUserEndsInOneMessageAfterTheTimeOut)
{
    gPrefs->databaseTimeOut = QStringLiteral("2");
    ASSERT_TRUE(ConnectRemoteAfresh());
    QSqlDatabase other = server->Open(QStringLiteral("SecondLocker"));
    ASSERT_TRUE(other.isOpen());
    ASSERT_TRUE(other.transaction());
    QSqlQuery lock(other);
    ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE Doctors IN ACCESS EXCLUSIVE MODE")));

    QElapsedTimer clock;
    clock.start();
    PersonsListClass doctors;
    doctors.ReadFromDatabase(QStringLiteral("Doctors"));
    const qint64 waited = clock.elapsed();
    other.rollback();

    EXPECT_GE(waited, 1500);
    EXPECT_LT(waited, 10000);
    EXPECT_EQ(doctors.numPersons, 0);
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Reading the doctors list failed on the SQL server 127.0.0.1:%1 (database "
                       "VekDatabase): the server did not finish within 2 s")
            .arg(server->Port())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(57014)"))) << text.toStdString();
}

// Sends SIGSTOP to a server process and, at the latest after `limitMs` or when the object goes,
// SIGCONT: a test whose statement waits on the stopped process fails instead of hanging.
class StoppedProcess
{
public:
    StoppedProcess(pid_t pid, int limitMs) : m_pid(pid)
    {
        m_stopped = kill(pid, SIGSTOP) == 0;
        m_resumer = std::thread([this, limitMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_resume.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_done; });
            kill(m_pid, SIGCONT);
        });
    }
    ~StoppedProcess()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_resume.notify_all();
        m_resumer.join();
    }
    bool Stopped() const { return m_stopped; }

private:
    pid_t m_pid;
    bool m_stopped = false;
    bool m_done = false;
    std::mutex m_mutex;
    std::condition_variable m_resume;
    std::thread m_resumer;
};

// A server process that has stopped (suspended, not gone) answers nothing while its computer
// still acknowledges every packet, so neither the server's time-out nor TCP's ends the wait.
// A save then ends soon after the database time-out with one message that says the server gave
// no answer, and the connection is closed.
TEST_F(RemoteServer, StoppedServerEndsASaveWithOneMessageSoonAfterTheTimeOut)
{
    constexpr int kTimeOutMs = 2000;
    gPrefs->databaseTimeOut = QStringLiteral("2");
    ASSERT_TRUE(ConnectRemoteAfresh());
    const pid_t backend = pid_t(gConnectionID.toLongLong());
    ASSERT_GT(backend, 0);

    PersonsListClass doctors;
    doctors.Init();
    auto person = std::make_shared<PersonClass>();
    person->Init();
    person->name = QStringLiteral("Lee");
    doctors.persons.push_back(person);
    doctors.numPersons = 1;

    bool saved = true;
    qint64 waited = 0;
    {
        StoppedProcess stopped(backend, 10 * kTimeOutMs);
        ASSERT_TRUE(stopped.Stopped());
        QElapsedTimer clock;
        clock.start();
        saved = doctors.UpdateDatabase(QStringLiteral("Doctors"));
        waited = clock.elapsed();
    }

    EXPECT_FALSE(saved);
    // The bound is the time-out and a short grace for the server's own answer.
    EXPECT_LT(waited, 3 * kTimeOutMs);
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Saving the doctors list failed on the SQL server "
                                       "127.0.0.1:%1 (database VekDatabase): the server gave no "
                                       "answer for ")
                            .arg(server->Port())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(the database time-out of the Preferences is 2 s)")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("The connection to the SQL server has been closed; "
                                             "connect again in the Database pane of the "
                                             "Preferences.")))
        << text.toStdString();
    EXPECT_FALSE(gSQLServerConnected);

    // Nothing of the save reached the table, and the next connect works.
    answers->messages.clear();
    ASSERT_TRUE(ConnectRemote());
    EXPECT_TRUE(AdminRows(QStringLiteral("SELECT name FROM Doctors")).isEmpty());
}

// A commit that outlasts the time-out (here a deferred check on the server that takes 4 s, with a
// time-out of 1 s: the server does not cancel a commit, so the program cuts it off after the
// time-out and the grace) may still be made by the server after the program gave up. Its outcome
// is said to be unknown, and read back: made, the save counts as done; rolled back, it failed.
TEST_F(RemoteServer, ACommitCutOffByTheTimeOutIsReadBack)
{
    struct Case
    {
        const char *name;
        const char *afterTheWait; // the end of the deferred check
        bool committed;
        const char *found;
    } const cases[] = {
        {"made after the program gave up", "RETURN NULL;", true,
         "Read back from the server, it was committed: what was to be saved was saved."},
        {"refused after the program gave up", "RAISE EXCEPTION 'refused';", false,
         "Read back from the server, it was not committed: nothing of it was saved."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs->databaseTimeOut = QStringLiteral("1");
        ASSERT_TRUE(ConnectRemoteAfresh());
        ASSERT_EQ(server->Admin(QStringLiteral("CREATE OR REPLACE FUNCTION slow_check() RETURNS "
                                               "trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                                               "pg_sleep(4); %1 END $$")
                                    .arg(QString::fromLatin1(c.afterTheWait))),
                  QString());
        ASSERT_EQ(server->Admin(QStringLiteral(
                      "CREATE CONSTRAINT TRIGGER slow_check AFTER INSERT ON Doctors DEFERRABLE "
                      "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_check()")),
                  QString());

        PersonsListClass doctors;
        doctors.Init();
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = QStringLiteral("Lee");
        doctors.persons.push_back(person);
        doctors.numPersons = 1;
        const bool saved = doctors.UpdateDatabase(QStringLiteral("Doctors"));

        EXPECT_EQ(saved, c.committed);
        EXPECT_EQ(AdminRows(QStringLiteral("SELECT name FROM Doctors")),
                  c.committed ? QStringList{"Lee"} : QStringList());
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
        const QString text = answers->messages[0].text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Saving the doctors list on the SQL server 127.0.0.1:%1 (database "
                           "VekDatabase): the commit was sent, but its outcome was unknown: the "
                           "server gave no answer for ")
                .arg(server->Port())))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.found))) << text.toStdString();
        EXPECT_FALSE(gSQLServerConnected);
        ASSERT_EQ(server->Admin(QStringLiteral("DROP TRIGGER slow_check ON Doctors")), QString());
        ASSERT_EQ(server->Admin(QStringLiteral("DELETE FROM Doctors")), QString());
        answers->messages.clear();
    }
}

// A server that ends our session (a restart, an administrator) is one message, not two.
TEST_F(RemoteServer, LostServerIsOneMessage)
{
    ASSERT_TRUE(ConnectRemoteAfresh());
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(gConnectionID)),
              QString());
    PersonsListClass doctors;
    doctors.ReadFromDatabase(QStringLiteral("Doctors"));
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Reading the doctors list failed on the SQL server 127.0.0.1:%1")
            .arg(server->Port())))
        << text.toStdString();
    // The server's code, when it gave one, is shown once; no empty brackets stand for none.
    EXPECT_FALSE(text.contains(QStringLiteral("()"))) << text.toStdString();
    static const QRegularExpression code(QStringLiteral("\\(([0-9A-Z]{5})\\)"));
    QStringList codes;
    for (const QRegularExpressionMatch &match : code.globalMatch(text))
        codes << match.captured(1);
    EXPECT_EQ(codes.removeDuplicates(), 0) << text.toStdString();
    EXPECT_FALSE(gSQLServerConnected);
}

TEST_F(RemoteServer, FailedStatementClosesTheConnectionAndLaterCallsAreSilent)
{
    ASSERT_TRUE(ConnectRemoteAfresh());
    const QString id = gConnectionID;
    // Dropped behind our back by another client.
    ASSERT_EQ(server->Admin(QStringLiteral("DROP TABLE Doctors")), QString());

    PersonsListClass doctors;
    doctors.Init();
    auto person = std::make_shared<PersonClass>();
    person->Init();
    person->name = QStringLiteral("Lee");
    doctors.persons.push_back(person);
    doctors.numPersons = 1;
    EXPECT_FALSE(doctors.UpdateDatabase(QStringLiteral("Doctors")));
    // One message for the one event: what failed, on which server, why (42P01: PostgreSQL's
    // code for a table that does not exist), and that the connection was closed.
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->Texts()[0].startsWith(
        QStringLiteral("Saving the doctors list failed on the SQL server 127.0.0.1:%1 (database "
                       "VekDatabase): ")
            .arg(server->Port())))
        << answers->Texts()[0].toStdString();
    EXPECT_TRUE(answers->Texts()[0].contains(QStringLiteral("(42P01)")));
    EXPECT_EQ(answers->Texts()[0].count(QStringLiteral("42P01")), 1)
        << answers->Texts()[0].toStdString();
    EXPECT_TRUE(answers->Texts()[0].endsWith(
        QStringLiteral("The connection to the SQL server has been closed; connect again in the "
                       "Database pane of the Preferences.")));
    EXPECT_FALSE(gSQLServerConnected);
    EXPECT_TRUE(SessionGone(id));

    answers->messages.clear();
    std::optional<QSqlQuery> records;
    EXPECT_FALSE(MySQLSelect(QStringLiteral("Test"), QStringLiteral("SELECT 1"), records));
    EXPECT_FALSE(records.has_value());
    EXPECT_FALSE(MySQLExecute(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(DoDeleteDBRecord(QStringLiteral("Residents"), QStringLiteral("Lee")));
    EXPECT_TRUE(answers->messages.empty());

    // Connect in the pane makes the road usable again (and recreates the table).
    ASSERT_TRUE(ConnectRemote());
    EXPECT_TRUE(doctors.UpdateDatabase(QStringLiteral("Doctors")));
}

TEST_F(RemoteServer, FailedConnectKeepsTheLocalConnectionAndLocation)
{
    // A port that accepts connections and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const struct
    {
        const char *what;
        QString PrefsClass::*field;
        QString value;
        const char *messageStart;
    } cases[] = {
        {"wrong password", &PrefsClass::databasePassword, QStringLiteral("wrong"),
         "SQL server connection failed: "},
        {"silent port", &PrefsClass::databasePort, QString::number(silent.serverPort()),
         "SQL server connection failed: "},
        {"database name with a quote", &PrefsClass::databaseName, QStringLiteral("Vek'Database"),
         "SQL server connection failed: the database name \"Vek'Database\" may hold only"},
        {"database that does not exist", &PrefsClass::databaseName, QStringLiteral("NoSuchDb"),
         "SQL server connection failed: "},
        {"port that is not a number", &PrefsClass::databasePort, QStringLiteral("54x"),
         "SQL server connection failed: the port \"54x\" is not"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PrefsClass saved(*gPrefs);
        (*gPrefs).*c.field = c.value;
        gPrefs->databaseTimeOut = QStringLiteral("2");
        answers->messages.clear();
        EXPECT_FALSE(ConnectRemote());
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_TRUE(answers->Texts()[0].startsWith(QString::fromLatin1(c.messageStart)))
            << answers->Texts()[0].toStdString();
        // The password never appears in a message.
        EXPECT_FALSE(
            answers->Texts()[0].contains(QString::fromLatin1(PostgresTestServer::kPassword)));
        EXPECT_EQ(gPrefs->databaseLocation, 0);
        EXPECT_TRUE(gSQLConnected);
        EXPECT_FALSE(gSQLServerConnected);
        EXPECT_FALSE(::RemoteDatabaseExists());
        EXPECT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO Doctors (Name) VALUES (?)"),
                                 {QString::fromLatin1(c.what)}));
        *gPrefs = saved;
    }
}

TEST_F(RemoteServer, FailedReconnectKeepsTheRemoteConnectionInUse)
{
    ASSERT_TRUE(ConnectRemoteAfresh());
    const QString id = gConnectionID;
    gPrefs->databasePassword = QStringLiteral("wrong");
    EXPECT_FALSE(ResetDatabaseConnection());
    EXPECT_EQ(gConnectionID, id);
    EXPECT_TRUE(gSQLServerConnected);
    EXPECT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO Planners (Name) VALUES (?)"),
                             {QStringLiteral("Kim")}));
    // The settings of the connection in use come back (as after Cancel in the pane).
    PrefsClass shown(*gPrefs);
    ApplyDatabaseSettingsInUse(shown);
    EXPECT_EQ(shown.databasePassword, QString::fromLatin1(PostgresTestServer::kPassword));
    EXPECT_EQ(shown.databaseLocation, 1);

    // Back to the local file: the remote session is closed once the file is open.
    gPrefs->databaseLocation = 0;
    ASSERT_TRUE(ResetDatabaseConnection());
    EXPECT_TRUE(gSQLConnected);
    EXPECT_FALSE(gSQLServerConnected);
    EXPECT_TRUE(gConnectionID.isEmpty());
    EXPECT_TRUE(SessionGone(id));
}

TEST(RemoteTimeOut, WholeSecondsWithFifteenForNothingUsable)
{
    const struct
    {
        const char *text;
        int seconds;
    } cases[] = {{"20", 20}, {"2.5", 2}, {"2", 2},    {"1", 1},    {"0", 15},
                 {"-3", 15}, {"", 15},   {"abc", 15}, {"0.4", 15}, {" 7s", 7}};
    for (const auto &c : cases)
        EXPECT_EQ(RemoteTimeOutSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(PostgreSQLStatements, BlobBecomesByteaAndNothingElseChanges)
{
    EXPECT_EQ(PostgreSQLStatement(CreateSQLNamedValueTableMessage(QStringLiteral("FieldLabels"))),
              QStringLiteral("CREATE TABLE FieldLabels (Name varchar NOT NULL PRIMARY KEY, Value "
                             "varchar, Private bytea)"));
    const QString patients =
        PostgreSQLStatement(CreateSQLPatientsTableMessage(QStringLiteral("Patients")));
    EXPECT_EQ(patients.count(QStringLiteral("bytea")), 10); // Private, PqnFileImage, 8 courses
    EXPECT_FALSE(patients.contains(QStringLiteral("blob"), Qt::CaseInsensitive));
}

} // namespace

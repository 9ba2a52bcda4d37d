#include "core/DatabaseState.h"
#include "core/SettingsState.h"
#include "database/PostgresTestServer.h"
#include "support/Gestures.h"
#include "ui/prefs/PrefsTestSupport.h"

#include "database/DatabaseConnection.h"
#include "database/DatabaseStatements.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"
#include "platform/Locations.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Label.h"

#include "support/ListTextFit.h"

#include <QLineEdit>

namespace {

// The list panes served as the program serves them, a local database file and the "VekStaff"
// and "VekData" folders in a temporary folder beside the application, and the global lists
// empty. The local file is connected as at start-up.
class ListPanesTest : public PrefsWindowTest
{
protected:
    // Types the test cluster's address and login into the Database pane, as a user would.
    void TypeServerLogin(PrefWndw1 &w, const PostgresTestServer &server)
    {
        ShowPageOf(w, w.DatabaseConnectBtn());
        PasteOver(w.databaseHost(), QStringLiteral("127.0.0.1"));
        PasteOver(w.databasePort(), QString::number(server.Port()));
        PasteOver(w.databaseUsername(), QStringLiteral("tarsel"));
        PasteOver(w.databasePassword(), QString::fromLatin1(PostgresTestServer::kPassword));
    }

    void SetUp() override
    {
        PrefsWindowTest::SetUp();
        ASSERT_TRUE(beside.isValid());
        SetBesideApplicationFolder(beside.path());
        SetUserDataFolder(beside.path());
        QDir(beside.path()).mkpath(QStringLiteral("VekStaff"));
        QDir(beside.path()).mkpath(QStringLiteral("VekData"));
        savedDoctors = gDoctors;
        savedResidents = gResidents;
        savedPlanners = gPlanners;
        savedLabels = gFieldLabels;
        gDoctors = std::make_shared<PersonsListClass>();
        gResidents = std::make_shared<PersonsListClass>();
        gPlanners = std::make_shared<PersonsListClass>();
        gFieldLabels = std::make_shared<NamedValueListClass>();
        PrefWndw1::InstallListPanes();
        gSQLConnected = ConnectToLocalDatabase();
        ASSERT_TRUE(gSQLConnected);
    }

    void TearDown() override
    {
        window.reset();
        CloseRemoteDatabase();
        CloseLocalDatabase();
        gSQLConnected = gSQLServerConnected = false;
        gConnectionID.clear();
        gDoctors = savedDoctors;
        gResidents = savedResidents;
        gPlanners = savedPlanners;
        gFieldLabels = savedLabels;
        SetBesideApplicationFolder(QString());
        SetUserDataFolder(QString());
        PrefsWindowTest::TearDown();
    }

    QString StaffFile(const char *name) const
    {
        return QDir(beside.path()).filePath(QStringLiteral("VekStaff/") + QLatin1String(name));
    }

    static QByteArray ReadBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The names of the local table's rows, sorted.
    static QStringList TableNames(const char *table)
    {
        QStringList names;
        QSqlQuery query(LocalDatabase());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT Name FROM ") + QLatin1String(table)));
        while (query.next())
            names << query.value(0).toString();
        names.sort();
        return names;
    }

    static void InsertNames(const char *table, const QStringList &names)
    {
        for (const QString &name : names)
            ASSERT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                                         QStringLiteral(" (Name) VALUES (?)"),
                                     {name}));
    }

    static QStringList Column0(const ListBox *list)
    {
        QStringList texts;
        for (int row = 0; row < list->rowCount(); ++row)
            texts << (list->item(row, 0) ? list->item(row, 0)->text() : QString());
        return texts;
    }

    // Types `text` into the cell editor that Add opened and ends the edit with Return, which
    // closes the editor.
    static void TypeIntoEditor(ListBox *list, const QString &text)
    {
        gestures::TypeIntoListEditor(list, text);
        for (const QLineEdit *open : list->viewport()->findChildren<QLineEdit *>())
            EXPECT_FALSE(open->isVisible());
    }

    static int Selected(const ListBox *list)
    {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    QTemporaryDir beside;

private:
    std::shared_ptr<PersonsListClass> savedDoctors, savedResidents, savedPlanners;
    std::shared_ptr<NamedValueListClass> savedLabels;
};

// The names file as the list writes it.
const QByteArray kDoctorsFile = "Vek Names\n"
                                "// a list in the form NAME <tab> EMAIL(T or F) <tab> MAILDAYS "
                                "<tab> ADDRESS\n"
                                "Adams\tfalse\t23456\tadams@clinic.example\n";

// Table-backed doctors, Init (which makes the doctors file-backed), Save: the table's people
// never reach the file, since the refill reloaded the list from the file its flag now names.
TEST_F(ListPanesTest, RefillReloadsAListWhoseStoreChangedSoNoStoreGetsTheOthersList)
{
    WriteBytes(StaffFile("VekDoctors.txt"), kDoctorsFile);
    InsertNames("Doctors", {"Table-Only"});
    gPrefs->doctorsSQL = true;
    gSavePrefs->Copy(*gPrefs); // what Cancel goes back to
    LoadDoctors();
    PrefWndw1 &w = Open();
    EXPECT_EQ(Column0(w.doctorsList()), QStringList{"Table-Only"});
    EXPECT_TRUE(w.doctorsSQLCheckBox()->isChecked());
    EXPECT_FALSE(w.CopyDoctorsButton()->isEnabled());

    w.InitPrefsBtn()->click();
    EXPECT_FALSE(gPrefs->doctorsSQL);
    EXPECT_FALSE(w.doctorsSQLCheckBox()->isChecked());
    EXPECT_TRUE(w.CopyDoctorsButton()->isEnabled());
    EXPECT_EQ(Column0(w.doctorsList()), QStringList{"Adams"});
    w.DoctorsSaveBtn()->click();
    EXPECT_EQ(ReadBytes(StaffFile("VekDoctors.txt")), kDoctorsFile);
    EXPECT_EQ(TableNames("Doctors"), QStringList{"Table-Only"});
    EXPECT_EQ(answers->Texts().last(),
              QStringLiteral("The doctors list has been updated successfully."));

    // Cancel goes back to the table-backed list the same way.
    w.CancelBtn()->click();
    EXPECT_TRUE(gPrefs->doctorsSQL);
    EXPECT_TRUE(w.doctorsSQLCheckBox()->isChecked());
    EXPECT_EQ(Column0(w.doctorsList()), QStringList{"Table-Only"});
}

// A staff list shows every heading and entry whole: long names, schedules and addresses as a
// clinic keeps them widen their columns, and what no longer fits beside the others scrolls
// into view; on each of the three panes, and for a name typed into a new row.
TEST_F(ListPanesTest, StaffListsShowLongEntriesWhole)
{
    const QByteArray staff =
        "Vek Names\n"
        "// a list in the form NAME <tab> EMAIL(T or F) <tab> MAILDAYS <tab> ADDRESS\n"
        "Dr. Alexandra Montgomery-Whitfield\ttrue\t23456\t"
        "alexandra.montgomery-whitfield@radonc.example.org\n"
        "Prof. Bartholomew O'Sullivan-Lindqvist\tfalse\tMon Wed Fri\t"
        "b.osullivan-lindqvist@hospital.example.org\n"
        "Adams\tfalse\t23456\tadams@clinic.example\n";
    for (const char *file : {"VekDoctors.txt", "VekResidents.txt", "VekPlanners.txt"})
        WriteBytes(StaffFile(file), staff);
    LoadDoctors();
    LoadResidents();
    LoadPlanners();
    PrefWndw1 &w = Open();
    for (ListBox *list : {w.doctorsList(), w.residentsList(), w.plannersList()}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ShowPageOf(w, list);
        QApplication::processEvents();
        ASSERT_EQ(list->rowCount(), 3);
        const QStringList cut = CutListTexts(list);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        // The names widened their column; the check boxes kept theirs.
        EXPECT_GT(list->columnWidth(0), 100);
        EXPECT_EQ(list->columnWidth(1), 40);
        // The user may still widen a column by dragging its heading's edge.
        EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    }

    ShowPageOf(w, w.doctorsList());
    w.DoctorsAddBtn()->click();
    TypeIntoEditor(w.doctorsList(),
                   QStringLiteral("Dr. Maximiliana Featherstonehaugh-Vandenberghe"));
    QApplication::processEvents();
    const QStringList cut = CutListTexts(w.doctorsList());
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

TEST_F(ListPanesTest, StoreBoxStoresItsStateByKeyboardAndReloadsTheList)
{
    WriteBytes(StaffFile("VekDoctors.txt"), kDoctorsFile);
    InsertNames("Doctors", {"Table-Only"});
    LoadDoctors();
    PrefWndw1 &w = Open();
    ShowPageOf(w, w.doctorsSQLCheckBox());
    w.doctorsSQLCheckBox()->setFocus();
    KeyClick(w.doctorsSQLCheckBox(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(gPrefs->doctorsSQL);
    EXPECT_FALSE(w.CopyDoctorsButton()->isEnabled());
    EXPECT_EQ(Column0(w.doctorsList()), QStringList{"Table-Only"});
    w.doctorsSQLCheckBox()->click();
    EXPECT_FALSE(gPrefs->doctorsSQL);
    EXPECT_EQ(Column0(w.doctorsList()), QStringList{"Adams"});
    // A fill changes the box without touching the flag.
    gPrefs->doctorsSQL = true;
    w.UpdateSQLBtns();
    EXPECT_TRUE(gPrefs->doctorsSQL);
}

TEST_F(ListPanesTest, DeleteLeavesTheListOnlyWhenTheTableAgreed)
{
    InsertNames("Residents", {"O'Brien", "O'Brien, Jr", "Zhou"});
    gPrefs->residentsSQL = true;
    LoadResidents();
    PrefWndw1 &w = Open();
    ListBox *list = w.residentsList();
    ASSERT_EQ(Column0(list), (QStringList{"O'Brien", "O'Brien, Jr", "Zhou"}));

    // No selection: the message, nothing changes.
    list->clearSelection();
    w.ResidentsDeleteBtn()->click();
    EXPECT_EQ(answers->Texts(),
              QStringList{"You must first select (highlight) the item to be deleted."});

    // Yes: the row and exactly its table record go; the row above is selected.
    answers->questionAnswers = {0};
    list->selectRow(0);
    w.ResidentsDeleteBtn()->click();
    EXPECT_EQ(answers->questions.back().text,
              QStringLiteral("Delete this person from the SQL database as well?"));
    EXPECT_EQ(Column0(list), (QStringList{"O'Brien, Jr", "Zhou"}));
    EXPECT_EQ(Selected(list), -1);
    EXPECT_EQ(TableNames("Residents"), (QStringList{"O'Brien, Jr", "Zhou"}));

    // No: the row goes, the record stays.
    answers->questionAnswers = {1};
    list->selectRow(1);
    w.ResidentsDeleteBtn()->click();
    EXPECT_EQ(Column0(list), QStringList{"O'Brien, Jr"});
    EXPECT_EQ(Selected(list), 0);
    EXPECT_EQ(TableNames("Residents"), (QStringList{"O'Brien, Jr", "Zhou"}));

    // Yes while the deletion fails (no database): the row stays, and the user is told.
    gSQLConnected = false;
    answers->messages.clear();
    answers->questionAnswers = {0};
    list->selectRow(0);
    w.ResidentsDeleteBtn()->click();
    EXPECT_EQ(Column0(list), QStringList{"O'Brien, Jr"});
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.contains(QStringLiteral("could not be deleted")));
    gSQLConnected = true;
}

TEST_F(ListPanesTest, SaveLeavesBlankRowsOutAndCopyFillsTheTableOnly)
{
    PrefWndw1 &w = Open();
    ShowPageOf(w, w.plannersList());
    w.PlannersAddBtn()->click();
    ListBox *list = w.plannersList();
    ASSERT_EQ(list->rowCount(), 1);
    // The new row's name is open for typing; a second row stays blank.
    TypeIntoEditor(list, QStringLiteral("Nash"));
    list->SetCellCheck(0, 1, true);
    w.PlannersAddBtn()->click();
    TypeIntoEditor(list, QStringLiteral("  "));
    w.PlannersSaveBtn()->click();
    ASSERT_EQ(gPlanners->numPersons, 1);
    EXPECT_EQ(gPlanners->persons[0]->name, QStringLiteral("Nash"));
    EXPECT_TRUE(gPlanners->persons[0]->email);
    EXPECT_EQ(ReadBytes(StaffFile("VekPlanners.txt")),
              QByteArray("Vek Names\n// a list in the form NAME <tab> EMAIL(T or F) <tab> "
                         "MAILDAYS <tab> ADDRESS\nNash\ttrue\t\t\n"));

    w.CopyPlannersButton()->click();
    EXPECT_EQ(answers->Texts().last(),
              QStringLiteral("The planners list has been copied to the database table Planners."));
    EXPECT_EQ(TableNames("Planners"), QStringList{"Nash"});
    EXPECT_FALSE(gPrefs->plannersSQL);
    EXPECT_FALSE(w.plannersSQLCheckBox()->isChecked());
}

TEST_F(ListPanesTest, FieldLabelsMoveAndTheirButtonsFollowTheRowCount)
{
    PrefWndw1 &w = Open();
    ListBox *list = w.fieldLabelsList();
    ShowPageOf(w, list);
    const auto buttons = [&w]() {
        return QString::number(w.FieldLabelsDeleteBtn()->isEnabled()) +
               QString::number(w.FieldLabelsMoveUpBtn()->isEnabled()) +
               QString::number(w.FieldLabelsMoveDownBtn()->isEnabled());
    };
    EXPECT_EQ(buttons(), QStringLiteral("000"));
    w.FieldLabelsAddBtn()->click();
    TypeIntoEditor(list, QStringLiteral("AP"));
    EXPECT_EQ(buttons(), QStringLiteral("100"));
    w.FieldLabelsAddBtn()->click();
    TypeIntoEditor(list, QStringLiteral("LAT"));
    EXPECT_EQ(buttons(), QStringLiteral("111"));

    // Up on row 0 and Down on the last row change nothing; Up on row 1 swaps.
    list->selectRow(0);
    w.FieldLabelsMoveUpBtn()->click();
    list->selectRow(1);
    w.FieldLabelsMoveDownBtn()->click();
    EXPECT_EQ(Column0(list), (QStringList{"AP", "LAT"}));
    w.FieldLabelsMoveUpBtn()->click();
    EXPECT_EQ(Column0(list), (QStringList{"LAT", "AP"}));
    EXPECT_EQ(Selected(list), 0);
    w.FieldLabelsSaveBtn()->click();
    ASSERT_EQ(gFieldLabels->numItems, 2);
    EXPECT_EQ(gFieldLabels->items[0]->name, QStringLiteral("LAT"));
    EXPECT_EQ(gFieldLabels->items[1]->value, 0.0);
    EXPECT_EQ(answers->Texts().last(),
              QStringLiteral("The field labels list has been updated successfully."));
}

// Against the test cluster: Connect with location Remote shows our own session; a failed
// connect keeps the local file, its menu row and status; Cancel shows the connection in use.
TEST_F(ListPanesTest, DatabasePaneConnectsToTheServerAndKeepsTheOldConnectionOnFailure)
{
    PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->Admin(QStringLiteral("CREATE TABLE Doctors (Name varchar PRIMARY KEY, Email "
                                           "boolean, Maildays varchar, Address varchar, Mailsent "
                                           "timestamp, Private bytea)")),
              QString());
    ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Remote-Doc')")),
              QString());
    gPrefs->doctorsSQL = true;
    LoadDoctors();
    PrefWndw1 &w = Open();
    EXPECT_EQ(w.Connection()->text(), QStringLiteral("Local connection: VekDatabase.sqlite"));
    EXPECT_TRUE(Column0(w.doctorsList()).isEmpty());

    TypeServerLogin(w, *server);
    // A wrong location first: the menu row chosen by the user, the server unreachable.
    PasteOver(w.databasePort(), QStringLiteral("1"));
    w.DatabaseConnectBtn()->click();
    gPrefs->databaseLocation = 1;
    answers->messages.clear();
    w.DatabaseConnectBtn()->click();
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(
        answers->messages[0].text.startsWith(QStringLiteral("SQL server connection failed: ")));
    EXPECT_EQ(gPrefs->databaseLocation, 0);
    EXPECT_EQ(w.DatabaseMenu()->currentIndex(), 0);
    EXPECT_TRUE(gSQLConnected);
    EXPECT_EQ(w.Connection()->text(), QStringLiteral("Local connection: VekDatabase.sqlite"));

    PasteOver(w.databasePort(), QString::number(server->Port()));
    gPrefs->databaseLocation = 1;
    answers->messages.clear();
    w.DatabaseConnectBtn()->click();
    ASSERT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
    QStringList pid;
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE usename = "
                                           "'tarsel' AND pid <> pg_backend_pid() AND datname = "
                                           "'VekDatabase'"),
                            QStringLiteral("VekDatabase"), &pid),
              QString());
    ASSERT_EQ(pid.size(), 1);
    EXPECT_EQ(w.Connection()->text(),
              QStringLiteral("Remote connection: username = tarsel @ 127.0.0.1, ID = ") + pid[0]);
    EXPECT_EQ(w.DatabaseMenu()->currentIndex(), 1);
    // The table-backed doctors now come from the server.
    EXPECT_EQ(Column0(w.doctorsList()), QStringList{"Remote-Doc"});

    // Cancel restores the snapshot (location 0), then shows the connection in use.
    w.CancelBtn()->click();
    EXPECT_EQ(gPrefs->databaseLocation, 1);
    EXPECT_EQ(gPrefs->databasePort, QString::number(server->Port()));
    EXPECT_EQ(w.DatabaseMenu()->currentIndex(), 1);
    EXPECT_TRUE(w.Connection()->text().startsWith(QStringLiteral("Remote connection: ")));
    for (const QString &text : answers->Texts())
        EXPECT_FALSE(text.contains(QString::fromLatin1(PostgresTestServer::kPassword)));
}

// A statement that finds the server gone closes the connection, and the Database pane's status
// line says so at once, not only after the next Connect: it never shows the dead session's ID.
TEST_F(ListPanesTest, StatusLineShowsTheConnectionClosedByAFailedStatement)
{
    PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
    ASSERT_NE(server, nullptr);
    gPrefs->doctorsSQL = true;
    PrefWndw1 &w = Open();
    TypeServerLogin(w, *server);
    gPrefs->databaseLocation = 1;
    w.DatabaseConnectBtn()->click();
    ASSERT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
    ASSERT_TRUE(w.Connection()->text().startsWith(QStringLiteral("Remote connection: ")));

    // The server ends our session, as a restarted or stopped server does.
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM "
                                           "pg_stat_activity WHERE usename = 'tarsel' AND pid <> "
                                           "pg_backend_pid() AND datname = 'VekDatabase'"),
                            QStringLiteral("VekDatabase")),
              QString());
    answers->messages.clear();
    LoadDoctors();
    EXPECT_FALSE(gSQLServerConnected);
    EXPECT_EQ(w.Connection()->text(), QStringLiteral("No remote connection"));
    // One message, naming what failed.
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(answers->messages[0].text.startsWith(
        QStringLiteral("Reading the doctors list failed on the SQL server")));
}

// The server ends Tarsel's session under the window (as a stop or a restart does), and the save
// that meets it says the failure and that the connection was closed. Each later Save, Delete and
// Copy of a list pane then says why no database can be reached and the way back, as the main
// window's Learn does. Before, they said that no database was connected and to connect "first",
// as if none had ever been; that is still said while no connection was ever made.
TEST_F(ListPanesTest, PanesSayTheCauseOnceAnErrorClosedTheServerConnection)
{
    PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
    ASSERT_NE(server, nullptr);
    gPrefs->doctorsSQL = true;
    gPrefs->residentsSQL = true;
    PrefWndw1 &w = Open();
    TypeServerLogin(w, *server);
    gPrefs->databaseLocation = 1;
    answers->messages.clear();
    ShowPageOf(w, w.doctorsList());
    w.DoctorsSaveBtn()->click();
    EXPECT_EQ(answers->Texts(),
              QStringList{QStringLiteral("The doctors list was not saved: no database is "
                                         "connected. Connect in the Database pane first.")});

    w.DatabaseConnectBtn()->click();
    ASSERT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
    // A doctor to save, a resident to delete from the table, and a planner of the planners
    // file to copy.
    ShowPageOf(w, w.doctorsList());
    w.DoctorsAddBtn()->click();
    TypeIntoEditor(w.doctorsList(), QStringLiteral("Adams"));
    ShowPageOf(w, w.residentsList());
    w.ResidentsAddBtn()->click();
    TypeIntoEditor(w.residentsList(), QStringLiteral("Zhou"));
    // Saved, the resident is a row of its table: only such a row has a table row to delete.
    w.ResidentsSaveBtn()->click();
    ASSERT_EQ(answers->messages.back().text,
              QStringLiteral("The residents list has been updated successfully."));
    ShowPageOf(w, w.plannersList());
    w.PlannersAddBtn()->click();
    TypeIntoEditor(w.plannersList(), QStringLiteral("Nash"));
    ASSERT_EQ(server->EndSession(gConnectionID), QString());
    answers->messages.clear();

    ShowPageOf(w, w.doctorsList());
    w.DoctorsSaveBtn()->click();

    const QString serverName =
        QStringLiteral("the SQL server 127.0.0.1:%1 (database VekDatabase)").arg(server->Port());
    const QString closed = QStringLiteral("\n\nThe connection to the SQL server has been closed; "
                                          "connect again in the Database pane of the Preferences.");
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    const QString failure = answers->messages[0].text;
    const QString failed =
        QStringLiteral("Saving the doctors list failed on ") + serverName + QStringLiteral(": ");
    ASSERT_TRUE(failure.startsWith(failed)) << failure.toStdString();
    ASSERT_TRUE(failure.endsWith(closed)) << failure.toStdString();
    ASSERT_FALSE(gSQLServerConnected);
    // The server's reason, as the failure box gave it.
    QString reason = failure.mid(failed.size(), failure.size() - failed.size() - closed.size());
    if (reason.endsWith(u'.'))
        reason.chop(1);
    ASSERT_FALSE(reason.isEmpty());

    struct Case
    {
        const char *gesture;
        std::function<void()> make;
        QString notDone;
    } const cases[] = {
        {"Save",
         [&] {
             ShowPageOf(w, w.doctorsList());
             w.DoctorsSaveBtn()->click();
         },
         QStringLiteral("The doctors list was not saved")},
        {"Delete, Yes",
         [&] {
             ShowPageOf(w, w.residentsList());
             answers->questionAnswers = {0};
             w.residentsList()->selectRow(0);
             w.ResidentsDeleteBtn()->click();
         },
         QStringLiteral("\"Zhou\" could not be deleted from the residents list and stays in it")},
        {"Copy List to SQL",
         [&] {
             ShowPageOf(w, w.plannersList());
             w.CopyPlannersButton()->click();
         },
         QStringLiteral("The planners list was not copied to the database")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        answers->messages.clear();
        c.make();
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
        EXPECT_EQ(answers->messages[0].text.toStdString(),
                  (c.notDone + QStringLiteral(": the connection to ") + serverName +
                   QStringLiteral(" was closed after an error (") + reason +
                   QStringLiteral("); connect again in the Database pane of the Preferences."))
                      .toStdString());
    }
    EXPECT_EQ(Column0(w.residentsList()), QStringList{"Zhou"});
}

// The Database pane connects with what it shows: host, port, user and password typed and then
// "Remote" chosen in the menu reach the server at once. A failed choice keeps what was typed
// and says, in one message, which host and port failed and why.
TEST_F(ListPanesTest, ChoosingRemoteUsesTheTypedSettingsAndKeepsThemOnFailure)
{
    PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
    ASSERT_NE(server, nullptr);
    gPrefs->databaseTimeOut = QStringLiteral("3");
    PrefWndw1 &w = Open();
    ShowPageOf(w, w.DatabaseMenu());
    // Port 1 on this computer: nothing listens there.
    PasteOver(w.databaseHost(), QStringLiteral("127.0.0.1"));
    PasteOver(w.databasePort(), QStringLiteral("1"));
    PasteOver(w.databaseUsername(), QStringLiteral("tarsel"));
    PasteOver(w.databasePassword(), QString::fromLatin1(PostgresTestServer::kPassword));
    answers->messages.clear();
    w.DatabaseMenu()->setFocus();
    KeyClick(w.DatabaseMenu(), Qt::Key_Down);

    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    const QString failure = answers->messages[0].text;
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("SQL server connection failed: 127.0.0.1:1, database VekDatabase: ")))
        << failure.toStdString();
    EXPECT_FALSE(failure.endsWith(QStringLiteral("(0)"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(QString::fromLatin1(PostgresTestServer::kPassword)));
    EXPECT_EQ(w.databaseHost()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(w.databasePort()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.databaseUsername()->text(), QStringLiteral("tarsel"));
    EXPECT_EQ(w.databasePassword()->text(), QString::fromLatin1(PostgresTestServer::kPassword));
    EXPECT_EQ(gPrefs->databaseLocation, 0);
    EXPECT_EQ(w.DatabaseMenu()->currentIndex(), 0);
    EXPECT_TRUE(gSQLConnected);

    // The port mended, the first choice of Remote connects with it.
    PasteOver(w.databasePort(), QString::number(server->Port()));
    answers->messages.clear();
    w.DatabaseMenu()->setFocus();
    KeyClick(w.DatabaseMenu(), Qt::Key_Down);
    ASSERT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(w.DatabaseMenu()->currentIndex(), 1);
    EXPECT_EQ(gPrefs->databasePort, QString::number(server->Port()));
    // One message for the connect that made the tables.
    EXPECT_EQ(answers->Texts(),
              QStringList{QStringLiteral("Table Doctors created on remote server\nTable Residents "
                                         "created on remote server\nTable Planners created on "
                                         "remote server\nTable FieldLabels created on remote "
                                         "server\n\nOn the SQL server 127.0.0.1:%1 (database "
                                         "VekDatabase).")
                              .arg(server->Port())});
}

// In the pane, an edited name saves as a rename of its table row, a deleted row (Yes) leaves
// the table, and an added one joins it: the table then reads back as the list saved.
TEST_F(ListPanesTest, RenameInThePaneRenamesTheTableRow)
{
    InsertNames("Doctors", {"Adams", "Baker", "Clark"});
    gPrefs->doctorsSQL = true;
    LoadDoctors();
    PrefWndw1 &w = Open();
    ListBox *list = w.doctorsList();
    ShowPageOf(w, list);
    ASSERT_EQ(Column0(list), (QStringList{"Adams", "Baker", "Clark"}));
    list->item(1, 0)->setText(QStringLiteral("Baker-Lloyd"));
    answers->questionAnswers = {0};
    list->selectRow(2);
    w.DoctorDeleteBtn()->click();
    w.DoctorsAddBtn()->click();
    TypeIntoEditor(list, QStringLiteral("Dunn"));
    w.DoctorsSaveBtn()->click();
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back().text,
              QStringLiteral("The doctors list has been updated successfully."));
    EXPECT_EQ(TableNames("Doctors"), (QStringList{"Adams", "Baker-Lloyd", "Dunn"}));

    // A second edit of the renamed row renames it again, and nothing else changes.
    list->item(1, 0)->setText(QStringLiteral("Baker"));
    w.DoctorsSaveBtn()->click();
    EXPECT_EQ(TableNames("Doctors"), (QStringList{"Adams", "Baker", "Dunn"}));
    LoadDoctors();
    QStringList names;
    for (const auto &person : gDoctors->persons)
        names << person->name;
    names.sort();
    EXPECT_EQ(names, (QStringList{"Adams", "Baker", "Dunn"}));
}

// Two rows that exchange their names keep each its own cells: each table row is renamed, none
// meets the name the other is giving up. Before, the save was refused in the database's words
// ("UNIQUE constraint failed").
TEST_F(ListPanesTest, NamesExchangedBetweenRowsAreSaved)
{
    ASSERT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO Doctors (Name, Address) VALUES "
                                            "('Adams', 'a@x'), ('Baker', 'b@x')")));
    gPrefs->doctorsSQL = true;
    LoadDoctors();
    PrefWndw1 &w = Open();
    ListBox *list = w.doctorsList();
    ShowPageOf(w, list);
    ASSERT_EQ(Column0(list), (QStringList{"Adams", "Baker"}));
    list->item(0, 0)->setText(QStringLiteral("Baker"));
    list->item(1, 0)->setText(QStringLiteral("Adams"));
    w.DoctorsSaveBtn()->click();
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back().text,
              QStringLiteral("The doctors list has been updated successfully."));
    QStringList rows;
    QSqlQuery query(LocalDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT Name, Address FROM Doctors ORDER BY Name")));
    while (query.next())
        rows << query.value(0).toString() + u'|' + query.value(1).toString();
    EXPECT_EQ(rows, (QStringList{"Adams|b@x", "Baker|a@x"}));
}

TEST_F(ListPanesTest, BrowseStoresTheChosenFileAndCancelChangesNothing)
{
    PrefWndw1 &w = Open();
    const QString chosen = QDir(beside.path()).filePath(QStringLiteral("Other.sqlite"));
    answers->fileAnswers = {QString(), chosen};
    w.databaseBrowseBtn()->click();
    EXPECT_TRUE(gPrefs->databaseFile.isEmpty());
    w.databaseBrowseBtn()->click();
    EXPECT_EQ(gPrefs->databaseFile, chosen);
    EXPECT_EQ(w.databaseFile()->Text(), chosen);
    ASSERT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_EQ(answers->fileDialogs[0].filters, QStringList{"SQLite databases (*.sqlite)"});
    // Connect opens the new file; the status line names it.
    w.DatabaseConnectBtn()->click();
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(w.Connection()->text(), QStringLiteral("Local connection: Other.sqlite"));
}

} // namespace

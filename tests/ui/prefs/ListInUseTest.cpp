// The list a pane shows is the list in use: the main window's Learn and the Preferences' field
// labels pane, driven as a user drives them, on each store of the list (its file, the local
// database, the PostgreSQL server).

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/DatabaseStatements.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "database/PostgresTestServer.h"
#include "database/StaffListLoading.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/main/VekWndw.h"
#include "ui/prefs/PrefWndw1.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

// The sample world with the main window open, the list panes served as the program serves
// them, the user's folders of the test's own.
class ListInUse : public SampleWorldTest
{
protected:
    ListInUse() : SampleWorldTest(UserFolders::Beside::Own) {}
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        PrefWndw1::InstallListPanes();
        window = std::make_unique<VekWndw>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete PrefWndw1::Existing();
        PrefWndw1::ListPanes() = {};
        window.reset();
        CloseRemoteDatabase();
        CloseLocalDatabase();
        gSQLConnected = gSQLServerConnected = false;
        gConnectionID.clear();
        SampleWorldTest::TearDown();
    }

    void InPreferences(const std::function<void(PrefWndw1 &)> &script)
    {
        RunPreferences(window.get(), script);
    }

    static void ShowLabelsPane(PrefWndw1 &prefs)
    {
        for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
            if (prefs.PagePanel1()->Page(page)->isAncestorOf(prefs.fieldLabelsList()))
                prefs.PagePanel1()->SetValue(page);
        QApplication::processEvents();
    }

    static QStringList Rows(const ListBox *list)
    {
        QStringList texts;
        for (int row = 0; row < list->rowCount(); ++row)
            texts << (list->item(row, 0) ? list->item(row, 0)->text() : QString());
        return texts;
    }

    static QStringList InUse()
    {
        QStringList names;
        for (const auto &item : gFieldLabels->items)
            names << item->name;
        return names;
    }

    // The labels as their store holds them, read anew as the next start reads them.
    static QStringList Stored()
    {
        NamedValueListClass fresh;
        fresh.Load(QStringLiteral("VekFieldLabels.txt"), gPrefs->fieldLabelsSQL,
                   QString::fromLatin1(kFieldLabelsTable));
        QStringList names;
        for (const auto &item : fresh.items)
            names << item->name;
        names.sort();
        return names;
    }

    void Learn(const QString &label)
    {
        Type(window->fieldName(), label);
        Click(window->LearnButton());
    }

    // Keeps the labels on the PostgreSQL test server, in fresh tables, connected to it.
    PostgresTestServer *LabelsOnTheServer()
    {
        PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
        if (!server)
            return nullptr;
        server->SetServerPrefs(*gPrefs);
        gPrefs->databaseLocation = 1;
        gPrefs->fieldLabelsSQL = true;
        if (!ResetDatabaseConnection() || !gSQLServerConnected) {
            ADD_FAILURE() << answers->Texts().join(u'\n').toStdString();
            return nullptr;
        }
        return server;
    }

    // Where a test keeps the labels: their file, the local database, the server.
    enum class Store { File, LocalDatabase, Server };
    static constexpr Store kStores[] = {Store::File, Store::LocalDatabase, Store::Server};
    static constexpr Store kTables[] = {Store::LocalDatabase, Store::Server};
    static const char *StoreName(Store store)
    {
        return store == Store::File ? "file" : store == Store::Server ? "server" : "local database";
    }

    // An empty list of labels kept in `store`, connected to it.
    bool KeepLabelsIn(Store store)
    {
        gFieldLabels->Init();
        switch (store) {
        case Store::File:
            return true;
        case Store::LocalDatabase:
            gPrefs->fieldLabelsSQL = true;
            gSQLConnected = ConnectToLocalDatabase();
            return gSQLConnected && MySQLExecute(QStringLiteral("DELETE FROM FieldLabels"));
        case Store::Server:
            return LabelsOnTheServer() != nullptr;
        }
        return false;
    }

    // Back to the labels' file, no database connected, no file, no Preferences window.
    void LeaveStore()
    {
        delete PrefWndw1::Existing();
        CloseRemoteDatabase();
        CloseLocalDatabase();
        gSQLConnected = gSQLServerConnected = false;
        gPrefs->databaseLocation = 0;
        gPrefs->fieldLabelsSQL = false;
        gFieldLabels->Init();
        QFile::remove(
            QDir(UserDataFolderPath()).filePath(QStringLiteral("VekData/VekFieldLabels.txt")));
    }

    QString LastMessage()
    {
        return answers->messages.empty() ? QString() : answers->messages.back().text;
    }

    static QStringList Sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    static void ShowPaneOf(PrefWndw1 &prefs, QWidget *control)
    {
        for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
            if (prefs.PagePanel1()->Page(page)->isAncestorOf(control))
                prefs.PagePanel1()->SetValue(page);
        QApplication::processEvents();
    }

    // A staff pane's rows as "name|flag|schedule|address", sorted.
    static QStringList StaffRows(const ListBox *list)
    {
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << (column == 1 ? (list->CellCheck(row, 1) ? QStringLiteral("on")
                                                                 : QStringLiteral("off"))
                          : list->item(row, column) ? list->item(row, column)->text()
                                                    : QString());
            rows << cells.join(u'|');
        }
        rows.sort();
        return rows;
    }

    // The pane's row whose address is `address`; -1 when none.
    static int RowOfAddress(const ListBox *list, const QString &address)
    {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 3) && list->item(row, 3)->text() == address)
                return row;
        return -1;
    }

    // The labels as their store holds them, "name value", sorted.
    static QStringList StoredValues()
    {
        NamedValueListClass fresh;
        fresh.Load(QStringLiteral("VekFieldLabels.txt"), gPrefs->fieldLabelsSQL,
                   QString::fromLatin1(kFieldLabelsTable));
        QStringList labels;
        for (const auto &item : fresh.items)
            labels << item->name + u' ' + QString::number(item->value);
        labels.sort();
        return labels;
    }

    // Another user, on a connection of its own to the database of `store`, runs `statement`.
    static void OtherUser(Store store, const QString &statement)
    {
        const QString name = QStringLiteral("OtherUser");
        {
            QSqlDatabase other;
            if (store == Store::Server) {
                QString error;
                PostgresTestServer *server = PostgresTestServer::Get(error);
                ASSERT_NE(server, nullptr) << error.toStdString();
                other = server->Open(name);
            } else {
                other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                other.setDatabaseName(LocalDatabase().databaseName());
                other.open();
            }
            ASSERT_TRUE(other.isOpen());
            QSqlQuery query(other);
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The doctors as the table of `store` holds them: "name|flag|schedule|address|mail date".
    static QStringList StoredDoctors(Store store)
    {
        const QString select =
            QStringLiteral("SELECT Name, Email, Maildays, Address, Mailsent FROM Doctors");
        QStringList rows;
        const QString name = QStringLiteral("DoctorsReader");
        {
            QSqlDatabase reader;
            if (store == Store::Server) {
                QString error;
                reader = PostgresTestServer::Get(error)->Open(name);
            } else {
                reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                reader.setDatabaseName(LocalDatabase().databaseName());
                reader.open();
            }
            QSqlQuery query(reader);
            EXPECT_TRUE(query.exec(select));
            while (query.next())
                rows << QStringList{query.value(0).toString(),
                                    query.value(1).toBool() ? QStringLiteral("on")
                                                            : QStringLiteral("off"),
                                    query.value(2).toString(), query.value(3).toString(),
                                    query.value(4).toDateTime().date().toString(Qt::ISODate)}
                            .join(u'|');
        }
        QSqlDatabase::removeDatabase(name);
        rows.sort();
        return rows;
    }

    // Doctors kept in the table of `store` (connected), holding `doctors` ("name, address").
    bool KeepDoctorsIn(Store store)
    {
        if (!KeepLabelsIn(store))
            return false;
        gPrefs->doctorsSQL = true;
        if (store == Store::Server)
            OtherUser(store, QStringLiteral("DELETE FROM Doctors"));
        else if (!MySQLExecute(QStringLiteral("DELETE FROM Doctors")))
            return false;
        OtherUser(store, QStringLiteral("INSERT INTO Doctors (Name, Email, Maildays, Address, "
                                        "Mailsent) VALUES ('Dr Keep', false, '', "
                                        "'keep@x.invalid', '2026-03-01 08:00:00')"));
        LoadDoctors();
        return gDoctors->numPersons == 1;
    }

    ScriptedAnswerer::Scope answers;
    std::unique_ptr<VekWndw> window;
};

// Preferences, Field labels: Add "First Label", Save (or Copy List to SQL), OK; the main window
// learns "Learnt Later"; the Preferences again show both, and a Save keeps both in the list in
// use, the store and the main window's menu. Before, the pane showed only "First Label" and its
// Save deleted "Learnt Later" from store and menu, "updated successfully".
TEST_F(ListInUse, APaneShownAgainShowsWhatWasLearntMeanwhile)
{
    struct Case
    {
        const char *store;
        std::function<bool()> keep; // puts the labels in their store
        bool copy;                  // the first gesture is Copy List to SQL
    } const cases[] = {
        {"file", [] { return true; }, false},
        {"local database",
         [] {
             gPrefs->fieldLabelsSQL = true;
             gSQLConnected = ConnectToLocalDatabase();
             return gSQLConnected;
         },
         false},
        {"server", [this] { return LabelsOnTheServer() != nullptr; }, false},
        {"file, copied to the local database",
         [] {
             gSQLConnected = ConnectToLocalDatabase();
             return gSQLConnected;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.store);
        gFieldLabels->Init();
        gPrefs->fieldLabelsSQL = false;
        ASSERT_TRUE(c.keep());
        InPreferences([&](PrefWndw1 &prefs) {
            ShowLabelsPane(prefs);
            Click(prefs.FieldLabelsAddBtn());
            TypeIntoListEditor(prefs.fieldLabelsList(), QStringLiteral("First Label"));
            Click(c.copy ? static_cast<QAbstractButton *>(prefs.CopyFieldLabelsButton())
                         : prefs.FieldLabelsSaveBtn());
        });
        answers->messages.clear();
        Learn(QStringLiteral("Learnt Later"));
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();

        InPreferences([&](PrefWndw1 &prefs) {
            ShowLabelsPane(prefs);
            EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"First Label", "Learnt Later"}));
            Click(prefs.FieldLabelsSaveBtn());
        });
        ASSERT_FALSE(answers->messages.empty());
        EXPECT_EQ(answers->messages.back().text,
                  QStringLiteral("The field labels list has been updated successfully."));
        EXPECT_EQ(InUse(), (QStringList{"First Label", "Learnt Later"}));
        EXPECT_EQ(Stored(), (QStringList{"First Label", "Learnt Later"}));

        delete PrefWndw1::Existing();
        CloseRemoteDatabase();
        CloseLocalDatabase();
        gSQLConnected = gSQLServerConnected = false;
        gPrefs->databaseLocation = 0;
        QFile::remove(
            QDir(UserDataFolderPath()).filePath(QStringLiteral("VekData/VekFieldLabels.txt")));
    }
}

// On the server: a label deleted in the pane (Yes) leaves the list in use at once, so OK
// without Save and the next Learn of another label leave it deleted. Before, the Learn wrote
// the whole list and put the label back, without a word.
TEST_F(ListInUse, ALabelDeletedWithYesStaysDeletedAfterTheNextLearn)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    Learn(QStringLiteral("Old Label"));
    Learn(QStringLiteral("Kept"));
    InPreferences([&](PrefWndw1 &prefs) {
        ShowLabelsPane(prefs);
        ASSERT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"Old Label", "Kept"}));
        ClickListRow(prefs.fieldLabelsList(), 0);
        answers->questionAnswers = {0};
        Click(prefs.FieldLabelsDeleteBtn());
        EXPECT_EQ(answers->questions.back().text,
                  QStringLiteral("Delete this field label from the SQL database as well?"));
        EXPECT_EQ(InUse(), QStringList{"Kept"});
    });
    Learn(QStringLiteral("Another"));

    EXPECT_EQ(InUse(), (QStringList{"Kept", "Another"}));
    EXPECT_EQ(Stored(), (QStringList{"Another", "Kept"}));
    InPreferences([&](PrefWndw1 &prefs) {
        ShowLabelsPane(prefs);
        EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"Kept", "Another"}));
    });
}

// A label learnt while the server is down was "added to the list for this session but could
// not be saved": the next Connect in the Database pane keeps it in the list and the pane.
// Before, the Connect dropped it, without a word.
TEST_F(ListInUse, ALabelKeptForTheSessionOutlivesTheNextConnect)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    Learn(QStringLiteral("Saved"));
    ASSERT_EQ(server->EndSession(gConnectionID), QString());
    answers->messages.clear();
    Learn(QStringLiteral("Boost 2"));
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back().text,
              QStringLiteral("The label Boost 2 was added to the list for this session but could "
                             "not be saved."));

    InPreferences([&](PrefWndw1 &prefs) {
        Click(prefs.DatabaseConnectBtn());
        EXPECT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
        ShowLabelsPane(prefs);
        EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"Saved", "Boost 2"}));
    });
    EXPECT_EQ(InUse(), (QStringList{"Saved", "Boost 2"}));
}

// Two users of the shared server: X (a connection of its own) deletes a label and a doctor, as
// its Delete (Yes) does; Y's next Learn and Y's Doctors pane Save leave both deleted, and write
// Y's own label and doctor. Before, each wrote Y's whole list: both rows came back, no one told.
TEST_F(ListInUse, AnotherUsersDeletionsStayDeleted)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    gPrefs->doctorsSQL = true;
    ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Adams'), "
                                           "('Gone')")),
              QString());
    ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES ('AP', "
                                           "'0'), ('Old', '0')")),
              QString());
    LoadDoctors();
    LoadFieldLabels();
    InPreferences([&](PrefWndw1 &prefs) {
        ShowLabelsPane(prefs);
        EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"AP", "Old"}));
    });

    {
        QSqlDatabase x = server->Open(QStringLiteral("UserX"));
        ASSERT_TRUE(x.isOpen());
        QSqlQuery query(x);
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM FieldLabels WHERE Name = 'Old'")));
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM Doctors WHERE Name = 'Gone'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("UserX"));

    Learn(QStringLiteral("Boost"));
    InPreferences([&](PrefWndw1 &prefs) {
        for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
            if (prefs.PagePanel1()->Page(page)->isAncestorOf(prefs.doctorsList()))
                prefs.PagePanel1()->SetValue(page);
        Click(prefs.DoctorsAddBtn());
        TypeIntoListEditor(prefs.doctorsList(), QStringLiteral("Dunn"));
        Click(prefs.DoctorsSaveBtn());
    });

    QStringList labels, doctors;
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name FROM FieldLabels ORDER BY Name"),
                            QString::fromLatin1(PostgresTestServer::kDatabase), &labels),
              QString());
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name FROM Doctors ORDER BY Name"),
                            QString::fromLatin1(PostgresTestServer::kDatabase), &doctors),
              QString());
    EXPECT_EQ(labels, (QStringList{"AP", "Boost"}));
    EXPECT_EQ(doctors, (QStringList{"Adams", "Dunn"}));
}

// Preferences, Field labels: "Old" (value 3) renamed "Clash" (or "PANE CASE"), OK without Save;
// the main window learns "Clash" (or "pane case"); the Preferences again show the user's row and
// the label learnt, each its own, and Save is refused naming the name listed twice: nothing is
// written, "Old" keeps its value. Renamed "Right Lat", the user's row saves with the value 3 it
// held, beside the label learnt. Before, the user's row became the label learnt: "Clash 0" in
// every store, the value 3 lost, "updated successfully" (and earlier still, the file held
// "Clash" twice, the databases refused the save in their own words).
TEST_F(ListInUse, ARowRenamedOntoANameLearntMeanwhileIsRefusedAndKeepsItsValue)
{
    const struct
    {
        const char *typed;
        const char *learnt;
    } renames[] = {{"Clash", "Clash"}, {"PANE CASE", "pane case"}};
    for (Store store : kStores) {
        for (const auto &rename : renames) {
            SCOPED_TRACE(std::string(StoreName(store)) + ", " + rename.typed);
            const QString typed = QString::fromLatin1(rename.typed);
            const QString learnt = QString::fromLatin1(rename.learnt);
            ASSERT_TRUE(KeepLabelsIn(store));
            Learn(QStringLiteral("Old"));
            Learn(QStringLiteral("Kept"));
            gFieldLabels->items[0]->value = 3;
            ASSERT_TRUE(SaveFieldLabels());
            InPreferences([&](PrefWndw1 &prefs) {
                ShowLabelsPane(prefs);
                ASSERT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"Old", "Kept"}));
                RetypeListCell(prefs.fieldLabelsList(), 0, 0, typed);
            });
            answers->messages.clear();
            Learn(learnt);
            EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();

            InPreferences([&](PrefWndw1 &prefs) {
                ShowLabelsPane(prefs);
                EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{typed, "Kept", learnt}));
                Click(prefs.FieldLabelsSaveBtn());
                EXPECT_EQ(LastMessage(), QStringLiteral("The field labels list was not saved: \"") +
                                             typed +
                                             QStringLiteral("\" is in it twice (letter case is "
                                                            "not told apart)."))
                    << answers->Texts().join(u'\n').toStdString();
                EXPECT_EQ(InUse(), (QStringList{"Old", "Kept", learnt}));
                EXPECT_EQ(StoredValues(), Sorted({"Old 3", "Kept 0", learnt + " 0"}));

                RetypeListCell(prefs.fieldLabelsList(), 0, 0, QStringLiteral("Right Lat"));
                Click(prefs.FieldLabelsSaveBtn());
            });
            EXPECT_EQ(LastMessage(),
                      QStringLiteral("The field labels list has been updated successfully."))
                << answers->Texts().join(u'\n').toStdString();
            EXPECT_EQ(InUse(), (QStringList{"Right Lat", "Kept", learnt}));
            EXPECT_EQ(StoredValues(), Sorted({"Right Lat 3", "Kept 0", learnt + " 0"}));
            LeaveStore();
        }
    }
}

// A name the list holds typed again in the pane (a row added or renamed onto it, letter case
// aside) is refused by Save with a sentence naming it: nothing is saved, the rows stay as typed
// and the server's session stays open. On the server a rename onto a name another user saved
// meanwhile is refused so too. Before, the file listed the name twice, "updated successfully";
// the databases refused it in their own words ("UNIQUE constraint failed"), the server closing
// the session.
TEST_F(ListInUse, ANameTheListHoldsIsRefusedInThePaneWithASentence)
{
    const QString twice = QStringLiteral(
        "The field labels list was not saved: \"AP\" is in it twice (letter case is not told "
        "apart).");
    for (Store store : kStores) {
        for (bool added : {true, false}) {
            SCOPED_TRACE(std::string(StoreName(store)) + (added ? ", added" : ", renamed"));
            ASSERT_TRUE(KeepLabelsIn(store));
            Learn(QStringLiteral("AP"));
            Learn(QStringLiteral("LAT"));
            answers->messages.clear();
            InPreferences([&](PrefWndw1 &prefs) {
                ShowLabelsPane(prefs);
                if (added) {
                    Click(prefs.FieldLabelsAddBtn());
                    TypeIntoListEditor(prefs.fieldLabelsList(), QStringLiteral("ap"));
                } else {
                    RetypeListCell(prefs.fieldLabelsList(), 1, 0, QStringLiteral("ap"));
                }
                Click(prefs.FieldLabelsSaveBtn());
                EXPECT_EQ(LastMessage(), twice) << answers->Texts().join(u'\n').toStdString();
                EXPECT_EQ(Rows(prefs.fieldLabelsList()),
                          (added ? QStringList{"AP", "LAT", "ap"} : QStringList{"AP", "ap"}));
            });
            EXPECT_EQ(Stored(), (QStringList{"AP", "LAT"}));
            if (store == Store::Server) {
                EXPECT_TRUE(gSQLServerConnected);
            }
            LeaveStore();
        }
    }

    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    Learn(QStringLiteral("AP"));
    Learn(QStringLiteral("LAT"));
    ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                           "('New', '0')")),
              QString());
    answers->messages.clear();
    InPreferences([&](PrefWndw1 &prefs) {
        ShowLabelsPane(prefs);
        RetypeListCell(prefs.fieldLabelsList(), 1, 0, QStringLiteral("new"));
        Click(prefs.FieldLabelsSaveBtn());
        EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"AP", "new"}));
    });
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The field labels list was not saved: its table already holds "
                             "\"New\", which the list did not hold when it was read."));
    EXPECT_TRUE(gSQLServerConnected);
    EXPECT_EQ(Stored(), (QStringList{"AP", "LAT", "New"}));
}

// A Connect in the Database pane reads the lists anew and keeps the rows the user changed and
// did not save: a renamed row is still a rename of its table row, an added row still added.
// Before, the Connect showed the table as it was, the user's rows gone without a word.
TEST_F(ListInUse, AConnectKeepsThePanesUnsavedRows)
{
    ASSERT_NE(LabelsOnTheServer(), nullptr);
    Learn(QStringLiteral("Old"));
    Learn(QStringLiteral("Kept"));
    InPreferences([&](PrefWndw1 &prefs) {
        ShowLabelsPane(prefs);
        RetypeListCell(prefs.fieldLabelsList(), 0, 0, QStringLiteral("Renamed"));
        Click(prefs.FieldLabelsAddBtn());
        TypeIntoListEditor(prefs.fieldLabelsList(), QStringLiteral("Added"));
        Click(prefs.DatabaseConnectBtn());
        ASSERT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
        ShowLabelsPane(prefs);
        EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"Renamed", "Kept", "Added"}));
        Click(prefs.FieldLabelsSaveBtn());
    });
    EXPECT_EQ(LastMessage(),
              QStringLiteral("The field labels list has been updated successfully."));
    EXPECT_EQ(Stored(), (QStringList{"Added", "Kept", "Renamed"}));
}

// A label learnt while the server was down ("added to the list for this session but could not
// be saved") is written by the pane's next Save once connected; added again in the pane, it is
// refused as a name the list holds. Before, the Save said "updated successfully" and wrote
// nothing, and the label added again was saved and listed twice.
TEST_F(ListInUse, ALabelKeptForTheSessionIsWrittenByTheNextSave)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    Learn(QStringLiteral("Saved"));
    ASSERT_EQ(server->EndSession(gConnectionID), QString());
    Learn(QStringLiteral("Boost 2"));
    answers->messages.clear();
    InPreferences([&](PrefWndw1 &prefs) {
        Click(prefs.DatabaseConnectBtn());
        ASSERT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
        ShowLabelsPane(prefs);
        Click(prefs.FieldLabelsSaveBtn());
    });
    EXPECT_EQ(LastMessage(),
              QStringLiteral("The field labels list has been updated successfully."));
    EXPECT_EQ(Stored(), (QStringList{"Boost 2", "Saved"}));

    InPreferences([&](PrefWndw1 &prefs) {
        ShowLabelsPane(prefs);
        Click(prefs.FieldLabelsAddBtn());
        TypeIntoListEditor(prefs.fieldLabelsList(), QStringLiteral("boost 2"));
        Click(prefs.FieldLabelsSaveBtn());
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("The field labels list was not saved: \"Boost 2\" is "
                                            "in it twice (letter case is not told apart)."));
    EXPECT_EQ(InUse(), (QStringList{"Saved", "Boost 2"}));
    EXPECT_EQ(Stored(), (QStringList{"Boost 2", "Saved"}));
}

// A stored label whose name the user cleared in its cell, OK: the Preferences again show the
// row, blank, and Save deletes it as Delete does, asking for a table whether its row goes too
// (a file asks nothing, as Delete does not). Before, the row was gone from sight and the next
// Save deleted the table's row without the question.
TEST_F(ListInUse, AClearedNameStaysInSightAndItsDeletionIsAskedAsDeleteAsks)
{
    const struct
    {
        Store store;
        int answer; // to the question; -1: none asked
        QStringList stored;
    } cases[] = {
        {Store::File, -1, {"Kept"}},
        {Store::LocalDatabase, 0, {"Kept"}},
        {Store::LocalDatabase, 1, {"Kept", "Old"}},
        {Store::Server, 0, {"Kept"}},
        {Store::Server, 1, {"Kept", "Old"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(StoreName(c.store)) + ", answer " + std::to_string(c.answer));
        ASSERT_TRUE(KeepLabelsIn(c.store));
        Learn(QStringLiteral("Old"));
        Learn(QStringLiteral("Kept"));
        InPreferences([&](PrefWndw1 &prefs) {
            ShowLabelsPane(prefs);
            RetypeListCell(prefs.fieldLabelsList(), 0, 0, QString());
        });
        answers->questions.clear();
        InPreferences([&](PrefWndw1 &prefs) {
            ShowLabelsPane(prefs);
            EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"", "Kept"}));
            if (c.answer >= 0)
                answers->questionAnswers = {c.answer};
            Click(prefs.FieldLabelsSaveBtn());
            EXPECT_EQ(Rows(prefs.fieldLabelsList()), QStringList{"Kept"});
        });
        if (c.answer < 0) {
            EXPECT_TRUE(answers->questions.empty());
        } else {
            ASSERT_EQ(answers->questions.size(), 1u);
            EXPECT_EQ(answers->questions[0].text,
                      QStringLiteral("Delete this field label from the SQL database as well?"));
            EXPECT_EQ(answers->questions[0].explanation,
                      QStringLiteral("The name \"Old\" was cleared in its row; the row is "
                                     "deleted."));
        }
        EXPECT_EQ(LastMessage(),
                  QStringLiteral("The field labels list has been updated successfully."));
        EXPECT_EQ(InUse(), QStringList{"Kept"});
        EXPECT_EQ(Stored(), c.stored);
        LeaveStore();
    }
}

// Two users of the server change one doctor: X (a connection of its own) the address, then Y,
// from the list it read before, the mail days. Y's Save writes the cell Y changed and leaves
// X's address and the Mailsent Y never showed as the table holds them. Before, Y wrote its whole
// row: X's address was the old one again, no one told, and Mailsent became 1904-01-01.
TEST_F(ListInUse, ASaveWritesTheCellsTheUserChangedAndLeavesTheOthers)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    gPrefs->doctorsSQL = true;
    ASSERT_EQ(server->Admin(QStringLiteral(
                  "INSERT INTO Doctors (Name, Email, Maildays, Address, Mailsent) VALUES "
                  "('Dr Keep', true, '23456', 'keep@old.example', '2026-03-01 08:00:00')")),
              QString());
    LoadDoctors();
    {
        QSqlDatabase x = server->Open(QStringLiteral("UserX"));
        ASSERT_TRUE(x.isOpen());
        QSqlQuery query(x);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "UPDATE Doctors SET Address = 'keep@new.example' WHERE Name = 'Dr Keep'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("UserX"));

    InPreferences([&](PrefWndw1 &prefs) {
        for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
            if (prefs.PagePanel1()->Page(page)->isAncestorOf(prefs.doctorsList()))
                prefs.PagePanel1()->SetValue(page);
        ASSERT_EQ(prefs.doctorsList()->rowCount(), 1);
        RetypeListCell(prefs.doctorsList(), 0, 2, QStringLiteral("246"));
        Click(prefs.DoctorsSaveBtn());
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("The doctors list has been updated successfully."));
    QStringList row;
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name || '|' || Maildays || '|' || Address || "
                                           "'|' || Mailsent FROM Doctors"),
                            QString::fromLatin1(PostgresTestServer::kDatabase), &row),
              QString());
    EXPECT_EQ(row, QStringList{"Dr Keep|246|keep@new.example|2026-03-01 08:00:00"});
}

// Doctors on the server or the local database: "Dr Keep" saved. Y renames it "Dr W" (or adds a
// row "Dr W"), no Save; another user saves Dr W (Email on, Friday, w@x.invalid, mail sent
// 2025-01-01). Y's Save is refused with the sentence; after the Connect it advises, the pane
// shows Y's row as Y left it and the other user's row as the table holds it, and Save says the
// name is in the list twice; Y's row renamed "Dr Y" saves, the other user's row untouched.
// Before, after the Connect Y's row became the other user's: the table held "Dr W|off||
// keep@x.invalid|2025-01-01", "updated successfully", the other user's flag, days and address
// gone. Without a Connect an added "Dr W" was written into the other user's row.
TEST_F(ListInUse, ARowNamedAsAnotherUsersRowIsRefusedBeforeAndAfterAConnect)
{
    const QString heldBy = QStringLiteral(
        "The doctors list was not saved: its table already holds \"Dr W\", which the list did not "
        "hold when it was read.");
    for (Store store : kTables) {
        for (bool added : {false, true}) {
            SCOPED_TRACE(std::string(StoreName(store)) + (added ? ", added" : ", renamed"));
            ASSERT_TRUE(KeepDoctorsIn(store));
            const QString own =
                added ? QStringLiteral("q@x.invalid") : QStringLiteral("keep@x.invalid");
            answers->messages.clear();
            InPreferences([&](PrefWndw1 &prefs) {
                ListBox *list = prefs.doctorsList();
                ShowPaneOf(prefs, list);
                if (added) {
                    Click(prefs.DoctorsAddBtn());
                    TypeIntoListEditor(list, QStringLiteral("Dr W"));
                    RetypeListCell(list, 1, 3, own);
                } else {
                    RetypeListCell(list, 0, 0, QStringLiteral("Dr W"));
                }
                OtherUser(store, QStringLiteral("INSERT INTO Doctors (Name, Email, Maildays, "
                                                "Address, Mailsent) VALUES ('Dr W', true, '6', "
                                                "'w@x.invalid', '2025-01-01 00:00:00')"));
                Click(prefs.DoctorsSaveBtn());
                ASSERT_FALSE(answers->messages.empty());
                EXPECT_EQ(answers->messages.back().text, heldBy);
                EXPECT_EQ(answers->messages.back().explanation,
                          QStringLiteral("Give the row another name, or connect again to see "
                                         "the list as the table holds it."));

                Click(prefs.DatabaseConnectBtn());
                ShowPaneOf(prefs, list);
                QStringList shown{QStringLiteral("Dr W|off||") + own,
                                  QStringLiteral("Dr W|on|6|w@x.invalid")};
                if (added)
                    shown << QStringLiteral("Dr Keep|off||keep@x.invalid");
                shown.sort();
                EXPECT_EQ(StaffRows(list), shown);
                Click(prefs.DoctorsSaveBtn());
                EXPECT_EQ(LastMessage(),
                          QStringLiteral("The doctors list was not saved: \"Dr W\" is in it "
                                         "twice (letter case is not told apart)."));

                const int ownRow = RowOfAddress(list, own);
                ASSERT_GE(ownRow, 0);
                RetypeListCell(list, ownRow, 0, QStringLiteral("Dr Y"));
                Click(prefs.DoctorsSaveBtn());
                EXPECT_EQ(LastMessage(),
                          QStringLiteral("The doctors list has been updated successfully."));
            });
            QStringList stored{QStringLiteral("Dr W|on|6|w@x.invalid|2025-01-01"),
                               added ? QStringLiteral("Dr Y|off||q@x.invalid|1904-01-01")
                                     : QStringLiteral("Dr Y|off||keep@x.invalid|2026-03-01")};
            if (added)
                stored << QStringLiteral("Dr Keep|off||keep@x.invalid|2026-03-01");
            stored.sort();
            EXPECT_EQ(StoredDoctors(store), stored);
            gPrefs->doctorsSQL = false;
            LeaveStore();
        }
    }
}

// A label added or renamed onto a name the table holds that the pane did not read is refused,
// the sentence saying what is true of that row: another user's ("Other Label", value 5), or
// one the user took out of the list with Delete answered No and so kept in the table. Nothing
// is written: every label keeps its value. Before, an added "other label" took the other
// user's row ("other label" 0); an added "old label" was written into the row kept; a rename
// onto the row kept was refused as one "the list did not hold when it was read".
TEST_F(ListInUse, ANameTheTableHoldsIsRefusedWithASentenceTrueOfItsRow)
{
    const QString another = QStringLiteral(
        "The field labels list was not saved: its table already holds \"Other Label\", which the "
        "list did not hold when it was read.");
    const QString kept = QStringLiteral(
        "The field labels list was not saved: its table still holds \"Old Label\", which was "
        "taken out of the list but kept in the table when its row was deleted.");
    const struct
    {
        const char *what;
        bool deleteOld; // "Old Label" deleted first, No answered
        bool added;     // else "AP" renamed
        const char *name;
        const QString &message;
    } cases[] = {
        {"added onto another user's label", false, true, "other label", another},
        {"renamed onto another user's label", false, false, "Other Label", another},
        {"added onto the label kept in the table", true, true, "old label", kept},
        {"renamed onto the label kept in the table", true, false, "Old Label", kept},
    };
    for (Store store : kTables) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(StoreName(store)) + ", " + c.what);
            ASSERT_TRUE(KeepLabelsIn(store));
            Learn(QStringLiteral("AP"));
            Learn(QStringLiteral("Old Label"));
            answers->messages.clear();
            QStringList before;
            InPreferences([&](PrefWndw1 &prefs) {
                ListBox *list = prefs.fieldLabelsList();
                ShowLabelsPane(prefs);
                OtherUser(store, QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                                "('Other Label', '5')"));
                before = StoredValues();
                if (c.deleteOld) {
                    ClickListRow(list, 1);
                    answers->questionAnswers = {1};
                    Click(prefs.FieldLabelsDeleteBtn());
                    ASSERT_EQ(Rows(list), QStringList{"AP"});
                }
                if (c.added) {
                    Click(prefs.FieldLabelsAddBtn());
                    TypeIntoListEditor(list, QString::fromLatin1(c.name));
                } else {
                    RetypeListCell(list, 0, 0, QString::fromLatin1(c.name));
                }
                const QStringList typed = Rows(list);
                Click(prefs.FieldLabelsSaveBtn());
                EXPECT_EQ(LastMessage(), c.message) << answers->Texts().join(u'\n').toStdString();
                EXPECT_EQ(Rows(list), typed);
            });
            EXPECT_EQ(StoredValues(), before);
            LeaveStore();
        }
    }
}

// Two users change the same cell of "Dr Keep": the other user the address, then Y, from the
// row it read before, the address too. Y's Save names the cell and Y chooses: keep mine (Y's
// address written), keep the stored one (the other user's stays, and the pane shows it), or
// cancel the save (nothing written, Y's row kept). Before, the later Save wrote over the other
// user's address, "updated successfully", nobody told.
TEST_F(ListInUse, ACellBothUsersChangedIsNamedAndTheUserChooses)
{
    const struct
    {
        int answer;
        const char *stored; // the address the table holds after the save
        const char *shown;  // the address the pane shows after the save
        bool saved;
    } cases[] = {
        {0, "y@mine.example", "y@mine.example", true},
        {1, "x@new.example", "x@new.example", true},
        {2, "x@new.example", "y@mine.example", false},
    };
    for (Store store : kTables) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(StoreName(store)) + ", answer " + std::to_string(c.answer));
            ASSERT_TRUE(KeepDoctorsIn(store));
            answers->messages.clear();
            answers->questions.clear();
            InPreferences([&](PrefWndw1 &prefs) {
                ListBox *list = prefs.doctorsList();
                ShowPaneOf(prefs, list);
                OtherUser(store, QStringLiteral("UPDATE Doctors SET Address = 'x@new.example' "
                                                "WHERE Name = 'Dr Keep'"));
                RetypeListCell(list, 0, 3, QStringLiteral("y@mine.example"));
                answers->questionAnswers = {c.answer};
                Click(prefs.DoctorsSaveBtn());
                ASSERT_EQ(answers->questions.size(), 1u);
                EXPECT_EQ(answers->questions[0].text,
                          QStringLiteral("\"Dr Keep\" was changed in its table since the list was "
                                         "read: its Address is now \"x@new.example\", and you "
                                         "changed it to \"y@mine.example\"."));
                EXPECT_EQ(answers->questions[0].buttons,
                          (QStringList{"Keep Mine", "Keep the Stored One", "Cancel the Save"}));
                EXPECT_EQ(StaffRows(list).join(u'\n').toStdString(),
                          (QStringLiteral("Dr Keep|off||") + QLatin1String(c.shown)).toStdString());
            });
            EXPECT_EQ(LastMessage() == QStringLiteral("The doctors list has been updated "
                                                      "successfully."),
                      c.saved);
            EXPECT_EQ(StoredDoctors(store),
                      QStringList{QStringLiteral("Dr Keep|off||") + QLatin1String(c.stored) +
                                  QStringLiteral("|2026-03-01")});
            gPrefs->doctorsSQL = false;
            LeaveStore();
        }
    }
}

// A refused Save has written and deleted nothing: with a cleared name in the pane and a name
// typed twice (or onto another user's row), the refusal comes first, before the question
// about the cleared name, and the cleared label is still stored. Before, the cleared label was
// deleted (Yes) and then the list "was not saved".
TEST_F(ListInUse, ARefusedSaveDeletesNothing)
{
    for (Store store : kStores) {
        for (bool twice : {true, false}) {
            if (!twice && store == Store::File)
                continue;
            SCOPED_TRACE(std::string(StoreName(store)) + (twice ? ", twice" : ", held"));
            ASSERT_TRUE(KeepLabelsIn(store));
            Learn(QStringLiteral("Old"));
            Learn(QStringLiteral("Kept"));
            Learn(QStringLiteral("LAT"));
            answers->questions.clear();
            answers->messages.clear();
            InPreferences([&](PrefWndw1 &prefs) {
                ListBox *list = prefs.fieldLabelsList();
                ShowLabelsPane(prefs);
                if (!twice)
                    OtherUser(store, QStringLiteral("INSERT INTO FieldLabels (Name, Value) "
                                                    "VALUES ('Taken', '0')"));
                RetypeListCell(list, 0, 0, QString());
                RetypeListCell(list, 2, 0,
                               twice ? QStringLiteral("kept") : QStringLiteral("Taken"));
                answers->questionAnswers = {0};
                Click(prefs.FieldLabelsSaveBtn());
                EXPECT_EQ(Rows(list), (QStringList{"", "Kept", twice ? "kept" : "Taken"}));
            });
            EXPECT_TRUE(answers->questions.empty()) << answers->Texts().join(u'\n').toStdString();
            EXPECT_EQ(LastMessage(),
                      twice ? QStringLiteral("The field labels list was not saved: \"Kept\" is "
                                             "in it twice (letter case is not told apart).")
                            : QStringLiteral("The field labels list was not saved: its table "
                                             "already holds \"Taken\", which the list did not "
                                             "hold when it was read."));
            QStringList stored{"Kept", "LAT", "Old"};
            if (!twice)
                stored << QStringLiteral("Taken");
            EXPECT_EQ(Stored(), stored);
            LeaveStore();
        }
    }
}

// The main window learns a label another user saved (value 5) after the list was read, typed in
// the table's letter case or another: the table keeps the other user's row, the list in use
// takes it as stored, nothing is said, and a later pane Save of another row leaves it as it is.
// Before, the Learn wrote value 0 over the other user's row, without a word.
TEST_F(ListInUse, ALearntLabelAnotherUserSavedMeanwhileKeepsThatUsersRow)
{
    for (Store store : kTables) {
        for (const char *typed : {"Other Label", "other LABEL"}) {
            SCOPED_TRACE(std::string(StoreName(store)) + ", " + typed);
            ASSERT_TRUE(KeepLabelsIn(store));
            Learn(QStringLiteral("AP"));
            OtherUser(store, QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                            "('Other Label', '5')"));
            answers->messages.clear();
            Learn(QString::fromLatin1(typed));
            EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();
            EXPECT_EQ(StoredValues(), (QStringList{"AP 0", "Other Label 5"}));
            ASSERT_EQ(InUse(), (QStringList{"AP", "Other Label"}));
            EXPECT_EQ(gFieldLabels->items[1]->value, 5.0);

            InPreferences([&](PrefWndw1 &prefs) {
                ShowLabelsPane(prefs);
                EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"AP", "Other Label"}));
                RetypeListCell(prefs.fieldLabelsList(), 0, 0, QStringLiteral("AP 2"));
                Click(prefs.FieldLabelsSaveBtn());
            });
            EXPECT_EQ(LastMessage(),
                      QStringLiteral("The field labels list has been updated successfully."))
                << answers->Texts().join(u'\n').toStdString();
            EXPECT_EQ(StoredValues(), (QStringList{"AP 2 0", "Other Label 5"}));
            LeaveStore();
        }
    }
}

// A Save whose refusal is found by the save itself, after the question about a cleared name
// was answered Yes: another user saves "Taken" while the question is open, and the row renamed
// "Taken" is refused. Nothing is deleted: "Old" is still stored, the pane still shows the
// cleared row, and the next Save asks again and deletes it with the rest. Before, "Old" was
// deleted at the answer and then the list "was not saved".
TEST_F(ListInUse, ASaveRefusedAfterAClearedNameWasAnsweredDeletesNothing)
{
    for (Store store : kTables) {
        SCOPED_TRACE(StoreName(store));
        ASSERT_TRUE(KeepLabelsIn(store));
        Learn(QStringLiteral("Old"));
        Learn(QStringLiteral("Kept"));
        Learn(QStringLiteral("LAT"));
        answers->questions.clear();
        answers->messages.clear();
        bool written = false;
        answers->whenAsked = [&](const QuestionRequest &) {
            if (written)
                return;
            written = true;
            OtherUser(store, QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                            "('Taken', '0')"));
        };
        InPreferences([&](PrefWndw1 &prefs) {
            ListBox *list = prefs.fieldLabelsList();
            ShowLabelsPane(prefs);
            RetypeListCell(list, 0, 0, QString());
            RetypeListCell(list, 2, 0, QStringLiteral("Taken"));
            answers->questionAnswers = {0};
            Click(prefs.FieldLabelsSaveBtn());
            ASSERT_EQ(answers->questions.size(), 1u);
            EXPECT_EQ(answers->questions[0].text,
                      QStringLiteral("Delete this field label from the SQL database as well?"));
            EXPECT_EQ(LastMessage(),
                      QStringLiteral("The field labels list was not saved: its table already "
                                     "holds \"Taken\", which the list did not hold when it was "
                                     "read."));
            EXPECT_EQ(Stored(), (QStringList{"Kept", "LAT", "Old", "Taken"}));
            EXPECT_EQ(Rows(list), (QStringList{"", "Kept", "Taken"}));

            RetypeListCell(list, 2, 0, QStringLiteral("Lateral"));
            answers->questionAnswers = {0};
            Click(prefs.FieldLabelsSaveBtn());
            EXPECT_EQ(answers->questions.size(), 2u);
        });
        answers->whenAsked = nullptr;
        EXPECT_EQ(LastMessage(),
                  QStringLiteral("The field labels list has been updated successfully."))
            << answers->Texts().join(u'\n').toStdString();
        EXPECT_EQ(InUse(), (QStringList{"Kept", "Lateral"}));
        EXPECT_EQ(Stored(), (QStringList{"Kept", "Lateral", "Taken"}));
        LeaveStore();
    }
}

// Field labels on the local database, "Left Lat" (7.5) renamed "Right Lat" and not saved; the
// server holds its own "Left Lat" (7.5). Choosing the server in the Database pane asks first:
// save the rows where they were typed (the local table renames its row, the server's stays),
// drop them (neither changes), or stay (the local database stays connected, the row unsaved).
// Before, nothing was asked and the next Save renamed the server's row for every user.
TEST_F(ListInUse, ASwitchOfDatabaseWithUnsavedRowsAsksWhereTheyGo)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    const struct
    {
        int answer;
        const char *local; // the local table's label at the end
        const char *shown; // the pane's row after the switch
        int location;      // the database connected after the switch
    } cases[] = {
        {0, "Right Lat", "Left Lat", 1},
        {1, "Left Lat", "Left Lat", 1},
        // Stayed, the row is saved where it was typed by the Save that follows.
        {2, "Right Lat", "Right Lat", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        LeaveStore();
        ASSERT_NE(LabelsOnTheServer(), nullptr);
        ASSERT_EQ(server->Admin(QStringLiteral("DELETE FROM FieldLabels")), QString());
        ASSERT_EQ(server->Admin(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                               "('Left Lat', '7.5')")),
                  QString());
        gPrefs->databaseLocation = 0;
        ASSERT_TRUE(ResetDatabaseConnection());
        ASSERT_TRUE(MySQLExecute(QStringLiteral("DELETE FROM FieldLabels")));
        ASSERT_TRUE(MySQLExecute(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                                "('Left Lat', '7.5')")));
        LoadFieldLabels();
        answers->questions.clear();
        InPreferences([&](PrefWndw1 &prefs) {
            ShowLabelsPane(prefs);
            ASSERT_EQ(Rows(prefs.fieldLabelsList()), QStringList{"Left Lat"});
            RetypeListCell(prefs.fieldLabelsList(), 0, 0, QStringLiteral("Right Lat"));
            ShowPaneOf(prefs, prefs.DatabaseMenu());
            answers->questionAnswers = {c.answer};
            // One press of the arrow key: a choice refused (Stay) is not chosen again.
            prefs.DatabaseMenu()->setFocus();
            QTest::keyClick(prefs.DatabaseMenu(), Qt::Key_Down);
            ASSERT_EQ(answers->questions.size(), 1u) << answers->Texts().join(u'\n').toStdString();
            EXPECT_TRUE(answers->questions[0].text.startsWith(
                QStringLiteral("Save the changes of the field labels list in the local "
                               "database \"")))
                << answers->questions[0].text.toStdString();
            EXPECT_EQ(answers->questions[0].buttons,
                      (QStringList{"Save There", "Drop Them", "Stay"}));
            EXPECT_EQ(gPrefs->databaseLocation, c.location);
            EXPECT_EQ(prefs.DatabaseMenu()->currentIndex(), c.location);
            ShowLabelsPane(prefs);
            EXPECT_EQ(Rows(prefs.fieldLabelsList()), QStringList{QString::fromLatin1(c.shown)});
            Click(prefs.FieldLabelsSaveBtn());
        });
        QStringList remote;
        ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name || ' ' || Value FROM FieldLabels"),
                                QString::fromLatin1(PostgresTestServer::kDatabase), &remote),
                  QString());
        EXPECT_EQ(remote, QStringList{"Left Lat 7.5"});
        CloseRemoteDatabase();
        gSQLServerConnected = false;
        gPrefs->databaseLocation = 0;
        ASSERT_TRUE(ResetDatabaseConnection());
        EXPECT_EQ(StoredValues(), QStringList{QString::fromLatin1(c.local) + " 7.5"});
    }
}

// On the server: the server ends Tarsel's session and the main window's Learn of "Noticed" finds
// the connection closed; in the Preferences "Keep Label" is renamed "Keep Renamed" and "Typed
// While Closed" added; their Save is refused (connect again); the Database pane's Connect keeps
// both, asking nothing, and the next Save writes them. Before, the Connect dropped both and the
// next Save said "updated successfully" over the table as it was.
TEST_F(ListInUse, RowsTypedWhileTheConnectionWasKnownClosedOutliveTheConnect)
{
    PostgresTestServer *server = LabelsOnTheServer();
    ASSERT_NE(server, nullptr);
    Learn(QStringLiteral("Keep Label"));
    Learn(QStringLiteral("Other Row"));
    ASSERT_EQ(server->EndSession(gConnectionID), QString());
    Learn(QStringLiteral("Noticed"));
    ASSERT_FALSE(gSQLServerConnected);
    InPreferences([&](PrefWndw1 &prefs) {
        ListBox *list = prefs.fieldLabelsList();
        ShowLabelsPane(prefs);
        ASSERT_EQ(Rows(list), (QStringList{"Keep Label", "Other Row", "Noticed"}));
        RetypeListCell(list, 0, 0, QStringLiteral("Keep Renamed"));
        Click(prefs.FieldLabelsAddBtn());
        TypeIntoListEditor(list, QStringLiteral("Typed While Closed"));
        answers->messages.clear();
        Click(prefs.FieldLabelsSaveBtn());
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
        EXPECT_TRUE(LastMessage().startsWith(
            QStringLiteral("The field labels list was not saved: the connection to the SQL "
                           "server ")))
            << LastMessage().toStdString();
        const size_t asked = answers->questions.size();
        Click(prefs.DatabaseConnectBtn());
        EXPECT_TRUE(gSQLServerConnected) << answers->Texts().join(u'\n').toStdString();
        EXPECT_EQ(answers->questions.size(), asked);
        ShowLabelsPane(prefs);
        EXPECT_EQ(Rows(list),
                  (QStringList{"Keep Renamed", "Other Row", "Noticed", "Typed While Closed"}));
        Click(prefs.FieldLabelsSaveBtn());
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("The field labels list has been updated successfully."))
        << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(Stored(),
              (QStringList{"Keep Renamed", "Noticed", "Other Row", "Typed While Closed"}));
}

// Y changes the schedule of "Dr Keep", no Save; another user changes its address; Y's Connect
// shows the row as the table holds it with Y's own change on it (the other user's address, Y's
// schedule), and Y's Save writes the schedule alone. Before, the Connect showed the address Y
// had read, as if the table still held it.
TEST_F(ListInUse, AConnectShowsTheTableAsItHoldsItWithTheUsersChangesOnIt)
{
    for (Store store : kTables) {
        SCOPED_TRACE(StoreName(store));
        ASSERT_TRUE(KeepDoctorsIn(store));
        InPreferences([&](PrefWndw1 &prefs) {
            ListBox *list = prefs.doctorsList();
            ShowPaneOf(prefs, list);
            RetypeListCell(list, 0, 2, QStringLiteral("246"));
            OtherUser(store, QStringLiteral("UPDATE Doctors SET Address = 'x@new.example' WHERE "
                                            "Name = 'Dr Keep'"));
            Click(prefs.DatabaseConnectBtn());
            ShowPaneOf(prefs, list);
            EXPECT_EQ(StaffRows(list).join(u'\n').toStdString(),
                      std::string("Dr Keep|off|246|x@new.example"));
            Click(prefs.DoctorsSaveBtn());
        });
        EXPECT_EQ(LastMessage(), QStringLiteral("The doctors list has been updated successfully."));
        EXPECT_EQ(StoredDoctors(store),
                  QStringList{QStringLiteral("Dr Keep|off|246|x@new.example|2026-03-01")});
        gPrefs->doctorsSQL = false;
        LeaveStore();
    }
}

} // namespace

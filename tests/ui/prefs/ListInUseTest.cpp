// The list a pane shows is the list in use: the main window's Learn and the Preferences' field
// labels pane, driven as a user drives them, on each store of the list (its file, the local
// database, the PostgreSQL server).

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/DatabaseStatements.h"
#include "database/NamedValueListClass.h"
#include "database/PostgresTestServer.h"
#include "database/StaffListLoading.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/main/VekWndw.h"
#include "ui/prefs/PrefWndw1.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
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

// Preferences, Field labels: "Old" renamed "Clash" (or "PANE CASE"), OK without Save; the main
// window learns "Clash" (or "pane case"); the Preferences again show one row of that name, and
// Save keeps one entry of it, "Old" gone, in the list in use and in the store. Before, the file
// held "Clash" twice, "updated successfully"; the local database refused the save in its own
// words ("UNIQUE constraint failed"); the server refused it and closed the session, or kept
// both "PANE CASE" and "pane case".
TEST_F(ListInUse, ARowRenamedOntoANameLearntMeanwhileBecomesThatEntry)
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
            ASSERT_TRUE(KeepLabelsIn(store));
            Learn(QStringLiteral("Old"));
            Learn(QStringLiteral("Kept"));
            InPreferences([&](PrefWndw1 &prefs) {
                ShowLabelsPane(prefs);
                ASSERT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{"Old", "Kept"}));
                RetypeListCell(prefs.fieldLabelsList(), 0, 0, typed);
            });
            answers->messages.clear();
            Learn(QString::fromLatin1(rename.learnt));
            EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'\n').toStdString();

            InPreferences([&](PrefWndw1 &prefs) {
                ShowLabelsPane(prefs);
                EXPECT_EQ(Rows(prefs.fieldLabelsList()), (QStringList{typed, "Kept"}));
                Click(prefs.FieldLabelsSaveBtn());
            });
            EXPECT_EQ(LastMessage(),
                      QStringLiteral("The field labels list has been updated successfully."))
                << answers->Texts().join(u'\n').toStdString();
            EXPECT_EQ(InUse(), (QStringList{typed, "Kept"}));
            EXPECT_EQ(Stored(), Sorted({typed, "Kept"}));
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

} // namespace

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

} // namespace

// The rows of the Preferences' list panes and their rules, driven without a window as the user
// drives them (rename, add, change a cell, delete, clear a name, Connect, a switch of database,
// Save, Copy List to SQL, a Learn, a restart), with other users and the server acting between
// the gestures, on each store of a list: its file, the local database, the PostgreSQL server.
//
// One rule is checked at every Save, whatever the road to it: each cell the user typed is in
// the store, or the Save was refused with a sentence that names its list or its row, or the user
// was asked about it; and no stored row changed but those read into the pane and changed by the
// user. Every other gesture of the program changes no stored row but its own: a Delete answered
// Yes the one table row its pane row was read from, a Learn its label, Copy List to SQL the
// table alone (the rows the pane shows); the rest none. Between Saves, no typed cell leaves the
// pane without a question.

#include "DatabaseTestSupport.h"
#include "PostgresTestServer.h"

#include "database/DatabaseStatements.h"
#include "database/ListPaneModel.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"

#include <QSqlQuery>
#include <map>
#include <optional>

namespace {

enum class Store { File, LocalDatabase, Server };

struct Gesture;
int FirstAnswer(const Gesture &g);

const char *StoreName(Store store)
{
    return store == Store::File ? "file" : store == Store::Server ? "server" : "local database";
}

enum class G {
    Rename,        // the row named `row` renamed `text`
    Add,           // a row added named `row`; a staff row's address `text`
    Cell,          // the cell `column` of the row named `row` typed `text`
    DeleteYes,     // the row named `row` deleted, its table row too
    DeleteNo,      // the row named `row` deleted, its table row kept
    Clear,         // the name of the row named `row` cleared
    OtherUser,     // another user runs the statement `text` on the database in use
    EndSession,    // the server ends this program's session (an administrator, a restart)
    RestartServer, // the server stops at once and starts again
    Learn,         // the main window's Learn of the label `row`
    Connect,       // the Database pane's Connect, the settings as they are
    Switch,        // the other database chosen in the Database pane (local <-> server)
    Save,          // the pane's Save
    Restart,       // the program quits (the window closed) and starts again
    Shows,         // the pane shows the rows named in `text` (comma-separated, sorted)
    Reopen,        // the Preferences closed (OK) and opened again: the panes show the lists in use
    Copy,          // the pane's Copy List to SQL (a list kept in its file, the local database)
};

struct Gesture
{
    G kind;
    const char *row = "";
    const char *text = "";
    int column = 0;
    // The answers to the questions the gesture asks, in order.
    std::vector<int> answers = {};
};

int FirstAnswer(const Gesture &g)
{
    return g.answers.empty() ? -1 : g.answers.front();
}

struct Case
{
    const char *road;
    ListPaneKind list;
    std::vector<Store> stores;
    std::vector<Gesture> gestures;
    // The store's rows at the end (as StoredRows gives them), when the case names them.
    std::vector<const char *> finalRows = {};
};

// A row's stored cells: a staff row "name|true/false|days|address|mail date", a label
// "name|value".
using StoredRows = std::map<QString, QStringList>;

// What the user typed and has not seen saved, row by row.
struct TypedRow
{
    QString origin; // the stored row it was read from; empty for a row the user added
    QString name;   // its name now
    std::map<int, QString> cells;
    bool cleared = false;
};

class ListPaneRules : public FreshListsFixture
{
protected:
    void TearDown() override
    {
        CloseRemoteDatabase();
        gSQLServerConnected = false;
        gConnectionID.clear();
        FreshListsFixture::TearDown();
    }

    // The lists kept in `store`, holding Dr Keep and Dr Old, and the labels Keep Label (7),
    // Old Label (5) and Other Row, as a start reads them.
    void KeepListsIn(Store store)
    {
        CloseRemoteDatabase();
        CloseLocalDatabase();
        gSQLConnected = gSQLServerConnected = false;
        gPrefs->Init();
        QFile::remove(Beside(QStringLiteral("VekStaff/VekDoctors.txt")));
        QFile::remove(Beside(QStringLiteral("VekData/VekFieldLabels.txt")));
        ASSERT_TRUE(Connect());
        for (const char *table : {"Doctors", "FieldLabels"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        if (store == Store::File) {
            gDoctors->persons.clear();
            for (const auto &[name, address] :
                 {std::pair{"Dr Keep", "keep@x.invalid"}, std::pair{"Dr Old", "o@x.invalid"}}) {
                auto person = std::make_shared<PersonClass>();
                person->Init();
                person->name = QString::fromLatin1(name);
                person->address = QString::fromLatin1(address);
                gDoctors->persons.push_back(person);
            }
            gDoctors->numPersons = 2;
            gFieldLabels->items.clear();
            for (const auto &[name, value] :
                 {std::pair{"Keep Label", 7.0}, std::pair{"Old Label", 5.0},
                  std::pair{"Other Row", 0.0}}) {
                auto label = std::make_shared<NamedValueClass>();
                label->Init();
                label->name = QString::fromLatin1(name);
                label->value = value;
                gFieldLabels->items.push_back(label);
            }
            gFieldLabels->numItems = 3;
            ASSERT_TRUE(SaveDoctors());
            ASSERT_TRUE(SaveFieldLabels());
        } else {
            gPrefs->doctorsSQL = gPrefs->fieldLabelsSQL = true;
            if (store == Store::Server) {
                server = PostgresTestServer::GetWithoutListTables();
                ASSERT_NE(server, nullptr);
                server->SetServerPrefs(*gPrefs);
                gPrefs->databaseLocation = 1;
                ASSERT_TRUE(ResetDatabaseConnection())
                    << answers->Texts().join(u'\n').toStdString();
            }
            OtherUser(QStringLiteral(
                "INSERT INTO Doctors (Name, Email, Maildays, Address, Mailsent) VALUES "
                "('Dr Keep', false, '', 'keep@x.invalid', '2026-03-01 08:00:00'), "
                "('Dr Old', false, '', 'o@x.invalid', '2024-05-01 10:00:00')"));
            OtherUser(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES "
                                     "('Keep Label', '7'), ('Old Label', '5'), "
                                     "('Other Row', '0')"));
        }
        LoadDoctors();
        LoadFieldLabels();
        ASSERT_EQ(gDoctors->numPersons, 2);
        ASSERT_EQ(gFieldLabels->numItems, 3);
    }

    // Another user, on a connection of its own to the database in use, runs `statement`.
    void OtherUser(const QString &statement)
    {
        const QString name = QStringLiteral("OtherUser");
        {
            QSqlDatabase other = OpenOwn(name, gPrefs->databaseLocation == 1);
            ASSERT_TRUE(other.isOpen());
            QSqlQuery query(other);
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A connection of the test's own to the local database or the server.
    QSqlDatabase OpenOwn(const QString &name, bool onServer)
    {
        if (onServer)
            return server->Open(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ResolveLocalDatabasePath(gPrefs->databaseFile));
        db.open();
        return db;
    }

    // The rows of `list` as `store` holds them now, read as another program reads them.
    StoredRows Stored(ListPaneKind list, Store store)
    {
        StoredRows rows;
        const bool staff = list != ListPaneKind::FieldLabels;
        if (store == Store::File) {
            if (staff) {
                PersonsListClass fresh;
                fresh.Load(QStringLiteral("VekDoctors.txt"), false, QString());
                for (const auto &p : fresh.persons)
                    rows[p->name] = {p->name, p->email ? "true" : "false", p->mailDays, p->address};
            } else {
                NamedValueListClass fresh;
                fresh.Load(QStringLiteral("VekFieldLabels.txt"), false, QString());
                for (const auto &l : fresh.items)
                    rows[l->name] = {l->name, QString::number(l->value)};
            }
            return rows;
        }
        const QString name = QStringLiteral("StoreReader");
        {
            QSqlDatabase reader = OpenOwn(name, store == Store::Server);
            EXPECT_TRUE(reader.isOpen());
            QSqlQuery query(reader);
            if (staff) {
                EXPECT_TRUE(query.exec(QStringLiteral(
                    "SELECT Name, Email, Maildays, Address, Mailsent FROM Doctors")));
                while (query.next())
                    rows[query.value(0).toString()] = {
                        query.value(0).toString(), query.value(1).toBool() ? "true" : "false",
                        query.value(2).toString(), query.value(3).toString(),
                        query.value(4).toDateTime().date().toString(Qt::ISODate)};
            } else {
                EXPECT_TRUE(query.exec(QStringLiteral("SELECT Name, Value FROM FieldLabels")));
                while (query.next())
                    rows[query.value(0).toString()] = {query.value(0).toString(),
                                                       query.value(1).toString()};
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    static QStringList Lines(const StoredRows &rows)
    {
        QStringList lines;
        for (const auto &[name, cells] : rows)
            lines << cells.join(u'|');
        return lines;
    }

    // The rule of a gesture other than a Save: of the store's rows `before` it, only `gone`
    // (empty: none) is gone, every other row is as it was, and no row appeared but one named in
    // `added`.
    static void ExpectOnlyChanged(const StoredRows &before, const StoredRows &after,
                                  const QString &gone, const QStringList &added,
                                  const char *gesture)
    {
        for (const auto &[name, cells] : before) {
            const auto now = after.find(name);
            if (name == gone) {
                EXPECT_TRUE(now == after.end())
                    << gesture << " left the row it deleted: " << cells.join(u'|').toStdString();
                continue;
            }
            EXPECT_TRUE(now != after.end() && now->second == cells)
                << gesture << " wrote a row it was not about: " << cells.join(u'|').toStdString()
                << " -> "
                << (now == after.end() ? std::string("gone")
                                       : now->second.join(u'|').toStdString());
        }
        for (const auto &[name, cells] : after)
            EXPECT_TRUE(before.count(name) || added.contains(name))
                << gesture << " wrote a row nobody gave: " << cells.join(u'|').toStdString();
    }

    // The place of the pane's row named `name` (the `nth` of that name, from 0); fails the
    // test when there is none.
    static int RowNamed(const ListPaneModel &pane, const QString &name, int nth = 0)
    {
        for (int row = 0; row < pane.RowCount(); ++row)
            if (pane.Rows()[size_t(row)].texts.value(0) == name && nth-- == 0)
                return row;
        ADD_FAILURE() << "no row named " << name.toStdString();
        return -1;
    }

    // The typed row named `name` now, made when the user first types into it.
    TypedRow &Typed(const QString &name)
    {
        for (TypedRow &row : typed)
            if (row.name == name && !row.cleared)
                return row;
        typed.push_back({name, name, {}, false});
        return typed.back();
    }

    // What the gestures since `first` showed: messages and questions.
    QStringList ShownSince(size_t first) { return answers->shown.mid(qsizetype(first)); }

    // Every typed cell is still on a row of the pane.
    void ExpectTypingKept(const ListPaneModel &pane, const char *after)
    {
        for (const TypedRow &t : typed) {
            if (t.cleared)
                continue;
            bool found = false;
            for (const ListPaneRow &row : pane.Rows()) {
                bool all = row.texts.value(0) == t.name;
                for (const auto &[column, text] : t.cells)
                    all = all && row.texts.value(column) == text;
                found = found || all;
            }
            EXPECT_TRUE(found) << "\"" << t.name.toStdString() << "\" as typed is gone after "
                               << after;
        }
    }

    // The rule of a Save (or of a Save There): `before` and `after` are the store's rows around
    // it, `shown` what it said and asked, `answers` the user's answers to its questions.
    void ExpectSaveRule(const ListPaneModel &pane, const StoredRows &before,
                        const StoredRows &after, const QStringList &shown,
                        const std::vector<int> &given)
    {
        const QString success = QStringLiteral("The ") + pane.ListName() +
                                QStringLiteral(" has been updated successfully.");
        const bool saved = shown.contains(success);
        // The cells the user chose to leave as stored, by row name as read and column.
        std::vector<std::pair<QString, QString>> storedKept;
        for (size_t i = 0; i < given.size() && i < size_t(asked.size()); ++i)
            if (asked[i].contains(QStringLiteral("was changed in its table")) && given[i] == 1)
                storedKept.push_back({asked[i].section(u'"', 1, 1), asked[i]});
        if (!saved) {
            // Refused, cancelled or failed: nothing written, and the sentence names the list or
            // a row of the user's.
            EXPECT_EQ(Lines(after).join(u'\n').toStdString(),
                      Lines(before).join(u'\n').toStdString())
                << "a Save that did not succeed wrote";
            bool named = false;
            for (const QString &text : shown) {
                named = named || text.contains(pane.ListName());
                for (const TypedRow &t : typed)
                    named = named || (!t.name.isEmpty() && text.contains(t.name)) ||
                            (!t.origin.isEmpty() && text.contains(t.origin));
            }
            EXPECT_TRUE(named) << "nothing said names what was not saved: "
                               << shown.join(u'\n').toStdString();
            ExpectTypingKept(pane, "a Save that did not succeed");
            return;
        }
        // Saved: every typed cell is stored, but those the user chose to leave as stored.
        QStringList own = deleted; // the stored rows the user's gestures may change
        for (const TypedRow &t : typed) {
            if (!t.origin.isEmpty())
                own << t.origin;
            if (t.cleared)
                continue;
            const auto row = after.find(t.name);
            if (row == after.end()) {
                ADD_FAILURE() << "\"" << t.name.toStdString() << "\" was typed but not stored";
                continue;
            }
            const bool keptStored = std::any_of(storedKept.begin(), storedKept.end(),
                                                [&](const auto &k) { return k.first == t.origin; });
            for (const auto &[column, text] : t.cells) {
                if (!keptStored) {
                    EXPECT_EQ(row->second.value(column).toStdString(), text.toStdString())
                        << "\"" << t.name.toStdString() << "\" column " << column;
                }
            }
        }
        // No other stored row changed, and no row appeared that the user did not type.
        for (const auto &[name, cells] : before)
            if (!own.contains(name)) {
                const auto now = after.find(name);
                EXPECT_TRUE(now != after.end() && now->second == cells)
                    << "a row the user did not change was written: "
                    << cells.join(u'|').toStdString() << " -> "
                    << (now == after.end() ? std::string("gone")
                                           : now->second.join(u'|').toStdString());
            }
        for (const auto &[name, cells] : after) {
            if (!before.count(name)) {
                EXPECT_TRUE(std::any_of(typed.begin(), typed.end(),
                                        [&](const TypedRow &t) { return t.name == name; }) ||
                            learnt.contains(name))
                    << "a row nobody typed appeared: " << cells.join(u'|').toStdString();
            }
        }
        typed.clear();
        learnt.clear();
        deleted.clear();
    }

    void Run(const Case &c, Store store)
    {
        KeepListsIn(store);
        if (HasFatalFailure())
            return;
        typed.clear();
        learnt.clear();
        deleted.clear();
        auto model = std::make_unique<ListPanesModel>();
        const auto pane = [&]() -> ListPaneModel & { return model->Pane(c.list); };
        for (ListPaneKind kind : {ListPaneKind::Doctors, ListPaneKind::Residents,
                                  ListPaneKind::Planners, ListPaneKind::FieldLabels}) {
            model->Pane(kind).NoteStore();
            model->Pane(kind).Init();
            model->Pane(kind).Sort();
        }
        // The store the pane's rows go to: the database connected, else the one in use.
        Store current = store;
        for (size_t step = 0; step < c.gestures.size(); ++step) {
            const Gesture &g = c.gestures[step];
            SCOPED_TRACE(testing::Message() << "gesture " << step + 1);
            const QString row = QString::fromUtf8(g.row);
            const QString text = QString::fromUtf8(g.text);
            answers->questionAnswers.assign(g.answers.begin(), g.answers.end());
            const size_t shownBefore = size_t(answers->shown.size());
            const size_t askedBefore = answers->questions.size();
            // The store before the gesture, for its rule.
            const StoredRows stored = Stored(c.list, current);
            switch (g.kind) {
            case G::Rename: {
                TypedRow &t = Typed(row);
                pane().SetCell(RowNamed(pane(), row), 0, text);
                t.name = text;
                t.cells[0] = text;
                ExpectOnlyChanged(stored, Stored(c.list, current), {}, {}, "a rename");
                break;
            }
            case G::Add: {
                const int added = pane().AddRow();
                pane().SetCell(added, 0, row);
                typed.push_back({QString(), row, {{0, row}}, false});
                if (pane().IsStaff()) {
                    pane().SetCell(added, 3, text);
                    typed.back().cells[3] = text;
                }
                ExpectOnlyChanged(stored, Stored(c.list, current), {}, {}, "an Add");
                break;
            }
            case G::Cell:
                pane().SetCell(RowNamed(pane(), row), g.column, text);
                Typed(row).cells[g.column] = text;
                ExpectOnlyChanged(stored, Stored(c.list, current), {}, {}, "a typed cell");
                break;
            case G::DeleteYes:
            case G::DeleteNo: {
                const int r = RowNamed(pane(), row, g.column);
                ASSERT_GE(r, 0);
                const bool added = !pane().Rows()[size_t(r)].source;
                // The stored row the pane's row was read from, under its name as read.
                QString origin;
                if (!added) {
                    origin = row;
                    for (const TypedRow &t : typed)
                        if (t.name == row && !t.cleared && !t.origin.isEmpty())
                            origin = t.origin;
                }
                answers->questionAnswers = {g.kind == G::DeleteYes ? 0 : 1};
                ASSERT_TRUE(pane().DeleteRow(r)) << answers->Texts().join(u'\n').toStdString();
                std::erase_if(typed, [&](const TypedRow &t) {
                    return t.name == row && t.origin.isEmpty() == added;
                });
                // A row of a file goes with the Save; a table's row at once, or never (No).
                const bool goesNow = g.kind == G::DeleteYes && pane().InTable();
                if (!added && !pane().InTable())
                    deleted << row;
                ExpectOnlyChanged(stored, Stored(c.list, current), goesNow ? origin : QString(), {},
                                  g.kind == G::DeleteYes ? "Delete (Yes)" : "Delete (No)");
                break;
            }
            case G::Clear: {
                TypedRow &t = Typed(row);
                pane().SetCell(RowNamed(pane(), row), 0, QString());
                t.cleared = true;
                ExpectOnlyChanged(stored, Stored(c.list, current), {}, {}, "a cleared name");
                break;
            }
            case G::OtherUser:
                OtherUser(text);
                break;
            case G::EndSession:
                ASSERT_EQ(server->EndSession(gConnectionID), QString());
                break;
            case G::RestartServer:
                ASSERT_EQ(server->Restart(), QString());
                break;
            case G::Learn:
                LearnFieldLabel(row);
                learnt << row;
                // The label learnt goes into the field labels' store, and nothing else does.
                ExpectOnlyChanged(stored, Stored(c.list, current), {},
                                  c.list == ListPaneKind::FieldLabels ? QStringList{row}
                                                                      : QStringList{},
                                  "a Learn");
                break;
            case G::Connect:
            case G::Switch: {
                if (g.kind == G::Switch) {
                    if (gPrefs->databaseLocation == 1) {
                        gPrefs->databaseLocation = 0;
                    } else {
                        QString error;
                        server = PostgresTestServer::Get(error);
                        ASSERT_NE(server, nullptr) << error.toStdString();
                        server->SetServerPrefs(*gPrefs);
                        gPrefs->databaseLocation = 1;
                    }
                }
                const Store from = current;
                const StoredRows before = Stored(c.list, from);
                const bool connected = model->Connect();
                const QStringList shown = ShownSince(shownBefore);
                asked.clear();
                for (size_t q = askedBefore; q < answers->questions.size(); ++q)
                    asked << answers->questions[q].text;
                if (connected)
                    current = gPrefs->databaseLocation == 1 ? Store::Server : Store::LocalDatabase;
                if (asked.isEmpty()) {
                    ExpectTypingKept(pane(), "a Connect that asked nothing");
                    ExpectOnlyChanged(before, Stored(c.list, from), {}, {},
                                      "a Connect that asked nothing");
                } else if (FirstAnswer(g) == 0) {
                    // Saved where they were typed: the Save's rule, on that database.
                    ExpectSaveRule(pane(), before, Stored(c.list, from), shown, {});
                } else if (FirstAnswer(g) == 2) {
                    ExpectTypingKept(pane(), "Stay");
                    ExpectOnlyChanged(before, Stored(c.list, from), {}, {}, "Stay");
                } else {
                    ExpectOnlyChanged(before, Stored(c.list, from), {}, {}, "a Switch that drops");
                    typed.clear();
                    deleted.clear();
                }
                break;
            }
            case G::Save: {
                const StoredRows before = Stored(c.list, current);
                pane().Save();
                asked.clear();
                for (size_t q = askedBefore; q < answers->questions.size(); ++q)
                    asked << answers->questions[q].text;
                ExpectSaveRule(pane(), before, Stored(c.list, current), ShownSince(shownBefore),
                               g.answers);
                break;
            }
            case G::Restart: {
                // The window's close takes the rows into the lists in use; nothing is written
                // at the quit, and the next start reads the store.
                const StoredRows before = Stored(c.list, current);
                for (ListPaneKind kind : {ListPaneKind::Doctors, ListPaneKind::FieldLabels})
                    model->Pane(kind).TakeChangesIntoList();
                model.reset();
                EXPECT_EQ(Lines(Stored(c.list, current)).join(u'\n').toStdString(),
                          Lines(before).join(u'\n').toStdString())
                    << "the quit wrote";
                gDoctors->Init();
                gFieldLabels->Init();
                CloseRemoteDatabase();
                CloseLocalDatabase();
                gSQLConnected = gSQLServerConnected = false;
                if (gPrefs->doctorsSQL || gPrefs->fieldLabelsSQL) {
                    ASSERT_TRUE(ResetDatabaseConnection());
                }
                LoadDoctors();
                LoadFieldLabels();
                model = std::make_unique<ListPanesModel>();
                for (ListPaneKind kind : {ListPaneKind::Doctors, ListPaneKind::FieldLabels}) {
                    model->Pane(kind).NoteStore();
                    model->Pane(kind).Init();
                    model->Pane(kind).Sort();
                }
                typed.clear();
                QStringList shown;
                for (const ListPaneRow &r : pane().Rows())
                    shown << r.texts.value(0);
                shown.sort();
                QStringList stored;
                for (const auto &[name, cells] : Stored(c.list, current))
                    stored << name;
                EXPECT_EQ(shown.join(u',').toStdString(), stored.join(u',').toStdString())
                    << "the start shows what the store holds";
                break;
            }
            case G::Reopen:
                for (ListPaneKind kind : {ListPaneKind::Doctors, ListPaneKind::FieldLabels}) {
                    model->Pane(kind).Refill();
                    model->Pane(kind).Sort();
                }
                ExpectTypingKept(pane(), "the Preferences opened again");
                ExpectOnlyChanged(stored, Stored(c.list, current), {}, {},
                                  "the Preferences opened again");
                break;
            case G::Copy: {
                // The list stays in its file; its rows, as the pane shows them, go into its
                // table.
                QStringList shownNames;
                for (const ListPaneRow &r : pane().Rows())
                    if (!r.texts.value(0).trimmed().isEmpty())
                        shownNames << r.texts.value(0);
                shownNames.sort();
                pane().Copy();
                ExpectOnlyChanged(stored, Stored(c.list, current), {}, {}, "Copy List to SQL");
                const StoredRows table = Stored(c.list, Store::LocalDatabase);
                QStringList tableNames;
                for (const auto &[name, cells] : table)
                    tableNames << name;
                EXPECT_EQ(tableNames.join(u',').toStdString(), shownNames.join(u',').toStdString())
                    << "the table does not hold the rows the pane showed";
                for (const TypedRow &t : typed) {
                    const auto copied = table.find(t.name);
                    if (t.cleared || copied == table.end())
                        continue;
                    for (const auto &[column, cell] : t.cells)
                        EXPECT_EQ(copied->second.value(column).toStdString(), cell.toStdString())
                            << "\"" << t.name.toStdString() << "\" column " << column
                            << " copied as it was not typed";
                }
                break;
            }
            case G::Shows: {
                QStringList names;
                for (const ListPaneRow &r : pane().Rows())
                    names << r.texts.value(0);
                names.sort();
                EXPECT_EQ(names.join(u',').toStdString(), text.toStdString());
                break;
            }
            }
        }
        if (!c.finalRows.empty()) {
            QStringList expected;
            for (const char *line : c.finalRows)
                expected << QString::fromUtf8(line);
            EXPECT_EQ(Lines(Stored(c.list, current)).join(u'\n').toStdString(),
                      expected.join(u'\n').toStdString());
        }
    }

    PostgresTestServer *server = nullptr;
    std::vector<TypedRow> typed;
    QStringList learnt;
    QStringList deleted; // stored rows the user deleted that the next Save deletes
    QStringList asked;   // the questions of the gesture being checked
};

constexpr ListPaneKind kDoctors = ListPaneKind::Doctors;
constexpr ListPaneKind kLabels = ListPaneKind::FieldLabels;
const std::vector<Store> kAll = {Store::File, Store::LocalDatabase, Store::Server};
const std::vector<Store> kTables = {Store::LocalDatabase, Store::Server};
const std::vector<Store> kServer = {Store::Server};

const char *const kDrOldHeldByOthers = "UPDATE Doctors SET Maildays = 'Thu' WHERE Name = 'Dr Old'";

const Case kCases[] = {
    {"typed, saved, started again",
     kDoctors,
     kAll,
     {{G::Rename, "Dr Keep", "Dr Kept"},
      {G::Cell, "Dr Kept", "Fri", 2},
      {G::Add, "Dr New", "new@x.invalid"},
      {G::Reopen},
      {G::Shows, "", "Dr Kept,Dr New,Dr Old"},
      {G::DeleteYes, "Dr Old"},
      {G::Save},
      {G::Restart},
      {G::Shows, "", "Dr Kept,Dr New"}}},
    // The server ends the session; a Learn finds the connection closed; rows typed then are
    // refused by a Save (connect again), and the Connect the refusal advises keeps them.
    // Before, the Connect dropped every change, and the next Save said "updated successfully".
    {"typed after a Learn found the connection closed, then Connect",
     kDoctors,
     kServer,
     {{G::EndSession},
      {G::Learn, "Noticed"},
      {G::Reopen},
      {G::Cell, "Dr Keep", "Fri", 2},
      {G::Add, "Dr Typed", "typed@x.invalid"},
      {G::Save},
      {G::Connect},
      {G::Save},
      {G::Restart}},
     {"Dr Keep|false|Fri|keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01",
      "Dr Typed|false||typed@x.invalid|1904-01-01"}},
    {"labels typed after a Learn found the connection closed, then Connect",
     kLabels,
     kServer,
     {{G::EndSession},
      {G::Learn, "Noticed"},
      {G::Reopen},
      {G::Rename, "Keep Label", "Keep Renamed"},
      {G::Add, "Typed While Closed"},
      {G::Save},
      {G::Connect},
      {G::Shows, "", "Keep Renamed,Noticed,Old Label,Other Row,Typed While Closed"},
      {G::Save}},
     {"Keep Renamed|7", "Noticed|0", "Old Label|5", "Other Row|0", "Typed While Closed|0"}},
    {"typed after the server stopped and started, then Connect",
     kLabels,
     kServer,
     {{G::RestartServer},
      {G::Learn, "While Down"},
      {G::Reopen},
      {G::Rename, "Keep Label", "Keep Renamed"},
      {G::Add, "Typed While Down"},
      {G::Connect},
      {G::Save}},
     {"Keep Renamed|7", "Old Label|5", "Other Row|0", "Typed While Down|0", "While Down|0"}},
    // With the connection known closed, a switch to the local database asks where the rows go.
    // Stay keeps them; the next Connect to the server keeps them, and the Save writes them.
    {"typed while closed, a switch answered Stay, then Connect",
     kDoctors,
     kServer,
     {{G::EndSession},
      {G::Learn, "Noticed"},
      {G::Reopen},
      {G::Cell, "Dr Keep", "Fri", 2},
      {G::Switch, "", "", 0, {2}},
      {G::Connect},
      {G::Save}},
     {"Dr Keep|false|Fri|keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    // Save There connects to the server again, saves there, then switches.
    {"typed while closed, a switch answered Save There",
     kDoctors,
     kServer,
     {{G::EndSession},
      {G::Learn, "Noticed"},
      {G::Reopen},
      {G::Cell, "Dr Keep", "Fri", 2},
      {G::Add, "Dr Typed", "typed@x.invalid"},
      {G::Switch, "", "", 0, {0}},
      {G::Switch}},
     {"Dr Keep|false|Fri|keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01",
      "Dr Typed|false||typed@x.invalid|1904-01-01"}},
    // Dr Old deleted with No; another user sets its days; the user adds "Dr Old". The Save is
    // refused, and the Connect it advises shows the kept row again, so the next Save is refused
    // as a name listed twice. Before, the Connect hid the kept row and the Save wrote the
    // added row over it, "updated successfully", the other user's Thu and the address gone.
    {"a row kept at Delete (No), added again, Connect",
     kDoctors,
     kTables,
     {{G::DeleteNo, "Dr Old"},
      {G::OtherUser, "", kDrOldHeldByOthers},
      {G::Add, "Dr Old", "mine@x.invalid"},
      {G::Save},
      {G::Connect},
      {G::Shows, "", "Dr Keep,Dr Old,Dr Old"},
      {G::Save}},
     {"Dr Keep|false||keep@x.invalid|2026-03-01", "Dr Old|false|Thu|o@x.invalid|2024-05-01"}},
    {"a label kept at Delete (No), added again, Connect",
     kLabels,
     kTables,
     {{G::DeleteNo, "Old Label"}, {G::Add, "Old Label"}, {G::Save}, {G::Connect}, {G::Save}},
     {"Keep Label|7", "Old Label|5", "Other Row|0"}},
    {"a label kept at Delete (No), another renamed onto it, Connect",
     kLabels,
     kTables,
     {{G::DeleteNo, "Old Label"},
      {G::Rename, "Keep Label", "Old Label"},
      {G::Save},
      {G::Connect},
      {G::Shows, "", "Old Label,Old Label,Other Row"},
      {G::Save}},
     {"Keep Label|7", "Old Label|5", "Other Row|0"}},
    // The kept row, shown again after the Connect, deleted with Yes: the added row is then
    // saved as a row of its own.
    {"a row kept at Delete (No), Connect, deleted with Yes, saved",
     kDoctors,
     kTables,
     {{G::DeleteNo, "Dr Old"},
      {G::Add, "Dr Old", "mine@x.invalid"},
      {G::Connect},
      {G::Shows, "", "Dr Keep,Dr Old,Dr Old"},
      {G::Save},
      {G::DeleteYes, "Dr Old", "", 1},
      {G::Save}},
     {"Dr Keep|false||keep@x.invalid|2026-03-01", "Dr Old|false||mine@x.invalid|1904-01-01"}},
    // Another user's row added under the name the user adds: refused before and after a
    // Connect.
    {"another user's row, the same name added",
     kDoctors,
     kTables,
     {{G::OtherUser, "",
       "INSERT INTO Doctors (Name, Email, Maildays, Address, Mailsent) VALUES ('Dr W', true, "
       "'Fri', 'w@x.invalid', '2025-01-01 09:00:00')"},
      {G::Add, "Dr W", "keep@x.invalid"},
      {G::Save},
      {G::Connect},
      {G::Save}},
     {"Dr Keep|false||keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01",
      "Dr W|true|Fri|w@x.invalid|2025-01-01"}},
    // A row added in the pane and deleted again has no table row of its own: nothing is asked
    // and nothing deleted. Before, Delete (Yes) deleted another user's row of its name.
    {"a row added under another user's name, deleted again",
     kDoctors,
     kTables,
     {{G::OtherUser, "",
       "INSERT INTO Doctors (Name, Email, Maildays, Address, Mailsent) VALUES ('Dr W', true, "
       "'Fri', 'w@x.invalid', '2025-01-01 09:00:00')"},
      {G::Add, "Dr W", "mine@x.invalid"},
      {G::DeleteYes, "Dr W"},
      {G::Save}},
     {"Dr Keep|false||keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01",
      "Dr W|true|Fri|w@x.invalid|2025-01-01"}},
    // A cell both users changed: the user chooses.
    {"a cell both changed, Keep Mine",
     kDoctors,
     kTables,
     {{G::Cell, "Dr Keep", "Mon", 2},
      {G::OtherUser, "", "UPDATE Doctors SET Maildays = 'Tue' WHERE Name = 'Dr Keep'"},
      {G::Save, "", "", 0, {0}}},
     {"Dr Keep|false|Mon|keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    {"a cell both changed, Keep the Stored One",
     kDoctors,
     kTables,
     {{G::Cell, "Dr Keep", "Mon", 2},
      {G::OtherUser, "", "UPDATE Doctors SET Maildays = 'Tue' WHERE Name = 'Dr Keep'"},
      {G::Save, "", "", 0, {1}}},
     {"Dr Keep|false|Tue|keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    {"a cell both changed, Cancel the Save",
     kDoctors,
     kTables,
     {{G::Cell, "Dr Keep", "Mon", 2},
      {G::OtherUser, "", "UPDATE Doctors SET Maildays = 'Tue' WHERE Name = 'Dr Keep'"},
      {G::Save, "", "", 0, {2}}},
     {"Dr Keep|false|Tue|keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    // The user's change of one cell, another user's of another, a Connect: the pane shows the
    // table with the user's change on it, and the Save writes the user's cell alone.
    {"another user's change of another cell, Connect",
     kDoctors,
     kTables,
     {{G::Cell, "Dr Keep", "246", 2},
      {G::OtherUser, "", "UPDATE Doctors SET Address = 'x@new.example' WHERE Name = 'Dr Keep'"},
      {G::Connect},
      {G::Save}},
     {"Dr Keep|false|246|x@new.example|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    // A cleared name and a name typed twice: the refusal comes before the question, and
    // nothing is deleted.
    {"a cleared name and a name typed twice",
     kDoctors,
     kTables,
     {{G::Clear, "Dr Old"}, {G::Add, "Dr Keep", "twice@x.invalid"}, {G::Save}},
     {"Dr Keep|false||keep@x.invalid|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    {"a cleared name answered Yes",
     kDoctors,
     kAll,
     {{G::Clear, "Dr Old"}, {G::Save, "", "", 0, {0}}, {G::Restart}},
     {}},
    {"a cleared name answered No",
     kLabels,
     kTables,
     {{G::Clear, "Old Label"}, {G::Save, "", "", 0, {1}}, {G::Restart}},
     {"Keep Label|7", "Old Label|5", "Other Row|0"}},
    // A Learn writes its label alone: another user's change and deletion meanwhile stay.
    {"another user's changes, then Learn",
     kLabels,
     kTables,
     {{G::OtherUser, "", "UPDATE FieldLabels SET Value = '9' WHERE Name = 'Keep Label'"},
      {G::OtherUser, "", "DELETE FROM FieldLabels WHERE Name = 'Other Row'"},
      {G::Learn, "Another"}},
     {"Another|0", "Keep Label|9", "Old Label|5"}},
    // Copy List to SQL writes the pane's rows, the user's typing and deletions included, into
    // the table, and nothing into the file the list stays in.
    {"typed, copied to the table",
     kDoctors,
     {Store::File},
     {{G::Rename, "Dr Keep", "Dr Kept"},
      {G::Cell, "Dr Kept", "Fri", 2},
      {G::Add, "Dr New", "new@x.invalid"},
      {G::DeleteYes, "Dr Old"},
      {G::Copy}}},
    // A label deleted with Yes stays deleted through the next Learn and Save.
    {"a label deleted with Yes, then Learn",
     kLabels,
     kAll,
     {{G::DeleteYes, "Old Label"}, {G::Learn, "Another"}, {G::Add, "Typed"}, {G::Save}},
     {}},
    // Letter case is not told apart: a rename onto a label learnt meanwhile under another case
    // is refused too.
    {"a rename onto a label learnt meanwhile in another letter case",
     kLabels,
     kAll,
     {{G::Rename, "Keep Label", "PANE CASE"}, {G::Learn, "pane case"}, {G::Save}},
     {}},
    // A rename onto a row another user saved, which the pane never read, is refused.
    {"a rename onto another user's row",
     kLabels,
     kTables,
     {{G::OtherUser, "", "INSERT INTO FieldLabels (Name, Value) VALUES ('New', '3')"},
      {G::Rename, "Keep Label", "New"},
      {G::Save},
      {G::Connect},
      {G::Save}},
     {"Keep Label|7", "New|3", "Old Label|5", "Other Row|0"}},
    // Two rows exchange their names in one Save: each keeps its own value.
    {"names exchanged between rows",
     kLabels,
     kAll,
     {{G::Rename, "Keep Label", "Swap"},
      {G::Rename, "Other Row", "Keep Label"},
      {G::Rename, "Swap", "Other Row"},
      {G::Save},
      {G::Restart}},
     {"Keep Label|0", "Old Label|5", "Other Row|7"}},
    // Another user's change of one cell and the user's of another, no Connect: the Save writes
    // the user's cell alone, the other user's stays.
    {"two users change two cells of one row",
     kDoctors,
     kTables,
     {{G::Cell, "Dr Keep", "Wed", 2},
      {G::OtherUser, "", "UPDATE Doctors SET Address = 'x@new.example' WHERE Name = 'Dr Keep'"},
      {G::Save}},
     {"Dr Keep|false|Wed|x@new.example|2026-03-01", "Dr Old|false||o@x.invalid|2024-05-01"}},
    // A row renamed onto the name of a label learnt after the pane was filled is refused.
    {"a rename onto a label learnt meanwhile",
     kLabels,
     kAll,
     {{G::Learn, "Clash"}, {G::Rename, "Keep Label", "clash"}, {G::Save}},
     {}},
};

TEST_F(ListPaneRules, EveryTypedCellIsStoredRefusedOrAskedAndNoOtherRowChanges)
{
    for (const Case &c : kCases)
        for (Store store : c.stores) {
            SCOPED_TRACE(testing::Message() << c.road << " (" << StoreName(store) << ")");
            answers->messages.clear();
            answers->questions.clear();
            answers->shown.clear();
            Run(c, store);
            if (HasFatalFailure())
                return;
        }
}

} // namespace

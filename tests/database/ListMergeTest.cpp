// What a list pane's rows do to the list in use: only the user's own changes (rows added,
// changed, renamed, deleted) reach the list and its store; an entry learnt meanwhile stays, an
// entry gone meanwhile (another gesture, another user) is never written back.

#include "DatabaseTestSupport.h"
#include "PostgresTestServer.h"

#include "database/DatabaseStatements.h"
#include "database/ListMerge.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "database/StaffListLoading.h"

#include <QSqlQuery>
#include <map>

namespace {

using Labels = std::vector<std::shared_ptr<NamedValueClass>>;

std::shared_ptr<NamedValueClass> Label(const QString &name, double value = 0.0)
{
    auto label = std::make_shared<NamedValueClass>();
    label->Init();
    label->name = name;
    label->value = value;
    return label;
}

QStringList Names(const Labels &labels)
{
    QStringList names;
    for (const auto &label : labels)
        names << label->name;
    return names;
}

// One row of a pane in a case: filled from the entry named `source` ("" for a row the user
// added), showing `text` now.
struct RowCase
{
    const char *source;
    const char *text;
};

struct MergeCase
{
    const char *what;
    QStringList inUse;  // the list in use now
    QStringList filled; // the entries the pane was filled from (some may be gone from inUse)
    std::vector<RowCase> rows;
    QStringList merged;  // the list after the merge
    QStringList changed; // the entries to write: added or changed
    QStringList deleted; // the entries of the list in use the user deleted
};

const MergeCase kMergeCases[] = {
    {"a label learnt while the pane was hidden stays",
     {"First Label", "Learnt Later"},
     {"First Label"},
     {{"First Label", "First Label"}},
     {"First Label", "Learnt Later"},
     {},
     {}},
    {"an added row is a new entry",
     {"AP"},
     {"AP"},
     {{"AP", "AP"}, {"", "PA"}},
     {"AP", "PA"},
     {"PA"},
     {}},
    {"a renamed row renames its entry",
     {"AP", "LAT"},
     {"AP", "LAT"},
     {{"AP", "AP"}, {"LAT", "RLAT"}},
     {"AP", "RLAT"},
     {"RLAT"},
     {}},
    {"a deleted row deletes its entry only",
     {"AP", "LAT", "Learnt"},
     {"AP", "LAT"},
     {{"AP", "AP"}},
     {"AP", "Learnt"},
     {},
     {"LAT"}},
    {"a row whose name was cleared keeps its entry until its deletion is asked",
     {"AP", "LAT"},
     {"AP", "LAT"},
     {{"AP", "AP"}, {"LAT", "  "}, {"", ""}},
     {"AP", "LAT"},
     {},
     {}},
    {"a row renamed onto the name of an entry learnt meanwhile stays its own entry",
     {"Old", "AP", "Clash"},
     {"Old", "AP"},
     {{"Old", "Clash"}, {"AP", "AP"}},
     {"Clash", "AP", "Clash"},
     {"Clash"},
     {}},
    {"so does a row renamed onto it in another letter case",
     {"Old", "pane case"},
     {"Old"},
     {{"Old", "PANE CASE"}},
     {"PANE CASE", "pane case"},
     {"PANE CASE"},
     {}},
    {"an entry gone meanwhile is not written back",
     {"AP"},
     {"AP", "Gone"},
     {{"AP", "AP"}, {"Gone", "Gone"}},
     {"AP"},
     {},
     {}},
    {"an entry gone meanwhile that the user renamed is the user's new entry",
     {"AP"},
     {"AP", "Gone"},
     {{"AP", "AP"}, {"Gone", "Gone 2"}},
     {"AP", "Gone 2"},
     {"Gone 2"},
     {}},
    {"an added row named as an entry learnt meanwhile is a new entry beside it",
     {"AP", "Boost"},
     {"AP"},
     {{"AP", "AP"}, {"", "boost"}},
     {"AP", "boost", "Boost"},
     {"boost"},
     {}},
    {"the pane's order, then what was learnt meanwhile",
     {"A", "B", "C", "D"},
     {"A", "B", "C"},
     {{"C", "C"}, {"A", "A"}, {"B", "B"}},
     {"C", "A", "B", "D"},
     {},
     {}},
};

// The plan of each case, applied to labels: the merged list, what is written, what is deleted.
TEST(ListMerge, OnlyTheUsersOwnChangesReachTheList)
{
    for (const MergeCase &c : kMergeCases) {
        SCOPED_TRACE(c.what);
        std::map<QString, std::shared_ptr<NamedValueClass>> entries;
        const auto entry = [&](const QString &name) {
            auto &slot = entries[name];
            if (!slot)
                slot = Label(name, 2.5);
            return slot;
        };
        Labels inUse;
        for (const QString &name : c.inUse)
            inUse.push_back(entry(name));
        std::vector<const void *> filled;
        for (const QString &name : c.filled)
            filled.push_back(entry(name).get());
        std::vector<PaneRow> rows;
        for (const RowCase &row : c.rows) {
            const QString source = QString::fromLatin1(row.source);
            PaneRow paneRow;
            if (!source.isEmpty()) {
                paneRow.source = entry(source).get();
                paneRow.shown = {source};
            }
            paneRow.texts = {QString::fromLatin1(row.text)};
            rows.push_back(paneRow);
        }
        const ListMergePlan plan = PlanListMerge(InUseEntries(inUse), filled, rows);
        std::vector<size_t> changed;
        const Labels merged = MergedEntries(inUse, rows, plan, &changed);
        EXPECT_EQ(Names(merged), c.merged);
        QStringList changedNames;
        for (size_t i : changed)
            changedNames << merged[i]->name;
        EXPECT_EQ(changedNames, c.changed);
        QStringList deletedNames;
        for (int d : plan.deleted)
            deletedNames << inUse[size_t(d)]->name;
        EXPECT_EQ(deletedNames, c.deleted);
        // What the pane does not show of an entry (a label's value) stays with it, renamed or
        // not; a new entry starts from 0. The list in use is not touched by the merge.
        ASSERT_EQ(merged.size(), plan.entries.size());
        for (size_t i = 0; i < merged.size(); ++i)
            EXPECT_EQ(merged[i]->value, plan.entries[i].inUse >= 0 ? 2.5 : 0.0)
                << merged[i]->name.toStdString();
        for (const auto &[name, label] : entries)
            EXPECT_EQ(label->name, name);
    }
}

// A renamed person keeps what the pane does not show (the date a mail was sent, the table row
// it came from, so the save renames that row); a new one starts from a new person's values.
TEST(ListMerge, AChangedPersonKeepsWhatThePaneDoesNotShow)
{
    auto adams = std::make_shared<PersonClass>();
    adams->Init();
    adams->name = QStringLiteral("Adams");
    adams->storedName = QStringLiteral("Adams");
    adams->mailSent = 3.0e9;
    const std::vector<std::shared_ptr<PersonClass>> inUse{adams};
    std::vector<PaneRow> rows(2);
    rows[0].source = adams.get();
    rows[0].shown = adams->PaneTexts();
    rows[0].texts = {QStringLiteral("Adams-Lee"), QStringLiteral("true"), QStringLiteral("246"),
                     QStringLiteral("a@clinic.example")};
    rows[1].texts = {QStringLiteral("Baker"), QStringLiteral("false"), QString(), QString()};
    const auto merged =
        MergedEntries(inUse, rows, PlanListMerge(InUseEntries(inUse), {adams.get()}, rows));
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0]->PaneTexts(), rows[0].texts);
    EXPECT_EQ(merged[0]->storedName, QStringLiteral("Adams"));
    EXPECT_EQ(merged[0]->mailSent, 3.0e9);
    EXPECT_EQ(merged[1]->PaneTexts(), rows[1].texts);
    EXPECT_TRUE(merged[1]->storedName.isEmpty());
    // The list in use is left as it was until its save succeeded.
    EXPECT_EQ(adams->name, QStringLiteral("Adams"));
}

// The rows of a pane filled from `list` as it is, each showing its entry.
std::vector<PaneRow> RowsOf(const NamedValueListClass &list)
{
    std::vector<PaneRow> rows;
    for (const auto &item : list.items)
        rows.push_back({item.get(), item->PaneTexts(), item->PaneTexts()});
    return rows;
}
std::vector<PaneRow> RowsOf(const PersonsListClass &list)
{
    std::vector<PaneRow> rows;
    for (const auto &person : list.persons)
        rows.push_back({person.get(), person->PaneTexts(), person->PaneTexts()});
    return rows;
}
template <typename Entry>
std::vector<const void *> KeysOf(const std::vector<std::shared_ptr<Entry>> &entries)
{
    std::vector<const void *> keys;
    for (const auto &entry : entries)
        keys.push_back(entry.get());
    return keys;
}

// The database fixture with fresh doctors and field labels lists, put back afterwards.
class ListPaneSaves : public FreshListsFixture
{
protected:
    QStringList TableNames(const char *table)
    {
        QStringList names;
        QSqlQuery query(LocalDatabase());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT Name FROM ") + QLatin1String(table)));
        while (query.next())
            names << query.value(0).toString();
        names.sort();
        return names;
    }
};

// The local table: the pane's Save writes the user's rename, deletion and new row, and leaves
// the rows it did not change as they are: one deleted meanwhile (another gesture) stays deleted,
// one added meanwhile stays. Before, the whole list was written: the deleted row came back.
TEST_F(ListPaneSaves, ATableSaveWritesOnlyTheUsersChanges)
{
    ASSERT_TRUE(Connect());
    gPrefs->doctorsSQL = true;
    for (const char *name : {"Adams", "Baker", "Clark"})
        Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('%1')").arg(QLatin1String(name)));
    LoadDoctors();
    ASSERT_EQ(gDoctors->numPersons, 3);
    const std::vector<const void *> filled = KeysOf(gDoctors->persons);
    std::vector<PaneRow> rows = RowsOf(*gDoctors);
    rows.erase(rows.begin());                         // Adams deleted in the pane
    rows[0].texts[0] = QStringLiteral("Baker-Lloyd"); // renamed
    rows.push_back({nullptr, {}, {QStringLiteral("Dunn"), QStringLiteral("false"), {}, {}}});
    // Meanwhile Clark is deleted from the table and Evans added, as another user does.
    Exec(QStringLiteral("DELETE FROM Doctors WHERE Name = 'Clark'"));
    Exec(QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Evans')"));

    ASSERT_TRUE(SaveListPaneChanges(QString::fromLatin1(kDoctorsTable), filled, rows))
        << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(TableNames("Doctors"), (QStringList{"Baker-Lloyd", "Dunn", "Evans"}));
    QStringList inUse;
    for (const auto &person : gDoctors->persons)
        inUse << person->name;
    EXPECT_EQ(inUse, (QStringList{"Baker-Lloyd", "Clark", "Dunn"}));
    EXPECT_EQ(gDoctors->numPersons, 3);
    // A second rename renames the row saved.
    rows = RowsOf(*gDoctors);
    rows[0].texts[0] = QStringLiteral("Baker");
    ASSERT_TRUE(
        SaveListPaneChanges(QString::fromLatin1(kDoctorsTable), KeysOf(gDoctors->persons), rows));
    EXPECT_EQ(TableNames("Doctors"), (QStringList{"Baker", "Dunn", "Evans"}));
}

// The labels' file: the whole list in use is written, with the label learnt while the pane was
// hidden. Before, the pane's copy was written and the learnt label was gone from file and list.
TEST_F(ListPaneSaves, AFileSaveKeepsWhatWasLearntMeanwhile)
{
    gFieldLabels->items = {Label(QStringLiteral("First Label"))};
    gFieldLabels->numItems = 1;
    const std::vector<const void *> filled = KeysOf(gFieldLabels->items);
    const std::vector<PaneRow> rows = RowsOf(*gFieldLabels);
    gFieldLabels->items.push_back(Label(QStringLiteral("Learnt Later")));
    gFieldLabels->numItems = 2;
    ASSERT_TRUE(SaveLearntFieldLabel(1));

    ASSERT_TRUE(SaveListPaneChanges(QString::fromLatin1(kFieldLabelsTable), filled, rows));
    EXPECT_EQ(Names(gFieldLabels->items), (QStringList{"First Label", "Learnt Later"}));
    EXPECT_EQ(ReadText(QDir(dir.path()).filePath(QStringLiteral("VekData/VekFieldLabels.txt"))),
              QByteArray("Vek NamedValueList\n// a list in the form NAME <tab> VALUE\n"
                         "First Label\t0\nLearnt Later\t0\n"));
}

// Two users of the shared server: X deletes a label and a doctor (Yes); Y's next Learn and Y's
// Doctors pane Save leave both deleted and write only Y's own new label and doctor. Before, Y's
// whole list was written, and a row another user removed was written as a new entry.
TEST_F(ListPaneSaves, AnotherUsersDeletionsStayOnTheServer)
{
    PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(Connect());
    server->SetServerPrefs(*gPrefs);
    gPrefs->databaseLocation = 1;
    gPrefs->doctorsSQL = gPrefs->fieldLabelsSQL = true;
    ASSERT_TRUE(ResetDatabaseConnection()) << answers->Texts().join(u'\n').toStdString();
    for (const QString &statement :
         {QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES ('AP', '0'), ('Old', '0')"),
          QStringLiteral("INSERT INTO Doctors (Name) VALUES ('Adams'), ('Gone')")})
        ASSERT_EQ(server->Admin(statement), QString());
    LoadDoctors();
    LoadFieldLabels();
    ASSERT_EQ(gDoctors->numPersons, 2);
    ASSERT_EQ(gFieldLabels->numItems, 2);

    // User X, on a connection of its own, deletes both rows as its Delete (Yes) does.
    {
        QSqlDatabase x = server->Open(QStringLiteral("SecondUserX"));
        ASSERT_TRUE(x.isOpen());
        QSqlQuery query(x);
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM FieldLabels WHERE Name = 'Old'")));
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM Doctors WHERE Name = 'Gone'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("SecondUserX"));

    // User Y learns a label, and saves the Doctors pane with a doctor added.
    gFieldLabels->items.push_back(Label(QStringLiteral("Boost")));
    gFieldLabels->numItems = 3;
    ASSERT_TRUE(SaveLearntFieldLabel(2)) << answers->Texts().join(u'\n').toStdString();
    std::vector<PaneRow> rows = RowsOf(*gDoctors);
    rows.push_back({nullptr, {}, {QStringLiteral("Dunn"), QStringLiteral("false"), {}, {}}});
    ASSERT_TRUE(
        SaveListPaneChanges(QString::fromLatin1(kDoctorsTable), KeysOf(gDoctors->persons), rows))
        << answers->Texts().join(u'\n').toStdString();

    QStringList labels, doctors;
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name FROM FieldLabels ORDER BY Name"),
                            QString::fromLatin1(PostgresTestServer::kDatabase), &labels),
              QString());
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name FROM Doctors ORDER BY Name"),
                            QString::fromLatin1(PostgresTestServer::kDatabase), &doctors),
              QString());
    EXPECT_EQ(labels, (QStringList{"AP", "Boost"}));
    EXPECT_EQ(doctors, (QStringList{"Adams", "Dunn"}));
    CloseRemoteDatabase();
    gSQLServerConnected = false;
}

// A label learnt while the server could not be reached was "added to the list for this
// session": the next connect reads the table anew and keeps it. Before, the connect dropped it
// without a word.
TEST_F(ListPaneSaves, ALabelKeptForTheSessionOutlivesTheNextConnect)
{
    ASSERT_TRUE(Connect());
    gPrefs->fieldLabelsSQL = true;
    Exec(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES ('AP', '0')"));
    LoadFieldLabels();
    ASSERT_EQ(Names(gFieldLabels->items), QStringList{"AP"});
    // The label the save could not reach the table with: no table row of its own.
    gFieldLabels->items.push_back(Label(QStringLiteral("Boost")));
    gFieldLabels->items.push_back(Label(QStringLiteral("ap")));
    gFieldLabels->numItems = 3;
    // Meanwhile another user added a row.
    Exec(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES ('LAT', '0')"));

    ReloadListKeepingUnsaved(QString::fromLatin1(kFieldLabelsTable));
    // The table's rows, then the label kept for the session; one no longer without a row (the
    // table holds "AP") is the table's.
    EXPECT_EQ(Names(gFieldLabels->items), (QStringList{"AP", "LAT", "Boost"}));
    EXPECT_EQ(gFieldLabels->numItems, 3);
}

// A row renamed onto the name of a label the list learnt after the pane was filled (the pane's
// rows as they were, the label learnt beside them) is refused by the save of its file or its
// table with a sentence naming it: nothing is written, the renamed label keeps its value 3.
// Before, the row became the label learnt: "Clash 0", "Old" deleted, saved.
TEST_F(ListPaneSaves, ARowNamedAsALabelLearntMeanwhileIsRefused)
{
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "local table" : "file");
        gFieldLabels->Init();
        gPrefs->fieldLabelsSQL = table;
        if (table) {
            ASSERT_TRUE(Connect());
            Exec(QStringLiteral("DELETE FROM FieldLabels"));
        }
        gFieldLabels->items = {Label(QStringLiteral("Old"), 3), Label(QStringLiteral("AP"))};
        gFieldLabels->numItems = 2;
        ASSERT_TRUE(SaveFieldLabels());
        LoadFieldLabels();
        const std::vector<const void *> filled = KeysOf(gFieldLabels->items);
        std::vector<PaneRow> rows = RowsOf(*gFieldLabels);
        rows[0].texts[0] = QStringLiteral("clash");
        gFieldLabels->items.push_back(Label(QStringLiteral("Clash")));
        gFieldLabels->numItems = 3;
        ASSERT_TRUE(SaveLearntFieldLabel(2));
        answers->messages.clear();

        EXPECT_FALSE(SaveListPaneChanges(QString::fromLatin1(kFieldLabelsTable), filled, rows));
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
        EXPECT_EQ(answers->messages[0].text,
                  QStringLiteral("The field labels list was not saved: it holds \"Clash\", added "
                                 "to it after its rows were shown, and a row is given that name "
                                 "too."));
        NamedValueListClass stored;
        stored.Load(QStringLiteral("VekFieldLabels.txt"), table,
                    QString::fromLatin1(kFieldLabelsTable));
        QStringList values;
        for (const auto &label : stored.items)
            values << label->name + u' ' + QString::number(label->value);
        EXPECT_EQ(values, (QStringList{"Old 3", "AP 0", "Clash 0"}));
        EXPECT_EQ(Names(gFieldLabels->items), (QStringList{"Old", "AP", "Clash"}));
    }
}

} // namespace

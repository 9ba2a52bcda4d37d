/*
 * Tests NamedValueListClass, the list of named numbers that is written as a "Vek NamedValueList"
 * text file or kept in a database table. The helpers build a four-label sample and read text
 * through Read, and the tests check each path: writing the format, reading it (including damaged
 * and odd input), and round trips through a file in VekData and through a table. The tests run on
 * DatabaseFixture, which supplies the temporary folder, the connection helpers and the answers
 * record that counts each message and beep the class raises.
 */
#include "DatabaseTestSupport.h"

#include "database/DatabaseStatements.h"
#include "database/NamedValueListClass.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

std::shared_ptr<NamedValueClass> Label(const QString &name, double value)
{
    // Init runs before the fields are set, so every field other than name and value keeps its
    // initial state.
    auto item = std::make_shared<NamedValueClass>();
    item->Init();
    item->name = name;
    item->value = value;
    return item;
}

// The labels cover quotes and commas, accents, a negative value and a tiny value written in
// exponent form; numItems is set by hand to match items because ExpectSameItems checks that the
// two agree.
NamedValueListClass SampleLabels()
{
    NamedValueListClass list;
    list.Init();
    list.items = {Label(QStringLiteral("Rt Lat Brain"), 0.0),
                  Label(QStringLiteral("O'Neil's \"boost\", AP"), 2.5),
                  Label(QStringLiteral("Sein gauche tangentiel médial"), -0.125),
                  Label(QStringLiteral("Tiny"), 1e-7)};
    list.numItems = 4;
    return list;
}

void ExpectSameItems(const NamedValueListClass &actual, const NamedValueListClass &expected)
{
    // numItems must equal the vector's size before any item is compared, so a list whose count and
    // items disagree fails at once.
    ASSERT_EQ(actual.numItems, static_cast<int32_t>(actual.items.size()));
    ASSERT_EQ(actual.items.size(), expected.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual.items[i]->name, expected.items[i]->name);
        EXPECT_EQ(actual.items[i]->value, expected.items[i]->value);
    }
}

NamedValueListClass ReadLabels(const QString &text)
{
    NamedValueListClass list;
    list.Init();
    // QTextStream needs a pointer to a QString it can modify, so the const text is copied first.
    QString copy = text;
    QTextStream stream(&copy);
    list.Read(stream);
    return list;
}

using NamedValueList = DatabaseFixture;

TEST_F(NamedValueList, WritesTheFileFormat)
{
    NamedValueListClass list = SampleLabels();
    // The name holds a tab and a newline; the expected output shows both turned into spaces, so
    // "Two\tLine\nLabel" becomes "Two Line Label" and cannot break the NAME<tab>VALUE layout. The
    // value 1e-7 comes out as "1e-07".
    list.items.push_back(Label(QStringLiteral("Two\tLine\nLabel"), 3.0));
    list.numItems = 5;
    QString text;
    QTextStream stream(&text);
    list.Write(stream);
    stream.flush();
    EXPECT_EQ(text, QStringLiteral("Vek NamedValueList\n"
                                   "// a list in the form NAME <tab> VALUE\n"
                                   "Rt Lat Brain\t0\n"
                                   "O'Neil's \"boost\", AP\t2.5\n"
                                   "Sein gauche tangentiel médial\t-0.125\n"
                                   "Tiny\t1e-07\n"
                                   "Two Line Label\t3\n"));
}

TEST_F(NamedValueList, ReadsNamesAndValues)
{
    struct Case
    {
        const char *text;
        QStringList names;
        std::vector<double> values;
        bool damaged;
    };
    // First case: PA has no tab and LAT's value is not a number, so both read as 0, while " 2x"
    // gives 2 and the field after it is ignored. The second case shows that the header matches in
    // any letter case and that CRLF endings, comment lines and blank lines are skipped. A wrong
    // header or empty text is damaged: one beep, one message and no items.
    const Case cases[] = {
        {"Vek NamedValueList\nAP\t1.5\nPA\nLAT\tabc\nOBL\t 2x\tignored\n",
         {"AP", "PA", "LAT", "OBL"},
         {1.5, 0.0, 0.0, 2.0},
         false},
        {"VEK NAMEDVALUELIST\r\n// c\r\n\r\nAP\t0\r\n", {"AP"}, {0.0}, false},
        {"Vek NamedValueList\n", {}, {}, false},
        {"Vek NamedValueList\n//x\tq\n  \n", {}, {}, false},
        {"Vek Names\nAP\t1\n", {}, {}, true},
        {"", {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // answers persists across the loop, so it is reset for each case to keep counts from
        // adding up.
        answers->messages.clear();
        answers->beeps = 0;
        NamedValueListClass list = ReadLabels(QString::fromUtf8(c.text));
        QStringList names;
        std::vector<double> values;
        for (const auto &item : list.items) {
            names << item->name;
            values.push_back(item->value);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(list.numItems, c.names.size());
        EXPECT_EQ(answers->beeps, c.damaged ? 1 : 0);
        EXPECT_EQ(answers->Texts(),
                  c.damaged ? QStringList{"The NamedValueList file appears to be damaged. Its "
                                          "first line is not \"Vek NamedValueList\"; the list was "
                                          "left as it was."}
                            : QStringList{});
    }
}

TEST_F(NamedValueList, RoundTripThroughTheFile)
{
    // A load or save with false as the second argument uses the file store, which is the VekData
    // folder beside the fixture's directory.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekData")));
    NamedValueListClass list = SampleLabels();
    ASSERT_TRUE(
        list.Save(QStringLiteral("VekFieldLabels.txt"), false, QStringLiteral("FieldLabels")));
    EXPECT_TRUE(QFileInfo::exists(Beside(QStringLiteral("VekData/VekFieldLabels.txt"))));
    NamedValueListClass loaded;
    loaded.Init();
    loaded.Load(QStringLiteral("VekFieldLabels.txt"), false, QStringLiteral("FieldLabels"));
    ExpectSameItems(loaded, list);
    EXPECT_TRUE(answers->messages.empty());
}

// A refused file changes nothing: the list keeps every label it held.
TEST_F(NamedValueList, DamagedFileLeavesTheListAsItWas)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekData")));
    // "Vek Names" is the header of another list format, so this file is refused.
    WriteText(Beside(QStringLiteral("VekData/VekFieldLabels.txt")), QByteArray("Vek Names\nAP\n"));
    NamedValueListClass list = SampleLabels();
    list.Load(QStringLiteral("VekFieldLabels.txt"), false, QStringLiteral("FieldLabels"));
    // The list is compared to a fresh sample because the list under test is the object that might
    // have changed.
    ExpectSameItems(list, SampleLabels());
    EXPECT_EQ(
        answers->Texts(),
        QStringList{QStringLiteral("The NamedValueList file appears to be damaged. The first line "
                                   "of \"") +
                    QDir::toNativeSeparators(Beside(QStringLiteral("VekData/VekFieldLabels.txt"))) +
                    QStringLiteral("\" is not \"Vek NamedValueList\"; the list was left as it "
                                   "was.")});
}

// Without its folder a load finds nothing and leaves the list as it was; a save creates the
// user's folder and writes the file there.
TEST_F(NamedValueList, MissingFolderLoadsNothingAndSaveCreatesIt)
{
    NamedValueListClass list = SampleLabels();
    // There is no VekData folder yet: the load leaves the four labels in place and raises no
    // message.
    list.Load(QStringLiteral("VekFieldLabels.txt"), false, QStringLiteral("FieldLabels"));
    EXPECT_EQ(list.numItems, 4);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(
        list.Save(QStringLiteral("VekFieldLabels.txt"), false, QStringLiteral("FieldLabels")));
    EXPECT_TRUE(QFileInfo::exists(Beside(QStringLiteral("VekData/VekFieldLabels.txt"))));
    EXPECT_TRUE(answers->messages.empty());
    NamedValueListClass read;
    read.Init();
    read.Load(QStringLiteral("VekFieldLabels.txt"), false, QStringLiteral("FieldLabels"));
    EXPECT_EQ(read.numItems, 4);
}

TEST_F(NamedValueList, FailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VekData")));
    const QByteArray old("Vek NamedValueList\nKept\t0\n");
    const QString longName = QString(250, u'f'); // no room left for the temporary file's name
    WriteText(Beside(QStringLiteral("VekData/") + longName), old);
    NamedValueListClass list = SampleLabels();
    // The save reports failure, the old file stays byte for byte, and exactly one message is
    // raised.
    EXPECT_FALSE(list.Save(longName, false, QStringLiteral("FieldLabels")));
    EXPECT_EQ(ReadText(Beside(QStringLiteral("VekData/") + longName)), old);
    EXPECT_EQ(answers->messages.size(), 1u);
}

TEST_F(NamedValueList, RoundTripThroughTheTable)
{
    // Connect opens the database; true as the second argument sends the save and load to the
    // FieldLabels table.
    ASSERT_TRUE(Connect());
    NamedValueListClass list = SampleLabels();
    ASSERT_TRUE(
        list.Save(QStringLiteral("VekFieldLabels.txt"), true, QStringLiteral("FieldLabels")));
    // The value is stored as the file writes it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Value FROM FieldLabels WHERE Name = 'Tiny'")),
              QStringList{QStringLiteral("Tiny|1e-07")});
    NamedValueListClass loaded;
    loaded.Init();
    loaded.Load(QStringLiteral("VekFieldLabels.txt"), true, QStringLiteral("FieldLabels"));
    ExpectSameItems(loaded, list);
    EXPECT_TRUE(answers->messages.empty());
}

// "1e999" reads as infinity, which would be saved as "inf" and read back as 0: such a label is
// left out, from the file and from the table alike, and the user is told which.
TEST_F(NamedValueList, ValuesThatAreNotFiniteAreRefused)
{
    // 1e999 and -1E400 overflow to plus and minus infinity. Both labels are dropped, and a single
    // message names them in file order, joined by ", ".
    NamedValueListClass fromFile =
        ReadLabels(QStringLiteral("Vek NamedValueList\nAP\t1e999\nLAT\t2\nPA\t-1E400\n"));
    ASSERT_EQ(fromFile.items.size(), 1u);
    EXPECT_EQ(fromFile.items[0]->name, QStringLiteral("LAT"));
    EXPECT_EQ(fromFile.items[0]->value, 2.0);
    EXPECT_EQ(fromFile.numItems, 1);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("Some field labels were not read."));
    EXPECT_EQ(answers->messages[0].explanation,
              QStringLiteral("The field labels file: the value of AP, PA is not a finite number."));

    answers->messages.clear();
    ASSERT_TRUE(Connect());
    // The table keeps the value as the text '1e999', so the load from the table refuses it in the
    // same way as the file read.
    Exec(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES ('AP', '1e999'), "
                        "('Kept', '4')"));
    NamedValueListClass fromTable;
    fromTable.Init();
    fromTable.Load(QStringLiteral("VekFieldLabels.txt"), true, QStringLiteral("FieldLabels"));
    ASSERT_EQ(fromTable.items.size(), 1u);
    EXPECT_EQ(fromTable.items[0]->name, QStringLiteral("Kept"));
    EXPECT_EQ(fromTable.numItems, 1);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].explanation.contains(QStringLiteral("AP")));
}

TEST_F(NamedValueList, SaveUpdatesByNameIgnoringCaseAndDeletesNothing)
{
    ASSERT_TRUE(Connect());
    Exec(QStringLiteral("INSERT INTO FieldLabels (Name, Value) VALUES ('AP', '9'), "
                        "('Kept', '4')"));
    NamedValueListClass list;
    list.Init();
    // "Ap" and "ap" both match the stored 'AP' ignoring case, so the later one wins and its
    // spelling becomes the row's name: the rows are then "Kept|4" and "ap|2". Kept stays because
    // UpdateDatabase deletes nothing.
    list.items = {Label(QStringLiteral("Ap"), 1.0), Label(QStringLiteral("ap"), 2.0)};
    list.numItems = 2;
    ASSERT_TRUE(list.UpdateDatabase(QStringLiteral("FieldLabels")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Value FROM FieldLabels ORDER BY Name")),
              (QStringList{"Kept|4", "ap|2"}));
    NamedValueListClass empty;
    empty.Init();
    // An empty list updates successfully and leaves both rows in place.
    EXPECT_TRUE(empty.UpdateDatabase(QStringLiteral("FieldLabels")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Value FROM FieldLabels")).size(), 2);
}

TEST_F(NamedValueList, TableLoadWithoutConnectionEmptiesTheList)
{
    NamedValueListClass list = SampleLabels();
    // Connect is not called. Unlike a file load, this table load empties the list, and
    // AddUserToDatabase returns false; neither raises a message.
    list.Load(QStringLiteral("VekFieldLabels.txt"), true, QStringLiteral("FieldLabels"));
    EXPECT_EQ(list.numItems, 0);
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(SampleLabels().AddUserToDatabase(0, QStringLiteral("FieldLabels")));
    EXPECT_TRUE(answers->messages.empty());
}

} // namespace

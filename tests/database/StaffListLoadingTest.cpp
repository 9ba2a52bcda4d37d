/*
 * Tests that the four staff lists and the field labels are saved and loaded either through text
 * files or through database tables, as each list's SQL flag in gPrefs chooses at the moment of the
 * call. The fixture swaps the global lists for fresh empty ones in SetUp and puts the original
 * pointers back in TearDown, so each test starts empty and leaves the program's lists as they
 * were. The cases check that physicists come from the planners' store and follow the planners'
 * flag. They also check that a save creates a missing list folder in the user data folder, and
 * that a folder that cannot be made fails with a message.
 */
#include "database/StaffListLoading.h"
#include "core/DatabaseState.h"
#include "core/SettingsState.h"

#include "database/DatabaseTestSupport.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"

#include "platform/AtomicFile.h"
#include "platform/Locations.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Fresh, empty lists for each test; the program's lists are restored afterwards.
class StaffListLoading : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // The order here is the order TearDown reads back by index 0 to 3.
        saved = {gDoctors, gResidents, gPlanners, gPhysicists};
        savedLabels = gFieldLabels;
        // Each global pointer is replaced rather than its list cleared, so the saved objects keep
        // their contents for TearDown.
        for (auto *list : {&gDoctors, &gResidents, &gPlanners, &gPhysicists})
            *list = std::make_shared<PersonsListClass>();
        gFieldLabels = std::make_shared<NamedValueListClass>();
    }

    void TearDown() override
    {
        gDoctors = saved[0];
        gResidents = saved[1];
        gPlanners = saved[2];
        gPhysicists = saved[3];
        gFieldLabels = savedLabels;
        DatabaseFixture::TearDown();
    }

    // Keeps numPersons equal to the vector's size after every push, as the loaders' results are
    // checked against both.
    static void Add(PersonsListClass &list, const QString &name)
    {
        auto person = std::make_shared<PersonClass>();
        person->name = name;
        list.persons.push_back(person);
        list.numPersons = int32_t(list.persons.size());
    }

    // Names come out in list order, so comparing two results also compares their order.
    static QStringList Names(const PersonsListClass &list)
    {
        QStringList names;
        for (const auto &person : list.persons)
            names << person->name;
        return names;
    }

    std::vector<std::shared_ptr<PersonsListClass>> saved;
    std::shared_ptr<NamedValueListClass> savedLabels;
};

TEST_F(StaffListLoading, PhysicistsComeFromThePlannersFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("VekStaff"));
    Add(*gPlanners, "Ada Planner");
    Add(*gPlanners, "Ben Physicist");
    gPrefs->plannersSQL = false;
    gPrefs->physicistsSQL = true; // not read: the physicists follow the planners' flag
    ASSERT_TRUE(SavePlanners());
    EXPECT_TRUE(QFileInfo::exists(Beside("VekStaff/VekPlanners.txt")));

    // Two names were saved, so two must come back in the same order, with the count to match.
    LoadPhysicists();
    EXPECT_EQ(Names(*gPhysicists), Names(*gPlanners));
    EXPECT_EQ(gPhysicists->numPersons, 2);
}

TEST_F(StaffListLoading, PhysicistsComeFromThePlannersTableWhenItsFlagIsSet)
{
    ASSERT_TRUE(Connect());
    Add(*gPlanners, "Cleo Dosimetrist");
    gPrefs->plannersSQL = true;
    gPrefs->physicistsSQL = false;
    ASSERT_TRUE(SavePlanners());
    // A table save writes no file at all.
    EXPECT_FALSE(QFileInfo::exists(Beside("VekStaff/VekPlanners.txt")));

    LoadPhysicists();
    EXPECT_EQ(Names(*gPhysicists), QStringList{"Cleo Dosimetrist"});
    LoadPlanners();
    EXPECT_EQ(Names(*gPlanners), QStringList{"Cleo Dosimetrist"});
}

TEST_F(StaffListLoading, FlagIsReadAtEachCall)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(QDir(dir.path()).mkdir("VekStaff"));
    Add(*gDoctors, "Dr Table");
    gPrefs->doctorsSQL = true;
    ASSERT_TRUE(SaveDoctors());
    // The flag is changed only after the save, so the table row below must come from the save with
    // the flag set; Rows joins a row's columns with "|".
    gPrefs->doctorsSQL = false;
    EXPECT_EQ(Rows("SELECT Name, Name FROM Doctors"), QStringList{"Dr Table|Dr Table"});
    EXPECT_FALSE(QFileInfo::exists(Beside("VekStaff/VekDoctors.txt")));

    // The same list through the file, and both stores load back on their own flag.
    gDoctors->persons.clear();
    gDoctors->numPersons = 0;
    Add(*gDoctors, "Dr File");
    ASSERT_TRUE(SaveDoctors());
    // The file and the table now hold different names, so each load shows which store the flag at
    // that call chose.
    LoadDoctors();
    EXPECT_EQ(Names(*gDoctors), QStringList{"Dr File"});
    gPrefs->doctorsSQL = true;
    LoadDoctors();
    EXPECT_EQ(Names(*gDoctors), QStringList{"Dr Table"});

    Add(*gResidents, "Res One");
    gPrefs->residentsSQL = true;
    ASSERT_TRUE(SaveResidents());
    // A new empty list object, so the name can only have come back from the table.
    gResidents = std::make_shared<PersonsListClass>();
    LoadResidents();
    EXPECT_EQ(Names(*gResidents), QStringList{"Res One"});
}

// A new installation has no list folder anywhere: the save creates the user's own, in the data
// folder, whatever stands beside the program.
TEST_F(StaffListLoading, SaveCreatesTheMissingListFolderInTheDataFolder)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SetUserDataFolder(data.path());
    Add(*gDoctors, "Dr New");
    gPrefs->doctorsSQL = false;
    auto label = std::make_shared<NamedValueClass>();
    label->name = "AP";
    gFieldLabels->items.push_back(label);
    gFieldLabels->numItems = 1;
    gPrefs->fieldLabelsSQL = false;

    EXPECT_TRUE(SaveDoctors());
    EXPECT_TRUE(SaveFieldLabels());
    // An empty message list means the save reported nothing to the user.
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(QFileInfo::exists(QDir(data.path()).filePath("VekStaff/VekDoctors.txt")));
    EXPECT_TRUE(QFileInfo::exists(QDir(data.path()).filePath("VekData/VekFieldLabels.txt")));
    // Neither folder is made beside the program when the data folder is set.
    EXPECT_FALSE(QFileInfo::exists(Beside("VekStaff")));
    EXPECT_FALSE(QFileInfo::exists(Beside("VekData")));

    gDoctors = std::make_shared<PersonsListClass>();
    LoadDoctors();
    EXPECT_EQ(Names(*gDoctors), QStringList{"Dr New"});
}

// A folder that cannot be made (a file of its name stands in the way) fails the save with a
// message naming the folder, and the list stays as it was.
TEST_F(StaffListLoading, SaveWhereTheListFolderCannotBeMadeSaysSo)
{
    // A plain file named VekStaff stands where the folder would be made.
    ASSERT_TRUE(WriteFileAtomically(Beside("VekStaff"), "not a folder\n"));
    Add(*gDoctors, "Dr Nowhere");
    gPrefs->doctorsSQL = false;
    EXPECT_FALSE(SaveDoctors());
    ASSERT_EQ(answers->messages.size(), 1u);
    // The message text names the full file path, and its explanation names the folder.
    EXPECT_TRUE(answers->messages[0].text.contains(Beside("VekStaff/VekDoctors.txt")))
        << answers->messages[0].text.toStdString();
    EXPECT_TRUE(answers->messages[0].explanation.contains(Beside("VekStaff")));
    EXPECT_FALSE(QFileInfo(Beside("VekStaff")).isDir());
    // With nothing written, the load leaves the list in memory unchanged.
    LoadDoctors();
    EXPECT_EQ(Names(*gDoctors), QStringList{"Dr Nowhere"});
}

TEST_F(StaffListLoading, FieldLabelsLiveInTheDataFolder)
{
    // Field labels go to VekData, not to the staff folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("VekData"));
    auto label = std::make_shared<NamedValueClass>();
    label->name = "RAO boost";
    label->value = 2;
    gFieldLabels->items.push_back(label);
    gFieldLabels->numItems = 1;
    gPrefs->fieldLabelsSQL = false;
    ASSERT_TRUE(SaveFieldLabels());
    EXPECT_TRUE(QFileInfo::exists(Beside("VekData/VekFieldLabels.txt")));

    gFieldLabels = std::make_shared<NamedValueListClass>();
    LoadFieldLabels();
    ASSERT_EQ(gFieldLabels->numItems, 1);
    EXPECT_EQ(gFieldLabels->items[0]->name, QString("RAO boost"));
}

} // namespace

/*
 * Tests the loaders that parse the plan folder's trial, plan-info and patient-setup files into
 * global trees. Each loader parses once and then returns the tree it already holds while its
 * validity flag stays set. A failed load keeps the earlier tree and leaves the flag clear. A
 * missing file fails quietly, but a file the reader refuses adds one message naming it to the
 * fixture's answers.
 */
#include "PlanTestSupport.h"
#include "core/ImportState.h"
#include "core/SettingsState.h"

#include "core/PrefsClass.h"
#include "planimport/PinnacleQueries.h"

using namespace plantest;

namespace {

class PinnaclePlanFiles : public PlanFixture
{
protected:
    // Clearing all three validity flags makes the first load in each test read its file, because a
    // set flag makes the loader reuse the tree it holds.
    void SetUp() override
    {
        PlanFixture::SetUp();
        gPinnaclePlanValid = gPinnacleSetupValid = gPinnaclePlanInfoValid = false;
    }
    // The flags are cleared again so that a tree left valid here is not reused by a later test.
    void TearDown() override
    {
        gPinnaclePlanValid = gPinnacleSetupValid = gPinnaclePlanInfoValid = false;
        PlanFixture::TearDown();
    }
};

TEST_F(PinnaclePlanFiles, ParsedOnceUntilTheFlagIsCleared)
{
    WritePlanFile("plan.Trial", "Version = 1;\n");
    ASSERT_TRUE(LoadPinnaclePlanTrialFile());
    EXPECT_TRUE(gPinnaclePlanValid);
    EXPECT_EQ(GetStructureDatum(gPinnaclePlanFile, "Version"), "1");

    // A valid tree is reused even when the file changed or went away.
    WritePlanFile("plan.Trial", "Version = 2;\n");
    // This returns true while the tree still reports Version 1, because the set flag skips reading
    // the file.
    EXPECT_TRUE(LoadPinnaclePlanTrialFile());
    EXPECT_EQ(GetStructureDatum(gPinnaclePlanFile, "Version"), "1");

    gPinnaclePlanValid = false; // as the trial- and beam-list refreshes do
    ASSERT_TRUE(LoadPinnaclePlanTrialFile());
    EXPECT_EQ(GetStructureDatum(gPinnaclePlanFile, "Version"), "2");
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(PinnaclePlanFiles, EachLoaderReadsItsOwnFile)
{
    WritePlanFile("plan.Trial", "Kind = trial;\n");
    WritePlanFile("plan.PlanInfo", "Kind = info;\n");
    // No patient-setup file: that loader fails each time, quietly; the others load.
    const PinnaclePlanTrees trees = LoadPinnaclePlanTrees();
    EXPECT_EQ(GetStructureDatum(trees.trial, "Kind"), "trial");
    EXPECT_EQ(GetStructureDatum(trees.planInfo, "Kind"), "info");
    // LoadPinnaclePlanTrees gives a null setup tree when that file is missing and still fills the
    // other two trees.
    EXPECT_FALSE(trees.setup);
    EXPECT_FALSE(LoadPinnacleSetupFile());
    EXPECT_FALSE(gPinnacleSetupValid);
    EXPECT_TRUE(answers->messages.empty());

    WritePlanFile("plan.PatientSetup", "Kind = setup;\n");
    ASSERT_TRUE(LoadPinnacleSetupFile());
    EXPECT_EQ(GetStructureDatum(gPinnacleSetupFile, "Kind"), "setup");
}

TEST_F(PinnaclePlanFiles, PreferenceNamesStayInsideThePlanFolder)
{
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    // The expected "inside" shows that the directory parts of this name are not followed. The
    // loader reads my.Trial from the plan folder, not the file of the same name placed outside it.
    gPrefs->pinnaclePlanTrialFilename = QStringLiteral("../../elsewhere/my.Trial");
    WritePlanFile("my.Trial", "Kind = inside;\n");
    ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
    ASSERT_TRUE(
        WriteFileAtomically(QDir(dir.path()).filePath("elsewhere/my.Trial"), "Kind = outside;\n"));
    ASSERT_TRUE(LoadPinnaclePlanTrialFile());
    EXPECT_EQ(GetStructureDatum(gPinnaclePlanFile, "Kind"), "inside");

    // A name that is only ".." names no file within the folder, so the load fails.
    gPrefs->pinnaclePlanInfoFilename = QStringLiteral("..");
    EXPECT_FALSE(LoadPinnaclePlanInfoFile());
}

TEST_F(PinnaclePlanFiles, FailedLoadKeepsTheTreeAndClearsNothingElse)
{
    WritePlanFile("plan.Trial", "Version = 1;\n");
    ASSERT_TRUE(LoadPinnaclePlanTrialFile());

    // Gone from the folder: false, no message, the earlier tree still there, flag clear.
    gPinnaclePlanValid = false;
    ASSERT_TRUE(QFile::remove(PlanPath("plan.Trial")));
    EXPECT_FALSE(LoadPinnaclePlanTrialFile());
    EXPECT_FALSE(gPinnaclePlanValid);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_EQ(GetStructureDatum(gPinnaclePlanFile, "Version"), "1");

    // Refused by the reader: a message names the file.
    QString deep;
    for (int i = 0; i < 65; ++i)
        deep += QStringLiteral("B ={\n");
    // The 65 open blocks pass the default depth limit of 64, so the reader refuses the file even
    // though none of the blocks is closed.
    WritePlanFile("plan.Trial", deep);
    EXPECT_FALSE(LoadPinnaclePlanTrialFile());
    EXPECT_FALSE(gPinnaclePlanValid);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The planning file \"%1\" nests its blocks more than 64 levels deep "
                             "and was not read.")
                  .arg(QDir::toNativeSeparators(PlanPath("plan.Trial"))));
    EXPECT_EQ(GetStructureDatum(gPinnaclePlanFile, "Version"), "1");
}

} // namespace

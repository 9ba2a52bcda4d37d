/*
 * Checks what BeamClass and MachineClass hold before and after Init. It covers the standard field
 * geometry and calibration values, fresh X and Y profile sets, and jaw and wedge labels copied
 * from the global preference record or from built-in defaults. It also checks which fields a
 * second Init clears and which it leaves alone, and that a beam's back reference to its unit does
 * not own it. The fixture leaves gPrefs null for each test, so a test that needs preferences
 * installs its own record and TearDown puts the saved one back.
 */
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"

#include <gtest/gtest.h>

namespace {

// Every test here starts without a preference record and leaves gPrefs as it found it.
class BeamRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Holding the old record in savedPrefs keeps it alive while gPrefs is null, so TearDown
        // can put the very same object back rather than a new one.
        savedPrefs = gPrefs;
        gPrefs.reset();
    }
    void TearDown() override { gPrefs = savedPrefs; }

    std::shared_ptr<PrefsClass> savedPrefs;
};

// True only for exactly three rows of exactly three cells, each 0.0; a table of any other shape
// fails even when all its cells are zero.
bool IsZeroTable3x3(const std::vector<std::vector<double>> &table)
{
    if (table.size() != 3)
        return false;
    for (const auto &row : table) {
        if (row.size() != 3)
            return false;
        for (double cell : row) {
            if (cell != 0.0)
                return false;
        }
    }
    return true;
}

// Gathers a beam's ten jaw and wedge label strings so that one brace list can state the expected
// values in a fixed order: jawX, jawY, X1, X2, Y1, Y2, then the four wedge labels.
struct JawLabels
{
    QString jawX, jawY, jawX1, jawX2, jawY1, jawY2, wedgeX1, wedgeX2, wedgeY1, wedgeY2;
};

JawLabels LabelsOf(const BeamClass &beam)
{
    return {beam.jawXname,  beam.jawYname,    beam.jawX1name,   beam.jawX2name,   beam.jawY1name,
            beam.jawY2name, beam.wedgeX1name, beam.wedgeX2name, beam.wedgeY1name, beam.wedgeY2name};
}

// Compares field by field rather than the whole struct, so a failure reports which label differs.
void ExpectLabels(const BeamClass &beam, const JawLabels &expected)
{
    const JawLabels got = LabelsOf(beam);
    EXPECT_EQ(got.jawX, expected.jawX);
    EXPECT_EQ(got.jawY, expected.jawY);
    EXPECT_EQ(got.jawX1, expected.jawX1);
    EXPECT_EQ(got.jawX2, expected.jawX2);
    EXPECT_EQ(got.jawY1, expected.jawY1);
    EXPECT_EQ(got.jawY2, expected.jawY2);
    EXPECT_EQ(got.wedgeX1, expected.wedgeX1);
    EXPECT_EQ(got.wedgeX2, expected.wedgeX2);
    EXPECT_EQ(got.wedgeY1, expected.wedgeY1);
    EXPECT_EQ(got.wedgeY2, expected.wedgeY2);
}

} // namespace

// A beam that never ran Init already has 3 x 3 zero tables, so these come from construction, not
// from Init.
TEST_F(BeamRecords, NewBeamHasZeroTablesAndNoProfileSetsBeforeInit)
{
    BeamClass beam;
    EXPECT_TRUE(IsZeroTable3x3(beam.PDD));
    EXPECT_TRUE(IsZeroTable3x3(beam.TMR));
    EXPECT_TRUE(IsZeroTable3x3(beam.TAR));
    EXPECT_TRUE(IsZeroTable3x3(beam.SAR));
    // The reader relies on Init to create the profile sets.
    EXPECT_EQ(beam.XOAR, nullptr);
    EXPECT_EQ(beam.YOAR, nullptr);
}

TEST_F(BeamRecords, InitGivesStandardGeometryAndCalibration)
{
    BeamClass beam;
    beam.Init();

    // A 40 x 40 cm maximum field opens each jaw up to 20 cm from the axis and lets it cross
    // the axis by up to 20 cm.
    EXPECT_EQ(beam.maxFieldWidth, 40.0);
    EXPECT_EQ(beam.maxFieldLength, 40.0);
    for (double upper :
         {beam.X1upperLimit, beam.X2upperLimit, beam.Y1upperLimit, beam.Y2upperLimit})
        EXPECT_EQ(upper, 20.0);
    for (double lower :
         {beam.X1lowerLimit, beam.X2lowerLimit, beam.Y1lowerLimit, beam.Y2lowerLimit})
        EXPECT_EQ(lower, -20.0);

    EXPECT_EQ(beam.isocenter, 100.0);
    EXPECT_EQ(beam.calibssd, 100.0);
    EXPECT_EQ(beam.virtualSAD, 100.0);
    EXPECT_EQ(beam.calibdepth, 1.5);
    EXPECT_EQ(beam.calibfactor, 1.0);
    EXPECT_EQ(beam.SADFactor, 1.0);
    EXPECT_EQ(beam.MLCTrans, 0.03);
    EXPECT_EQ(beam.beamColor, QColor(0, 0, 0));
    EXPECT_EQ(beam.unitColor, QColor(224, 224, 224));

    // Init does not clear the tables (see InitKeepsTablesListsAndValuesItDoesNotReset); they are
    // zero here only because the beam is new.
    EXPECT_TRUE(IsZeroTable3x3(beam.PDD));
    EXPECT_TRUE(IsZeroTable3x3(beam.TMR));
    EXPECT_TRUE(IsZeroTable3x3(beam.TAR));
    EXPECT_TRUE(IsZeroTable3x3(beam.SAR));
    EXPECT_TRUE(beam.modifiers.empty());
    EXPECT_TRUE(beam.cone.empty());
    EXPECT_TRUE(beam.rate.empty());
    EXPECT_TRUE(beam.altNames.empty());
    EXPECT_TRUE(beam.relSpSc.empty());
    EXPECT_TRUE(beam.Dmax.empty());
}

TEST_F(BeamRecords, InitCreatesTwoDistinctEmptyProfileSets)
{
    BeamClass beam;
    beam.Init();
    ASSERT_NE(beam.XOAR, nullptr);
    ASSERT_NE(beam.YOAR, nullptr);
    // Profiles along X must never show up as profiles along Y.
    EXPECT_NE(beam.XOAR, beam.YOAR);
    EXPECT_EQ(beam.XOAR->numProfiles, 0);
    EXPECT_TRUE(beam.XOAR->profile.empty());
    EXPECT_EQ(beam.YOAR->numProfiles, 0);
    EXPECT_TRUE(beam.YOAR->profile.empty());
}

// Holding oldX keeps the first set alive, so the test can tell whether Init swapped in a new
// object or emptied the existing one in place.
TEST_F(BeamRecords, InitReplacesFilledProfileSetsWithNewEmptyOnes)
{
    BeamClass beam;
    beam.Init();
    const std::shared_ptr<OARClass> oldX = beam.XOAR;
    oldX->profile.push_back(std::make_shared<ProfileClass>());
    oldX->numProfiles = 1;

    beam.Init();

    EXPECT_NE(beam.XOAR, oldX);
    EXPECT_TRUE(beam.XOAR->profile.empty());
    EXPECT_EQ(beam.XOAR->numProfiles, 0);
    // The old set is not emptied behind the back of whoever still holds it.
    EXPECT_EQ(oldX->profile.size(), 1u);
}

TEST_F(BeamRecords, InitTakesJawAndWedgeLabelsFromPreferencesInForce)
{
    // This record replaces the null that SetUp left; TearDown restores the saved record
    // afterwards.
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->jawXname = "Jx";
    gPrefs->jawYname = "Jy";
    gPrefs->jawX1name = "A";
    gPrefs->jawX2name = "B";
    gPrefs->jawY1name = "C";
    gPrefs->jawY2name = "D";
    gPrefs->wedgeX1name = "Heel A";
    gPrefs->wedgeX2name = "Heel B";
    gPrefs->wedgeY1name = "Heel C";
    gPrefs->wedgeY2name = "Heel D";

    BeamClass beam;
    beam.Init();
    ExpectLabels(beam, {"Jx", "Jy", "A", "B", "C", "D", "Heel A", "Heel B", "Heel C", "Heel D"});

    // The labels are a copy taken at Init: a later change of the preferences leaves the beam's
    // labels alone.
    gPrefs->jawX1name = "changed";
    EXPECT_EQ(beam.jawX1name, "A");
}

TEST_F(BeamRecords, InitWithoutPreferenceRecordUsesDefaultLabels)
{
    BeamClass beam;
    beam.Init();
    // With gPrefs null, Init falls back to these labels, the same values PrefsClass gives its jaw
    // and wedge names by default.
    ExpectLabels(beam, {"X", "Y", "X1", "X2", "Y1", "Y2", "Left", "Right", "In", "Out"});
}

TEST_F(BeamRecords, InitResetsIdentityCountsAndElectronConstantsOfAFilledBeam)
{
    BeamClass beam;
    // The first Init gives the standard values, and each field is then moved off them so that the
    // second Init must visibly reset it; for example maxFieldWidth goes 40 -> 30 -> 40 and
    // X1upperLimit goes 20 -> 15 -> 20.
    beam.Init();
    beam.name = "6X";
    beam.site = "vault 2";
    beam.checksum = "0123456789abcdef";
    beam.altNames = {"6 MV"};
    beam.index = 3;
    beam.modality = 1;
    beam.dataType = 2;
    beam.maxFieldWidth = 30.0;
    beam.X1upperLimit = 15.0;
    beam.Y1lowerLimit = -2.0;
    beam.hasMLC = true;
    beam.hasAsymJaws = true;
    beam.gantryConfig = 1;
    beam.Ep0 = 9.0;
    beam.EReq = 2.64;
    beam.EDWName = "EDW";
    beam.machinePicture = QImage(4, 4, QImage::Format_RGB32);
    beam.numColumns = 5;
    beam.numCones = 4;
    beam.numGaps = 3;
    beam.numMisc = 2;
    beam.numRates = 1;
    beam.numTrays = 2;
    beam.numWedgeFieldSizes = 4;
    beam.numWedges = 4;
    beam.refSp = 1.03;
    beam.refFieldSize = 10.0;

    beam.Init();

    EXPECT_TRUE(beam.name.isEmpty());
    EXPECT_TRUE(beam.site.isEmpty());
    EXPECT_TRUE(beam.checksum.isEmpty());
    EXPECT_TRUE(beam.altNames.empty());
    EXPECT_EQ(beam.index, 0);
    EXPECT_EQ(beam.modality, 0);
    EXPECT_EQ(beam.dataType, 0);
    EXPECT_EQ(beam.maxFieldWidth, 40.0);
    EXPECT_EQ(beam.X1upperLimit, 20.0);
    EXPECT_EQ(beam.Y1lowerLimit, -20.0);
    EXPECT_FALSE(beam.hasMLC);
    EXPECT_FALSE(beam.hasAsymJaws);
    EXPECT_EQ(beam.gantryConfig, 0);
    EXPECT_EQ(beam.Ep0, 0.0);
    EXPECT_EQ(beam.EReq, 0.0);
    EXPECT_TRUE(beam.EDWName.isEmpty());
    EXPECT_TRUE(beam.machinePicture.isNull());
    for (int32_t count : {beam.numColumns, beam.numCones, beam.numGaps, beam.numMisc, beam.numRates,
                          beam.numTrays, beam.numWedgeFieldSizes, beam.numWedges})
        EXPECT_EQ(count, 0);
    EXPECT_EQ(beam.refSp, 0.0);
    EXPECT_EQ(beam.refFieldSize, 0.0);
}

TEST_F(BeamRecords, InitKeepsTablesListsAndValuesItDoesNotReset)
{
    // No Init runs before the filling, so the test shows that Init writes none of these fields:
    // PDD keeps its 100 at row 1, column 1, and the three lists keep one entry each.
    BeamClass beam;
    beam.PDD = {{0, 5, 10}, {1.5, 100, 100}, {10, 60, 66}};
    beam.numRows = 2;
    beam.subType = 1;
    beam.relSp = {0, 0.98, 1.0};
    beam.modifiers.push_back(std::make_shared<ModifierClass>());
    beam.cone.push_back(std::make_shared<ConeClass>());
    beam.rate.push_back(std::make_shared<RateClass>());
    beam.calibYear = 2020;
    beam.halfLife = 5.27;
    beam.Co60doseRate = 150.0;
    beam.defaultGantry = 180;
    beam.machine = "Unit A";

    beam.Init();

    EXPECT_EQ(beam.PDD[1][1], 100.0);
    EXPECT_EQ(beam.numRows, 2);
    EXPECT_EQ(beam.subType, 1);
    EXPECT_EQ(beam.relSp.size(), 3u);
    EXPECT_EQ(beam.modifiers.size(), 1u);
    EXPECT_EQ(beam.cone.size(), 1u);
    EXPECT_EQ(beam.rate.size(), 1u);
    EXPECT_EQ(beam.calibYear, 2020);
    EXPECT_EQ(beam.halfLife, 5.27);
    EXPECT_EQ(beam.Co60doseRate, 150.0);
    EXPECT_EQ(beam.defaultGantry, 180);
    EXPECT_EQ(beam.machine, "Unit A");
}

TEST_F(BeamRecords, BeamHoldsNoOwningReferenceToItsUnit)
{
    // unit->beam holds the beam through a shared_ptr; if pMachine also owned the unit, the two
    // would form a cycle and the unit would outlive unit.reset().
    auto unit = std::make_shared<MachineClass>();
    auto beam = std::make_shared<BeamClass>();
    unit->beam.push_back(beam);
    beam->pMachine = unit;
    // The weak_ptr observes without owning, so expired() turns true exactly when the last owning
    // reference is gone.
    std::weak_ptr<MachineClass> watch = unit;
    unit.reset();
    // Even if something sets the back reference, the unit does not keep itself alive.
    EXPECT_TRUE(watch.expired());
}

// MachineClass::Init clears only name and altNames here; the beam list, index and subType survive,
// so initialising a unit again does not drop its beams.
TEST_F(BeamRecords, MachineInitEmptiesNamesAndKeepsBeamsIndexAndKind)
{
    MachineClass unit;
    unit.name = "Unit A";
    unit.altNames = {"A", "Linac A"};
    unit.beam.push_back(std::make_shared<BeamClass>());
    unit.index = 2;
    unit.subType = 1;

    unit.Init();

    EXPECT_TRUE(unit.name.isEmpty());
    EXPECT_TRUE(unit.altNames.empty());
    EXPECT_EQ(unit.beam.size(), 1u);
    EXPECT_EQ(unit.index, 2);
    EXPECT_EQ(unit.subType, 1);
}

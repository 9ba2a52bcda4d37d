/*
 * Tests of the field summary sentences and of the beam-direction names they use. The SummaryTest
 * fixture saves the equivalent-square table and the dynamic-wedge global, installs known values in
 * their place, and builds a setup with machine, patient, beam, field and block. Each test then
 * fills the field, usually through PhotonSADField, sets the modifier results by hand, and calls
 * Build, which raises the dirty flag and runs BuildSummary. The parameterised tables derive from
 * this fixture, so every case starts from the same globals and the same beam.
 */
#include "present/FieldSummary.h"

#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BeamDirection.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "document/SummaryClass.h"
#include "dosimetry/CalcMU.h"

#include <gtest/gtest.h>

namespace {

// Globals the sentences read, saved and restored around each test.
class SummaryTest : public ::testing::Test
{
protected:
    // InitGlobals runs first, so the values saved here are the initialised ones, and TearDown puts
    // them back in that state.
    void SetUp() override
    {
        InitGlobals();
        // Copies are kept because the tests overwrite both globals; without the restore in
        // TearDown, the cleared table would change the equivalent squares printed in later tests.
        savedEqSqr = gEqSqrTable;
        savedEDW = gVarianEDW;
        // No equivalent-square table: every equivalent square is 4A/P.
        gEqSqrTable.clear();
        // The fresh dynamic wedge is named "EDW", the same name the modifier cases give the
        // field's wedgeName and the beam's EDWName.
        gVarianEDW = std::make_shared<VarianEDWClass>();
        gVarianEDW->Init();
        gVarianEDW->name = QStringLiteral("EDW");
        setup = std::make_shared<SetupClass>();
        setup->pMachine = std::make_shared<MachineClass>();
        setup->pPatient = std::make_shared<PatientClass>();
        setup->pBeam = std::make_shared<BeamClass>();
        setup->pField = std::make_shared<FieldClass>();
        setup->pField->block = std::make_shared<BlockClass>();
        // These names are the words the sentences print. The jaw names give "(X,Y)" or "(X1,X2
        // Y1,Y2)". Across the cases, wedgeOrientation 0, 1, 2 and 3 select Left/X1, Right/X2,
        // In/Y1 and Out/Y2, as in "oriented Out (heel towards the Y2 jaw)".
        BeamClass &beam = *setup->pBeam;
        // This is what prints as "100.0 cm SAD" when setupMode is 0.
        beam.isocenter = 100.0;
        // Scale 0 is the non-IEC gantry scale, on which 180 reads "AP" for a supine patient; the
        // electron tests switch to 1 (IEC), on which 0 reads "AP".
        beam.gantryConfig = 0;
        beam.jawXname = QStringLiteral("X");
        beam.jawYname = QStringLiteral("Y");
        beam.jawX1name = QStringLiteral("X1");
        beam.jawX2name = QStringLiteral("X2");
        beam.jawY1name = QStringLiteral("Y1");
        beam.jawY2name = QStringLiteral("Y2");
        beam.wedgeX1name = QStringLiteral("Left");
        beam.wedgeX2name = QStringLiteral("Right");
        beam.wedgeY1name = QStringLiteral("In");
        beam.wedgeY2name = QStringLiteral("Out");
        summary = std::make_shared<SummaryClass>();
    }
    void TearDown() override
    {
        // Clearing gSummaryDirty keeps a test that ends with the flag raised from letting the next
        // BuildSummary call rebuild without its own request.
        gEqSqrTable = savedEqSqr;
        gVarianEDW = savedEDW;
        gSummaryDirty = false;
    }

    // A 10 x 10 cm open photon field at 100 cm SAD, 200 cGy at 10 cm on the central ray.
    void PhotonSADField()
    {
        // The name goes into line1 unchanged, comma included.
        setup->pPatient->name = QStringLiteral("Doe, Jane");
        FieldClass &f = *setup->pField;
        f.modality = 0;
        f.machineName = QStringLiteral("Linac A");
        // beamName is indexed by modality: slot 0 is read for photons and slot 1 for electrons, as
        // the electron tests fill only slot 1.
        f.beamName = {QStringLiteral("6X"), QString(), QString()};
        f.setupMode = 0;
        f.fsMode = 0;
        f.jawsMode = 0;
        // Four 5 cm halves give 10 x 10 cm; with no table the equivalent square is 4A/P = 2 x 10 x
        // 10 / 20 = 10.
        f.X1 = f.X2 = f.Y1 = f.Y2 = 5.0;
        f.patientOrientation = 0;
        f.gantryAngle = 180;
        f.collimatorAngle = 0;
        f.tableAngle = 0;
        // With every modifier named "none", the modifiers sentence stays empty.
        f.wedgeName = f.trayName = f.miscName = f.rateName = QStringLiteral("none");
        f.RxDose = 200.0;
        f.RxMode = 0;
        f.calcDepth = f.physDepth = 10.0;
        f.axisMode = 0;
    }

    std::string Build()
    {
        // BuildSummary rebuilds only when gSummaryDirty is raised (see
        // WithoutARequestTheRecordStaysAsItWas), and the dispatcher tests show it lowers the flag
        // again; so each Build re-raises it.
        gSummaryDirty = true;
        BuildSummary(setup, result, summary);
        // The concatenation is returned for convenience; the tests mostly compare the four parts
        // one by one.
        return (summary->line1 + summary->setup + summary->modifiers + summary->Rx).toStdString();
    }

    std::shared_ptr<SetupClass> setup;
    std::shared_ptr<SummaryClass> summary;
    // The calculation the sentences read; each test sets the modifier results of that
    // calculation itself, since the sentences' wording is under test here.
    FieldResult result;
    // Holds the table saved in SetUp.
    std::vector<std::vector<double>> savedEqSqr;
    std::shared_ptr<VarianEDWClass> savedEDW;
};

TEST_F(SummaryTest, PhotonSADField)
{
    PhotonSADField();
    Build();
    // valid is true only once all four records are present and the modality is 0 or 1 (see the
    // dispatcher table).
    EXPECT_TRUE(summary->valid);
    EXPECT_EQ(summary->line1,
              QStringLiteral("Doe, Jane will be treated on the Linac A using the 6X photon beam."));
    // Gantry 180 in the first convention is "AP"; the equivalent square of 10 x 10 without a
    // table is 4A/P = 2 x 10 x 10 / 20 = 10.
    EXPECT_EQ(summary->setup,
              QStringLiteral("The setup will be 100.0 cm SAD with the patient head toward gantry, "
                             "supine, gantry AP at 180 deg., collimator 000 deg., and table 000 "
                             "deg. using symmetric jaws set to (X,Y) of 10.0 x 10.0 cm (eq.sqr. = "
                             "10.0) (from 4A/P) Field size is defined at isocenter."));
    // No modifier: no modifier sentence at all.
    EXPECT_TRUE(summary->modifiers.isEmpty()) << summary->modifiers.toStdString();
    EXPECT_EQ(summary->Rx, QStringLiteral("This field has been prescribed a dose of 200.0 cGy at a "
                                          "depth of 10.0 cm on the central ray."));
    // Each len field must match the length of its sentence; LenRx is spelt with a capital L.
    EXPECT_EQ(summary->len1, summary->line1.size());
    EXPECT_EQ(summary->lenSetup, summary->setup.size());
    EXPECT_EQ(summary->lenModifiers, summary->modifiers.size());
    EXPECT_EQ(summary->LenRx, summary->Rx.size());
}

// Jaws that the symmetric mode does not hold (a patient file's jawsMode 0 with X1 1, X2 11) are
// printed as read, one by one, with the mode they break: before, "symmetric jaws set to (X,Y) of
// 12.0 x 10.0 cm" while the MU was that of X1 1 / X2 11. 4A/P of 12 x 10: 2 x 12 x 10 / 22 =
// 10.9.
TEST_F(SummaryTest, JawsTheSymmetricModeDoesNotHoldArePrintedAsRead)
{
    PhotonSADField();
    FieldClass &f = *setup->pField;
    // X1 1 and X2 11 give a 12 cm width, which symmetric mode 0 does not hold; the setup sentence
    // prints the halves as read.
    f.X1 = 1.0;
    f.X2 = 11.0;
    Build();
    EXPECT_EQ(summary->setup,
              QStringLiteral("The setup will be 100.0 cm SAD with the patient head toward gantry, "
                             "supine, gantry AP at 180 deg., collimator 000 deg., and table 000 "
                             "deg. using unequal jaws, which jawsMode 0 calls symmetric, set to "
                             "(X1,X2 Y1,Y2) of 1.0,11.0 x 5.0,5.0 cm (eq.sqr. = 10.9) (from 4A/P) "
                             "Field size is defined at isocenter."));
}

TEST_F(SummaryTest, PhotonSSDFieldWithWedgeTrayAndBlock)
{
    PhotonSADField();
    setup->pPatient->name = QStringLiteral("Roe, Richard");
    // The HVL feeds the block transmission worked out below the setup check.
    setup->pBeam->HVL = 1.5;
    FieldClass &f = *setup->pField;
    f.machineName = QStringLiteral("Linac B");
    f.beamName = {QStringLiteral("18X"), QString(), QString()};
    f.setupMode = 1;
    f.SSD = 80.0;
    // fsMode 1 puts the field size at the SSD, so the jaws are scaled by 100 / 80 = 1.25 to the
    // isocentre before they are printed.
    f.fsMode = 1;
    f.jawsMode = 1;
    // At the SSD of 80 cm; x 100 / 80 at the isocentre: 2.5, 7.5, 5.0, 5.0 (10 x 10).
    f.X1 = 2.0;
    f.X2 = 6.0;
    f.Y1 = 4.0;
    f.Y2 = 4.0;
    f.patientOrientation = 1; // prone: gantry 200 is looked up at 20, "LPO"
    f.gantryAngle = 200;
    f.collimatorAngle = 90;
    f.tableAngle = 5;
    f.wedgeName = QStringLiteral("W30");
    f.wedgeOrientation = 3;
    f.trayName = QStringLiteral("Tray A");
    // Non-negative indexes make the wedge and tray phrases appear; the modifier table shows that
    // an index of -1 leaves a physical wedge or tray out.
    result.indexes.wedge = 0;
    result.indexes.tray = 1;
    BlockClass &b = *f.block;
    b.numPoints = 4;
    b.mode = 0;
    b.name = QStringLiteral("Cerrobend");
    b.thickness = 5.0;
    // Printed with one decimal: 12.34 becomes "12.3%".
    b.pctBlocked = 12.34;
    b.enable = true;
    // In effFieldMode 0 the "Eq. field" is the geometric field, 8.76 printed as 8.8; the
    // effectiveField of 7.0 does not appear in the sentence.
    b.effFieldMode = 0;
    b.geometricField = 8.76;
    b.effectiveField = 7.0;
    f.RxDose = 180.0;
    // With the isodose enabled the Rx reads "to 95.0 % of the dose". Because physDepth 12 differs
    // from calcDepth 10, it names both: "phys depth of 12.0 cm (calc depth = 10.0 cm)".
    f.RxIsodoseEnable = true;
    f.RxIsodose = 95.0;
    f.calcDepth = 10.0;
    f.physDepth = 12.0;
    // Values below 1 lose their leading zero: 0.5 prints as ".5". A non-zero bolus on an SSD
    // set-up also adds "to the bolus surface".
    f.bolus = 0.5;
    f.axisMode = 1;
    // axisMode 1 adds the off-axis point "2.0,-3.0 cm off axis from the central ray".
    f.RxOffAxisX = 2.0;
    f.RxOffAxisY = -3.0;
    Build();
    EXPECT_EQ(
        summary->line1,
        QStringLiteral("Roe, Richard will be treated on the Linac B using the 18X photon beam."));
    EXPECT_EQ(summary->setup,
              QStringLiteral("The setup will be 80.0 cm SSD to the bolus surface with the patient "
                             "head toward gantry, prone, gantry LPO at 200 deg., collimator 090 "
                             "deg., and table 005 deg. using asymmetric jaws set to (X1,X2 Y1,Y2) "
                             "of 2.5,7.5 x 5.0,5.0 cm (eq.sqr. = 10.0) (from 4A/P) Field size is "
                             "defined at SSD of 80.0 cm (the bolus surface)."));
    // Cerrobend transmission: mu = 0.693 / 1.5 = 0.462 per cm, / 1.21 = 0.381818 per cm;
    // 100 x exp(-0.381818 x 5) = 100 x exp(-1.909091) = 14.82 %.
    EXPECT_EQ(summary->modifiers,
              QStringLiteral("Beam modifiers: wedge W30 oriented Out (heel towards the Y2 jaw), "
                             "tray Tray A, blocks: Cerrobend (5.0 cm Cerrobend = 14.8% "
                             "transmission), 12.3% of field is blocked, Eq. field = 8.8 cm."));
    EXPECT_EQ(summary->Rx,
              QStringLiteral("This field has been prescribed a dose of 180.0 cGy to 95.0 % of the "
                             "dose at a phys depth of 12.0 cm (calc depth = 10.0 cm) with bolus = "
                             ".5 cm at 2.0,-3.0 cm off axis from the central ray."));
}

// With bolus on an SSD set-up the SSD is set to the bolus surface, and a field size at the skin
// lies there too; the sheet says so, for photons and electrons alike. An SAD set-up with bolus
// and an SSD set-up without it say nothing of it.
TEST_F(SummaryTest, TheSSDUnderBolusIsSaidToReachTheBolusSurface)
{
    struct Case
    {
        const char *what;
        int32_t modality, setupMode, fsMode;
        double bolus; // cm
        const char *expected;
        // said is true when the setup sentence must contain "bolus surface" somewhere.
        bool said;
    };
    const Case cases[] = {
        {"photon SSD, bolus", 0, 1, 1, 1.0, "100.0 cm SSD to the bolus surface with the patient",
         true},
        {"photon SSD, bolus, size at the skin", 0, 1, 1, 1.0,
         "Field size is defined at SSD of 100.0 cm (the bolus surface).", true},
        {"photon SSD, no bolus", 0, 1, 1, 0.0, "100.0 cm SSD with the patient", false},
        {"photon SAD, bolus", 0, 0, 0, 1.0, "100.0 cm SAD with the patient", false},
        {"electron, bolus", 1, 1, 0, 1.0, "100.0 cm SSD to the bolus surface using the", true},
        {"electron, no bolus", 1, 1, 0, 0.0, "100.0 cm SSD using the", false},
    };
    for (const Case &c : cases) {
        // Each case starts again from PhotonSADField, so values left by the previous case are
        // reset first.
        PhotonSADField();
        FieldClass &f = *setup->pField;
        // Both the beam's and the field's modality are set, because the electron cases need both
        // to be electron.
        setup->pBeam->modality = c.modality;
        f.modality = c.modality;
        f.setupMode = c.setupMode;
        f.fsMode = c.fsMode;
        f.SSD = 100.0;
        f.bolus = c.bolus;
        // The electron cases use a cone name that matches none of the beam's cones; only the bolus
        // wording is under test here.
        f.coneName = QStringLiteral("none");
        Build();
        EXPECT_TRUE(summary->setup.contains(QLatin1String(c.expected)))
            << c.what << ": " << summary->setup.toStdString();
        EXPECT_EQ(summary->setup.contains(QLatin1String("bolus surface")), c.said) << c.what;
    }
}

TEST_F(SummaryTest, ElectronFieldWithConeAndCutout)
{
    setup->pPatient->name = QStringLiteral("Doe, Jane");
    setup->pPatient->id = QStringLiteral("12345");
    BeamClass &beam = *setup->pBeam;
    beam.modality = 1;
    // Scale 1 with a supine patient reads gantry 0 as "AP", printed as "000".
    beam.gantryConfig = 1; // IEC: gantry 0 is "AP"
    for (const char *name : {"6x6", "10x10"}) {
        auto cone = std::make_shared<ConeClass>();
        cone->name = QString::fromLatin1(name);
        // Both cones open the jaws to 15 x 15 cm, which the setup sentence prints as "set jaws to
        // X,Y of 15.0 x 15.0 cm".
        cone->xField = cone->yField = 15.0;
        beam.cone.push_back(cone);
    }
    FieldClass &f = *setup->pField;
    f.modality = 1;
    f.machineName = QStringLiteral("Linac A");
    f.beamName = {QString(), QStringLiteral("9E"), QString()};
    f.coneName = QStringLiteral("10x10");
    f.cutoutName = QStringLiteral("C4");
    f.rateName = QStringLiteral("300 MU/min");
    f.patientOrientation = 0;
    f.gantryAngle = 0;
    f.SSD = 100.0;
    // Three points count as a block (the modifier table shows two print nothing); the electron
    // sentence gives the percentage without a material.
    f.block->numPoints = 3;
    f.block->pctBlocked = 20.0;
    f.RxDose = 250.0;
    f.RxIsodoseEnable = true;
    f.RxIsodose = 90.0;
    f.RxMode = 0;
    f.calcDepth = f.physDepth = 2.5;
    f.axisMode = 0;
    // Index 1 and coneName "10x10" both point at the second cone pushed above.
    result.indexes.cone = 1;
    result.indexes.rate = 0;
    // The factors print with two decimals: 1.0 gives "f=1.00", and the cutout's 0.95 gives "f=.95"
    // without a leading zero.
    result.factors.rate = 1.0;
    result.indexes.cutout = 2;
    result.factors.cutout = 0.95;
    Build();
    EXPECT_TRUE(summary->valid);
    EXPECT_EQ(summary->line1, QStringLiteral("Doe, Jane (ID=12345) will be treated on the Linac A "
                                             "using the 9E electron beam."));
    EXPECT_EQ(summary->setup,
              QStringLiteral("The setup will be patient head toward gantry, supine with gantry AP "
                             "at 000 deg., 100.0 cm SSD using the 10x10 electron cone (set jaws to "
                             "X,Y of 15.0 x 15.0 cm) Field size is defined at isocenter."));
    EXPECT_EQ(summary->modifiers,
              QStringLiteral("Beam modifiers: dose rate 300 MU/min (f=1.00), blocks: 20.0% of "
                             "field is blocked, cutout C4 (f=.95)."));
    EXPECT_EQ(summary->Rx,
              QStringLiteral("This field has been prescribed a dose of 250.0 cGy to 90.0 % of the "
                             "dose at a depth of 2.5 cm on the central ray."));
}

TEST_F(SummaryTest, ElectronMiscAndRateSeparatorAndUnknownCone)
{
    setup->pBeam->modality = 1;
    FieldClass &f = *setup->pField;
    f.modality = 1;
    // "20x20" is not among the beam's cones (this test adds none), so no jaw settings follow the
    // cone name.
    f.coneName = QStringLiteral("20x20");
    f.miscName = QStringLiteral("M1");
    f.rateName = QStringLiteral("R1");
    f.patientOrientation = 1;
    f.gantryAngle = 0;
    // RxMode 1 gives a depth "at Dmax"; the value printed is the one described above the last
    // check.
    f.RxMode = 1;
    f.axisMode = 1;
    f.RxOffAxisX = 1.0;
    f.RxOffAxisY = -2.0;
    setup->pBeam->gantryConfig = 1;
    // Misc and rate appear in that order, joined by ", ", each with its factor.
    result.indexes.misc = 0;
    result.factors.misc = 0.98;
    result.indexes.rate = 0;
    result.factors.rate = 1.0;
    Build();
    // Prone at gantry 0: looked up at 180, "PA" in the IEC table, printed as 000.
    EXPECT_TRUE(summary->setup.contains(QStringLiteral(" with gantry PA at 000 deg., ")));
    EXPECT_TRUE(summary->setup.endsWith(
        QStringLiteral(" using the 20x20 electron cone Field size is defined at isocenter.")));
    // A field size "at SSD" that a file gave an electron field is printed as read (it printed
    // "at isocenter" beside the warning that it must be), as the MU names it.
    f.fsMode = FieldClass::kFSAtSSD;
    f.SSD = 105.0;
    Build();
    EXPECT_TRUE(summary->setup.endsWith(
        QStringLiteral(" using the 20x20 electron cone Field size is defined at SSD of 105.0 cm.")))
        << summary->setup.toStdString();
    // Setting the field size back at the isocentre restores the default ending before the
    // modifiers are checked.
    f.fsMode = FieldClass::kFSAtIsocenter;
    Build();
    EXPECT_EQ(summary->modifiers,
              QStringLiteral("Beam modifiers: misc M1 (f=.98), dose rate R1 (f=1.00)."));
    // RxMode 1 without a cone: GetRxCalcDepth gives the beam's calibdepth (0 here).
    EXPECT_TRUE(summary->Rx.endsWith(
        QStringLiteral(" at Dmax = .0 cm at 1.0,-2.0 cm off axis from the central ray.")))
        << summary->Rx.toStdString();
}

// One row of the modifier table. The indexes stand for the calculation's modifier results, where
// -1 drops a physical wedge, tray, misc or rate. blockPoints below 3 prints no block; blockMode 1
// names an MLC file; effFieldMode selects which equivalent field is printed.
struct ModifierCase
{
    const char *label;
    int32_t wedgeOrientation;
    bool dynamicWedge;
    int32_t wedgeIndex, trayIndex, miscIndex, rateIndex;
    int32_t blockPoints;
    int32_t blockMode;
    const char *material;
    int32_t effFieldMode;
    const char *expected;
};

// Combines the fixture with gtest parameters, so SetUp and TearDown run around each ModifierCase.
class PhotonModifierTable : public SummaryTest, public ::testing::WithParamInterface<ModifierCase>
{
};

TEST_P(PhotonModifierTable, BuildsTheModifiersLine)
{
    const ModifierCase &c = GetParam();
    PhotonSADField();
    FieldClass &f = *setup->pField;
    f.wedgeOrientation = c.wedgeOrientation;
    // A dynamic-wedge case uses the name "EDW", which matches the beam's EDWName set below; any
    // other case uses the physical wedge "W15".
    f.wedgeName = c.dynamicWedge ? QStringLiteral("EDW") : QStringLiteral("W15");
    // The angle is appended to the wedge name: "EDW30".
    f.EDWAngle = QStringLiteral("30");
    setup->pBeam->EDWName = QStringLiteral("EDW");
    // The field has to point at the beam, because the dynamic-wedge text compares the wedge name
    // with that beam's EDWName.
    f.pBeam = setup->pBeam;
    f.trayName = QStringLiteral("T");
    f.miscName = QStringLiteral("M");
    f.rateName = QStringLiteral("R");
    result.indexes.wedge = c.wedgeIndex;
    result.indexes.tray = c.trayIndex;
    result.indexes.misc = c.miscIndex;
    result.indexes.rate = c.rateIndex;
    setup->pBeam->hasMLC = true;
    // 0.02 prints as "2.0% transmission" in the MLC phrases.
    setup->pBeam->MLCTrans = 0.02;
    BlockClass &b = *f.block;
    b.numPoints = c.blockPoints;
    b.mode = c.blockMode;
    b.name = QString::fromLatin1(c.material);
    // A zero thickness gives ".0 cm lead = .0% transmission" in the Lead+MLC case.
    b.thickness = 0.0; // no attenuation term: transmission 0
    // This file name is printed only in blockMode 1.
    b.fileName = QStringLiteral("leaves.mlc");
    b.pctBlocked = 5.0;
    b.enable = true;
    // In the Lead+MLC case, mode 2 prints ".0 cm" rather than the geometric 9.0.
    b.effFieldMode = c.effFieldMode;
    b.geometricField = 9.0;
    Build();
    EXPECT_EQ(summary->modifiers.toStdString(), std::string(c.expected)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, PhotonModifierTable,
    ::testing::Values(
        ModifierCase{"tray and rate", 0, false, -1, 0, -1, 0, 0, 0, "", 0,
                     "Beam modifiers: tray T, dose rate R."},
        ModifierCase{"dynamic wedge X1", 0, true, -1, -1, -1, -1, 0, 0, "", 0,
                     "Beam modifiers: EDW? WARNING: orientation Left is not supported."},
        ModifierCase{"dynamic wedge Y1", 2, true, -1, -1, -1, -1, 0, 0, "", 0,
                     "Beam modifiers: EDW30 oriented In (heel towards the Y1 jaw)."},
        ModifierCase{"physical wedge X2", 1, false, 0, -1, -1, -1, 0, 0, "", 0,
                     "Beam modifiers: wedge W15 oriented Right (heel towards the X2 jaw)."},
        ModifierCase{"two-point block", 0, false, -1, -1, -1, -1, 2, 0, "Cerrobend", 0, ""},
        ModifierCase{"block alone", 0, false, -1, -1, -1, -1, 3, 0, "Air", 0,
                     "Beam modifiers: blocks: Air (Air (scatter loss only)), 5.0% of field "
                     "is blocked, Eq. field = 9.0 cm."},
        ModifierCase{"lead and MLC", 0, false, -1, -1, -1, -1, 3, 0, "Lead+MLC", 2,
                     "Beam modifiers: blocks: Lead+MLC (.0 cm lead = .0% transmission, MLC = "
                     "2.0% transmission), 5.0% of field is blocked, Eq. field = .0 cm."},
        ModifierCase{"unknown material", 0, false, -1, -1, 0, -1, 3, 0, "Tungsten", 0,
                     "Beam modifiers: misc M, blocks: Tungsten (), 5.0% of field is blocked, "
                     "Eq. field = 9.0 cm."},
        ModifierCase{"MLC file", 0, false, -1, -1, -1, -1, 3, 1, "MLC", 0,
                     "Beam modifiers: blocks: from MLC file leaves.mlc (2.0% transmission), "
                     "5.0% of field is blocked, Eq. field = 9.0 cm."}));

// With wedgeName "EDW" but the beam's EDWName "other", the dynamic-wedge text is left out, and
// with no other modifier the sentence stays empty.
TEST_F(SummaryTest, DynamicWedgeTextOnlyWhenTheBeamHasThatWedge)
{
    PhotonSADField();
    FieldClass &f = *setup->pField;
    f.wedgeName = QStringLiteral("EDW");
    f.wedgeOrientation = 3;
    f.pBeam = setup->pBeam;
    setup->pBeam->EDWName = QStringLiteral("other");
    Build();
    // No modifier: no modifier sentence at all.
    EXPECT_TRUE(summary->modifiers.isEmpty()) << summary->modifiers.toStdString();
}

TEST_F(SummaryTest, RxPhrasesAndUnknownModes)
{
    PhotonSADField();
    FieldClass &f = *setup->pField;
    // RxMode 7, axisMode 3, setupMode 2, jawsMode 4 and fsMode 5 are all outside the modes the
    // other tests use, and each produces its own "unknown" or "not defined" wording.
    f.RxMode = 7;
    f.axisMode = 3;
    f.setupMode = 2;
    f.jawsMode = 4;
    f.fsMode = 5;
    Build();
    // The jaws are printed as read even in a mode that names no choice; an unknown fsMode
    // carries them to the isocentre as 0 (4A/P of 0 x 0 is 0).
    EXPECT_EQ(summary->setup,
              QStringLiteral("The setup is not defined using jaws of the unknown mode jawsMode 4 "
                             "set to (X1,X2 Y1,Y2) of .0,.0 x .0,.0 cm (eq.sqr. = .0) (from 4A/P) "
                             "Field size is defined at an unknown distance."));
    EXPECT_EQ(summary->Rx, QStringLiteral("This field has been prescribed a dose of 200.0 cGy at "
                                          "unknown depth unknown location."));
}

// One dispatch case: which of the four records exist, the field's modality, the line1 expected
// (null means it is not checked) and the expected validity.
struct DispatchCase
{
    const char *label;
    bool machine, beam, patient, field;
    int32_t modality;
    const char *line1;
    bool valid;
};

class DispatcherTable : public SummaryTest, public ::testing::WithParamInterface<DispatchCase>
{
};

TEST_P(DispatcherTable, WritesTheSentenceOfTheFirstMissingRecord)
{
    const DispatchCase &c = GetParam();
    PhotonSADField();
    // The modality is set before any record is dropped, since the field may be reset below.
    setup->pField->modality = c.modality;
    if (!c.machine)
        setup->pMachine.reset();
    if (!c.beam)
        setup->pBeam.reset();
    if (!c.patient)
        setup->pPatient.reset();
    if (!c.field)
        setup->pField.reset();
    // The "old" text shows that an invalid build empties the setup sentence rather than keeping
    // what was there.
    summary->setup = QStringLiteral("old");
    Build();
    // The flag is lowered whether or not the summary turns out valid.
    EXPECT_FALSE(gSummaryDirty);
    if (c.line1) {
        EXPECT_EQ(summary->line1.toStdString(), std::string(c.line1)) << c.label;
    }
    EXPECT_EQ(summary->valid, c.valid) << c.label;
    if (!c.valid) {
        EXPECT_TRUE(summary->setup.isEmpty() && summary->modifiers.isEmpty() &&
                    summary->Rx.isEmpty())
            << c.label;
        // The three lengths must all be zero when the sentences are empty.
        EXPECT_EQ(summary->lenSetup + summary->lenModifiers + summary->LenRx, 0);
    }
    EXPECT_EQ(summary->len1, summary->line1.size());
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, DispatcherTable,
    ::testing::Values(
        DispatchCase{"nothing", false, false, false, false, 0,
                     "no treatment unit has been assigned", false},
        DispatchCase{"no beam", true, false, false, false, 0, "no beam energy has been assigned",
                     false},
        DispatchCase{"no patient", true, true, false, true, 0, "no patient is selected", false},
        DispatchCase{"no field", true, true, true, false, 0, "no field is selected", false},
        DispatchCase{"modality 2", true, true, true, true, 2, "radiation modality not recognized",
                     false},
        DispatchCase{"photon", true, true, true, true, 0, nullptr, true},
        DispatchCase{"electron", true, true, true, true, 1, nullptr, true}));

TEST_F(SummaryTest, PhotonAndElectronBuildersAreChosenByModality)
{
    PhotonSADField();
    Build();
    // Modality 0 uses the photon builder and modality 1 the electron builder; beamName slot 1
    // supplies "9E" for the latter.
    EXPECT_TRUE(summary->line1.endsWith(QStringLiteral(" photon beam.")));
    setup->pField->modality = 1;
    setup->pField->beamName = {QString(), QStringLiteral("9E"), QString()};
    Build();
    EXPECT_TRUE(summary->line1.endsWith(QStringLiteral(" electron beam.")));
    // The electron line1 always carries "(ID=...)", even with an empty patient id; the photon
    // line1 in the first test has none.
    EXPECT_TRUE(summary->line1.contains(QStringLiteral("(ID=)")));
}

TEST_F(SummaryTest, WithoutARequestTheRecordStaysAsItWas)
{
    PhotonSADField();
    Build();
    const QString line1 = summary->line1;
    setup->pPatient->name = QStringLiteral("Someone Else");
    // With the flag lowered by Build, the changed name is not picked up and the record stays as it
    // was.
    BuildSummary(setup, result, summary); // gSummaryDirty is false now
    EXPECT_EQ(summary->line1, line1);
    EXPECT_TRUE(summary->valid);
    // A null setup or a null summary also leaves the record unchanged.
    BuildSummary(nullptr, result, summary);
    BuildSummary(setup, result, nullptr);
    EXPECT_EQ(summary->line1, line1);
}

} // namespace

namespace {

// Both modalities' prescription sentences come from one frame: the same dose, isodose, depth,
// bolus and location phrases, whatever blanks the electron sentence keeps around them.
struct FrameCase
{
    // One prescription case: modality, whether the isodose is enabled, axisMode, bolus, and the
    // expected Rx sentence.
    const char *label;
    int32_t modality;
    bool isodose;
    int32_t axisMode;
    double bolus; // cm
    const char *rx;
};

class SummaryFrameTable : public SummaryTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(SummaryFrameTable, WritesThePrescriptionAlikeForPhotonsAndElectrons)
{
    const FrameCase &c = GetParam();
    PhotonSADField();
    FieldClass &f = *setup->pField;
    f.modality = c.modality;
    // Both beam slots are filled, so either modality finds a beam name.
    f.beamName = {QStringLiteral("6X"), QStringLiteral("9E"), QString()};
    f.RxIsodoseEnable = c.isodose;
    f.RxIsodose = 90.0;
    f.axisMode = c.axisMode;
    f.RxOffAxisX = 2.0;
    f.RxOffAxisY = -3.0;
    f.bolus = c.bolus;
    Build();
    EXPECT_TRUE(summary->valid) << c.label;
    EXPECT_EQ(summary->Rx.toStdString(), std::string(c.rx)) << c.label;
}

// Dose 200 cGy, depth 10 cm (calc = phys), isodose 90 %, off axis (2, -3) cm, bolus 1.5 cm.
INSTANTIATE_TEST_SUITE_P(
    Frame, SummaryFrameTable,
    ::testing::Values(
        FrameCase{"photon, central", 0, false, 0, 0.0,
                  "This field has been prescribed a dose of 200.0 cGy at a depth of 10.0 cm on "
                  "the central ray."},
        FrameCase{"electron, central", 1, false, 0, 0.0,
                  "This field has been prescribed a dose of 200.0 cGy at a depth of 10.0 cm on "
                  "the central ray."},
        FrameCase{"photon, isodose, off axis, bolus", 0, true, 1, 1.5,
                  "This field has been prescribed a dose of 200.0 cGy to 90.0 % of the dose at a "
                  "depth of 10.0 cm with bolus = 1.5 cm at 2.0,-3.0 cm off axis from the central "
                  "ray."},
        FrameCase{"electron, isodose, off axis, bolus", 1, true, 1, 1.5,
                  "This field has been prescribed a dose of 200.0 cGy to 90.0 % of the dose at a "
                  "depth of 10.0 cm with bolus = 1.5 cm at 2.0,-3.0 cm off axis from the central "
                  "ray."}));

TEST_F(SummaryTest, EachBuilderNeedsThePatientTheBeamAndTheField)
{
    using Builder = void (*)(const std::shared_ptr<SetupClass> &, const FieldResult &,
                             const std::shared_ptr<SummaryClass> &);
    // Each builder is called directly, without the BuildSummary dispatcher.
    const Builder builders[] = {BuildPhotonSummary, BuildElectronSummary};
    for (Builder build : builders) {
        // missing 0, 1 and 2 drop the patient, the beam and the field in turn.
        for (int missing = 0; missing < 3; ++missing) {
            PhotonSADField();
            // The copy shares the original's records; resetting one pointer in the copy leaves
            // setup itself whole for the final call.
            auto partial = std::make_shared<SetupClass>(*setup);
            if (missing == 0)
                partial->pPatient.reset();
            else if (missing == 1)
                partial->pBeam.reset();
            else
                partial->pField.reset();
            // Init clears the record; line1 is then set to "kept" to show that a builder missing a
            // record writes nothing at all, not even line1.
            summary->Init();
            summary->line1 = QStringLiteral("kept");
            build(partial, result, summary);
            EXPECT_EQ(summary->line1, QStringLiteral("kept")) << missing;
            EXPECT_TRUE(summary->setup.isEmpty()) << missing;
            EXPECT_TRUE(summary->Rx.isEmpty()) << missing;
        }
        // With all three the builder writes its four sentences.
        build(setup, result, summary);
        EXPECT_TRUE(summary->line1.startsWith(QStringLiteral("Doe, Jane")))
            << summary->line1.toStdString();
        EXPECT_FALSE(summary->Rx.isEmpty());
    }
}

} // namespace

// The side a beam enters, for each patient orientation on both angle scales. Worked from the
// head-first supine tables: IEC 0 AP, 1-89 LAO, 90 L, 91-179 LPO, 180 PA, 181-269 RPO, 270 R,
// 271-359 RAO; the other scale 0 PA, 1-89 LPO, 90 L, 91-179 LAO, 180 AP, 181-269 RAO, 270 R,
// 271-359 RPO. Feet first the patient's left lies where a head-first patient's right does;
// prone the patient's front faces down.
struct DirectionCase
{
    int32_t orientation;
    int32_t scale; // the beam's gantryConfig: 1 IEC
    int32_t gantry;
    const char *name;
};

// Each row: orientation, scale (1 IEC, 0 the other), gantry angle, and the expected direction
// name. The rows cover each orientation's swaps, including boundary angles 0, 90, 180 and 270.
const DirectionCase kDirectionCases[] = {
    // Head first supine, as the tables read.
    {FieldClass::kPatientHFS, 1, 90, "L"},
    {FieldClass::kPatientHFS, 1, 45, "LAO"},
    {FieldClass::kPatientHFS, 0, 135, "LAO"},
    // Head first prone: both swap (90 enters the right, 45 the right posterior; 0 the back).
    {FieldClass::kPatientHFP, 1, 90, "R"},
    {FieldClass::kPatientHFP, 1, 45, "RPO"},
    {FieldClass::kPatientHFP, 1, 0, "PA"},
    {FieldClass::kPatientHFP, 0, 135, "RPO"},
    // Feet first supine: left and right swap, anterior stays (IEC 90 enters the right, 45 RAO).
    {FieldClass::kPatientFFS, 1, 90, "R"},
    {FieldClass::kPatientFFS, 1, 45, "RAO"},
    {FieldClass::kPatientFFS, 1, 0, "AP"},
    {FieldClass::kPatientFFS, 1, 300, "LAO"},
    {FieldClass::kPatientFFS, 0, 90, "R"},
    {FieldClass::kPatientFFS, 0, 135, "RAO"},
    {FieldClass::kPatientFFS, 0, 180, "AP"},
    // Feet first prone: anterior and posterior swap, left and right stay.
    {FieldClass::kPatientFFP, 1, 90, "L"},
    {FieldClass::kPatientFFP, 1, 45, "LPO"},
    {FieldClass::kPatientFFP, 1, 0, "PA"},
    {FieldClass::kPatientFFP, 1, 270, "R"},
    {FieldClass::kPatientFFP, 1, 315, "RPO"},
    {FieldClass::kPatientFFP, 0, 135, "LPO"},
    {FieldClass::kPatientFFP, 0, 180, "PA"},
};

// The loop starts from the fixture's default field, without PhotonSADField; only the orientation,
// the gantry angle and the scale change from row to row.
TEST_F(SummaryTest, DirectionNamesTheSideTheBeamEntersForEachOrientation)
{
    FieldClass &f = *setup->pField;
    for (const DirectionCase &c : kDirectionCases) {
        f.patientOrientation = c.orientation;
        f.gantryAngle = c.gantry;
        setup->pBeam->gantryConfig = c.scale;
        // BeamDirectionName is checked on its own first, then through the setup sentence built
        // from the same field.
        EXPECT_EQ(BeamDirectionName(f, setup->pBeam), QString::fromLatin1(c.name))
            << c.orientation << " scale " << c.scale << " gantry " << c.gantry;
        Build();
        // The sentence prints the angle zero-padded to three digits: 45 becomes "045" and 0
        // becomes "000".
        const QString gantry = QStringLiteral("%1").arg(c.gantry, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(summary->setup.contains(QStringLiteral(" gantry ") + c.name +
                                            QStringLiteral(" at ") + gantry))
            << summary->setup.toStdString();
    }
}

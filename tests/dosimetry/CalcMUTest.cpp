#include "dosimetry/CalcMU.h"
#include "core/EditFlags.h"

#include "MUTestSupport.h"

#include "document/DosePointClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "document/SummaryClass.h"
#include "dosimetry/FieldWarnings.h"
#include "present/FieldSummary.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace mutest;

namespace {

class CalcMUTest : public GlobalsGuard
{
};

// ---- The acceptance example ----

TEST_F(CalcMUTest, AcceptanceExampleOpenSAD)
{
    auto beam = MakeAcceptanceBeam();
    auto field = MakeAcceptanceField();
    FieldResult res = CalcMU(field, MakeMachine(), beam);
    const double mu = res.MU;

    // Jaws 6/6/6/6 at the isocentre: 12 x 12, equivalent square 2*12*12/24 = 12 cm.
    // Sc(12) = 1.000 + (12 - 10)/5 * (1.020 - 1.000) = 1.008.
    EXPECT_NEAR(res.factors.Sc, 1.008, 1e-12);
    // Jaws at SSD + depth = 98 cm: 6 * 98/100 = 5.88, square 11.76 cm.
    // Sp(11.76) = 1.000 + 1.76/5 * 0.012 = 1.004224.
    EXPECT_NEAR(res.factors.Sp, 1.004224, 1e-12);
    // TMR at 11.76: depth 5: 0.935 + 0.352 * 0.007 = 0.937464; depth 10: 0.790 + 0.352 * 0.016
    // = 0.795632; depth 8 (weight 0.6): 0.937464 + 0.6 * (0.795632 - 0.937464) = 0.8523648.
    EXPECT_NEAR(res.factors.TMR, 0.8523648, 1e-12);
    // ((100 + 1.5) / 100)^2.
    EXPECT_NEAR(res.factors.SADFactor, 1.030225, 1e-12);
    // 200 / (1 x 1 x 0.8523648 x 1.008 x 1.004224 x 1.030225 x 1 ...) = 200 / 0.88889143...
    EXPECT_NEAR(mu, 224.9994, 0.00005);
    EXPECT_TRUE(res.valid);
    EXPECT_TRUE(res.warnings.isEmpty());
    EXPECT_TRUE(field->virgin); // a calculation leaves the stored record's flags as they were
    EXPECT_EQ(res.formula,
              QStringLiteral("MU=200.0 Rx / [1.00 calib x 1.00 frac x .852 TMR x 1.008 Sc x 1.004 "
                             "Sp x 1.030 SADf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x "
                             "1.00 rate x 1.00 UDF]"));
    EXPECT_EQ(field->MU, 0.0); // CalcMU never writes the field's MU
}

// The stored MU has one writer: it keeps exactly the calculation's MU with the field, and the
// ratio to the planning system's MU; without a beam the stored MU is 0 and nothing is
// calculated. The acceptance example's MU is 224.9994 (worked above).
TEST_F(CalcMUTest, CalcAndStoreMUKeepsTheCalculationsMU)
{
    auto beam = MakeAcceptanceBeam();
    auto field = MakeAcceptanceField();
    field->TPSMU = 250.0;
    field->virgin = true;
    const FieldResult res = CalcAndStoreMU(field, MakeMachine(), beam);
    EXPECT_TRUE(res.calculated);
    EXPECT_NEAR(res.MU, 224.9994, 0.00005);
    EXPECT_EQ(field->MU, res.MU);                             // to the bit
    EXPECT_EQ(field->tpsRatio, res.MU / 250.0);               // 224.9994 / 250 = 0.89999...
    EXPECT_EQ(res.MU, CalcMU(field, MakeMachine(), beam).MU); // the same calculation
    EXPECT_TRUE(field->virgin);

    // Without the planning system's MU there is no ratio.
    field->TPSMU = 0.0;
    CalcAndStoreMU(field, MakeMachine(), beam);
    EXPECT_EQ(field->tpsRatio, 0.0);

    // Without a beam: nothing calculated, no cause listed, the stored MU 0.
    field->TPSMU = 250.0;
    const FieldResult none = CalcAndStoreMU(field, MakeMachine(), nullptr);
    EXPECT_FALSE(none.calculated);
    EXPECT_TRUE(none.warnings.isEmpty());
    EXPECT_EQ(field->MU, 0.0);
    EXPECT_EQ(field->tpsRatio, 0.0);
    // Without a field there is nothing to keep.
    EXPECT_FALSE(CalcAndStoreMU(nullptr, MakeMachine(), beam).calculated);
}

// ---- The other roads ----

struct RoadCase
{
    const char *what;
    std::function<std::shared_ptr<BeamClass>()> beam;
    std::function<void(FieldClass &)> setUp;
    double mu;
    QString text;
    int32_t wedgeIndex;
    int32_t trayIndex;
    int32_t coneIndex;
    int32_t cutoutIndex;
};

const RoadCase kRoads[] = {
    // Enabled block, geometric equivalent field 8 cm at the skin, no outline: SAD road at the
    // depth square 8 x (90 + 8) / 90 = 8.711111 cm, Sc at the jaws. Sp = 0.98 + 0.742222 *
    // 0.02 = 0.994844. TMR: depth 5 0.920 + 0.742222 * 0.015 = 0.931133, depth 10 0.760 +
    // 0.742222 * 0.030 = 0.782267, depth 8 0.931133 + 0.6 * (0.782267 - 0.931133) = 0.841813.
    // MU = 200 / (0.841813 x 1.008 x 0.994844 x 1.030225) = 200 / 0.86968824 = 229.967466.
    {"open SAD, block's geometric field", MakePhotonBeam,
     [](FieldClass &f) {
         f.block->enable = true;
         f.block->effFieldMode = 0;
         f.block->geometricField = 8.0;
     },
     229.96746603,
     "MU=200.0 Rx / [1.00 calib x 1.00 frac x .842 TMR x 1.008 Sc x .995 Sp x 1.030 SADf x 1.00 "
     "OAR x 1.00 wedge x 1.00 tray x 1.00 misc x 1.00 rate x 1.00 UDF]",
     -1, -1, -1, -1},
    // SSD 110, jaws 5/5/5/5 at the isocentre, 180 cGy at 10 cm, wedge W30 heel toward X2,
    // tray, rate "400", point off axis at x = 4.
    //   Sc(10) = 1.000. Skin: 5 * 110/100 = 5.5, square 11; Sp(11) = 1 + 1/5 * 0.012 = 1.0024.
    //   PDD(10, 11) = 67 + 0.2 * 2 = 67.4 -> 0.674 (calculation depth = physical depth).
    //   F: field at 10 cm from SSD 110: 11 * 120/110 = 12, TAR 1.12; from SSD 100: 11 * 110/100
    //   = 12.1, TAR 1.121; F = (1.12/1.121) (110/120)^2 (111.5/101.5)^2 = 1.013101454.
    //   SSDf = (101.5/111.5)^2 = 0.828671399. OAR (X profile, r = 4) = 1 + 0.4 * 0.05 = 1.02.
    //   Wedge: square 10 -> 0.72; s = 4 toward the thick end: 0.72 + 4/15 (0.60 - 0.72) = 0.688.
    //   Product 0.674 x 1.0131015 x 1 x 1.0024 x 0.8286714 x 1.02 x 0.688 x 0.97 = 0.38609714;
    //   MU = 180 / 0.38609714 = 466.203917. PDD slot 0.674 x 1.0131015 = 0.68283 -> .683.
    {"open SSD, wedge off axis, tray", MakePhotonBeam,
     [](FieldClass &f) {
         f.setupMode = 1;
         f.SSD = 110.0;
         f.X1 = f.X2 = f.Y1 = f.Y2 = 5.0;
         f.RxDose = 180.0;
         f.calcDepth = f.physDepth = 10.0;
         f.wedgeName = QStringLiteral("W30");
         f.wedgeOrientation = 1;
         f.trayName = QStringLiteral("Tray A");
         f.rateName = QStringLiteral("400");
         f.axisMode = 1;
         f.RxOffAxisX = 4.0;
     },
     466.20391692,
     "MU=180.0 Rx / [1.00 calib x 1.00 frac x .683 PDD x 1.000 Sc x 1.002 Sp x .829 SSDf x 1.02 "
     "OAR x .69 wedge x .97 tray x 1.00 misc x 1.00 rate x 1.00 UDF]",
     0, 1, -1, -1},
    // Enabled block, geometric field 10 cm at the skin, SSD 110: skin square 10 as it is.
    // Sp(10) = 1.000; PDD(10, 10) = 0.67; F: field at 10 cm from SSD 110: 10 * 120/110 =
    // 10.909091, TAR 1.109091; from SSD 100: 10 * 110/100 = 11, TAR 1.11; F = (1.109091/1.11)
    // (110/120)^2 (111.5/101.5)^2 = 1.013175537; SSDf 0.828671399; Sc at the jaws' 12 cm
    // square = 1.008. Product 0.67 x 1.0131755 x 1.008 x 1 x 0.8286714 = 0.56702523;
    // MU = 180 / 0.56702523 = 317.446195. PDD slot 0.67 x 1.0131755 = 0.67883 -> .679.
    {"open SSD, block's geometric field", MakePhotonBeam,
     [](FieldClass &f) {
         f.setupMode = 1;
         f.SSD = 110.0;
         f.RxDose = 180.0;
         f.calcDepth = f.physDepth = 10.0;
         f.block->enable = true;
         f.block->effFieldMode = 0;
         f.block->geometricField = 10.0;
     },
     317.44619462,
     "MU=180.0 Rx / [1.00 calib x 1.00 frac x .679 PDD x 1.008 Sc x 1.000 Sp x .829 SSDf x 1.00 "
     "OAR x 1.00 wedge x 1.00 tray x 1.00 misc x 1.00 rate x 1.00 UDF]",
     -1, -1, -1, -1},
    // Cobalt-60: 150 cGy/min; SSD 75 + depth 5 = 80 = isocentre, so the 10 cm jaws stay 10 cm:
    // Sc = Sp = 1, TMR(5, 10) = 0.935, SADf 1.0125390625; isodose 95 %, user factor 0.98.
    // Product 150 x 0.95 x 0.935 x 1.0125391 x 0.98 = 132.21001; 200 / 132.21001 = 1.5127448
    // minutes.
    {"cobalt-60 minutes", MakeCobaltBeam,
     [](FieldClass &f) {
         f.SSD = 75.0;
         f.X1 = f.X2 = f.Y1 = f.Y2 = 5.0;
         f.calcDepth = f.physDepth = 5.0;
         f.RxIsodoseEnable = true;
         f.RxIsodose = 95.0;
         f.userFactor = 0.98;
         f.rateName = QStringLiteral("150 cGy/min");
     },
     1.5127447626,
     "MU=200.0 Rx / [150.00 calib x .95 frac x .935 TMR x 1.000 Sc x 1.000 Sp x 1.013 SADf x "
     "1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x 1.00 rate x .98 UDF]",
     -1, -1, -1, -1},
    // Prescription at Dmax (calibdepth 1.5) with a 1.5 cm bolus: both depths 0; jaws projected
    // to the SSD itself: 6 * 90/100 = 5.4, square 10.8, Sp = 1 + 0.8/5 * 0.012 = 1.00192; TMR
    // read at 0 + 1.5 = 1.5: 1.000. MU = 100 / (1.008 x 1.00192 x 1.030225) = 96.111275.
    {"SAD at Dmax with bolus", MakePhotonBeam,
     [](FieldClass &f) {
         f.RxMode = 1;
         f.bolus = 1.5;
         f.RxDose = 100.0;
     },
     96.11127475,
     "MU=100.0 Rx / [1.00 calib x 1.00 frac x 1.000 TMR x 1.008 Sc x 1.002 Sp x 1.030 SADf x "
     "1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x 1.00 rate x 1.00 UDF]",
     -1, -1, -1, -1},
    // Electron, cone 10x10, cutout Circle 6, 250 cGy at 1.5 cm with 1 cm bolus: cone PDD at
    // 2.5 cm = 98 + 0.5 * 2 = 99 % -> 0.99; output factor at SSD 107 = 0.95 + 0.4 * (0.90 -
    // 0.95) = 0.93. MU = 250 / (0.99 x 0.93 x 0.96) = 250 / 0.883872 = 282.846385.
    {"electron, cone and cutout", MakeElectronBeam,
     [](FieldClass &f) {
         f.modality = 1;
         f.setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
         f.coneName = QStringLiteral("10x10");
         f.cutoutName = QStringLiteral("Circle 6");
         f.rateName = QStringLiteral("400");
         f.SSD = 107.0;
         f.RxDose = 250.0;
         f.calcDepth = 1.5;
         f.bolus = 1.0;
     },
     282.84638500,
     "MU=250.0(Rx) / [1.00(calib) x 1.00(frac) x .990(PDD) x .930(OF) x .96(cutout) x 1.00(misc) "
     "x 1.00(rate) x 1.00(UDF)]",
     -1, -1, 0, 0},
    // Electron at Dmax with 1 cm bolus: read at the cone's Dmax 2.2 whatever the bolus:
    // 98 + 0.2 * 2 = 98.4 % -> 0.984; SSD 100: output factor 1. MU = 250 / 0.984 = 254.065041.
    {"electron at Dmax with bolus", MakeElectronBeam,
     [](FieldClass &f) {
         f.modality = 1;
         f.setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
         f.coneName = QStringLiteral("10x10");
         f.SSD = 100.0;
         f.RxDose = 250.0;
         f.RxMode = 1;
         f.bolus = 1.0;
     },
     254.06504065,
     "MU=250.0(Rx) / [1.00(calib) x 1.00(frac) x .984(PDD) x 1.000(OF) x 1.00(cutout) x "
     "1.00(misc) x 1.00(rate) x 1.00(UDF)]",
     -1, -1, 0, -1},
};

// Fields in which every factor of the road differs from 1, so that a factor missing from the
// product, or multiplied in twice, changes the MU. Calibration 0.98 cGy/MU, isodose 95 % (0.95;
// electron 90 %), tray "Tray A" 0.97, miscellaneous "Bolus plate" 0.99 (electron "Insert"
// 0.99), dose rate "300" 1.02, user factor 0.98; photons with the wedge W30 heel toward X2 and
// the prescription point 4 cm off axis at x = 4: OAR (X profile, clamped to its one depth)
// 1 + 0.4 x 0.05 = 1.02.
const RoadCase kEveryFactorRoads[] = {
    // Open SAD, the acceptance field (SSD 90, jaws 6/6/6/6, 200 cGy at 8 cm):
    //   Sc(12) = 1.008; Sp(11.76) = 1.004224; TMR(8, 11.76) = 0.8523648 (acceptance example);
    //   SADf 1.030225. Wedge: square 12 at the isocentre, central 0.72 + 2/10 x 0.03 = 0.726;
    //   s = 4 toward the thick end: 0.726 + 4/15 x (0.60 - 0.726) = 0.6924.
    //   Product, left to right: 0.98 x 0.95 = 0.931; x 0.8523648 = 0.79355163; x 1.008 =
    //   0.79990004; x 1.004224 = 0.80327882; x 1.030225 = 0.82755792; x 1.02 (OAR) =
    //   0.84410908; x 0.6924 = 0.58446113; x 0.97 = 0.56692729; x 0.99 = 0.56125802; x 1.02
    //   (rate) = 0.57248318; x 0.98 = 0.56103352. MU = 200 / 0.56103352 = 356.484940.
    {"open SAD, every factor", MakeEveryFactorPhotonBeam,
     [](FieldClass &f) {
         f.RxIsodoseEnable = true;
         f.RxIsodose = 95.0;
         f.userFactor = 0.98;
         f.wedgeName = QStringLiteral("W30");
         f.wedgeOrientation = 1;
         f.trayName = QStringLiteral("Tray A");
         f.miscName = QStringLiteral("Bolus plate");
         f.rateName = QStringLiteral("300");
         f.axisMode = 1;
         f.RxOffAxisX = 4.0;
     },
     356.48494045,
     "MU=200.0 Rx / [.98 calib x .95 frac x .852 TMR x 1.008 Sc x 1.004 Sp x 1.030 SADf x 1.02 "
     "OAR x .69 wedge x .97 tray x .99 misc x 1.02 rate x .98 UDF]",
     0, 1, -1, -1},
    // Open SSD 110, jaws 6/6/6/6 at the isocentre, 180 cGy at 10 cm:
    //   Sc(12) = 1.008. Skin: 6 x 110/100 = 6.6, square 13.2; Sp(13.2) = 1 + 3.2/5 x 0.012 =
    //   1.00768. PDD(10, 13.2) = 67 + 3.2/5 x 2 = 68.28 % -> 0.6828.
    //   F: at 10 cm from SSD 110: 13.2 x 120/110 = 14.4, TAR 1.144; from SSD 100: 13.2 x
    //   110/100 = 14.52, TAR 1.1452; F = (1.144/1.1452) (110/120)^2 (111.5/101.5)^2 =
    //   1.01294348. SSDf = (101.5/111.5)^2 = 0.82867140. Wedge 0.6924 as above.
    //   Product: 0.931 x 0.6828 = 0.6356868; x F = 0.6439148; x 1.008 = 0.64906612; x 1.00768
    //   = 0.65405095; x SSDf = 0.54199331; x 1.02 = 0.55283318; x 0.6924 = 0.38278169; x 0.97
    //   = 0.37129824; x 0.99 = 0.36758526; x 1.02 = 0.37493696; x 0.98 = 0.36743823.
    //   MU = 180 / 0.36743823 = 489.878264. PDD slot 0.6828 x 1.0129435 = 0.69164 -> .692.
    {"open SSD, every factor", MakeEveryFactorPhotonBeam,
     [](FieldClass &f) {
         f.setupMode = 1;
         f.SSD = 110.0;
         f.RxDose = 180.0;
         f.calcDepth = f.physDepth = 10.0;
         f.RxIsodoseEnable = true;
         f.RxIsodose = 95.0;
         f.userFactor = 0.98;
         f.wedgeName = QStringLiteral("W30");
         f.wedgeOrientation = 1;
         f.trayName = QStringLiteral("Tray A");
         f.miscName = QStringLiteral("Bolus plate");
         f.rateName = QStringLiteral("300");
         f.axisMode = 1;
         f.RxOffAxisX = 4.0;
     },
     489.87826383,
     "MU=180.0 Rx / [.98 calib x .95 frac x .692 PDD x 1.008 Sc x 1.008 Sp x .829 SSDf x 1.02 "
     "OAR x .69 wedge x .97 tray x .99 misc x 1.02 rate x .98 UDF]",
     0, 1, -1, -1},
    // Electron, cone 10x10, cutout Circle 6 (0.96), 250 cGy at 1.5 cm with 1 cm bolus, SSD 107,
    // isodose 90 %: PDD at 2.5 cm = 0.99, output factor 0.93 (as in the road above).
    //   Product: 0.98 x 0.90 = 0.882; x 0.99 = 0.87318; x 0.93 = 0.8120574; x 0.96 =
    //   0.7795751; x 0.99 = 0.77177935; x 1.02 = 0.78721494; x 0.98 = 0.77147064.
    //   MU = 250 / 0.77147064 = 324.056402.
    {"electron, every factor", MakeEveryFactorElectronBeam,
     [](FieldClass &f) {
         f.modality = 1;
         f.setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
         f.coneName = QStringLiteral("10x10");
         f.cutoutName = QStringLiteral("Circle 6");
         f.miscName = QStringLiteral("Insert");
         f.rateName = QStringLiteral("300");
         f.SSD = 107.0;
         f.RxDose = 250.0;
         f.calcDepth = 1.5;
         f.bolus = 1.0;
         f.RxIsodoseEnable = true;
         f.RxIsodose = 90.0;
         f.userFactor = 0.98;
     },
     324.05640169,
     "MU=250.0(Rx) / [.98(calib) x .90(frac) x .990(PDD) x .930(OF) x .96(cutout) x .99(misc) x "
     "1.02(rate) x .98(UDF)]",
     -1, -1, 0, 0},
};

// Runs the road's field and checks its MU, formula text, validity and modifier indices.
void ExpectRoad(const RoadCase &c)
{
    auto beam = c.beam();
    auto field = MakeAcceptanceField();
    c.setUp(*field);
    FieldResult res = CalcMU(field, MakeMachine(), beam);
    const double mu = res.MU;
    EXPECT_NEAR(mu, c.mu, c.mu * 1e-9) << c.what;
    EXPECT_EQ(res.formula, c.text) << c.what;
    EXPECT_TRUE(res.valid) << c.what << ": " << res.warnings.join('|').toStdString();
    EXPECT_EQ(res.indexes.wedge, c.wedgeIndex) << c.what;
    EXPECT_EQ(res.indexes.tray, c.trayIndex) << c.what;
    EXPECT_EQ(res.indexes.cone, c.coneIndex) << c.what;
    EXPECT_EQ(res.indexes.cutout, c.cutoutIndex) << c.what;
}

TEST_F(CalcMUTest, RoadsGiveHandWorkedMUAndFormulaText)
{
    for (const RoadCase &c : kRoads)
        ExpectRoad(c);
}

TEST_F(CalcMUTest, EveryFactorOfARoadEntersItsMU)
{
    for (const RoadCase &c : kEveryFactorRoads)
        ExpectRoad(c);
}

// The blocked roads' own cases are in BlockedFieldMUTest and BlockedCalcMUTest.
TEST_F(CalcMUTest, PrintedFactorsMultiplyToTheMU)
{
    std::vector<RoadCase> roads(std::begin(kRoads), std::end(kRoads));
    roads.insert(roads.end(), std::begin(kEveryFactorRoads), std::end(kEveryFactorRoads));
    roads.push_back(
        {"acceptance example", MakeAcceptanceBeam, [](FieldClass &) {}, 0.0, {}, 0, 0, 0, 0});
    for (const RoadCase &c : roads) {
        SCOPED_TRACE(c.what);
        auto field = MakeAcceptanceField();
        c.setUp(*field);
        FieldResult res = CalcMU(field, MakeMachine(), c.beam());
        const double mu = res.MU;
        ExpectPrintedFactorsGiveMU(res.formula, field->RxDose, mu);
    }
}

TEST_F(CalcMUTest, EachResultHoldsOnlyItsOwnRoadsFactors)
{
    // An electron calculation right after a photon one: nothing of the photon road shows
    // through in the electron result.
    const FieldResult photon = CalcMU(MakeAcceptanceField(), MakeMachine(), MakeAcceptanceBeam());
    ASSERT_GT(photon.factors.TMR, 0.0);
    ASSERT_GT(photon.factors.OAR, 0.0);
    auto field = MakeAcceptanceField();
    field->modality = 1;
    field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
    const FieldResult electron = CalcMU(field, MakeMachine(), MakeElectronBeam());
    EXPECT_EQ(electron.factors.wedge, 0.0);
    EXPECT_EQ(electron.factors.tray, 0.0);
    EXPECT_EQ(electron.factors.TMR, 0.0);
    EXPECT_EQ(electron.factors.OAR, 0.0);
    EXPECT_EQ(electron.indexes.wedge, -1);
    EXPECT_EQ(electron.indexes.tray, -1);
    // And the open SAD road reads no SSD-road quantity.
    EXPECT_EQ(photon.factors.PDD, 0.0);
    EXPECT_EQ(photon.factors.FFactor, 0.0);
    EXPECT_EQ(photon.factors.SSDFactor, 0.0);
    EXPECT_EQ(photon.factors.Ss, 0.0);
    EXPECT_EQ(photon.factors.EPDD, 0.0);
}

// ---- Refusals and modes the calculation does not know ----

TEST_F(CalcMUTest, RefusedFieldGivesAnEmptyResultAndLeavesVirgin)
{
    auto beam = MakeAcceptanceBeam();
    struct Case
    {
        const char *what;
        bool machine;
        bool field;
        bool beam;
    } cases[] = {{"no machine", false, true, true},
                 {"no field", true, false, true},
                 {"no beam", true, true, false}};
    for (const Case &c : cases) {
        auto field = MakeAcceptanceField();
        field->virgin = true;
        FieldResult res = CalcMU(c.field ? field : nullptr, c.machine ? MakeMachine() : nullptr,
                                 c.beam ? beam : nullptr);
        const double mu = res.MU;
        EXPECT_EQ(mu, 0.0) << c.what;
        EXPECT_FALSE(res.valid) << c.what;
        EXPECT_TRUE(res.formula.isEmpty()) << c.what;
        EXPECT_EQ(res.factors.user, 1.0) << c.what;
        EXPECT_EQ(res.factors.OAR, 0.0) << c.what;
        EXPECT_EQ(res.factors.calib, 0.0) << c.what;
        EXPECT_EQ(res.factors.isodose, 0.0) << c.what;
        for (int32_t index : {res.indexes.wedge, res.indexes.tray, res.indexes.misc,
                              res.indexes.rate, res.indexes.cutout, res.indexes.cone})
            EXPECT_EQ(index, -1) << c.what;
        EXPECT_TRUE(field->virgin) << c.what;
        EXPECT_EQ(res.warnings.size(), 1) << c.what;
    }
}

TEST_F(CalcMUTest, PrescriptionPointUnderADrawnBlock)
{
    auto beam = MakeAcceptanceBeam();
    // Three outline points and xStart false: a counted block refuses the field.
    auto field = MakeAcceptanceField();
    field->block->numPoints = 3;
    field->block->enable = true;
    field->xStart = false;
    field->virgin = true;
    FieldResult res = CalcMU(field, MakeMachine(), beam);
    EXPECT_EQ(res.MU, 0.0);
    EXPECT_FALSE(res.valid);
    EXPECT_TRUE(res.formula.isEmpty());
    EXPECT_TRUE(field->virgin);
    ASSERT_EQ(res.warnings.size(), 1);
    EXPECT_TRUE(res.warnings[0].contains(QStringLiteral("under a block")));

    // Not counted, the outline blocks nothing: the prescription point is the open field's.
    field->block->enable = false;
    res = CalcMU(field, MakeMachine(), beam);
    EXPECT_NEAR(res.MU, 224.9994, 0.00005);
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();

    // Two points: calculated as the open field of the acceptance example.
    field->block->numPoints = 2;
    res = CalcMU(field, MakeMachine(), beam);
    EXPECT_NEAR(res.MU, 224.9994, 0.00005);
    EXPECT_TRUE(res.valid);
    EXPECT_TRUE(field->virgin); // calculated, and still as the user left it
}

TEST_F(CalcMUTest, OutOfDateBlockGeometryIsRefused)
{
    auto field = MakeAcceptanceField();
    field->block->numPoints = 4;
    field->xStart = true;
    field->bufferDirty = true;
    FieldResult res = CalcMU(field, MakeMachine(), MakeAcceptanceBeam());
    EXPECT_EQ(res.MU, 0.0);
    EXPECT_FALSE(res.valid);
    EXPECT_TRUE(res.formula.isEmpty());
    ASSERT_EQ(res.warnings.size(), 1);
    EXPECT_TRUE(res.warnings[0].contains(QStringLiteral("out of date")));
}

// A prescription point outside the jaw opening (or on a jaw's edge, in the penumbra) would be
// given an open-field MU that delivers its dose nowhere: invalid on every open road with the
// point and the opening named, the MU and its formula still shown; the blocked road refuses
// the field and names the jaw, not a block. The acceptance field: SAD, jaws 6 cm at the
// isocentre (100 cm), central ray.
TEST_F(CalcMUTest, PrescriptionPointOutsideTheJawsIsInvalidOnEveryRoad)
{
    struct Case
    {
        const char *what;
        std::function<void(FieldClass &)> setUp;
        const char *cause; // empty: the field is valid
    };
    const auto offAxis = [](FieldClass &f, double x, double y) {
        f.axisMode = FieldClass::kAxisOffAxis;
        f.RxOffAxisX = x;
        f.RxOffAxisY = y;
    };
    const Case cases[] = {
        {"SAD, X1 -2: the central ray is under the X1 jaw",
         [](FieldClass &f) {
             f.X1 = -2.0;
             f.X2 = 5.0;
         },
         "The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw opening (X 2.0 to 5.0, "
         "Y -6.0 to 6.0 cm at the isocentre); the open-field MU does not hold there."},
        {"SSD, X1 -2",
         [](FieldClass &f) {
             f.setupMode = FieldClass::kSetupSSD;
             f.SSD = 100.0;
             f.X1 = -2.0;
             f.X2 = 5.0;
         },
         "The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw opening (X 2.0 to 5.0, "
         "Y -6.0 to 6.0 cm at the isocentre); the open-field MU does not hold there."},
        {"off axis beyond Y2", [&](FieldClass &f) { offAxis(f, 1.0, 7.0); },
         "The prescription point (X 1.0, Y 7.0 cm) lies outside the jaw opening (X -6.0 to 6.0, "
         "Y -6.0 to 6.0 cm at the isocentre); the open-field MU does not hold there."},
        {"Y1 -1: the central ray is under the Y1 jaw", [](FieldClass &f) { f.Y1 = -1.0; },
         "The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw opening (X -6.0 to 6.0, "
         "Y 1.0 to 6.0 cm at the isocentre); the open-field MU does not hold there."},
        {"half beam, X1 0: the central ray on the jaw's edge", [](FieldClass &f) { f.X1 = 0.0; },
         "The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw opening (X 0.0 to 6.0, "
         "Y -6.0 to 6.0 cm at the isocentre); the open-field MU does not hold there."},
        {"block's geometric field, X1 -2",
         [](FieldClass &f) {
             f.block->enable = true;
             f.block->effFieldMode = BlockClass::kEffFieldGeometric;
             f.block->geometricField = 3.0;
             f.X1 = -2.0;
             f.X2 = 5.0;
         },
         "The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw opening (X 2.0 to 5.0, "
         "Y -6.0 to 6.0 cm at the isocentre); the open-field MU does not hold there."},
        // Controls: a point inside an asymmetric opening, and a central-ray prescription that
        // keeps off-axis values from an earlier choice.
        {"off axis inside an asymmetric opening",
         [&](FieldClass &f) {
             f.X1 = -2.0;
             f.X2 = 5.0;
             offAxis(f, 3.0, 0.0);
         },
         ""},
        {"central ray with off-axis values kept",
         [](FieldClass &f) {
             f.RxOffAxisX = 10.0;
             f.RxOffAxisY = 10.0;
         },
         ""},
    };
    for (const Case &c : cases) {
        auto field = MakeAcceptanceField();
        c.setUp(*field);
        const FieldResult res = CalcMU(field, MakeMachine(), MakeAcceptanceBeam());
        EXPECT_GT(res.MU, 0.0) << c.what;
        EXPECT_FALSE(res.formula.isEmpty()) << c.what;
        if (*c.cause == '\0') {
            EXPECT_TRUE(res.valid) << c.what << ": " << res.warnings.join(u'|').toStdString();
        } else {
            EXPECT_FALSE(res.valid) << c.what;
            EXPECT_TRUE(res.warnings.contains(QString::fromUtf8(c.cause)))
                << c.what << ": " << res.warnings.join(u'|').toStdString();
        }
    }

    // The blocked road: the raster's start pixel is dark under the X1 jaw.
    auto field = MakeAcceptanceField();
    field->block->numPoints = 3;
    field->block->enable = true;
    field->xStart = false;
    field->X1 = -2.0;
    field->X2 = 5.0;
    const FieldResult res = CalcMU(field, MakeMachine(), MakeAcceptanceBeam());
    EXPECT_FALSE(res.valid);
    EXPECT_EQ(res.MU, 0.0);
    ASSERT_EQ(res.warnings.size(), 1);
    EXPECT_EQ(res.warnings[0],
              QStringLiteral(
                  "The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw opening (X 2.0 "
                  "to 5.0, Y -6.0 to 6.0 cm at the isocentre); the field was not calculated."));
}

struct NoMUCase
{
    const char *what;
    std::function<void(FieldClass &)> setUp;
    const char *warning;
};

// Fields on which no MU is formed: MU 0, empty formula text, invalid with a warning.
TEST_F(CalcMUTest, FieldsWithoutAnMUAreInvalid)
{
    const NoMUCase cases[] = {
        {"modality 2", [](FieldClass &f) { f.modality = 2; }, "modality 2 is unknown"},
        {"set-up mode 2", [](FieldClass &f) { f.setupMode = 2; }, "set-up mode 2 is unknown"},
        {"equivalent-field mode 2",
         [](FieldClass &f) {
             f.block->enable = true;
             f.block->effFieldMode = 2;
         },
         "equivalent-field mode 2 is unknown"},
        {"blocked field by scatter integration, set-up mode 2",
         [](FieldClass &f) {
             f.block->enable = true;
             f.block->effFieldMode = 1;
             f.block->numPoints = 4;
             f.block->pctBlocked = 20.0;
             f.xStart = true;
             f.setupMode = 2;
         },
         "set-up mode 2 is unknown"},
        {"electron beam for a photon field",
         [](FieldClass &f) {
             f.modality = 1;
             f.setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
         },
         "not of the field's modality"},
    };
    for (const NoMUCase &c : cases) {
        auto field = MakeAcceptanceField();
        c.setUp(*field);
        // MakePhotonBeam's TAR table covers the blocked road's zero-field look-up at 8 cm
        // (depths 0 to 20 cm), so each field has the one cause its case names.
        FieldResult res = CalcMU(field, MakeMachine(), MakePhotonBeam());
        EXPECT_EQ(res.MU, 0.0) << c.what;
        EXPECT_FALSE(res.valid) << c.what;
        EXPECT_TRUE(res.formula.isEmpty()) << c.what;
        ASSERT_EQ(res.warnings.size(), 1) << c.what;
        EXPECT_TRUE(res.warnings[0].contains(QLatin1String(c.warning)))
            << c.what << ": " << res.warnings[0].toStdString();
    }
}

TEST_F(CalcMUTest, UnknownPrescriptionModeIsInvalid)
{
    // Photon: both depths 0 (TMR at depth 0 = 0.6, jaws projected to the SSD, 10.8 cm square),
    // the MU and text are still formed but the result is invalid.
    auto field = MakeAcceptanceField();
    field->RxMode = 2;
    // MU = 200 / (0.6 x 1.008 x 1.00192 x 1.030225) = 320.1854...; only validity is checked.
    FieldResult res = CalcMU(field, MakeMachine(), MakePhotonBeam());
    EXPECT_GT(res.MU, 0.0);
    EXPECT_NEAR(res.factors.TMR, 0.6, 1e-12);
    EXPECT_FALSE(res.valid);
    EXPECT_FALSE(res.formula.isEmpty());
    ASSERT_EQ(res.warnings.size(), 1);
    EXPECT_TRUE(res.warnings[0].contains(QStringLiteral("prescription mode 2 is unknown")));

    // Electron: no MU and no text.
    field->modality = 1;
    field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
    field->coneName = "10x10";
    res = CalcMU(field, MakeMachine(), MakeElectronBeam());
    EXPECT_EQ(res.MU, 0.0);
    EXPECT_FALSE(res.valid);
    EXPECT_TRUE(res.formula.isEmpty());
    ASSERT_EQ(res.warnings.size(), 1);
    EXPECT_TRUE(res.warnings[0].contains(QStringLiteral("prescription mode 2 is unknown")));
}

TEST_F(CalcMUTest, ScatterBlockWithoutBlockingTakesOpenRoad)
{
    const std::function<void(BlockClass &)> blocks[] = {
        // Scatter mode but nothing blocked.
        [](BlockClass &b) {
            b.enable = true;
            b.effFieldMode = 1;
            b.numPoints = 4;
            b.pctBlocked = 0.0;
        },
        // Scatter mode with only two outline points.
        [](BlockClass &b) {
            b.enable = true;
            b.effFieldMode = 1;
            b.numPoints = 2;
            b.pctBlocked = 30.0;
        },
        // An outline that is not enabled.
        [](BlockClass &b) {
            b.enable = false;
            b.numPoints = 5;
            b.pctBlocked = 30.0;
        },
    };
    for (const auto &setUp : blocks) {
        auto field = MakeAcceptanceField();
        field->xStart = true;
        setUp(*field->block);
        // The acceptance example's open field.
        FieldResult res = CalcMU(field, MakeMachine(), MakeAcceptanceBeam());
        EXPECT_NEAR(res.MU, 224.9994, 0.00005);
        EXPECT_TRUE(res.valid);
    }
}

TEST_F(CalcMUTest, NegativeCalculationDepthReadsAtBolus)
{
    auto field = MakeAcceptanceField();
    field->calcDepth = -2.0;
    field->physDepth = -2.0;
    field->bolus = 1.5;
    // 0.5 cm above the bolus surface: the calculation depth is raised to that surface, -1.5,
    // so TMR at -1.5 + 1.5 = 0: 0.600; the physical depth stays -2: jaws at 90 - 2 = 88 cm,
    // 6 * 0.88 = 5.28, square 10.56, Sp = 1 + 0.56/5 * 0.012 = 1.001344.
    // MU = 200 / (0.600 x 1.008 x 1.001344 x 1.030225) = 320.555202, invalid.
    FieldResult res = CalcMU(field, MakeMachine(), MakePhotonBeam());
    EXPECT_NEAR(res.MU, 320.55520180, 1e-6);
    EXPECT_NEAR(res.factors.TMR, 0.6, 1e-12);
    EXPECT_NEAR(res.factors.Sp, 1.001344, 1e-12);
    EXPECT_FALSE(res.valid);
}

// A depth below the skin is meaningful from the surface the beam enters down: inside the bolus
// a negative depth is a real place (under bolus thicker than Dmax the depth of maximum dose
// lies there), so it is read as it is and the MU is valid; above that surface (negative
// without bolus) the point is in air, the depth is raised to the surface and the MU is invalid,
// naming the depth. At Dmax the typed depths are not used and make nothing invalid.
TEST_F(CalcMUTest, ADepthInsideTheBolusIsReadAsItIsAndAboveItIsInvalid)
{
    struct Case
    {
        const char *what;
        int32_t rxMode;
        double bolus;        // cm
        double depth;        // cm below the skin, physical and calculation alike
        double tmr;          // read at the depth below the bolus surface
        double sp;           // at the square 12 x (90 + depth) / 100
        double mu;           // 200 / (TMR x 1.008 x Sp x 1.030225)
        const char *warning; // nullptr: valid
    } const cases[] = {
        // -0.5 + 2 = 1.5 cm below the bolus surface: TMR 1.000; square 10.74, Sp 1.001776.
        {"Dmax inside 2 cm of bolus", 0, 2.0, -0.5, 1.0, 1.001776, 192.25018047, nullptr},
        // At the bolus surface: TMR(0) 0.600; square 10.56, Sp 1.001344.
        {"at the bolus surface", 0, 2.0, -2.0, 0.6, 1.001344, 320.55520180, nullptr},
        // 0.75 cm below the bolus surface: 0.6 + 0.4 x 0.75 / 1.5 = 0.800; square 10.65,
        // Sp 1.00156.
        {"halfway into the bolus", 0, 2.0, -1.25, 0.8, 1.00156, 240.36455229, nullptr},
        // 0.5 cm above the bolus surface: read at the surface, TMR 0.600; square 10.5,
        // Sp 1.0012.
        {"above the bolus", 0, 2.0, -2.5, 0.6, 1.0012, 320.60130642,
         "The physical depth (-2.5 cm) lies above the surface of the 2.0 cm bolus."},
        // Without bolus the skin is the surface: read at 0, TMR 0.600; square 10.74.
        {"above the skin", 0, 0.0, -0.5, 0.6, 1.001776, 320.41696746,
         "The calculation depth (-.5 cm) is negative."},
        // At Dmax: 1.5 - 2 = -0.5 below the skin whatever was typed (-5 here), as the first case.
        {"at Dmax with a depth typed above the bolus", 1, 2.0, -5.0, 1.0, 1.001776, 192.25018047,
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto field = MakeAcceptanceField();
        field->RxMode = c.rxMode;
        field->bolus = c.bolus;
        field->physDepth = c.depth;
        field->calcDepth = c.depth;
        const FieldResult res = CalcMU(field, MakeMachine(), MakePhotonBeam());
        EXPECT_NEAR(res.factors.TMR, c.tmr, 1e-12);
        EXPECT_NEAR(res.factors.Sp, c.sp, 1e-12);
        EXPECT_NEAR(res.MU, c.mu, 1e-6);
        EXPECT_EQ(res.valid, c.warning == nullptr) << res.warnings.join(' ').toStdString();
        if (c.warning) {
            EXPECT_TRUE(res.warnings.contains(QLatin1String(c.warning)))
                << res.warnings.join(' ').toStdString();
        }
    }
}

TEST_F(CalcMUTest, DosePointsOfAPhotonFieldAreCalculated)
{
    auto field = MakeAcceptanceField();
    auto point = std::make_shared<DosePointClass>();
    point->dose = 12.5;
    point->Sc = 0.0;
    field->dosePoint = {point, point};
    field->numDosePoints = 2;
    FieldResult res = CalcMU(field, MakeMachine(), MakeAcceptanceBeam());
    EXPECT_NEAR(res.MU, 224.9994, 0.00005);
    EXPECT_TRUE(res.valid);
    EXPECT_TRUE(res.warnings.isEmpty());
    // The point took the field's Sc (jaws' 12 cm square: 1.008); it has no crossings, so no
    // backscatter sum and dose 0.
    EXPECT_NEAR(point->Sc, 1.008, 1e-12);
    EXPECT_EQ(point->dose, 0.0);
    EXPECT_FALSE(res.formula.isEmpty());
    point->dose = 12.5;

    // An electron field's points are left as they are, with no warning. The prescription lies
    // inside the cone's tables: 2 cm deep (depths 0 to 4 cm) at SSD 100 (SSDs 100 to 110 cm).
    field->modality = 1;
    field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
    field->coneName = QStringLiteral("10x10");
    field->calcDepth = field->physDepth = 2.0;
    field->SSD = 100.0;
    res = CalcMU(field, MakeMachine(), MakeElectronBeam());
    EXPECT_TRUE(res.valid);
    EXPECT_EQ(point->dose, 12.5);
}

// ---- Results that are shown as invalid ----

struct InvalidCase
{
    const char *what;
    bool electron;
    std::function<void(FieldClass &, BeamClass &)> setUp;
    double mu; // the MU still returned (0 when the factor product is not positive)
    const char *warning;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Base fields: the acceptance field on MakePhotonBeam (MU 224.9994, see above) and an
// electron field with cone 10x10 at 2 cm, SSD 100 (PDD 0.98, OF 1): MU 250 / 0.98 = 255.102041.
const InvalidCase kInvalidCases[] = {
    {"unknown wedge", false, [](FieldClass &f, BeamClass &) { f.wedgeName = "W99"; }, 224.9994,
     "Wedge \"W99\" is not in the beam data of \"6X\""},
    {"unknown tray", false, [](FieldClass &f, BeamClass &) { f.trayName = "Tray Z"; }, 224.9994,
     "Tray \"Tray Z\""},
    {"unknown modifier", false, [](FieldClass &f, BeamClass &) { f.miscName = "Foo"; }, 224.9994,
     "Modifier \"Foo\""},
    {"unknown dose rate", false, [](FieldClass &f, BeamClass &) { f.rateName = "600"; }, 224.9994,
     "Dose rate \"600\""},
    // A tray's name given as the wedge: the wedge look-up finds any modifier kind, so the tray
    // name is a wedge of its own kind here; the tray look-up finds trays only.
    {"wedge name given as tray", false, [](FieldClass &f, BeamClass &) { f.trayName = "W30"; },
     224.9994, "Tray \"W30\""},
    {"unknown cone", true, [](FieldClass &f, BeamClass &) { f.coneName = "15x15"; }, 250.0,
     "Cone \"15x15\""},
    {"unknown cutout", true, [](FieldClass &f, BeamClass &) { f.cutoutName = "Oval 8"; },
     255.10204082, "Cutout \"Oval 8\""},
    {"isodose 0 %", false,
     [](FieldClass &f, BeamClass &) {
         f.RxIsodoseEnable = true;
         f.RxIsodose = 0.0;
     },
     0.0, "factor product is 0 or negative (frac .000)"},
    {"user factor not a number", false, [](FieldClass &f, BeamClass &) { f.userFactor = kNaN; },
     0.0, "factor product is not a number (UDF NaN)"},
    {"user factor infinite", false, [](FieldClass &f, BeamClass &) { f.userFactor = kInf; }, 0.0,
     "factor product is infinite (UDF INF)"},
    {"electron user factor 0", true, [](FieldClass &f, BeamClass &) { f.userFactor = 0.0; }, 0.0,
     "factor product is 0 or negative (UDF .000)"},
    // Point at x = 9 cm, outside the wedge's maximum field narrowed to 16 cm (8 cm each side
    // of the axis): the factor at the wedge's edge, said as outside the data. The point stays
    // inside the X off-axis profile (0 to 10 cm) and inside the jaws, X2 opened to 10 cm.
    // Heel X1: s = -9, read at -8, the thin end: 0.80. Jaws 16 x 12: square 2 x 16 x 12 / 28 =
    // 13.7142857, Sc = 1 + 3.7142857 / 5 x 0.020 = 1.0148571; at 98 cm 13.44, Sp = 1 + 3.44 / 5
    // x 0.012 = 1.008256; TMR(8, 13.44) = 0.939816 + 0.6 x (0.801008 - 0.939816) = 0.8565312;
    // OAR(9) = 1 + 0.9 x 0.05 = 1.045. 200 / (0.8565312 x 1.0148571 x 1.008256 x 1.030225 x
    // 1.045 x 0.80) = 264.9553655.
    {"prescription point outside the wedge", false,
     [](FieldClass &f, BeamClass &b) {
         f.X2 = 10.0;
         f.wedgeName = "W30";
         f.axisMode = 1;
         f.RxOffAxisX = 9.0;
         b.modifiers[0]->maxFieldWidth = 16.0;
     },
     264.9553655,
     "The off-axis distance 9.0 cm lies outside the maximum field of wedge \"W30\" "
     "of \"6X\" (data cover -8.0 to 8.0 cm)"},
    {"dynamic wedge angle not a number", false,
     [](FieldClass &f, BeamClass &b) {
         LoadDynamicWedge();
         b.EDWName = "EDW";
         f.wedgeName = "EDW";
         f.wedgeOrientation = 2;
         f.EDWAngle = "abc";
     },
     224.9994, "angle \"abc\" is not a number"},
    {"dynamic wedge angle above the table's", false,
     [](FieldClass &f, BeamClass &b) {
         LoadDynamicWedge();
         b.EDWName = "EDW";
         f.wedgeName = "EDW";
         f.wedgeOrientation = 2;
         f.EDWAngle = "70";
     },
     // GetWedgeAngle holds 70 to the table's 60: the factor at 60 degrees is that of the table
     // itself: jaws 6/6 at the isocentre, orientation 2: CSTT(0.6) / CSTT(6) = 1.03 / 1.3 =
     // 0.7923077; MU 224.99935662 / 0.7923077 = 283.980.
     224.99935662 / (1.03 / 1.3), "angle \"70\" exceeds the table's angle 60"},
    // GetWedgeAngle holds -5 to 0 degrees, where the dynamic wedge factor is 1 (an open
    // field): the MU of the open field, 224.9994.
    {"dynamic wedge angle below 0", false,
     [](FieldClass &f, BeamClass &b) {
         LoadDynamicWedge();
         b.EDWName = "EDW";
         f.wedgeName = "EDW";
         f.wedgeOrientation = 2;
         f.EDWAngle = "-5";
     },
     224.9994, "angle \"-5\" is below 0"},
    {"dynamic wedge without the field's energy", false,
     [](FieldClass &f, BeamClass &b) {
         LoadDynamicWedge();
         b.EDWName = "EDW";
         f.wedgeName = "EDW";
         f.wedgeOrientation = 2;
         f.EDWAngle = "60";
         f.beamName[0] = "10X";
     },
     224.99935662 / (1.03 / 1.3), "no column for the energy \"10X\""},
};

TEST_F(CalcMUTest, InvalidResultsKeepFormulaAndNameTheCause)
{
    for (const InvalidCase &c : kInvalidCases) {
        auto beam = c.electron ? MakeElectronBeam() : MakePhotonBeam();
        auto field = MakeAcceptanceField();
        if (c.electron) {
            field->modality = 1;
            field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
            field->coneName = "10x10";
            field->SSD = 100.0;
            field->calcDepth = 2.0;
            field->RxDose = 250.0;
        }
        c.setUp(*field, *beam);
        FieldResult res = CalcMU(field, MakeMachine(), beam);
        const double mu = res.MU;
        EXPECT_NEAR(mu, c.mu, 0.0001) << c.what;
        EXPECT_FALSE(res.valid) << c.what;
        EXPECT_FALSE(res.formula.isEmpty()) << c.what;
        ASSERT_EQ(res.warnings.size(), 1) << c.what;
        EXPECT_TRUE(res.warnings[0].contains(QLatin1String(c.warning)))
            << c.what << ": " << res.warnings[0].toStdString();
    }
}

TEST_F(CalcMUTest, NamesMeaningNothingAreValid)
{
    for (const char *name : {"none", "None", ""}) {
        auto field = MakeAcceptanceField();
        field->wedgeName = field->trayName = field->miscName = field->rateName = name;
        FieldResult res = CalcMU(field, MakeMachine(), MakePhotonBeam());
        EXPECT_NEAR(res.MU, 224.9994, 0.00005) << name;
        EXPECT_TRUE(res.valid) << name;

        // An electron field needs its cone (below); the cutout may be none. The prescription
        // lies inside the cone's tables: 2 cm deep (depths 0 to 4 cm) at SSD 100 (SSDs 100 to
        // 110 cm).
        field->modality = 1;
        field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
        field->coneName = QStringLiteral("10x10");
        field->calcDepth = field->physDepth = 2.0;
        field->SSD = 100.0;
        field->cutoutName = name;
        res = CalcMU(field, MakeMachine(), MakeElectronBeam());
        EXPECT_TRUE(res.valid) << name;
        EXPECT_EQ(res.indexes.cutout, -1);
        EXPECT_EQ(res.factors.cutout, 1.0);
    }
}

TEST_F(CalcMUTest, ElectronFieldWithoutAConeIsInvalid)
{
    for (const char *name : {"none", "None", ""}) {
        auto field = MakeAcceptanceField();
        field->modality = 1;
        field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
        field->coneName = name;
        field->SSD = 100.0;
        field->calcDepth = 2.0;
        field->RxDose = 250.0;
        // No cone: depth dose and output factor count as 1, so MU = 250 / 1; the formula text
        // is still built, and the result is invalid.
        FieldResult res = CalcMU(field, MakeMachine(), MakeElectronBeam());
        EXPECT_NEAR(res.MU, 250.0, 1e-9) << name;
        EXPECT_FALSE(res.valid) << name;
        EXPECT_EQ(res.indexes.cone, -1);
        EXPECT_EQ(res.factors.EPDD, 1.0);
        EXPECT_EQ(res.factors.EOutput, 1.0);
        EXPECT_FALSE(res.formula.isEmpty());
        EXPECT_EQ(res.warnings, QStringList{QStringLiteral("No electron cone selected")}) << name;
    }
}

TEST_F(CalcMUTest, IsodoseZeroGivesFullTextAndZeroMU)
{
    auto field = MakeAcceptanceField();
    field->RxIsodoseEnable = true;
    field->RxIsodose = 0.0;
    FieldResult res = CalcMU(field, MakeMachine(), MakeAcceptanceBeam());
    EXPECT_EQ(res.MU, 0.0);
    EXPECT_EQ(res.formula,
              QStringLiteral("MU=200.0 Rx / [1.00 calib x .00 frac x .852 TMR x 1.008 Sc x 1.004 "
                             "Sp x 1.030 SADf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x "
                             "1.00 rate x 1.00 UDF]"));
}

// ---- Electron edge cases ----

struct ElectronCase
{
    const char *what;
    int32_t rxMode;
    double calcDepth;
    double bolus;
    double ssd;
    bool isodose;
    double isodosePct;
    double epdd;
    double outputFactor;
    double mu;
};

// Electron beam of MakeElectronBeam, cone 10x10, 250 cGy.
const ElectronCase kElectronCases[] = {
    // Read at 2 + 1 = 3 cm: 100 % -> 1.0; MU = 250.
    {"depth plus bolus", 0, 2.0, 1.0, 100.0, false, 100.0, 1.0, 1.0, 250.0},
    // Read at Dmax 2.2 whatever the bolus (2 cm): 98.4 %; MU = 250 / 0.984.
    {"Dmax with bolus", 1, 0.0, 2.0, 100.0, false, 100.0, 0.984, 1.0, 254.06504065},
    // A depth of -1 under 1 cm bolus is the bolus surface: 80 % at 0 cm; MU = 250 / 0.8.
    {"depth at the bolus surface", 0, -1.0, 1.0, 100.0, false, 100.0, 0.8, 1.0, 312.5},
    // Inside the bolus: -0.5 + 1 = 0.5 cm, 85 %; MU = 250 / 0.85.
    {"depth inside the bolus", 0, -0.5, 1.0, 100.0, false, 100.0, 0.85, 1.0, 294.11764706},
    // Above the bolus surface the depth counts as that surface: 80 % at 0 cm; MU = 250 / 0.8;
    // the MU is shown invalid.
    {"depth above the bolus", 0, -1.5, 1.0, 100.0, false, 100.0, 0.8, 1.0, 312.5},
    // SSD 105: only the output factor changes, 0.95; at 2 cm 98 %: MU = 250 / (0.98 x 0.95).
    {"other SSD", 0, 2.0, 0.0, 105.0, false, 100.0, 0.98, 0.95, 268.52846402},
    // Isodose 90 %: MU = 250 / (0.9 x 0.98) = 283.446712, 1/0.9 of 255.102041.
    {"isodose 90", 0, 2.0, 0.0, 100.0, true, 90.0, 0.98, 1.0, 283.44671202},
};

TEST_F(CalcMUTest, ElectronRoadEdgeCases)
{
    for (const ElectronCase &c : kElectronCases) {
        auto field = MakeAcceptanceField();
        field->modality = 1;
        field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
        field->coneName = "10x10";
        field->RxDose = 250.0;
        field->RxMode = c.rxMode;
        field->calcDepth = c.calcDepth;
        field->bolus = c.bolus;
        field->SSD = c.ssd;
        field->RxIsodoseEnable = c.isodose;
        field->RxIsodose = c.isodosePct;
        FieldResult res = CalcMU(field, MakeMachine(), MakeElectronBeam());
        const double mu = res.MU;
        EXPECT_NEAR(res.factors.EPDD, c.epdd, 1e-12) << c.what;
        EXPECT_NEAR(res.factors.EOutput, c.outputFactor, 1e-12) << c.what;
        EXPECT_NEAR(mu, c.mu, 1e-6) << c.what;
        // A depth above the surface the beam enters is kept as entered and makes the MU
        // invalid, naming the depth.
        const bool aboveSurface = c.calcDepth + c.bolus < 0.0;
        EXPECT_EQ(res.valid, !aboveSurface) << c.what;
        if (aboveSurface) {
            EXPECT_TRUE(
                res.warnings.join(QLatin1Char(' ')).contains(QLatin1String("calculation depth")))
                << c.what;
        }
    }
}

// ---- Readers of a result ----

TEST_F(CalcMUTest, SummaryAndWarningsReadTheResultTheyAreGiven)
{
    auto setup = std::make_shared<SetupClass>();
    setup->pMachine = MakeMachine();
    setup->pBeam = MakePhotonBeam();
    setup->pPatient = std::make_shared<PatientClass>();
    // One field with a tray the beam does not have (invalid), one with the beam's "Tray A".
    auto unknownTray = MakeAcceptanceField();
    unknownTray->trayName = QStringLiteral("Tray Z");
    auto knownTray = MakeAcceptanceField();
    knownTray->trayName = QStringLiteral("Tray A");
    const QString cause = QStringLiteral("Tray \"Tray Z\" is not in the beam data");

    const FieldResult invalid = CalcMU(unknownTray, setup->pMachine, setup->pBeam);
    const FieldResult valid = CalcMU(knownTray, setup->pMachine, setup->pBeam);
    EXPECT_FALSE(invalid.valid);
    EXPECT_TRUE(valid.valid);
    // A later calculation of another field changes nothing in a result already made.
    EXPECT_TRUE(invalid.warnings.join(' ').contains(cause));

    setup->pField = unknownTray;
    EXPECT_TRUE(ValidateEverything(setup, invalid).contains(cause));
    setup->pField = knownTray;
    EXPECT_FALSE(ValidateEverything(setup, valid).contains(cause));

    // The summary names the tray its calculation found.
    auto summary = std::make_shared<SummaryClass>();
    gSummaryDirty = true;
    BuildSummary(setup, valid, summary);
    EXPECT_EQ(valid.indexes.tray, 1);
    EXPECT_TRUE(summary->modifiers.contains(QStringLiteral("tray Tray A")))
        << summary->modifiers.toStdString();
}

// ---- Formula text layouts ----

MUFactors SetFactors(double calib, double frac)
{
    MUFactors f;
    f.calib = calib;
    f.isodose = frac;
    f.OAR = f.wedge = f.tray = f.misc = f.rate = f.user = 1.0;
    f.cutout = 1.0;
    return f;
}

QString FormulaText(MUFormulaLayout layout, double rxDose, const MUFactors &f,
                    double inverseSquare = 0.0)
{
    return MUFormulaText(layout, rxDose, MUFormulaTerms(layout, f, inverseSquare));
}

TEST_F(CalcMUTest, FormulaTextLayouts)
{
    // The two worked examples.
    MUFactors f = SetFactors(1.0, 1.0);
    f.TMR = 0.85;
    f.Sc = 0.98;
    f.Sp = 0.99;
    f.SADFactor = 0.97;
    EXPECT_EQ(FormulaText(MUFormulaLayout::OpenSAD, 50.0, f),
              QStringLiteral("MU=50.0 Rx / [1.00 calib x 1.00 frac x .850 TMR x .980 Sc x .990 Sp "
                             "x .970 SADf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x 1.00 "
                             "rate x 1.00 UDF]"));
    f.EPDD = 0.95;
    f.EOutput = 0.98;
    EXPECT_EQ(FormulaText(MUFormulaLayout::Electron, 50.0, f),
              QStringLiteral("MU=50.0(Rx) / [1.00(calib) x 1.00(frac) x .950(PDD) x .980(OF) x "
                             "1.00(cutout) x 1.00(misc) x 1.00(rate) x 1.00(UDF)]"));

    // Open SSD: the PDD slot is PDD x F = 0.8 x 1.02 = 0.816; Sp shows Ss.
    f.PDD = 0.8;
    f.FFactor = 1.02;
    f.Ss = 1.004;
    f.SSDFactor = 0.95;
    EXPECT_EQ(FormulaText(MUFormulaLayout::OpenSSD, 50.0, f),
              QStringLiteral("MU=50.0 Rx / [1.00 calib x 1.00 frac x .816 PDD x .980 Sc x 1.004 Sp "
                             "x .950 SSDf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x 1.00 "
                             "rate x 1.00 UDF]"));

    // Blocked layouts, with TMR = (0.2 + 0.6) / 1.0.
    f.TMR = 0.8;
    f.TARd0 = 0.2;
    f.SARsum = 0.6;
    f.BSF = 1.0;
    f.Sp = 1.0;
    EXPECT_EQ(FormulaText(MUFormulaLayout::BlockedSAD, 100.0, f),
              QStringLiteral("MU=100.0 Rx / [1.00 calib x 1.00 frac x .800 TMR {(.200 TAR0 + .600 "
                             "SAR) / 1.000 BSF} x .980 Sc x 1.000 Sp x .970 SADf x 1.00 OAR x "
                             "1.00 wedge x 1.00 tray x 1.00 misc x 1.00 rate x 1.00 UDF]"));
    // 0.8 x 1.02 = 0.816 in front of " PDD {", the inverse-square ratio 0.9 right before its
    // label.
    f.BSF = 1.1;
    EXPECT_EQ(FormulaText(MUFormulaLayout::BlockedSSD, 100.0, f, 0.9),
              QStringLiteral("MU=100.0 Rx / [1.00 calib x 1.00 frac x .816 PDD {(1.020 F x (.200 "
                             "TAR0 + .600 SAR) x .900 ((f+dm)/(f+d))^2) / 1.100 BSF} x .980 Sc x "
                             "1.000 Sp x .950 SSDf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc "
                             "x 1.00 rate x 1.00 UDF]"));
}

// Every layout's text closes each bracket it opens, in order, so the reader can multiply it
// out by hand: (), [] and {} nest and none is left open or closed twice.
TEST_F(CalcMUTest, FormulaTextClosesEveryBracket)
{
    MUFactors f = SetFactors(1.0, 1.0);
    f.TMR = 0.8;
    f.EPDD = f.EOutput = f.PDD = f.FFactor = f.Sc = f.Sp = f.Ss = 1.0;
    f.SADFactor = f.SSDFactor = 1.0;
    f.TARd0 = 0.2;
    f.SARsum = 0.6;
    f.BSF = 1.0;
    for (const MUFormulaLayout layout :
         {MUFormulaLayout::OpenSAD, MUFormulaLayout::OpenSSD, MUFormulaLayout::BlockedSAD,
          MUFormulaLayout::BlockedSSD, MUFormulaLayout::Electron}) {
        const QString text = FormulaText(layout, 100.0, f, 0.9);
        SCOPED_TRACE(text.toStdString());
        QString open;
        bool nested = true;
        for (const QChar c : text) {
            if (c == u'(' || c == u'[' || c == u'{') {
                open += c;
            } else if (c == u')' || c == u']' || c == u'}') {
                const QChar want = c == u')' ? u'(' : c == u']' ? u'[' : u'{';
                nested = nested && !open.isEmpty() && open.back() == want;
                if (!open.isEmpty())
                    open.chop(1);
            }
        }
        EXPECT_TRUE(nested);
        EXPECT_TRUE(open.isEmpty());
    }
}

TEST_F(CalcMUTest, FormulaTextRoundsToTheMasks)
{
    // Calibration 0.987 with the "#.00" mask: .99; a dose of four integer digits keeps them.
    MUFactors f = SetFactors(0.987, 0.0);
    f.TMR = f.Sc = f.Sp = f.SADFactor = 1.0;
    EXPECT_EQ(FormulaText(MUFormulaLayout::OpenSAD, 1234.5, f),
              QStringLiteral("MU=1234.5 Rx / [.99 calib x .00 frac x 1.000 TMR x 1.000 Sc x 1.000 "
                             "Sp x 1.000 SADf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc x "
                             "1.00 rate x 1.00 UDF]"));
}

} // namespace

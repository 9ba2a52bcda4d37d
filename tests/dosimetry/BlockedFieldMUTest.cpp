#include "dosimetry/BlockedFieldMU.h"
#include "core/ConstantTables.h"
#include "core/TreatmentUnitsState.h"
#include "dosimetry/DosePointMU.h"
#include "dosimetry/FieldRaster.h"

#include "MUTestSupport.h"
#include "RasterTestSupport.h"
#include "dosimetry/CalcMU.h"

using rastertest::RasterTest;
using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

// Beam of the blocked-road tests (isocentre 100, calibssd 100, calibdepth 1.5):
//   SAR, radius 0 2 4 6 at depth 10: 0, 0.10, 0.16, 0.20 (depth 5: 0, 0.08, 0.13, 0.17)
//   TAR, side 0 4 8 16 at depth 10: 0.60, 0.70, 0.76, 0.80 (depth 5: 0.70 ... 0.88)
//   backscatter over radii 0, 2, 4, 6: 1.00, 1.02, 1.03, 1.035; refSp 1.025
//   depth of maximum dose 1.5 cm at every size; no Sc row (Sc 1); no off-axis profiles.
// SSD 100 and physical depth 10: the SAR is read at the crossing radius x (100 + 10) / 100,
// the backscatter factor at the radius x 100 / 100.
// The calculation's other factors are 1 (calibration 1 cGy per MU).
class BlockedFieldMUTest : public RasterTest
{
protected:
    MUFactors factors;

    void SetUp() override
    {
        RasterTest::SetUp();
        testbeams::AddScatterTables(*beam);
        beam->PDD = MakeTable({4, 8, 16}, {1.5}, {{100, 100, 100}});
        beam->Dmax = MakeRow({1.5, 1.5, 1.5});
        beam->refSp = 1.025;
        beam->refFieldSize = 10.0;
        beam->calibssd = 100.0;
        beam->calibdepth = 1.5;
        beam->SADFactor = 1.030225; // (101.5 / 100)^2
        beam->MLCTrans = 0.02;
        field->calcDepth = 10.0;
        field->physDepth = 10.0;
        field->RxDose = 200.0;
        factors.calib = factors.isodose = factors.OAR = factors.wedge = factors.tray = 1.0;
        factors.misc = factors.rate = factors.user = 1.0;
        // An aperture of radius 3 cm round the axis, rays cast by hand as the raster would:
        // open to 3 cm, then blocked to the jaws at 8 cm.
        SetCircularBlock(0, 0, 3.0);
        field->block->enable = true;
        field->block->effFieldMode = 1;
        field->block->pctBlocked = 71.7;
        field->xStart = true;
        for (int i = 0; i < 72; ++i) {
            field->xcount[size_t(i)] = 3.0;
            for (int j = 1; j <= 2; ++j) {
                const double r = j == 1 ? 3.0 : 8.0;
                field->hCrossing[size_t(i)][size_t(j)] = r * gSinA[size_t(i)];
                field->vCrossing[size_t(i)][size_t(j)] = -r * gCosA[size_t(i)];
            }
        }
    }
};

TEST_F(BlockedFieldMUTest, SADRoadUsesTheIntegratedTAR)
{
    // SAR radius 3 x 1.1 = 3.3 cm: TARd0 0.60 + SARsum SAR(10, 3.3) (0.10 + 0.65 x 0.06 =
    // 0.139) = 0.739; BSFsum BSF(3) = 1.025; Sp = 1.025 / 1.025 = 1; TMR = 0.739 / 1.025 =
    // 0.720976; P = 0.720976 x 1 (Sc) x 1 x 1.030225 = 0.742767; MU = 200 / 0.742767 =
    // 269.2634.
    ASSERT_TRUE(TakesBlockedRoad(*field));
    const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, factors);
    EXPECT_TRUE(r.formed);
    EXPECT_NEAR(factors.TARd0, 0.60, 1e-12);
    EXPECT_NEAR(factors.SARsum, 0.139, 1e-12);
    EXPECT_NEAR(factors.BSF, 1.025, 1e-12);
    EXPECT_NEAR(factors.Sp, 1.0, 1e-12);
    EXPECT_NEAR(factors.TAR, 0.739, 1e-12);
    EXPECT_NEAR(factors.TMR, 0.739 / 1.025, 1e-12);
    EXPECT_NEAR(factors.TMR * factors.Sp * beam->refSp, factors.TAR, 1e-12);
    EXPECT_NEAR(r.MU, 269.2634, 1e-4);
}

TEST_F(BlockedFieldMUTest, SSDRoadCarriesTheInverseSquareFromDmax)
{
    // q = (100 + 1.5) / (100 + 10) = 0.922727; TAR 0.739 as in the SAD road; PDD = 0.739 x q²
    // / 1.025 = 0.613857; SSD at calibssd: F = 1 and SSD factor 1; P = 0.613857 x 1 (Sc) x 1
    // (Sp) = 0.613857; MU = 200 / 0.613857 = 325.8087.
    field->setupMode = 1;
    const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, factors);
    EXPECT_TRUE(r.formed);
    EXPECT_NEAR(factors.PDD, 0.6138571, 1e-7);
    EXPECT_NEAR(factors.FFactor, 1.0, 1e-12);
    EXPECT_NEAR(factors.SSDFactor, 1.0, 1e-12);
    EXPECT_NEAR(r.inverseSquare, (101.5 / 110.0) * (101.5 / 110.0), 1e-12);
    EXPECT_NEAR(r.MU, 325.8087, 1e-4);
}

struct BolusCase
{
    const char *name;
    int32_t setupMode;
    double SSD;         // cm
    double bolus;       // cm
    double depth;       // cm below the skin, physical = calculation
    double SARsum;      // at the radius 3 projected to the point's plane
    double BSF;         // at the radius 3 projected to the surface at the SSD
    double factorOfPDD; // PDD (SSD set-up) or TMR (SAD set-up)
    double MU;
};

// The fixture's aperture of radius 3 cm with bolus. The look-ups are at depth + bolus = 10 cm
// in every case. On an SSD set-up the SSD reaches the bolus surface, so the point lies at
// SSD + bolus + depth from the source: the SAR radius is 3 x (SSD + bolus + depth) / 100 and
// the inverse square q = (100 + 1.5) / (100 + bolus + depth), and F's distances run to bolus +
// depth as well. On an SAD set-up the SSD reaches the skin: the SAR radius is 3 x (SSD + depth)
// / 100 and nothing else moves.
const BolusCase kBolusCases[] = {
    // SSD 100, bolus 2, depth 8: the plane at 110 as for depth 10 without bolus: SAR(10, 3.3)
    // = 0.139, BSF(3) = 1.025, q = 101.5 / 110, PDD = 0.739 x q² / 1.025 = 0.6138571; F = 1,
    // SSD factor 1, Sp 1: MU = 200 / 0.6138571 = 325.8087, the MU of depth 10 without bolus.
    // (Skin at the SSD, plane at 108, gave SAR(10, 3.24) = 0.1372 and q = 101.5 / 108: PDD
    // 0.6352520, MU 314.8357, 3.4 % low.)
    {"SSD100Bolus2", FieldClass::kSetupSSD, 100.0, 2.0, 8.0, 0.139, 1.025, 0.6138571, 325.8087},
    // SSD 110, bolus 2, depth 8: plane at 120, SAR(10, 3.6) = 0.10 + 0.8 x 0.06 = 0.148; BSF at
    // 3 x 1.1 = 3.3: 1.02 + 0.65 x 0.01 = 1.0265; q = 101.5 / 110, PDD = 0.748 x q² / 1.0265 =
    // 0.6204251; F = (110 / 120)² x (111.5 / 101.5)² = 1.0140060; Sp = 1.0265 / 1.025; SSD
    // factor (101.5 / 111.5)²; product 0.748 x q² / 1.025 x (110 / 120)² = 0.748 / 1.025 x
    // (101.5 / 120)² = 0.5220923: MU = 383.0740, the MU of depth 10 without bolus. (F taken to
    // the depth below the skin, (108 / 118)², gave 384.2572, 0.3 % high.)
    {"SSD110Bolus2", FieldClass::kSetupSSD, 110.0, 2.0, 8.0, 0.148, 1.0265, 0.6204251, 383.0740},
    // SAD, bolus 2, depth 8, SSD 100: plane at 108, SAR(10, 3.24) = 0.10 + 0.62 x 0.06 = 0.1372;
    // TMR = 0.7372 / 1.025 = 0.7192195; MU = 200 / (0.7192195 x 1.030225) = 269.9209.
    {"SADBolus2", FieldClass::kSetupSAD, 100.0, 2.0, 8.0, 0.1372, 1.025, 0.7192195, 269.9209},
};

class BlockedFieldMUBolusTest : public BlockedFieldMUTest,
                                public ::testing::WithParamInterface<BolusCase>
{
};

TEST_P(BlockedFieldMUBolusTest, BolusLiesBetweenTheSurfaceAtTheSSDAndTheSkin)
{
    const BolusCase &c = GetParam();
    field->setupMode = c.setupMode;
    field->SSD = c.SSD;
    field->bolus = c.bolus;
    field->calcDepth = field->physDepth = c.depth;
    const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, c.depth, c.depth, 10.0, factors);
    ASSERT_TRUE(r.formed);
    EXPECT_NEAR(factors.TARd0, 0.60, 1e-12);
    EXPECT_NEAR(factors.SARsum, c.SARsum, 1e-12);
    EXPECT_NEAR(factors.BSF, c.BSF, 1e-12);
    if (c.setupMode == FieldClass::kSetupSSD) {
        EXPECT_NEAR(factors.PDD, c.factorOfPDD, 1e-7);
        EXPECT_NEAR(r.inverseSquare, (101.5 / 110.0) * (101.5 / 110.0), 1e-12);
        const double e = c.bolus + c.depth; // below the bolus surface the SSD reaches
        const double f = ((100.0 + e) / (c.SSD + e)) * ((c.SSD + 1.5) / 101.5);
        EXPECT_NEAR(factors.FFactor, f * f, 1e-12);
    } else {
        EXPECT_NEAR(factors.TMR, c.factorOfPDD, 1e-7);
    }
    EXPECT_NEAR(r.MU, c.MU, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(BlockedFieldMU, BlockedFieldMUBolusTest, ::testing::ValuesIn(kBolusCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlockedFieldMUTest, UnknownSetUpAndZeroSumsGiveNoMU)
{
    field->setupMode = 2;
    BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, factors);
    EXPECT_FALSE(r.formed);
    EXPECT_DOUBLE_EQ(r.MU, 0.0);
    EXPECT_NEAR(factors.TARd0, 0.60, 1e-12); // the integration and its factors still ran
    // Calibration SSD + depth of 0: q = 0, so PDD 0 and no MU.
    field->setupMode = 1;
    beam->calibssd = -10.0;
    r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, factors);
    EXPECT_DOUBLE_EQ(factors.PDD, 0.0);
    EXPECT_DOUBLE_EQ(r.MU, 0.0);
    // No reference scatter: Sp 0 instead of an infinite factor, no MU.
    beam->calibssd = 100.0;
    beam->refSp = 0.0;
    r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, factors);
    EXPECT_DOUBLE_EQ(factors.Sp, 0.0);
    EXPECT_DOUBLE_EQ(r.MU, 0.0);
}

TEST_F(BlockedFieldMUTest, RoadChoiceNeedsAnEnabledIntegratedBlockThatBlocks)
{
    EXPECT_TRUE(TakesBlockedRoad(*field));
    field->block->pctBlocked = 0.0;
    EXPECT_FALSE(TakesBlockedRoad(*field));
    field->block->pctBlocked = 50.0;
    field->block->effFieldMode = 0;
    EXPECT_FALSE(TakesBlockedRoad(*field));
    field->block->effFieldMode = 1;
    field->block->enable = false;
    EXPECT_FALSE(TakesBlockedRoad(*field));
    field->block->enable = true;
    SetBlock({{0, 0}, {1, 1}});
    EXPECT_FALSE(TakesBlockedRoad(*field));
}

// The fixture's beam with every factor of the blocked roads other than 1: calibration 0.98
// cGy/MU; Sc over the sizes 4, 8, 16 cm 0.96, 0.98, 1.02, so Sc(10) = 0.98 + 2/8 x 0.04 =
// 0.99; an X off-axis profile of 1.00 on the axis and 1.05 at 10 cm; the wedge W30 (MakeWedge),
// tray "Tray A" 0.97, miscellaneous modifier "Bolus plate" 0.99, dose rate "300" 1.02. The field:
// isodose 95 %, user factor 0.98, 200 cGy at 10 cm, jaws 5/5/5/5 at the isocentre (square 10),
// the prescription point 2 cm off axis at x = 2 (OAR 1 + 0.2 x 0.05 = 1.01), W30 heel toward
// X2 (central 0.72 at square 10; s = 2 toward the thick end: 0.72 + 2/15 x (0.60 - 0.72) =
// 0.704). The aperture is a circle of radius 2.4 cm (isocentre plane) round the point: its rays
// are cast by hand and stand for the raster, which counts as drawn. No equivalent-square table,
// so the square of a rectangle is 2XY / (X + Y).
class EveryFactorBlockedFieldMUTest : public BlockedFieldMUTest
{
protected:
    void SetUp() override
    {
        BlockedFieldMUTest::SetUp();
        savedTable = gEqSqrTable;
        savedRows = gEqSqrRows;
        savedColumns = gEqSqrColumns;
        gEqSqrTable.clear();
        gEqSqrRows = gEqSqrColumns = 0;
        beam->calibfactor = 0.98;
        beam->relSc = MakeRow({0.96, 0.98, 1.02});
        auto profile = std::make_shared<ProfileClass>();
        profile->depth = 10.0;
        profile->data = {{0.0, 1.00}, {10.0, 1.05}};
        profile->numPoints = 2;
        beam->XOAR = std::make_shared<OARClass>();
        beam->XOAR->profile = {profile};
        beam->XOAR->numProfiles = 1;
        mutest::AddModifier(beam, mutest::MakeWedge(QStringLiteral("W30")));
        mutest::AddModifier(
            beam, mutest::MakeModifier(ModifierClass::kTray, QStringLiteral("Tray A"), 0.97));
        mutest::AddModifier(
            beam, mutest::MakeModifier(ModifierClass::kMisc, QStringLiteral("Bolus plate"), 0.99));
        mutest::AddRate(beam, QStringLiteral("300"), 1.02);

        field->RxIsodoseEnable = true;
        field->RxIsodose = 95.0;
        field->userFactor = 0.98;
        field->wedgeName = QStringLiteral("W30");
        field->wedgeOrientation = 1;
        field->trayName = QStringLiteral("Tray A");
        field->miscName = QStringLiteral("Bolus plate");
        field->rateName = QStringLiteral("300");
        field->axisMode = 1;
        field->RxOffAxisX = 2.0;
        SetCircularBlock(2.0, 0.0, 2.4);
        for (int i = 0; i < 72; ++i) {
            field->hCrossing[size_t(i)][0] = 2.0;
            field->vCrossing[size_t(i)][0] = 0.0;
            for (int j = 1; j <= 2; ++j) {
                const double r = j == 1 ? 2.4 : 8.0;
                field->hCrossing[size_t(i)][size_t(j)] = 2.0 + r * gSinA[size_t(i)];
                field->vCrossing[size_t(i)][size_t(j)] = -r * gCosA[size_t(i)];
            }
        }
        field->bufferDirty = false;
    }
    void TearDown() override
    {
        gEqSqrTable = savedTable;
        gEqSqrRows = savedRows;
        gEqSqrColumns = savedColumns;
        BlockedFieldMUTest::TearDown();
    }

private:
    std::vector<std::vector<double>> savedTable;
    int32_t savedRows = 0;
    int32_t savedColumns = 0;
};

struct EveryFactorCase
{
    const char *what;
    int32_t setupMode;
    double SSD; // cm
    double mu;
    const char *text;
};

// Calibration and isodose: 0.98 x 0.95 = 0.931.
// SAD, SSD 90, the point 10 cm deep in the isocentre plane. SAR radius 2.4 x (90 + 10)/100 =
//   2.4: SAR(10, 2.4) = 0.10 + 0.2 x 0.06 = 0.112; TAR0 = TAR(10, 0) = 0.60; backscatter radius
//   2.4 x 90/100 = 2.16: BSF = 1.02 + 0.08 x 0.01 = 1.0208. TMR = 0.712 / 1.0208 = 0.69749216,
//   Sp = 1.0208 / 1.025 = 0.99590244, SADf 1.030225.
//   Product: 0.931 x TMR = 0.6493652; x 0.99 (Sc) = 0.64287155; x Sp = 0.64023735; x 1.030225
//   = 0.65958852; x 1.01 (OAR) = 0.66618441; x 0.704 = 0.46899382; x 0.97 = 0.45492401; x 0.99
//   = 0.45037477; x 1.02 (rate) = 0.45938226; x 0.98 = 0.45019462.
//   MU = 200 / 0.45019462 = 444.252313.
// SSD 110, 10 cm deep. SAR radius 2.4 x 120/100 = 2.88: SAR = 0.10 + 0.44 x 0.06 = 0.1264, TAR
//   0.7264; backscatter radius 2.4 x 110/100 = 2.64: BSF = 1.02 + 0.32 x 0.01 = 1.0232; q^2 =
//   (101.5/110)^2 = 0.85142562; PDD = 0.7264 x 0.85142562 / 1.0232 = 0.60445228; Sp = 1.0232
//   / 1.025 = 0.99824390. F, its distance part alone (the integration at SSD 110 already
//   holds that geometry's scatter): (110/120)^2 (111.5/101.5)^2 = 1.01400601. SSDf =
//   (101.5/111.5)^2 = 0.82867140.
//   Product: 0.931 x PDD = 0.56274507; x F = 0.57062688; x 0.99 = 0.56492061; x Sp =
//   0.56392856; x SSDf = 0.46731147; x 1.01 = 0.47198458; x 0.704 = 0.33227715; x 0.97 =
//   0.32230883; x 0.99 = 0.31908574; x 1.02 = 0.32546746; x 0.98 = 0.31895811.
//   MU = 200 / 0.31895811 = 627.041591. PDD slot 0.60445228 x 1.01400601 = 0.6129182 -> .613.
const EveryFactorCase kEveryFactorCases[] = {
    {"blocked SAD", 0, 90.0, 444.25231347,
     "MU=200.0 Rx / [.98 calib x .95 frac x .697 TMR {(.600 TAR0 + .112 SAR) / 1.021 BSF} x "
     ".990 Sc x .996 Sp x 1.030 SADf x 1.01 OAR x .70 wedge x .97 tray x .99 misc x 1.02 rate x "
     ".98 UDF]"},
    {"blocked SSD", 1, 110.0, 627.04159135,
     "MU=200.0 Rx / [.98 calib x .95 frac x .613 PDD {(1.014 F x (.600 TAR0 + .126 SAR) x "
     ".851 ((f+dm)/(f+d))^2) / 1.023 BSF} x .990 Sc x .998 Sp x .829 SSDf x 1.01 OAR x .70 "
     "wedge x .97 tray x .99 misc x 1.02 rate x .98 UDF]"},
};

TEST_F(EveryFactorBlockedFieldMUTest, EveryFactorOfTheBlockedRoadsEntersItsMU)
{
    for (const EveryFactorCase &c : kEveryFactorCases) {
        SCOPED_TRACE(c.what);
        field->setupMode = c.setupMode;
        field->SSD = c.SSD;
        const FieldResult res = CalcMU(field, unit, beam);
        const double mu = res.MU;
        EXPECT_TRUE(res.valid) << res.warnings.join('|').toStdString();
        EXPECT_NEAR(mu, c.mu, c.mu * 1e-9);
        EXPECT_EQ(res.formula.toStdString(), std::string(c.text));
        mutest::ExpectPrintedFactorsGiveMU(res.formula, field->RxDose, mu);
        // The road's own product, formed from the factors of that calculation, is the same.
        MUFactors left = res.factors;
        EXPECT_NEAR(CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, left).MU, c.mu, c.mu * 1e-9);
    }
}

// ---- Dose points ----

TEST_F(BlockedFieldMUTest, DosePointAtThePrescriptionPointGetsThePrescribedDose)
{
    // A point on the prescription point's own crossings, at its SSD and depths: its product PDD x
    // F x Sp x Sc x SSD factor is the road's own product, so MU x product = 200 cGy.
    for (const double ssd : {100.0, 85.0, 115.0}) {
        SCOPED_TRACE(ssd);
        field->setupMode = 1;
        field->SSD = ssd;
        auto point = AddDosePoint(0.0, 0.0);
        point->SSD = ssd;
        point->underBlock = false;
        point->xCount = field->xcount;
        point->hCrossing = field->hCrossing;
        point->vCrossing = field->vCrossing;
        const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0, factors);
        CalcDosePointDoses(field, beam, r.MU, factors);
        EXPECT_NEAR(point->dose, 200.0, 1e-9);
        EXPECT_DOUBLE_EQ(point->BlockFactor, 1.0);
        EXPECT_FALSE(point->inAir);
        EXPECT_NEAR(point->PDD, factors.PDD, 1e-12);
        EXPECT_NEAR(point->FFactor, factors.FFactor, 1e-12);
        EXPECT_NEAR(point->Sp, factors.Sp, 1e-12);
        field->dosePoint.clear();
        field->numDosePoints = 0;
    }
}

TEST_F(BlockedFieldMUTest, DosePointFFactorIsItsDistancePartAlone)
{
    // A point on the axis, 10 cm deep below its own SSD of 90 cm. Its depth dose comes from the
    // integration at SSD 90, so F carries only the distances from the calibration SSD:
    // (110/100)^2 x (91.5/101.5)^2 = 1.21 x 0.81266228 = 0.98332136, whatever the field size.
    // (With the TAR ratio of the effective field, 0.73 / 0.7291, it would be 0.98453517: the
    // scatter change counted a second time.)
    auto point = AddDosePoint(0.0, 0.0);
    point->SSD = 90.0;
    point->underBlock = false;
    point->xCount = field->xcount;
    point->hCrossing = field->hCrossing;
    point->vCrossing = field->vCrossing;
    CalcDosePointDoses(field, beam, 100.0, factors);
    EXPECT_NEAR(point->FFactor, 0.98332136, 1e-8);
}

struct BlockFactorCase
{
    const char *name;
    bool enable;
    int32_t mode;
    const char *material;
    double thickness;
    double blockFactor;
    bool inAir;
};

// Under the block: Air passes 100 % (> 99 %): a point in air, factor 0; a metal of thickness
// 0 transmits 0 %; an MLC shape (mode 1) the beam's MLCTrans 0.02; a block that is not enabled
// counts as no block.
const BlockFactorCase kBlockFactors[] = {
    {"Air", true, 0, "Air", 5.0, 0.0, true},
    {"LeadOfNoThickness", true, 0, "Lead", 0.0, 0.0, false},
    {"MLCShape", true, 1, "Cerrobend", 7.5, 0.02, false},
    {"MLCMaterial", true, 0, "MLC", 7.5, 0.02, false},
    {"BlockOff", false, 0, "Lead", 7.5, 1.0, false},
};

TEST_F(BlockedFieldMUTest, PointUnderTheBlockTakesItsTransmission)
{
    for (const BlockFactorCase &c : kBlockFactors) {
        SCOPED_TRACE(c.name);
        field->dosePoint.clear();
        auto point = AddDosePoint(6.0, 0.0);
        point->underBlock = true;
        field->block->enable = c.enable;
        field->block->mode = c.mode;
        field->block->name = c.material;
        field->block->thickness = c.thickness;
        CalcDosePointDoses(field, beam, 250.0, factors);
        EXPECT_NEAR(point->BlockFactor, c.blockFactor, 1e-12);
        EXPECT_EQ(point->inAir, c.inAir);
        if (c.blockFactor == 0.0) {
            EXPECT_DOUBLE_EQ(point->dose, 0.0);
        }
    }
}

TEST_F(BlockedFieldMUTest, ElectronFieldsAndFieldsWithoutPointsAreLeftAlone)
{
    auto point = AddDosePoint(0.0, 0.0);
    point->dose = 12.0;
    field->modality = 1;
    CalcDosePointDoses(field, beam, 250.0, factors);
    EXPECT_DOUBLE_EQ(point->dose, 12.0);
    field->modality = 0;
    field->numDosePoints = 0;
    CalcDosePointDoses(field, beam, 250.0, factors);
    EXPECT_DOUBLE_EQ(point->dose, 12.0);
    // A count larger than the list reads only the points that exist.
    field->numDosePoints = 5;
    CalcDosePointDoses(field, beam, 250.0, factors);
    EXPECT_NE(point->dose, 12.0);
}

} // namespace

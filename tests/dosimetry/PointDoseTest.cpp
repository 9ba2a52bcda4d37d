#include "dosimetry/PointDose.h"

#include "PointDoseTestSupport.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/Colors.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/DosePointClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/FieldMask.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace pointdose;

class PointDoseTest : public ::testing::Test
{
protected:
    void SetUp() override { InitGlobals(); }
};

// A beam for the point-dose formula: SAR(d, r) = 0.01 r at every depth, backscatter
// BSF(r) = 1 + 0.005 r over the circle radii, TAR(d, s) = 0.8 + 0.01 s at every depth,
// reference phantom scatter 1, Dmax 1.5 cm for every field, calibration 100 cm + 1.5 cm,
// isocentre 100 cm.
std::shared_ptr<BeamClass> LinearScatterBeam()
{
    using namespace testbeams;
    auto beam = MakeBeam();
    const std::vector<double> depths{0.0, 10.0, 20.0};
    beam->SAR = MakeTable({0.0, 2.0, 4.0, 6.0, 8.0, 10.0}, depths,
                          std::vector<std::vector<double>>(
                              3, std::vector<double>{0.0, 0.02, 0.04, 0.06, 0.08, 0.10}));
    beam->TAR =
        MakeTable({0.0, 5.0, 10.0, 20.0}, depths,
                  std::vector<std::vector<double>>(3, std::vector<double>{0.80, 0.85, 0.90, 1.00}));
    beam->PDD = beam->TAR;
    beam->numRows = 3;
    beam->numColumns = 4;
    beam->EqCircle = MakeRow({2.0, 4.0, 6.0, 8.0, 10.0});
    beam->BSF = MakeRow({1.01, 1.02, 1.03, 1.04, 1.05});
    beam->Dmax = MakeRow({1.5, 1.5, 1.5, 1.5});
    beam->relSc = MakeRow({1.0, 1.0, 1.0, 1.0});
    beam->refSp = 1.0;
    beam->refFieldSize = 10.0;
    return beam;
}

// A point whose 72 rays each hold the given radii (cm in the isocentre plane) after the point
// itself.
std::shared_ptr<DosePointClass> RayPoint(const std::vector<double> &radii, bool underBlock)
{
    auto point = std::make_shared<DosePointClass>();
    point->calcDepth = point->physDepth = 10.0;
    point->SSD = 100.0;
    point->underBlock = underBlock;
    for (int32_t i = 0; i < 72; ++i) {
        const double a = 5.0 * i * M_PI / 180.0;
        point->xCount[size_t(i)] = double(radii.size() + 1);
        point->hCrossing[size_t(i)][0] = 0.0;
        point->vCrossing[size_t(i)][0] = 0.0;
        for (size_t k = 0; k < radii.size(); ++k) {
            point->hCrossing[size_t(i)][k + 1] = radii[k] * std::sin(a);
            point->vCrossing[size_t(i)][k + 1] = -radii[k] * std::cos(a);
        }
    }
    return point;
}

PointDoseField SharedWith(double MU, const std::shared_ptr<BeamClass> &beam)
{
    PointDoseField shared;
    shared.MU = MU;
    shared.Sc = 1.0;
    // Calibration, tray, modifier, rate and user factor 1: the point's own factors are shown.
    shared.calib = shared.tray = shared.misc = shared.rate = shared.user = 1.0;
    shared.wedgeBeam = beam;
    return shared;
}

struct HandCase
{
    const char *name;
    double SSD;     // cm
    double depth;   // cm, physical = calculation
    double sar;     // SAR at the radius projected to the point's plane
    double bsf;     // backscatter at the radius projected to the skin
    double pdd;     // fraction
    double fFactor; // distance part of F
    double dose;    // cGy for 100 MU
};

// An open circle of radius 5 cm in the isocentre plane around a point on the axis, 100 MU,
// calibration 1 cGy/MU. The SAR radius is 5 x (SSD + d) / 100, the backscatter radius
// 5 x SSD / 100. PDD = (0.8 + SAR) x (101.5 / (100 + d))^2 / BSF; F = ((100 + d) / (SSD + d))^2
// x ((SSD + 1.5) / 101.5)^2; Sp = BSF; SSD factor (101.5 / (SSD + 1.5))^2. Their product is
// the TAR over the reference scatter carried by the inverse square from the calibration point
// to the point itself: dose = 100 x (0.8 + SAR) x (101.5 / (SSD + d))^2, whatever the SSD.
const HandCase kHandCases[] = {
    // SSD 90, d 10: SAR radius 5 -> 0.05; BSF radius 4.5 -> 1.02 + 0.25 x 0.01 = 1.0225.
    // PDD = 0.85 x 0.851425620 / 1.0225 = 0.707786579; F = 1.21 x (91.5 / 101.5)^2 =
    // 0.983321362; dose = 85 x 1.030225 = 87.569125.
    {"ShorterSSD", 90.0, 10.0, 0.05, 1.0225, 0.707786579, 0.983321362, 87.569125},
    // SSD 110, d 10: SAR radius 6 -> 0.06; BSF radius 5.5 -> 1.02 + 0.75 x 0.01 = 1.0275.
    // PDD = 0.86 x 0.851425620 / 1.0275 = 0.712628743; F = (110/120)^2 x (111.5/101.5)^2 =
    // 1.014006009; dose = 86 x (101.5/120)^2 = 61.527326.
    {"LongerSSD", 110.0, 10.0, 0.06, 1.0275, 0.712628743, 1.014006009, 61.527326},
};

class PointDoseHandTest : public PointDoseTest, public ::testing::WithParamInterface<HandCase>
{
};

TEST_P(PointDoseHandTest, DoseIsTheIntegratedTARAtThePointsDistance)
{
    const HandCase &c = GetParam();
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    auto point = RayPoint({5.0}, false);
    point->SSD = c.SSD;
    point->physDepth = point->calcDepth = c.depth;
    const double dose =
        CalcPointDose(field, beam, SharedWith(100.0, beam), point, PointIntegration::Fresh);
    EXPECT_NEAR(point->SARsum, c.sar, 1e-11);
    EXPECT_NEAR(point->BSFsum, c.bsf, 1e-11);
    EXPECT_NEAR(point->PDD, c.pdd, 1e-6);
    EXPECT_NEAR(point->FFactor, c.fFactor, 1e-6);
    EXPECT_NEAR(point->Sp, c.bsf, 1e-11);
    EXPECT_NEAR(dose, c.dose, 1e-6);
    EXPECT_DOUBLE_EQ(point->dose, dose);
    EXPECT_DOUBLE_EQ(point->BlockFactor, 1.0);
    EXPECT_FALSE(point->inAir);
}

INSTANTIATE_TEST_SUITE_P(PointDose, PointDoseHandTest, ::testing::ValuesIn(kHandCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct BolusPointCase
{
    const char *name;
    int32_t setupMode;
    double SSD;   // cm, to the surface the beam enters
    double depth; // cm below the skin, physical = calculation
    double sar;   // SAR at the radius projected to the point's plane
    double bsf;   // backscatter at the radius projected to the surface at the SSD
    double pdd;   // fraction
    double dose;  // cGy for 100 MU
};

// The open circle of radius 5 cm with 2 cm of bolus. On an SSD set-up the SSD reaches the bolus
// surface, so the point lies at SSD + 2 + d from the source: SAR radius 5 x (SSD + 2 + d) /
// 100, q = 101.5 / (100 + 2 + d); F takes the open road's depth below the bolus surface, ((100
// + 2 + d) / (SSD + 2 + d))² x ((SSD + 1.5) / 101.5)². On an SAD set-up the SSD reaches the
// skin: as without bolus.
const BolusPointCase kBolusPointCases[] = {
    // SSD 100, d 8: plane 110, SAR radius 5.5 -> 0.055, BSF radius 5 -> 1.025; PDD = 0.855 x
    // (101.5 / 110)² / 1.025 = 0.710214; F = 1, SSD factor 1, Sp = BSF: dose = 85.5 x
    // 0.851425620 = 72.796890. (Skin at the SSD, plane 108: 85.4 x (101.5 / 108)² = 75.4297.)
    {"SSD100", FieldClass::kSetupSSD, 100.0, 8.0, 0.055, 1.025, 0.710214, 72.796890},
    // SSD 110, d 8: plane 120, SAR radius 6 -> 0.06, BSF radius 5.5 -> 1.0275; PDD = 0.86 x
    // (101.5 / 110)² / 1.0275 = 0.712629; F (110 / 120)² x (111.5 / 101.5)², SSD factor
    // (101.5 / 111.5)²: dose = 86 x (101.5 / 110)² x (110 / 120)² = 86 x (101.5 / 120)² =
    // 61.527326, as at 10 cm without bolus. (F taken to the depth below the skin, (108 / 118)²,
    // gave 61.337866.)
    {"SSD110", FieldClass::kSetupSSD, 110.0, 8.0, 0.06, 1.0275, 0.712629, 61.527326},
    // SAD, SSD 92, d 8: plane 100, SAR radius 5 -> 0.05, BSF radius 4.6 -> 1.023; PDD = 0.85 x
    // (101.5 / 108)² / 1.023 = 0.733885; F = (108 / 100)² x (93.5 / 101.5)², SSD factor
    // (101.5 / 93.5)²: dose = 85 x (101.5 / 100)² = 87.569125.
    {"SAD", FieldClass::kSetupSAD, 92.0, 8.0, 0.05, 1.023, 0.733885, 87.569125},
};

class PointDoseBolusTest : public PointDoseTest,
                           public ::testing::WithParamInterface<BolusPointCase>
{
};

TEST_P(PointDoseBolusTest, BolusLiesBetweenTheSurfaceAtTheSSDAndTheSkin)
{
    const BolusPointCase &c = GetParam();
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    field->setupMode = c.setupMode;
    field->bolus = 2.0;
    auto point = RayPoint({5.0}, false);
    point->SSD = c.SSD;
    // The look-ups are at d + 2; the beam's tables are the same at every depth.
    point->physDepth = point->calcDepth = c.depth;
    const double dose =
        CalcPointDose(field, beam, SharedWith(100.0, beam), point, PointIntegration::Fresh);
    EXPECT_NEAR(point->SARsum, c.sar, 1e-11);
    EXPECT_NEAR(point->BSFsum, c.bsf, 1e-11);
    EXPECT_NEAR(point->PDD, c.pdd, 1e-6);
    const double e = c.setupMode == FieldClass::kSetupSSD ? c.depth + 2.0 : c.depth;
    const double f = ((100.0 + e) / (c.SSD + e)) * ((c.SSD + 1.5) / 101.5);
    EXPECT_NEAR(point->FFactor, f * f, 1e-12);
    EXPECT_NEAR(dose, c.dose, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(PointDose, PointDoseBolusTest, ::testing::ValuesIn(kBolusPointCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PointDoseTest, KeptAndFreshIntegrationsGiveTheSameDose)
{
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    auto kept = RayPoint({3.0, 7.0}, true);
    auto fresh = RayPoint({3.0, 7.0}, true);
    const PointDoseField shared = SharedWith(100.0, beam);
    const double a = CalcPointDose(field, beam, shared, kept, PointIntegration::Kept);
    const double b = CalcPointDose(field, beam, shared, fresh, PointIntegration::Fresh);
    // Entry 1 (3 cm) enters the open area, entry 2 (7 cm) leaves it; at SSD 100 and 10 cm the
    // SAR radii are 3.3 and 7.7 cm: open SAR 0.077 - 0.033 = 0.044, and the stretch under the
    // point's block 0.033 (a field without an enabled block lets it all through).
    EXPECT_NEAR(kept->SARsum, 0.077, 1e-11);
    EXPECT_DOUBLE_EQ(a, b);
    EXPECT_DOUBLE_EQ(CalcPointDose(field, beam, shared, kept, PointIntegration::Kept), a);
}

// A point beyond the jaws whose rays meet no open field (each ends 0.1 cm out, where the walk
// left the picture) gets no dose: no primary, no scatter.
TEST_F(PointDoseTest, PointOutsideTheOpenFieldGetsNoDose)
{
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    auto point = RayPoint({0.1}, true);
    point->startPixel = gPaleGreenC;
    EXPECT_DOUBLE_EQ(
        CalcPointDose(field, beam, SharedWith(100.0, beam), point, PointIntegration::Fresh), 0.0);
    EXPECT_DOUBLE_EQ(point->SARsum, 0.0);
    EXPECT_DOUBLE_EQ(point->BSFsum, 0.0);
    EXPECT_DOUBLE_EQ(point->PDD, 0.0);
}

// Points under a block and beyond the jaws. The scatter of the open stretches of each sector
// reaches the point unattenuated; the primary and the scatter of the blocked stretches pass
// the block (T); beyond the jaws the primary and the stretch outside the jaws count 0:
//   dose = MU x calib x (T x TAR(d, 0) + open SAR + T x blocked SAR) x q^2 / refSp
// at SSD 100 (F = SSD factor = 1), q^2 = (101.5 / 110)^2 = 0.851425620. Rays as RayPoint
// draws them (cm in the isocentre plane), SAR radii x 1.1, backscatter radii x 1; TAR(10, 0)
// = 0.8; SAR(3.3) = 0.033, SAR(5.5) = 0.055, SAR(7.7) = 0.077; BSF(3) = 1.015, BSF(5) = 1.025,
// BSF(7) = 1.035. T = 5 % of an enabled drawn block. The printed factors are those of the
// field without the block (TARd0, SARsum over every stretch inside the jaws) and the block
// factor the share of it that passes.
struct UnderBlockCase
{
    const char *name;
    std::vector<double> radii;
    bool beyondJaws;    // start pixel on the outside colour
    bool block;         // an enabled drawn block of 5 % transmission
    double TARd0;       // printed
    double SARsum;      // printed: every stretch inside the jaws
    double BSFsum;      // printed
    double blockFactor; // passing / (TARd0 + SARsum)
    double dose;        // cGy for 100 MU
};

const UnderBlockCase kUnderBlockCases[] = {
    // Blocked 0-3 (SAR 0.033), open 3-7 (0.077 - 0.033 = 0.044), the jaw edge at 7 ends the
    // open stretch. Passing 0.05 x 0.8 + 0.044 + 0.05 x 0.033 = 0.08565 of 0.8 + 0.077 =
    // 0.877: 0.097662486; dose 100 x 0.08565 x 0.851425620 = 7.292460 (the whole dose x T
    // would give 100 x 0.844 x 0.851426 x 0.05 = 3.593).
    {"UnderABlock", {3.0, 7.0}, false, true, 0.8, 0.077, 1.035, 0.097662486, 7.2924604},
    // Blocked 0-3, open 3-5 (0.022), blocked 5-7 up to the jaw edge (0.022). Passing 0.04 +
    // 0.022 + 0.05 x (0.033 + 0.022) = 0.06475; 0.06475 / 0.877 = 0.073831243; dose 5.512981.
    // Backscatter: 1.015 + 0.010 + 0.010.
    {"UnderABlockWithABlockBeyondTheOpening",
     {3.0, 5.0, 7.0},
     false,
     true,
     0.8,
     0.077,
     1.035,
     0.073831243,
     5.5129809},
    // Beyond the jaws of an open field: outside 0-3, open 3-7 (0.044), no primary. Dose 100 x
    // 0.044 x 0.851426 = 3.746273; backscatter 1.035 - 1.015 = 0.020.
    {"BeyondTheJaws", {3.0, 7.0}, true, false, 0.0, 0.044, 0.020, 1.0, 3.7462727},
    // Beyond the jaws, entering a block: outside 0-3, open 3-3 (none), blocked 3-5 (0.022),
    // open 5-7 (0.022). Passing 0.022 + 0.05 x 0.022 = 0.0231 of 0.044: 0.525; dose 100 x
    // 0.0231 x 0.851426 = 1.966793.
    {"BeyondTheJawsIntoABlock",
     {3.0, 3.0, 5.0, 7.0},
     true,
     true,
     0.0,
     0.044,
     0.020,
     0.525,
     1.9667932},
};

class UnderBlockTest : public PointDoseTest, public ::testing::WithParamInterface<UnderBlockCase>
{
};

TEST_P(UnderBlockTest, OpenScatterReachesThePointUnattenuated)
{
    const UnderBlockCase &c = GetParam();
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    PointDoseField shared = SharedWith(100.0, beam);
    if (c.block) {
        field->block = std::make_shared<BlockClass>();
        field->block->enable = true;
        field->block->mode = BlockClass::kShapeDrawn;
        shared.blockTransmission = 5.0;
    }
    auto point = RayPoint(c.radii, true);
    point->startPixel = c.beyondJaws ? gPaleGreenC : gBlockBlueC;
    const double dose = CalcPointDose(field, beam, shared, point, PointIntegration::Fresh);
    EXPECT_NEAR(point->TARd0, c.TARd0, 1e-12);
    EXPECT_NEAR(point->SARsum, c.SARsum, 1e-12);
    EXPECT_NEAR(point->BSFsum, c.BSFsum, 1e-12);
    EXPECT_NEAR(point->BlockFactor, c.blockFactor, 1e-9);
    EXPECT_NEAR(dose, c.dose, 1e-6);
    EXPECT_FALSE(point->inAir);
    EXPECT_EQ(DosePointOutsideField(*point), c.beyondJaws);
    // The one factor list multiplies to the dose.
    const double product = 100.0 * point->PDD * point->FFactor * point->Sp * point->Sc *
                           point->SSDFactor * point->OAR * point->wedgeFactor * point->trayFactor *
                           point->miscFactor * point->rateFactor * point->userFactor *
                           point->BlockFactor;
    EXPECT_NEAR(product, dose, 1e-12 * dose);
    // The kept integration gives the same.
    auto kept = RayPoint(c.radii, true);
    kept->startPixel = point->startPixel;
    EXPECT_DOUBLE_EQ(CalcPointDose(field, beam, shared, kept, PointIntegration::Kept), dose);
}

INSTANTIATE_TEST_SUITE_P(PointDose, UnderBlockTest, ::testing::ValuesIn(kUnderBlockCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A point in the open field does not depend on the block's transmission: the scatter of the
// blocked stretches beyond it is left out as the MU leaves it out, so its dose keeps every bit.
TEST_F(PointDoseTest, OpenPointDoesNotDependOnTheBlocksTransmission)
{
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    field->block = std::make_shared<BlockClass>();
    field->block->enable = true;
    PointDoseField shared = SharedWith(100.0, beam);
    const auto doseWith = [&](double transmission) {
        shared.blockTransmission = transmission;
        auto point = RayPoint({3.0, 5.0, 7.0}, false);
        point->startPixel = gWhiteC;
        return CalcPointDose(field, beam, shared, point, PointIntegration::Fresh);
    };
    const double a = doseWith(0.0);
    // Open 0-3 and 5-7: SAR 0.033 + 0.022 = 0.055; dose 100 x 0.855 x 0.851426 = 72.796890.
    EXPECT_NEAR(a, 72.796890, 1e-5);
    for (double transmission : {3.67, 50.0, 99.0})
        EXPECT_EQ(doseWith(transmission), a) << transmission;
}

TEST_F(PointDoseTest, PointDoseWithTheCalculatedMUIsThePrescribedDose)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    auto machine = gMachines[0];
    const FieldResult result = CalcMU(field, machine, beam);
    field->MU = result.MU;
    ASSERT_TRUE(result.valid) << result.warnings.join(QStringLiteral(" / ")).toStdString();
    // The open SSD MU by hand: SSD = calibssd, so F = 1 and the SSD factor is 1; Sp = 1,
    // Sc(10) = 1, PDD(10) = 55.6636 %: MU = 200 / 0.556636 = 359.301.
    EXPECT_NEAR(field->MU, 359.301, 0.01);
    QImage mask(800, 800, QImage::Format_RGB32);
    DrawBlockedField(mask, field);
    auto point = std::make_shared<DosePointClass>();
    point->SSD = 100.0;
    point->calcDepth = point->physDepth = 10.0;
    CalcDPRadii(mask, field, point);
    EXPECT_FALSE(point->underBlock);
    EXPECT_EQ(point->h, field->hc);
    EXPECT_EQ(point->v, field->vc);
    const double dose =
        CalcPointDose(field, beam, PointDoseFieldFor(field, beam, field->MU, result.factors), point,
                      PointIntegration::Fresh);
    // Point: TAR(10, 0) x ((100 + 1.5) / (100 + 10))^2 / BSFsum = 0.65377 x 0.851426 = 0.556637,
    // the table's PDD: the point receives the prescription.
    EXPECT_NEAR(point->PDD, 0.556637, 1e-6);
    EXPECT_NEAR(dose, field->RxDose, 0.0005 * field->RxDose);
}

TEST_F(PointDoseTest, MissingArgumentsGiveZeroAndChangeNothing)
{
    auto beam = FlatScatterBeam();
    auto field = OpenField(beam, 1, 100.0);
    auto point = std::make_shared<DosePointClass>();
    point->dose = 7.0;
    point->SARsum = 3.0;
    const PointDoseField shared = SharedWith(100.0, beam);
    EXPECT_DOUBLE_EQ(CalcPointDose(nullptr, beam, shared, point, PointIntegration::Fresh), 0.0);
    EXPECT_DOUBLE_EQ(CalcPointDose(field, nullptr, shared, point, PointIntegration::Fresh), 0.0);
    EXPECT_DOUBLE_EQ(CalcPointDose(field, beam, shared, nullptr, PointIntegration::Fresh), 0.0);
    EXPECT_DOUBLE_EQ(point->dose, 7.0);
    EXPECT_DOUBLE_EQ(point->SARsum, 3.0);
    QImage mask(800, 800, QImage::Format_RGB32);
    point->h = 12;
    CalcDPRadii(mask, nullptr, point);
    EXPECT_EQ(point->h, 12);
}

TEST_F(PointDoseTest, NoReferenceScatterGivesNoDose)
{
    auto beam = FlatScatterBeam();
    beam->refSp = 0.0;
    auto field = OpenField(beam, 1, 100.0);
    auto point = RayPoint({5.0}, false);
    EXPECT_DOUBLE_EQ(
        CalcPointDose(field, beam, SharedWith(100.0, beam), point, PointIntegration::Fresh), 0.0);
}

} // namespace

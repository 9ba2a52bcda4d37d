#include "dosimetry/PointDose.h"

#include "PointDoseTestSupport.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "document/DosePointClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/FieldMask.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace pointdose;

// The factor globals of the last calculation, set to 1 for these tests and restored after.
class PointDoseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        saved = {gCalibFactor, gTrayFactor, gMiscFactor, gRateFactor, gUserFactor};
        gCalibFactor = gTrayFactor = gMiscFactor = gRateFactor = gUserFactor = 1.0;
    }
    void TearDown() override
    {
        gCalibFactor = saved[0];
        gTrayFactor = saved[1];
        gMiscFactor = saved[2];
        gRateFactor = saved[3];
        gUserFactor = saved[4];
    }
    std::vector<double> saved;
};

// A beam for the integration alone: SAR(d, r) = 0.01 r at every depth, backscatter
// BSF(r) = 1 + 0.005 r over the circle radii, TAR(d, s) = 0.8 + 0.01 s at every depth.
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
    beam->numRows = 3;
    beam->numColumns = 4;
    beam->EqCircle = MakeRow({2.0, 4.0, 6.0, 8.0, 10.0});
    beam->BSF = MakeRow({1.01, 1.02, 1.03, 1.04, 1.05});
    return beam;
}

// A point whose 72 rays each hold the given radii (cm) after the point itself.
std::shared_ptr<DosePointClass> RayPoint(const std::vector<double> &radii, bool underBlock)
{
    auto point = std::make_shared<DosePointClass>();
    point->calcDepth = 10.0;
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

TEST_F(PointDoseTest, IntegratesAnOpenCircle)
{
    auto field = std::make_shared<FieldClass>();
    auto point = RayPoint({5.0}, false);
    DPCalcTAR(field, LinearScatterBeam(), point);
    // w = 1/72, so 72 x w = 1: A = pi x 25, D = 10, G = 0.891 D + 0.00046 D^2 = 8.956.
    EXPECT_NEAR(point->geometricField, 8.956, 1e-11);
    // S = 72 w x SAR(5) = 0.05; B = 72 w x BSF(5) = 1.025.
    EXPECT_NEAR(point->SARsum, 0.05, 1e-11);
    EXPECT_NEAR(point->BSFsum, 1.025, 1e-10);
    // TARd0 = TAR(10 + bolus 0, 0) = 0.8; the TAR row reaches 0.8 + 0.05 = 0.85 at 5 cm.
    EXPECT_DOUBLE_EQ(point->TARd0, 0.8);
    EXPECT_EQ(point->numEffFields, 1);
    EXPECT_NEAR(point->effectiveField, 5.0, 1e-8);
}

TEST_F(PointDoseTest, IntegratesAnOpenRingFromUnderABlock)
{
    auto field = std::make_shared<FieldClass>();
    field->bolus = 1.0;
    auto point = RayPoint({3.0, 7.0}, true);
    DPCalcTAR(field, LinearScatterBeam(), point);
    // Entry 1 (3 cm) enters the open area, entry 2 (7 cm) leaves it:
    // S = 72 w (SAR(7) - SAR(3)) = 0.04, B = 72 w (1.035 - 1.015) = 0.02,
    // A = 72 w pi (49 - 9) = 40 pi, D = 2 sqrt(40) = 12.6491, G = 0.891 D + 0.00046 D^2.
    EXPECT_NEAR(point->SARsum, 0.04, 1e-11);
    EXPECT_NEAR(point->BSFsum, 0.02, 1e-11);
    const double D = 2.0 * std::sqrt(40.0);
    EXPECT_NEAR(point->geometricField, 0.891 * D + 0.00046 * D * D, 1e-9);
    // The zero-area TAR is read at calcDepth + bolus = 11 cm (0.8 at every depth).
    EXPECT_DOUBLE_EQ(point->TARd0, 0.8);
}

TEST_F(PointDoseTest, EffectiveFieldEntersTheFFactorAtTheSkin)
{
    auto beam = LinearScatterBeam();
    auto field = std::make_shared<FieldClass>();
    field->block = std::make_shared<BlockClass>();
    field->block->enable = true;
    field->block->effFieldMode = 1;
    // The open circle of 5 cm above, seen from a point 10 cm deep below an SSD of 80 cm.
    auto point = RayPoint({5.0}, false);
    point->SSD = 80.0;
    point->physDepth = 10.0;
    point->SSDFactor = point->wedgeFactor = point->BlockFactor = 1.0;
    DPCalcTAR(field, beam, point);
    ASSERT_NEAR(point->effectiveField, 5.0, 1e-8); // a square at the depth of the point
    CalcDP(point, 1.0, field, std::make_shared<MachineClass>(), beam);
    // At the skin 5 x 80 / (80 + 10) = 4.444444 cm. F (calibration SSD 100, depth 1.5): the
    // field at 10 cm from SSD 80 is 4.444444 x 90/80 = 5, the effective field itself, TAR 0.85;
    // from SSD 100 4.444444 x 110/100 = 4.888889, TAR 0.848889; F = (0.85 / 0.848889) x
    // (110/90)^2 x (81.5/101.5)^2 = 0.96438747. (The 5 cm taken as a size at the skin would
    // give 0.96453492.)
    EXPECT_NEAR(point->FFactor, 0.96438747, 1e-8);
}

TEST_F(PointDoseTest, PointOutsideTheOpenFieldIntegratesToZero)
{
    auto field = std::make_shared<FieldClass>();
    auto point = RayPoint({0.1}, true);
    DPCalcTAR(field, LinearScatterBeam(), point);
    EXPECT_DOUBLE_EQ(point->SARsum, 0.0);
    EXPECT_DOUBLE_EQ(point->BSFsum, 0.0);
    EXPECT_DOUBLE_EQ(point->geometricField, 0.0);
    auto machine = std::make_shared<MachineClass>();
    point->SSDFactor = point->wedgeFactor = point->BlockFactor = 1.0;
    field->MU = 100.0;
    EXPECT_DOUBLE_EQ(CalcDP(point, 1.0, field, machine, LinearScatterBeam()), 0.0);
    EXPECT_DOUBLE_EQ(point->PDD, 0.0);
}

TEST_F(PointDoseTest, PointDoseAtThePrescriptionPointIsThePrescribedDose)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    // MU of the open SSD field by hand: SSD = calibssd, so F = 1 and the SSD factor is 1;
    // Sp = 1, Sc(10) = 1, PDD(10) = 55.6636 %: MU = 200 / 0.556636 = 359.301.
    field->MU = 200.0 / 0.556636;
    QImage mask(800, 800, QImage::Format_RGB32);
    DrawBlockedField(mask, field);
    auto point = std::make_shared<DosePointClass>();
    point->x = point->y = 0.0;
    point->SSD = 100.0;
    point->calcDepth = point->physDepth = 10.0;
    point->SSDFactor = point->wedgeFactor = point->BlockFactor = 1.0;
    CalcDPRadii(mask, field, point);
    EXPECT_FALSE(point->underBlock);
    EXPECT_EQ(point->h, field->hc);
    EXPECT_EQ(point->v, field->vc);
    DPCalcTAR(field, beam, point);
    const double dose =
        CalcDP(point, InterpolateSc(beam, 10.0), field, std::make_shared<MachineClass>(), beam);
    // Point: TAR(10, 0) x ((100 + 1.5) / (100 + 10))^2 / BSFsum = 0.65377 x 0.851426 = 0.556637.
    EXPECT_NEAR(dose, 200.0, 2.0);
    EXPECT_NEAR(point->PDD, 0.556637, 1e-4);
    EXPECT_DOUBLE_EQ(point->dose, dose);
}

TEST_F(PointDoseTest, PointDoseWithTheCalculatedMUIsThePrescribedDose)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    auto machine = gMachines[0];
    field->MU = CalcMU(field, machine, beam);
    ASSERT_TRUE(gTarselValid) << gCalcWarnings.join(QStringLiteral(" / ")).toStdString();
    // The open SSD MU worked by hand above: 200 / 0.556636 = 359.301.
    EXPECT_NEAR(field->MU, 359.301, 0.01);
    QImage mask(800, 800, QImage::Format_RGB32);
    DrawBlockedField(mask, field);
    auto point = std::make_shared<DosePointClass>();
    point->SSD = 100.0;
    point->calcDepth = point->physDepth = 10.0;
    point->SSDFactor = point->wedgeFactor = point->BlockFactor = 1.0;
    CalcDPRadii(mask, field, point);
    DPCalcTAR(field, beam, point);
    EXPECT_NEAR(CalcDP(point, InterpolateSc(beam, 10.0), field, machine, beam), field->RxDose,
                0.01 * field->RxDose);
}

TEST_F(PointDoseTest, MissingArgumentsGiveZeroAndChangeNothing)
{
    auto beam = FlatScatterBeam();
    auto field = OpenField(beam, 1, 100.0);
    auto point = std::make_shared<DosePointClass>();
    point->dose = 7.0;
    auto machine = std::make_shared<MachineClass>();
    EXPECT_DOUBLE_EQ(CalcDP(nullptr, 1.0, field, machine, beam), 0.0);
    EXPECT_DOUBLE_EQ(CalcDP(point, 1.0, nullptr, machine, beam), 0.0);
    EXPECT_DOUBLE_EQ(CalcDP(point, 1.0, field, nullptr, beam), 0.0);
    EXPECT_DOUBLE_EQ(CalcDP(point, 1.0, field, machine, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(point->dose, 7.0);
    point->SARsum = 3.0;
    DPCalcTAR(field, nullptr, point);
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
    field->MU = 100.0;
    auto point = RayPoint({5.0}, false);
    point->SSD = 100.0;
    point->SSDFactor = point->wedgeFactor = point->BlockFactor = 1.0;
    DPCalcTAR(field, beam, point);
    EXPECT_DOUBLE_EQ(CalcDP(point, 1.0, field, std::make_shared<MachineClass>(), beam), 0.0);
}

} // namespace

#include "dosimetry/FieldFactors.h"

#include "MUTestSupport.h"

#include "dosimetry/OffAxisRatio.h"

using namespace mutest;

namespace {

class FieldFactorsTest : public GlobalsGuard
{
};

TEST_F(FieldFactorsTest, IsodoseFactor)
{
    auto field = MakeField();
    field->RxIsodoseEnable = false;
    field->RxIsodose = 95.0;
    EXPECT_EQ(GetIsodoseFactor(field), 1.0);
    field->RxIsodoseEnable = true;
    EXPECT_NEAR(GetIsodoseFactor(field), 0.95, 1e-15);
}

TEST_F(FieldFactorsTest, CalibrationFactorBySubType)
{
    auto beam = MakeCobaltBeam(); // calibfactor 999, decayed rate 150
    EXPECT_EQ(GetCalibFactor(beam), 150.0);
    beam->subType = 0;
    EXPECT_EQ(GetCalibFactor(beam), 999.0);
    beam->subType = 2;
    EXPECT_EQ(GetCalibFactor(beam), 1.0);
    EXPECT_EQ(GetCalibFactor(nullptr), 1.0);
}

TEST_F(FieldFactorsTest, NamedLookUps)
{
    // MakePhotonBeam: modifiers 0 wedge W30, 1 tray "Tray A" 0.97, 2 misc "Bolus plate" 0.99;
    // rate 0 "400" 1.0. MakeElectronBeam: modifier 0 cutout "Circle 6" 0.96.
    auto photon = MakePhotonBeam();
    photon->rate[0]->factor = 0.995;
    auto electron = MakeElectronBeam();
    auto field = MakeField();
    field->trayName = "Tray A";
    field->miscName = "Bolus plate";
    field->rateName = "400";
    field->cutoutName = "Circle 6";
    int32_t index = 7;
    EXPECT_EQ(GetTrayFactor(field, photon, index), 0.97);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(GetMiscFactor(field, photon, index), 0.99);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(GetRateFactor(field, photon, index), 0.995);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(GetCutoutFactor(field, electron, index), 0.96);
    EXPECT_EQ(index, 0);

    // Names the beam does not have (case counts), and no beam: 1 and -1.
    field->trayName = "tray a";
    field->miscName = "Wax";
    field->rateName = "600";
    field->cutoutName = "Oval";
    for (const auto &beam : {photon, std::shared_ptr<BeamClass>()}) {
        index = 7;
        EXPECT_EQ(GetTrayFactor(field, beam, index), 1.0);
        EXPECT_EQ(index, -1);
        index = 7;
        EXPECT_EQ(GetMiscFactor(field, beam, index), 1.0);
        EXPECT_EQ(index, -1);
        index = 7;
        EXPECT_EQ(GetRateFactor(field, beam, index), 1.0);
        EXPECT_EQ(index, -1);
        index = 7;
        EXPECT_EQ(GetCutoutFactor(field, beam, index), 1.0);
        EXPECT_EQ(index, -1);
    }
}

TEST_F(FieldFactorsTest, ConeFactors)
{
    // Cone 10x10: PDD 80 90 98 100 90 at 0..4 cm; output factor 1.00 0.95 0.90 at 100 105 110.
    auto beam = MakeElectronBeam();
    auto field = MakeField();
    field->coneName = "10x10";
    field->bolus = 1.0;
    field->SSD = 105.0;
    field->RxMode = 0;
    double pdd = 0.0;
    double of = 0.0;
    int32_t index = 7;
    // Depth 1.5 + bolus 1 = 2.5: 98 + 0.5 x 2 = 99 % -> 0.99.
    GetConeFactors(field, beam, 1.5, pdd, of, index);
    EXPECT_NEAR(pdd, 0.99, 1e-12);
    EXPECT_NEAR(of, 0.95, 1e-12);
    EXPECT_EQ(index, 0);
    // Another RxMode leaves the depth dose as the caller put it.
    field->RxMode = 3;
    pdd = 0.42;
    GetConeFactors(field, beam, 1.5, pdd, of, index);
    EXPECT_EQ(pdd, 0.42);
    // No such cone: 1, 1, -1.
    field->coneName = "none";
    GetConeFactors(field, beam, 1.5, pdd, of, index);
    EXPECT_EQ(pdd, 1.0);
    EXPECT_EQ(of, 1.0);
    EXPECT_EQ(index, -1);
}

TEST_F(FieldFactorsTest, OffAxisRatioByAxisMode)
{
    // X profile 1.00 on the axis, 1.05 at 10 cm: at x = 4, 1.02.
    auto beam = MakePhotonBeam();
    auto field = MakeField();
    field->RxOffAxisX = 4.0;
    field->axisMode = 0;
    EXPECT_EQ(GetOARFactor(field, beam, 10.0), 1.0);
    field->axisMode = 1;
    EXPECT_NEAR(GetOARFactor(field, beam, 10.0), 1.02, 1e-12);
    field->RxOffAxisX = 0.0;
    EXPECT_EQ(GetOARFactor(field, beam, 10.0), CalcOARFactor(beam, 10.0, 0.0, 0.0));
    field->axisMode = 2;
    EXPECT_EQ(GetOARFactor(field, beam, 10.0), 0.0);
}

TEST_F(FieldFactorsTest, DepthOfMaximumDose)
{
    auto electron = MakeElectronBeam(); // calibdepth 2, cone Dmax 2.2
    auto field = MakeField();
    field->coneName = "10x10";
    EXPECT_EQ(GetDmax(field, electron), 2.2);
    field->coneName = "6x6";
    EXPECT_EQ(GetDmax(field, electron), 2.0);
    // Without a field there is no cone: the beam's calibration depth.
    EXPECT_EQ(GetDmax(nullptr, electron), 2.0);
    EXPECT_EQ(GetDmax(field, MakePhotonBeam()), 1.5);
    EXPECT_EQ(GetDmax(field, nullptr), 0.0);
    auto other = MakePhotonBeam();
    other->modality = 2;
    EXPECT_EQ(GetDmax(field, other), 0.0);
}

TEST_F(FieldFactorsTest, PrescriptionDepths)
{
    auto beam = MakePhotonBeam(); // calibdepth 1.5
    auto field = MakeField();
    field->RxMode = 0;
    field->physDepth = -3.0;
    field->calcDepth = 7.0;
    EXPECT_EQ(GetRxPhysDepth(field, beam), 0.0);
    EXPECT_EQ(GetRxCalcDepth(field, beam), 7.0);
    field->calcDepth = -1.0;
    EXPECT_EQ(GetRxCalcDepth(field, beam), 0.0);
    field->RxMode = 1;
    EXPECT_EQ(GetRxPhysDepth(field, beam), 1.5);
    EXPECT_EQ(GetRxCalcDepth(field, beam), 1.5);
    EXPECT_EQ(GetRxPhysDepth(field, nullptr), 5.0);
    EXPECT_EQ(GetRxCalcDepth(field, nullptr), 5.0);
    field->RxMode = 4;
    EXPECT_EQ(GetRxPhysDepth(field, beam), 5.0);
    EXPECT_EQ(GetRxCalcDepth(nullptr, beam), 5.0);
}

// Under bolus the shallowest depth is the bolus surface, minus its thickness below the skin: a
// depth inside the bolus is kept, one above it is raised to it; at Dmax the depth is Dmax.
TEST_F(FieldFactorsTest, PrescriptionDepthsReachUpToTheBolusSurface)
{
    auto beam = MakePhotonBeam(); // calibdepth 1.5
    auto field = MakeField();
    field->RxMode = 0;
    field->bolus = 2.0;
    field->physDepth = -0.5;
    field->calcDepth = -2.0;
    EXPECT_EQ(GetRxPhysDepth(field, beam), -0.5);
    EXPECT_EQ(GetRxCalcDepth(field, beam), -2.0);
    field->physDepth = -3.0;
    field->calcDepth = -2.1;
    EXPECT_EQ(GetRxPhysDepth(field, beam), -2.0);
    EXPECT_EQ(GetRxCalcDepth(field, beam), -2.0);
    field->RxMode = 1;
    EXPECT_EQ(GetRxPhysDepth(field, beam), 1.5);
    // A bolus of 0 or less leaves the skin the surface.
    field->RxMode = 0;
    field->bolus = -1.0;
    EXPECT_EQ(GetRxCalcDepth(field, beam), 0.0);
}

} // namespace

#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRaster.h"

#include "RasterTestSupport.h"

#include <cmath>

using rastertest::RasterTest;

namespace {

// A beam whose tables all come from one scatter model, so that the open roads (TMR, PDD, Sp by
// equivalent square) and the sector integration (TAR0 + SAR, backscatter by radius) describe
// the same beam: for a circle of radius r (cm) at depth d (cm)
//   TAR(d, r) = T0(d) + a(d) r, T0(d) = exp(-0.05 (d - 1.5)), a(d) = 0.01 d / (d + 2),
//   BSF(r) = 1 + 0.006 r, refSp = BSF of the 10 cm square,
// a square of side s taken as the circle of equal area, r = s / sqrt(pi); TMR = TAR / BSF,
// relSp = BSF / refSp, PDD(d, s at the skin) = 100 TAR(d, s (f + d) / f) / BSF(s (f + dm) / f)
// x ((f + dm) / (f + d))^2 with f = 100 and dm = 1.5. Sizes every 1 cm from 0 to 40, so the
// tables' linear interpolation adds nothing that matters. Sc is 1.
class BlockedCalcMUTest : public RasterTest
{
protected:
    static double T0(double d) { return std::exp(-0.05 * (d - 1.5)); }
    static double A(double d) { return 0.01 * d / (d + 2.0); }
    static double Radius(double s) { return s / std::sqrt(M_PI); }
    static double Tar(double d, double s) { return T0(d) + A(d) * Radius(s); }
    static double Bsf(double s) { return 1.0 + 0.006 * Radius(s); }

    void SetUp() override
    {
        RasterTest::SetUp();
        const std::vector<double> depths{0, 1.5, 5, 10, 20};
        std::vector<double> sizes;
        for (int s = 0; s <= 40; ++s)
            sizes.push_back(s);
        std::vector<std::vector<double>> tar, tmr, pdd, sar;
        std::vector<double> radii;
        for (double s : sizes)
            radii.push_back(Radius(s));
        for (double d : depths) {
            std::vector<double> tarRow, tmrRow, pddRow, sarRow;
            for (double s : sizes) {
                tarRow.push_back(Tar(d, s));
                tmrRow.push_back(Tar(d, s) / Bsf(s));
                pddRow.push_back(100.0 * Tar(d, s * (100.0 + d) / 100.0) / Bsf(s * 101.5 / 100.0) *
                                 std::pow(101.5 / (100.0 + d), 2));
                sarRow.push_back(A(d) * Radius(s));
            }
            tar.push_back(tarRow);
            tmr.push_back(tmrRow);
            pdd.push_back(pddRow);
            sar.push_back(sarRow);
        }
        beam->TAR = testbeams::MakeTable(sizes, depths, tar);
        beam->TMR = testbeams::MakeTable(sizes, depths, tmr);
        beam->PDD = testbeams::MakeTable(sizes, depths, pdd);
        beam->SAR = testbeams::MakeTable(radii, depths, sar);
        std::vector<double> bsf, relSp, dmax;
        for (double s : sizes) {
            bsf.push_back(Bsf(s));
            relSp.push_back(Bsf(s) / Bsf(10.0));
            dmax.push_back(1.5);
        }
        beam->EqCircle = testbeams::MakeRow(radii);
        beam->BSF = testbeams::MakeRow(bsf);
        beam->relSp = testbeams::MakeRow(relSp);
        beam->Dmax = testbeams::MakeRow(dmax);
        beam->refSp = Bsf(10.0);
        beam->refFieldSize = 10.0;
        beam->calibssd = 100.0;
        beam->calibdepth = 1.5;
        beam->calibfactor = 1.0;
        beam->SADFactor = std::pow(101.5 / 100.0, 2);
        field->RxDose = 200.0;
        field->userFactor = 1.0;
        field->calcDepth = field->physDepth = 5.0;
    }

    void SetUpSAD() { field->setupMode = 0, field->SSD = 95.0; }
    void SetUpSSD() { field->setupMode = 1, field->SSD = 100.0; }

    double MU()
    {
        const double mu = CalcMU(field, unit, beam);
        EXPECT_TRUE(gTarselValid) << gCalcWarnings.join("; ").toStdString();
        return mu;
    }
};

struct SetUpCase
{
    const char *name;
    int32_t setupMode;
    int32_t effFieldMode;
};

const SetUpCase kSetUps[] = {
    {"SADGeometric", 0, 0},
    {"SADIntegrated", 0, 1},
    {"SSDGeometric", 1, 0},
    {"SSDIntegrated", 1, 1},
};

TEST_F(BlockedCalcMUTest, BlockEqualToTheJawsGivesTheOpenFieldMU)
{
    for (const SetUpCase &c : kSetUps) {
        SCOPED_TRACE(c.name);
        c.setupMode == 0 ? SetUpSAD() : SetUpSSD();
        SetBlock({});
        field->bufferDirty = true;
        const double open = MU();
        ASSERT_GT(open, 0.0);
        SetBlock({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
        field->block->enable = true;
        field->block->effFieldMode = c.effFieldMode;
        field->bufferDirty = true; // the block changed; CalcMU redraws the raster (D8)
        const double blocked = MU();
        EXPECT_NEAR(blocked / open, 1.0, 0.01);
    }
}

TEST_F(BlockedCalcMUTest, HalfBlockedFieldLiesBetweenTheOpenAndTheHalfWidthField)
{
    // Prescription point 2.5 cm toward X1, in the middle of the open half (x from -5 to 0).
    for (int setup = 0; setup <= 1; ++setup) {
        SCOPED_TRACE(setup);
        setup == 0 ? SetUpSAD() : SetUpSSD();
        field->axisMode = 1;
        field->RxOffAxisX = -2.5;
        field->bufferDirty = true;
        const double open = MU();
        // The half-width field: X1 5, X2 0, the same open area as the blocked field.
        field->X2 = 0.0;
        field->bufferDirty = true;
        const double half = MU();
        field->X2 = 5.0;
        SetBlock({{-5, -5}, {0, -5}, {0, 5}, {-5, 5}});
        field->block->enable = true;
        field->block->effFieldMode = 1;
        field->bufferDirty = true;
        const double blocked = MU();
        EXPECT_NEAR(field->block->pctBlocked, 50.0, 0.5);
        EXPECT_GT(blocked, open);
        // Less scatter than the open field, no less than the half-width field (to the 1 % of
        // the sector sum against the equivalent square).
        EXPECT_LE(blocked, half * 1.01);
        EXPECT_GE(blocked, half * 0.99);
        SetBlock({});
        field->block->enable = false;
        field->axisMode = 0;
    }
}

TEST_F(BlockedCalcMUTest, BlockedRoadSetsItsGlobalsAndFormulaText)
{
    SetUpSAD();
    SetCircularBlock(0, 0, 3.0);
    field->block->enable = true;
    field->block->effFieldMode = 1;
    field->bufferDirty = true;
    const double mu = MU();
    EXPECT_GT(mu, 0.0);
    // The integration at depth 5 of a 3 cm circle: SAR = a(5) x 3 = 0.0214, TAR0 = T0(5).
    EXPECT_NEAR(gSARsum, A(5.0) * 3.0, 0.001);
    EXPECT_NEAR(gTARd0, T0(5.0), 1e-9);
    EXPECT_NEAR(gTMR * gSp * beam->refSp, gTAR, 1e-12);
    EXPECT_TRUE(gCalcStrg.contains(" TAR0 + ")) << gCalcStrg.toStdString();
}

TEST_F(BlockedCalcMUTest, DosePointAtThePrescriptionPointGetsThePrescribedDose)
{
    for (int setup = 0; setup <= 1; ++setup) {
        for (int mode = 0; mode <= 1; ++mode) {
            SCOPED_TRACE(setup * 10 + mode);
            setup == 0 ? SetUpSAD() : SetUpSSD();
            SetCircularBlock(0, 0, 4.0);
            field->block->enable = true;
            field->block->effFieldMode = mode;
            field->dosePoint.clear();
            auto point = AddDosePoint(0.0, 0.0);
            field->bufferDirty = true;
            const double mu = MU();
            ASSERT_GT(mu, 0.0);
            EXPECT_NEAR(point->dose, field->RxDose, field->RxDose * 0.01);
        }
    }
}

TEST_F(BlockedCalcMUTest, RxModeOneIntegratesAtTheDepthOfMaximumDose)
{
    // RxMode 1 with a bolus of 0.5 cm: the raster and the MU both integrate at 1.5 cm.
    SetUpSAD();
    field->RxMode = 1;
    field->bolus = 0.5;
    SetCircularBlock(0, 0, 3.0);
    field->block->enable = true;
    field->block->effFieldMode = 1;
    field->bufferDirty = true;
    DrawField(field);
    const double rasterTARd0 = field->block->TARd0;
    EXPECT_NEAR(rasterTARd0, T0(1.5), 1e-9);
    MU();
    EXPECT_NEAR(gTARd0, rasterTARd0, 1e-12);
}

} // namespace

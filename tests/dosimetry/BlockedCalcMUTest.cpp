#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRaster.h"

#include "RasterTestSupport.h"

#include <cmath>

using rastertest::RasterTest;

namespace {

// A beam whose tables all come from one scatter model, so that the open roads (TMR, PDD, Sp by
// equivalent square) and the sector integration (TAR0 + SAR, backscatter by radius) describe
// the same beam: for a circle of radius r (cm at the depth of the point) at depth d (cm)
//   TAR(d, r) = T0(d) + a(d) r, T0(d) = exp(-mu (d - 1.5)), a(d) = c d / (d + e),
//   BSF(r) = 1 + 0.006 r (r at the skin), refSp = BSF of the 10 cm square,
// with mu = 0.05, c = 0.01, e = 2 unless a fixture says otherwise; a square of side s taken as
// the circle of equal area, r = s / sqrt(pi); TMR = TAR / BSF, relSp = BSF / refSp,
// SAR(d, r) = a(d) r, PDD(d, s at the skin) = 100 TAR(d, s (f + d) / f) / BSF(s (f + dm) / f)
// x ((f + dm) / (f + d))^2 with f = 100 and dm = 1.5. Sizes every 1 cm from 0 to 40, so the
// tables' linear interpolation adds nothing that matters. Sc is 1.
class BlockedCalcMUTest : public RasterTest
{
protected:
    double mu_ = 0.05;      // per cm, attenuation of the zero-field TAR
    double scatter_ = 0.01; // SAR per cm of radius at great depth
    double knee_ = 2.0;     // cm, depth at which the SAR slope is half its deep value

    double T0(double d) const { return std::exp(-mu_ * (d - 1.5)); }
    double A(double d) const { return scatter_ * d / (d + knee_); }
    static double Radius(double s) { return s / std::sqrt(M_PI); }
    double Tar(double d, double s) const { return T0(d) + A(d) * Radius(s); }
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

    // The MU of the field, checked valid; the whole result stays in `res`.
    double MU()
    {
        res = CalcMU(field, unit, beam);
        EXPECT_TRUE(res.valid) << res.warnings.join("; ").toStdString();
        return res.MU;
    }
    FieldResult res;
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
        field->bufferDirty = true; // the block changed; CalcMU redraws the raster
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
        // The half-width field: X1 5, X2 0, the same open area as the blocked field. Such jaws
        // are asymmetric: in the symmetric mode they are no field the window could show.
        field->jawsMode = FieldClass::kJawsAsymmetric;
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

TEST_F(BlockedCalcMUTest, BlockedRoadGivesItsFactorsAndFormulaText)
{
    SetUpSAD();
    SetCircularBlock(0, 0, 3.0);
    field->block->enable = true;
    field->block->effFieldMode = 1;
    field->bufferDirty = true;
    const double mu = MU();
    EXPECT_GT(mu, 0.0);
    // The integration at depth 5 of a 3 cm circle (cm at the isocentre): the SAR radius in the
    // plane of the point is 3 x (95 + 5) / 100 = 3, SAR = a(5) x 3 = 0.0214, TAR0 = T0(5).
    EXPECT_NEAR(res.factors.SARsum, A(5.0) * 3.0, 0.001);
    EXPECT_NEAR(res.factors.TARd0, T0(5.0), 1e-9);
    EXPECT_NEAR(res.factors.TMR * res.factors.Sp * beam->refSp, res.factors.TAR, 1e-12);
    EXPECT_TRUE(res.formula.contains(" TAR0 + ")) << res.formula.toStdString();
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
    EXPECT_NEAR(res.factors.TARd0, rasterTARd0, 1e-12);
}

// The beam of the reviewer's measurement, with a SAR that rises realistically with radius:
// mu = 0.045, c = 0.02, e = 2.5, so a(10) = 0.2 / 12.5 = 0.016 per cm and a(20) = 0.4 / 22.5 =
// 0.0177778 per cm. The scatter tables are indexed by sizes and radii at the depth of the
// point, so a block that blocks nothing must give the open MU only if the integration reads
// the SAR at the radius projected to that depth.
class SteepScatterBlockedCalcMUTest : public BlockedCalcMUTest
{
protected:
    SteepScatterBlockedCalcMUTest()
    {
        mu_ = 0.045;
        scatter_ = 0.02;
        knee_ = 2.5;
    }
};

struct DepthCase
{
    const char *name;
    int32_t setupMode;
    double SSD;    // cm
    double depth;  // cm below the skin, calculation and physical depth alike
    double openMU; // by hand, below
};

// Open 10 x 10 cm field at the isocentre, Sc 1, every other factor 1, 200 cGy.
// T0(10) = exp(-0.045 x 8.5) = 0.682154, T0(20) = exp(-0.045 x 18.5) = 0.434961;
// BSF(10 cm square) = 1 + 0.006 x 5.641896 = 1.033851 = refSp, BSF(10.15) = 1.034359.
// SAD (SSD = 100 - d, the point at the isocentre): the square at depth is 10, TMR x Sp =
//   TAR(d, 10) / BSF(10) x BSF(10) / refSp = TAR(d, 10) / 1.033851, SAD factor 1.015² = 1.030225;
//   d = 10: TAR = 0.682154 + 0.016 x 5.641896 = 0.772424, MU = 200 / (0.772424 / 1.033851 x
//   1.030225) = 200 / 0.769715 = 259.8365;
//   d = 20: TAR = 0.434961 + 0.0177778 x 5.641896 = 0.535261, MU = 200 / (0.535261 / 1.033851 x
//   1.030225) = 200 / 0.533383 = 374.9648.
// SSD (SSD 100): F = 1 and SSD factor 1 at the calibration SSD, Sp(10) = 1; PDD = TAR(d, 10 (100
//   + d) / 100) / BSF(10.15) x (101.5 / (100 + d))²;
//   d = 10: TAR(10, 11) = 0.682154 + 0.016 x 6.206085 = 0.781451, q² = 0.851426, PDD =
//   0.781451 / 1.034359 x 0.851426 = 0.643246, MU = 310.9229;
//   d = 20: TAR(20, 12) = 0.434961 + 0.0177778 x 6.770275 = 0.555321, q² = 0.715434, PDD =
//   0.555321 / 1.034359 x 0.715434 = 0.384098, MU = 520.7001.
// The blocked field: jaws 12 x 12 with a 10 x 10 aperture (the open area and Sc of the open
// field). Its rays meet the aperture at 5 / max(|cos|, |sin|) cm in the isocentre plane, a
// mean over the 72 rays of 5.616704 cm (the 10 cm square's circle has 5.641896 cm). Blocked
// TAR = T0 + a(d) x 5.616704 x (SSD + d) / 100, as the radius at depth is the one the tables
// are indexed by; BSF cancels (TMR x Sp = TAR / refSp, PDD x Sp = TAR q² / refSp):
//   SAD d = 10: TAR 0.772021, MU 259.9721 (ratio 1.00052); d = 20: TAR 0.534813, MU 375.2788
//   (1.00084);
//   SSD d = 10: TAR 0.781008, MU 310.9467 (1.00008); d = 20: TAR 0.554784, MU 520.9487
//   (1.00048).
// Read at the skin radius (x SSD / 100 instead), the blocked MU would be 1.2 % high at 10 cm
// and 3.8 to 4.0 % high at 20 cm.
const DepthCase kDepthCases[] = {
    {"SADAt10", 0, 90.0, 10.0, 259.8365},
    {"SADAt20", 0, 80.0, 20.0, 374.9648},
    {"SSDAt10", 1, 100.0, 10.0, 310.9229},
    {"SSDAt20", 1, 100.0, 20.0, 520.7001},
};

TEST_F(SteepScatterBlockedCalcMUTest, BlockThatBlocksNothingGivesTheOpenFieldMUAtDepth)
{
    for (const DepthCase &c : kDepthCases) {
        SCOPED_TRACE(c.name);
        field->setupMode = c.setupMode;
        field->SSD = c.SSD;
        field->calcDepth = field->physDepth = c.depth;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
        SetBlock({});
        field->block->enable = false;
        field->bufferDirty = true;
        const double open = MU();
        EXPECT_NEAR(open, c.openMU, 0.001);

        field->X1 = field->X2 = field->Y1 = field->Y2 = 6.0;
        SetBlock({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
        field->block->enable = true;
        field->block->effFieldMode = 1;
        field->bufferDirty = true;
        const double blocked = MU();
        EXPECT_GT(field->block->pctBlocked, 0.0); // the blocked road, not the open one
        EXPECT_NEAR(blocked / open, 1.0, 0.005);
    }
}

} // namespace

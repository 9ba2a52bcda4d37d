#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/DosePointMU.h"
#include "dosimetry/FieldRaster.h"

#include "RasterTestSupport.h"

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
// The calculation's own factor globals are set to 1 (calibration 1 cGy per MU).
class BlockedFieldMUTest : public RasterTest
{
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        beam->SAR =
            MakeTable({0, 2, 4, 6}, {5, 10}, {{0, 0.08, 0.13, 0.17}, {0, 0.10, 0.16, 0.20}});
        beam->TAR =
            MakeTable({0, 4, 8, 16}, {5, 10}, {{0.70, 0.78, 0.84, 0.88}, {0.60, 0.70, 0.76, 0.80}});
        beam->EqCircle = MakeRow({0, 2, 4, 6});
        beam->BSF = MakeRow({1.00, 1.02, 1.03, 1.035});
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
        gCalibFactor = gIsodoseFactor = gOARFactor = gWedgeFactor = gTrayFactor = 1.0;
        gMiscFactor = gRateFactor = gUserFactor = 1.0;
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
    const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0);
    EXPECT_TRUE(r.formed);
    EXPECT_NEAR(gTARd0, 0.60, 1e-12);
    EXPECT_NEAR(gSARsum, 0.139, 1e-12);
    EXPECT_NEAR(gBSF, 1.025, 1e-12);
    EXPECT_NEAR(gSp, 1.0, 1e-12);
    EXPECT_NEAR(gTAR, 0.739, 1e-12);
    EXPECT_NEAR(gTMR, 0.739 / 1.025, 1e-12);
    EXPECT_NEAR(gTMR * gSp * beam->refSp, gTAR, 1e-12);
    EXPECT_NEAR(r.MU, 269.2634, 1e-4);
}

TEST_F(BlockedFieldMUTest, SSDRoadCarriesTheInverseSquareFromDmax)
{
    // q = (100 + 1.5) / (100 + 10) = 0.922727; TAR 0.739 as in the SAD road; PDD = 0.739 x q²
    // / 1.025 = 0.613857; SSD at calibssd: F = 1 and SSD factor 1; P = 0.613857 x 1 (Sc) x 1
    // (Sp) = 0.613857; MU = 200 / 0.613857 = 325.8087.
    field->setupMode = 1;
    const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0);
    EXPECT_TRUE(r.formed);
    EXPECT_NEAR(gPDD, 0.6138571, 1e-7);
    EXPECT_NEAR(gFFactor, 1.0, 1e-12);
    EXPECT_NEAR(gSSDFactor, 1.0, 1e-12);
    EXPECT_NEAR(r.inverseSquare, (101.5 / 110.0) * (101.5 / 110.0), 1e-12);
    EXPECT_NEAR(r.MU, 325.8087, 1e-4);
}

TEST_F(BlockedFieldMUTest, UnknownSetUpAndZeroSumsGiveNoMU)
{
    field->setupMode = 2;
    BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0);
    EXPECT_FALSE(r.formed);
    EXPECT_DOUBLE_EQ(r.MU, 0.0);
    EXPECT_NEAR(gTARd0, 0.60, 1e-12); // the integration and its globals still ran
    // Calibration SSD + depth of 0: q = 0, so PDD 0 and no MU.
    field->setupMode = 1;
    beam->calibssd = -10.0;
    r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0);
    EXPECT_DOUBLE_EQ(gPDD, 0.0);
    EXPECT_DOUBLE_EQ(r.MU, 0.0);
    // No reference scatter: Sp 0 instead of an infinite factor, no MU.
    beam->calibssd = 100.0;
    beam->refSp = 0.0;
    r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0);
    EXPECT_DOUBLE_EQ(gSp, 0.0);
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

// ---- Dose points ----

TEST_F(BlockedFieldMUTest, DosePointAtThePrescriptionPointGetsThePrescribedDose)
{
    // SSD set-up at the calibration SSD: the point's product PDD x F x Sp x Sc x SSD factor is
    // the road's own product, so MU x product = 200 cGy.
    field->setupMode = 1;
    auto point = AddDosePoint(0.0, 0.0);
    point->underBlock = false;
    point->xCount = field->xcount;
    point->hCrossing = field->hCrossing;
    point->vCrossing = field->vCrossing;
    const BlockedRoadResult r = CalcBlockedFieldMU(field, beam, 10.0, 10.0, 10.0);
    CalcDosePointDoses(field, beam, r.MU);
    EXPECT_NEAR(point->dose, 200.0, 2.0);
    EXPECT_DOUBLE_EQ(point->BlockFactor, 1.0);
    EXPECT_FALSE(point->inAir);
    EXPECT_NEAR(point->PDD, gPDD, 1e-12);
    EXPECT_NEAR(point->Sp, gSp, 1e-12);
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
        CalcDosePointDoses(field, beam, 250.0);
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
    CalcDosePointDoses(field, beam, 250.0);
    EXPECT_DOUBLE_EQ(point->dose, 12.0);
    field->modality = 0;
    field->numDosePoints = 0;
    CalcDosePointDoses(field, beam, 250.0);
    EXPECT_DOUBLE_EQ(point->dose, 12.0);
    // A count larger than the list reads only the points that exist.
    field->numDosePoints = 5;
    CalcDosePointDoses(field, beam, 250.0);
    EXPECT_NE(point->dose, 12.0);
}

} // namespace

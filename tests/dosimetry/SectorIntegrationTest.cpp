#include "dosimetry/SectorIntegration.h"
#include "core/ConstantTables.h"
#include "dosimetry/FieldRaster.h"

#include "RasterTestSupport.h"

#include <cmath>

using rastertest::RasterTest;
using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

// Scatter tables of the integration tests (isocentre 100 cm):
//   SAR, radius (cm)     0     2     4     6          TAR, side (cm)   0     4     8    16
//       depth 5          0   0.08  0.13  0.17             depth 5    0.70  0.78  0.84  0.88
//       depth 10         0   0.10  0.16  0.20             depth 10   0.60  0.70  0.76  0.80
//   backscatter over radii 0, 2, 4, 6: 1.00, 1.02, 1.03, 1.035.
// The crossings are cm in the isocentre plane. The SAR is read at the radius projected to the
// plane of the point, x (SSD + physical depth) / 100; the backscatter factor at the radius
// projected to the skin, x SSD / 100; the table clamps a radius beyond 6 to the 6 cm column.
// SAR at depth 10: 0.05 r up to 2 cm, then 0.10 + 0.03 (r - 2) up to 4 cm, then
// 0.16 + 0.02 (r - 4).
class SectorIntegrationTest : public RasterTest
{
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        testbeams::AddScatterTables(*beam);
        field->calcDepth = 10.0;
        field->physDepth = 10.0;
    }

    // Every ray of the prescription point: entry 0 the axis, then entries at the radii given
    // (cm), along the ray's own direction.
    void SetRays(const std::vector<double> &radii, bool open)
    {
        field->xStart = open;
        for (int i = 0; i < 72; ++i) {
            field->xcount[size_t(i)] = double(radii.size() + 1);
            field->hCrossing[size_t(i)][0] = 0.0;
            field->vCrossing[size_t(i)][0] = 0.0;
            for (size_t j = 0; j < radii.size(); ++j) {
                field->hCrossing[size_t(i)][j + 1] = radii[j] * gSinA[size_t(i)];
                field->vCrossing[size_t(i)][j + 1] = -radii[j] * gCosA[size_t(i)];
            }
        }
    }
};

struct IntegrationCase
{
    const char *name;
    std::vector<double> radii;
    bool open;
    double SSD;
    double geometricField, SARsum, BSFsum;
};

// w x 72 = 1 up to rounding, so each sum is one ray's contribution. geometricField =
// 0.891 D + 0.00046 D², D = 2 k sqrt(A / pi), k = SSD / 100 (a square at the skin). Depth 10
// and physical depth 10: SAR radii x (SSD + 10) / 100, backscatter radii x SSD / 100.
const IntegrationCase kCases[] = {
    // A hole of radius 3 in a block, then the jaws at 8: entry 1 closes the segment from the
    // point, entry 2 opens one nothing closes. A = 9 pi, D = 6: 5.346 + 0.01656 = 5.36256;
    // SAR at 3 x 1.1 = 3.3 cm: 0.10 + 0.65 x 0.06 = 0.139; BSF(3) = 1.02 + 0.5 x 0.01 = 1.025.
    {"CircularHole", {3, 8}, true, 100, 5.36256, 0.139, 1.025},
    // k = 0.9: backscatter at 2.7 cm, BSF 1.02 + 0.35 x 0.01 = 1.0235; D = 5.4: 4.8114 +
    // 0.00046 x 29.16 = 4.8248136; SAR at 3 x (90 + 10) / 100 = 3 cm (the point at the
    // isocentre): 0.10 + 0.5 x 0.06 = 0.13.
    {"CircularHoleAtSSD90", {3, 8}, true, 90, 4.8248136, 0.13, 1.0235},
    // Open to 2, blocked 2..4, open 4..6: f(2) + f(6) - f(4): SAR at 2.2, 6.6 (clamped to 6)
    // and 4.4 cm: 0.106 + 0.20 - 0.168 = 0.138; BSF 1.02 + 1.035 - 1.03 = 1.025;
    // A = (4 + 36 - 16) pi, D = 2 sqrt(24) = 9.797959: 8.729982 + 0.044159 = 8.774141.
    {"BlockAcrossTheRay", {2, 4, 6}, true, 100, 8.774141, 0.138, 1.025},
    // Under a block, leaving it at 2 and the field at 4: f(4) - f(2): SAR at 4.4 and 2.2 cm,
    // 0.168 - 0.106 = 0.062; BSF 0.01; A = 12 pi, D = 2 sqrt(12) = 6.928203: 6.173029 +
    // 0.022080 = 6.195109.
    {"PointUnderABlock", {2, 4}, false, 100, 6.195109, 0.062, 0.01},
    // Under a block whose rays never reach open field: nothing closes.
    {"NeverOpen", {4}, false, 100, 0.0, 0.0, 0.0},
};

TEST_F(SectorIntegrationTest, SumsFollowTheOpenSegments)
{
    for (const IntegrationCase &c : kCases) {
        SCOPED_TRACE(c.name);
        SetRays(c.radii, c.open);
        field->SSD = c.SSD;
        RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
        const BlockClass &b = *field->block;
        EXPECT_NEAR(b.geometricField, c.geometricField, 1e-6);
        EXPECT_NEAR(b.SARsum, c.SARsum, 1e-12);
        EXPECT_NEAR(b.BSFsum, c.BSFsum, 1e-12);
        EXPECT_NEAR(b.TARd0, 0.60, 1e-12);
    }
}

TEST_F(SectorIntegrationTest, EffectiveFieldHasTheIntegratedTAR)
{
    // Hole of radius 3, SSD 100, physical depth 10: SAR at 3.3 cm 0.139, target 0.60 + 0.139 =
    // 0.739, between 0.70 (4 cm) and 0.76 (8 cm): 4 + 0.65 x 4 = 6.6 cm (a square at depth).
    SetRays({3, 8}, true);
    RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
    EXPECT_NEAR(field->block->effectiveField, 6.6, 1e-9);
    EXPECT_EQ(field->block->numEffFields, 1);
    EXPECT_NEAR(field->block->effFields[0], 6.6, 1e-9);
}

TEST_F(SectorIntegrationTest, DepthIsCalculationDepthPlusBolus)
{
    // Depth 5 + bolus 5 = 10: the look-ups read the depth-10 rows. The physical depth 2 only
    // places the plane of the SAR radius: 3 x (100 + 2) / 100 = 3.06 cm, SAR(10, 3.06) =
    // 0.10 + 0.53 x 0.06 = 0.1318; the backscatter stays at the skin radius 3: 1.025.
    SetRays({3, 8}, true);
    RxCalcEffectiveFieldTAR(field, beam, 2.0, 5.0, 5.0);
    EXPECT_NEAR(field->block->SARsum, 0.1318, 1e-12);
    EXPECT_NEAR(field->block->BSFsum, 1.025, 1e-12);
    EXPECT_NEAR(field->block->TARd0, 0.60, 1e-12);
    // Depth 5 alone, physical depth 99: SAR radius 3 x 199 / 100 = 5.97 cm, SAR(5, 5.97) =
    // 0.13 + 0.985 x 0.04 = 0.1694; TAR(5, 0) = 0.70; backscatter and geometric field, at the
    // skin, do not move: 1.025 and 5.36256.
    RxCalcEffectiveFieldTAR(field, beam, 99.0, 5.0, 0.0);
    EXPECT_NEAR(field->block->SARsum, 0.1694, 1e-12);
    EXPECT_NEAR(field->block->TARd0, 0.70, 1e-12);
    EXPECT_NEAR(field->block->BSFsum, 1.025, 1e-12);
    EXPECT_NEAR(field->block->geometricField, 5.36256, 1e-6);
}

TEST_F(SectorIntegrationTest, PlaneBehindTheSourceAddsNoScatter)
{
    // SSD 100 and a physical depth of -100 put the point's plane at the source: no radius can
    // be projected there, so every SAR look-up is at radius 0 (SAR 0) instead of a mirrored or
    // infinite radius; the backscatter, at the skin, is unchanged.
    SetRays({3, 8}, true);
    RxCalcEffectiveFieldTAR(field, beam, -100.0, 10.0, 0.0);
    EXPECT_DOUBLE_EQ(field->block->SARsum, 0.0);
    EXPECT_NEAR(field->block->BSFsum, 1.025, 1e-12);
    EXPECT_NEAR(field->block->TARd0, 0.60, 1e-12);
}

TEST_F(SectorIntegrationTest, CountsAreHeldToEightAndUnreadableCountsAddNothing)
{
    // Under a block, entries at 0.5, 1, ..., 4 cm; counts as read from a file of 12 (held to
    // 8: entries 1 to 7), NaN and -4 (nothing). Closing entries are the even ones. SAR radii
    // x 1.1 (SSD 100, physical depth 10): SAR(1.1) - SAR(0.55) + SAR(2.2) - SAR(1.65) +
    // SAR(3.3) - SAR(2.75) = (0.055 - 0.0275) + (0.106 - 0.0825) + (0.139 - 0.1225) = 0.0675
    // per ray; entry 7 opens a segment that entry 8 would have closed had the count not been
    // held at 8.
    SetRays({0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}, false);
    for (int i = 0; i < 72; ++i)
        field->xcount[size_t(i)] = 12.0;
    field->xcount[1] = std::nan("");
    field->xcount[2] = -4.0;
    RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
    EXPECT_NEAR(field->block->SARsum, 0.0675 * 70.0 / 72.0, 1e-12);
}

TEST_F(SectorIntegrationTest, MissingBeamWritesNothing)
{
    SetRays({3, 8}, true);
    field->block->SARsum = 42.0;
    RxCalcEffectiveFieldTAR(field, nullptr, 10.0, 10.0, 0.0);
    EXPECT_DOUBLE_EQ(field->block->SARsum, 42.0);
}

TEST_F(SectorIntegrationTest, DosePointTwinReadsThePointsTables)
{
    auto point = AddDosePoint(0, 0);
    point->SSD = 90.0;
    point->calcDepth = 5.0;
    point->physDepth = 10.0;
    field->bolus = 5.0;
    point->underBlock = false;
    for (int i = 0; i < 72; ++i) {
        point->xCount[size_t(i)] = 3.0;
        point->hCrossing[size_t(i)][1] = 3.0 * gSinA[size_t(i)];
        point->vCrossing[size_t(i)][1] = -3.0 * gCosA[size_t(i)];
        point->hCrossing[size_t(i)][2] = 8.0 * gSinA[size_t(i)];
        point->vCrossing[size_t(i)][2] = -8.0 * gCosA[size_t(i)];
    }
    DPCalcEffectiveFieldTAR(field, beam, point);
    // As CircularHoleAtSSD90: depth 5 + 5 = 10; backscatter at the skin radius 2.7, SAR at the
    // radius in the point's plane 3 x (90 + 10) / 100 = 3: 0.13.
    EXPECT_NEAR(point->SARsum, 0.13, 1e-12);
    EXPECT_NEAR(point->BSFsum, 1.0235, 1e-12);
    EXPECT_NEAR(point->geometricField, 4.8248136, 1e-6);
    EXPECT_NEAR(point->TARd0, 0.60, 1e-12);
}

TEST_F(SectorIntegrationTest, CircularBlockOnTheRasterGivesTheSARAtItsRadius)
{
    // An aperture of radius 3 cm round the prescription point in a 10 x 10 field, SSD at the
    // isocentre distance, depth and physical depth 10: the backscatter radius at the skin is
    // 3 (k = 1), BSFsum = 1.025; the SAR radius at the depth of the point is 3 x 110 / 100 =
    // 3.3, SARsum = SAR(10, 3.3) = 0.10 + 0.65 x 0.06 = 0.139; TARd0 = 0.60; to the raster's
    // accuracy: the edge is found up to one 0.1 cm step (2 pixels) late, which moves SAR by at
    // most 0.03 x 0.11 and the backscatter by 0.005 x 0.1.
    SetCircularBlock(0, 0, 3.0);
    field->block->enable = true;
    field->block->effFieldMode = 1;
    DrawField(field);
    const BlockClass &b = *field->block;
    EXPECT_TRUE(field->xStart);
    EXPECT_NEAR(b.SARsum, 0.139, 0.004);
    EXPECT_NEAR(b.BSFsum, 1.025, 0.0006);
    EXPECT_NEAR(b.TARd0, 0.60, 1e-12);
    // Open area 9 pi = 28.27 cm², D = 6: geometricField 5.36256, within a step of radius.
    EXPECT_NEAR(b.geometricField, 5.36256, 0.2);
    // Blocked: 100 - 28.27 = 71.73 % of the 100 cm² opening, to about a pixel row round the
    // circle (2 pi x 3 cm x 0.05 cm = 0.94 cm²).
    EXPECT_NEAR(b.pctBlocked, 100.0 - 9.0 * M_PI, 1.0);
    EXPECT_NEAR(b.area, 9.0 * M_PI, 0.01);
}

} // namespace

TEST_F(SectorIntegrationTest, ThePickedCandidateStaysWhileTheShapeGivesTheSameCandidates)
{
    // A TAR row at depth 10 that falls between 4 and 8 cm: 0.60, 0.75, 0.72, 0.80 over 0, 4, 8,
    // 16 cm. Hole of radius 3: target 0.60 + 0.139 = 0.739 crosses it three times:
    // 0 + (0.139 / 0.15) x 4 = 3.706667; 8 - (0.019 / 0.03) x 4 = 5.466667;
    // 8 + (0.019 / 0.08) x 8 = 9.9. The geometric field 5.36256 is nearest the second.
    beam->TAR =
        MakeTable({0, 4, 8, 16}, {5, 10}, {{0.70, 0.78, 0.84, 0.88}, {0.60, 0.75, 0.72, 0.80}});
    SetRays({3, 8}, true);
    RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
    BlockClass &b = *field->block;
    ASSERT_EQ(b.numEffFields, 3);
    EXPECT_EQ(b.fieldIndex, 1);
    EXPECT_NEAR(b.effectiveField, 5.466667, 1e-6);

    // The user picks 9.9; recomputing the same shape keeps it, to the last bit.
    b.fieldIndex = 2;
    b.effectiveField = b.effFields[2];
    RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
    EXPECT_EQ(b.fieldIndex, 2);
    EXPECT_DOUBLE_EQ(b.effectiveField, b.effFields[2]);
    EXPECT_NEAR(b.effectiveField, 9.9, 1e-9);

    // A hole of radius 2: SAR at 2.2 cm 0.106, target 0.706, one crossing at
    // (0.106 / 0.15) x 4 = 2.826667: the pick gives way to it.
    SetRays({2, 8}, true);
    RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
    ASSERT_EQ(b.numEffFields, 1);
    EXPECT_EQ(b.fieldIndex, 0);
    EXPECT_NEAR(b.effectiveField, 2.826667, 1e-6);
}

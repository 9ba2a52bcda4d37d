// Doses that must agree with each other on the bundled sample beam data (6 MV): a dose point at
// the prescription point receives the prescription, an isodose node and a dose point at the same
// place receive the same dose, a node outside the jaws receives the field's scatter alone, and
// a point under a block or beside the field gets the dose worked out by hand from the tables.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/MixedFieldDose.h"
#include "dosimetry/PointDose.h"

#include <cmath>

namespace {

constexpr double kIsocentre = 100.0; // cm, the sample linac's

class PointDoseConsistency : public SampleBeamDataTest
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (HasFatalFailure())
            return;
        linac = gMachines[0];
        const int32_t i = GetBeamIndex(linac, QStringLiteral("6 MV"));
        ASSERT_GE(i, 0);
        beam = linac->beam[size_t(i)];
    }
    // A photon field on the 6 MV beam, jaws `half` cm each side at the isocentre, 200 cGy at
    // `depth` cm on the axis, no modifiers.
    std::shared_ptr<FieldClass> Field(int32_t setupMode, double SSD, double depth, double half)
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = linac->name;
        field->beamName[0] = beam->name;
        field->setupMode = setupMode;
        field->SSD = SSD;
        field->fsMode = 0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = half;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = depth;
        field->bolus = 0.0;
        field->bufferDirty = true;
        return field;
    }

    // A drawn Cerrobend block in scatter mode; vertices cm at the isocentre.
    static void SetBlock(FieldClass &field, const std::vector<double> &x,
                         const std::vector<double> &y, int32_t mode = BlockClass::kShapeDrawn)
    {
        field.block->x = x;
        field.block->y = y;
        field.block->numPoints = int32_t(x.size());
        field.block->enable = true;
        field.block->mode = mode;
        field.block->effFieldMode = BlockClass::kEffFieldScatter;
        field.block->name = QStringLiteral("Cerrobend");
        field.block->thickness = 7.5;
        field.bufferDirty = true;
    }

    static std::shared_ptr<DosePointClass> AddPoint(FieldClass &field, double x, double y,
                                                    double depth)
    {
        auto point = std::make_shared<DosePointClass>();
        point->x = x;
        point->y = y;
        point->SSD = field.SSD;
        point->calcDepth = point->physDepth = depth;
        field.dosePoint.push_back(point);
        field.numDosePoints = int32_t(field.dosePoint.size());
        field.bufferDirty = true;
        return point;
    }

    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> beam;
};

struct RxPointCase
{
    const char *name;
    int32_t setupMode;
    double SSD;   // cm; for SAD set-ups the isocentre less the depth, as the window derives it
    double depth; // cm
    double half;  // jaws, cm each side at the isocentre
};

const RxPointCase kRxPointCases[] = {
    {"SSD80Depth5", FieldClass::kSetupSSD, 80.0, 5.0, 7.5},
    {"SSD100Depth10", FieldClass::kSetupSSD, 100.0, 10.0, 5.0},
    {"SSD120Depth20", FieldClass::kSetupSSD, 120.0, 20.0, 10.0},
    {"SSD90Depth15", FieldClass::kSetupSSD, 90.0, 15.0, 5.0},
    {"SADDepth5", FieldClass::kSetupSAD, 95.0, 5.0, 5.0},
    {"SADDepth10", FieldClass::kSetupSAD, 90.0, 10.0, 7.5},
    {"SADDepth20", FieldClass::kSetupSAD, 80.0, 20.0, 7.5},
};

class RxPointTest : public PointDoseConsistency, public ::testing::WithParamInterface<RxPointCase>
{
};

// The dose point sees what the prescription point sees (the same crossings, depths and SSD), so
// on the blocked road the MU delivers the prescription there. On the SAD road this holds because
// the sample beam's Dmax at the reference field equals its calibration depth (1.5 cm).
TEST_P(RxPointTest, DosePointAtThePrescriptionPointOfABlockedFieldReceivesThePrescription)
{
    const RxPointCase &c = GetParam();
    auto field = Field(c.setupMode, c.SSD, c.depth, c.half);
    // An L-shaped opening: the jaws less their X2, Y1 corner (block y grows toward Y1).
    const double a = c.half, b = 0.3 * c.half;
    SetBlock(*field, {-a, a, a, b, b, -a}, {-a, -a, b, b, a, a});
    auto point = AddPoint(*field, 0.0, 0.0, c.depth);
    FieldResult res = CalcMU(field, linac, beam);
    const double mu = res.MU;
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*field));
    ASSERT_GT(mu, 0.0);
    EXPECT_FALSE(point->underBlock);
    EXPECT_NEAR(point->dose, field->RxDose, 0.0005 * field->RxDose);
}

INSTANTIATE_TEST_SUITE_P(PointDoseConsistency, RxPointTest, ::testing::ValuesIn(kRxPointCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct SamePlaceCase
{
    const char *name;
    double SSD;   // cm
    bool blocked; // the opening less its X2 side beyond 0.4 of the jaw
    double xNode; // cm across the beam in the plane of the node
    double depth; // cm
    bool expectUnderBlock;
};

// Nodes of the fine cross-plane grid (0.5 cm steps): on the axis, off it in the open field, and
// under the block.
const SamePlaceCase kSamePlaceCases[] = {
    {"OpenOnAxis", 100.0, false, 0.0, 10.0, false},
    {"OpenOffAxisLongSSD", 120.0, false, 3.5, 5.0, false},
    {"OpenOffAxisShortSSD", 80.0, false, -4.0, 15.0, false},
    {"BlockedOnAxis", 90.0, true, 0.0, 10.0, false},
    {"BlockedOffAxisOpen", 110.0, true, -3.0, 20.0, false},
    {"UnderTheBlock", 100.0, true, 5.0, 8.0, true},
};

class SamePlaceTest : public PointDoseConsistency,
                      public ::testing::WithParamInterface<SamePlaceCase>
{
};

TEST_P(SamePlaceTest, IsodoseNodeAndDosePointAtTheSamePlaceReceiveTheSameDose)
{
    const SamePlaceCase &c = GetParam();
    auto field = Field(FieldClass::kSetupSSD, c.SSD, 10.0, 5.0);
    if (c.blocked) {
        const double a = 5.0, b = 0.4 * 5.0;
        SetBlock(*field, {-a, b, b, -a}, {-a, -a, a, a});
    }
    // The node's place projected along its ray to the isocentre plane, where points are placed.
    const double x = c.xNode * kIsocentre / (c.SSD + c.depth);
    auto point = AddPoint(*field, x, 0.0, c.depth);
    field->plotMode = kPlotCrossPlane;
    field->matrixHiRes = true;
    ASSERT_EQ(CalcDoseMatrix(field, linac, beam), DoseMatrixOutcome::Computed);
    // The matrix ran CalcMU with the point in the field: the point holds its dose.
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    const auto i = size_t(std::lround((c.xNode + kMatrixHalfWidth) / kFineMatrixStep));
    const auto j = size_t(std::lround(c.depth / kFineMatrixStep));
    ASSERT_DOUBLE_EQ(field->XMatrix[i], c.xNode);
    ASSERT_DOUBLE_EQ(-field->YMatrix[j], c.depth);
    EXPECT_EQ(point->underBlock, c.expectUnderBlock);
    const double node = field->DoseMatrix[i][j];
    ASSERT_GT(point->dose, 0.0);
    EXPECT_NEAR(node, point->dose, 0.0005 * point->dose);
}

INSTANTIATE_TEST_SUITE_P(PointDoseConsistency, SamePlaceTest, ::testing::ValuesIn(kSamePlaceCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct BeamsEyeViewCase
{
    const char *name;
    int32_t setupMode;
    double SSD;       // cm
    int32_t RxMode;   // at the entered depths, or at Dmax
    double physDepth; // cm below the skin
    double calcDepth; // cm
    double bolus;     // cm
};

// Prescription points whose depth of the table look-ups is not their place: a calculation
// depth other than the physical depth (tissue lighter or denser than water above the point),
// and a Dmax prescription under bolus, whose point lies Dmax less the bolus below the skin.
const BeamsEyeViewCase kBeamsEyeViewCases[] = {
    {"SSDCalcShallower", FieldClass::kSetupSSD, 100.0, FieldClass::kRxAtDepth, 10.0, 8.0, 0.0},
    {"SSDCalcDeeper", FieldClass::kSetupSSD, 90.0, FieldClass::kRxAtDepth, 8.0, 11.0, 0.0},
    {"SSDCalcShallowerBolus", FieldClass::kSetupSSD, 100.0, FieldClass::kRxAtDepth, 10.0, 8.0, 1.0},
    {"SADCalcShallower", FieldClass::kSetupSAD, 90.0, FieldClass::kRxAtDepth, 10.0, 8.0, 0.0},
    {"SADCalcDeeper", FieldClass::kSetupSAD, 85.0, FieldClass::kRxAtDepth, 15.0, 18.0, 0.0},
    {"SSDDmaxUnderBolus", FieldClass::kSetupSSD, 100.0, FieldClass::kRxAtDmax, 10.0, 10.0, 1.0},
};

class BeamsEyeViewTest : public PointDoseConsistency,
                         public ::testing::WithParamInterface<BeamsEyeViewCase>
{
};

// The beam's-eye view lies at the prescription point: its node there, on the axis, reads what a
// dose point with the prescription point's two depths reads, the prescribed dose on the
// blocked road.
TEST_P(BeamsEyeViewTest, NodeAtThePrescriptionPointReceivesThePrescription)
{
    const BeamsEyeViewCase &c = GetParam();
    auto field = Field(c.setupMode, c.SSD, c.physDepth, 7.5);
    field->RxMode = c.RxMode;
    field->calcDepth = c.calcDepth;
    field->bolus = c.bolus;
    const double a = 7.5, b = 0.3 * 7.5;
    SetBlock(*field, {-a, a, a, b, b, -a}, {-a, -a, b, b, a, a});
    // The prescription point's depths below the skin: at Dmax (1.5 cm for 6 MV) less the bolus.
    const bool atDmax = c.RxMode == FieldClass::kRxAtDmax;
    auto point = AddPoint(*field, 0.0, 0.0, atDmax ? 1.5 - c.bolus : c.physDepth);
    point->calcDepth = atDmax ? 1.5 - c.bolus : c.calcDepth;
    field->plotMode = kPlotBEV;
    field->matrixHiRes = false;
    ASSERT_EQ(CalcDoseMatrix(field, linac, beam), DoseMatrixOutcome::Computed);
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*field));
    const auto i = size_t(field->matrixH / 2), j = size_t(field->matrixV / 2);
    ASSERT_EQ(field->XMatrix[i], 0.0);
    ASSERT_EQ(field->YMatrix[j], 0.0);
    const double node = field->DoseMatrix[i][j];
    EXPECT_NEAR(point->dose, field->RxDose, 0.0005 * field->RxDose);
    EXPECT_NEAR(node, point->dose, 0.0005 * point->dose);
    EXPECT_NEAR(node, field->RxDose, 0.0005 * field->RxDose);
}

INSTANTIATE_TEST_SUITE_P(PointDoseConsistency, BeamsEyeViewTest,
                         ::testing::ValuesIn(kBeamsEyeViewCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct SADBolusCase
{
    const char *name;
    double depth;              // cm below the skin
    double bolus;              // cm
    double offAxisX, offAxisY; // cm at the isocentre
};

// Far off the axis and shallow, where the sample profiles fall fastest with depth (about 0.1 %
// per cm at 14 cm off the axis between 5 and 10 cm deep): reading them at the depth without the
// bolus gave the dose point 0.1 to 0.2 % more than the prescription.
const SADBolusCase kSADBolusCases[] = {
    {"Bolus1OffX", 5.0, 1.0, 16.0, 0.0},
    {"Bolus2OffXY", 5.0, 2.0, 12.0, 8.0},
    {"Bolus15OffX1Y1", 8.0, 1.5, -14.0, -5.0},
};

class SADBolusOffAxisTest : public PointDoseConsistency,
                            public ::testing::WithParamInterface<SADBolusCase>
{
};

// An SAD set-up under bolus with the prescription point off the axis, on the blocked road: the
// MU reads the off-axis ratio at depth + bolus, as the open road does, and so does a dose point
// at the prescription point, which therefore receives the prescription.
TEST_P(SADBolusOffAxisTest, DosePointAtTheOffAxisPrescriptionPointReceivesThePrescription)
{
    const SADBolusCase &c = GetParam();
    auto field = Field(FieldClass::kSetupSAD, kIsocentre - c.depth, c.depth, 18.0);
    field->bolus = c.bolus;
    field->axisMode = FieldClass::kAxisOffAxis;
    field->RxOffAxisX = c.offAxisX;
    field->RxOffAxisY = c.offAxisY;
    // The jaws less their X2, Y1 corner; the prescription point lies toward Y2 or X1 of it.
    const double a = 18.0, b = 0.3 * 18.0;
    SetBlock(*field, {-a, a, a, b, b, -a}, {-a, -a, b, b, a, a});
    auto point = AddPoint(*field, c.offAxisX, c.offAxisY, c.depth);
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*field));
    EXPECT_FALSE(point->underBlock);
    EXPECT_NEAR(point->dose, field->RxDose, 0.0005 * field->RxDose);
}

INSTANTIATE_TEST_SUITE_P(PointDoseConsistency, SADBolusOffAxisTest,
                         ::testing::ValuesIn(kSADBolusCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- The depth-dose graph against dose points on the axis ----
//
// A 10 x 10 cm field (jaws at the isocentre), 200 cGy at 10 cm on the axis, MU from the
// calculation. On an SAD set-up the skin lies at the isocentre I less 10 cm, so a point at depth
// d lies SSD + d from the source, not at the isocentre: the share carries (I / (SSD + d))^2
// beside the fixed SADFactor, as a dose point's distance factors do (both reach ((calibssd +
// Dmax) / (SSD + d))^2, Dmax being the calibration depth in the sample data). Without it the
// 6 MV graph at 2 cm read 15 % below the dose and at 20 cm 21 % above it; cobalt-60 (I = 80 cm)
// 27 % above at 20 cm. The SSD set-ups (at the calibration SSD) are as they were.
//
// The open share by hand. SAD: the MU cancels all but the depth terms,
//   share = 200 x TMR(d, s_d) x Sp(s_d) / (TMR(10, 10) x Sp(10)) x ((SSD + 10) / (SSD + d))^2,
// s_d = 10 x (SSD + d) / I the field at the depth. SSD: F = 1 and the SSD factor 1 at the
// calibration SSD, so share = 200 x PDD(d, 10) / PDD(10, 10). Tables linear between rows and
// columns; Sp from the relSp row. The tables the files do not give are derived cell by cell
// (f = calibssd, dm = Dmax of the column's field):
//   6 MV (PDD data): TMR(d, s) = PDD(d, s0) / 100 x ((f + d) / (f + dm(s0)))^2 x Sp(sm) / Sp(s),
//     s0 = s f / (f + d), sm = s0 (f + dm(s0)) / f;
//   18 MV (TMR data): PDD(d, s) = 100 x TMR(d, sd) x Sp(sd) / Sp(sdm) x ((f + dm) / (f + d))^2,
//     sd = s (f + d) / f, sdm = s (f + dm) / f;
//   Co-60 (TAR data): TMR(d, s) = TAR(d, s) / (refSp x Sp(s)), then its PDD as for 18 MV.
// 6 MV, SSD 90: TMR(10, 10) = 0.773323.
//   d  2: TMR(2, 9.2) 0.992662, Sp 0.998000, (100 / 92)^2: 302.7090
//   d  5: TMR(5, 9.5) 0.917087, Sp 0.998750, (100 / 95)^2: 262.4758
//   d 15: TMR(15, 10.5) 0.649781, Sp 1.001075, (100 / 105)^2: 152.5894
//   d 20: TMR(20, 11) 0.547082, Sp 1.002150, (100 / 110)^2: 117.1843
//   SSD 100: PDD(10, 10) 66.50; PDD 98.38, 86.14, (54.03 + 48.76) / 2 = 51.395, 39.85:
//   295.8797, 259.0677, 154.5714, 119.8496.
// 18 MV, SSD 90: TMR(10, 10) = 0.8969.
//   d  2: TMR(2, 9.2) 0.96794, Sp 0.99872: 254.6845
//   d  5: TMR(5, 9.5) 0.9838, Sp 0.9992: 242.8835
//   d 15: TMR(15, 10.5) = (0.8199 + 0.782025) / 2 = 0.800963 (rows 14 and 16 at 10.5), Sp
//     1.0007: 162.1151
//   d 20: TMR(20, 11) 0.71315, Sp 1.0014: 131.6101
//   SSD 100 (dm(10) = 3.0): PDD(10, 10) 78.9653; PDD 98.9525, 94.7906, 64.7417, 53.0383:
//   250.6228, 240.0818, 163.9752, 134.3331.
// Co-60, SSD 70 (I = 80): TMR(10, 10) = 0.7157 / 1.0386 = 0.689101.
//   d  2: TMR(2, 9) 0.968377, Sp 0.997350, (80 / 72)^2: 346.0623
//   d  5: TMR(5, 9.375) 0.863519, Sp 0.998344, (80 / 75)^2: 284.6800
//   d 15: TMR(15, 10.625) 0.548719, Sp 1.001437, (80 / 85)^2: 141.2744
//   d 20: TMR(20, 11.25) 0.437766, Sp 1.002875, (80 / 90)^2: 100.6771
//   SSD 80 (dm 0.5): PDD(10, 10) 55.9683; PDD 93.7468, 78.2050, 40.2954, 29.0851:
//   334.9996, 279.4618, 143.9937, 103.9343.
struct GraphShareCase
{
    const char *name;
    const char *beam;
    int32_t setupMode;
    double depth;     // cm below the skin
    double openShare; // cGy, by hand above
};

const GraphShareCase kGraphShareCases[] = {
    {"6MVSAD2", "6 MV", FieldClass::kSetupSAD, 2.0, 302.7090},
    {"6MVSAD5", "6 MV", FieldClass::kSetupSAD, 5.0, 262.4758},
    {"6MVSAD15", "6 MV", FieldClass::kSetupSAD, 15.0, 152.5894},
    {"6MVSAD20", "6 MV", FieldClass::kSetupSAD, 20.0, 117.1843},
    {"6MVSSD2", "6 MV", FieldClass::kSetupSSD, 2.0, 295.8797},
    {"6MVSSD5", "6 MV", FieldClass::kSetupSSD, 5.0, 259.0677},
    {"6MVSSD15", "6 MV", FieldClass::kSetupSSD, 15.0, 154.5714},
    {"6MVSSD20", "6 MV", FieldClass::kSetupSSD, 20.0, 119.8496},
    {"18MVSAD2", "18 MV", FieldClass::kSetupSAD, 2.0, 254.6845},
    {"18MVSAD5", "18 MV", FieldClass::kSetupSAD, 5.0, 242.8835},
    {"18MVSAD15", "18 MV", FieldClass::kSetupSAD, 15.0, 162.1151},
    {"18MVSAD20", "18 MV", FieldClass::kSetupSAD, 20.0, 131.6101},
    {"18MVSSD2", "18 MV", FieldClass::kSetupSSD, 2.0, 250.6228},
    {"18MVSSD5", "18 MV", FieldClass::kSetupSSD, 5.0, 240.0818},
    {"18MVSSD15", "18 MV", FieldClass::kSetupSSD, 15.0, 163.9752},
    {"18MVSSD20", "18 MV", FieldClass::kSetupSSD, 20.0, 134.3331},
    {"Co60SAD2", "Co-60", FieldClass::kSetupSAD, 2.0, 346.0623},
    {"Co60SAD5", "Co-60", FieldClass::kSetupSAD, 5.0, 284.6800},
    {"Co60SAD15", "Co-60", FieldClass::kSetupSAD, 15.0, 141.2744},
    {"Co60SAD20", "Co-60", FieldClass::kSetupSAD, 20.0, 100.6771},
    {"Co60SSD2", "Co-60", FieldClass::kSetupSSD, 2.0, 334.9996},
    {"Co60SSD5", "Co-60", FieldClass::kSetupSSD, 5.0, 279.4618},
    {"Co60SSD15", "Co-60", FieldClass::kSetupSSD, 15.0, 143.9937},
    {"Co60SSD20", "Co-60", FieldClass::kSetupSSD, 20.0, 103.9343},
};

class GraphShareTest : public PointDoseConsistency,
                       public ::testing::WithParamInterface<GraphShareCase>
{
protected:
    // The field on the named beam of whichever sample unit holds it.
    std::shared_ptr<FieldClass> FieldOn(const GraphShareCase &c)
    {
        for (const auto &unit : gMachines) {
            const int32_t i = GetBeamIndex(unit, QString::fromLatin1(c.beam));
            if (i >= 0) {
                linac = unit;
                beam = unit->beam[size_t(i)];
            }
        }
        EXPECT_EQ(beam->name, QString::fromLatin1(c.beam));
        const double iso = beam->isocenter; // cm from the source
        return Field(c.setupMode, c.setupMode == FieldClass::kSetupSAD ? iso - 10.0 : iso, 10.0,
                     5.0);
    }
};

// An outline 1 cm inside the jaws on the scatter road: the share at d and a dose point on the
// axis at d are the same place, so the same dose within 0.05 %.
TEST_P(GraphShareTest, BlockedShareAtEachDepthIsTheDoseOfAPointThere)
{
    const GraphShareCase &c = GetParam();
    auto field = FieldOn(c);
    SetBlock(*field, {-4.0, 4.0, 4.0, -4.0}, {-4.0, -4.0, 4.0, 4.0});
    auto point = AddPoint(*field, 0.0, 0.0, c.depth);
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*field));
    field->MU = res.MU;
    ASSERT_GT(point->dose, 0.0);
    EXPECT_NEAR(GetMixedRxPDose(field, beam, c.depth, c.depth), point->dose, 0.0005 * point->dose);
    // The prescription depth keeps the prescribed dose: no MU moves.
    EXPECT_NEAR(GetMixedRxPDose(field, beam, 10.0, 10.0), field->RxDose, 0.0005 * field->RxDose);
}

TEST_P(GraphShareTest, OpenShareAtEachDepthIsTheHandValue)
{
    const GraphShareCase &c = GetParam();
    auto field = FieldOn(c);
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    field->MU = res.MU;
    EXPECT_NEAR(GetMixedRxPDose(field, beam, c.depth, c.depth), c.openShare, 0.00005 * c.openShare);
    EXPECT_NEAR(GetMixedRxPDose(field, beam, 10.0, 10.0), field->RxDose, 1e-9 * field->RxDose);
}

INSTANTIATE_TEST_SUITE_P(PointDoseConsistency, GraphShareTest,
                         ::testing::ValuesIn(kGraphShareCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Jaws 5/5/5/5 with an MLC outline of +-10 cm: the open area is the jaws' 10 x 10 square, so the
// outline blocks nothing inside it and the field takes the open road. By hand (the open SSD
// field of the sample linac): PDD(10 cm, 10 x 10) = 66.50 %, Sc = Sp = 1, F = 1, SSD factor 1:
// MU = 200 / 0.6650 = 300.7519.
TEST_F(PointDoseConsistency, OutlineLargerThanTheJawsOpensNothingBeyondThem)
{
    auto field = Field(FieldClass::kSetupSSD, 100.0, 10.0, 5.0);
    SetBlock(*field, {-10, 10, 10, -10}, {-10, -10, 10, 10}, BlockClass::kShapeMLC);
    FieldResult res = CalcMU(field, linac, beam);
    const double mu = res.MU;
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
    EXPECT_FALSE(TakesBlockedRoad(*field));
    EXPECT_NEAR(mu, 300.7519, 1e-3);

    field->plotMode = kPlotCrossPlane;
    field->matrixHiRes = true;
    ASSERT_EQ(CalcDoseMatrix(field, linac, beam), DoseMatrixOutcome::Computed);
    // The same jaws without an outline: the same raster, so the same dose at every node.
    auto open = Field(FieldClass::kSetupSSD, 100.0, 10.0, 5.0);
    open->plotMode = kPlotCrossPlane;
    open->matrixHiRes = true;
    ASSERT_EQ(CalcDoseMatrix(open, linac, beam), DoseMatrixOutcome::Computed);
    const int32_t axis = field->matrixH / 2;
    ASSERT_EQ(field->XMatrix[size_t(axis)], 0.0);
    // Every node inside the jaws at depth gets dose; a node whose ray meets the isocentre plane
    // beyond the jaw edge gets the scatter of the field alone, no primary: a share of the axis
    // dose at its depth, never the open field's. Within the rays' first step (0.1 cm, two
    // pixels of the raster) of the edge a node is left out.
    int outside = 0, inside = 0;
    for (int32_t j = 1; j <= field->matrixV; ++j) {
        const double depth = -field->YMatrix[size_t(j)];
        const double onAxis = field->DoseMatrix[size_t(axis)][size_t(j)];
        for (int32_t i = 0; i <= field->matrixH; ++i) {
            const double xIso = field->XMatrix[size_t(i)] * kIsocentre / (100.0 + depth);
            const double dose = field->DoseMatrix[size_t(i)][size_t(j)];
            EXPECT_EQ(dose, open->DoseMatrix[size_t(i)][size_t(j)])
                << "x " << field->XMatrix[size_t(i)] << " depth " << depth;
            if (std::abs(xIso) > 5.0 + 0.15) {
                ++outside;
                EXPECT_GT(dose, 0.0) << "x " << field->XMatrix[size_t(i)] << " depth " << depth;
                EXPECT_LT(dose, 0.3 * onAxis)
                    << "x " << field->XMatrix[size_t(i)] << " depth " << depth;
            } else if (std::abs(xIso) < 5.0 - 0.15) {
                ++inside;
                EXPECT_GT(dose, 0.0) << "x " << field->XMatrix[size_t(i)] << " depth " << depth;
            }
        }
    }
    EXPECT_GT(inside, 0) << "no node lies inside the jaws";
    EXPECT_GT(outside, 0) << "no node lies beyond the jaws";
}

// The same opening reached by an outline that passes the Y jaws and by the outline clipped to
// them by hand: the same raster, so the same MU to the bit. A crossing beyond the jaw edge must
// not add scatter.
TEST_F(PointDoseConsistency, OutlinePastTheYJawsGivesTheMUOfTheClippedOutline)
{
    auto past = Field(FieldClass::kSetupSSD, 100.0, 10.0, 5.0);
    SetBlock(*past, {-3, 3, 3, -3}, {-10, -10, 10, 10}, BlockClass::kShapeMLC);
    auto clipped = Field(FieldClass::kSetupSSD, 100.0, 10.0, 5.0);
    SetBlock(*clipped, {-3, 3, 3, -3}, {-5, -5, 5, 5}, BlockClass::kShapeMLC);
    const FieldResult pastResult = CalcMU(past, linac, beam);
    const double muPast = pastResult.MU;
    ASSERT_TRUE(pastResult.valid) << pastResult.warnings.join('\n').toStdString();
    const FieldResult clippedResult = CalcMU(clipped, linac, beam);
    const double muClipped = clippedResult.MU;
    ASSERT_TRUE(clippedResult.valid) << clippedResult.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*past));
    EXPECT_DOUBLE_EQ(past->block->pctBlocked, clipped->block->pctBlocked);
    EXPECT_DOUBLE_EQ(muPast, muClipped);
}

// ---- Points under a block and beside the field, worked by hand ----
//
// Hand working from the sample 6 MV tables as the loader derives them (PDD data: TMR, then TAR
// = BSF x TMR, SAR = TAR less the zero-field TAR), depth 10 cm (row 14): TAR(10, 0) =
// 0.674638; SAR(10, r) at the radii r = s / sqrt(pi) of the field sizes s = 4, 5, 6, 8, 10, 12,
// 15, 20, 25 cm: 0.060904, 0.074687, 0.086813, 0.107837, 0.125829, 0.140758, 0.157948,
// 0.177412, 0.190002 (0 at r = 0), linear between. Each sum below is the mean over the 72 rays
// (every 5 degrees) of the SAR differences over the stretches of the ray, with the crossings
// of each ray with the jaw and block edges worked out exactly (not on pixels), the SAR read
// at radius x (100 + 10) / 100 = 1.1 (the plane of the point).

// 6 MV, SSD 100, 200 cGy at 10 cm on the axis, an opening of 6 x 6 cm round the axis in
// Cerrobend 7.5 cm everywhere else within the jaws. Cerrobend transmission: HVL 1.3 cm,
// T = exp(-0.693 / 1.3 / 1.21 x 7.5) = 0.0367287, so T x TAR(10, 0) = 0.024779.
// Prescription point (0, 0), scatter road: every ray is open from the point to the opening's
// edge (3 / |cos| or 3 / |sin|): S_rx = 0.092740. The MU gives the prescription there:
// MU x (0.674638 + 0.092740) x q^2 / refSp = 200 (the factors F, Sc, SSD factor are 1), so a
// point at 10 cm receives
//   dose = 200 x OAR x (T x TAR(10, 0) + S_open + T x (S_first + S_blocked)) / 0.767378
// where S_first is the stretch from the point to its first crossing (under the block), S_open
// the open stretches (the rays toward the opening), S_blocked the blocked stretches after them.
// Multiplying the whole dose by T, as if the open scatter passed the block, gives
// 200 x OAR x T x (0.674638 + S_open) / 0.767378 instead.
struct UnderBlockCase
{
    const char *name;
    double half;      // jaws, cm each side at the isocentre
    double x;         // the point, cm at the isocentre (y = 0)
    double dose;      // by hand, cGy
    double tolerance; // relative
};

const UnderBlockCase kUnderBlockCases[] = {
    // Jaws 20 x 20, point (6, 0), 3 cm from the opening: S_first = 0.138589, S_open =
    // 0.014242, S_blocked = 0.012574; OAR(6 cm at 10 cm) = 1.007. dose = 200 x 1.007 x
    // (0.024779 + 0.014242 + T x 0.151163) / 0.767378 = 200 x 1.007 x (0.024779 + 0.014242 +
    // 0.005552) / 0.767378 = 11.698 cGy (T x whole dose: 6.64 cGy).
    {"ThreeCentimetresFromTheOpening", 10.0, 6.0, 11.698, 0.01},
    // Jaws 10 x 10, point (4, 0), 1 cm from the opening: S_first = 0.058683, S_open =
    // 0.032712, S_blocked = 0.012800; OAR(4 cm) = 1.004. dose = 200 x 1.004 x (0.024779 +
    // 0.032712 + 0.002625) / 0.767378 = 15.731 cGy (T x whole dose: 6.80 cGy). The rays find
    // each edge at the first pixel beyond it, in steps of 0.1 cm, so the raster's stretches
    // run up to 0.1 cm beyond the exact edges: here the opening seems to begin that much
    // farther from the point, where the scatter-air ratio rises fastest, and the open scatter
    // comes out 1.7 % low (the prescription point's 1.1 % high): 1.1 % in all, hence 1.5 %.
    {"OneCentimetreFromTheOpening", 5.0, 4.0, 15.731, 0.015},
};

class UnderBlockOnSampleData : public PointDoseConsistency,
                               public ::testing::WithParamInterface<UnderBlockCase>
{
};

TEST_P(UnderBlockOnSampleData, PointUnderABlockGetsTheOpenScatterUnattenuated)
{
    const UnderBlockCase &c = GetParam();
    auto field = Field(FieldClass::kSetupSSD, 100.0, 10.0, c.half);
    SetBlock(*field, {-3, 3, 3, -3}, {-3, -3, 3, 3});
    auto under = AddPoint(*field, c.x, 0.0, 10.0);
    auto open = AddPoint(*field, 1.0, -1.5, 10.0);
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*field));
    EXPECT_TRUE(under->underBlock);
    EXPECT_FALSE(DosePointOutsideField(*under));
    EXPECT_NEAR(under->dose, c.dose, c.tolerance * c.dose);
    EXPECT_NEAR(under->TARd0, 0.674638, 1e-6);
    EXPECT_TRUE(under->outOfData.isEmpty()) << under->outOfData.join(' ').toStdString();

    // The MU and a point in the opening do not depend on the block's material: the same to
    // the bit with lead 2 cm, with a material whose transmission is unknown (0) and with
    // Cerrobend of thickness 0; the point under the block follows its transmission.
    const double mu = res.MU;
    const double openDose = open->dose;
    const double underDose = under->dose;
    const std::pair<const char *, double> materials[] = {
        {"Lead", 2.0}, {"Tungsten", 7.5}, {"Cerrobend", 0.0}};
    for (const auto &[material, thickness] : materials) {
        field->block->name = QString::fromUtf8(material);
        field->block->thickness = thickness;
        const FieldResult again = CalcMU(field, linac, beam);
        EXPECT_EQ(again.MU, mu) << material;
        EXPECT_EQ(open->dose, openDose) << material;
        EXPECT_NE(under->dose, underDose) << material;
    }
}

INSTANTIATE_TEST_SUITE_P(PointDoseConsistency, UnderBlockOnSampleData,
                         ::testing::ValuesIn(kUnderBlockCases),
                         [](const auto &info) { return std::string(info.param.name); });

// 6 MV, SSD 100, open field 12 x 12, 200 cGy at 10 cm. Open-road MU from the tables:
// PDD(10, 12) = 67.39 %, Sc(12) = relSpSc / relSp = 1.0170 / 1.0043 = 1.012646, Sp(12) =
// 1.0043: MU = 200 / (0.6739 x 1.012646 x 1.0043) = 291.819.
// Point (8, 0) at 10 cm, 2 cm beyond the X2 jaw: no primary; the rays toward X1 cross the field
// from x = 6 to where they leave it (x = -6 or y = +-6): S_open = 0.037272. OAR(8 cm at 10 cm)
// = 1.010; q^2 = (101.5 / 110)^2 = 0.851426; refSp 1.0351.
// dose = MU x S_open x q^2 / refSp x Sc x OAR = 291.819 x 0.037272 x 0.851426 / 1.0351 x
//        1.012646 x 1.010 = 9.150 cGy (4.6 % of the prescription; 0 before the point's rays
// crossed in from beyond the jaws).
TEST_F(PointDoseConsistency, PointBesideTheFieldGetsTheScatterOfTheField)
{
    auto field = Field(FieldClass::kSetupSSD, 100.0, 10.0, 6.0);
    auto beside = AddPoint(*field, 8.0, 0.0, 10.0);
    const FieldResult res = CalcMU(field, linac, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_NEAR(res.MU, 291.819, 1e-3);
    EXPECT_TRUE(DosePointOutsideField(*beside));
    EXPECT_EQ(beside->TARd0, 0.0);
    EXPECT_NEAR(beside->SARsum, 0.037272, 0.02 * 0.037272);
    EXPECT_NEAR(beside->dose, 9.150, 0.02 * 9.150);
    EXPECT_TRUE(beside->outOfData.isEmpty()) << beside->outOfData.join(' ').toStdString();
}

} // namespace

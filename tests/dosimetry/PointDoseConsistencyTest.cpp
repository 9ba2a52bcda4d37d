// Doses that must agree with each other on the bundled sample beam data (6 MV): a dose point at
// the prescription point receives the prescription, an isodose node and a dose point at the same
// place receive the same dose, and nothing reaches a node outside the jaws.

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
    // Every node whose ray meets the isocentre plane beyond the jaw edge gets nothing; every
    // node inside the jaws at depth gets dose. Within the rays' first step (0.1 cm, two pixels
    // of the raster) of the edge, a node outside still sees the open field through the MLC's
    // transmission: those are left out.
    for (int32_t j = 1; j <= field->matrixV; ++j) {
        const double depth = -field->YMatrix[size_t(j)];
        for (int32_t i = 0; i <= field->matrixH; ++i) {
            const double xIso = field->XMatrix[size_t(i)] * kIsocentre / (100.0 + depth);
            const double dose = field->DoseMatrix[size_t(i)][size_t(j)];
            if (std::abs(xIso) > 5.0 + 0.15) {
                EXPECT_EQ(dose, 0.0) << "x " << field->XMatrix[size_t(i)] << " depth " << depth;
            } else if (std::abs(xIso) < 5.0 - 0.15) {
                EXPECT_GT(dose, 0.0) << "x " << field->XMatrix[size_t(i)] << " depth " << depth;
            }
        }
    }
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

} // namespace

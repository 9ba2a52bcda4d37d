// Bolus on SSD set-ups, on the bundled sample beam data (6 MV and cobalt-60): the typed SSD
// reaches the bolus surface, and the open road, the blocked road, a dose point and an isodose
// node all put the point at SSD + bolus + depth from the source, so they agree with bolus as
// they do without it.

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

class SSDBolusConsistency : public SampleBeamDataTest
{
protected:
    // The beam `beamName` of sample unit `machine` (0 the linac, 1 the cobalt unit).
    bool Use(size_t machine, const char *beamName)
    {
        if (machine >= gMachines.size())
            return false;
        unit = gMachines[machine];
        const int32_t i = GetBeamIndex(unit, QString::fromLatin1(beamName));
        if (i < 0)
            return false;
        beam = unit->beam[size_t(i)];
        return true;
    }

    // An SSD field at `SSD` (0: the beam's calibration SSD), jaws 5 cm each side at the
    // isocentre, 200 cGy at `depth` cm below the skin on the axis under `bolus` cm of bolus.
    std::shared_ptr<FieldClass> Field(double bolus, double SSD = 0.0, double depth = 10.0)
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = unit->name;
        field->beamName[0] = beam->name;
        field->setupMode = FieldClass::kSetupSSD;
        field->SSD = SSD > 0.0 ? SSD : beam->calibssd;
        field->fsMode = 0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = depth;
        field->bolus = bolus;
        field->bufferDirty = true;
        return field;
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

    // A Cerrobend outline in scatter mode, `inset` cm inside the jaws on every side.
    static void SetInsetBlock(FieldClass &field, double inset)
    {
        const double a = 5.0 - inset;
        field.block->x = {-a, a, a, -a};
        field.block->y = {-a, -a, a, a};
        field.block->numPoints = 4;
        field.block->enable = true;
        field.block->mode = BlockClass::kShapeDrawn;
        field.block->effFieldMode = BlockClass::kEffFieldScatter;
        field.block->name = QStringLiteral("Cerrobend");
        field.block->thickness = 7.5;
        field.bufferDirty = true;
    }

    struct Doses
    {
        double MU = 0.0;
        double pointDose = 0.0; // cGy at the prescription point
    };

    // The MU of the field and the dose its dose point at the prescription point receives.
    Doses Calculate(const std::shared_ptr<FieldClass> &field)
    {
        auto point =
            AddPoint(*field, field->axisMode == FieldClass::kAxisOffAxis ? field->RxOffAxisX : 0.0,
                     0.0, field->physDepth);
        const FieldResult res = CalcMU(field, unit, beam);
        EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
        EXPECT_FALSE(point->underBlock);
        return {res.MU, point->dose};
    }

    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
};

struct BolusCase
{
    const char *name;
    size_t machine;
    const char *beam;
    double bolus; // cm
};

const BolusCase kBolusCases[] = {
    {"Linac6MVNoBolus", 0, "6 MV", 0.0},  {"Linac6MVBolus05", 0, "6 MV", 0.5},
    {"Linac6MVBolus1", 0, "6 MV", 1.0},   {"Linac6MVBolus2", 0, "6 MV", 2.0},
    {"Cobalt60NoBolus", 1, "Co-60", 0.0}, {"Cobalt60Bolus05", 1, "Co-60", 0.5},
    {"Cobalt60Bolus1", 1, "Co-60", 1.0},  {"Cobalt60Bolus2", 1, "Co-60", 2.0},
};

class SSDBolusTest : public SSDBolusConsistency, public ::testing::WithParamInterface<BolusCase>
{
};

// The outline 0.05 cm inside the jaws blocks a thin rim: the blocked road's MU must stay within
// 0.5 % of the open road's, as without bolus. With the skin at the SSD the blocked road read the
// point 1 cm nearer the source per cm of bolus, 1.4 % low for 1 cm of 6 MV.
TEST_P(SSDBolusTest, BlockedRoadAgreesWithTheOpenRoad)
{
    const BolusCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    const Doses open = Calculate(Field(c.bolus));
    auto blocked = Field(c.bolus);
    SetInsetBlock(*blocked, 0.05);
    const Doses inset = Calculate(blocked);
    ASSERT_TRUE(TakesBlockedRoad(*blocked));
    ASSERT_GT(open.MU, 0.0);
    EXPECT_NEAR(inset.MU / open.MU, 1.0, 0.005) << inset.MU << " " << open.MU;
    // The blocked road's own dose point at its prescription point receives the prescription.
    EXPECT_NEAR(inset.pointDose, 200.0, 0.0005 * 200.0);
}

// At the calibration SSD the F factor is 1 on every road, so a point under b cm of bolus at
// depth d lies where a point at depth d + b without bolus lies: the same distance from the
// source, the same tables at the same depth, the same off-axis profile. Every road must give
// both the same MU and the same dose, so a dose point at the prescription point misses the
// prescription by what it misses it without bolus. With the skin at the SSD the dose point of 1
// cm of 6 MV bolus received 202.89 cGy (+1.44 %).
TEST_P(SSDBolusTest, BolusCountsAsTissueAboveTheSkin)
{
    const BolusCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    for (const double offAxis : {0.0, 3.0}) {
        for (const bool blocked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "off axis " << offAxis << " blocked " << blocked);
            const auto make = [&](double bolus, double depth) {
                auto field = Field(bolus, 0.0, depth);
                if (offAxis != 0.0) {
                    field->axisMode = FieldClass::kAxisOffAxis;
                    field->RxOffAxisX = offAxis;
                }
                if (blocked)
                    SetInsetBlock(*field, 0.05);
                return field;
            };
            const auto withBolus = make(c.bolus, 10.0);
            const Doses b = Calculate(withBolus);
            const auto deeper = make(0.0, 10.0 + c.bolus);
            const Doses d = Calculate(deeper);
            EXPECT_EQ(TakesBlockedRoad(*withBolus), blocked);
            EXPECT_EQ(TakesBlockedRoad(*deeper), blocked);
            ASSERT_GT(d.MU, 0.0);
            EXPECT_NEAR(b.MU / d.MU, 1.0, 1e-12) << b.MU << " " << d.MU;
            EXPECT_NEAR(b.pointDose / d.pointDose, 1.0, 1e-12) << b.pointDose << " " << d.pointDose;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SSDBolusConsistency, SSDBolusTest, ::testing::ValuesIn(kBolusCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct NodeCase
{
    const char *name;
    double SSD;   // cm, to the bolus surface
    double bolus; // cm
    double xNode; // cm across the beam in the plane of the node
    double depth; // cm below the skin
};

// Nodes of the fine cross-plane grid (0.5 cm steps) off the axis, where the projection of the
// node to the isocentre plane decides which off-axis ratio and crossings it reads.
const NodeCase kNodeCases[] = {
    {"SSD100Bolus2", 100.0, 2.0, 3.5, 5.0},
    {"SSD110Bolus1", 110.0, 1.0, -4.0, 15.0},
    {"SSD90Bolus05", 90.0, 0.5, 2.5, 10.0},
};

class SSDBolusNodeTest : public SSDBolusConsistency, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(SSDBolusNodeTest, IsodoseNodeAndDosePointAtTheSamePlaceReceiveTheSameDose)
{
    const NodeCase &c = GetParam();
    ASSERT_TRUE(Use(0, "6 MV"));
    auto field = Field(c.bolus, c.SSD);
    // The node's place projected along its ray to the isocentre plane, where points are placed:
    // the node lies at SSD + bolus + depth from the source.
    const double x = c.xNode * beam->isocenter / (c.SSD + c.bolus + c.depth);
    auto point = AddPoint(*field, x, 0.0, c.depth);
    field->plotMode = kPlotCrossPlane;
    field->matrixHiRes = true;
    ASSERT_EQ(CalcDoseMatrix(field, unit, beam), DoseMatrixOutcome::Computed);
    const FieldResult res = CalcMU(field, unit, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    const auto i = size_t(std::lround((c.xNode + kMatrixHalfWidth) / kFineMatrixStep));
    const auto j = size_t(std::lround(c.depth / kFineMatrixStep));
    ASSERT_DOUBLE_EQ(field->XMatrix[i], c.xNode);
    ASSERT_DOUBLE_EQ(-field->YMatrix[j], c.depth);
    ASSERT_GT(point->dose, 0.0);
    EXPECT_NEAR(field->DoseMatrix[i][j], point->dose, 0.0005 * point->dose);
}

INSTANTIATE_TEST_SUITE_P(SSDBolusConsistency, SSDBolusNodeTest, ::testing::ValuesIn(kNodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

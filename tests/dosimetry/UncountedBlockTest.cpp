// A field whose outline is kept but not counted ("Irreg.eq.field" off) is the open field on every
// road: its MU, its dose points (the scatter of the stretches under the outline and the
// transmission under it), its isodose nodes and its depth-dose graph, on the bundled sample
// beam data. Ticked again, the blocked numbers come back to the bit.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/MixedFieldDose.h"
#include "dosimetry/PointDose.h"

#include <cmath>

namespace {

constexpr double kIsocentre = 100.0; // cm, the sample linac's

struct UncountedCase
{
    const char *name;
    const char *beam;
    int32_t setupMode;
    double SSD;   // cm; for the SAD set-up the isocentre less the depth
    double depth; // cm of the prescription and of the points
    double half;  // jaws, cm each side at the isocentre
    // Outline (cm at the isocentre, y toward Y1), its kind and material.
    std::vector<double> x, y;
    int32_t mode;
    const char *material;
    // A point in the opening and one under the outline (cm at the isocentre).
    double openX, openY, underX, underY;
};

// The first case is the audit's: 6 MV, SSD 100, 20 x 20, 200 cGy at 10 cm, a 10 x 10 opening in
// Cerrobend 7.5, points (0, 0) and (7, 0) at 10 cm. The points of the others lie on a node of the
// fine cross-plane grid at their depth (SSD 90: x at the isocentre = x at 10 cm).
const std::vector<double> kSquare10{-5.0, 5.0, 5.0, -5.0}, kSquare10Y{-5.0, -5.0, 5.0, 5.0};
// clang-format off
const UncountedCase kCases[] = {
    {"Rect6MVSSD", "6 MV", FieldClass::kSetupSSD, 100.0, 10.0, 10.0, kSquare10, kSquare10Y,
     BlockClass::kShapeDrawn, "Cerrobend", 0.0, 0.0, 7.0, 0.0},
    {"Rect6MVSAD", "6 MV", FieldClass::kSetupSAD, 90.0, 10.0, 10.0, kSquare10, kSquare10Y,
     BlockClass::kShapeDrawn, "Cerrobend", 0.0, 0.0, 7.0, 0.0},
    // An L-shaped opening: the jaws less their X2, Y1 corner.
    {"LShape18MV", "18 MV", FieldClass::kSetupSSD, 100.0, 10.0, 7.5,
     {-7.5, 7.5, 7.5, 2.0, 2.0, -7.5}, {-7.5, -7.5, 2.0, 2.0, 7.5, 7.5},
     BlockClass::kShapeDrawn, "Cerrobend", -2.0, 0.0, 5.0, -5.0},
    {"MLCShape", "6 MV", FieldClass::kSetupSSD, 90.0, 10.0, 10.0,
     {-4.0, 4.0, 4.0, -4.0}, {-6.0, -6.0, 6.0, 6.0}, BlockClass::kShapeMLC, "Cerrobend",
     1.0, 0.0, -7.0, 0.0},
    {"AirOutline", "6 MV", FieldClass::kSetupSSD, 90.0, 10.0, 10.0, kSquare10, kSquare10Y,
     BlockClass::kShapeDrawn, "Air", 0.0, 0.0, 7.0, 0.0},
};
// clang-format on

// What one calculation of the field gives on each road.
struct Roads
{
    FieldResult result;
    double openPoint = 0.0, underPoint = 0.0; // cGy
    double openNode = 0.0, underNode = 0.0;   // cGy, cross-plane nodes at the points' places
    double graph = 0.0; // cGy, the depth-dose graph's share at the prescription depth
};

class UncountedBlock : public SampleBeamDataTest,
                       public ::testing::WithParamInterface<UncountedCase>
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (HasFatalFailure())
            return;
        linac = gMachines[0];
        const int32_t i = GetBeamIndex(linac, QString::fromLatin1(GetParam().beam));
        ASSERT_GE(i, 0);
        beam = linac->beam[size_t(i)];
    }

    std::shared_ptr<FieldClass> Field(bool withOutline)
    {
        const UncountedCase &c = GetParam();
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = linac->name;
        field->beamName[0] = beam->name;
        field->setupMode = c.setupMode;
        field->SSD = c.SSD;
        field->fsMode = 0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = c.half;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = c.depth;
        field->bolus = 0.0;
        if (withOutline) {
            BlockClass &block = *field->block;
            block.x = c.x;
            block.y = c.y;
            block.numPoints = int32_t(c.x.size());
            block.enable = true;
            block.mode = c.mode;
            block.effFieldMode = BlockClass::kEffFieldScatter;
            block.name = QString::fromLatin1(c.material);
            block.thickness = 7.5;
        }
        for (const auto &[x, y] : {std::pair{c.openX, c.openY}, std::pair{c.underX, c.underY}}) {
            auto point = std::make_shared<DosePointClass>();
            point->x = x;
            point->y = y;
            point->SSD = field->SSD;
            point->calcDepth = point->physDepth = c.depth;
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = 2;
        field->bufferDirty = true;
        return field;
    }

    // The MU and the dose points, the depth-dose graph's share at the prescription depth and,
    // when asked, the cross-plane nodes at the points' places.
    Roads Calculate(const std::shared_ptr<FieldClass> &field, bool withNodes)
    {
        const UncountedCase &c = GetParam();
        Roads roads;
        field->bufferDirty = true;
        roads.result = CalcMU(field, linac, beam);
        roads.openPoint = field->dosePoint[0]->dose;
        roads.underPoint = field->dosePoint[1]->dose;
        field->MU = roads.result.MU;
        roads.graph = GetMixedRxPDose(field, beam, c.depth, c.depth);
        if (!withNodes)
            return roads;
        roads.openNode = NodeAt(field, c.openX);
        roads.underNode = NodeAt(field, c.underX);
        return roads;
    }

    // The node of the fine cross-plane matrix at a point's place on the x axis (cm at the
    // isocentre), the place carried along its ray to the plane of the depth.
    double NodeAt(const std::shared_ptr<FieldClass> &field, double x)
    {
        const UncountedCase &c = GetParam();
        field->plotMode = kPlotCrossPlane;
        field->matrixHiRes = true;
        EXPECT_EQ(CalcDoseMatrix(field, linac, beam), DoseMatrixOutcome::Computed);
        const double atDepth = x * (c.SSD + c.depth) / kIsocentre;
        const auto i = size_t(std::lround((atDepth + kMatrixHalfWidth) / kFineMatrixStep));
        const auto j = size_t(std::lround(c.depth / kFineMatrixStep));
        if (i >= field->DoseMatrix.size() || j >= field->DoseMatrix[i].size()) {
            ADD_FAILURE() << "no node at " << atDepth;
            return 0.0;
        }
        // The node must lie where the point is, or the comparison says nothing.
        EXPECT_NEAR(field->XMatrix[i], atDepth, 1e-9);
        return field->DoseMatrix[i][j];
    }

    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> beam;
};

TEST_P(UncountedBlock, CountsAsTheOpenFieldOnEveryRoad)
{
    const UncountedCase &c = GetParam();
    // Only places on a node of the 0.5 cm cross-plane grid are compared with the matrix.
    const auto onGrid = [&](double x, double y) {
        const double steps = x * (c.SSD + c.depth) / kIsocentre / kFineMatrixStep;
        return y == 0.0 && std::fabs(steps - std::round(steps)) < 1e-9;
    };
    const bool nodes = onGrid(c.openX, c.openY) && onGrid(c.underX, c.underY);

    auto open = Field(false);
    const Roads openRoads = Calculate(open, nodes);
    ASSERT_TRUE(openRoads.result.valid) << openRoads.result.warnings.join('\n').toStdString();

    auto field = Field(true);
    const Roads counted = Calculate(field, false);
    ASSERT_TRUE(TakesBlockedRoad(*field));
    ASSERT_TRUE(field->dosePoint[1]->underBlock);
    // Counted, the outline shields the point under it: far below the open dose (an "Air"
    // outline gives that point no dose at all).
    EXPECT_LT(counted.underPoint, 0.5 * openRoads.underPoint);

    field->block->enable = false;
    const Roads uncounted = Calculate(field, nodes);
    ASSERT_FALSE(TakesBlockedRoad(*field));
    ASSERT_TRUE(BlockNotCounted(*field));
    // The MU is the open field's, and so is every dose: the point in the opening takes the
    // scatter of the stretches under the outline back, the point under it passes it whole.
    EXPECT_EQ(uncounted.result.valid, openRoads.result.valid);
    EXPECT_DOUBLE_EQ(uncounted.result.MU, openRoads.result.MU);
    EXPECT_NEAR(uncounted.openPoint, openRoads.openPoint, 1e-9 * openRoads.openPoint);
    EXPECT_NEAR(uncounted.underPoint, openRoads.underPoint, 1e-9 * openRoads.underPoint);
    EXPECT_NEAR(uncounted.graph, openRoads.graph, 1e-9 * openRoads.graph);
    if (nodes) {
        EXPECT_NEAR(uncounted.openNode, openRoads.openNode, 1e-9 * openRoads.openNode);
        EXPECT_NEAR(uncounted.underNode, openRoads.underNode, 1e-9 * openRoads.underNode);
    }
    // The outline is kept, and the point under it says that it is not counted.
    EXPECT_EQ(field->block->numPoints, int32_t(c.x.size()));
    EXPECT_FALSE(DosePointUnderUncountedBlock(*field, *field->dosePoint[0]));
    EXPECT_TRUE(DosePointUnderUncountedBlock(*field, *field->dosePoint[1]));

    // Ticked again: the blocked numbers of before, to the bit.
    field->block->enable = true;
    const Roads again = Calculate(field, false);
    EXPECT_EQ(again.result.MU, counted.result.MU);
    EXPECT_EQ(again.openPoint, counted.openPoint);
    EXPECT_EQ(again.underPoint, counted.underPoint);
    EXPECT_EQ(again.graph, counted.graph);
    EXPECT_FALSE(DosePointUnderUncountedBlock(*field, *field->dosePoint[1]));
}

INSTANTIATE_TEST_SUITE_P(UncountedBlock, UncountedBlock, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

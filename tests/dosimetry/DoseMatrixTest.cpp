#include "dosimetry/DoseMatrix.h"

#include "DoseMatrixReference.h"
#include "PointDoseTestSupport.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"
#include "dosimetry/CalcMU.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace pointdose;
using namespace dosematrixref;

class DoseMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        savedMachines = gMachines;
    }
    void TearDown() override { gMachines = savedMachines; }
    std::vector<std::shared_ptr<MachineClass>> savedMachines;
};

// ---- Grid geometry ----

TEST_F(DoseMatrixTest, GridOfEachPlaneAndResolution)
{
    struct Case
    {
        int32_t plotMode;
        bool hiRes;
        int32_t matrixH, matrixV;
        double x0, xLast, y0, y1, yLast; // cm
    };
    const Case cases[] = {
        // Depth planes: 41 x 31 nodes (coarse) or 81 x 61 (fine), rows 0 .. -30 cm (minus depth).
        {kPlotCrossPlane, false, 40, 30, -20.0, 20.0, 0.0, -1.0, -30.0},
        {kPlotCrossPlane, true, 80, 60, -20.0, 20.0, 0.0, -0.5, -30.0},
        {kPlotInPlane, false, 40, 30, -20.0, 20.0, 0.0, -1.0, -30.0},
        {kPlotInPlane, true, 80, 60, -20.0, 20.0, 0.0, -0.5, -30.0},
        // Beam's-eye view: 41 x 41 or 81 x 81, row 0 the Y2 side at +20 cm.
        {kPlotBEV, false, 40, 40, -20.0, 20.0, 20.0, 19.0, -20.0},
        {kPlotBEV, true, 80, 80, -20.0, 20.0, 20.0, 19.5, -20.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "plotMode " << c.plotMode << " hiRes " << c.hiRes);
        FieldClass field;
        ASSERT_TRUE(SetDoseMatrixAxes(field, c.plotMode, c.hiRes));
        EXPECT_EQ(field.matrixH, c.matrixH);
        EXPECT_EQ(field.matrixV, c.matrixV);
        EXPECT_EQ(field.XMatrix[0], c.x0);
        EXPECT_EQ(field.XMatrix[size_t(c.matrixH)], c.xLast);
        EXPECT_EQ(field.XMatrix[size_t(c.matrixH / 2)], 0.0);
        EXPECT_EQ(field.YMatrix[0], c.y0);
        EXPECT_EQ(field.YMatrix[1], c.y1);
        EXPECT_EQ(field.YMatrix[size_t(c.matrixV)], c.yLast);
    }
    FieldClass field;
    field.matrixH = 7;
    EXPECT_FALSE(SetDoseMatrixAxes(field, 5, false));
    EXPECT_EQ(field.matrixH, 7);
}

// Every node of the beam's-eye view is computed, beyond the jaws too: the blocked 20 x 20 cm
// field (jaws 10 cm at the isocentre, SSD 90) scatters into the nodes 6 to 10 cm beyond its X2
// jaw, and each such node receives what a dose point at its place receives.
TEST_F(DoseMatrixTest, BeamsEyeViewNodesBeyondTheJawsGetTheDosePointsDose)
{
    BlockedField b = MakeBlockedField();
    b.field->plotMode = kPlotBEV;
    b.field->matrixHiRes = false;
    ASSERT_EQ(CalcDoseMatrix(b.field, b.unit, b.beam), DoseMatrixOutcome::Computed);
    const int32_t centreRow = b.field->matrixV / 2;
    ASSERT_EQ(b.field->YMatrix[size_t(centreRow)], 0.0);
    const double centre = b.field->DoseMatrix[size_t(b.field->matrixH / 2)][size_t(centreRow)];
    ASSERT_GT(centre, 0.0);
    int beyond = 0;
    for (int32_t i = 0; i <= b.field->matrixH; ++i) {
        // Columns 16 .. 20 cm in the plane: k = 100 / (90 + d) keeps them beyond 12 cm.
        if (b.field->XMatrix[size_t(i)] < 16.0)
            continue;
        ++beyond;
        const double dose = b.field->DoseMatrix[size_t(i)][size_t(centreRow)];
        EXPECT_GT(dose, 0.0) << "column " << i;
        EXPECT_LT(dose, 0.2 * centre) << "column " << i;
        const double point = ReferenceNodeDose(b.field, b.unit, b.beam, i, centreRow);
        EXPECT_NEAR(dose, point, 5e-4 * point) << "column " << i;
    }
    EXPECT_EQ(beyond, 5);
}

// ---- Doses of an open field, worked by hand ----

// The open 10 x 10 SSD field of the flat-scatter beam (SAR 0, backscatter 1, no off-axis
// table): a node in the open field reads TAR(d, 0) x ((100 + 1.5) / (100 + d))^2 times the
// MU's factors, whatever its off-axis position.
TEST_F(DoseMatrixTest, OpenFieldDepthDoseFollowsTheTables)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    field->plotMode = kPlotCrossPlane;
    field->bufferDirty = true;
    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Computed);
    ASSERT_TRUE(field->DoseMatrixValid);
    // MU = 200 / 0.556636 = 359.301 (worked in PointDoseTest), stored in the field.
    EXPECT_NEAR(field->MU, 359.301, 0.01);
    const auto &D = field->DoseMatrix;
    // Column 20 is the central axis, row 10 the depth of 10 cm: the prescription point.
    EXPECT_NEAR(D[20][10], 200.0, 2.0);
    // Depth 20 over depth 10: (0.396531 / 0.65377) x (110 / 120)^2 = 0.606533 x 0.840278
    // = 0.509654.
    EXPECT_NEAR(D[20][20] / D[20][10], 0.509654, 1e-5);
    // 3 cm off axis at 10 cm (2.727 cm at the isocentre, inside the 5 cm jaw): the same dose.
    EXPECT_NEAR(D[23][10], D[20][10], 1e-9 * D[20][10]);
    // 10 cm off axis at 10 cm depth is 9.09 cm at the isocentre, 4 cm beyond the X2 jaw: 0.
    EXPECT_EQ(D[30][10], 0.0);
    // The shallowest row is computed with depth 0: TAR(0, 0) x (101.5 / 100)^2 over the
    // 10 cm value: 1 x 1.030225 / (0.65377 x 0.851426) = 1.030225 / 0.556636 = 1.850804.
    EXPECT_NEAR(D[20][0] / D[20][10], 1.850804, 1e-5);
    double largest = 0.0;
    for (int32_t j = 0; j <= field->matrixV; ++j)
        for (int32_t i = 0; i <= field->matrixH; ++i)
            largest = std::max(largest, D[size_t(i)][size_t(j)]);
    EXPECT_EQ(field->MaxDose, largest);
    // No build-up in this beam: the surface is the maximum.
    EXPECT_NEAR(field->MaxDose, D[20][0], 1e-12 * D[20][0]);
}

// ---- The engine equals the node-by-node reference ----

struct EqualCase
{
    const char *name;
    int32_t plotMode;
    bool hiRes;
};

TEST_F(DoseMatrixTest, BlockedBenchmarkFieldEqualsReference)
{
    const EqualCase cases[] = {
        {"fine cross plane", kPlotCrossPlane, true},
        {"coarse in plane", kPlotInPlane, false},
        {"coarse beam's-eye view", kPlotBEV, false},
    };
    for (const EqualCase &c : cases) {
        SCOPED_TRACE(c.name);
        BlockedField b = MakeBlockedField();
        b.field->plotMode = c.plotMode;
        b.field->matrixHiRes = c.hiRes;
        ASSERT_EQ(CalcDoseMatrix(b.field, b.unit, b.beam), DoseMatrixOutcome::Computed);
        EXPECT_GT(b.field->MaxDose, 0.0);
        EXPECT_LE(LargestMismatch(b.field, b.unit, b.beam), 1e-9);
    }
}

// An MLC shape, a physical wedge with a typed thick-end factor, and nodes on the jaw edges:
// jaws 5 cm at the isocentre and SSD 100, so at depth 0 (k = 1) the coarse columns -5 and +5
// lie exactly on the X1 and X2 edges.
TEST_F(DoseMatrixTest, MLCWedgeAndJawEdgeFieldEqualsReference)
{
    auto beam = FlatScatterBeam();
    beam->MLCTrans = 0.02;
    auto wedge = std::make_shared<ModifierClass>();
    wedge->name = QStringLiteral("W30");
    wedge->type = ModifierClass::kWedge;
    wedge->maxFieldWidth = 30.0;
    wedge->maxFieldLength = 40.0;
    wedge->fieldSize = {5.0, 20.0};
    wedge->factors = {0.50, 0.55};
    wedge->thickEndfactor = 0.8;
    wedge->thinEndFactor = 1.2;
    beam->modifiers = {wedge};
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    field->wedgeName = QStringLiteral("W30");
    field->wedgeOrientation = FieldClass::kWedgeHeelX2;
    field->block->x = {-5, 5, 5, 1, 1, -5};
    field->block->y = {-5, -5, 1, 1, 5, 5};
    field->block->numPoints = 6;
    field->block->enable = true;
    field->block->mode = BlockClass::kShapeMLC;
    field->block->name = QStringLiteral("MLC");
    field->bufferDirty = true;
    for (int32_t plotMode : {kPlotCrossPlane, kPlotInPlane, kPlotBEV}) {
        SCOPED_TRACE(plotMode);
        field->plotMode = plotMode;
        DoseMatrixOptions options;
        options.thickEndFactor = 0.7;
        ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam, options), DoseMatrixOutcome::Computed);
        EXPECT_LE(LargestMismatch(field, gMachines[0], beam, 0.7), 1e-9);
    }
    // The typed factor works on a copy: the beam's wedge keeps its own.
    EXPECT_EQ(wedge->thickEndfactor, 0.8);
    // Cross plane, depth 0: the nodes 1 cm inside the jaw edges carry a dose; with the heel
    // toward X2 the typed thick-end factor (0.7, below the central 0.5..0.55) changes the X2
    // side only. (The node on the X2 edge itself lies on the first pixel column beyond the
    // jaws' rectangle, which the outline no longer opens.)
    field->plotMode = kPlotCrossPlane;
    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Computed);
    const double edgeX1 = field->DoseMatrix[16][0], edgeX2 = field->DoseMatrix[24][0];
    EXPECT_GT(edgeX1, 0.0);
    EXPECT_GT(edgeX2, 0.0);
    DoseMatrixOptions typed;
    typed.thickEndFactor = 0.7;
    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam, typed), DoseMatrixOutcome::Computed);
    EXPECT_EQ(field->DoseMatrix[16][0], edgeX1);
    EXPECT_NE(field->DoseMatrix[24][0], edgeX2);
}

// ---- Zero outside, no out-of-bounds read ----

// An SAD set-up at SSD 60: k = 100 / 60 at the surface, so the node at 20 cm lies 33 cm off
// axis at the isocentre, 660 pixels from the centre of the 800-pixel mask: outside the picture.
TEST_F(DoseMatrixTest, NodesOutsideThePictureOrFarOutsideTheJawsGetZero)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 0, 60.0);
    for (int32_t plotMode : {kPlotCrossPlane, kPlotInPlane, kPlotBEV}) {
        SCOPED_TRACE(plotMode);
        field->plotMode = plotMode;
        field->matrixHiRes = true;
        field->bufferDirty = true;
        ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Computed);
        ASSERT_GT(field->MaxDose, 0.0);
        const double iso = 100.0;
        const double depth0 = plotMode == kPlotBEV ? 10.0 : 0.0;
        int beyond = 0; // nodes 1 cm or more beyond the jaws
        for (int32_t j = 0; j <= field->matrixV; ++j) {
            const double depth = plotMode == kPlotBEV ? depth0 : -field->YMatrix[size_t(j)];
            const double k = iso / (60.0 + depth);
            for (int32_t i = 0; i <= field->matrixH; ++i) {
                double x = k * field->XMatrix[size_t(i)];
                double y = plotMode == kPlotBEV ? k * field->YMatrix[size_t(j)] : 0.0;
                if (plotMode == kPlotInPlane)
                    std::swap(x, y);
                // 1 cm or more beyond a 5 cm jaw.
                if (std::abs(x) >= 6.0 || std::abs(y) >= 6.0) {
                    ++beyond;
                    EXPECT_EQ(field->DoseMatrix[size_t(i)][size_t(j)], 0.0)
                        << "node " << i << ", " << j;
                }
            }
        }
        EXPECT_GT(beyond, 0) << "no node lies beyond the jaws";
        EXPECT_LE(LargestMismatch(field, gMachines[0], beam), 1e-9);
    }
}

TEST_F(DoseMatrixTest, SourceBehindTheNodeGivesZero)
{
    // SSD -5 cm: the rows down to 5 cm lie at or behind the source; no dose, no division by 0.
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 0, -5.0);
    field->plotMode = kPlotCrossPlane;
    field->bufferDirty = true;
    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Computed);
    for (int32_t j = 0; j <= 5; ++j)
        for (int32_t i = 0; i <= field->matrixH; ++i)
            EXPECT_EQ(field->DoseMatrix[size_t(i)][size_t(j)], 0.0);
    for (int32_t j = 0; j <= field->matrixV; ++j)
        for (int32_t i = 0; i <= field->matrixH; ++i)
            EXPECT_TRUE(std::isfinite(field->DoseMatrix[size_t(i)][size_t(j)]));
}

// ---- This field's own factors ----

TEST_F(DoseMatrixTest, MatrixAfterAnotherFieldsCalcMUEqualsItsReference)
{
    auto beam = FlatScatterBeam();
    auto tray = std::make_shared<ModifierClass>();
    tray->name = QStringLiteral("Tray");
    tray->type = ModifierClass::kTray;
    tray->factor = 0.9;
    beam->modifiers = {tray};
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    field->plotMode = kPlotInPlane;
    field->bufferDirty = true;
    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Computed);
    const auto alone = field->DoseMatrix;
    const double aloneMU = field->MU;

    // Another field: a tray, twice the dose, another SSD.
    auto other = OpenField(beam, 1, 90.0);
    other->trayName = QStringLiteral("Tray");
    other->RxDose = 400.0;
    other->bufferDirty = true;
    other->MU = CalcMU(other, gMachines[0], beam).MU;
    ASSERT_NE(other->MU, aloneMU);

    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Computed);
    EXPECT_EQ(field->MU, aloneMU);
    EXPECT_EQ(field->DoseMatrix, alone);
    EXPECT_LE(LargestMismatch(field, gMachines[0], beam), 1e-9);
}

// ---- Progress and Stop ----

TEST_F(DoseMatrixTest, ProgressReportsEveryRowAndStopLeavesTheMatrixInvalid)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    field->plotMode = kPlotBEV;
    field->bufferDirty = true;
    std::vector<int32_t> seen;
    DoseMatrixOptions options;
    options.progress = [&](int32_t row, int32_t rows) {
        EXPECT_EQ(rows, 41);
        seen.push_back(row);
        return true;
    };
    ASSERT_EQ(CalcDoseMatrix(field, gMachines[0], beam, options), DoseMatrixOutcome::Computed);
    ASSERT_EQ(seen.size(), 41u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 40);
    EXPECT_TRUE(field->DoseMatrixValid);

    options.progress = [](int32_t row, int32_t) { return row < 3; };
    EXPECT_EQ(CalcDoseMatrix(field, gMachines[0], beam, options), DoseMatrixOutcome::Stopped);
    EXPECT_FALSE(field->DoseMatrixValid);
}

TEST_F(DoseMatrixTest, RefusedComputationsChangeNothing)
{
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = OpenField(beam, 1, 100.0);
    field->DoseMatrixValid = true;
    field->MaxDose = 12.0;
    field->matrixH = 7;
    field->plotMode = 5;
    EXPECT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Refused);
    field->plotMode = kPlotBEV;
    EXPECT_EQ(CalcDoseMatrix(field, nullptr, beam), DoseMatrixOutcome::Refused);
    EXPECT_EQ(CalcDoseMatrix(field, gMachines[0], nullptr), DoseMatrixOutcome::Refused);
    EXPECT_EQ(CalcDoseMatrix(nullptr, gMachines[0], beam), DoseMatrixOutcome::Refused);
    field->modality = FieldClass::kModalityElectron;
    EXPECT_EQ(CalcDoseMatrix(field, gMachines[0], beam), DoseMatrixOutcome::Refused);
    EXPECT_TRUE(field->DoseMatrixValid);
    EXPECT_EQ(field->MaxDose, 12.0);
    EXPECT_EQ(field->matrixH, 7);
}

} // namespace

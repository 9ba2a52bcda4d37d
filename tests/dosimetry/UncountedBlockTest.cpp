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

#include <algorithm>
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

// The sample linac and the beam of its own a test names.
class SampleLinac : public SampleBeamDataTest
{
protected:
    void UseBeam(const char *name)
    {
        linac = gMachines[0];
        const int32_t i = GetBeamIndex(linac, QString::fromLatin1(name));
        ASSERT_GE(i, 0);
        beam = linac->beam[size_t(i)];
    }

    // A photon field on the beam: 200 cGy at `depth` cm (cm below the skin at `SSD`), jaws in
    // cm at the isocentre, each from the axis on its own side, no modifiers; with an outline
    // (cm at the isocentre, y toward Y1) of `mode` and `material` 7.5 cm thick, its
    // "Irreg.eq.field" ticked or not, when x holds three points or more; and dose points at
    // `points` (cm at the isocentre), `depth` deep.
    struct FieldSpec
    {
        int32_t setupMode = FieldClass::kSetupSSD;
        double SSD = 100.0, depth = 10.0;
        int32_t jawsMode = FieldClass::kJawsSymmetric;
        double X1 = 10.0, X2 = 10.0, Y1 = 10.0, Y2 = 10.0;
        std::vector<double> x, y;
        int32_t mode = BlockClass::kShapeDrawn;
        QString material = QStringLiteral("Cerrobend");
        bool counted = true;
        std::vector<std::pair<double, double>> points;
    };
    std::shared_ptr<FieldClass> MakeField(const FieldSpec &s) const
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = linac->name;
        field->beamName[0] = beam->name;
        field->setupMode = s.setupMode;
        field->SSD = s.SSD;
        field->fsMode = 0;
        field->jawsMode = s.jawsMode;
        field->X1 = s.X1;
        field->X2 = s.X2;
        field->Y1 = s.Y1;
        field->Y2 = s.Y2;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = s.depth;
        field->bolus = 0.0;
        if (s.x.size() > 2) {
            BlockClass &block = *field->block;
            block.x = s.x;
            block.y = s.y;
            block.numPoints = int32_t(s.x.size());
            block.drawnPoints = block.numPoints; // drawn before: the user's choice stands
            block.enable = s.counted;
            block.mode = s.mode;
            block.effFieldMode = BlockClass::kEffFieldScatter;
            block.name = s.material;
            block.thickness = 7.5;
        }
        for (const auto &[x, y] : s.points) {
            auto point = std::make_shared<DosePointClass>();
            point->x = x;
            point->y = y;
            point->SSD = field->SSD;
            point->calcDepth = point->physDepth = s.depth;
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = int32_t(s.points.size());
        field->bufferDirty = true;
        return field;
    }

    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> beam;
};

class UncountedBlock : public SampleLinac, public ::testing::WithParamInterface<UncountedCase>
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (!HasFatalFailure())
            UseBeam(GetParam().beam);
    }

    std::shared_ptr<FieldClass> Field(bool withOutline)
    {
        const UncountedCase &c = GetParam();
        FieldSpec spec;
        spec.setupMode = c.setupMode;
        spec.SSD = c.SSD;
        spec.depth = c.depth;
        spec.X1 = spec.X2 = spec.Y1 = spec.Y2 = c.half;
        if (withOutline) {
            spec.x = c.x;
            spec.y = c.y;
        }
        spec.mode = c.mode;
        spec.material = QString::fromLatin1(c.material);
        spec.points = {{c.openX, c.openY}, {c.underX, c.underY}};
        return MakeField(spec);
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

// The kept integration (blocked share, xStart, the prescription point's and the dose points'
// crossings) records the state of "Irreg.eq.field" it was made for: flipped with nothing marking
// the field out of date, the next calculation is that of the state it now holds, never the
// other's. Before, a field calculated unticked and then ticked this way kept the open field's
// blocked share (0 %) and took the open road: the open MU for the blocked field.
TEST_P(UncountedBlock, AFlipThatNothingMarkedGivesTheNumbersOfTheStateHeld)
{
    const UncountedCase &c = GetParam();
    auto open = Field(false);
    const Roads openRoads = Calculate(open, false);
    auto reference = Field(true);
    const Roads counted = Calculate(reference, false);
    ASSERT_TRUE(TakesBlockedRoad(*reference));
    // The two states differ, or the flip could not show which one was calculated.
    ASSERT_GT(std::fabs(counted.result.MU - openRoads.result.MU), 0.002 * openRoads.result.MU);

    // Calculated unticked, then ticked with nothing else done: the counted numbers.
    auto field = Field(true);
    field->block->enable = false;
    field->bufferDirty = true;
    ASSERT_DOUBLE_EQ(CalcMU(field, linac, beam).MU, openRoads.result.MU);
    ASSERT_FALSE(field->bufferDirty);
    field->block->enable = true;
    const FieldResult ticked = CalcMU(field, linac, beam);
    EXPECT_EQ(ticked.MU, counted.result.MU) << c.name;
    EXPECT_EQ(ticked.valid, counted.result.valid);
    EXPECT_TRUE(TakesBlockedRoad(*field));
    EXPECT_EQ(field->dosePoint[0]->dose, counted.openPoint);
    EXPECT_EQ(field->dosePoint[1]->dose, counted.underPoint);

    // Unticked again the same way: the open field's numbers.
    field->block->enable = false;
    const FieldResult unticked = CalcMU(field, linac, beam);
    EXPECT_DOUBLE_EQ(unticked.MU, openRoads.result.MU);
    EXPECT_NEAR(field->dosePoint[0]->dose, openRoads.openPoint, 1e-9 * openRoads.openPoint);
    EXPECT_NEAR(field->dosePoint[1]->dose, openRoads.underPoint, 1e-9 * openRoads.underPoint);
}

// The kept dose matrix is a kept result too: made for one state, it is out of date once the
// field holds the other, however it was flipped, and computed again it is that state's.
TEST_P(UncountedBlock, AFlipThatNothingMarkedPutsTheDoseMatrixOutOfDate)
{
    const auto crossPlane = [this](const std::shared_ptr<FieldClass> &field) {
        field->plotMode = kPlotCrossPlane;
        field->matrixHiRes = true;
        EXPECT_EQ(CalcDoseMatrix(field, linac, beam), DoseMatrixOutcome::Computed);
        return field->DoseMatrix;
    };
    const UncountedCase &c = GetParam();
    auto reference = Field(true);
    const auto counted = crossPlane(reference);

    auto field = Field(true);
    field->block->enable = false;
    field->bufferDirty = true;
    const auto open = crossPlane(field);
    ASSERT_TRUE(field->DoseMatrixValid);
    // The two states' planes differ, or the check could not tell them apart.
    ASSERT_EQ(open.size(), counted.size());
    double largest = 0.0;
    for (size_t i = 0; i < open.size(); ++i)
        for (size_t j = 0; j < open[i].size() && j < counted[i].size(); ++j)
            largest = std::max(largest, std::fabs(open[i][j] - counted[i][j]));
    ASSERT_GT(largest, 1.0) << c.name; // cGy

    field->block->enable = true;
    (void)CalcMU(field, linac, beam);
    EXPECT_FALSE(field->DoseMatrixValid) << c.name;
    EXPECT_EQ(crossPlane(field), counted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(UncountedBlock, UncountedBlock, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Outlines whose rays cross more boundaries than a ray keeps (eight entries), and one whose
// prescription point lies beyond the jaws. Not counted, such a field is still the open field:
// its rays are cast on the jaws alone, so no ray is cut short by the outline.
struct ShapeCase
{
    const char *name;
    int32_t jawsMode;
    double X1, X2, Y1, Y2;    // cm at the isocentre, each from the axis on its own side
    std::vector<double> x, y; // the outline, cm at the isocentre, y toward Y1
    int32_t mode;
    std::vector<std::pair<double, double>> points; // cm at the isocentre, at 10 cm depth
    // The open field's MU and point doses as the physicists' audit read them, each with half
    // of its last digit.
    struct Audit
    {
        double value, halfDigit;
    };
    Audit auditMU;
    std::vector<Audit> auditDoses; // cGy
};

// An 80-leaf MLC with 1 cm leaves: leaves 14 to 27 of both banks at these distances from the
// axis (cm), a circle of radius 7 cm; every other leaf closed on the axis.
std::pair<std::vector<double>, std::vector<double>> CircleOfLeaves()
{
    const double open[] = {2.6, 4.3, 5.4, 6.1, 6.5, 6.8, 7.0, 7.0, 6.8, 6.5, 6.1, 5.4, 4.3, 2.6};
    std::vector<double> x, y;
    // Up the X2 bank, leaf by leaf, then down the X1 bank.
    for (int k = 0; k < 14; ++k) {
        x.insert(x.end(), {open[k], open[k]});
        y.insert(y.end(), {-7.0 + k, -6.0 + k});
    }
    for (int k = 13; k >= 0; --k) {
        x.insert(x.end(), {-open[k], -open[k]});
        y.insert(y.end(), {-6.0 + k, -7.0 + k});
    }
    return {x, y};
}

// Nine teeth 1 cm wide at x = 2k ± 0.5 (k = -4 .. 4), from y = -6 to 8, on a spine from y = -8
// to -6: a ray from a tooth crosses up to eighteen edges.
std::pair<std::vector<double>, std::vector<double>> Comb()
{
    std::vector<double> x{-8.5, 8.5}, y{-8.0, -8.0};
    for (int k = 4; k >= -4; --k) {
        x.insert(x.end(), {2.0 * k + 0.5, 2.0 * k - 0.5});
        y.insert(y.end(), {8.0, 8.0});
        if (k > -4) {
            x.insert(x.end(), {2.0 * k - 0.5, 2.0 * (k - 1) + 0.5});
            y.insert(y.end(), {-6.0, -6.0});
        }
    }
    return {x, y};
}

const std::vector<ShapeCase> &ShapeCases()
{
    static const std::vector<ShapeCase> cases = [] {
        const auto circle = CircleOfLeaves();
        const auto comb = Comb();
        return std::vector<ShapeCase>{
            {"CircleOfLeaves",
             FieldClass::kJawsSymmetric,
             10.0,
             10.0,
             10.0,
             10.0,
             circle.first,
             circle.second,
             BlockClass::kShapeMLC,
             {{6.0, 3.5}, {5.0, 5.0}},
             {272.1, 0.05},
             {{196.6, 0.05}, {196.8, 0.05}}},
            {"Comb",
             FieldClass::kJawsSymmetric,
             10.0,
             10.0,
             10.0,
             10.0,
             comb.first,
             comb.second,
             BlockClass::kShapeDrawn,
             {{0.0, 0.0}, {1.0, 0.0}, {7.0, 3.0}},
             {272.1, 0.05},
             {{199.84, 0.005}}},
            // The axis 2 cm beyond the X1 jaw; a 5 x 6 opening from x 3 to 8.
            {"AxisOutsideTheJaws",
             FieldClass::kJawsAsymmetric,
             -2.0,
             10.0,
             5.0,
             5.0,
             {3.0, 8.0, 8.0, 3.0},
             {-3.0, -3.0, 3.0, 3.0},
             BlockClass::kShapeDrawn,
             {{6.0, 0.0}},
             {307.69, 0.005},
             {{201.31, 0.005}}},
        };
    }();
    return cases;
}

class UncountedOutline : public SampleLinac
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (!HasFatalFailure())
            UseBeam("6 MV");
    }

    // 6 MV, SSD 100, 200 cGy at 10 cm, with the case's jaws, points and, when asked, outline
    // (Cerrobend 7.5 for a drawn one) left unticked.
    std::shared_ptr<FieldClass> Field(const ShapeCase &c, bool withOutline)
    {
        FieldSpec spec;
        spec.jawsMode = c.jawsMode;
        spec.X1 = c.X1;
        spec.X2 = c.X2;
        spec.Y1 = c.Y1;
        spec.Y2 = c.Y2;
        if (withOutline) {
            spec.x = c.x;
            spec.y = c.y;
        }
        spec.mode = c.mode;
        spec.counted = false;
        spec.points = c.points;
        return MakeField(spec);
    }

    // The fine cross-plane node at the axis, 10 cm deep.
    double NodeOnAxis(const std::shared_ptr<FieldClass> &field)
    {
        field->plotMode = kPlotCrossPlane;
        field->matrixHiRes = true;
        EXPECT_EQ(CalcDoseMatrix(field, linac, beam), DoseMatrixOutcome::Computed);
        const auto i = size_t(std::lround(kMatrixHalfWidth / kFineMatrixStep));
        const auto j = size_t(std::lround(10.0 / kFineMatrixStep));
        EXPECT_NEAR(field->XMatrix[i], 0.0, 1e-9);
        return field->DoseMatrix[i][j];
    }
};

TEST_F(UncountedOutline, RaysSeeTheJawsAloneWhateverTheShape)
{
    for (const ShapeCase &c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        auto open = Field(c, false);
        const FieldResult openResult = CalcMU(open, linac, beam);
        auto field = Field(c, true);
        const FieldResult result = CalcMU(field, linac, beam);
        ASSERT_TRUE(BlockNotCounted(*field));

        // The MU, its validity and its causes are the open field's, to the bit.
        EXPECT_EQ(result.MU, openResult.MU);
        EXPECT_EQ(result.valid, openResult.valid);
        EXPECT_EQ(result.warnings.filter(QStringLiteral("jaw")),
                  openResult.warnings.filter(QStringLiteral("jaw")));
        EXPECT_NEAR(result.MU, c.auditMU.value, c.auditMU.halfDigit);
        // So is every point's dose.
        for (size_t k = 0; k < c.points.size(); ++k) {
            SCOPED_TRACE(k);
            const double expected = open->dosePoint[k]->dose;
            EXPECT_NEAR(field->dosePoint[k]->dose, expected, 1e-9 * expected);
            if (k < c.auditDoses.size())
                EXPECT_NEAR(expected, c.auditDoses[k].value, c.auditDoses[k].halfDigit);
        }
        // What is shown of the block is the open field's: nothing blocked, the same geometric
        // and effective fields.
        EXPECT_EQ(result.pctBlocked, 0.0);
        EXPECT_EQ(result.geometricField, openResult.geometricField);
        EXPECT_EQ(result.effectiveField, openResult.effectiveField);
        if (c.jawsMode == FieldClass::kJawsSymmetric)
            EXPECT_NEAR(NodeOnAxis(field), NodeOnAxis(open), 1e-9 * NodeOnAxis(open));
    }
}

TEST_F(UncountedOutline, APointUnderTheDrawnOutlineSaysItIsNotCountedAndTickingBringsTheBlockBack)
{
    const ShapeCase &comb = ShapeCases()[1];
    auto field = Field(comb, true);
    CalcMU(field, linac, beam);
    // (0, 0) lies in the tooth at x = 0; (1, 0) and (7, 3) in the gaps between teeth.
    EXPECT_FALSE(DosePointUnderUncountedBlock(*field, *field->dosePoint[0]));
    EXPECT_TRUE(DosePointUnderUncountedBlock(*field, *field->dosePoint[1]));
    EXPECT_TRUE(DosePointUnderUncountedBlock(*field, *field->dosePoint[2]));
    const double uncountedUnder = field->dosePoint[1]->dose;

    field->block->enable = true;
    field->bufferDirty = true;
    const FieldResult ticked = CalcMU(field, linac, beam);
    EXPECT_TRUE(TakesBlockedRoad(*field));
    EXPECT_GT(ticked.pctBlocked, 50.0);
    EXPECT_FALSE(DosePointUnderUncountedBlock(*field, *field->dosePoint[1]));
    // Counted, the teeth's gaps shield the point between them.
    EXPECT_LT(field->dosePoint[1]->dose, 0.5 * uncountedUnder);
}

} // namespace

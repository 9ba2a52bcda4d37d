// A field at the end of a look-up table, carried there from another plane, is read from the
// table as the field a hair inside is: the sides, depths and radii the calculation hands to a
// table reach it through products and quotients of distances (a 40 cm pair defined at
// fsDistance 80.6 is 40.00000000000001 cm at the isocentre), so an exact comparison with the
// table's last entry would put a field typed at its limit beyond the table on some distances
// and inside it on the next. The case is 6 MV of the sample linac (fields up to 40 x 40 cm at
// the isocentre 100 cm), 200 cGy at 10 cm.

#include "beamdata/OutOfData.h"
#include "beamdata/TableInterpolation.h"
#include "beamdata/VarianEDWClass.h"
#include "core/OARClass.h"
#include "core/ProfileClass.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/OffAxisRatio.h"
#include "support/FirstFieldCase.h"
#include "support/TestWorld.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The value as the text a user types for it reads back: six decimals.
double Typed(double value)
{
    return QString::number(value, 'f', 6).toDouble();
}

class TableEdge : public SampleWorldTest
{
};

// The sample's equivalent-square table runs from 2 to 40 cm on both sides; row 10, column 40
// reads 15.3 (and, the table being symmetric, row 40, column 10), the 2 x 2 corner 2.0. The
// area-to-perimeter rule beyond the table gives 2 x 40 x 10 / 50 = 16.0 for 40 x 10.
TEST_F(TableEdge, ASideAtAnEndOfTheEquivalentSquareTableIsReadFromIt)
{
    struct Case
    {
        const char *what;
        double X, Y; // cm
        double expected;
        bool fromTable;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"40 x 10 exactly", 40.0, 10.0, 15.3, true},
        {"40 carried from fsDistance 80.6", 40.00000000000001, 10.0, 15.3, true},
        {"40 within the tolerance", 40.0 + 5e-7, 10.0, 15.3, true},
        {"10 x 40 carried", 10.0, 40.00000000000001, 15.3, true},
        {"2 x 2 a hair short", 2.0 - 1e-12, 2.0 - 1e-12, 2.0, true},
        // Beyond the tolerance the rule for fields beyond the table holds: 2 x 40.0001 x 10 /
        // 50.0001 = 16.0000 (to 1e-5).
        {"0.001 mm beyond", 40.0001, 10.0, 16.0, false},
        // A side that is not a number is nowhere in the table: 0, as before.
        {"not a number", nan, 10.0, 0.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool fromTable = !c.fromTable;
        EXPECT_NEAR(EquivalentSqr(c.X, c.Y, fromTable), c.expected, 1e-5);
        EXPECT_EQ(fromTable, c.fromTable);
    }
}

// Where the jaws are defined: the plane, its distance from the source, and the set-up.
struct Plane
{
    const char *what;
    int32_t setupMode;
    int32_t fsMode;
    int32_t steps; // distances tried
    // The plane's distance (cm) and the prescription depth (cm) at step i.
    double (*distance)(int32_t i);
    double (*depth)(int32_t i);
    // Steps at which the 40 cm pair carried to the isocentre lies above 40 cm by rounding.
    int32_t reached;
};

// fsDistance and the skin of an SSD set-up: 80.0 to 120.0 cm; the skin of an SAD set-up: depths
// 0.1 to 20.0 cm, the skin at 100 less the depth.
const Plane kPlanes[] = {
    {"jaws at fsDistance", FieldClass::kSetupSSD, FieldClass::kFSAtDistance, 401,
     [](int32_t i) { return double(800 + i) / 10.0; }, [](int32_t) { return 10.0; }, 62},
    {"jaws at the skin, SSD set-up", FieldClass::kSetupSSD, FieldClass::kFSAtSSD, 401,
     [](int32_t i) { return double(800 + i) / 10.0; }, [](int32_t) { return 10.0; }, 62},
    {"jaws at the skin, SAD set-up", FieldClass::kSetupSAD, FieldClass::kFSAtSSD, 200,
     [](int32_t i) { return 100.0 - double(i + 1) / 10.0; },
     [](int32_t i) { return double(i + 1) / 10.0; }, 45},
};

enum class Road { Open, Geometric, Scatter, DynamicWedge };

const std::pair<Road, const char *> kRoads[] = {{Road::Open, "open"},
                                                {Road::Geometric, "geometric block"},
                                                {Road::Scatter, "scatter block"},
                                                {Road::DynamicWedge, "dynamic wedge"}};

// The case field with a 40 cm side (X when `alongX`, else Y) and a 10 cm one at the isocentre,
// both typed in the plane (`atIsocentre`: typed at the isocentre instead), on the road asked for,
// with a dose point at (5, 2) cm, 5 cm deep.
std::shared_ptr<FieldClass> FortyByTen(const Plane &plane, int32_t i, bool alongX, bool atIsocentre,
                                       Road road)
{
    const double distance = plane.distance(i); // cm from the source to the jaws' plane
    const double depth = plane.depth(i);       // cm
    auto field = PutSixMVCaseField([&](FieldClass &f) {
        f.setupMode = plane.setupMode;
        f.SSD = plane.fsMode == FieldClass::kFSAtSSD ? distance : 100.0;
        f.calcDepth = f.physDepth = depth;
        f.fsMode = atIsocentre ? FieldClass::kFSAtIsocenter : plane.fsMode;
        f.fsDistance = distance;
        const double scale = atIsocentre ? 1.0 : distance / 100.0;
        const double limit = Typed(20.0 * scale); // each jaw of the 40 cm side
        const double other = Typed(5.0 * scale);  // each jaw of the 10 cm side
        f.X1 = f.X2 = alongX ? limit : other;
        f.Y1 = f.Y2 = alongX ? other : limit;
        if (road == Road::DynamicWedge) {
            f.wedgeName = QStringLiteral("EDW");
            f.EDWAngle = QStringLiteral("60");
            f.wedgeOrientation = FieldClass::kWedgeHeelY1;
        }
    });
    if (road == Road::Geometric || road == Road::Scatter) {
        // A Cerrobend corner over X 15 to 20, Y 3 to 5 cm at the isocentre, clear of the point
        // and the dose point (the outline reaches past the jaws).
        const double x = alongX ? 15.0 : 3.0, y = alongX ? 3.0 : 15.0;
        DrawCerrobendOutline(*field, {-25.0, 25.0, 25.0, x, x, -25.0},
                             {-25.0, -25.0, y, y, 25.0, 25.0});
        field->block->effFieldMode =
            road == Road::Geometric ? BlockClass::kEffFieldGeometric : BlockClass::kEffFieldScatter;
    }
    auto point = std::make_shared<DosePointClass>();
    point->Init(0);
    point->x = 5.0;
    point->y = 2.0;
    point->SSD = field->SSD;
    point->calcDepth = 5.0;
    field->dosePoint = {point};
    field->numDosePoints = 1;
    field->dosePointIndex = 0;
    field->bufferDirty = true;
    return field;
}

struct Outcome
{
    FieldResult result;
    double pointDose = 0.0; // cGy
};

Outcome Calculated(const std::shared_ptr<FieldClass> &field)
{
    Outcome outcome;
    outcome.result = CalculateFirstField();
    outcome.pointDose = field->dosePoint[0]->dose;
    return outcome;
}

// A 40 x 10 (or 10 x 40) field typed at the unit's limit in its plane gets the MU and the dose
// point's dose of the same field typed at the isocentre, valid, on every distance and every road
// (the open road on every step, the blocked roads and the dynamic wedge on the first steps the
// rounding carries beyond 40 cm). Before, the equivalent square of the carried pair came from
// 4A/P (16.0 for 15.3): 280.1146 MU where the field gives 281.5423 at fsDistance 80.6, and the
// dynamic wedge's factor at a Y jaw beyond the table's last row was 0 (no MU).
TEST_F(TableEdge, AFieldAtItsLimitInAnyPlaneGetsTheMUOfTheFieldAtTheIsocentre)
{
    for (const Plane &plane : kPlanes) {
        SCOPED_TRACE(plane.what);
        for (const bool alongX : {true, false}) {
            SCOPED_TRACE(alongX ? "X at the limit" : "Y at the limit");
            int32_t reached = 0;
            for (int32_t i = 0; i < plane.steps; ++i) {
                SCOPED_TRACE(plane.distance(i));
                auto field = FortyByTen(plane, i, alongX, false, Road::Open);
                double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre
                CalcFSatIso(field, 100.0, X1, X2, Y1, Y2);
                const bool beyondByRounding = (alongX ? X1 + X2 : Y1 + Y2) > 40.0;
                if (beyondByRounding)
                    ++reached;
                for (const auto &[road, name] : kRoads) {
                    // The slower roads where the rounding reaches beyond the table, a few times.
                    if (road != Road::Open && !(beyondByRounding && reached <= 3))
                        continue;
                    if (road == Road::DynamicWedge && alongX)
                        continue; // its table runs along Y
                    SCOPED_TRACE(name);
                    const Outcome atLimit = Calculated(FortyByTen(plane, i, alongX, false, road));
                    const Outcome atIsocentre =
                        Calculated(FortyByTen(plane, i, alongX, true, road));
                    ASSERT_TRUE(atIsocentre.result.valid)
                        << atIsocentre.result.warnings.join('\n').toStdString();
                    EXPECT_TRUE(atLimit.result.valid)
                        << atLimit.result.warnings.join('\n').toStdString();
                    EXPECT_NEAR(atLimit.result.MU, atIsocentre.result.MU,
                                1e-9 * atIsocentre.result.MU);
                    EXPECT_NEAR(atLimit.pointDose, atIsocentre.pointDose,
                                1e-9 * atIsocentre.pointDose);
                }
            }
            // The sweep reaches the distances where the pair lies above the table's end.
            EXPECT_EQ(reached, plane.reached);
        }
    }
}

// SSD 100, 200 cGy at 10 cm, 40 x 10 cm at the isocentre typed as X 32.24, Y 8.06 cm at
// fsDistance 80.6: the equivalent square is the table's 15.3 cm at the isocentre and at the
// skin, 0.06 of the way from 15 to 20 cm in the 6 MV rows:
//   PDD(10 cm) = 68.36 + 0.06 x (69.37 - 68.36) = 68.4206 %
//   Sc = 1.0369 / 1.0097 + 0.06 x (1.0594 / 1.0164 - 1.0369 / 1.0097) = 1.027861 (Sc x Sp / Sp)
//   Sp = 1.0097 + 0.06 x (1.0164 - 1.0097) = 1.010102
//   MU = 200 / (0.684206 x 1.027861 x 1.010102) = 281.5423
// The 16.0 cm square of 4A/P (0.2 of the way) gave 280.1146.
TEST_F(TableEdge, FortyByTenAtFsDistance80Point6ReadsTheTablesSquare)
{
    const Plane &fsDistance = kPlanes[0];
    const int32_t step = 6; // 80.6 cm
    ASSERT_DOUBLE_EQ(fsDistance.distance(step), 80.6);
    auto field = FortyByTen(fsDistance, step, true, false, Road::Open);
    ASSERT_EQ(field->X1, 16.12);
    ASSERT_EQ(field->Y1, 4.03);
    const FieldResult atLimit = CalculateFirstField();
    FortyByTen(fsDistance, step, true, true, Road::Open);
    const FieldResult atIsocentre = CalculateFirstField();
    ASSERT_TRUE(atLimit.valid);
    EXPECT_NEAR(atLimit.MU, atIsocentre.MU, 1e-9 * atIsocentre.MU);
    EXPECT_NEAR(atLimit.MU, 281.5423, 5e-5);
}

// Two off-axis profiles (depth 5: (0, 1.00), (10, 1.04), (15, 0.60); depth 15: (0, 1.00),
// (10, 1.02)). At depth 10, halfway, a point at 10 cm reads 1.04 and 1.02: 1.03, as the point a
// hair inside does. Before, at 10 cm and within the tolerance beyond it, the
// deeper profile counted as not reaching the point: its value was the shallower one's, 1.04.
TEST(TableEdgeOfProfiles, APointOnTheLastPointOfTheDeeperProfileReadsThatProfile)
{
    const auto profile = [](double depth, std::vector<Point2D> points) {
        auto p = std::make_shared<ProfileClass>();
        p->depth = depth;
        p->data = std::move(points);
        p->numPoints = int32_t(p->data.size());
        return p;
    };
    auto set = std::make_shared<OARClass>();
    set->profile = {profile(5, {{0, 1.00}, {10, 1.04}, {15, 0.60}}),
                    profile(15, {{0, 1.00}, {10, 1.02}})};
    set->numProfiles = 2;
    struct Case
    {
        double r; // cm
        double expected;
    };
    const Case cases[] = {
        {10.0 - 1e-9, 1.03},
        {10.0, 1.03},
        // Within the tolerance beyond: the deeper profile's 1.02 still, the shallower one's
        // 1.04 - 0.44 x 5e-7 / 5: (1.0399999560 + 1.02) / 2 = 1.029999978.
        {10.0 + 5e-7, 1.029999978},
        // 0.1 mm beyond: the deeper profile does not reach; the shallower gives 1.04 - 0.44 x
        // 0.0001 / 5 = 1.0399912.
        {10.0001, 1.0399912},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(InterpolateOAR(set, c.r, 10.0), c.expected, 1e-9) << c.r;
}

// The dynamic wedge's table (the sample's rows -20 to 20 cm): a jaw position on its first or
// last row within the tolerance is read there; beyond, the row at that end stands, recorded as
// a look-up outside the data.
TEST_F(TableEdge, ADynamicWedgeRowAtAnEndOfItsTableIsReadThere)
{
    ASSERT_TRUE(gVarianEDW);
    const VarianEDWClass &edw = *gVarianEDW;
    const int32_t column = 1; // 6 MV
    // Rows 1 and 41 of the sample file: -20.0 cm 0.01469, 20.0 cm 1.00000.
    const double first = edw.InterpolateGSTT(-20.0, column);
    const double last = edw.InterpolateGSTT(20.0, column);
    EXPECT_DOUBLE_EQ(first, 0.01469);
    EXPECT_DOUBLE_EQ(last, 1.0);
    {
        const OutOfDataScope scope;
        EXPECT_DOUBLE_EQ(edw.InterpolateGSTT(-20.0 - 5e-7, column), first);
        EXPECT_DOUBLE_EQ(edw.InterpolateGSTT(20.000000000000004, column), last);
        EXPECT_DOUBLE_EQ(edw.InterpolateGSTT(20.0 + 5e-7, column), last);
        EXPECT_TRUE(scope.Entries().empty());
    }
    const OutOfDataScope scope;
    EXPECT_EQ(edw.InterpolateGSTT(20.0001, column), last);
    EXPECT_EQ(edw.InterpolateGSTT(-20.0001, column), first);
    EXPECT_EQ(scope.Entries().size(), 2u);
}

} // namespace

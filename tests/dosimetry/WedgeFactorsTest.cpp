#include "dosimetry/WedgeFactors.h"

#include "MUTestSupport.h"
#include "beamdata/OutOfData.h"

#include <cmath>

using namespace mutest;

namespace {

class WedgeFactorsTest : public GlobalsGuard
{
};

// The blend wedge of the edge cases: maximum field 30 cm along the wedge and 40 cm across, a
// central-axis factor of 0.5 at every size, thin end 0.8, thick end 0.3, no off-axis table.
std::shared_ptr<ModifierClass> BlendWedge()
{
    auto wedge = MakeModifier(ModifierClass::kWedge, "W", 1.0);
    wedge->maxFieldWidth = 30.0;
    wedge->maxFieldLength = 40.0;
    wedge->fieldSize = {10.0};
    wedge->factors = {0.5};
    wedge->thinEndFactor = 0.8;
    wedge->thickEndfactor = 0.3;
    return wedge;
}

std::shared_ptr<FieldClass> JawField(int32_t orientation, double jaw)
{
    auto field = MakeField();
    field->wedgeOrientation = orientation;
    field->fsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = jaw;
    return field;
}

struct PointCase
{
    const char *what;
    int32_t orientation;
    double x;
    double y;
    double expected;
    bool outside; // beyond the maximum field: the look-up is said to lie outside the data
};

// On the maximum field's edge the wedge's end is read, as a hair inside it; beyond the edge the
// end's factor stands and the look-up is recorded as outside the data (before, 0 on and beyond).
TEST_F(WedgeFactorsTest, BlendTowardTheEndsAndMaximumField)
{
    const PointCase cases[] = {
        // Orientation 1 (heel toward X2): s = x. 0.5 + 7.5/15 (0.3 - 0.5) = 0.4.
        {"X2, toward heel", 1, 7.5, 0, 0.4, false},
        // s = -7.5: 0.5 + 0.5 (0.8 - 0.5) = 0.65.
        {"X2, toward toe", 1, -7.5, 0, 0.65, false},
        {"X2, axis", 1, 0, 0, 0.5, false},
        // s = 15, the thick end: 0.3.
        {"X2, on the edge", 1, 15, 0, 0.3, false},
        {"X2, within the tolerance of the edge", 1, 15.0000005, 0, 0.3, false},
        {"X2, beyond the thick end", 1, 16, 0, 0.3, true},
        {"X2, beyond the thin end", 1, -16, 0, 0.8, true},
        {"X2, across inside", 1, 0, 19.9, 0.5, false},
        {"X2, across on the edge", 1, 0, 20, 0.5, false},
        {"X2, across beyond", 1, 0, 21, 0.5, true},
        // Orientation 0 mirrors: s = -x.
        {"X1, x = 7.5", 0, 7.5, 0, 0.65, false},
        {"X1, x = -7.5", 0, -7.5, 0, 0.4, false},
        // Orientation 3: along y, maximum field 40 across x and 30 across y.
        {"Y2, y = 7.5", 3, 0, 7.5, 0.4, false},
        {"Y2, x = 19.9 inside", 3, 19.9, 0, 0.5, false},
        {"Y2, y = 15 on the edge", 3, 0, 15, 0.3, false},
        {"Y2, x = 20.5 beyond across", 3, 20.5, 0, 0.5, true},
        {"Y1, y = 7.5", 2, 0, 7.5, 0.65, false},
        {"Y1, y = 15.5 beyond the thin end", 2, 0, 15.5, 0.8, true},
        // An orientation no field can hold (the reader refuses it) names no wedge.
        {"orientation 4", 4, 0, 0, 0.0, false},
    };
    auto beam = MakeAcceptanceBeam();
    for (const PointCase &c : cases) {
        SCOPED_TRACE(c.what);
        auto field = JawField(c.orientation, 5.0);
        const OutOfDataScope scope;
        EXPECT_NEAR(CalcWedgeFactor(beam, BlendWedge(), field, c.x, c.y), c.expected, 1e-12);
        ASSERT_EQ(scope.Entries().size(), c.outside ? 1u : 0u);
        if (c.outside)
            EXPECT_EQ(scope.Entries()[0].table, QStringLiteral("maximum field of wedge \"W\""));
    }
}

struct SquareCase
{
    const char *what;
    double jaw; // each jaw at the isocentre (cm); the square is 2 x jaw
    double expected;
};

TEST_F(WedgeFactorsTest, CentralAxisFactorFromTheTable)
{
    // Factors 0.70, 0.72, 0.75 at 5, 10, 20 cm.
    const SquareCase cases[] = {
        {"tabulated 10", 5.0, 0.72},
        {"below the first (4)", 2.0, 0.70},
        {"above the last (24)", 12.0, 0.75},
        // 15: 0.72 + 5/10 (0.75 - 0.72) = 0.735.
        {"between (15)", 7.5, 0.735},
    };
    auto beam = MakeAcceptanceBeam();
    for (const SquareCase &c : cases) {
        auto field = JawField(1, c.jaw);
        EXPECT_NEAR(CalcWedgeFactor(beam, MakeWedge("W30"), field, 0, 0), c.expected, 1e-12)
            << c.what;
    }
}

TEST_F(WedgeFactorsTest, OffAxisTableCorrectsTheCentralFactor)
{
    auto wedge = MakeWedge("W30");
    wedge->offaxisDistance = {-10, 0, 10};
    wedge->offaxisFactor = {1.05, 0.98, 0.90};
    const struct
    {
        double s;
        double correction;
    } cases[] = {
        {10, 0.90},  // the last distance
        {12, 0.90},  // beyond it (still inside the 30 cm maximum field)
        {-12, 1.05}, // below the first
        {0, 0.98},   // s = 0 still takes the table's correction
        {5, 0.94},   // 0.98 + 0.5 (0.90 - 0.98)
    };
    auto beam = MakeAcceptanceBeam();
    auto field = JawField(1, 5.0); // square 10: F = 0.72
    for (const auto &c : cases) {
        EXPECT_NEAR(InterpolateOffaxisWedgeFactor(wedge, c.s), c.correction, 1e-12) << c.s;
        EXPECT_NEAR(CalcWedgeFactor(beam, wedge, field, c.s, 0), 0.72 * c.correction, 1e-12) << c.s;
    }
    EXPECT_EQ(InterpolateOffaxisWedgeFactor(MakeWedge("plain"), 5), 1.0);
    EXPECT_EQ(InterpolateOffaxisWedgeFactor(nullptr, 5), 1.0);
    // A distance that is not a number lies in no interval: 1.
    EXPECT_EQ(InterpolateOffaxisWedgeFactor(wedge, std::nan("")), 1.0);
}

TEST_F(WedgeFactorsTest, UnusableWedgeData)
{
    auto beam = MakeAcceptanceBeam();
    auto field = JawField(1, 5.0);
    // No maximum field: 1 wherever the point lies.
    auto noField = MakeWedge("W");
    noField->maxFieldWidth = 0.0;
    EXPECT_EQ(CalcWedgeFactor(beam, noField, field, 100, 100), 1.0);
    // Five sizes and four factors: 1 inside, no off-axis correction.
    auto ragged = MakeWedge("W");
    ragged->fieldSize = {5, 10, 15, 20, 25};
    ragged->factors = {0.7, 0.72, 0.74, 0.75};
    EXPECT_EQ(CalcWedgeFactor(beam, ragged, field, 7.5, 0), 1.0);
    // ...and on the maximum field's edge, which reads the wedge's end as a point inside does.
    EXPECT_EQ(CalcWedgeFactor(beam, ragged, field, 15, 0), 1.0);
    // Sizes that do not rise: the ends are tested first, so a square of 12 at or above the
    // last size (10) takes the last factor, 0.75.
    auto falling = MakeWedge("W");
    falling->fieldSize = {5, 20, 10};
    EXPECT_EQ(CalcWedgeFactor(beam, falling, JawField(1, 6.0), 0, 0), 0.75);
    // Missing pieces.
    EXPECT_EQ(CalcWedgeFactor(nullptr, noField, field, 0, 0), 1.0);
    EXPECT_EQ(CalcWedgeFactor(beam, nullptr, field, 0, 0), 1.0);
    EXPECT_EQ(CalcWedgeFactor(beam, MakeWedge("W"), nullptr, 0, 0), 1.0);
}

// ---- The wedge of a field ----

// The photon beam offering the dynamic wedge "EDW" (LoadDynamicWedge), with a physical wedge
// of the same name at modifier 3 besides W30 at 0.
std::shared_ptr<BeamClass> DynamicBeam()
{
    LoadDynamicWedge();
    auto beam = MakePhotonBeam();
    beam->EDWName = "EDW";
    AddModifier(beam, MakeWedge("EDW"));
    return beam;
}

TEST_F(WedgeFactorsTest, DynamicWedgeOfAField)
{
    auto beam = DynamicBeam();
    auto field = JawField(2, 5.0);
    field->wedgeName = "EDW";
    field->EDWAngle = "60";
    field->axisMode = 0;
    field->RxOffAxisX = 5.0;
    field->RxOffAxisY = 3.0;
    int32_t index = 7;
    // Angle 60 = the table's: the composite table is the 60-degree column 1 + 0.05 x position.
    // Orientation 2, Y1 = Y2 = 5: m = max(-5, 5) = 5; axisMode 0 ignores the offsets:
    // CSTT(0 + 0.6) / CSTT(5) = 1.03 / 1.25 = 0.824. Index -1 even with a physical "EDW".
    EXPECT_NEAR(GetWedgeFactor(field, beam, index), 0.824, 1e-12);
    EXPECT_EQ(index, -1);
    // The same at the point (0, 0); at y = 2: CSTT(2.6) / CSTT(5) = 1.13 / 1.25 = 0.904.
    EXPECT_NEAR(GetDPWedgeFactor(field, beam, 0, 0), 0.824, 1e-12);
    EXPECT_NEAR(GetDPWedgeFactor(field, beam, 9, 2), 0.904, 1e-12);
    // axisMode 1 takes RxOffAxisY = 3: CSTT(3.6) / CSTT(5) = 1.18 / 1.25 = 0.944.
    field->axisMode = 1;
    EXPECT_NEAR(GetWedgeFactor(field, beam, index), 0.944, 1e-12);
}

TEST_F(WedgeFactorsTest, PhysicalWedgeOfAField)
{
    auto beam = MakePhotonBeam();
    auto field = JawField(1, 5.0); // square 10: F = 0.72, heel toward X2
    field->wedgeName = "W30";
    field->axisMode = 0;
    field->RxOffAxisX = 5.0;
    field->RxOffAxisY = 3.0;
    int32_t index = 7;
    // axisMode 0: at (0, 0), whatever the stored offsets: 0.72.
    EXPECT_NEAR(GetWedgeFactor(field, beam, index), 0.72, 1e-12);
    EXPECT_EQ(index, 0);
    EXPECT_NEAR(GetDPWedgeFactor(field, beam, 0, 0), 0.72, 1e-12);
    // axisMode 1 at (5, 3): 0.72 + 5/15 (0.60 - 0.72) = 0.68.
    field->axisMode = 1;
    EXPECT_NEAR(GetWedgeFactor(field, beam, index), 0.68, 1e-12);
    // The point itself whatever axisMode: x = -5 toward the toe: 0.72 + 5/15 (0.80 - 0.72).
    EXPECT_NEAR(GetDPWedgeFactor(field, beam, -5, 0), 0.72 + 0.08 / 3, 1e-12);
    // Unknown or empty names: 1 and -1.
    for (const char *name : {"W99", "", "none"}) {
        field->wedgeName = name;
        EXPECT_EQ(GetWedgeFactor(field, beam, index), 1.0) << name;
        EXPECT_EQ(index, -1) << name;
    }
}

TEST_F(WedgeFactorsTest, DynamicWedgeNameOnABeamWithoutItIsLookedUpAsPhysical)
{
    LoadDynamicWedge();
    auto beam = MakePhotonBeam(); // EDWName empty
    auto field = JawField(2, 5.0);
    field->wedgeName = "EDW";
    field->EDWAngle = "30";
    field->pBeam = beam;
    int32_t index = 7;
    EXPECT_EQ(GetWedgeFactor(field, beam, index), 1.0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GetWedgeName(field), QStringLiteral("EDW"));
}

TEST_F(WedgeFactorsTest, WedgeNameShowsTheDynamicAngle)
{
    auto beam = DynamicBeam();
    const struct
    {
        const char *wedgeName;
        const char *angle;
        int32_t orientation;
        const char *expected;
    } cases[] = {
        {"EDW", "30", 3, "EDW30"},
        {"edw", "30", 2, "edw30"}, // the name is compared without regard
                                   // to case
        {"EDW", "30", 1, "EDW?"},
        {"EDW", "", 3, "EDW?"},
        {"EDW", "none", 3, "EDW?"},
        {"EDW", "75", 3, "EDW75"}, // not held to the table's angle here
        {"EDW", "30", 5, "EDW"},
        {"W30", "30", 3, "W30"},
        {"", "30", 3, ""},
    };
    for (const auto &c : cases) {
        auto field = JawField(c.orientation, 5.0);
        field->wedgeName = c.wedgeName;
        field->EDWAngle = c.angle;
        field->pBeam = beam;
        EXPECT_EQ(GetWedgeName(field), QString::fromLatin1(c.expected)) << c.expected;
    }
    auto noBeam = JawField(3, 5.0);
    noBeam->wedgeName = "EDW";
    EXPECT_EQ(GetWedgeName(noBeam), QString());
    EXPECT_EQ(GetWedgeName(nullptr), QString());
}

} // namespace

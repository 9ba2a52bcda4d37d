/*
 * Tests the beam accessors: with no beam, each getter falls back to a fixed default or, for jaw
 * and wedge labels, to the preference record's label when one exists and to the standard label
 * otherwise. With a beam, the beam's own value is returned, even when it is empty. ClipToMaxField
 * limits coordinates to half the maximum field size. The label table lets one loop drive all ten
 * label getters through member pointers.
 */
#include "beamdata/BeamAccessors.h"
#include "core/SettingsState.h"

#include "dosimetry/MUTestSupport.h"

using namespace mutest;

namespace {

class BeamAccessorsTest : public GlobalsGuard
{
};

using Getter = QString (*)(const std::shared_ptr<BeamClass> &);

// Pairs a label getter with the beam and preference members it reads, so a loop can set each
// member through its member pointer and check the getter's result.
struct LabelCase
{
    Getter get;
    QString BeamClass::*beamLabel;
    QString PrefsClass::*prefsLabel;
    const char *standard;
};

const LabelCase kLabels[] = {
    {GetJawX1name, &BeamClass::jawX1name, &PrefsClass::jawX1name, "X1"},
    {GetJawX2name, &BeamClass::jawX2name, &PrefsClass::jawX2name, "X2"},
    {GetJawY1name, &BeamClass::jawY1name, &PrefsClass::jawY1name, "Y1"},
    {GetJawY2name, &BeamClass::jawY2name, &PrefsClass::jawY2name, "Y2"},
    {GetJawXname, &BeamClass::jawXname, &PrefsClass::jawXname, "X"},
    {GetJawYname, &BeamClass::jawYname, &PrefsClass::jawYname, "Y"},
    {GetWedgeX1name, &BeamClass::wedgeX1name, &PrefsClass::wedgeX1name, "Left"},
    {GetWedgeX2name, &BeamClass::wedgeX2name, &PrefsClass::wedgeX2name, "Right"},
    {GetWedgeY1name, &BeamClass::wedgeY1name, &PrefsClass::wedgeY1name, "In"},
    {GetWedgeY2name, &BeamClass::wedgeY2name, &PrefsClass::wedgeY2name, "Out"},
};

TEST_F(BeamAccessorsTest, FallbacksWithoutABeam)
{
    EXPECT_EQ(GetBeamGantryConfig(nullptr), 0);
    EXPECT_EQ(GetBeamIsocenter(nullptr), 100.0);
    EXPECT_TRUE(GetBeamHasMLC(nullptr));
    EXPECT_EQ(GetBeamMLCFileType(nullptr), QString());
    // No preference record: the standard labels; with one, the user's.
    for (const LabelCase &c : kLabels)
        EXPECT_EQ(c.get(nullptr), QString::fromLatin1(c.standard));
    // A freshly initialised preference record still yields the standard labels, so its defaults
    // must match the table's standard column.
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    for (const LabelCase &c : kLabels)
        EXPECT_EQ(c.get(nullptr), QString::fromLatin1(c.standard));
    for (const LabelCase &c : kLabels) {
        (*gPrefs).*c.prefsLabel = QStringLiteral("user ") + c.standard;
        EXPECT_EQ(c.get(nullptr), QStringLiteral("user ") + c.standard);
    }
}

TEST_F(BeamAccessorsTest, BeamValuesWinEvenWhenEmpty)
{
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    auto beam = MakeAcceptanceBeam();
    beam->gantryConfig = 1;
    beam->isocenter = 80.0;
    beam->hasMLC = false;
    beam->MLCFileType = QStringLiteral("Leaf table");
    EXPECT_EQ(GetBeamGantryConfig(beam), 1);
    EXPECT_EQ(GetBeamIsocenter(beam), 80.0);
    EXPECT_FALSE(GetBeamHasMLC(beam));
    EXPECT_EQ(GetBeamMLCFileType(beam), QStringLiteral("Leaf table"));
    // An empty beam label is returned as is; it is not replaced by the preference or standard
    // label.
    for (const LabelCase &c : kLabels) {
        (*beam).*c.beamLabel = QStringLiteral("beam ") + c.standard;
        EXPECT_EQ(c.get(beam), QStringLiteral("beam ") + c.standard);
        (*beam).*c.beamLabel = QString();
        EXPECT_EQ(c.get(beam), QString());
    }
}

TEST_F(BeamAccessorsTest, ClipToMaxField)
{
    auto beam = MakeAcceptanceBeam();
    beam->maxFieldWidth = 40.0;
    beam->maxFieldLength = 30.0;
    const struct
    {
        double x, y, ex, ey;
    } cases[] = {{25, -20, 20, -15}, {3, 4, 3, 4}, {-25, 20, -20, 15}};
    for (const auto &c : cases) {
        double x = c.x;
        double y = c.y;
        ClipToMaxField(beam, x, y);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
    double x = 25.0;
    double y = -20.0;
    // A null beam leaves both coordinates untouched rather than clipping them to any default size.
    ClipToMaxField(nullptr, x, y);
    EXPECT_EQ(x, 25.0);
    EXPECT_EQ(y, -20.0);
    // Width 0: x becomes 0 from either side.
    beam->maxFieldWidth = 0.0;
    for (double start : {5.0, -5.0}) {
        x = start;
        y = 0.0;
        ClipToMaxField(beam, x, y);
        EXPECT_EQ(x, 0.0);
    }
}

} // namespace

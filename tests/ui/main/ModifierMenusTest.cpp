// The modifier menus' rows and selections, the wedge limit warnings, the block thumbnail's view
// and the cutout's cone, as pure functions over small beams built in code.

#include "ui/main/ModifierMenus.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/ModifierClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldRaster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<ModifierClass> Modifier(int32_t type, const char *name,
                                        std::vector<QString> altNames = {})
{
    auto m = std::make_shared<ModifierClass>();
    m->type = type;
    m->name = QLatin1String(name);
    m->altNames = std::move(altNames);
    return m;
}

// One beam holding every kind, with a duplicate tray and a miscellaneous item named like a
// tray, in this beam-data order.
std::shared_ptr<BeamClass> MixedBeam()
{
    auto beam = std::make_shared<BeamClass>();
    beam->EDWName = QStringLiteral("EDW");
    beam->modifiers = {
        Modifier(ModifierClass::kWedge, "W30", {QStringLiteral("30W"), QStringLiteral("Wedge30")}),
        Modifier(ModifierClass::kTray, "Block Tray"),
        Modifier(ModifierClass::kMisc, "Acrylic"),
        Modifier(ModifierClass::kTray, "Tray B"),
        Modifier(ModifierClass::kTray, "Block Tray"),
        Modifier(ModifierClass::kWedge, "W45"),
        Modifier(ModifierClass::kCutout, "15x15 circle"),
        Modifier(ModifierClass::kMisc, "Block Tray"),
    };
    for (size_t i = 0; i < beam->modifiers.size(); ++i)
        beam->modifiers[i]->index = int32_t(i);
    return beam;
}

VarianEDWClass DynamicWedge()
{
    VarianEDWClass edw;
    edw.Init();
    edw.name = QStringLiteral("EDW");
    edw.menuItems = {QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"),
                     QStringLiteral("60")};
    edw.numMenuItems = 4;
    return edw;
}

QStringList Rows(std::initializer_list<const char *> rows)
{
    QStringList list;
    for (const char *row : rows)
        list << QLatin1String(row);
    return list;
}

} // namespace

// Tray, miscellaneous and cutout menus: the row the calculation's exact look-up finds is
// selected; a name it does not find is kept and shown missing.
TEST(ModifierMenuRows, SelectTheRowTheCalculationUses)
{
    const auto beam = MixedBeam();
    struct Case
    {
        int32_t type;
        const char *stored;
        QStringList rows;
        int selected;
    } const cases[] = {
        {ModifierClass::kTray, "Block Tray", Rows({"none", "Block Tray", "Tray B", "Block Tray"}),
         1}, // of two equal names the first, the one GetTrayIndex finds
        {ModifierClass::kTray, "Tray B", Rows({"none", "Block Tray", "Tray B", "Block Tray"}), 2},
        {ModifierClass::kTray, "block tray",
         Rows({"none", "Block Tray", "Tray B", "Block Tray", "block tray (missing)"}), 4},
        {ModifierClass::kTray, "Acrylic",
         Rows({"none", "Block Tray", "Tray B", "Block Tray", "Acrylic (missing)"}), 4},
        {ModifierClass::kTray, "none", Rows({"none", "Block Tray", "Tray B", "Block Tray"}), 0},
        {ModifierClass::kTray, "", Rows({"none", "Block Tray", "Tray B", "Block Tray"}), 0},
        // "none" in capitals names nothing, as it does for the MU: the "none" row, not a
        // missing "None", which would say a tray is lacking while the MU is valid without one.
        {ModifierClass::kTray, "None", Rows({"none", "Block Tray", "Tray B", "Block Tray"}), 0},
        {ModifierClass::kTray, "NONE", Rows({"none", "Block Tray", "Tray B", "Block Tray"}), 0},
        {ModifierClass::kTray, " none",
         Rows({"none", "Block Tray", "Tray B", "Block Tray", " none (missing)"}), 4},
        {ModifierClass::kMisc, "Block Tray", Rows({"none", "Acrylic", "Block Tray"}), 2},
        {ModifierClass::kCutout, "15x15 circle", Rows({"none", "15x15 circle"}), 1},
        {ModifierClass::kCutout, "15X15 Circle",
         Rows({"none", "15x15 circle", "15X15 Circle (missing)"}), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " type " + std::to_string(c.type));
        const MenuRows menu = ModifierMenuRows(beam, c.type, QLatin1String(c.stored));
        EXPECT_EQ(menu.rows, c.rows);
        EXPECT_EQ(menu.selected, c.selected);
        ASSERT_EQ(menu.item.size(), size_t(menu.rows.size()));
        // The named rows map to modifiers of the menu's kind; a missing row chooses nothing.
        for (int row = 1; row < menu.namedRows; ++row)
            EXPECT_EQ(beam->modifiers[size_t(menu.item[size_t(row)])]->name, menu.rows[row]);
        EXPECT_EQ(menu.namedRows, menu.rows.last().endsWith(QLatin1String("(missing)"))
                                      ? menu.rows.size() - 1
                                      : menu.rows.size());
    }
    // Without a beam: "none" alone, a stored name still shown.
    EXPECT_EQ(ModifierMenuRows(nullptr, ModifierClass::kTray, QStringLiteral("none")).rows,
              Rows({"none"}));
    EXPECT_EQ(ModifierMenuRows(nullptr, ModifierClass::kTray, QStringLiteral("T")).rows,
              Rows({"none", "T (missing)"}));
}

// Physical and dynamic wedge menus over one wedge name: alternate names find the wedge, a case
// difference does not, the dynamic wedge follows IsSelected's rule.
TEST(WedgeMenuRows, ShowTheWedgeTheCalculationUses)
{
    const VarianEDWClass edw = DynamicWedge();
    struct Case
    {
        const char *stored;
        const char *beamEDWName;
        bool physicalNamedEDW;
        bool altNames;
        QStringList physical;
        int physicalSelected;
        QStringList dynamic;
        int dynamicSelected;
        bool clash;
    } const cases[] = {
        {"W30", "EDW", false, false, Rows({"none", "W30", "W45"}), 1, Rows({"none", "EDW"}), 0,
         false},
        {"Wedge30", "EDW", false, false, Rows({"none", "W30", "W45"}), 1, Rows({"none", "EDW"}), 0,
         false},
        {"w30", "EDW", false, false, Rows({"none", "W30", "W45", "w30 (missing)"}), 3,
         Rows({"none", "EDW"}), 0, false},
        {"W45", "EDW", false, true, Rows({"none", "W30,30W0,Wedge301", "W45"}), 2,
         Rows({"none", "EDW"}), 0, false},
        {"EDW", "EDW", false, false, Rows({"none", "W30", "W45"}), 0, Rows({"none", "EDW"}), 1,
         false},
        // IsSelected ignores case for the dynamic wedge, and so does its menu.
        {"edw", "Edw", false, false, Rows({"none", "W30", "W45"}), 0, Rows({"none", "EDW"}), 1,
         false},
        // A beam without the dynamic wedge: the name is a missing physical wedge.
        {"EDW", "", false, false, Rows({"none", "W30", "W45", "EDW (missing)"}), 3, Rows({"none"}),
         0, false},
        // A physical wedge named like the dynamic wedge: the dynamic wedge is what the MU uses.
        {"EDW", "EDW", true, false, Rows({"none", "W30", "W45", "EDW"}), 0, Rows({"none", "EDW"}),
         1, true},
        {"none", "EDW", false, false, Rows({"none", "W30", "W45"}), 0, Rows({"none", "EDW"}), 0,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        auto beam = MixedBeam();
        beam->EDWName = QLatin1String(c.beamEDWName);
        if (c.physicalNamedEDW)
            beam->modifiers.push_back(Modifier(ModifierClass::kWedge, "EDW"));
        FieldClass field;
        field.wedgeName = QLatin1String(c.stored);
        const WedgeMenus menus = WedgeMenuRows(beam, field, &edw, c.altNames);
        EXPECT_EQ(menus.physical.rows, c.physical);
        EXPECT_EQ(menus.physical.selected, c.physicalSelected);
        EXPECT_EQ(menus.dynamic.rows, c.dynamic);
        EXPECT_EQ(menus.dynamic.selected, c.dynamicSelected);
        EXPECT_EQ(menus.clash, c.clash);
        // At most one menu shows a wedge.
        EXPECT_TRUE(menus.physical.selected == 0 || menus.dynamic.selected == 0);
        EXPECT_EQ(field.wedgeName, QLatin1String(c.stored));
    }
}

TEST(EDWAngleRows, ItemsOnlyForTheDynamicWedgeAndAStoredAngleKept)
{
    const VarianEDWClass edw = DynamicWedge();
    const auto beam = MixedBeam();
    struct Case
    {
        const char *wedge;
        const char *angle;
        QStringList rows;
        int selected;
        int namedRows;
    } const cases[] = {
        {"EDW", "45", Rows({"none", "15", "30", "45", "60"}), 3, 5},
        {"EDW", "none", Rows({"none", "15", "30", "45", "60"}), 0, 5},
        {"EDW", "37", Rows({"none", "15", "30", "45", "60", "37"}), 5, 5},
        {"W30", "45", Rows({"none"}), 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.wedge) + " " + c.angle);
        FieldClass field;
        field.wedgeName = QLatin1String(c.wedge);
        field.EDWAngle = QLatin1String(c.angle);
        const MenuRows menu = EDWAngleRows(beam, field, &edw);
        EXPECT_EQ(menu.rows, c.rows);
        EXPECT_EQ(menu.selected, c.selected);
        EXPECT_EQ(menu.namedRows, c.namedRows);
    }
}

// Orientations 0 and 1 lay the wedge's width along X, 2 and 3 along Y; comparisons are strict.
// Wedge 20 cm wide, 40 cm long: half width 10, half length 20 (cm at the isocentre).
TEST(WedgeLimits, WarnByOrientation)
{
    struct Case
    {
        int32_t orientation;
        double X1, X2, Y1, Y2;
        bool restyle, maxW, maxL;
    } const cases[] = {
        {0, 10.0, 5.0, 5.0, 5.0, true, false, false}, // X1 exactly at half the width
        {0, 10.1, 5.0, 5.0, 5.0, true, true, false},
        {1, 5.0, 10.1, 5.0, 5.0, true, true, false},
        {1, 5.0, 5.0, 20.1, 5.0, true, false, true},
        {0, 5.0, 5.0, 5.0, 20.0, true, false, false},
        {2, 10.1, 5.0, 5.0, 5.0, true, false, false}, // X within half the length (20)
        {2, 20.1, 5.0, 5.0, 5.0, true, false, true},
        {3, 5.0, 5.0, 5.0, 10.1, true, true, false},
        {3, 5.0, 5.0, 10.0, 10.0, true, false, false},
        {4, 30.0, 30.0, 30.0, 30.0, false, false, false},
        {-1, 30.0, 30.0, 30.0, 30.0, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        const WedgeLimitWarnings w = WedgeLimits(c.orientation, 20.0, 40.0, c.X1, c.X2, c.Y1, c.Y2);
        EXPECT_EQ(w.restyle, c.restyle);
        EXPECT_EQ(w.maxW, c.maxW);
        EXPECT_EQ(w.maxL, c.maxL);
    }
}

// Picture 400 x 400 pixels over a 40 x 40 cm maximum field: 10 pixels per cm, centre (200, 200).
TEST(ThumbnailSource, SquareAroundTheJawOpeningWithHalfACentimetre)
{
    struct Case
    {
        const char *what;
        double X1, X2, Y1, Y2;
        int width, height;
        QRect expected;
    } const cases[] = {
        // h = 5 + 0.5 = 5.5 cm = 55 px: 200 - 55 = 145, side 110.
        {"symmetric 10 x 10", 5, 5, 5, 5, 400, 400, QRect(145, 145, 110, 110)},
        // cx = (8 - 2) / 2 = 3 cm right: 230 - 55 = 175.
        {"X1 2, X2 8", 2, 8, 5, 5, 400, 400, QRect(175, 145, 110, 110)},
        // cy = (8 - 2) / 2 = 3 cm down: 230 - 55 = 175.
        {"Y1 8, Y2 2", 5, 5, 8, 2, 400, 400, QRect(145, 175, 110, 110)},
        // Longer side rules: h = 10 + 0.5 = 10.5 cm = 105 px: 200 - 105 = 95, side 210.
        {"10 x 20", 5, 5, 10, 10, 400, 400, QRect(95, 95, 210, 210)},
        // 400 x 200 picture: 10 px/cm across, 5 down; top 100 - 27.5 = 72.5 rounds to 73.
        {"flat picture", 5, 5, 5, 5, 400, 200, QRect(145, 73, 110, 55)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThumbnailSource(c.X1, c.X2, c.Y1, c.Y2, 40.0, 40.0, c.width, c.height),
                  c.expected);
    }
}

TEST(FindCutoutCone, WholeNameNotAPartOfAnother)
{
    auto beam = std::make_shared<BeamClass>();
    for (const char *name : {"5x5", "15x15", "10x10", "4.5x4.5"}) {
        auto cone = std::make_shared<ConeClass>();
        cone->name = QLatin1String(name);
        beam->cone.push_back(cone);
    }
    beam->cone.insert(beam->cone.begin() + 1, nullptr); // an empty entry is passed over
    struct Case
    {
        const char *cutout;
        int32_t cone;
    } const cases[] = {
        {"15x15 circle", 2},
        {"5x5 circle", 0},
        {"circle 15x15", 2},
        {"10X10 rect", 3},
        {"Cutout(15x15)", 2},
        {"15x15-oval", 2},
        {"4.5x4.5 sq", 4},
        {"3 cm circle", -1},
        {"x15x15", -1},
        {"15x150 circle", -1},
        {"", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cutout);
        EXPECT_EQ(FindCutoutCone(beam, QLatin1String(c.cutout)), c.cone);
    }
    EXPECT_EQ(FindCutoutCone(nullptr, QStringLiteral("5x5")), -1);
}

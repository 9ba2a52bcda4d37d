/*
 * Tests for the treatment-unit registry: adding linacs and their alternate names, finding a
 * machine by name, building beams from keyword lines, refusing duplicate beams, and finding
 * modifiers, rates and cones by name and kind. AddNewBeam reads its lines between the globals
 * gBufferOffset and gBufferNumLines, so each test calls InitGlobals and then sets both globals
 * before every call, with gBufferNumLines one less than the number of lines. Each test builds its
 * own machine list, so no state carries from one test to the next.
 */
#include "beamdata/TreatmentUnits.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/BeamModifiers.h"
#include "beamdata/CommonBeamKeywords.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"

#include <gtest/gtest.h>

namespace {

using Machines = std::vector<std::shared_ptr<MachineClass>>;

TEST(TreatmentUnits, ExactNamesAndCaseBlindAlternateNameMerge)
{
    Machines machines;
    // An empty list has no match, and -1 is the not-found result.
    EXPECT_EQ(GetMachineIndex(machines, QStringLiteral("A")), -1);
    EXPECT_EQ(AddNewLinac(machines, QStringLiteral("Linac"), {"L1", "L1"}), 0);
    // Exact names are compared with case, so "linac" is a second unit next to "Linac", at index 1.
    EXPECT_EQ(AddNewLinac(machines, QStringLiteral("linac"), {}), 1);
    EXPECT_EQ(machines[0]->altNames, (std::vector<QString>{"L1", "L1"})); // stored as given
    // Merging ignores case: "l1" matches the stored "L1", and "l2" matches the "L2" appended just
    // before it, so only "L2" is added; the duplicate "L1" pair given at creation stays.
    AddNewLinacAltNames(machines, 0, {"l1", "L2", "l2"});
    EXPECT_EQ(machines[0]->altNames, (std::vector<QString>{"L1", "L1", "L2"}));
    // Indices outside the list, below or above, are ignored by the merge.
    AddNewLinacAltNames(machines, -1, {"X"});
    AddNewLinacAltNames(machines, 7, {"X"});
    EXPECT_EQ(GetMachineIndex(machines, QStringLiteral("linac")), 1);
    EXPECT_EQ(GetMachineIndex(machines, QStringLiteral("L2")), 0);
    // The look-up itself keeps case, so "l2" does not find the alternate name "L2".
    EXPECT_EQ(GetMachineIndex(machines, QStringLiteral("l2")), -1);
}

// AddNewBeam on a unit "U": the keyword lines of each case, and what the unit holds after.
struct NewBeamCase
{
    const char *name;
    QStringList lines;
    // Number of beams the unit holds after the call, 0 or 1; when it is 0 the remaining fields go
    // unchecked.
    int beams;
    int32_t modality;
    int32_t subType;
    double SADFactor;
};

class NewBeam : public ::testing::TestWithParam<NewBeamCase>
{
};

TEST_P(NewBeam, CommonKeywords)
{
    const NewBeamCase &c = GetParam();
    InitGlobals();
    Machines machines;
    AddNewLinac(machines, QStringLiteral("U"), {});
    gBufferOffset = 0;
    // The last line index, which tells AddNewBeam where the lines end.
    gBufferNumLines = int32_t(c.lines.size()) - 1;
    AddNewBeam(machines, QStringLiteral("U"), c.lines, QStringLiteral("d"));
    ASSERT_EQ(int(machines[0]->beam.size()), c.beams);
    if (c.beams == 0)
        return;
    const BeamClass &b = *machines[0]->beam[0];
    EXPECT_EQ(b.modality, c.modality);
    EXPECT_EQ(b.subType, c.subType);
    // The beam's subType is also copied onto its machine.
    EXPECT_EQ(machines[0]->subType, c.subType);
    EXPECT_NEAR(b.SADFactor, c.SADFactor, 1e-12);
    EXPECT_EQ(b.checksum, QStringLiteral("d"));
}

// The type keyword is matched without case, so "Electron" gives modality 1 and "Photon" 0, and a
// missing type reads as photon; "Co60" and "co60" both give subType 1.
INSTANTIATE_TEST_SUITE_P(
    TreatmentUnits, NewBeam,
    ::testing::Values(
        NewBeamCase{"EmptyBeamName", {"beamName\t", "type\tphoton"}, 0, 0, 0, 0},
        // No beamName line: a beam named "0"; no isocentre: SADFactor 0.
        NewBeamCase{"NoBeamNameLine", {"type\tphoton"}, 1, 0, 0, 0},
        // ((100 + 1.5) / 100)^2
        NewBeamCase{"ElectronInAnyCase",
                    {"beamName\tE", "type\tElectron", "subType\tCo60", "isocenter\t100",
                     "calibssd\t100", "calibdepth\t1.5"},
                    1,
                    1,
                    1,
                    1.030225},
        NewBeamCase{"CobaltPhoton", {"beamName\tC", "type\tPhoton", "subType\tco60"}, 1, 0, 1, 0},
        NewBeamCase{"NoTypeReadsAsPhoton", {"beamName\tP", "subType\tCo60"}, 1, 0, 1, 0},
        // The one depth row the count asks for is missing: the beam is not added.
        NewBeamCase{
            "CutShortTableAddsNothing", {"beamName\tP", "type\tphoton", "numRows\t1"}, 0, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TreatmentUnits, SecondBeamOfTheSameNameOrAlternateNameIsNotAdded)
{
    InitGlobals();
    Machines machines;
    AddNewLinac(machines, QStringLiteral("U"), {});
    // Of the listed alternate names only "6MV" and "6X" are kept; "0" and "X6" do not end up in
    // the beam's list, as the final check shows.
    const QStringList first = {"beamName\t6X", "beamAltNames\t6MV\t6X\t0\tX6", "type\tphoton"};
    const QStringList second = {"beamName\t6MV", "type\tphoton"};
    gBufferOffset = 0;
    gBufferNumLines = 2;
    AddNewBeam(machines, QStringLiteral("U"), first, QString());
    // The second list has two lines, so its last index is 1.
    gBufferNumLines = 1;
    // "6MV" is already an alternate name of the first beam, so this beam is rejected.
    AddNewBeam(machines, QStringLiteral("U"), second, QString());
    ASSERT_EQ(machines[0]->beam.size(), 1u);
    EXPECT_EQ(machines[0]->beam[0]->altNames, (std::vector<QString>{"6MV", "6X"}));
}

TEST(Modifiers, CreationAndWedgeLookUp)
{
    auto beam = std::make_shared<BeamClass>();
    // The two strings after the shape give width and length: "4.5" is read as 4.5 and "abc" as 0.
    AddNewModifier(beam, ModifierClass::kCutout, QStringLiteral("c"), QString(), 0.9,
                   QStringLiteral("oval"), QStringLiteral("4.5"), QStringLiteral("abc"));
    AddNewModifier(beam, ModifierClass::kWedge, QStringLiteral("60deg"), QString(), 1,
                   QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
    beam->modifiers[1]->altNames = {"W60"};
    // A null beam is ignored by AddNewModifier, so the call has no effect.
    AddNewModifier(nullptr, ModifierClass::kTray, QStringLiteral("t"), QString(), 1, {}, {}, {});
    AddNewRate(beam, QStringLiteral("r"), 1, 300);
    // A second rate with an existing name is added, but look-up returns the first match, index 0.
    AddNewRate(beam, QStringLiteral("r"), 2, 600);
    EXPECT_EQ(beam->modifiers[0]->width, 4.5);
    EXPECT_EQ(beam->modifiers[0]->length, 0);
    EXPECT_EQ(beam->modifiers[1]->index, 1);
    // Wedges are found by alternate name too, but the comparison keeps case, so "60DEG" misses
    // "60deg".
    EXPECT_EQ(GetWedgeIndex(beam, QStringLiteral("W60")), 1);
    EXPECT_EQ(GetWedgeIndex(beam, QStringLiteral("60DEG")), -1);
    EXPECT_EQ(GetCutoutIndex(beam, QStringLiteral("c")), 0);
    EXPECT_EQ(GetRateIndex(beam, QStringLiteral("r")), 0);
    EXPECT_EQ(GetRateIndex(nullptr, QStringLiteral("r")), -1);
    // No cones were added, so even the cutout's name "c" finds none.
    EXPECT_EQ(GetConeIndex(beam, QStringLiteral("c")), -1);
}

// A tray or modifier that shares a wedge's name must never stand in for the wedge: the wedge
// factor would silently become the tray's.
TEST(Modifiers, WedgeLookUpFindsOnlyWedges)
{
    auto beam = std::make_shared<BeamClass>();
    AddNewModifier(beam, ModifierClass::kTray, QStringLiteral("W30"), QString(), 0.97,
                   QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
    AddNewModifier(beam, ModifierClass::kMisc, QStringLiteral("W45"), QString(), 0.95,
                   QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
    AddNewModifier(beam, ModifierClass::kWedge, QStringLiteral("W30"), QString(), 0.7,
                   QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
    // The wedge is at index 2, though the tray at index 0 carries the same name.
    EXPECT_EQ(GetWedgeIndex(beam, QStringLiteral("W30")), 2);
    EXPECT_EQ(GetWedgeIndex(beam, QStringLiteral("W45")), -1);
    // Tray look-up is filtered by kind too, and returns the tray rather than the wedge.
    EXPECT_EQ(GetTrayIndex(beam, QStringLiteral("W30")), 0);
}

} // namespace

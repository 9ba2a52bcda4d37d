/*
 * Checks how Pinnacle colour names become display colours and how the prescription records of a
 * trial are read from a parsed tree. Both tests run on PlanFixture. Its Parse writes the text into
 * the temporary planning folder and reads it back as an element tree. GetTrialPrescriptions then
 * reads the PrescriptionList of whatever structure it is given.
 */
#include "PlanTestSupport.h"

#include "planimport/BeamMapping.h"
#include "planimport/PinnacleColors.h"
#include "planimport/PinnacleQueries.h"

using namespace plantest;

namespace {

class PinnacleRecords : public PlanFixture
{
};

TEST_F(PinnacleRecords, ColourNames)
{
    // In this table, an empty or unlisted name ("Grey", "Cyan", "Maroon") gives black, and letter
    // case does not matter, since "red" and "RED" agree. "OrangeRed" gives red, so red is tried
    // before orange.
    const struct
    {
        const char *name;
        QColor colour;
    } cases[] = {
        {"", QColor(0, 0, 0)},
        {"red", QColor(255, 0, 0)},
        {"RED", QColor(255, 0, 0)},
        // Words are found inside longer names; the earlier word of the list wins.
        {"SkyBlue", QColor(128, 128, 255)},
        {"LightBlue", QColor(96, 150, 255)},
        {"steelblue", QColor(96, 150, 255)},
        {"OrangeRed", QColor(255, 0, 0)},
        {"YellowGreen", QColor(128, 255, 128)},
        {"BlueViolet", QColor(96, 150, 255)},
        {"ForestGreen", QColor(128, 255, 128)},
        {"Yellow", QColor(255, 255, 0)},
        {"orange", QColor(255, 127, 0)},
        {"Brown", QColor(128, 128, 32)},
        {"Lavender", QColor(255, 128, 255)},
        {"Violet", QColor(255, 128, 255)},
        {"purple", QColor(128, 32, 128)},
        {"black", QColor(0, 0, 0)},
        {"White", QColor(255, 255, 255)},
        {"Grey", QColor(0, 0, 0)},
        {"Cyan", QColor(0, 0, 0)},
        {"Maroon", QColor(0, 0, 0)},
    };
    for (const auto &c : cases) {
        const QColor colour = GetPinnacleColor(QString::fromLatin1(c.name));
        EXPECT_EQ(colour, c.colour) << c.name;
        // Every result is opaque, including the black given for unknown names.
        EXPECT_EQ(colour.alpha(), 255) << c.name;
    }
}

TEST_F(PinnacleRecords, TrialPrescriptionsInFileOrder)
{
    // The list holds three prescription blocks with a Note entry between them, and the second
    // block's tag is in lower case. The last block gives NumberOfFractions no value at all.
    const Tree file = Parse("Trial ={\n"
                            "  Name = \"T\";\n"
                            "  PrescriptionList ={\n"
                            "    Prescription ={\n"
                            "      Name = \"Boost\";\n"
                            "      RequestedMonitorUnitsPerFraction = 123.5;\n"
                            "      PrescriptionDose = 200;\n"
                            "      PrescriptionPercent = 95;\n"
                            "      NumberOfFractions = 25.9;\n"
                            "      Color = \"RedGreen\";\n"
                            "      Method = \"Prescribe\";\n"
                            "      NormalizationMethod = \"Point\";\n"
                            "      PrescriptionPeriod = \"Overall\";\n"
                            "      WeightsProportionalTo = \"Monitor Units\";\n"
                            "    };\n"
                            "    Note = \"between\";\n"
                            "    prescription ={\n"
                            "      Name = \"Boost\";\n"
                            "      PrescriptionDose = 50 cGy;\n"
                            "      Color = \"SkyBlue\";\n"
                            "    };\n"
                            "    Prescription ={\n"
                            "      NumberOfFractions = ;\n"
                            "    };\n"
                            "  };\n"
                            "};\n");
    ASSERT_TRUE(file);
    const auto records = GetTrialPrescriptions(GetNamedPinnacleStructure(file, "Trial", "T"));
    // Three records means the lower-case tag still counts, the Note is skipped, and a repeated
    // name "Boost" is kept as a record of its own.
    ASSERT_EQ(records.size(), 3u);
    const PinnacleRx &a = records[0];
    EXPECT_EQ(a.name, "Boost");
    EXPECT_EQ(a.MUPerFraction, 123.5);
    EXPECT_EQ(a.RxDose, 200.0);
    EXPECT_EQ(a.RxPercent, 95.0);
    // 25.9 gives 25, not 26: the count is cut to its whole part rather than rounded.
    EXPECT_EQ(a.numFractions, 25); // the fraction dropped
    // "RedGreen" gives red because red is the earlier word of the colour list.
    EXPECT_EQ(a.rgb, QColor(255, 0, 0));
    EXPECT_EQ(a.method, "Prescribe");
    EXPECT_EQ(a.normalizationMethod, "Point");
    EXPECT_EQ(a.RxPeriod, "Overall");
    EXPECT_EQ(a.weightProportionalTo, "Monitor Units");
    EXPECT_EQ(records[1].RxDose, 50.0); // the leading number of "50 cGy"
    EXPECT_EQ(records[1].rgb, QColor(128, 128, 255));
    // With no values, every field falls back to an empty name, zero or black.
    const PinnacleRx &empty = records[2];
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_EQ(empty.numFractions, 0);
    EXPECT_EQ(empty.RxDose, 0.0);
    EXPECT_EQ(empty.rgb, QColor(0, 0, 0));

    // Given the root rather than the trial, the reader finds nothing. Given null, it also returns
    // an empty list rather than failing.
    EXPECT_TRUE(GetTrialPrescriptions(file).empty()); // the root has no PrescriptionList
    EXPECT_TRUE(GetTrialPrescriptions(nullptr).empty());
}

} // namespace

/*
 * Tests for VarianEDWClass, which loads a dynamic-wedge table from keyword lines and answers
 * wedge-factor questions from it. The fixture reads the table from a file into lines, sets the
 * global line bounds, then calls Init and Load; Init must come before Load. Later tests use the
 * loaded tables to check jaw-position interpolation, which clamps to the end rows and records each
 * out-of-range look-up. They also check the wedge factor across angles and orientations, angle
 * parsing, wedge selection, and that a failed load leaves the earlier contents in place. Messages
 * Load would show are collected in a ScriptedAnswerer scope so tests can inspect them.
 */
#include "beamdata/VarianEDWClass.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/OutOfData.h"
#include "core/BeamClass.h"
#include "core/Globals.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "platform/ScriptedAnswerer.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The dynamic-wedge table of tests/fixtures/beamdata/EDW.txt: columns 6X and 18X, jaw
// positions -5, 0, 5 cm with 60-degree values 0.5, 1.0, 2.0 (6X) and 0.6, 1.0, 1.8 (18X).
class VarianEDW : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        // TARSEL_FIXTURES_DIR is pasted to the path at compile time, so the file is found wherever
        // the tests run.
        QFile file(QStringLiteral(TARSEL_FIXTURES_DIR "/beamdata/EDW.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray &line : SplitRawLines(file.readAll()))
            lines << QString::fromLatin1(line);
        gBufferOffset = 0;
        // The last line index; Load reads lines up to this bound.
        gBufferNumLines = int32_t(lines.size()) - 1;
        edw.Init();
        ASSERT_TRUE(edw.Load(lines, QStringLiteral("digest"), QStringLiteral("EDW.txt")));
    }

    QStringList lines;
    VarianEDWClass edw;
    // Collects the messages raised during a test; it stays empty when a load succeeds.
    ScriptedAnswerer::Scope answers;
};

TEST_F(VarianEDW, LoadFillsTheRecord)
{
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_EQ(edw.name, QStringLiteral("EDW"));
    EXPECT_EQ(edw.type, QStringLiteral("edwtable"));
    EXPECT_EQ(edw.checksum, QStringLiteral("digest"));
    EXPECT_EQ(edw.maxY2, 20);
    EXPECT_EQ(edw.menuItems, (std::vector<QString>{"10", "15", "20", "25"}));
    EXPECT_EQ(edw.numMenuItems, 4);
    // The first entry is the header of the position column; the beam columns follow.
    EXPECT_EQ(edw.beamNames, (std::vector<QString>{"MV", "6X", "18X"}));
    // Row 0 holds the energy of each column, 6 and 18, behind a 0 in the position column; row 3 is
    // the jaw-5 row.
    EXPECT_EQ(edw.GSTT60table[0], (std::vector<double>{0, 6, 18}));
    EXPECT_EQ(edw.GSTT60table[3], (std::vector<double>{5, 2.0, 1.8}));
    EXPECT_EQ(edw.CSTTtable.size(), 4u);
    EXPECT_EQ(edw.GetBeamColumn(QStringLiteral("18x")), 2);
    // "18x" finds column 2 without case; "10X", absent from the table, still reads column 1, the
    // 6X column.
    EXPECT_EQ(edw.GetBeamColumn(QStringLiteral("10X")), 1);
}

TEST_F(VarianEDW, InterpolationOverJawPositions)
{
    const OutOfDataScope scope;
    // The second argument is the column; without a beam name nothing is recorded.
    EXPECT_EQ(edw.InterpolateGSTT(-5, 1), 0.5);           // exactly the first row
    EXPECT_NEAR(edw.InterpolateGSTT(2.5, 1), 1.5, 1e-12); // halfway between 1.0 and 2.0
    // A negative column and a NaN position both give 0, and neither is recorded as out of data.
    EXPECT_EQ(edw.InterpolateGSTT(0, -1), 0);
    EXPECT_EQ(edw.InterpolateGSTT(std::nan(""), 1), 0);
    EXPECT_TRUE(scope.Entries().empty());
}

// Beyond the rows the row at that end stands, as every table of the beam data is clamped, and
// the look-up is recorded as outside the data (before, the factor was 0).
TEST_F(VarianEDW, APositionBeyondTheRowsReadsTheRowAtThatEndAndIsRecorded)
{
    const QString beam = QStringLiteral("6X");
    const OutOfDataScope scope;
    // With a beam name given, each clamped look-up adds an entry holding the table, beam, position
    // and the covered range -5 to 5.
    EXPECT_EQ(edw.InterpolateGSTT(5.01, 1, &beam), 2.0); // past the last row
    EXPECT_EQ(edw.InterpolateGSTT(-6, 1, &beam), 0.5);   // before the first row
    ASSERT_EQ(scope.Entries().size(), 2u);
    const OutOfDataEntry &past = scope.Entries()[0];
    EXPECT_EQ(past.table, QStringLiteral("table of dynamic wedge \"EDW\""));
    EXPECT_EQ(past.beam, beam);
    EXPECT_EQ(past.quantity, OutOfDataQuantity::JawPosition);
    EXPECT_EQ(past.value, 5.01);
    EXPECT_EQ(past.first, -5.0);
    EXPECT_EQ(past.last, 5.0);
    EXPECT_EQ(OutOfDataWarning(past),
              QStringLiteral("The jaw position 5.01 cm lies outside the table of dynamic wedge "
                             "\"EDW\" of \"6X\" (data cover -5.0 to 5.0 cm); the nearest value "
                             "in the data was used."));
    EXPECT_EQ(scope.Entries()[1].value, -6.0);
}

struct FactorCase
{
    const char *name;
    double angle;
    int32_t orientation;
    double Y1, Y2, offset;
    double expected;
};

class EDWFactor : public VarianEDW, public ::testing::WithParamInterface<FactorCase>
{
};

// Angle 0 gives 1.0; an angle above the table's 60 degrees and orientation 0 both give 0; the
// other cases follow the working above the instantiation.
TEST_P(EDWFactor, ByHand)
{
    const FactorCase &c = GetParam();
    EXPECT_NEAR(
        edw.CalcEDWFactor(QStringLiteral("6X"), c.angle, c.orientation, c.Y1, c.Y2, c.offset),
        c.expected, 1e-9);
}

// 60 degrees: k = 0, the composite table is the 6X column. Orientation 2, Y1 = Y2 = 5: m = 5,
// numerator at 0.6 = 1.0 + 0.12 x (2.0 - 1.0) = 1.12, denominator at 5 = 2.0: 0.56.
// 30 degrees: k = (tan 60 - tan 30) / tan 60 = 2/3, t = 1/3, g0 = 1.0; the composite rows are
// 5/6, 1, 4/3; numerator 1 + 0.12 x 1/3 = 1.04, denominator 4/3: 0.78.
// Orientation 3 with Y1 = 5, Y2 = 3, offset -1 mirrors orientation 2 with Y1 = 3, Y2 = 5,
// offset 1: m = 5, numerator at 1.6 = 1 + 0.32 x 1 = 1.32, over 2.0: 0.66.
INSTANTIATE_TEST_SUITE_P(VarianEDW, EDWFactor,
                         ::testing::Values(FactorCase{"NoAngle", 0, 2, 5, 5, 0, 1.0},
                                           FactorCase{"AboveTableAngle", 61, 2, 5, 5, 0, 0.0},
                                           FactorCase{"AlongX", 30, 0, 5, 5, 0, 0.0},
                                           FactorCase{"Sixty", 60, 2, 5, 5, 0, 0.56},
                                           FactorCase{"Thirty", 30, 2, 5, 5, 0, 0.78},
                                           FactorCase{"MirroredOrientation2", 60, 2, 3, 5, 1, 0.66},
                                           FactorCase{"MirroredOrientation3", 60, 3, 5, 3, -1,
                                                      0.66}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VarianEDW, WedgeAngleAndSelection)
{
    EXPECT_EQ(edw.GetWedgeAngle(QStringLiteral("45")), 45);
    // Angles are clamped to 0..60, and text that is not a number gives 0.
    EXPECT_EQ(edw.GetWedgeAngle(QStringLiteral("-5")), 0);
    EXPECT_EQ(edw.GetWedgeAngle(QStringLiteral("75")), 60);
    EXPECT_EQ(edw.GetWedgeAngle(QStringLiteral("abc")), 0);
    FieldClass field;
    field.wedgeName = QStringLiteral("edw");
    BeamClass beam;
    beam.EDWName = QStringLiteral("EDW");
    // Selected because the beam's EDWName equals the table's name "EDW"; changing only EDWName to
    // "Other" deselects it.
    EXPECT_TRUE(edw.IsSelected(field, beam));
    beam.EDWName = QStringLiteral("Other");
    EXPECT_FALSE(edw.IsSelected(field, beam));
}

TEST_F(VarianEDW, DamagedFileKeepsTheEarlierTable)
{
    QStringList damaged = lines;
    // A zero column count makes Load fail; the renamed table shows whether a failed load
    // overwrites anything.
    damaged.replaceInStrings(QStringLiteral("numColumns\t2"), QStringLiteral("numColumns\t0"));
    damaged.replaceInStrings(QStringLiteral("name\tEDW"), QStringLiteral("name\tNew"));
    EXPECT_FALSE(edw.Load(damaged, QStringLiteral("other"), QStringLiteral("Bad.txt")));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("VarianEDW numColumns not found, file may be damaged"));
    EXPECT_TRUE(answers->messages[0].explanation.contains(QStringLiteral("Bad.txt")));
    // Name, checksum and column count keep the values from the fixture's load.
    EXPECT_EQ(edw.name, QStringLiteral("EDW"));
    EXPECT_EQ(edw.checksum, QStringLiteral("digest"));
    EXPECT_EQ(edw.numColumns, 2);
}

TEST_F(VarianEDW, MissingMenuIsReportedButTheTableIsTaken)
{
    QStringList noMenu;
    for (const QString &line : lines)
        if (!line.startsWith(QStringLiteral("numItems")))
            noMenu << line;
    // The shortened list needs its own last line index.
    gBufferNumLines = int32_t(noMenu.size()) - 1;
    VarianEDWClass fresh;
    fresh.Init();
    EXPECT_TRUE(fresh.Load(noMenu, QStringLiteral("d")));
    EXPECT_EQ(answers->Texts(), QStringList{"VarianEDW menuItems not found, file may be damaged"});
    // Without a numItems line the menu is 15, 30, 45, 60 and Load still succeeds, after reporting
    // the one message.
    EXPECT_EQ(fresh.menuItems, (std::vector<QString>{"15", "30", "45", "60"}));
    EXPECT_EQ(fresh.name, QStringLiteral("EDW"));
}

} // namespace

/*
 * Tests keyword look-ups over a list of TAB-separated lines. SetUp fills nine lines and opens the
 * global read window over all of them, each test reads values or line indexes, and TearDown zeroes
 * the window again because it is shared state.
 */
#include "beamdata/KeyWordLines.h"
#include "core/TreatmentUnitsState.h"

#include <gtest/gtest.h>

namespace {

class KeyWordLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lines = {QStringLiteral("Title line"),
                 QStringLiteral("machineName\tLinac 1"),
                 QStringLiteral("machineAltNames\tTB1\tTB-1"),
                 QStringLiteral("BEAMNAME\t6X"),
                 QStringLiteral("row1\t1.5"),
                 QStringLiteral("row10\t10.5"),
                 QStringLiteral("machineName \tTrailing"),
                 QStringLiteral("machineName\tSecond"),
                 QStringLiteral("empty\t\tthird")};
        WholeWindow();
    }
    void TearDown() override
    {
        gBufferOffset = 0;
        gBufferNumLines = 0;
    }
    void WholeWindow()
    {
        gBufferOffset = 0;
        // gBufferNumLines holds the last line searched, inclusive: here 8, not the count 9.
        gBufferNumLines = int32_t(lines.size() - 1);
    }
    QStringList lines;
};

TEST_F(KeyWordLines, ValueLookUpCases)
{
    struct Case
    {
        const char *keyWord;
        int32_t field;
        const char *expected;
    };
    const Case cases[] = {
        {"machineName", 2, "Linac 1"}, // the upper of two lines wins
        {"machineAltNames", 3, "TB-1"},
        {"machineAltNames", 4, ""}, // beyond the last field: empty
        {"beamName", 2, "6X"},      // letter case ignored
        {"missing", 2, "0"},        // absent: the text "0"
        {"row1", 2, "1.5"},         // whole-field comparison
        {"row10", 2, "10.5"},
        {"row", 2, "0"},
        {"empty", 2, ""}, // two TABs in a row: an empty field
        {"empty", 3, "third"},
        {"machineName", 1, "machineName"},
    };
    for (const Case &c : cases) {
        // Field 1 is the keyword itself; field 2 is the first value after the TAB.
        EXPECT_EQ(GetKeyWordValue(lines, QString::fromLatin1(c.keyWord), c.field),
                  QString::fromLatin1(c.expected))
            << c.keyWord << " field " << c.field;
    }
}

TEST_F(KeyWordLines, TrailingSpaceKeyWordIsADifferentKeyWord)
{
    EXPECT_EQ(GetKeyWordLineIndex(lines, QStringLiteral("machineName ")), 6);
    EXPECT_EQ(GetKeyWordLineIndex(lines, QStringLiteral("machineName")), 1);
}

TEST_F(KeyWordLines, WindowLimitsValueLookUpButNotLineIndex)
{
    gBufferOffset = 2;
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("machineName"), 2), QStringLiteral("Second"));
    gBufferOffset = 4;
    gBufferNumLines = 4;
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("row10"), 2), QStringLiteral("0"));
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("beamName"), 2), QStringLiteral("0"));
    EXPECT_EQ(GetKeyWordLineIndex(lines, QStringLiteral("beamName")), 3);
    // A window whose start lies after its end searches nothing.
    gBufferOffset = 5;
    gBufferNumLines = 2;
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("machineName"), 2), QStringLiteral("0"));
}

TEST_F(KeyWordLines, WindowBeyondTheLinesIsClipped)
{
    // The window -3..500 is clipped to the lines; an empty list still answers "0".
    gBufferOffset = -3;
    gBufferNumLines = 500;
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("empty"), 3), QStringLiteral("third"));
    EXPECT_EQ(GetKeyWordValue(QStringList(), QStringLiteral("empty"), 3), QStringLiteral("0"));
}

TEST_F(KeyWordLines, LineIndexOfMissingKeyWordOrEmptyBufferIsMinusOne)
{
    EXPECT_EQ(GetKeyWordLineIndex(lines, QStringLiteral("nothing")), -1);
    EXPECT_EQ(GetKeyWordLineIndex(QStringList(), QStringLiteral("machineName")), -1);
    EXPECT_EQ(GetKeyWordLineIndex(lines, QStringLiteral("ROW10")), 5);
}

} // namespace

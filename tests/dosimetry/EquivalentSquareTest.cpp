#include "dosimetry/EquivalentSquare.h"

#include "core/TreatmentUnitsState.h"

#include <gtest/gtest.h>

namespace {

// Every test sets the equivalent-square globals and puts back what it found.
class EquivalentSquare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedTable = gEqSqrTable;
        savedRows = gEqSqrRows;
        savedColumns = gEqSqrColumns;
    }
    void TearDown() override
    {
        gEqSqrTable = savedTable;
        gEqSqrRows = savedRows;
        gEqSqrColumns = savedColumns;
    }

    // X sides 5, 10, 20; Y sides 5, 10; cells (Y 5) 5.0, 6.7, 8.0 and (Y 10) 6.7, 10.0, 13.3.
    static void UseSmallTable()
    {
        gEqSqrTable = {{0, 5, 10, 20}, {5, 5.0, 6.7, 8.0}, {10, 6.7, 10.0, 13.3}};
        gEqSqrColumns = 3;
        gEqSqrRows = 2;
    }

    std::vector<std::vector<double>> savedTable;
    int32_t savedRows = 0;
    int32_t savedColumns = 0;
};

struct EqSqrCase
{
    double X;
    double Y;
    double expected;
    bool fromTable;
};

const EqSqrCase kSmallTableCases[] = {
    // Exact last Y side and inner X side: the cell itself.
    {10, 10, 10.0, true},
    // Exact first sides.
    {5, 5, 5.0, true},
    // X 7.5 halfway between 5 and 10 on the Y 5 row: 5.0 + 0.5 x 1.7 = 5.85.
    {7.5, 5, 5.85, true},
    // X 15 halfway between 10 and 20 on the Y 10 row: 10.0 + 0.5 x 3.3 = 11.65.
    {15, 10, 11.65, true},
    // Both inside: Y 7.5 halfway; a (Y 5) = 5.85, b (Y 10) = 6.7 + 0.5 x 3.3 = 8.35:
    // 5.85 + 0.5 x 2.5 = 7.1.
    {7.5, 7.5, 7.1, true},
    // Below the first X side: 2 x 4 x 10 / 14 = 5.7142857...
    {4, 10, 80.0 / 14.0, false},
    // Beyond the last X side: 2 x 25 x 5 / 30 = 8.333...
    {25, 5, 250.0 / 30.0, false},
    // Beyond the last Y side: 2 x 10 x 12 / 22 = 10.909...
    {10, 12, 240.0 / 22.0, false},
    // Zero sides: 0.
    {0, 0, 0.0, false},
};

TEST_F(EquivalentSquare, SmallTableCases)
{
    UseSmallTable();
    for (const EqSqrCase &c : kSmallTableCases) {
        bool fromTable = !c.fromTable;
        EXPECT_NEAR(EquivalentSqr(c.X, c.Y, fromTable), c.expected, 1e-12)
            << "X " << c.X << " Y " << c.Y;
        EXPECT_EQ(fromTable, c.fromTable) << "X " << c.X << " Y " << c.Y;
    }
}

TEST_F(EquivalentSquare, WithoutTableUsesAreaOverPerimeter)
{
    gEqSqrTable = std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
    gEqSqrRows = 0;
    gEqSqrColumns = 0;
    bool fromTable = true;
    // 2 x 10 x 20 / 30 = 13.333...
    EXPECT_NEAR(EquivalentSqr(10, 20, fromTable), 400.0 / 30.0, 1e-12);
    EXPECT_FALSE(fromTable);
}

TEST_F(EquivalentSquare, SingleSideIsReadWithoutASecondColumn)
{
    // One X side (10) and Y sides 5, 10: X 10 is inside and reads that column only;
    // Y 7.5 halfway: 6.7 + 0.5 x 3.3 = 8.35.
    gEqSqrTable = {{0, 10}, {5, 6.7}, {10, 10.0}};
    gEqSqrColumns = 1;
    gEqSqrRows = 2;
    bool fromTable = false;
    EXPECT_NEAR(EquivalentSqr(10, 7.5, fromTable), 8.35, 1e-12);
    EXPECT_TRUE(fromTable);
    // Any other X lies outside: 2 x 12 x 7.5 / 19.5.
    EXPECT_NEAR(EquivalentSqr(12, 7.5, fromTable), 180.0 / 19.5, 1e-12);
    EXPECT_FALSE(fromTable);
}

TEST_F(EquivalentSquare, CountsLargerThanTheTableAreHeldToIt)
{
    UseSmallTable();
    // The Y 10 row lost its 20 cm cell: only the X sides 5 and 10 remain usable, so X 15 lies
    // outside: 2 x 15 x 10 / 25 = 12.
    gEqSqrTable[2].pop_back();
    bool fromTable = true;
    EXPECT_NEAR(EquivalentSqr(15, 10, fromTable), 12.0, 1e-12);
    EXPECT_FALSE(fromTable);
    // Counts beyond the rows held.
    UseSmallTable();
    gEqSqrRows = 7;
    gEqSqrColumns = 9;
    EXPECT_NEAR(EquivalentSqr(15, 10, fromTable), 11.65, 1e-12);
    EXPECT_TRUE(fromTable);
}

} // namespace

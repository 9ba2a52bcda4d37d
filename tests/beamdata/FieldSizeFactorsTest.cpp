#include "beamdata/FieldSizeFactors.h"

#include "dosimetry/TestBeams.h"

#include <gtest/gtest.h>

#include <cmath>

using testbeams::MakeBeam;
using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

// Field sizes 4, 10, 20 cm with relSp 0.97, 1.00, 1.03, relSc 0.95, 1.00, 1.02 and Dmax
// 1.4, 1.5, 1.6 cm.
std::shared_ptr<BeamClass> RowsBeam()
{
    auto beam = MakeBeam();
    beam->PDD = MakeTable({4, 10, 20}, {1.5}, {{100, 100, 100}});
    beam->relSp = MakeRow({0.97, 1.00, 1.03});
    beam->relSc = MakeRow({0.95, 1.00, 1.02});
    beam->Dmax = MakeRow({1.4, 1.5, 1.6});
    return beam;
}

struct RowCase
{
    double fieldSize;
    double sp;
    double sc;
    double dmax;
};

class FieldSizeRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(FieldSizeRows, InterpolateLinearlyAndClamp)
{
    const RowCase &c = GetParam();
    auto beam = RowsBeam();
    EXPECT_NEAR(InterpolateSp(beam, c.fieldSize), c.sp, 1e-12) << c.fieldSize;
    EXPECT_NEAR(InterpolateSc(beam, c.fieldSize), c.sc, 1e-12) << c.fieldSize;
    EXPECT_NEAR(InterpolateDmax(beam, c.fieldSize), c.dmax, 1e-12) << c.fieldSize;
}

const RowCase kRowCases[] = {
    // 7 is halfway between 4 and 10: Sp (0.97 + 1.00) / 2 = 0.985, Sc 0.975, Dmax 1.45.
    {7.0, 0.985, 0.975, 1.45},
    // Below the first field size: the first values.
    {3.0, 0.97, 0.95, 1.4},
    // Exact hit on an inner field size.
    {10.0, 1.00, 1.00, 1.5},
    // 15 halfway between 10 and 20: Sp 1.015, Sc 1.01, Dmax 1.55.
    {15.0, 1.015, 1.01, 1.55},
    // At and beyond the last field size: the last values.
    {20.0, 1.03, 1.02, 1.6},
    {25.0, 1.03, 1.02, 1.6},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldSizeRows, ::testing::ValuesIn(kRowCases));

TEST(FieldSizeRowsEdges, NoFieldSizeColumnGivesOne)
{
    auto beam = MakeBeam();
    beam->relSp = MakeRow({});
    beam->relSc = MakeRow({});
    beam->Dmax = MakeRow({});
    EXPECT_EQ(InterpolateSp(beam, 10.0), 1.0);
    EXPECT_EQ(InterpolateSc(beam, 10.0), 1.0);
    EXPECT_EQ(InterpolateDmax(beam, 10.0), 1.0);
    EXPECT_EQ(InterpolateSp(nullptr, 10.0), 1.0);
    EXPECT_EQ(InterpolateSc(nullptr, 10.0), 1.0);
    EXPECT_EQ(InterpolateDmax(nullptr, 10.0), 1.0);
    // A row without the heading row of PDD to read its field sizes from.
    beam->relSp = MakeRow({0.97});
    beam->PDD.clear();
    EXPECT_EQ(InterpolateSp(beam, 10.0), 1.0);
}

TEST(FieldSizeRowsEdges, SingleFieldSizeGivesItsValue)
{
    auto beam = MakeBeam();
    beam->PDD = MakeTable({10}, {1.5}, {{100}});
    beam->relSp = MakeRow({1.01});
    EXPECT_EQ(InterpolateSp(beam, 2.0), 1.01);
    EXPECT_EQ(InterpolateSp(beam, 10.0), 1.01);
    EXPECT_EQ(InterpolateSp(beam, 40.0), 1.01);
}

TEST(FieldSizeRowsEdges, RowLongerThanHeadingsReadsOnlyTheHeadedEntries)
{
    auto beam = RowsBeam();
    // A fourth value without a field size to belong to is never read: fs 30 gives 1.03.
    beam->relSp.push_back(1.05);
    EXPECT_DOUBLE_EQ(InterpolateSp(beam, 30.0), 1.03);
}

struct MaxFieldCase
{
    bool hasBeam;
    double width;
    double length;
    double expectedWidth;
    double expectedLength;
};

class MaxField : public ::testing::TestWithParam<MaxFieldCase>
{
};

TEST_P(MaxField, ReplacesMissingLimitsByForty)
{
    const MaxFieldCase &c = GetParam();
    std::shared_ptr<BeamClass> beam;
    if (c.hasBeam) {
        beam = MakeBeam();
        beam->maxFieldWidth = c.width;
        beam->maxFieldLength = c.length;
    }
    double width = -1.0;
    double length = -1.0;
    GetMaxField(beam, width, length);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(length, c.expectedLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxField,
                         ::testing::Values(MaxFieldCase{true, 40, 0, 40, 40},
                                           MaxFieldCase{true, -5, 35, 40, 35},
                                           MaxFieldCase{true, 30, 25, 30, 25},
                                           MaxFieldCase{true, std::nan(""), 20, 40, 20},
                                           MaxFieldCase{false, 0, 0, 40, 40}));

} // namespace

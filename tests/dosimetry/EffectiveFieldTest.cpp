#include "dosimetry/EffectiveField.h"

#include "TestBeams.h"

#include <gtest/gtest.h>

using testbeams::MakeBeam;
using testbeams::MakeTable;

namespace {

struct EffCase
{
    const char *name;
    std::vector<double> sizes;
    std::vector<double> depths;
    std::vector<std::vector<double>> tars;
    double depth, refSize, target;
    double result;
    std::vector<double> candidates;
};

// Each result worked on the row at the depth: a rising crossing Y <= t < Z gives
// FS(c) + (t - Y) / (Z - Y) x (FS(c+1) - FS(c)); a falling one Z < t <= Y gives
// FS(c+1) - (t - Z) / (Y - Z) x (FS(c+1) - FS(c)).
const EffCase kCases[] = {
    // 0.9 between 0.8 (8 cm) and 1.0 (16 cm): 8 + 0.5 x 8 = 12.
    {"RisingCrossing", {4, 8, 16}, {10}, {{0.6, 0.8, 1.0}}, 10, 5, 0.9, 12, {12}},
    // Equal to the tabulated 0.8: found in the interval that starts there, f = 0.
    {"TabulatedValue", {4, 8, 16}, {10}, {{0.6, 0.8, 1.0}}, 10, 5, 0.8, 8, {8}},
    // Equal to the TAR of the largest size: t < Z fails, nothing found, refSize.
    {"LargestValueIsNoCrossing", {4, 8, 16}, {10}, {{0.6, 0.8, 1.0}}, 10, 5, 1.0, 5, {}},
    {"BelowTheRow", {4, 8, 16}, {10}, {{0.6, 0.8, 1.0}}, 10, 5, 0.5, 5, {}},
    {"AboveTheRow", {4, 8, 16}, {10}, {{0.6, 0.8, 1.0}}, 10, 5, 1.1, 5, {}},
    // Rises, falls and rises through 0.8: 4 + 0.5 x 4 = 6, 12 - 0.5 x 4 = 10, 12 + 0.5 x 4 = 14;
    // nearest to 9 is 10.
    {"ThreeCandidatesNearest",
     {4, 8, 12, 16},
     {10},
     {{0.6, 1.0, 0.6, 1.0}},
     10,
     9,
     0.8,
     10,
     {6, 10, 14}},
    // 10 and 14 are both 2 from 12: the later wins.
    {"TieGoesToTheLater",
     {4, 8, 12, 16},
     {10},
     {{0.6, 1.0, 0.6, 1.0}},
     10,
     12,
     0.8,
     14,
     {6, 10, 14}},
    {"FlatStretchIsNoCrossing", {4, 8}, {10}, {{0.8, 0.8}}, 10, 5, 0.8, 5, {}},
    // Rows at 5 and 15 cm; at 10 cm the row is 0.5, 0.7, 0.9: 0.8 gives 8 + 0.5 x 8 = 12.
    {"DepthBetweenRows",
     {4, 8, 16},
     {5, 15},
     {{0.6, 0.8, 1.0}, {0.4, 0.6, 0.8}},
     10,
     5,
     0.8,
     12,
     {12}},
    // Above the first depth the first row: 0.9 gives 12.
    {"ShallowerThanTheTable",
     {4, 8, 16},
     {5, 15},
     {{0.6, 0.8, 1.0}, {0.4, 0.6, 0.8}},
     2,
     5,
     0.9,
     12,
     {12}},
    // At or below the last depth the last row: 0.7 gives 8 + 0.5 x 8 = 12.
    {"DeeperThanTheTable",
     {4, 8, 16},
     {5, 15},
     {{0.6, 0.8, 1.0}, {0.4, 0.6, 0.8}},
     20,
     5,
     0.7,
     12,
     {12}},
};

TEST(GetEffFieldSizeTAR, FindsTheSquareFieldOfTheTargetTAR)
{
    for (const EffCase &c : kCases) {
        SCOPED_TRACE(c.name);
        auto beam = MakeBeam();
        beam->TAR = MakeTable(c.sizes, c.depths, c.tars);
        std::vector<double> list(8, -1.0);
        int32_t count = -1;
        const double result = GetEffFieldSizeTAR(beam, c.depth, c.refSize, c.target, list, count);
        EXPECT_NEAR(result, c.result, 1e-12);
        ASSERT_EQ(count, int32_t(c.candidates.size()));
        for (size_t i = 0; i < c.candidates.size(); ++i)
            EXPECT_NEAR(list[i], c.candidates[i], 1e-12);
    }
}

TEST(GetEffFieldSizeTAR, BeamWithoutTARColumnsGivesOneAndLeavesTheList)
{
    auto beam = MakeBeam();
    beam->TAR = {{0.0}, {10.0}};
    std::vector<double> list(8, -1.0);
    int32_t count = 5;
    EXPECT_DOUBLE_EQ(GetEffFieldSizeTAR(beam, 10, 5, 0.8, list, count), 1.0);
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(list[0], -1.0);
    EXPECT_DOUBLE_EQ(GetEffFieldSizeTAR(nullptr, 10, 5, 0.8, list, count), 1.0);
}

TEST(GetEffFieldSizeTAR, CandidateListStopsAtEight)
{
    // A saw tooth 0.6, 1.0, 0.6, ... over sizes 1..13 crosses 0.8 in each of its 12 intervals,
    // at 1.5, 2.5, ..., 12.5; only the first eight are kept, in column order.
    std::vector<double> sizes, tars;
    for (int c = 1; c <= 13; ++c) {
        sizes.push_back(c);
        tars.push_back(c % 2 == 1 ? 0.6 : 1.0);
    }
    auto beam = MakeBeam();
    beam->TAR = MakeTable(sizes, {10}, {tars});
    std::vector<double> list(8, -1.0);
    int32_t count = 0;
    // Nearest to 20 among 1.5 .. 8.5 is 8.5.
    EXPECT_NEAR(GetEffFieldSizeTAR(beam, 10, 20, 0.8, list, count), 8.5, 1e-12);
    EXPECT_EQ(count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(list[size_t(i)], 1.5 + i, 1e-12);
}

} // namespace

TEST(GetEffFieldSizeTAR, ReportsTheIndexOfTheCandidateItReturns)
{
    // The row 0.6, 1.0, 0.6, 1.0 over 4, 8, 12, 16 cm crosses 0.8 at 6, 10 and 14 cm; nearest
    // to 9 is 10, entry 1; nearest to 100 is 14, entry 2; without a crossing there is none.
    auto beam = MakeBeam();
    beam->TAR = MakeTable({4, 8, 12, 16}, {10}, {{0.6, 1.0, 0.6, 1.0}});
    std::vector<double> list(8, 0.0);
    int32_t count = 0, nearest = -5;
    GetEffFieldSizeTAR(beam, 10, 9, 0.8, list, count, &nearest);
    EXPECT_EQ(nearest, 1);
    GetEffFieldSizeTAR(beam, 10, 100, 0.8, list, count, &nearest);
    EXPECT_EQ(nearest, 2);
    GetEffFieldSizeTAR(beam, 10, 9, 2.0, list, count, &nearest);
    EXPECT_EQ(nearest, -1);
}

TEST(ChooseEffectiveFieldIndex, KeepsThePickWhileTheCandidatesStayTheSame)
{
    const std::vector<double> before = {6.0, 10.0, 14.0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char *name;
        std::vector<double> after;
        int32_t count;
        int32_t oldIndex;
        int32_t expected;
    };
    // The nearest candidate of every case is entry 1.
    const Case cases[] = {
        {"SameCandidatesKeepThePick", before, 3, 2, 2},
        {"FileRoundingIsTheSame", {6.0, 10.0, 14.0000000004, 0, 0, 0, 0, 0}, 3, 0, 0},
        {"AMovedCandidateTakesTheNearest", {6.0, 10.0, 14.01, 0, 0, 0, 0, 0}, 3, 2, 1},
        {"AnotherCountTakesTheNearest", {6.0, 10.0, 0, 0, 0, 0, 0, 0}, 2, 0, 1},
        {"APickOutsideTheListTakesTheNearest", before, 3, 5, 1},
        {"NoCandidateNoPick", before, 0, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseEffectiveFieldIndex(before, 3, c.oldIndex, c.after, c.count, 1),
                  c.expected);
    }
}

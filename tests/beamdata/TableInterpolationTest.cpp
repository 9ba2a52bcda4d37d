#include "beamdata/TableInterpolation.h"
#include "beamdata/DepthDoseTables.h"

#include "dosimetry/TestBeams.h"

#include <gtest/gtest.h>

#include <cmath>

using testbeams::MakeBeam;
using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

// A TMR table with field sizes 4, 10, 20 cm and depths 1.5, 5, 10 cm:
//            4      10     20
//   1.5    0.980  0.990  1.000
//   5      0.900  0.920  0.940
//   10     0.700  0.750  0.790
std::shared_ptr<BeamClass> TmrBeam()
{
    auto beam = MakeBeam();
    beam->TMR = MakeTable({4, 10, 20}, {1.5, 5, 10},
                          {{0.980, 0.990, 1.000}, {0.900, 0.920, 0.940}, {0.700, 0.750, 0.790}});
    return beam;
}

struct TableCase
{
    const char *what;
    double depth;
    double fieldSize;
    double expected;
};

class TmrTableLookUp : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(TmrTableLookUp, GivesHandWorkedValue)
{
    const TableCase &c = GetParam();
    auto beam = TmrBeam();
    EXPECT_NEAR(InterpolateTMR(beam, c.depth, c.fieldSize), c.expected, 1e-12) << c.what;
    EXPECT_NEAR(InterpolateTMRTable(beam, c.depth, c.fieldSize), c.expected, 1e-12) << c.what;
}

const TableCase kTmrCases[] = {
    // Inside: fs 7 lies halfway between 4 and 10 (u = 3/6 = 0.5): 0.900 + 0.5 * 0.020 = 0.910.
    {"halfway in field size", 5.0, 7.0, 0.910},
    // Both axes inside: a = 0.910 (depth 5), b = 0.700 + 0.5 * 0.050 = 0.725 (depth 10),
    // v = (7.5 - 5) / 5 = 0.5: 0.910 + 0.5 * (0.725 - 0.910) = 0.8175.
    {"bilinear", 7.5, 7.0, 0.8175},
    // Exact grid points take the entry with no share of a neighbour.
    {"grid point 5/4", 5.0, 4.0, 0.900},
    {"grid point 10/10", 10.0, 10.0, 0.750},
    {"grid point last/last", 10.0, 20.0, 0.790},
    // Clamping at each edge.
    {"below first field size", 5.0, 3.0, 0.900},
    {"above last field size", 5.0, 25.0, 0.940},
    {"on last field size", 5.0, 20.0, 0.940},
    {"above first depth", 0.5, 10.0, 0.990},
    {"below last depth", 12.0, 10.0, 0.750},
    // Field size below the table, depth inside: the first column interpolated in depth only:
    // 0.900 + 0.5 * (0.700 - 0.900) = 0.800.
    {"first column in depth", 7.5, 0.0, 0.800},
    // Both beyond: the corner T(M, N); both below: T(1, 1).
    {"corner beyond", 30.0, 40.0, 0.790},
    {"corner below", 0.0, 0.0, 0.980},
};

INSTANTIATE_TEST_SUITE_P(Cases, TmrTableLookUp, ::testing::ValuesIn(kTmrCases));

TEST(DepthDoseTableLookUp, TarPddAndSarUseTheSameRule)
{
    auto beam = MakeBeam();
    beam->TAR = TmrBeam()->TMR;
    beam->PDD = TmrBeam()->TMR;
    beam->SAR = TmrBeam()->TMR;
    // Field size 0 on a table whose first column is 4 cm gives the 4 cm column.
    EXPECT_DOUBLE_EQ(InterpolateTAR(beam, 5.0, 0.0), 0.900);
    EXPECT_NEAR(InterpolatePDDTable(beam, 7.5, 7.0), 0.8175, 1e-12);
    EXPECT_NEAR(InterpolateSAR(beam, 7.5, 7.0), 0.8175, 1e-12);
}

TEST(DepthDoseTableLookUp, TableWithoutDataGivesOne)
{
    auto beam = MakeBeam();
    // Created with no field-size column (every row holds column 0 only).
    beam->TMR = {{0.0}, {1.5}, {5.0}};
    EXPECT_EQ(InterpolateTMR(beam, 5.0, 10.0), 1.0);
    // Columns but no depth row.
    beam->TMR = {{0.0, 4.0, 10.0}};
    EXPECT_EQ(InterpolateTMR(beam, 5.0, 10.0), 1.0);
    // No rows at all.
    beam->TMR.clear();
    EXPECT_EQ(InterpolateTMR(beam, 5.0, 10.0), 1.0);
    beam->TAR.clear();
    EXPECT_EQ(InterpolateTAR(beam, 5.0, 10.0), 1.0);
}

TEST(DepthDoseTableLookUp, SingleColumnOrRowGivesItsValues)
{
    auto beam = MakeBeam();
    beam->TMR = MakeTable({10}, {1.5, 10}, {{1.0}, {0.8}});
    // One column: every field size reads it; depth 5.75 is halfway: 1.0 - 0.5 * 0.2 = 0.9.
    EXPECT_NEAR(InterpolateTMR(beam, 5.75, 3.0), 0.9, 1e-12);
    EXPECT_NEAR(InterpolateTMR(beam, 5.75, 30.0), 0.9, 1e-12);
    beam->TMR = MakeTable({4, 10}, {5}, {{0.9, 0.96}});
    // One row: every depth reads it; fs 7 halfway: 0.93.
    EXPECT_NEAR(InterpolateTMR(beam, 0.0, 7.0), 0.93, 1e-12);
    EXPECT_NEAR(InterpolateTMR(beam, 25.0, 7.0), 0.93, 1e-12);
}

TEST(DepthDoseTableLookUp, WithoutBeamGivesZero)
{
    EXPECT_EQ(InterpolatePDDTable(nullptr, 5.0, 10.0), 0.0);
    EXPECT_EQ(InterpolateTMRTable(nullptr, 5.0, 10.0), 0.0);
    EXPECT_EQ(InterpolateTMR(nullptr, 5.0, 10.0), 0.0);
    EXPECT_EQ(InterpolateTAR(nullptr, 5.0, 10.0), 0.0);
    EXPECT_EQ(InterpolateSAR(nullptr, 5.0, 10.0), 0.0);
}

TEST(DepthDoseTableLookUp, ShortRowIsNeverReadPastItsEnd)
{
    auto beam = TmrBeam();
    // The depth-10 row lost its 20 cm value: the table is read as its columns 4 and 10.
    beam->TMR[3].pop_back();
    // fs 20 now clamps to the 10 cm column: depth 5 gives 0.920.
    EXPECT_NEAR(InterpolateTMR(beam, 5.0, 20.0), 0.920, 1e-12);
    EXPECT_NEAR(InterpolateTMR(beam, 10.0, 15.0), 0.750, 1e-12);
}

TEST(DepthDoseTableLookUp, NotANumberStaysNotANumber)
{
    auto beam = TmrBeam();
    EXPECT_TRUE(std::isnan(InterpolateTMR(beam, 5.0, std::nan(""))));
    EXPECT_TRUE(std::isnan(InterpolateTMR(beam, std::nan(""), 10.0)));
}

TEST(IntervalSearch, EqualNeighboursMakeAStep)
{
    // Axis 1, 2, 2, 3 with values 10, 20, 30, 40.
    const std::vector<double> axis{1, 2, 2, 3};
    const std::vector<double> values{10, 20, 30, 40};
    auto at = [&](double x) {
        const TableBracket b = SearchInterval([&](int32_t k) { return axis[size_t(k)]; }, 0, 3, x);
        return InterpolateLinear(values[size_t(b.lower)], values[size_t(b.upper)], b.weight);
    };
    // Just below the step: between 1 and 2, towards v(1) = 20: 10 + 0.5 * 10 = 15.
    EXPECT_DOUBLE_EQ(at(1.5), 15.0);
    // On the step: starts from v(2) = 30.
    EXPECT_DOUBLE_EQ(at(2.0), 30.0);
    // Above: between 2 (v 30) and 3 (v 40): 35.
    EXPECT_DOUBLE_EQ(at(2.5), 35.0);
}

TEST(IntervalSearch, ReportsWhetherAPairHeldTheArgument)
{
    const std::vector<double> axis{0, 5, 10};
    auto search = [&](double x) {
        return SearchInterval([&](int32_t k) { return axis[size_t(k)]; }, 0, 2, x);
    };
    EXPECT_FALSE(search(-1).insidePair);
    EXPECT_EQ(search(-1).lower, 0);
    EXPECT_TRUE(search(0).insidePair);
    EXPECT_TRUE(search(7.5).insidePair);
    EXPECT_EQ(search(7.5).lower, 1);
    EXPECT_DOUBLE_EQ(search(7.5).weight, 0.5);
    EXPECT_FALSE(search(10).insidePair);
    EXPECT_EQ(search(10).lower, 2);
    EXPECT_EQ(search(10).upper, 2);
}

// Backscatter factors 1.02, 1.04, 1.06 for field sizes 4, 10, 20 cm; EqCircle holds the radii
// 4 / sqrt(pi) = 2.2568, 10 / sqrt(pi) = 5.6419, 20 / sqrt(pi) = 11.2838.
std::shared_ptr<BeamClass> BsfBeam()
{
    auto beam = MakeBeam();
    beam->PDD = MakeTable({4, 10, 20}, {1.5}, {{100, 100, 100}});
    beam->BSF = MakeRow({1.02, 1.04, 1.06});
    const double root = 1.7724538510212333;
    beam->EqCircle = MakeRow({4 / root, 10 / root, 20 / root});
    return beam;
}

TEST(BackscatterLookUp, SquareAndCircularFields)
{
    auto beam = BsfBeam();
    // fs 7 halfway between 4 and 10: 1.03.
    EXPECT_NEAR(InterpolateBSFRF(beam, 7.0), 1.03, 1e-12);
    EXPECT_DOUBLE_EQ(InterpolateBSFRF(beam, 2.0), 1.02);
    EXPECT_DOUBLE_EQ(InterpolateBSFRF(beam, 30.0), 1.06);
    // Radius 0 gives BSF(1).
    EXPECT_DOUBLE_EQ(InterpolateBSFCF(beam, 0.0), 1.02);
    // Radius halfway between 10/sqrt(pi) and 20/sqrt(pi): 1.05.
    EXPECT_NEAR(InterpolateBSFCF(beam, 15 / 1.7724538510212333), 1.05, 1e-12);
}

TEST(BackscatterLookUp, GuardsEmptyAndShortRows)
{
    auto beam = BsfBeam();
    // EqCircle shorter than BSF: only the radius of 4 cm remains, so every radius reads 1.02.
    beam->EqCircle.resize(2);
    EXPECT_DOUBLE_EQ(InterpolateBSFCF(beam, 8.0), 1.02);
    // PDD heading row shorter than BSF: field sizes 4 and 10 only; fs 20 reads 1.04.
    beam = BsfBeam();
    beam->PDD[0].resize(3);
    EXPECT_DOUBLE_EQ(InterpolateBSFRF(beam, 20.0), 1.04);
    // No values: 1.
    beam->BSF = MakeRow({});
    EXPECT_EQ(InterpolateBSFRF(beam, 10.0), 1.0);
    EXPECT_EQ(InterpolateBSFCF(beam, 3.0), 1.0);
    beam->PDD.clear();
    EXPECT_EQ(InterpolateBSFRF(beam, 10.0), 1.0);
    EXPECT_EQ(InterpolateBSFRF(nullptr, 10.0), 1.0);
    EXPECT_EQ(InterpolateBSFCF(nullptr, 3.0), 1.0);
}

TEST(ConeLookUp, DepthDoseAndOutputFactor)
{
    auto cone = std::make_shared<ConeClass>();
    cone->depth = {0, 1, 2, 3};
    cone->PDD = {80, 95, 100, 90};
    cone->numDepths = 4;
    cone->SSD = {100, 105, 110};
    cone->SSDFactor = {1.0, 0.91, 0.83};
    cone->numSSDs = 3;
    // Depth 1.5 halfway between 95 and 100: 97.5; clamped ends 80 and 90.
    EXPECT_NEAR(InterpolateConePDD(cone, 1.5), 97.5, 1e-12);
    EXPECT_DOUBLE_EQ(InterpolateConePDD(cone, -1.0), 80.0);
    EXPECT_DOUBLE_EQ(InterpolateConePDD(cone, 5.0), 90.0);
    EXPECT_DOUBLE_EQ(InterpolateConePDD(cone, 3.0), 90.0);
    // SSD 102.5 halfway between 1.0 and 0.91: 0.955.
    EXPECT_NEAR(InterpolateConeOF(cone, 102.5), 0.955, 1e-12);
    EXPECT_DOUBLE_EQ(InterpolateConeOF(cone, 120.0), 0.83);

    // A count larger than the arrays reads only what they hold.
    cone->numDepths = 10;
    EXPECT_DOUBLE_EQ(InterpolateConePDD(cone, 5.0), 90.0);
    // One depth: its value everywhere; none: 1.
    cone->numDepths = 1;
    EXPECT_DOUBLE_EQ(InterpolateConePDD(cone, 2.0), 80.0);
    cone->numDepths = 0;
    EXPECT_EQ(InterpolateConePDD(cone, 2.0), 1.0);
    cone->numSSDs = -1;
    EXPECT_EQ(InterpolateConeOF(cone, 100.0), 1.0);
    EXPECT_EQ(InterpolateConePDD(nullptr, 2.0), 1.0);
    EXPECT_EQ(InterpolateConeOF(nullptr, 100.0), 1.0);
}

} // namespace

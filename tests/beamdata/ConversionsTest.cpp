#include "beamdata/Conversions.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/OutOfData.h"

#include "dosimetry/TestBeams.h"

#include <gtest/gtest.h>

using testbeams::MakeBeam;
using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

// ---- InterpolatePDD ----

// PDD (per cent), calibssd 100 cm, field sizes 5 and 10 cm, depths 1.5, 8 and 10 cm:
//           5     10
//   1.5   100   100
//   8      70    74
//   10     62    66
std::shared_ptr<BeamClass> PddBeam()
{
    auto beam = MakeBeam();
    beam->PDD = MakeTable({5, 10}, {1.5, 8, 10}, {{100, 100}, {70, 74}, {62, 66}});
    return beam;
}

struct PddCase
{
    const char *what;
    double physDepth;
    double calcDepth;
    double bolus;
    double expected;
};

class PddLookUp : public ::testing::TestWithParam<PddCase>
{
};

TEST_P(PddLookUp, GivesHandWorkedValue)
{
    const PddCase &c = GetParam();
    EXPECT_NEAR(InterpolatePDD(PddBeam(), c.physDepth, c.calcDepth, c.bolus, 5.0), c.expected,
                1e-10)
        << c.what;
}

const PddCase kPddCases[] = {
    {"equal depths, no correction", 10.0, 10.0, 0.0, 62.0},
    // Equal depths with bolus: the table at 6.5 + 1.5 = 8, uncorrected.
    {"equal depths with bolus", 6.5, 6.5, 1.5, 70.0},
    // 70 x (108 / 110)^2 = 70 x 11664 / 12100 = 67.4776859504...
    {"calculation depth 8, physical 10", 10.0, 8.0, 0.0, 67.47768595041322},
    // Calculation depth 0.5 + bolus 1 reads depth 1.5: 100.
    {"bolus shifts the look-up", 0.5, 0.5, 1.0, 100.0},
    {"look-up depth below 0", -2.0, -2.0, 1.0, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PddLookUp, ::testing::ValuesIn(kPddCases));

TEST(PddLookUpEdges, WithoutBeamGivesZero)
{
    EXPECT_EQ(InterpolatePDD(nullptr, 10.0, 10.0, 0.0, 10.0), 0.0);
}

// ---- PDD <-> TMR ----

// calibssd 100 cm; PDD field sizes 10 and 20 cm at depths 0 and 10 cm:
//         10    20
//   0     50    60
//   10    70    75
// Dmax 1.5 cm for both, relSp 1.00 and 1.04.
std::shared_ptr<BeamClass> ConversionBeam()
{
    auto beam = MakeBeam();
    beam->PDD = MakeTable({10, 20}, {0, 10}, {{50, 60}, {70, 75}});
    beam->Dmax = MakeRow({1.5, 1.5});
    beam->relSp = MakeRow({1.00, 1.04});
    return beam;
}

TEST(TmrFromPdd, DepthZeroUsesTheFieldAtTheSurface)
{
    // d 0, s 10: s0 = 10, dm = 1.5, r = 100 / 101.5, sm = 10 x 101.5 / 100 = 10.15,
    // Sp(10.15) = 1.00 + 0.015 x 0.04 = 1.0006, Sp(10) = 1.00, PDD(0, 10) = 50:
    // TMR = 0.5 x (100 / 101.5)^2 x 1.0006 = 0.48562207284816...
    EXPECT_NEAR(CalcTMRfromPDD(ConversionBeam(), 0.0, 10.0), 0.4856220728481642, 1e-12);
}

TEST(TmrFromPdd, DepthProjectsTheFieldToTheSurface)
{
    // d 10, s 22 at depth: s0 = 22 x 100 / 110 = 20, dm 1.5, r = 110 / 101.5,
    // sm = 20.3 -> Sp 1.04 (clamped), Sp(22) = 1.04 (clamped), PDD(10, 20) = 75:
    // TMR = 0.75 x (110 / 101.5)^2 = 0.88087553689727...
    EXPECT_NEAR(CalcTMRfromPDD(ConversionBeam(), 10.0, 22.0), 0.8808755368972797, 1e-12);
}

TEST(TmrFromPdd, NegativeOrMissingGivesZero)
{
    EXPECT_EQ(CalcTMRfromPDD(ConversionBeam(), -1.0, 10.0), 0.0);
    EXPECT_EQ(CalcTMRfromPDD(ConversionBeam(), 5.0, -1.0), 0.0);
    EXPECT_EQ(CalcTMRfromPDD(nullptr, 5.0, 10.0), 0.0);
}

TEST(PddFromTmr, ReadsTheTmrAtTheFieldProjectedToDepth)
{
    auto beam = ConversionBeam();
    // TMR at depth 10 cm: 0.80 for 10 cm, 0.85 for 20 cm (depth 0 row 1.0, 1.0).
    beam->TMR = MakeTable({10, 20}, {0, 10}, {{1.0, 1.0}, {0.80, 0.85}});
    // fs 10 at the surface, d 10: at depth 10 x 110 / 100 = 11 -> TMR 0.80 + 0.1 x 0.05 = 0.805,
    // Sp(11) = 1.004; dm 1.5, at Dmax 10 x 101.5 / 100 = 10.15 -> Sp 1.0006;
    // PDD = 100 x 0.805 x (1.004 / 1.0006) x (101.5 / 110)^2 = 68.7726578515...
    EXPECT_NEAR(CalcPDDfromTMR(beam, 10.0, 10.0), 68.77265785157006, 1e-10);
    EXPECT_EQ(CalcPDDfromTMR(beam, -1.0, 10.0), 0.0);
    EXPECT_EQ(CalcPDDfromTMR(beam, 10.0, -1.0), 0.0);
    EXPECT_EQ(CalcPDDfromTMR(nullptr, 10.0, 10.0), 0.0);
}

// PDD linear in field size at each depth and Sp and Dmax linear in field size, so that every
// look-up in the PDD table and the rows is exact; the TMR table is then built at the field
// sizes where CalcPDDfromTMR reads it, so the TMR look-up is exact too.
//   PDD(d, s) = a(d) + b(d) s;  Sp(s) = 0.95 + 0.004 s;  Dmax(s) = 1.2 + 0.02 s.
struct LinearDepth
{
    double depth;
    double a;
    double b;
};
const LinearDepth kLinearDepths[] = {{1.5, 98, 0.05}, {5, 84, 0.2}, {10, 63, 0.3}, {20, 36, 0.35}};
const std::vector<double> kFieldSizes{0, 5, 10, 20, 30, 40};

std::shared_ptr<BeamClass> LinearBeam()
{
    auto beam = MakeBeam();
    std::vector<double> depths;
    std::vector<std::vector<double>> values;
    for (const LinearDepth &row : kLinearDepths) {
        depths.push_back(row.depth);
        std::vector<double> cells;
        for (double s : kFieldSizes)
            cells.push_back(row.a + row.b * s);
        values.push_back(cells);
    }
    beam->PDD = MakeTable(kFieldSizes, depths, values);
    std::vector<double> sp, dmax;
    for (double s : kFieldSizes) {
        sp.push_back(0.95 + 0.004 * s);
        dmax.push_back(1.2 + 0.02 * s);
    }
    beam->relSp = MakeRow(sp);
    beam->Dmax = MakeRow(dmax);
    return beam;
}

TEST(PddTmrRoundTrip, ReturnsTheStartingPdd)
{
    auto beam = LinearBeam();
    const double f = beam->calibssd;
    for (const LinearDepth &row : kLinearDepths) {
        const double d = row.depth;
        // TMR table of one depth row whose field sizes are the surface sizes 5 .. 20 cm
        // projected to depth d.
        std::vector<double> atDepth, tmr;
        for (double s : {5.0, 10.0, 15.0, 20.0}) {
            atDepth.push_back(s * (f + d) / f);
            tmr.push_back(CalcTMRfromPDD(beam, d, s * (f + d) / f));
        }
        beam->TMR = MakeTable(atDepth, {d}, {tmr});
        for (double s : {5.0, 10.0, 15.0, 20.0}) {
            const double startingPdd = row.a + row.b * s;
            EXPECT_NEAR(CalcPDDfromTMR(beam, d, s), startingPdd, 1e-9) << "d " << d << " s " << s;
        }
    }
}

// ---- TAR <-> TMR ----

// Field sizes 10 and 20 cm; BSF 1.02, 1.04; TMR at depth 10: 0.80, 0.85; TAR at depth 10:
// 0.82, 0.88.
std::shared_ptr<BeamClass> TarBeam()
{
    auto beam = MakeBeam();
    beam->PDD = MakeTable({10, 20}, {10}, {{70, 75}});
    beam->TMR = MakeTable({10, 20}, {10}, {{0.80, 0.85}});
    beam->TAR = MakeTable({10, 20}, {10}, {{0.82, 0.88}});
    beam->BSF = MakeRow({1.02, 1.04});
    return beam;
}

TEST(TarTmr, ConvertsWithTheBackscatterFactor)
{
    auto beam = TarBeam();
    // fs 15: BSF 1.03, TMR 0.825 -> TAR 1.03 x 0.825 = 0.84975.
    EXPECT_NEAR(CalcTARfromTMR(beam, 10.0, 15.0), 0.84975, 1e-12);
    // fs 15: TAR 0.85 / BSF 1.03 = 0.825242718446...
    EXPECT_NEAR(CalcTMRfromTAR(beam, 10.0, 15.0), 0.85 / 1.03, 1e-12);
    // An empty BSF row: the factor is 1, so TAR = TMR.
    beam->BSF = MakeRow({});
    EXPECT_NEAR(CalcTARfromTMR(beam, 10.0, 15.0), 0.825, 1e-12);
    // A backscatter factor of 0 cannot be divided by.
    beam->BSF = MakeRow({0.0, 0.0});
    EXPECT_EQ(CalcTMRfromTAR(beam, 10.0, 15.0), 0.0);
}

TEST(TarTmr, NegativeOrMissingGivesZero)
{
    auto beam = TarBeam();
    EXPECT_EQ(CalcTARfromTMR(beam, -1.0, 10.0), 0.0);
    EXPECT_EQ(CalcTARfromTMR(beam, 1.0, -10.0), 0.0);
    EXPECT_EQ(CalcTMRfromTAR(beam, -1.0, 10.0), 0.0);
    EXPECT_EQ(CalcTMRfromTAR(beam, 1.0, -10.0), 0.0);
    EXPECT_EQ(CalcTARfromTMR(nullptr, 1.0, 10.0), 0.0);
    EXPECT_EQ(CalcTMRfromTAR(nullptr, 1.0, 10.0), 0.0);
}

// ---- Distance factors ----

TEST(DistanceFactors, SadAndSsdFactors)
{
    // (100 + 1.5) / 100 = 1.015, squared 1.030225.
    EXPECT_NEAR(CalcSADFactor(100.0, 1.5, 100.0), 1.030225, 1e-12);
    EXPECT_EQ(CalcSADFactor(100.0, 1.5, 0.0), 0.0);
    // a = b: 1 whenever a + c > 0.
    EXPECT_DOUBLE_EQ(CalcSSDFactor(100.0, 100.0, 1.5), 1.0);
    EXPECT_EQ(CalcSSDFactor(-1.5, 100.0, 1.5), 0.0);
    // SSD 90: (101.5 / 91.5)^2 = 1.23052345546...
    EXPECT_NEAR(CalcSSDFactor(90.0, 100.0, 1.5), 1.2305234554629876, 1e-12);
}

// TAR field sizes 10 and 20 cm at depths 1.5 and 10 cm:
//          10     20
//   1.5   1.02   1.04
//   10    0.80   0.90
std::shared_ptr<BeamClass> FBeam()
{
    auto beam = MakeBeam();
    beam->TAR = MakeTable({10, 20}, {1.5, 10}, {{1.02, 1.04}, {0.80, 0.90}});
    return beam;
}

TEST(DistanceFactors, FFactor)
{
    auto beam = FBeam();
    // SSD equal to the calibration SSD: 1.
    EXPECT_NEAR(CalcFFactor(beam, 100.0, 10.0, 10.0, 0.0, 10.0, 100.0, 1.5), 1.0, 1e-12);
    EXPECT_EQ(CalcFFactor(nullptr, 120.0, 10.0, 10.0, 0.0, 10.0, 100.0, 1.5), 1.0);
    // Physical depth = calibration depth = 1.5, SSD 120: fs1 = 10 x 121.5 / 120 = 10.125 ->
    // T1 = 1.02 + 0.0125 x 0.02 = 1.02025; fs2 = 10 x 101.5 / 100 = 10.15 -> T2 = 1.0203; the
    // squared terms cancel: F = 1.02025 / 1.0203.
    EXPECT_NEAR(CalcFFactor(beam, 120.0, 1.5, 1.5, 0.0, 10.0, 100.0, 1.5), 1.02025 / 1.0203, 1e-12);
    // SSD 110, depth 10: fs1 = 10 x 120 / 110 = 10.90909 -> T1 = 0.80 + 0.090909 x 0.10,
    // fs2 = 11 -> T2 = 0.81; F = T1 / T2 x (110 / 120)^2 x (111.5 / 101.5)^2 = 1.01286795478...
    EXPECT_NEAR(CalcFFactor(beam, 110.0, 10.0, 10.0, 0.0, 10.0, 100.0, 1.5), 1.0128679547840724,
                1e-12);
    // A distance that cannot be divided by gives 0 (an invalid factor), not an infinity.
    EXPECT_EQ(CalcFFactor(beam, 0.0, 10.0, 10.0, 0.0, 10.0, 100.0, 1.5), 0.0);
    EXPECT_EQ(CalcFFactor(beam, 100.0, 10.0, 10.0, 0.0, 10.0, 0.0, 1.5), 0.0);
}

TEST(DistanceFactors, FFactorAtTheCalibrationSSDReadsNoTable)
{
    auto beam = FBeam();
    // A 30 cm field at the calibration SSD 100, 10 cm deep: both projected fields are
    // 30 x 110 / 100 = 33 cm, beyond the table's 20 cm. The two TARs would be the same clamped
    // value, so F is exactly 1 and nothing lies outside the data.
    {
        const OutOfDataScope scope;
        EXPECT_EQ(CalcFFactor(beam, 100.0, 10.0, 10.0, 0.0, 30.0, 100.0, 1.5), 1.0);
        EXPECT_TRUE(scope.Entries().empty());
    }
    // At SSD 110 the same field reads TARs at 30 x 120 / 110 = 32.7 and 33 cm, both clamped to
    // the 20 cm column: a real look-up outside the data, which is recorded.
    {
        const OutOfDataScope scope;
        CalcFFactor(beam, 110.0, 10.0, 10.0, 0.0, 30.0, 100.0, 1.5);
        ASSERT_EQ(scope.Entries().size(), 1u);
        EXPECT_EQ(scope.Entries()[0].quantity, OutOfDataQuantity::FieldSize);
        EXPECT_DOUBLE_EQ(scope.Entries()[0].value, 33.0);
        EXPECT_EQ(scope.Entries()[0].last, 20.0);
    }
}

} // namespace

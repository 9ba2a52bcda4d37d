#include "beamdata/PolyFit.h"

#include "dosimetry/TestBeams.h"

#include <gtest/gtest.h>

using testbeams::MakeBeam;
using testbeams::MakeTable;

namespace {

Point2DArray MakePoints(const std::vector<double> &x, const std::vector<double> &y)
{
    Point2DArray points(int32_t(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
        points.x[i + 1] = x[i];
        points.y[i + 1] = y[i];
    }
    return points;
}

TEST(PolyFit, RecoversAnExactPolynomial)
{
    // y = 0.8 + 0.01 x - 0.0002 x^2 at x = 5, 10, 15, 20: 0.845, 0.88, 0.905, 0.92.
    auto points = MakePoints({5, 10, 15, 20}, {0.845, 0.88, 0.905, 0.92});
    std::vector<double> c(9, 7.0);
    ASSERT_TRUE(PolyFit(points, 4, 2, c));
    EXPECT_NEAR(c[0], 0.8, 1e-12);
    EXPECT_NEAR(c[1], 0.01, 1e-12);
    EXPECT_NEAR(c[2], -0.0002, 1e-12);
    for (size_t k = 3; k <= 8; ++k)
        EXPECT_EQ(c[k], 0.0) << k;
}

TEST(PolyFit, QuarticOverClinicalFieldSizes)
{
    // y = 1 + 0.1 x - 0.01 x^2 + 0.001 x^3 - 0.00002 x^4 at x = 5, 10, 20, 30, 40:
    //   x 5:  1 + 0.5 - 0.25 + 0.125 - 0.0125 = 1.3625
    //   x 10: 1 + 1 - 1 + 1 - 0.2 = 1.8
    //   x 20: 1 + 2 - 4 + 8 - 3.2 = 3.8
    //   x 30: 1 + 3 - 9 + 27 - 16.2 = 5.8
    //   x 40: 1 + 4 - 16 + 64 - 51.2 = 1.8
    auto points = MakePoints({5, 10, 20, 30, 40}, {1.3625, 1.8, 3.8, 5.8, 1.8});
    std::vector<double> c;
    ASSERT_TRUE(PolyFit(points, 5, 4, c));
    ASSERT_EQ(c.size(), 9u);
    EXPECT_NEAR(c[0], 1.0, 1e-9);
    EXPECT_NEAR(c[1], 0.1, 1e-10);
    EXPECT_NEAR(c[2], -0.01, 1e-11);
    EXPECT_NEAR(c[3], 0.001, 1e-12);
    EXPECT_NEAR(c[4], -0.00002, 1e-13);
}

TEST(PolyFit, DegreeZeroIsTheMean)
{
    auto points = MakePoints({5, 10, 15}, {0.9, 1.0, 1.2});
    std::vector<double> c(9, 0.0);
    ASSERT_TRUE(PolyFit(points, 3, 0, c));
    // (0.9 + 1.0 + 1.2) / 3 = 1.0333...
    EXPECT_NEAR(c[0], 3.1 / 3.0, 1e-12);
}

TEST(PolyFit, TinyCoefficientsBecomeZero)
{
    // y = 1 + 1e-7 x: |1e-7 x 1e6| = 0.1 < 1, so c1 is written as 0.
    auto points = MakePoints({0, 10, 20}, {1.0, 1.000001, 1.000002});
    std::vector<double> c(9, 0.0);
    ASSERT_TRUE(PolyFit(points, 3, 1, c));
    EXPECT_EQ(c[1], 0.0);
    EXPECT_NEAR(c[0], 1.0, 1e-12);
}

TEST(PolyFit, RefusesUndeterminedFits)
{
    std::vector<double> c(9, 5.0);
    // Two distinct abscissae cannot fix a quadratic.
    auto points = MakePoints({10, 10, 20}, {0.9, 0.91, 0.95});
    EXPECT_FALSE(PolyFit(points, 3, 2, c));
    for (double value : c)
        EXPECT_EQ(value, 0.0);
    // But they fix a straight line: through (10, 0.905) and (20, 0.95): slope 0.0045,
    // c0 = 0.905 - 0.045 = 0.86.
    ASSERT_TRUE(PolyFit(points, 3, 1, c));
    EXPECT_NEAR(c[0], 0.86, 1e-12);
    EXPECT_NEAR(c[1], 0.0045, 1e-12);
    // No points, a count beyond the list, and degrees outside 0 to 8.
    EXPECT_FALSE(PolyFit(points, 0, 0, c));
    EXPECT_FALSE(PolyFit(points, 4, 1, c));
    EXPECT_FALSE(PolyFit(points, 3, -1, c));
    EXPECT_FALSE(PolyFit(points, 3, 9, c));
}

TEST(PolyFit, Ldpow)
{
    EXPECT_EQ(ldpow(3.0, 0), 1.0);
    EXPECT_EQ(ldpow(3.0, -3), 1.0);
    EXPECT_EQ(ldpow(0.0, 0), 1.0);
    EXPECT_EQ(ldpow(2.0, 3), 8.0);
    EXPECT_EQ(ldpow(-0.5, 2), 0.25);
}

// A TMR table with a zero-field column (heading 0) and the given row at depth 5 over field
// sizes 0 and the later headings.
std::shared_ptr<BeamClass> ZeroFieldBeam(const std::vector<double> &fieldSizes,
                                         const std::vector<double> &row)
{
    auto beam = MakeBeam();
    beam->TMR = MakeTable(fieldSizes, {5}, {row});
    beam->PDD = beam->TMR;
    beam->TAR = beam->TMR;
    return beam;
}

TEST(ZeroFieldFit, LinearRowExtrapolatesToItsIntercept)
{
    // y = 0.9 + 0.002 s at s = 4, 10, 20, 30: 0.908, 0.92, 0.94, 0.96. Four points: degree 4
    // is not tried (5 coefficients), degree 3 fits exactly with c2 = c3 = 0 and c0 = 0.9,
    // which is above 0 and not above 0.908: accepted.
    auto beam = ZeroFieldBeam({0, 4, 10, 20, 30}, {0, 0.908, 0.92, 0.94, 0.96});
    PolyFitTMRRow(beam, 1, 1);
    PolyFitPDDRow(beam, 1, 1);
    PolyFitTARRow(beam, 1, 1);
    EXPECT_NEAR(beam->TMR[1][1], 0.9, 1e-9);
    EXPECT_NEAR(beam->PDD[1][1], 0.9, 1e-9);
    EXPECT_NEAR(beam->TAR[1][1], 0.9, 1e-9);
}

TEST(ZeroFieldFit, QuadraticRowExtrapolatesToItsIntercept)
{
    // y = 0.9 + 0.004 s - 0.0001 s^2 at s = 5, 10, 15, 20: 0.9175, 0.93, 0.9375, 0.94;
    // degree 3 fits exactly: c0 = 0.9 <= 0.9175.
    auto beam = ZeroFieldBeam({0, 5, 10, 15, 20}, {0, 0.9175, 0.93, 0.9375, 0.94});
    PolyFitTMRRow(beam, 1, 1);
    EXPECT_NEAR(beam->TMR[1][1], 0.9, 1e-9);
}

struct RejectedCase
{
    const char *what;
    std::vector<double> fieldSizes;
    std::vector<double> row;
    double expected;
};

TEST(ZeroFieldFit, RejectedFitsCopyTheFirstMeasuredValue)
{
    const RejectedCase cases[] = {
        // One point after the target: no degree from 1 up has enough abscissae.
        {"one point", {0, 10}, {0, 0.95}, 0.95},
        // Two points at the same field size: still one distinct abscissa.
        {"one distinct abscissa", {0, 10, 10}, {0, 0.95, 0.96}, 0.95},
        // y = 1.0 - 0.005 s at 5, 10, 15: 0.975, 0.95, 0.925; every fit gives c0 = 1.0 above
        // the first value 0.975.
        {"intercept above first value", {0, 5, 10, 15}, {0, 0.975, 0.95, 0.925}, 0.975},
        // y = -0.5 + 0.1 s at 10, 20, 30: 0.5, 1.5, 2.5; every fit gives c0 = -0.5, not above 0.
        {"intercept not above zero", {0, 10, 20, 30}, {0, 0.5, 1.5, 2.5}, 0.5},
    };
    for (const RejectedCase &c : cases) {
        auto beam = ZeroFieldBeam(c.fieldSizes, c.row);
        PolyFitTMRRow(beam, 1, 1);
        EXPECT_NEAR(beam->TMR[1][1], c.expected, 1e-12) << c.what;
    }
}

TEST(ZeroFieldFit, OutOfRangeTargetsChangeNothing)
{
    auto beam = ZeroFieldBeam({0, 4, 10}, {0, 0.908, 0.92});
    const auto before = beam->TMR;
    // Columns 1 to 3 hold field sizes 0, 4, 10. The last column as target, column 0, a row
    // outside the table, a missing beam.
    PolyFitTMRRow(beam, 1, 3);
    PolyFitTMRRow(beam, 1, 0);
    PolyFitTMRRow(beam, 2, 1);
    PolyFitTMRRow(beam, 0, 1);
    PolyFitTMRRow(nullptr, 1, 1);
    EXPECT_EQ(beam->TMR, before);
    // A row shorter than the headings: only the columns it holds are read, so with one
    // column after the target the value 0.908 is copied.
    beam->TMR[1].pop_back();
    PolyFitTMRRow(beam, 1, 1);
    EXPECT_EQ(beam->TMR[1][1], 0.908);
}

TEST(ZeroFieldFit, TrialRoutinesReplaceMeasuredValuesToo)
{
    // Column 1 holds a measured 0.5; the trial routine replaces it with the fit, 0.9.
    auto beam = ZeroFieldBeam({0, 4, 10, 20, 30}, {0.5, 0.908, 0.92, 0.94, 0.96});
    PolyFitTestTMR(beam);
    PolyFitTestPDD(beam);
    EXPECT_NEAR(beam->TMR[1][1], 0.9, 1e-9);
    EXPECT_NEAR(beam->PDD[1][1], 0.9, 1e-9);
}

} // namespace

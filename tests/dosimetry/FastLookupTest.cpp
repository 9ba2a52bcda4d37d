// The look-ups made for speed give, to the last bit, what the plain ones give: the bisection
// equals the linear interval search, a table read at one depth equals the full bilinear
// look-up, a field-size row reader equals the row look-up (short, ragged, uneven and
// unordered tables alike), and the formula's number text equals FormatNumber.

#include "beamdata/TableInterpolation.h"
#include "dosimetry/MUFormula.h"
#include "platform/NumberFormat.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBracket(const TableBracket &a, const TableBracket &b)
{
    return a.lower == b.lower && a.upper == b.upper && SameBits(a.weight, b.weight) &&
           a.insidePair == b.insidePair && a.outside == b.outside;
}

// Arguments around every entry of the axis: each entry, just below and above it, half way to
// the next, beyond both ends, and NaN.
std::vector<double> ArgumentsAround(const std::vector<double> &axis)
{
    std::vector<double> xs{kNaN, -kInf, kInf, -1.0e300, 1.0e300};
    for (size_t k = 0; k < axis.size(); ++k) {
        const double a = axis[k];
        xs.insert(xs.end(),
                  {a, std::nextafter(a, -kInf), std::nextafter(a, kInf), a - 0.5, a + 0.25});
        if (k + 1 < axis.size())
            xs.push_back(0.5 * (a + axis[k + 1]));
    }
    return xs;
}

// Non-decreasing axes: short ones, repeated entries, uneven steps, negative entries.
std::vector<std::vector<double>> NonDecreasingAxes()
{
    std::vector<std::vector<double>> axes = {
        {5.0},
        {0.0, 1.0},
        {2.0, 2.0},
        {0.0, 4.0, 4.0, 4.0, 30.0},
        {-3.0, -1.0, 0.0, 0.5, 0.75, 10.0, 40.0},
        {0.0, 0.0, 2.0, 4.0, 6.0, 8.0, 10.0, 15.0, 20.0},
        {1.0, 1.0, 1.0},
    };
    QRandomGenerator random(7);
    for (int n = 1; n <= 40; ++n) {
        std::vector<double> axis;
        double x = random.generateDouble() * 10.0 - 5.0;
        for (int k = 0; k < n; ++k) {
            axis.push_back(x);
            // A fifth of the steps repeat the entry.
            x += random.bounded(5) == 0 ? 0.0 : random.generateDouble() * 3.0;
        }
        axes.push_back(axis);
    }
    return axes;
}

TEST(FastLookup, BisectionEqualsTheLinearSearchOnNonDecreasingAxes)
{
    for (const std::vector<double> &axis : NonDecreasingAxes()) {
        const auto at = [&axis](int32_t k) { return axis[size_t(k)]; };
        const int32_t last = int32_t(axis.size()) - 1;
        // Every sub-range, as the look-ups search from index 1 or 0 to a common extent.
        for (int32_t first = 0; first <= last; ++first) {
            for (int32_t end = first; end <= last; ++end) {
                ASSERT_TRUE(IsNonDecreasing(at, first, end));
                for (double x : ArgumentsAround(axis)) {
                    EXPECT_TRUE(SameBracket(SearchNonDecreasingInterval(at, first, end, x),
                                            SearchInterval(at, first, end, x)))
                        << "axis of " << axis.size() << ", " << first << ".." << end << ", x " << x;
                }
            }
        }
    }
}

TEST(FastLookup, AxesOutOfOrderAreRecognised)
{
    const std::vector<std::vector<double>> axes = {
        {0.0, 2.0, 1.0}, {3.0, 2.0}, {0.0, kNaN, 4.0}, {kNaN}, {0.0, 1.0, kNaN}};
    const std::vector<bool> expected = {false, false, false, true, false};
    for (size_t c = 0; c < axes.size(); ++c) {
        const auto at = [&](int32_t k) { return axes[c][size_t(k)]; };
        EXPECT_EQ(IsNonDecreasing(at, 0, int32_t(axes[c].size()) - 1), expected[c]) << c;
    }
}

// Depth-dose tables: row 0 the sizes from column 1, column 0 the depths from row 1.
std::vector<std::vector<std::vector<double>>> DepthDoseTables()
{
    std::vector<std::vector<std::vector<double>>> tables = {
        {},
        {{0.0}},
        {{0.0, 4.0, 10.0}},       // no depth row
        {{0.0, 4.0}, {1.5, 0.9}}, // one column, one row
        {{0.0, 4.0, 10.0, 20.0}, {0.0, 1.0, 1.1, 1.2}, {5.0, 0.8, 0.9, 1.0}},
        // Ragged: the common extent is two columns.
        {{0.0, 4.0, 10.0, 20.0}, {0.0, 1.0, 1.1}, {5.0, 0.8, 0.9, 1.0}, {10.0, 0.6, 0.7, 0.8}},
        // Repeated and uneven sizes and depths.
        {{0.0, 0.0, 2.0, 2.0, 9.0},
         {0.0, 0.1, 0.2, 0.3, 0.4},
         {0.0, 0.5, 0.6, 0.7, 0.8},
         {3.0, 0.2, 0.3, 0.4, 0.5}},
        // Sizes out of order and a NaN size: the search stays linear.
        {{0.0, 10.0, 4.0, 20.0}, {0.0, 1.0, 1.1, 1.2}, {5.0, 0.8, 0.9, 1.0}},
        {{0.0, 4.0, kNaN, 20.0}, {0.0, 1.0, 1.1, 1.2}, {5.0, 0.8, 0.9, 1.0}},
        // Depths out of order.
        {{0.0, 4.0, 10.0}, {5.0, 1.0, 1.1}, {1.0, 0.8, 0.9}, {8.0, 0.6, 0.7}},
    };
    QRandomGenerator random(11);
    for (int t = 0; t < 12; ++t) {
        const int columns = 1 + int(random.bounded(20));
        const int rows = 1 + int(random.bounded(25));
        std::vector<std::vector<double>> table;
        std::vector<double> heading{0.0};
        double s = random.generateDouble();
        for (int j = 0; j < columns; ++j, s += random.generateDouble() * 4.0)
            heading.push_back(s);
        table.push_back(heading);
        double d = 0.0;
        for (int k = 0; k < rows; ++k, d += random.generateDouble() * 3.0) {
            std::vector<double> row{d};
            for (int j = 0; j < columns; ++j)
                row.push_back(random.generateDouble() * 2.0);
            // Some rows short, as a damaged file leaves them.
            if (t % 3 == 0 && random.bounded(6) == 0)
                row.resize(size_t(1 + random.bounded(uint32_t(columns))));
            table.push_back(row);
        }
        tables.push_back(table);
    }
    return tables;
}

TEST(FastLookup, TableReadAtOneDepthEqualsTheBilinearLookUp)
{
    for (const auto &table : DepthDoseTables()) {
        std::vector<double> depths, sizes;
        for (size_t k = 1; k < table.size(); ++k)
            if (!table[k].empty())
                depths.push_back(table[k][0]);
        if (!table.empty())
            sizes.assign(table[0].begin() + (table[0].empty() ? 0 : 1), table[0].end());
        for (double depth : ArgumentsAround(depths)) {
            const DepthDoseTableAtDepth reader(table, depth);
            for (double size : ArgumentsAround(sizes)) {
                EXPECT_TRUE(
                    SameBits(reader.At(size), InterpolateDepthDoseTable(table, depth, size)))
                    << "table of " << table.size() << " rows, depth " << depth << ", size " << size;
            }
        }
    }
}

TEST(FastLookup, FieldSizeRowReaderEqualsTheRowLookUp)
{
    struct Case
    {
        std::vector<double> row;
        std::vector<double> axis;
    };
    std::vector<Case> cases = {
        {{}, {}},
        {{0.0, 1.0}, {0.0}},                             // no entry both hold from index 1
        {{0.0, 1.02}, {0.0, 4.0}},                       // one entry
        {{0.0, 1.0, 1.01, 1.02, 1.03}, {0.0, 0.0, 2.0}}, // axis shorter than the row
        {{0.0, 1.0, 1.01, 1.02}, {0.0, 0.0, 2.0, 4.0, 6.0, 8.0}},
        {{0.0, 1.0, 1.01, 1.02, 1.03}, {0.0, 5.0, 2.0, 4.0, 6.0}}, // out of order
        {{0.0, 1.0, 1.01, 1.02}, {0.0, 2.0, kNaN, 6.0}},
        {{0.0, 1.0, 1.01, 1.02, 1.03, 1.035, 1.04, 1.05, 1.055}, {0, 0, 2, 4, 6, 8, 10, 15, 20}},
    };
    for (const auto &c : cases) {
        const FieldSizeRowReader reader(c.row, c.axis);
        for (double x : ArgumentsAround(c.axis))
            EXPECT_TRUE(SameBits(reader.At(x), InterpolateFieldSizeRow(c.row, c.axis, x)))
                << "row of " << c.row.size() << ", axis of " << c.axis.size() << ", x " << x;
    }
}

TEST(FastLookup, FormulaNumbersEqualFormatNumber)
{
    std::vector<double> values = {0.0,    -0.0,    1.0,     -1.0,     0.5,    0.05,     0.005,
                                  0.0005, 0.00049, -0.0005, -0.00049, 0.125,  2.675,    1.0005,
                                  1.0015, 9.9995,  99.995,  999.95,   0.9995, -0.9995,  1.03,
                                  200.0,  199.95,  1e-300,  5e-324,   1e14,   9.99e14,  1e15,
                                  1e300,  -1e300,  kNaN,    kInf,     -kInf,  123456.7, 0.1 + 0.2};
    QRandomGenerator random(3);
    for (int k = 0; k < 3000; ++k) {
        const double magnitude = std::pow(10.0, random.generateDouble() * 20.0 - 8.0);
        values.push_back((k % 2 ? -1.0 : 1.0) * magnitude * random.generateDouble());
        // Values on a half of the last shown digit, where rounding decides.
        values.push_back((double(random.bounded(200000)) + 0.5) / 1000.0);
        values.push_back((double(random.bounded(20000)) + 0.5) / 100.0);
    }
    for (const char *mask : {"#.00", "#.000", "###.0", "#", "0.00", "#,###.00"}) {
        for (double value : values) {
            QString text = QStringLiteral("x");
            AppendFormulaNumber(text, value, mask);
            EXPECT_EQ(text, QStringLiteral("x") + FormatNumber(value, QString::fromLatin1(mask)))
                << "value " << value << ", mask " << mask;
        }
    }
}

} // namespace

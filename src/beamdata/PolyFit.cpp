#include "beamdata/PolyFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMaxDegree = 8;

// Number of different values among x[1..count].
int32_t CountDistinct(const std::vector<double> &x, int32_t count)
{
    std::vector<double> values(x.begin() + 1, x.begin() + 1 + count);
    std::sort(values.begin(), values.end());
    return int32_t(std::unique(values.begin(), values.end()) - values.begin());
}

using Table = std::vector<std::vector<double>>;

// The row rule on one table.
void FitRow(Table &table, int32_t row, int32_t column)
{
    const int32_t lastRow = int32_t(table.size()) - 1;
    if (lastRow < 1 || row < 1 || row > lastRow)
        return;
    // Only the columns that both the heading row and this row hold are read.
    const int32_t lastColumn = int32_t(std::min(table[0].size(), table[size_t(row)].size())) - 1;
    // A target column without a later column has no points and nothing to copy; it is left
    // as it is.
    if (lastColumn < 1 || column < 1 || column >= lastColumn)
        return;

    auto &values = table[size_t(row)];
    const int32_t count = lastColumn - column;
    Point2DArray points(count);
    for (int32_t k = 1; k <= count; ++k) {
        points.x[size_t(k)] = table[0][size_t(column + k)];
        points.y[size_t(k)] = values[size_t(column + k)];
    }
    const double firstMeasured = values[size_t(column + 1)];
    std::vector<double> coefficients(kMaxDegree + 1, 0.0);
    for (int32_t degree = 4; degree >= 1; --degree) {
        if (!PolyFit(points, count, degree, coefficients))
            continue;
        const double atZero = coefficients[0];
        // A zero-field value above the first measured field, or not above 0, is not a dose
        // ratio of a smaller field; the next lower degree is tried instead.
        if (std::isfinite(atZero) && atZero > 0.0 && atZero <= firstMeasured) {
            values[size_t(column)] = atZero;
            return;
        }
    }
    values[size_t(column)] = firstMeasured;
}

void FitEveryRow(Table &table)
{
    for (int32_t row = 1; row < int32_t(table.size()); ++row)
        FitRow(table, row, 1);
}

} // namespace

double ldpow(double x, int32_t n)
{
    double result = 1.0;
    for (int32_t i = 0; i < n; ++i)
        result *= x;
    return result;
}

bool PolyFit(const Point2DArray &points, int32_t count, int32_t degree,
             std::vector<double> &coefficients)
{
    if (coefficients.size() < size_t(kMaxDegree + 1))
        coefficients.resize(kMaxDegree + 1, 0.0);
    std::fill(coefficients.begin(), coefficients.begin() + kMaxDegree + 1, 0.0);

    const int32_t held = int32_t(std::min(points.x.size(), points.y.size())) - 1;
    if (degree < 0 || degree > kMaxDegree || count < 1 || count > held)
        return false;
    for (int32_t p = 1; p <= count; ++p) {
        if (!std::isfinite(points.x[size_t(p)]) || !std::isfinite(points.y[size_t(p)]))
            return false;
    }
    // With fewer distinct abscissae than coefficients the polynomial is not determined, and
    // rounding could still let the elimination through with a meaningless result.
    if (CountDistinct(points.x, count) < degree + 1)
        return false;

    // Scale the abscissae to at most 1 in size so that the powers up to x^16 of the normal
    // equations stay within a few orders of magnitude of each other.
    double scale = 0.0;
    for (int32_t p = 1; p <= count; ++p)
        scale = std::max(scale, std::fabs(points.x[size_t(p)]));
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;

    const int32_t m = degree;
    const double n = count;
    std::vector<std::vector<double>> A(size_t(m + 1), std::vector<double>(size_t(m + 1), 0.0));
    std::vector<double> B(size_t(m + 1), 0.0);
    std::vector<double> S(size_t(m + 1), 0.0);
    std::vector<double> c(size_t(m + 1), 0.0);
    double Sy = 0.0;

    for (int32_t p = 1; p <= count; ++p) {
        const double xp = points.x[size_t(p)] / scale;
        const double yp = points.y[size_t(p)];
        for (int32_t j = 1; j <= m; ++j) {
            B[size_t(j)] += yp * ldpow(xp, j);
            for (int32_t k = 1; k <= m; ++k)
                A[size_t(j)][size_t(k)] += ldpow(xp, j + k);
            S[size_t(j)] += ldpow(xp, j);
        }
        Sy += yp;
    }

    // Deviations from the means remove the constant term from the system.
    for (int32_t i = 1; i <= m; ++i) {
        for (int32_t j = 1; j <= m; ++j)
            A[size_t(i)][size_t(j)] -= S[size_t(i)] * S[size_t(j)] / n;
        B[size_t(i)] -= Sy * S[size_t(i)] / n;
    }

    // Forward elimination with partial pivoting.
    for (int32_t i = 1; i <= m; ++i) {
        int32_t pivotRow = i;
        double best = 0.0;
        for (int32_t r = i; r <= m; ++r) {
            if (std::fabs(A[size_t(r)][size_t(i)]) > best) {
                best = std::fabs(A[size_t(r)][size_t(i)]);
                pivotRow = r;
            }
        }
        if (!(best > 0.0))
            return false;
        if (pivotRow != i) {
            std::swap(A[size_t(i)], A[size_t(pivotRow)]);
            std::swap(B[size_t(i)], B[size_t(pivotRow)]);
        }
        const double pivot = A[size_t(i)][size_t(i)];
        for (int32_t k = i; k <= m; ++k)
            A[size_t(i)][size_t(k)] /= pivot;
        B[size_t(i)] /= pivot;
        for (int32_t r = i + 1; r <= m; ++r) {
            const double factor = A[size_t(r)][size_t(i)];
            for (int32_t k = i; k <= m; ++k)
                A[size_t(r)][size_t(k)] -= factor * A[size_t(i)][size_t(k)];
            B[size_t(r)] -= factor * B[size_t(i)];
        }
    }

    // Back substitution.
    if (m >= 1) {
        c[size_t(m)] = B[size_t(m)];
        for (int32_t r = m - 1; r >= 1; --r) {
            double sum = 0.0;
            for (int32_t k = r + 1; k <= m; ++k)
                sum += A[size_t(r)][size_t(k)] * c[size_t(k)];
            c[size_t(r)] = B[size_t(r)] - sum;
        }
    }

    double constant = Sy / n;
    for (int32_t j = 1; j <= m; ++j)
        constant -= c[size_t(j)] * S[size_t(j)] / n;
    c[0] = constant;

    // Back to the unscaled abscissae: the coefficient of x^k carries 1 / scale^k.
    for (int32_t k = 0; k <= m; ++k) {
        const double value = c[size_t(k)] / ldpow(scale, k);
        if (!std::isfinite(value)) {
            std::fill(coefficients.begin(), coefficients.begin() + kMaxDegree + 1, 0.0);
            return false;
        }
        coefficients[size_t(k)] = std::fabs(value * 1000000.0) < 1.0 ? 0.0 : value;
    }
    return true;
}

void PolyFitPDDRow(const std::shared_ptr<BeamClass> &beam, int32_t row, int32_t column)
{
    if (beam)
        FitRow(beam->PDD, row, column);
}

void PolyFitTMRRow(const std::shared_ptr<BeamClass> &beam, int32_t row, int32_t column)
{
    if (beam)
        FitRow(beam->TMR, row, column);
}

void PolyFitTARRow(const std::shared_ptr<BeamClass> &beam, int32_t row, int32_t column)
{
    if (beam)
        FitRow(beam->TAR, row, column);
}

void PolyFitTestPDD(const std::shared_ptr<BeamClass> &beam)
{
    if (beam)
        FitEveryRow(beam->PDD);
}

void PolyFitTestTMR(const std::shared_ptr<BeamClass> &beam)
{
    if (beam)
        FitEveryRow(beam->TMR);
}

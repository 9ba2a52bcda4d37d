#include "dosimetry/EquivalentSquare.h"

#include "beamdata/TableInterpolation.h"
#include "core/EdgeTolerance.h"
#include "core/TreatmentUnitsState.h"

#include <algorithm>

namespace {

// 4A/P, the equivalent square of a rectangle the table does not cover.
double AreaOverPerimeter(double X, double Y)
{
    const double p = 2.0 * (X + Y);
    const double q = p > 0.0 ? X * Y / p : 0.0;
    return 4.0 * q;
}

} // namespace

double EquivalentSqr(double X, double Y, bool &fromTable)
{
    fromTable = false;
    const auto &table = gEqSqrTable;
    // The counts the table file gave, held to what the table really holds so that a short row
    // is never read past its end.
    const int32_t rows = std::min<int32_t>(gEqSqrRows, int32_t(table.size()) - 1);
    int32_t columns = gEqSqrColumns;
    for (int32_t i = 0; i <= rows; ++i)
        columns = std::min<int32_t>(columns, int32_t(table[size_t(i)].size()) - 1);
    if (rows < 1 || columns < 1)
        return AreaOverPerimeter(X, Y);

    const auto xSide = [&table](int32_t j) { return table[0][size_t(j)]; };
    const auto ySide = [&table](int32_t i) { return table[size_t(i)][0]; };
    // Inside means between the first and the last side, both included, within the edge
    // tolerance: a side at the table's end carried from another plane (40.00000000000001 cm)
    // is that end, read from the table, never by the rule for fields beyond it.
    // A NaN side lies nowhere in the table.
    const auto inside = [](double side, double first, double last) {
        return side >= first - Edge::kTolerance && side <= last + Edge::kTolerance;
    };
    const bool xInside = inside(X, xSide(1), xSide(columns));
    const bool yInside = inside(Y, ySide(1), ySide(rows));
    if (!xInside || !yInside)
        return AreaOverPerimeter(X, Y);

    const TableBracket col = SearchInterval(xSide, 1, columns, X);
    const TableBracket row = SearchInterval(ySide, 1, rows, Y);
    const auto &lowRow = table[size_t(row.lower)];
    const auto &highRow = table[size_t(row.upper)];
    const double a =
        InterpolateLinear(lowRow[size_t(col.lower)], lowRow[size_t(col.upper)], col.weight);
    const double b =
        InterpolateLinear(highRow[size_t(col.lower)], highRow[size_t(col.upper)], col.weight);
    fromTable = true;
    return InterpolateLinear(a, b, row.weight);
}

#include "beamdata/TableInterpolation.h"

#include <algorithm>

namespace {

// Last index that every row of the table holds: a ragged table is read as the rectangle all
// its rows cover, so no look-up ever reads past the end of a short row. -1 for no rows.
int32_t CommonLastColumn(const std::vector<std::vector<double>> &table)
{
    if (table.empty())
        return -1;
    size_t shortest = table.front().size();
    for (const auto &row : table)
        shortest = std::min(shortest, row.size());
    return int32_t(shortest) - 1;
}

// 1-D look-up of values[first..last] over axis[first..last].
double InterpolateRow(const std::vector<double> &values, const std::vector<double> &axis,
                      int32_t first, int32_t last, double x)
{
    const TableBracket bracket =
        SearchInterval([&axis](int32_t k) { return axis[size_t(k)]; }, first, last, x);
    return InterpolateLinear(values[size_t(bracket.lower)], values[size_t(bracket.upper)],
                             bracket.weight);
}

} // namespace

double InterpolateFieldSizeRow(const std::vector<double> &row, const std::vector<double> &axis,
                               double fieldSize)
{
    const int32_t n = std::min(int32_t(row.size()), int32_t(axis.size())) - 1;
    if (n < 1)
        return 1.0;
    return InterpolateRow(row, axis, 1, n, fieldSize);
}

double InterpolateDepthDoseTable(const std::vector<std::vector<double>> &table, double depth,
                                 double fieldSize)
{
    const int32_t lastColumn = CommonLastColumn(table);
    if (lastColumn < 1)
        return 1.0;
    const TableBracket columns = SearchInterval([&table](int32_t j) { return table[0][size_t(j)]; },
                                                1, lastColumn, fieldSize);

    const int32_t lastRow = int32_t(table.size()) - 1;
    if (lastRow < 1)
        return 1.0;
    const TableBracket rows =
        SearchInterval([&table](int32_t k) { return table[size_t(k)][0]; }, 1, lastRow, depth);

    const auto &lowRow = table[size_t(rows.lower)];
    const auto &highRow = table[size_t(rows.upper)];
    const size_t j0 = size_t(columns.lower);
    const size_t j1 = size_t(columns.upper);
    const double a = InterpolateLinear(lowRow[j0], lowRow[j1], columns.weight);
    const double b = InterpolateLinear(highRow[j0], highRow[j1], columns.weight);
    return InterpolateLinear(a, b, rows.weight);
}

DepthDoseTableAtDepth::DepthDoseTableAtDepth(const std::vector<std::vector<double>> &depthTable,
                                             double depth)
    : table(depthTable)
{
    lastColumn = CommonLastColumn(table);
    const int32_t lastRow = int32_t(table.size()) - 1;
    usable = lastColumn >= 1 && lastRow >= 1;
    if (!usable)
        return;
    const std::vector<double> &sizes = table[0];
    ascendingSizes =
        IsNonDecreasing([&sizes](int32_t j) { return sizes[size_t(j)]; }, 1, lastColumn);
    rows = SearchInterval([this](int32_t k) { return table[size_t(k)][0]; }, 1, lastRow, depth);
}

double DepthDoseTableAtDepth::At(double fieldSize) const
{
    if (!usable)
        return 1.0;
    const std::vector<double> &sizes = table[0];
    const auto size = [&sizes](int32_t j) { return sizes[size_t(j)]; };
    const TableBracket columns = ascendingSizes
                                     ? SearchNonDecreasingInterval(size, 1, lastColumn, fieldSize)
                                     : SearchInterval(size, 1, lastColumn, fieldSize);
    const auto &lowRow = table[size_t(rows.lower)];
    const auto &highRow = table[size_t(rows.upper)];
    const size_t j0 = size_t(columns.lower);
    const size_t j1 = size_t(columns.upper);
    const double a = InterpolateLinear(lowRow[j0], lowRow[j1], columns.weight);
    const double b = InterpolateLinear(highRow[j0], highRow[j1], columns.weight);
    return InterpolateLinear(a, b, rows.weight);
}

FieldSizeRowReader::FieldSizeRowReader(const std::vector<double> &values,
                                       const std::vector<double> &sizes)
    : row(values), axis(sizes)
{
    last = std::min(int32_t(row.size()), int32_t(axis.size())) - 1;
    if (last >= 1)
        ascending = IsNonDecreasing([this](int32_t k) { return axis[size_t(k)]; }, 1, last);
}

double FieldSizeRowReader::At(double fieldSize) const
{
    if (last < 1)
        return 1.0;
    const auto size = [this](int32_t k) { return axis[size_t(k)]; };
    const TableBracket bracket = ascending ? SearchNonDecreasingInterval(size, 1, last, fieldSize)
                                           : SearchInterval(size, 1, last, fieldSize);
    return InterpolateLinear(row[size_t(bracket.lower)], row[size_t(bracket.upper)],
                             bracket.weight);
}

double InterpolatePDDTable(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    if (!beam)
        return 0.0;
    return InterpolateDepthDoseTable(beam->PDD, depth, fieldSize);
}

double InterpolateTMRTable(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    if (!beam)
        return 0.0;
    return InterpolateDepthDoseTable(beam->TMR, depth, fieldSize);
}

double InterpolateBSFCF(const std::shared_ptr<BeamClass> &beam, double radius)
{
    if (!beam)
        return 1.0;
    return InterpolateFieldSizeRow(beam->BSF, beam->EqCircle, radius);
}

double InterpolateBSFRF(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    if (!beam || beam->PDD.empty())
        return 1.0;
    return InterpolateFieldSizeRow(beam->BSF, beam->PDD[0], fieldSize);
}

double InterpolateConePDD(const std::shared_ptr<ConeClass> &cone, double depth)
{
    if (!cone)
        return 1.0;
    const int32_t count =
        std::min({cone->numDepths, int32_t(cone->depth.size()), int32_t(cone->PDD.size())});
    if (count <= 0)
        return 1.0;
    return InterpolateRow(cone->PDD, cone->depth, 0, count - 1, depth);
}

double InterpolateConeOF(const std::shared_ptr<ConeClass> &cone, double SSD)
{
    if (!cone)
        return 1.0;
    const int32_t count =
        std::min({cone->numSSDs, int32_t(cone->SSD.size()), int32_t(cone->SSDFactor.size())});
    if (count <= 0)
        return 1.0;
    return InterpolateRow(cone->SSDFactor, cone->SSD, 0, count - 1, SSD);
}

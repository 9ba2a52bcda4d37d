/*
 * Linear look-ups in a beam's depth-dose and backscatter tables and in cone tables, each noting an
 * argument that falls outside the table's axis against a named source. Depth-dose tables keep
 * field sizes in row 0 and depths in column 0, both from index 1, so cell (0, 0) is never data;
 * cone rows start at index 0. InterpolateDepthDoseTable searches both axes on each call.
 * DepthDoseTableAtDepth fixes the depth bracket once and FieldSizeRowReader fixes a row, so their
 * repeated look-ups search only the field-size axis. Degenerate tables give 1.0, and a missing
 * beam gives 0.0 in the PDD and TMR look-ups.
 */
#include "beamdata/TableInterpolation.h"

#include <algorithm>

namespace {

// Last index that every row of the table holds: a ragged table is read as the rectangle all
// its rows cover, so no look-up ever reads past the end of a short row. -1 for no rows.
int32_t CommonLastColumn(const std::vector<std::vector<double>> &table)
{
    if (table.empty())
        return -1;
    // Example: rows of 5, 4 and 6 entries give a last common column of 3.
    size_t shortest = table.front().size();
    for (const auto &row : table)
        shortest = std::min(shortest, row.size());
    return int32_t(shortest) - 1;
}

// 1-D look-up of values[first..last] over axis[first..last]; an argument outside the axis is
// recorded with the source in its quantity `across`.
double InterpolateRow(const std::vector<double> &values, const std::vector<double> &axis,
                      int32_t first, int32_t last, double x, const OutOfDataSource &source)
{
    const auto abscissa = [&axis](int32_t k) { return axis[size_t(k)]; };
    // The same bracket both picks the two values and decides whether the argument is noted as
    // outside first..last.
    const TableBracket bracket = SearchInterval(abscissa, first, last, x);
    NoteIfOutside(bracket, abscissa, first, last, x, source, source.across);
    return InterpolateLinear(values[size_t(bracket.lower)], values[size_t(bracket.upper)],
                             bracket.weight);
}

OutOfDataSource BeamTableSource(const char *table, const BeamClass &beam, OutOfDataQuantity across)
{
    OutOfDataSource source;
    source.table = table;
    source.beam = &beam.name;
    source.across = across;
    return source;
}

} // namespace

double InterpolateFieldSizeRow(const std::vector<double> &row, const std::vector<double> &axis,
                               double fieldSize, const OutOfDataSource &source)
{
    // Both vectors bound the range: a 5-entry row over a 4-entry axis gives n = 3, which means
    // columns 1 to 3, and entry 0 is never read.
    const int32_t n = std::min(int32_t(row.size()), int32_t(axis.size())) - 1;
    if (n < 1)
        return 1.0;
    return InterpolateRow(row, axis, 1, n, fieldSize, source);
}

double InterpolateDepthDoseTable(const std::vector<std::vector<double>> &table, double depth,
                                 double fieldSize, const OutOfDataSource &source)
{
    // Row 0 holds the field sizes from column 1 on; a table whose rows all stop at column 0 gives
    // 1.0.
    const int32_t lastColumn = CommonLastColumn(table);
    if (lastColumn < 1)
        return 1.0;
    const auto size = [&table](int32_t j) { return table[0][size_t(j)]; };
    // The field-size bracket is found before the row count is checked; lastColumn >= 1 already
    // means row 0 has entries 0 and 1.
    const TableBracket columns = SearchInterval(size, 1, lastColumn, fieldSize);

    const int32_t lastRow = int32_t(table.size()) - 1;
    if (lastRow < 1)
        return 1.0;
    const auto depthAt = [&table](int32_t k) { return table[size_t(k)][0]; };
    // Column 0 of rows 1..lastRow holds the depths; every row has at least lastColumn + 1 entries,
    // so index 0 is there.
    const TableBracket rows = SearchInterval(depthAt, 1, lastRow, depth);
    NoteIfOutside(rows, depthAt, 1, lastRow, depth, source, OutOfDataQuantity::Depth);
    NoteIfOutside(columns, size, 1, lastColumn, fieldSize, source, source.across);

    const auto &lowRow = table[size_t(rows.lower)];
    const auto &highRow = table[size_t(rows.upper)];
    const size_t j0 = size_t(columns.lower);
    const size_t j1 = size_t(columns.upper);
    // Interpolate across field size in the two bracketing depth rows, then between those two
    // results by depth.
    const double a = InterpolateLinear(lowRow[j0], lowRow[j1], columns.weight);
    const double b = InterpolateLinear(highRow[j0], highRow[j1], columns.weight);
    return InterpolateLinear(a, b, rows.weight);
}

DepthDoseTableAtDepth::DepthDoseTableAtDepth(const std::vector<std::vector<double>> &depthTable,
                                             double depth, const OutOfDataSource &tableSource)
    : table(depthTable), source(tableSource)
{
    // All that depends only on the table and the depth is settled here, so At searches only the
    // field-size axis.
    lastColumn = CommonLastColumn(table);
    const int32_t lastRow = int32_t(table.size()) - 1;
    // With no data row or data column, every At call gives 1.0 and nothing below is computed.
    usable = lastColumn >= 1 && lastRow >= 1;
    if (!usable)
        return;
    const std::vector<double> &sizes = table[0];
    // Checked once: a non-decreasing size row lets At use the search for sorted sizes; any other
    // order uses the general search.
    ascendingSizes =
        IsNonDecreasing([&sizes](int32_t j) { return sizes[size_t(j)]; }, 1, lastColumn);
    rows = SearchInterval([this](int32_t k) { return table[size_t(k)][0]; }, 1, lastRow, depth);
    lookUpDepth = depth;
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
    const double value = InterpolateLinear(a, b, rows.weight);
    // A reader without a named source (a dose point's, an isodose node's) pays one test; the
    // recording is a call in tail position, so the look-up itself saves no registers for it.
    if (source.table && (columns.outside || rows.outside)) [[unlikely]]
        return Noted(value, fieldSize, columns.outside);
    return value;
}

double DepthDoseTableAtDepth::Noted(double value, double fieldSize, bool sizeOutside) const
{
    // An outside field size is noted on every look-up that falls outside it. The range given is
    // the first and last sizes of row 0, which are its ends only when the sizes ascend.
    if (sizeOutside)
        NoteOutOfData(source, source.across, fieldSize, table[0][1], table[0][size_t(lastColumn)]);
    if (rows.outside && !depthNoted) {
        // Once per reader: every look-up of the reader is at this one depth.
        depthNoted = true;
        // The depth range is the depth of row 1 and that of the last row.
        NoteOutOfData(source, OutOfDataQuantity::Depth, lookUpDepth, table[1][0], table.back()[0]);
    }
    return value;
}

FieldSizeRowReader::FieldSizeRowReader(const std::vector<double> &values,
                                       const std::vector<double> &sizes,
                                       const OutOfDataSource &rowSource)
    : row(values), axis(sizes), source(rowSource)
{
    // As in InterpolateFieldSizeRow, the shorter of the values and the axis bounds the data
    // columns 1..last.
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
    const double value =
        InterpolateLinear(row[size_t(bracket.lower)], row[size_t(bracket.upper)], bracket.weight);
    // As DepthDoseTableAtDepth::At: one test, the recording in tail position.
    if (source.table && bracket.outside) [[unlikely]]
        return Noted(value, fieldSize);
    return value;
}

double FieldSizeRowReader::Noted(double value, double fieldSize) const
{
    NoteOutOfData(source, source.across, fieldSize, axis[1], axis[size_t(last)]);
    return value;
}

OutOfDataSource PDDTableSource(const BeamClass &beam)
{
    return BeamTableSource("PDD table", beam, OutOfDataQuantity::FieldSize);
}

OutOfDataSource TMRTableSource(const BeamClass &beam)
{
    return BeamTableSource("TMR table", beam, OutOfDataQuantity::FieldSize);
}

OutOfDataSource TARTableSource(const BeamClass &beam)
{
    return BeamTableSource("TAR table", beam, OutOfDataQuantity::FieldSize);
}

// SAR columns run over radius, not field size, so its outside values are noted as a radius.
OutOfDataSource SARTableSource(const BeamClass &beam)
{
    return BeamTableSource("SAR table", beam, OutOfDataQuantity::Radius);
}

// The BSF row is read over two different axes, so the caller names the quantity.
OutOfDataSource BSFTableSource(const BeamClass &beam, OutOfDataQuantity across)
{
    return BeamTableSource("BSF table", beam, across);
}

double InterpolatePDDTable(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    // A missing beam gives 0.0 here, unlike the 1.0 of the other look-ups.
    if (!beam)
        return 0.0;
    return InterpolateDepthDoseTable(beam->PDD, depth, fieldSize, PDDTableSource(*beam));
}

double InterpolateTMRTable(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    if (!beam)
        return 0.0;
    return InterpolateDepthDoseTable(beam->TMR, depth, fieldSize, TMRTableSource(*beam));
}

double InterpolateBSFCF(const std::shared_ptr<BeamClass> &beam, double radius)
{
    if (!beam)
        return 1.0;
    return InterpolateFieldSizeRow(beam->BSF, beam->EqCircle, radius,
                                   BSFTableSource(*beam, OutOfDataQuantity::Radius));
}

double InterpolateBSFRF(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    if (!beam || beam->PDD.empty())
        return 1.0;
    // Here BSF is read over the PDD table's field-size row; an empty PDD has no such row and gives
    // 1.0.
    return InterpolateFieldSizeRow(beam->BSF, beam->PDD[0], fieldSize,
                                   BSFTableSource(*beam, OutOfDataQuantity::FieldSize));
}

double InterpolateConePDD(const std::shared_ptr<ConeClass> &cone, double depth,
                          const QString *beamName)
{
    if (!cone)
        return 1.0;
    // The declared count is bounded by both vectors. For example, numDepths 6 with 5 depths gives
    // count 5, which means indices 0 to 4, since cone tables start at index 0.
    const int32_t count =
        std::min({cone->numDepths, int32_t(cone->depth.size()), int32_t(cone->PDD.size())});
    if (count <= 0)
        return 1.0;
    OutOfDataSource source;
    source.table = "depth-dose table of cone";
    source.part = &cone->name;
    source.beam = beamName;
    source.across = OutOfDataQuantity::Depth;
    return InterpolateRow(cone->PDD, cone->depth, 0, count - 1, depth, source);
}

double InterpolateConeOF(const std::shared_ptr<ConeClass> &cone, double SSD,
                         const QString *beamName)
{
    if (!cone)
        return 1.0;
    // As for depths, the smallest of numSSDs and the two vector sizes sets how many SSD points are
    // read.
    const int32_t count =
        std::min({cone->numSSDs, int32_t(cone->SSD.size()), int32_t(cone->SSDFactor.size())});
    if (count <= 0)
        return 1.0;
    OutOfDataSource source;
    source.table = "output-factor table of cone";
    source.part = &cone->name;
    source.beam = beamName;
    source.across = OutOfDataQuantity::SSD;
    return InterpolateRow(cone->SSDFactor, cone->SSD, 0, count - 1, SSD, source);
}

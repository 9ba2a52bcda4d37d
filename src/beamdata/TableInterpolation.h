#pragma once

// Look-ups of the beam's depth-dose, backscatter and electron-cone tables, and the one interval
// search that every table look-up of the dosimetry uses (depth-dose tables, field-size rows,
// backscatter rows, cone tables, off-axis profiles and the equivalent-square table).
//
// No look-up extrapolates: an argument outside a table takes the value at the nearer end. The
// named look-ups of the beam's tables record such an argument while a calculation has an
// OutOfDataScope open (OutOfData.h); each takes the source it records with. An argument within
// the edge tolerance (core/EdgeTolerance.h) of the first or last abscissa lies on that entry:
// a field at its limit carried to another plane is read as the field a hair inside is.

#include "beamdata/OutOfData.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/EdgeTolerance.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// Where an argument lies on an ascending axis: the value is v(lower) + weight * (v(upper) -
// v(lower)).
struct TableBracket
{
    int32_t lower = 0;
    int32_t upper = 0;
    // Share of v(upper), 0 to below 1; NaN when the argument is NaN, so that a NaN never turns
    // into a plausible table value.
    double weight = 0.0;
    // True when a pair t(k) <= x < t(k + 1) holds the argument; false when it was clamped to
    // the first or last entry.
    bool insidePair = false;
    // True when the argument lies outside the data: below the first abscissa or beyond the
    // last by more than the edge tolerance. An argument on the first or last abscissa, within
    // the tolerance, is clamped to it but lies inside; a NaN is not outside (it is meaningless,
    // not out of range).
    bool outside = false;
};

// The interval search. axis(k) gives the abscissa at index k, for k from first to last
// (first <= last). Below axis(first): clamped to first; at or above axis(last): clamped to
// last (outside only beyond the edge tolerance); otherwise the first pair k, k + 1 (searched upward
// from first) with axis(k) <= x < axis(k + 1). A pair with a zero or negative step can never hold
// x, so equal neighbouring abscissae make a step: x equal to them starts from the upper one.
template <typename Axis>
TableBracket SearchInterval(const Axis &axis, int32_t first, int32_t last, double x)
{
    TableBracket bracket;
    bracket.lower = first;
    bracket.upper = first;
    if (std::isnan(x)) {
        bracket.weight = std::numeric_limits<double>::quiet_NaN();
        return bracket;
    }
    if (const double start = axis(first); x < start) {
        bracket.outside = Edge::Below(x, start);
        return bracket;
    }
    if (const double end = axis(last); x >= end) {
        bracket.lower = last;
        bracket.upper = last;
        bracket.outside = Edge::Above(x, end);
        return bracket;
    }
    for (int32_t k = first; k < last; ++k) {
        const double low = axis(k);
        const double high = axis(k + 1);
        if (low <= x && x < high) {
            bracket.lower = k;
            bracket.upper = k + 1;
            bracket.weight = (x - low) / (high - low);
            bracket.insidePair = true;
            return bracket;
        }
    }
    // Only an axis that is not ascending gets here; the last entry is the nearer end then.
    bracket.lower = last;
    bracket.upper = last;
    return bracket;
}

// The interval search of SearchInterval by bisection, for an axis known to be non-decreasing
// over first..last (every axis(k) <= axis(k + 1), so no NaN either): the same bracket, found in
// about log2(last - first) steps. On such an axis the pair SearchInterval finds is the last k
// with axis(k) <= x, which is what the bisection finds.
template <typename Axis>
TableBracket SearchNonDecreasingInterval(const Axis &axis, int32_t first, int32_t last, double x)
{
    TableBracket bracket;
    bracket.lower = first;
    bracket.upper = first;
    if (std::isnan(x)) {
        bracket.weight = std::numeric_limits<double>::quiet_NaN();
        return bracket;
    }
    if (const double start = axis(first); x < start) {
        bracket.outside = Edge::Below(x, start);
        return bracket;
    }
    if (const double end = axis(last); x >= end) {
        bracket.lower = last;
        bracket.upper = last;
        bracket.outside = Edge::Above(x, end);
        return bracket;
    }
    // axis(lo) <= x < axis(hi) throughout.
    int32_t lo = first, hi = last;
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (axis(mid) <= x)
            lo = mid;
        else
            hi = mid;
    }
    const double low = axis(lo);
    const double high = axis(hi);
    bracket.lower = lo;
    bracket.upper = hi;
    bracket.weight = (x - low) / (high - low);
    bracket.insidePair = true;
    return bracket;
}

// True when axis(k) <= axis(k + 1) for every k from first to last - 1.
template <typename Axis> bool IsNonDecreasing(const Axis &axis, int32_t first, int32_t last)
{
    for (int32_t k = first; k < last; ++k) {
        if (!(axis(k) <= axis(k + 1)))
            return false;
    }
    return true;
}

// v0 + weight * (v1 - v0), in that order of operations.
inline double InterpolateLinear(double v0, double v1, double weight)
{
    return v0 + weight * (v1 - v0);
}

// Records x with the source when the search that gave the bracket found it outside the data,
// axis(first) to axis(last) (see OutOfData.h). Inside, this is one test.
template <typename Axis>
inline void NoteIfOutside(const TableBracket &bracket, const Axis &axis, int32_t first,
                          int32_t last, double x, const OutOfDataSource &source,
                          OutOfDataQuantity quantity)
{
    if (bracket.outside && source.table) [[unlikely]]
        NoteOutOfData(source, quantity, x, axis(first), axis(last));
}

// Value of a row over field size (relSp, relSc, Dmax, BSF: entry i for the field size
// axis[i]), linear in field size, clamped at both ends. Only indices 1 to the last index that
// both the row and the axis hold are read. 1 when that leaves no entry. A field size outside
// the axis is recorded with the source, in its quantity `across`.
double InterpolateFieldSizeRow(const std::vector<double> &row, const std::vector<double> &axis,
                               double fieldSize, const OutOfDataSource &source = {});

// Bilinear look-up of a depth-dose table laid out as PDD, TMR, TAR and SAR are: row 0 from
// column 1 the field sizes (for SAR the radii), column 0 from row 1 the depths (cm), cell
// (row, column) the value. Interpolates along the field size in the two bracketing depth rows,
// then along the depth; clamps outside. A ragged table is read as the rectangle that all its
// rows cover. 1 when the table has no field-size column or no depth row. A depth outside the
// rows, or a field size outside the columns (in the source's quantity `across`), is recorded
// with the source.
double InterpolateDepthDoseTable(const std::vector<std::vector<double>> &table, double depth,
                                 double fieldSize, const OutOfDataSource &source = {});

// A depth-dose table read at one depth for many field sizes, as the sector integration reads
// the SAR table at the point's depth for every radius: the common extent of the rows, the two
// depth rows and whether the field-size row ascends are found once, and each field size then
// costs one bisection. At(fieldSize) is InterpolateDepthDoseTable(table, depth, fieldSize) to
// the last bit, and records what that look-up records with the same source (a depth outside
// the rows once, at the first look-up; a reader never read records nothing). Holds a reference:
// the table (and the source's names) must outlive the reader and not change under it.
class DepthDoseTableAtDepth
{
public:
    DepthDoseTableAtDepth(const std::vector<std::vector<double>> &table, double depth,
                          const OutOfDataSource &source = {});
    double At(double fieldSize) const;

private:
    // Records the look-up's field size (when sizeOutside) and the reader's depth where they lie
    // outside; returns value.
    double Noted(double value, double fieldSize, bool sizeOutside) const;

    const std::vector<std::vector<double>> &table;
    OutOfDataSource source;
    // False when the table has no field-size column or no depth row: every look-up gives 1.
    bool usable = false;
    int32_t lastColumn = -1;
    bool ascendingSizes = false;
    TableBracket rows;
    double lookUpDepth = 0.0; // cm
    // Set once a depth outside the rows has been recorded.
    mutable bool depthNoted = false;
};

// A row over field size read for many field sizes, as the sector integration reads the
// backscatter factors for every radius: At(fieldSize) is InterpolateFieldSizeRow(row, axis,
// fieldSize, source) to the last bit, recording alike. Holds references: row, axis and the
// source's names must outlive the reader and not change under it.
class FieldSizeRowReader
{
public:
    FieldSizeRowReader(const std::vector<double> &row, const std::vector<double> &axis,
                       const OutOfDataSource &source = {});
    double At(double fieldSize) const;

private:
    // Records the field size, which lies outside the axis; returns value.
    double Noted(double value, double fieldSize) const;

    const std::vector<double> &row;
    const std::vector<double> &axis;
    OutOfDataSource source;
    int32_t last = 0;
    bool ascending = false;
};

// The sources the named look-ups record with: the beam's own tables, named after the beam.
// The beam must outlive every use of the source.
OutOfDataSource PDDTableSource(const BeamClass &beam);
OutOfDataSource TMRTableSource(const BeamClass &beam);
OutOfDataSource TARTableSource(const BeamClass &beam);
// Its columns are radii.
OutOfDataSource SARTableSource(const BeamClass &beam);
// The backscatter row over the EqCircle radii (across = Radius) or over the field sizes of
// row 0 of PDD (across = FieldSize).
OutOfDataSource BSFTableSource(const BeamClass &beam, OutOfDataQuantity across);

// Percentage depth dose (per cent) at depth (cm) for a square field of side fieldSize (cm at
// the surface at calibssd), from the beam's PDD table. 0 without a beam.
double InterpolatePDDTable(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize);

// TMR at depth (cm) for a square field of side fieldSize (cm at that depth), from the beam's
// TMR table. 0 without a beam.
double InterpolateTMRTable(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize);

// Backscatter factor of a circular field of the given radius (cm at the depth of maximum
// dose), linear in the beam's BSF row over its EqCircle radii. 1 without a beam or values.
double InterpolateBSFCF(const std::shared_ptr<BeamClass> &beam, double radius);

// Backscatter factor of a square field of side fieldSize (cm), linear in the beam's BSF row
// over the field sizes of row 0 of PDD. 1 without a beam or values.
double InterpolateBSFRF(const std::shared_ptr<BeamClass> &beam, double fieldSize);

// The cone's percentage depth dose (per cent) at depth (cm). 1 without a cone or depths. A
// depth outside the cone's depths is recorded as outside its depth-dose table, of the beam
// named beamName (null: no beam named).
double InterpolateConePDD(const std::shared_ptr<ConeClass> &cone, double depth,
                          const QString *beamName = nullptr);

// The cone's output factor at the source-to-surface distance SSD (cm). 1 without a cone or
// SSDs. An SSD outside the cone's SSDs is recorded as outside its output-factor table, of the
// beam named beamName (null: no beam named).
double InterpolateConeOF(const std::shared_ptr<ConeClass> &cone, double SSD,
                         const QString *beamName = nullptr);

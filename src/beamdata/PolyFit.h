#pragma once

// Least-squares polynomial fit, and the extrapolation of a depth-dose table row to field
// size 0 that fills the zero-field cells a beam file leaves empty.

#include "core/BeamClass.h"
#include "core/GeometryValues.h"

#include <cstdint>
#include <memory>
#include <vector>

// Least-squares polynomial of the given degree (0 to 8) through the points 1 to count of
// points (entry 0 unused). On success coefficients[k] is the coefficient of x^k for k = 0 to
// degree, the others up to index 8 are 0, and every coefficient whose size is below 1e-6 is
// set to 0. False, with coefficients 0 to 8 all 0, when the fit is not determined: fewer than
// degree + 1 distinct abscissae, a point that is not a finite number, a count the point list does
// not hold, a degree outside 0 to 8, or a singular system. The abscissae are scaled to at most 1 in
// size before the normal equations are formed and solved with partial pivoting. coefficients grows
// to 9 entries if it is shorter.
bool PolyFit(const Point2DArray &points, int32_t count, int32_t degree,
             std::vector<double> &coefficients);

// 1.0 multiplied by x n times in a row; 1.0 when n is 0 or negative.
double ldpow(double x, int32_t n);

// Fill cell (row, column) of the beam's PDD, TMR or TAR table with the value at the field size
// of that column extrapolated from the same row's later columns: the constant term of the
// first least-squares polynomial of degree 4, 3, 2, 1 (in field size, cm) that can be fitted
// and whose constant term is greater than 0 and not greater than the row's next value; when
// none qualifies, the row's next value (column + 1) is copied. Nothing changes when the beam is
// missing, the row is not a data row, or the column is not a data column before the last one.
void PolyFitPDDRow(const std::shared_ptr<BeamClass> &beam, int32_t row, int32_t column);
void PolyFitTMRRow(const std::shared_ptr<BeamClass> &beam, int32_t row, int32_t column);
void PolyFitTARRow(const std::shared_ptr<BeamClass> &beam, int32_t row, int32_t column);

// Apply the row rule with target column 1 to every data row of the beam's PDD or TMR table,
// whatever column 1 holds.
void PolyFitTestPDD(const std::shared_ptr<BeamClass> &beam);
void PolyFitTestTMR(const std::shared_ptr<BeamClass> &beam);

#pragma once

// Equivalent square of a rectangular field, from the clinic's equivalent-square table
// (gEqSqrTable) or by the area-to-perimeter rule.

// Side (cm) of the square field equivalent to the rectangle X by Y (cm, both in the same
// plane; the result is in that plane). Bilinear in gEqSqrTable (X sides along row 0, Y sides
// down column 0) when each side lies between the first and the last side of the table, ends
// included within the edge tolerance (core/EdgeTolerance.h; a side that close to an end is read
// at that end); otherwise 4A/P = 2XY / (X + Y), and 0 when X + Y is not greater than 0.
// fromTable is set on every call: true when the table gave the result.
double EquivalentSqr(double X, double Y, bool &fromTable);

// The empirical fit of the square field equivalent to a circle of diameter D (both cm in one
// plane): side = kCircleSquareLinear x D + kCircleSquareQuadratic x D². Equal area alone would
// give sqrt(pi)/2 D = 0.886 D.
constexpr double kCircleSquareLinear = 0.891;      // cm of side per cm of diameter
constexpr double kCircleSquareQuadratic = 0.00046; // per cm

// Side (cm) of the square equivalent to a circle of diameter `diameter` (cm, same plane), by
// the fit above.
inline double CircleEquivalentSquare(double diameter)
{
    return kCircleSquareLinear * diameter + (kCircleSquareQuadratic * diameter) * diameter;
}

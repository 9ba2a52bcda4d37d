#pragma once

// Equivalent square of a rectangular field, from the clinic's equivalent-square table
// (gEqSqrTable) or by the area-to-perimeter rule.

// Side (cm) of the square field equivalent to the rectangle X by Y (cm, both in the same
// plane; the result is in that plane). Bilinear in gEqSqrTable (X sides along row 0, Y sides
// down column 0) when each side lies between the first and the last side of the table, ends
// included; otherwise 4A/P = 2XY / (X + Y), and 0 when X + Y is not greater than 0.
// fromTable is set on every call: true when the table gave the result.
double EquivalentSqr(double X, double Y, bool &fromTable);

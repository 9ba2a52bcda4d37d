#pragma once

// Isodose lines of a dose matrix, traced cell by cell (marching squares): for one grid cell and
// one level, the zero, one or two straight segments of the level's line through the cell, in
// picture pixels. Segments of neighbouring cells meet on their shared edge, since both cells
// interpolate the crossing between the same two nodes; no whole lines are joined.
//
// Positions (X, Y) are cm in the plane of the matrix, Y growing upward; Z is the node's dose in
// cGy. A picture point lies at column originColumn + Int(X x scale) and row originRow -
// Int(Y x scale), Int truncating toward zero before the origin is added.

#include "core/GeometryValues.h"

#include <QLine>
#include <vector>

// The cell's corner code for a level: a bit for each corner whose dose lies strictly above the
// level, 1 topL, 2 topR, 4 btmR, 8 btmL. A corner at the level counts as below it.
int IsodoseCellCode(const IsodoseCell &cell, double level);

// The point at fraction t of the way from p1 to p2 (X and Y; result's Z is left as it was).
void InterpolateIsodose(const Point3D &p1, const Point3D &p2, double t, Point3D &result);

// The level's crossing of the edge from p1 to p2 as a picture point: t = (level - p1.Z) /
// (p2.Z - p1.Z), or 0 (p1 itself) when the two doses are equal.
QPoint IsodoseCrossingPixel(const Point3D &p1, const Point3D &p2, double level, int originColumn,
                            int originRow, double scale);

// Appends the level's segments through the cell to `segments`, in the order of the corner-code
// table (the saddle codes 5 and 10 give the same two segments, cutting off topL and btmR, so
// the diagonal from btmL to topR is never cut). Corners must be present.
void ProcessIsodoseCell(const IsodoseCell &cell, double level, int originColumn, int originRow,
                        double scale, std::vector<QLine> &segments);

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Small value classes for plane and space geometry. Lengths are in the caller's units: cm in
// the isocentre plane for field geometry, grid units or pixels elsewhere.

// A point in a plane. In an off-axis profile x is the distance from the central axis (cm)
// and y the off-axis ratio.
class Point2D
{
public:
    double x = 0.0;
    double y = 0.0;
};

// Sample points held as two coordinate arrays of equal length; point i is (x[i], y[i]).
class Point2DArray
{
public:
    std::vector<double> x;
    std::vector<double> y;

    Point2DArray() = default;
    explicit Point2DArray(int32_t n) { Constructor(n); }
    // Resizes both arrays to indices 0..n (n + 1 points, new elements 0); n = -1 empties them.
    void Constructor(int32_t n);
};

// A point in space; in the isodose display (X, Y) is a position in the dose plane and Z the
// dose there.
class Point3D
{
public:
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// A 3-vector; the field drawing sums cross products of it to get the block polygon's area.
class MyVectorClass
{
public:
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    MyVectorClass Cross(const MyVectorClass &other) const;
    void Init();
    void Set(double x, double y, double z);
    void Add(const MyVectorClass &other);
    double Length() const;
    double Dot(const MyVectorClass &other) const;
};

// One square cell of a dose grid, walked left to right along a grid row.
class IsodoseCell
{
public:
    std::shared_ptr<Point3D> btmL;
    std::shared_ptr<Point3D> topL;
    std::shared_ptr<Point3D> topR;
    std::shared_ptr<Point3D> btmR;

    // Four new corners, all coordinates 0.
    void Init();
    // Copies the values of the right corners into the left ones (values, not references), so
    // the right edge becomes the left edge of the next cell.
    void ShiftLeft();
};

// An axis-aligned rectangle; its users build it with left < right and top < bottom.
class RectClass
{
public:
    double top = 0.0;
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    // Moves every edge inward by dx (left, right) and dy (top, bottom); negative grows it.
    void InsetRect(double dx, double dy);
    // Strictly inside: a point on an edge, or with a NaN coordinate, is outside.
    bool PtInRect(double x, double y) const;
    // Note the argument order: left, top, right, bottom.
    void SetRect(double left, double top, double right, double bottom);
    // Distance from the point to the nearest of the four lines through the edges, never
    // negative, the same formula inside and outside.
    double MinDistance(double x, double y) const;
};

// Area of a polygon from the cross products of its consecutive vertices (the shoelace
// formula), the same for either orientation. Units squared of the points' units.
double PolygonArea(const std::vector<double> &xs, const std::vector<double> &ys);

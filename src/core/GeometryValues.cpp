/*
 * Small geometry helpers: a 3D vector with cross and dot products, corner handling for isodose
 * cells, an axis-aligned rectangle, and a polygon area built on the vector's cross product.
 */
#include "core/GeometryValues.h"

#include <algorithm>
#include <cmath>

void Point2DArray::Constructor(int32_t n)
{
    // Sizes both arrays for indices 0..n, so n = 4 gives five zeroed entries and a negative n
    // empties them. Earlier contents are discarded.
    size_t count = n < 0 ? 0 : size_t(n) + 1;
    x.assign(count, 0.0);
    y.assign(count, 0.0);
}

MyVectorClass MyVectorClass::Cross(const MyVectorClass &other) const
{
    MyVectorClass result;
    result.X = Y * other.Z - Z * other.Y;
    result.Y = Z * other.X - X * other.Z;
    result.Z = X * other.Y - Y * other.X;
    return result;
}

void MyVectorClass::Init()
{
    X = 0.0;
    Y = 0.0;
    Z = 0.0;
}

void MyVectorClass::Set(double x, double y, double z)
{
    X = x;
    Y = y;
    Z = z;
}

void MyVectorClass::Add(const MyVectorClass &other)
{
    X += other.X;
    Y += other.Y;
    Z += other.Z;
}

double MyVectorClass::Length() const
{
    double sum = (X * X + Y * Y) + Z * Z;
    // A NaN sum fails the test and yields 0.
    return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

double MyVectorClass::Dot(const MyVectorClass &other) const
{
    return (other.X * X + other.Y * Y) + other.Z * Z;
}

void IsodoseCell::Init()
{
    topL = std::make_shared<Point3D>();
    topR = std::make_shared<Point3D>();
    btmL = std::make_shared<Point3D>();
    btmR = std::make_shared<Point3D>();
}

void IsodoseCell::ShiftLeft()
{
    // If any corner is missing, Init replaces all four, so the copy never dereferences null. The
    // right corners keep their values.
    if (!topL || !topR || !btmL || !btmR)
        Init();
    *topL = *topR;
    *btmL = *btmR;
}

void RectClass::InsetRect(double dx, double dy)
{
    bottom -= dy;
    top += dy;
    left += dx;
    right -= dx;
}

bool RectClass::PtInRect(double x, double y) const
{
    // Strict on every side, so a point exactly on an edge counts as outside; when top > bottom, no
    // point is inside.
    return left < x && x < right && top < y && y < bottom;
}

void RectClass::SetRect(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

double RectClass::MinDistance(double x, double y) const
{
    return std::min(
        {std::fabs(x - left), std::fabs(right - x), std::fabs(y - top), std::fabs(bottom - y)});
}

double PolygonArea(const std::vector<double> &xs, const std::vector<double> &ys)
{
    size_t n = std::min(xs.size(), ys.size());
    if (n < 3)
        return 0.0;
    MyVectorClass sum;
    sum.Init();
    MyVectorClass a;
    MyVectorClass b;
    for (size_t i = 0; i + 1 < n; ++i) {
        a.Set(xs[i], ys[i], 0.0);
        b.Set(xs[i + 1], ys[i + 1], 0.0);
        sum.Add(a.Cross(b));
    }
    a.Set(xs[n - 1], ys[n - 1], 0.0);
    b.Set(xs[0], ys[0], 0.0);
    sum.Add(a.Cross(b));
    // Only Z is non-zero, so Length returns its absolute value and either winding gives a positive
    // area. For the unit square (0,0),(1,0),(1,1),(0,1), Z sums to 2, giving area 1.
    return sum.Length() / 2.0;
}

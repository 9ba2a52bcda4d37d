/*
 * Tests the small geometry types: vector cross product, dot product, length and add, polygon area,
 * the isodose cell's left shift, the paired sample arrays, and the rectangle with its strict
 * containment, edge distance and inset. Rectangles are set as left, top, right, bottom, with top
 * the smaller y.
 */
#include "core/GeometryValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

MyVectorClass Vec(double x, double y, double z)
{
    MyVectorClass v;
    v.Set(x, y, z);
    return v;
}

TEST(MyVector, CrossProductsFollowTheRightHandRule)
{
    MyVectorClass z = Vec(1, 0, 0).Cross(Vec(0, 1, 0));
    EXPECT_EQ(z.X, 0);
    EXPECT_EQ(z.Y, 0);
    EXPECT_EQ(z.Z, 1);
    EXPECT_EQ(Vec(0, 1, 0).Cross(Vec(1, 0, 0)).Z, -1);
    MyVectorClass self = Vec(2.5, -3, 7).Cross(Vec(2.5, -3, 7));
    EXPECT_EQ(self.X, 0);
    EXPECT_EQ(self.Y, 0);
    EXPECT_EQ(self.Z, 0);
}

TEST(MyVector, LengthDotAndAdd)
{
    EXPECT_EQ(Vec(0, 0, 0).Length(), 0);
    EXPECT_EQ(Vec(3, 4, 0).Length(), 5);
    EXPECT_EQ(Vec(1, 2, 3).Dot(Vec(4, -5, 6)), 12);
    MyVectorClass v = Vec(1, -2, 3);
    // Adding a vector to itself doubles it: (1, -2, 3) becomes (2, -4, 6).
    v.Add(v);
    EXPECT_EQ(v.X, 2);
    EXPECT_EQ(v.Y, -4);
    EXPECT_EQ(v.Z, 6);
}

TEST(MyVector, PolygonAreaIsTheSameForEitherOrientation)
{
    // A 10 x 20 cm rectangle, then the same traced the other way, then a triangle.
    EXPECT_DOUBLE_EQ(PolygonArea({-5, 5, 5, -5}, {-10, -10, 10, 10}), 200.0);
    EXPECT_DOUBLE_EQ(PolygonArea({-5, -5, 5, 5}, {10, -10, -10, 10}), 200.0);
    // A right triangle with legs 4 and 3 has area 4 x 3 / 2 = 6; two points enclose nothing, so
    // they give 0.
    EXPECT_DOUBLE_EQ(PolygonArea({0, 4, 0}, {0, 0, 3}), 6.0);
    EXPECT_EQ(PolygonArea({0, 1}, {0, 1}), 0.0);
}

TEST(IsodoseCellTest, ShiftLeftCopiesValuesNotReferences)
{
    IsodoseCell cell;
    cell.Init();
    cell.topR->X = 2;
    cell.topR->Z = 50;
    cell.btmR->Y = -1;
    // After the shift the left corners hold the right corners' values but stay separate objects,
    // so writing topR afterwards leaves topL at 2.
    cell.ShiftLeft();
    EXPECT_EQ(cell.topL->X, 2);
    EXPECT_EQ(cell.topL->Z, 50);
    EXPECT_EQ(cell.btmL->Y, -1);
    cell.topR->X = 3;
    EXPECT_EQ(cell.topL->X, 2);
    EXPECT_NE(cell.topL, cell.topR);
}

TEST(Point2DArrayTest, ConstructorSizesBothArrays)
{
    // A count of 100 gives 101 entries in each array, one more than the argument; a negative count
    // leaves both arrays empty.
    Point2DArray samples(100);
    EXPECT_EQ(samples.x.size(), 101u);
    EXPECT_EQ(samples.y.size(), 101u);
    samples.Constructor(-1);
    EXPECT_TRUE(samples.x.empty() && samples.y.empty());
}

class RectTest : public ::testing::Test
{
protected:
    void SetUp() override { rect.SetRect(-5, -3, 5, 3); }
    RectClass rect;
};

TEST_F(RectTest, SetRectTakesLeftTopRightBottom)
{
    EXPECT_EQ(rect.left, -5);
    EXPECT_EQ(rect.top, -3);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, 3);
}

TEST_F(RectTest, PtInRectIsStrict)
{
    EXPECT_TRUE(rect.PtInRect(0, 0));
    EXPECT_FALSE(rect.PtInRect(5, 0));
    EXPECT_FALSE(rect.PtInRect(0, -3));
    // A NaN coordinate fails every comparison, so it is never inside.
    EXPECT_FALSE(rect.PtInRect(std::numeric_limits<double>::quiet_NaN(), 0));
    RectClass inverted;
    inverted.SetRect(5, 3, -5, -3);
    // Containment needs left < x < right and top < y < bottom, so a rectangle with swapped corners
    // contains no point at all.
    EXPECT_FALSE(inverted.PtInRect(0, 0));
}

TEST_F(RectTest, MinDistanceIsToTheNearestEdgeLine)
{
    EXPECT_EQ(rect.MinDistance(4, 0), 1);
    EXPECT_EQ(rect.MinDistance(6, 0), 1);
    // Outside above: the lines through the left and right edges are nearest.
    EXPECT_EQ(rect.MinDistance(0, 10), 5);
    EXPECT_EQ(rect.MinDistance(0, 2.5), 0.5);
}

TEST_F(RectTest, InsetShrinksAndNegativeGrows)
{
    rect.InsetRect(1, 1);
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, -2);
    EXPECT_EQ(rect.right, 4);
    EXPECT_EQ(rect.bottom, 2);
    EXPECT_FALSE(rect.PtInRect(4.5, 0));
    rect.InsetRect(-2, -2);
    // After growing by 2 the edges sit at -6, -4, 6 and 4, so (5.5, 3.5) is inside.
    EXPECT_TRUE(rect.PtInRect(5.5, 3.5));
}

} // namespace

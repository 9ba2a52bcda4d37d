#include "BlockTestSupport.h"
#include "core/ConstantTables.h"

#include "blocks/BlockGeometry.h"
#include "dosimetry/FieldRaster.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace blocktest;

namespace {

constexpr double kIso = 100.0;
constexpr double kEps = 1e-9;

void ExpectPolygon(const BlockClass &block, const std::vector<std::pair<double, double>> &expected,
                   double eps = kEps)
{
    ASSERT_EQ(block.numPoints, int32_t(expected.size()));
    ASSERT_EQ(block.x.size(), expected.size());
    ASSERT_EQ(block.y.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(block.x[i], expected[i].first, eps) << "vertex " << i;
        EXPECT_NEAR(block.y[i], expected[i].second, eps) << "vertex " << i;
    }
}

class BlockGeometry : public EditingStateTest
{
};

} // namespace

TEST_F(BlockGeometry, JawFrameProjectsToTheIsocentre)
{
    // Jaws entered at the skin, SSD 80 cm, isocentre 100 cm: each jaw times 100 / 80.
    auto field = MakeField(4.0, 8.0, 2.0, 6.0);
    field->fsMode = FieldClass::kFSAtSSD;
    field->SSD = 80.0;
    const JawFrame j = JawFrameAtIsocenter(field, kIso);
    EXPECT_DOUBLE_EQ(j.X1, 5.0);
    EXPECT_DOUBLE_EQ(j.X2, 10.0);
    EXPECT_DOUBLE_EQ(j.Y1, 2.5);
    EXPECT_DOUBLE_EQ(j.Y2, 7.5);
    // Centre (X2 - X1) / 2 = 2.5 toward X2, (Y1 - Y2) / 2 = -2.5 (toward Y2).
    EXPECT_DOUBLE_EQ(j.cx, 2.5);
    EXPECT_DOUBLE_EQ(j.cy, -2.5);
}

TEST_F(BlockGeometry, RotateTurnsClockwiseOnTheCanvasAndFourTurnsGiveItBack)
{
    // Jaws X1 5, X2 15, Y1 8, Y2 4: centre (5, 2), half-width 10, half-length 6.
    auto field = MakeField(5.0, 15.0, 8.0, 4.0);
    const JawFrame j = JawFrameAtIsocenter(field, kIso);
    BlockClass &block = *field->block;
    // (15, 2): u = 1, v = 0 (the X2 edge's middle) -> (u, v) = (0, 1): (5, 8), the Y1 edge's
    // middle, below the centre on the canvas: right turns to bottom, clockwise.
    // (5, -4): u = 0, v = -1 (top middle) -> (1, 0): (15, 2), the right middle.
    // (15, -4): the X2/Y2 corner (1, -1) -> (1, 1): (15, 8), the X2/Y1 corner.
    // (0, 5): u = -0.5, v = 0.5 -> (-0.5, -0.5): (0, -1).
    SetPolygon(block, {{15, 2}, {5, -4}, {15, -4}, {0, 5}});
    Rotate90(block, j);
    ExpectPolygon(block, {{5, 8}, {15, 2}, {15, 8}, {0, -1}});
    Rotate90(block, j);
    Rotate90(block, j);
    Rotate90(block, j);
    ExpectPolygon(block, {{15, 2}, {5, -4}, {15, -4}, {0, 5}});
}

TEST_F(BlockGeometry, RotateAndFlipsWorkInTheJawPlaneOfAFieldDefinedAtTheSkin)
{
    // fsMode 1, SSD 80: jaws 4 / 4 / 8 / 8 at the skin are 5 / 5 / 10 / 10 at the isocentre.
    auto field = MakeField(4.0, 4.0, 8.0, 8.0);
    field->fsMode = FieldClass::kFSAtSSD;
    field->SSD = 80.0;
    const JawFrame j = JawFrameAtIsocenter(field, kIso);
    BlockClass &block = *field->block;
    // (5, 0): u = 1, v = 0 -> (0, 1): (0, 10).
    SetPolygon(block, {{5, 0}, {2.5, -5}});
    Rotate90(block, j);
    // (2.5, -5): u = 0.5, v = -0.5 -> (0.5, 0.5): (2.5, 5).
    ExpectPolygon(block, {{0, 10}, {2.5, 5}});
    MirrorH(block, j); // about x = 0
    ExpectPolygon(block, {{0, 10}, {-2.5, 5}});
    MirrorV(block, j); // about y = 0
    ExpectPolygon(block, {{0, -10}, {-2.5, -5}});
}

TEST_F(BlockGeometry, FlipsMirrorAboutTheCentreOfAsymmetricJaws)
{
    // X1 2, X2 8: centre x = 3, so x = 8 -> -2 and x = 0 -> 6; Y1 6, Y2 4: centre y = 1, so
    // y = 6 -> -4.
    auto field = MakeField(2.0, 8.0, 6.0, 4.0);
    const JawFrame j = JawFrameAtIsocenter(field, kIso);
    BlockClass &block = *field->block;
    SetPolygon(block, {{8, 6}, {0, 1}});
    MirrorH(block, j);
    ExpectPolygon(block, {{-2, 6}, {6, 1}});
    MirrorV(block, j);
    ExpectPolygon(block, {{-2, -4}, {6, 1}});
}

TEST_F(BlockGeometry, HalfBeamBlocksOpenFromTheAxisToTheOppositeJaw)
{
    struct Case
    {
        double x1, x2, y1, y2;
        HalfBeamSide side;
        std::vector<std::pair<double, double>> polygon;
    };
    const Case cases[] = {
        {5, 5, 5, 5, HalfBeamSide::X1, {{0, -5}, {0, 5}, {5, 5}, {5, -5}}},
        {5, 5, 5, 5, HalfBeamSide::X2, {{-5, -5}, {-5, 5}, {0, 5}, {0, -5}}},
        {5, 5, 5, 5, HalfBeamSide::Y2, {{-5, 0}, {-5, 5}, {5, 5}, {5, 0}}},
        {5, 5, 5, 5, HalfBeamSide::Y1, {{-5, -5}, {-5, 0}, {5, 0}, {5, -5}}},
        // Asymmetric: the blocked strip is x from -2 to 0, not half the opening.
        {2, 8, 6, 4, HalfBeamSide::X1, {{0, -4}, {0, 6}, {8, 6}, {8, -4}}},
    };
    for (const Case &c : cases) {
        auto field = MakeField(c.x1, c.x2, c.y1, c.y2);
        MakeHalfBeamBlock(*field->block, JawFrameAtIsocenter(field, kIso), c.side);
        ExpectPolygon(*field->block, c.polygon);
    }
}

TEST_F(BlockGeometry, HalfBeamOnJawsEnteredAtTheSkin)
{
    // SSD 90, isocentre 100: X2 = 4.5 at the skin is 5 at the isocentre.
    auto field = MakeField(4.5, 4.5, 4.5, 4.5);
    field->fsMode = FieldClass::kFSAtSSD;
    field->SSD = 90.0;
    MakeHalfBeamBlock(*field->block, JawFrameAtIsocenter(field, kIso), HalfBeamSide::X1);
    ExpectPolygon(*field->block, {{0, -5}, {0, 5}, {5, 5}, {5, -5}});
}

TEST_F(BlockGeometry, SimpleShapesAreCentredOnTheOpeningWithTheirSizeInCm)
{
    // Rectangle 4 x 4 on X1 2, X2 8 (centre x 3), Y1 = Y2 = 5: (1, -2), (1, 2), (5, 2), (5, -2).
    auto field = MakeField(2.0, 8.0, 5.0, 5.0);
    field->block->ovalX = 4.0;
    field->block->ovalY = 4.0;
    field->block->mode = BlockClass::kShapeMLC;
    field->block->blockType = 1;
    field->block->fileName = "/tmp/a.mlc";
    MakeSimpleBlock(field, SimpleShape::Rect, kIso);
    ExpectPolygon(*field->block, {{1, -2}, {1, 2}, {5, 2}, {5, -2}});
    EXPECT_EQ(field->block->mode, BlockClass::kShapeDrawn);
    EXPECT_EQ(field->block->blockType, 0);
    EXPECT_TRUE(field->block->fileName.isEmpty());
    EXPECT_TRUE(field->bufferDirty);

    // Circle of diameter 4 on a 10 x 20 opening: radius 2 on both axes about (0, 0); vertex 0
    // toward Y2 (0, -2), vertex 6 toward X2 (2, 0), vertex 12 (0, 2), vertex 18 (-2, 0).
    auto tall = MakeField(5.0, 5.0, 10.0, 10.0);
    tall->block->ovalX = 4.0;
    MakeSimpleBlock(tall, SimpleShape::Circle, kIso);
    const BlockClass &c = *tall->block;
    ASSERT_EQ(c.numPoints, 24);
    EXPECT_NEAR(c.x[0], 0.0, 1e-6);
    EXPECT_NEAR(c.y[0], -2.0, 1e-6);
    EXPECT_NEAR(c.x[6], 2.0, 1e-6);
    EXPECT_NEAR(c.y[6], 0.0, 1e-6);
    EXPECT_NEAR(c.x[12], 0.0, 1e-6);
    EXPECT_NEAR(c.y[12], 2.0, 1e-6);
    EXPECT_NEAR(c.x[18], -2.0, 1e-6);

    // Oval 6 x 2: vertex 6 at (3, 0), vertex 12 at (0, 1).
    tall->block->ovalX = 6.0;
    tall->block->ovalY = 2.0;
    MakeSimpleBlock(tall, SimpleShape::Oval, kIso);
    EXPECT_NEAR(tall->block->x[6], 3.0, 1e-6);
    EXPECT_NEAR(tall->block->y[12], 1.0, 1e-6);

    // A zero length opening puts every vertex on the horizontal centre line.
    auto flat = MakeField(5.0, 5.0, 0.0, 0.0);
    flat->block->ovalX = 4.0;
    MakeSimpleBlock(flat, SimpleShape::Circle, kIso);
    for (double y : flat->block->y)
        EXPECT_EQ(y, 0.0);
}

TEST_F(BlockGeometry, StandardShapeLandsOnTheCurrentJaws)
{
    // gStdBlock6 (the inscribed ellipse) on jaws of 10 cm each: vertex 0 (0, -10), vertex 6
    // (10, 0). gStdBlock1 on X1 2, X2 8, Y1 6, Y2 4 (centre (3, 1), half 5 x 5): (-1, -1) ->
    // (-2, -4), (0, 1) -> (3, 6).
    auto field = MakeField(10.0, 10.0, 10.0, 10.0);
    ASSERT_TRUE(ApplyNormalizedShape(*field->block, JawFrameAtIsocenter(field, kIso), gStdBlock6));
    EXPECT_NEAR(field->block->x[0], 0.0, 1e-6);
    EXPECT_NEAR(field->block->y[0], -10.0, 1e-6);
    EXPECT_NEAR(field->block->x[6], 10.0, 1e-6);
    EXPECT_NEAR(field->block->y[6], 0.0, 1e-6);

    auto asym = MakeField(2.0, 8.0, 6.0, 4.0);
    ASSERT_TRUE(ApplyNormalizedShape(*asym->block, JawFrameAtIsocenter(asym, kIso), gStdBlock1));
    ExpectPolygon(*asym->block, {{-2, -4}, {-2, 6}, {3, 6}, {3, -4}});
}

TEST_F(BlockGeometry, AMalformedShapeChangesNothing)
{
    auto field = MakeField(5.0, 5.0, 5.0, 5.0);
    SetPolygon(*field->block, {{1, 1}, {2, 2}, {3, 1}});
    const JawFrame j = JawFrameAtIsocenter(field, kIso);
    for (const NormalizedShape &bad : {NormalizedShape{}, NormalizedShape{3, 0, 0, 1, 1},
                                       NormalizedShape{-1}, NormalizedShape{1.5, 0, 0, 1, 1}}) {
        EXPECT_FALSE(ApplyNormalizedShape(*field->block, j, bad));
        EXPECT_EQ(field->block->numPoints, 3);
    }
}

TEST_F(BlockGeometry, NormalizeMeasuresEachSideOnItsOwnHalfExtent)
{
    // Jaws X1 5, X2 15, Y1 8, Y2 4: centre (5, 2), half-extents 10 and 6.
    // (15, 8) -> (1, 1); (-5, -4) -> (-1, -1); (0, 2) -> (-0.5, 0); (5, 2) -> (0, 0).
    auto field = MakeField(5.0, 15.0, 8.0, 4.0);
    SetPolygon(*field->block, {{15, 8}, {-5, -4}, {0, 2}, {5, 2}});
    const NormalizedShape shape = NormalizeBlock(*field->block, JawFrameAtIsocenter(field, kIso));
    const NormalizedShape expected{4, 1, 1, -1, -1, -0.5, 0, 0, 0};
    ASSERT_EQ(shape.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(shape[i], expected[i]) << i;
}

TEST_F(BlockGeometry, SnapshotsRestoreTheShapeAndAnEmptyOneRestoresNothing)
{
    auto field = MakeField(5.0, 5.0, 5.0, 5.0);
    BlockClass &block = *field->block;
    SetPolygon(block, {{1, 1}, {2, 2}, {3, 1}});
    block.mode = BlockClass::kShapeMLC;
    block.blockType = 1;
    block.fileName = "a.mlc";
    const BlockSnapshot snapshot = TakeBlockSnapshot(block);
    block.Clear();
    field->bufferDirty = false;
    ASSERT_TRUE(RestoreBlockSnapshot(*field, snapshot));
    ExpectPolygon(block, {{1, 1}, {2, 2}, {3, 1}});
    EXPECT_EQ(block.mode, BlockClass::kShapeMLC);
    EXPECT_EQ(block.blockType, 1);
    EXPECT_EQ(block.fileName, "a.mlc");
    EXPECT_TRUE(field->bufferDirty);

    BlockSnapshot empty;
    block.Clear();
    EXPECT_FALSE(RestoreBlockSnapshot(*field, empty));
    EXPECT_EQ(block.numPoints, 0);
}

TEST_F(BlockGeometry, PointInPolygonCountsTheHighSidesOfASquareInside)
{
    auto field = MakeField(5.0, 5.0, 5.0, 5.0);
    SetPolygon(*field->block, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case
    {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{0.5, 0.5, true}, {1, 0.5, true},    {0.5, 1, true},    {1, 1, true},
                          {0, 0.5, false},  {0.5, 0, false},   {0, 0, false},     {1, 0, false},
                          {0, 1, false},    {1.5, 0.5, false}, {-0.5, 0.5, false}};
    for (const Case &c : cases)
        EXPECT_EQ(PtInPolygon(*field->block, c.x, c.y), c.inside) << c.x << ", " << c.y;

    // A pentagram through every second vertex of a regular pentagon winds twice around its
    // centre: inside by the nonzero rule.
    std::vector<std::pair<double, double>> star;
    for (int k = 0; k < 5; ++k) {
        const double a = (90.0 + 144.0 * k) * M_PI / 180.0;
        star.push_back({std::cos(a), std::sin(a)});
    }
    SetPolygon(*field->block, star);
    EXPECT_TRUE(PtInPolygon(*field->block, 0.0, 0.0));
}

TEST_F(BlockGeometry, ClickedOnLineSegmentOnlyBesideTheSegment)
{
    EXPECT_DOUBLE_EQ(ClickedOnLineSegment(1, 0.4, 0, 0, 2, 0), 0.4);
    EXPECT_EQ(ClickedOnLineSegment(1, 1, 0, 0, 2, 0), -1.0);     // on the circle, not inside
    EXPECT_EQ(ClickedOnLineSegment(1.9, 0.5, 0, 0, 2, 0), -1.0); // beyond the circle
    EXPECT_EQ(ClickedOnLineSegment(0, 0, 1, 1, 1, 1), -1.0);     // a segment of length 0
}

TEST(CutoutShape, KeysAndTheBlocksTheyBuild)
{
    struct Key
    {
        const char *key;
        CutoutShape shape;
    } const keys[] = {
        {"circle", CutoutShape::Circle},  {"Circle", CutoutShape::Circle},
        {"OVAL", CutoutShape::Oval},      {"rectangle", CutoutShape::Rectangle},
        {"rect", CutoutShape::Rectangle}, {"square", CutoutShape::Rectangle},
        {"circles", CutoutShape::None},   {"none", CutoutShape::None},
        {"", CutoutShape::None},
    };
    for (const Key &k : keys)
        EXPECT_EQ(CutoutShapeOfKey(QLatin1String(k.key)), k.shape) << k.key;

    // Square key, width 4 and length 6: a 4 x 6 rectangle, area 24 cm².
    BlockClass block;
    block.Init();
    block.ovalX = 4.0;
    block.ovalY = 6.0;
    block.fileName = QStringLiteral("old.blk");
    BuildCutoutBlock(block, CutoutShape::Rectangle);
    EXPECT_EQ(block.numPoints, 4);
    EXPECT_DOUBLE_EQ(BlockPolygonArea(block), 24.0);
    EXPECT_TRUE(block.fileName.isEmpty());
    EXPECT_EQ(block.mode, BlockClass::kShapeDrawn);

    // Circle of diameter 3: 24 points on a radius of 1.5 cm; the 24-gon's area is
    // 24/2 x 1.5² x sin(15°) = 12 x 2.25 x 0.258819 = 6.98811 cm².
    block.ovalX = 3.0;
    BuildCutoutBlock(block, CutoutShape::Circle);
    ASSERT_EQ(block.numPoints, 24);
    for (int32_t k = 0; k < block.numPoints; ++k)
        EXPECT_NEAR(std::hypot(block.x[size_t(k)], block.y[size_t(k)]), 1.5, 1e-12);
    EXPECT_NEAR(BlockPolygonArea(block), 6.98811, 1e-5);

    // Oval 4 wide, 6 long: extremes ±2 across and ±3 along.
    block.ovalX = 4.0;
    block.ovalY = 6.0;
    BuildCutoutBlock(block, CutoutShape::Oval);
    ASSERT_EQ(block.numPoints, 24);
    EXPECT_NEAR(block.x[0], 2.0, 1e-12);
    EXPECT_NEAR(block.y[6], 3.0, 1e-12);

    // No shape leaves the block as it was.
    BuildCutoutBlock(block, CutoutShape::None);
    EXPECT_EQ(block.numPoints, 24);
}

TEST_F(BlockGeometry, ACutoutSitsOnTheAxisWhereADrawnShapeSitsOnTheOpening)
{
    // The same 4 x 4 rectangle on X1 2, X2 8 (opening centre x 3), Y1 = Y2 = 5: the editor's
    // Rect button centres it on the opening, (1, -2) .. (5, 2); a cutout centres it on the
    // axis, (-2, -2) .. (2, 2), because the cutout sits in the cone on the axis.
    auto drawn = MakeField(2.0, 8.0, 5.0, 5.0);
    drawn->block->ovalX = 4.0;
    drawn->block->ovalY = 4.0;
    MakeSimpleBlock(drawn, SimpleShape::Rect, kIso);
    ExpectPolygon(*drawn->block, {{1, -2}, {1, 2}, {5, 2}, {5, -2}});

    auto cutout = MakeField(2.0, 8.0, 5.0, 5.0);
    cutout->block->ovalX = 4.0;
    cutout->block->ovalY = 4.0;
    BuildCutoutBlock(*cutout->block, CutoutShape::Rectangle);
    ExpectPolygon(*cutout->block, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
}

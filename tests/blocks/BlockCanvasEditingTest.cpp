#include "BlockTestSupport.h"
#include "core/EditFlags.h"

#include "blocks/BlockCanvasEditing.h"

#include <gtest/gtest.h>

using namespace blocktest;

namespace {

// The editor's 400 x 400 canvas at zoom 1 on a beam 40 cm wide and 30 cm long: 10 pixels per
// cm across, 400 / 30 = 13.33 pixels per cm down, the axis at pixel (200, 200).
class BlockCanvas : public EditingStateTest
{
protected:
    std::shared_ptr<BeamClass> beam = MakeBeam40x30();
    std::shared_ptr<FieldClass> field = MakeField(10.0, 10.0, 10.0, 10.0);
    BlockCanvasMapping Mapping() const
    {
        return BlockCanvasMapping::For(400, 400, field->zoom, beam);
    }
};

} // namespace

TEST_F(BlockCanvas, OneMappingReadsWhatThePictureDraws)
{
    const BlockCanvasMapping m = Mapping();
    EXPECT_EQ(m.centreH, 200);
    EXPECT_EQ(m.centreV, 200);
    // (250, 250): 50 / 10 = 5 cm toward X2, 50 / 13.33 = 3.75 cm toward Y1.
    EXPECT_DOUBLE_EQ(m.CmX(250), 5.0);
    EXPECT_DOUBLE_EQ(m.CmYDown(250), 3.75);
    EXPECT_EQ(m.Column(5.0), 250);
    EXPECT_EQ(m.RowDown(3.75), 250);
    EXPECT_EQ(m.RowUp(3.75), 150);
    // Zoom 2 doubles both scales; no beam counts as 40 x 40 cm.
    const BlockCanvasMapping z = BlockCanvasMapping::For(400, 400, 2.0, beam);
    EXPECT_DOUBLE_EQ(z.hPixelsPerCm, 20.0);
    EXPECT_DOUBLE_EQ(BlockCanvasMapping::For(400, 400, 1.0, nullptr).vPixelsPerCm, 10.0);
}

TEST_F(BlockCanvas, AnEditedVertexStaysUnderThePointerThroughTheDrag)
{
    SetPolygon(*field->block, {{-5, -3.75}, {5, -3.75}, {5, 3.75}});
    gEditingBlock = true;
    const BlockCanvasMapping m = Mapping();
    // Vertex 2 (5, 3.75) lies at pixel (250, 250); a press 2 pixels off picks it.
    const CanvasPressResult press = BlockCanvasPress(field, beam, m, 252, 249);
    ASSERT_TRUE(press.accepted);
    EXPECT_EQ(gDragPointIndex, 2);
    for (const auto &[X, Y] : {std::pair{300, 100}, std::pair{123, 377}}) {
        ASSERT_TRUE(BlockCanvasDrag(field, beam, m, X, Y).changed);
        EXPECT_EQ(m.Column(field->block->x[2]), X);
        EXPECT_EQ(m.RowDown(field->block->y[2]), Y);
    }
    BlockCanvasRelease(123, 377);
    EXPECT_EQ(gDragPointIndex, -1);
    EXPECT_TRUE(gEditingBlock);
}

TEST_F(BlockCanvas, AddModeAppendsInsertsMidpointsAndPicksVertices)
{
    gAddingBlock = true;
    const BlockCanvasMapping m = Mapping();
    // Empty polygon: the press position is appended; (230, 180) is (3, -1.5).
    EXPECT_FALSE(BlockCanvasPress(field, beam, m, 230, 180).accepted);
    ASSERT_EQ(field->block->numPoints, 1);
    EXPECT_DOUBLE_EQ(field->block->x[0], 3.0);
    EXPECT_DOUBLE_EQ(field->block->y[0], -1.5);
    // (130, 180): (-7, -1.5), appended.
    BlockCanvasPress(field, beam, m, 130, 180);
    ASSERT_EQ(field->block->numPoints, 2);
    // A press on the segment's middle (180, 181) inserts the midpoint (-2, -1.5) at index 1.
    BlockCanvasPress(field, beam, m, 180, 181);
    ASSERT_EQ(field->block->numPoints, 3);
    EXPECT_DOUBLE_EQ(field->block->x[1], -2.0);
    EXPECT_DOUBLE_EQ(field->block->y[1], -1.5);
    // A press 1 pixel (0.1 cm) from vertex 0 picks it for a drag.
    const CanvasPressResult pick = BlockCanvasPress(field, beam, m, 231, 180);
    EXPECT_TRUE(pick.accepted);
    EXPECT_TRUE(gDraggingPoint);
    EXPECT_EQ(gDragPointIndex, 0);
}

TEST_F(BlockCanvas, DeleteRemovesTheNearestVertexWithinTwoCentimetres)
{
    SetPolygon(*field->block, {{0, 0}, {5, 0}, {5, 5}});
    gDeletingBlock = true;
    const BlockCanvasMapping m = Mapping();
    // (200, 227): (0, 2.025) cm, beyond 2 cm of (0, 0): nothing.
    EXPECT_FALSE(BlockCanvasPress(field, beam, m, 200, 227).changed);
    EXPECT_EQ(field->block->numPoints, 3);
    // (215, 200): 1.5 cm from (0, 0): deleted.
    EXPECT_TRUE(BlockCanvasPress(field, beam, m, 215, 200).changed);
    ASSERT_EQ(field->block->numPoints, 2);
    EXPECT_EQ(field->block->x.size(), 2u);
    EXPECT_DOUBLE_EQ(field->block->x[0], 5.0);
}

TEST_F(BlockCanvas, DragModeMovesTheWholePolygonByThePointersMotion)
{
    SetPolygon(*field->block, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    gDraggingBlock = true;
    const BlockCanvasMapping m = Mapping();
    EXPECT_FALSE(BlockCanvasPress(field, beam, m, 300, 300).accepted); // (10, 7.5): outside
    ASSERT_TRUE(BlockCanvasPress(field, beam, m, 200, 200).accepted);
    // 30 pixels right and 40 down: 3 cm and 3 cm.
    BlockCanvasDrag(field, beam, m, 230, 240);
    EXPECT_DOUBLE_EQ(field->block->x[0], 1.0);
    EXPECT_DOUBLE_EQ(field->block->y[0], 1.0);
    EXPECT_DOUBLE_EQ(field->block->x[2], 5.0);
}

TEST_F(BlockCanvas, APressOnThePrescriptionPointTurnsItOffAxisOnlyWhenDragged)
{
    const BlockCanvasMapping m = Mapping();
    // A press 0.2 cm from the axis picks the point but leaves it on the central ray.
    ASSERT_TRUE(BlockCanvasPress(field, beam, m, 202, 200).accepted);
    EXPECT_TRUE(gDraggingOffAxis);
    EXPECT_EQ(field->axisMode, FieldClass::kAxisCentral);
    // No motion: still central. Then 20 pixels right and 40 up: (2, 3) cm, y upward.
    BlockCanvasDrag(field, beam, m, 202, 200);
    EXPECT_EQ(field->axisMode, FieldClass::kAxisCentral);
    BlockCanvasDrag(field, beam, m, 222, 160);
    EXPECT_EQ(field->axisMode, FieldClass::kAxisOffAxis);
    EXPECT_DOUBLE_EQ(field->RxOffAxisX, 2.0);
    EXPECT_DOUBLE_EQ(field->RxOffAxisY, 3.0);
    // Dragged far beyond the largest field it stops on its edge (15 cm up for a 30 cm field).
    BlockCanvasDrag(field, beam, m, 222, -800);
    EXPECT_DOUBLE_EQ(field->RxOffAxisY, 15.0);
    const CanvasReleaseResult release = BlockCanvasRelease(222, -800);
    EXPECT_TRUE(release.prescriptionReleased);
    EXPECT_FALSE(gDraggingOffAxis);
}

TEST_F(BlockCanvas, ADosePointWinsOverThePrescriptionPointAndFollowsThePointer)
{
    AddDosePoint(*field, 0.1, 0.0);
    AddDosePoint(*field, 0.0, 0.1);
    const BlockCanvasMapping m = Mapping();
    // Both points within 0.3 cm: the lower index is picked (and hovered).
    EXPECT_TRUE(BlockCanvasHover(field, beam, m, 200, 200));
    EXPECT_EQ(gDragDosePointIndex, 0);
    const CanvasPressResult press = BlockCanvasPress(field, beam, m, 200, 200);
    EXPECT_EQ(press.pickedDosePoint, 0);
    EXPECT_EQ(field->dosePointIndex, 0);
    // 10 pixels down is 0.75 cm down: the point's upward y falls by 0.75.
    EXPECT_TRUE(BlockCanvasDrag(field, beam, m, 200, 210).dosePointMoved);
    EXPECT_DOUBLE_EQ(field->dosePoint[0]->y, -0.75);
    EXPECT_EQ(BlockCanvasRelease(200, 210).dosePointReleased, 0);
    EXPECT_EQ(gDragDosePointIndex, -1);
}

TEST_F(BlockCanvas, AJawEdgeFollowsThePointerInTheJawsOwnPlane)
{
    struct Case
    {
        int fsMode;
        double ssd;
        double x2After; // cm in the field's jaw plane
    };
    // The X2 edge of jaws 10 cm at the isocentre lies at pixel column 300. A drag 10 pixels
    // right moves it 1 cm at the isocentre: +1 cm for jaws entered there, +0.8 cm for jaws
    // entered at the skin with SSD 80 cm (1 x 80 / 100).
    const Case cases[] = {{FieldClass::kFSAtIsocenter, 100.0, 11.0},
                          {FieldClass::kFSAtSSD, 80.0, 8.8}};
    for (const Case &c : cases) {
        ResetEditFlags();
        const double entered = 10.0 * c.ssd / 100.0;
        field = MakeField(entered, entered, entered, entered);
        field->fsMode = c.fsMode;
        field->SSD = c.ssd;
        const BlockCanvasMapping m = Mapping();
        ASSERT_TRUE(BlockCanvasPress(field, beam, m, 301, 200).accepted);
        EXPECT_TRUE(gDraggingX2Jaw);
        EXPECT_TRUE(BlockCanvasDrag(field, beam, m, 311, 230).jawMoved);
        EXPECT_NEAR(field->X2, c.x2After, 1e-9);
        EXPECT_DOUBLE_EQ(field->X1, entered); // asymmetric jaws: X1 stays
        EXPECT_DOUBLE_EQ(field->Y1, entered); // vertical motion is ignored
        EXPECT_TRUE(BlockCanvasRelease(311, 230).thumbnailsStale);
    }
}

TEST_F(BlockCanvas, ALockedFieldSizeOffersNoJawEdge)
{
    field->lockFieldSize = true;
    const BlockCanvasMapping m = Mapping();
    EXPECT_FALSE(BlockCanvasPress(field, beam, m, 301, 200).accepted);
    BlockCanvasHover(field, beam, m, 301, 200);
    EXPECT_FALSE(gCloseToX2Jaw);
}

TEST_F(BlockCanvas, HoverRedrawsOnlyWhenAMarkChanges)
{
    SetPolygon(*field->block, {{0, 0}, {5, 0}, {5, 5}});
    gEditingBlock = true;
    const BlockCanvasMapping m = Mapping();
    // (252, 200) is 0.2 cm from vertex (5, 0): marked, redraw; moving within reach: no redraw.
    EXPECT_TRUE(BlockCanvasHover(field, beam, m, 252, 200));
    EXPECT_EQ(gClosestPoint, 1);
    EXPECT_FALSE(BlockCanvasHover(field, beam, m, 253, 200));
    // (225, 201): 0.075 cm from edge 0, 2.5 cm from any vertex: the edge is marked.
    EXPECT_TRUE(BlockCanvasHover(field, beam, m, 225, 201));
    EXPECT_EQ(gClosestPoint, -1);
    EXPECT_EQ(gClosestLine, 0);
}

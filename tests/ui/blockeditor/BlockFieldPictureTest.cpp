// The block editor's field picture read at interior pixels: the grid over the raster, the wedge
// bands in the open field only, the radii from their start colour, the "Rx" label's colour and
// the polygon's editing marks.

#include "ui/blockeditor/BlockFieldPicture.h"

#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/ModifierClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "ui/kit/Canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A 40 x 40 cm largest field on the 400 x 400 canvas at zoom 1: 10 pixels per cm, axis at
// (200, 200). The raster (800 x 800, 20 pixels per cm, axis at 400, 400) is pale green with the
// jaw opening white.
class FieldPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        ResetEditFlags();
        beam = std::make_shared<BeamClass>();
        beam->Init();
        beam->isocenter = 100.0;
        beam->maxFieldWidth = beam->maxFieldLength = 40.0;
        field = std::make_shared<FieldClass>();
        field->block = std::make_shared<BlockClass>();
        field->block->Init();
        field->zoom = field->invZoom = 1.0;
        field->xStart = true;
        field->minxIndex = -1;
        SetJaws(10, 10, 10, 10);
    }

    // Jaws in cm at the isocentre; paints the raster to match.
    void SetJaws(double X1, double X2, double Y1, double Y2)
    {
        in.isoX1 = X1;
        in.isoX2 = X2;
        in.isoY1 = Y1;
        in.isoY2 = Y2;
        in.fieldCentreX = (X2 - X1) / 2;
        in.fieldCentreY = (Y1 - Y2) / 2;
        field->bufferWidth = field->bufferHeight = 800;
        field->hc = field->vc = 400;
        raster = QImage(800, 800, QImage::Format_RGB32);
        raster.fill(gPaleGreenC);
        QPainter g(&raster);
        g.fillRect(
            QRect(int(400 - 20 * X1), int(400 - 20 * Y2), int(20 * (X1 + X2)), int(20 * (Y1 + Y2))),
            gWhiteC);
    }

    QColor Pixel(int x, int y)
    {
        QImage picture(400, 400, QImage::Format_RGB32);
        ComposeBlockFieldPicture(picture, ComputeBlockFieldFrame(in), WhiteMadeTransparent(raster),
                                 field, beam, 1.5);
        return picture.pixelColor(x, y);
    }

    BlockFieldFrameInput in;
    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<FieldClass> field;
    QImage raster;
};

} // namespace

TEST_F(FieldPicture, GridAndTicksLieOverTheRaster)
{
    // Row 5 is outside the 10 cm jaws (open rows 100 to 300). Grid lines every r(10 x d):
    // columns 210 (d 1, light) and 250 (d 5, darker); ticks 4 and 8 pixels about row 200.
    EXPECT_EQ(Pixel(215, 5), gPaleGreenC);
    EXPECT_EQ(Pixel(210, 5), QColor(240, 240, 240));
    EXPECT_EQ(Pixel(250, 5), QColor(192, 192, 192));
    EXPECT_EQ(Pixel(150, 5), QColor(192, 192, 192));   // d 5 on the X1 side
    EXPECT_EQ(Pixel(250, 193), gBlackC);               // major tick reaches 8 pixels
    EXPECT_EQ(Pixel(190, 195), QColor(240, 240, 240)); // minor tick only 4
    EXPECT_EQ(Pixel(190, 197), gBlackC);
    EXPECT_EQ(Pixel(215, 215), gWhiteC); // open field
}

TEST_F(FieldPicture, WedgeBandsShowInTheOpenFieldOnly)
{
    auto wedge = std::make_shared<ModifierClass>();
    wedge->type = ModifierClass::kWedge;
    wedge->name = QStringLiteral("W30");
    wedge->index = 0;
    wedge->maxFieldWidth = 20.0;
    wedge->maxFieldLength = 40.0;
    beam->modifiers = {wedge};
    field->wedgeName = QStringLiteral("W30");
    field->wedgeOrientation = FieldClass::kWedgeHeelX2;
    // Bands from column 100 in 6-pixel steps: column 103 in band 0, 163 in band 10; the heel's
    // band 31 from 286 to 300. Row 155 carries no grid line (45 pixels from the axis).
    EXPECT_EQ(Pixel(103, 155), gBrassC[0]);
    EXPECT_EQ(Pixel(163, 155), gBrassC[10]);
    EXPECT_EQ(Pixel(295, 155), gBrassC[31]);
    // The X2 jaw at 5 cm (column 250): the raster's pale green covers the bands beyond it.
    SetJaws(10, 5, 10, 10);
    EXPECT_EQ(Pixel(163, 155), gBrassC[10]);
    EXPECT_EQ(Pixel(295, 155), gPaleGreenC);
}

TEST_F(FieldPicture, RadiiStartFromTheColourAtThePoint)
{
    // Sector 9 (45 degrees) from the axis to (3, 3) cm, a start and an end: one open stretch,
    // (200, 200) to (230, 230), when the point is in the open field; nothing from a blocked one.
    field->block->showRadii = true;
    field->xcount[9] = 2;
    field->hCrossing[9][1] = 3.0;
    field->vCrossing[9][1] = 3.0;
    EXPECT_EQ(Pixel(215, 215), gBlackC);
    field->xStart = false;
    EXPECT_EQ(Pixel(215, 215), gWhiteC);
    field->xStart = true;
    field->block->showRadii = false;
    EXPECT_EQ(Pixel(215, 215), gWhiteC);
}

TEST_F(FieldPicture, RxLabelTurnsRedOnlyStrictlyInsideTheProximity)
{
    // The label's leader runs from (204, 196) to (208, 192); (206, 194) is on it.
    field->minxIndex = 4;
    field->minxRadius = 1.5; // the proximity exactly: not nearer
    EXPECT_EQ(Pixel(206, 194), gGreenC);
    field->minxRadius = 1.4;
    EXPECT_EQ(Pixel(206, 194), gBrightRedC);
    field->minxRadius = 1.4;
    field->minxIndex = -1; // no ray crossed an edge
    EXPECT_EQ(Pixel(206, 194), gGreenC);
    field->xStart = false;
    EXPECT_EQ(Pixel(206, 194), gBrightRedC);
}

TEST_F(FieldPicture, AddingModeMarksTheLastVertexRedAndTheFirstGreen)
{
    BlockClass &block = *field->block;
    block.x = {-5.0, 5.0, 5.5};
    block.y = {-5.5, -5.5, 5.5}; // toward Y1: down the picture
    block.numPoints = 3;
    gAddingBlock = true;
    // Vertex 0 at (150, 145): its filled square lies under its two edges, so read beside them.
    EXPECT_EQ(Pixel(149, 147), gMediumGreenC);
    EXPECT_EQ(Pixel(256, 256), gBrightRedC); // vertex 2 at (255, 255)
    gClosestPoint = 2;                       // picked: a 7 x 7 outline, empty inside
    EXPECT_EQ(Pixel(252, 255), gBrightRedC);
    EXPECT_NE(Pixel(256, 254), gBrightRedC);
    gAddingBlock = false;
    gClosestPoint = -1;
    EXPECT_NE(Pixel(149, 147), gMediumGreenC); // a plain outline without marks
}

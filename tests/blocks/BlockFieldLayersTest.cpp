// The block editor's field picture worked out without drawing: the frame and the one pixel
// mapping that the picture and the pointer share, the raster's source rectangle, the wedge
// bands, the sector radii, the "Rx" colour test and the read-outs.

#include "blocks/BlockFieldLayers.h"
#include "beamdata/VarianEDWClass.h"
#include "blocks/BlockCanvasEditing.h"
#include "blocks/BlockReadouts.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"

#include "BlockTestSupport.h"

#include <cstdlib>
#include <limits>

using namespace blocktest;

namespace {

// Zoom 1, largest field 40 x 30 cm, canvas 400 x 400: 400 / 40 = 10 pixels per cm across,
// 400 / 30 = 13.333 down; axis at r(400 x 0.5) = 200 both ways.
BlockFieldFrameInput Input40x30()
{
    BlockFieldFrameInput in;
    in.maxFieldWidth = 40.0;
    in.maxFieldLength = 30.0;
    in.isoX1 = 2.0;
    in.isoX2 = 8.0;
    in.isoY1 = in.isoY2 = 6.0;
    in.fieldCentreX = (8.0 - 2.0) / 2.0; // CalcFieldCentrum: (X2 - X1) / 2 = 3
    return in;
}

} // namespace

TEST(BlockFieldFrame, AsymmetricJawsOnA40By30Field)
{
    const BlockFieldFrame f = ComputeBlockFieldFrame(Input40x30());
    EXPECT_DOUBLE_EQ(f.mapping.hPixelsPerCm, 10.0);
    EXPECT_NEAR(f.mapping.vPixelsPerCm, 13.333333, 1e-6);
    EXPECT_EQ(f.mapping.centreH, 200);
    EXPECT_EQ(f.mapping.centreV, 200);
    EXPECT_EQ(f.jawLeft, 180);      // 200 - r(10 x 2)
    EXPECT_EQ(f.jawWidth, 100);     // r(10 x (2 + 8))
    EXPECT_EQ(f.jawRight, 280);     // 180 + 100
    EXPECT_EQ(f.fieldCentreH, 230); // 200 + r(10 x 3)
    EXPECT_EQ(f.fieldCentreV, 200);
    EXPECT_EQ(f.jawTop, 120);    // 200 - r(13.333 x 6 = 80)
    EXPECT_EQ(f.jawHeight, 160); // r(13.333 x 12)
    EXPECT_EQ(f.jawBottom, 280);
    // Pixel (250, 250): 50 / 10 = 5 cm toward X2, 50 / 13.333 = 3.75 cm toward Y1; a dose
    // point's y (upward) there is -3.75, and it maps back onto the same pixel.
    EXPECT_DOUBLE_EQ(f.mapping.CmX(250), 5.0);
    EXPECT_DOUBLE_EQ(f.mapping.CmYDown(250), 3.75);
    EXPECT_EQ(f.mapping.RowUp(-3.75), 250);
    EXPECT_EQ(f.mapping.Column(5.0), 250);
}

TEST(BlockFieldFrame, PrescriptionPointFollowsAxisModeOnly)
{
    struct Case
    {
        int32_t axisMode;
        double x, y;
        int32_t gcx, gcy;
    };
    // 40 x 40 cm field on 400 pixels: 10 pixels per cm both ways.
    const Case cases[] = {
        {0, 3.0, 2.0, 200, 200}, // on the axis whatever the offsets hold
        {1, 0.0, 2.0, 200, 180}, // 2 cm toward Y2 is 20 pixels above the axis
        {1, -1.5, -1.0, 185, 210},
    };
    for (const Case &c : cases) {
        BlockFieldFrameInput in;
        in.axisMode = c.axisMode;
        in.RxOffAxisX = c.x;
        in.RxOffAxisY = c.y;
        const BlockFieldFrame f = ComputeBlockFieldFrame(in);
        EXPECT_EQ(f.gcx, c.gcx) << c.axisMode << " " << c.x;
        EXPECT_EQ(f.gcy, c.gcy) << c.axisMode << " " << c.y;
    }
}

TEST(BlockFieldFrame, ALargestFieldOfZeroCountsAsForty)
{
    BlockFieldFrameInput in;
    in.maxFieldWidth = 0.0;
    in.maxFieldLength = -5.0;
    const BlockFieldFrame f = ComputeBlockFieldFrame(in);
    EXPECT_DOUBLE_EQ(f.mapping.hPixelsPerCm, 10.0); // 400 / 40
    EXPECT_DOUBLE_EQ(f.mapping.vPixelsPerCm, 10.0);
}

TEST(BlockFieldFrame, WildCoordinatesStayWithinPixelRange)
{
    BlockFieldFrameInput in;
    in.isoX1 = 1.0e300;
    in.axisMode = 1;
    in.RxOffAxisX = std::numeric_limits<double>::quiet_NaN();
    in.RxOffAxisY = -1.0e200;
    const BlockFieldFrame f = ComputeBlockFieldFrame(in);
    EXPECT_LT(f.jawLeft, -1000000);
    EXPECT_GT(f.gcy, 1000000);
    EXPECT_LT(std::abs(int64_t(f.gcx)), int64_t(20000000));
}

TEST(RasterSourceRect, CentralPartOfThe800PixelRasterPerZoom)
{
    struct Case
    {
        double zoom;
        QRect source;
    };
    // w = 800 / zoom; left = integer part of (400 - w / 2).
    const Case cases[] = {
        {1.0, QRect(0, 0, 800, 800)},     // the raster halved onto 400 pixels
        {2.0, QRect(200, 200, 400, 400)}, // pixel for pixel
        {3.0, QRect(266, 266, 266, 266)}, // w 266.67, left int(266.67)
        {-1.0, QRect(0, 0, 800, 800)},    // no meaningful zoom: 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(RasterSourceRect(1.0 / c.zoom, 800, 800, 400, 400), c.source) << c.zoom;
}

// The one mapping: a press, a drag step and a hover at pixel (250, 250) all mean (5, 3.75) cm
// in the block frame on the 40 x 30 cm beam.
class OneMapping : public EditingStateTest
{
protected:
    std::shared_ptr<BeamClass> beam = MakeBeam40x30();
    std::shared_ptr<FieldClass> field = MakeField(2.0, 8.0, 6.0, 6.0);
    BlockCanvasMapping mapping = ComputeBlockFieldFrame(Input40x30()).mapping;
};

TEST_F(OneMapping, PressDragAndHoverReadTheSamePoint)
{
    gAddingBlock = true;
    BlockCanvasPress(field, beam, mapping, 250, 250);
    ASSERT_EQ(field->block->numPoints, 1);
    EXPECT_DOUBLE_EQ(field->block->x[0], 5.0);
    EXPECT_DOUBLE_EQ(field->block->y[0], 3.75);

    gAddingBlock = false;
    gEditingBlock = true;
    SetPolygon(*field->block, {{0.0, 0.0}, {-3.0, 0.0}, {0.0, -3.0}});
    ASSERT_TRUE(BlockCanvasPress(field, beam, mapping, 200, 200).accepted); // vertex 0
    BlockCanvasDrag(field, beam, mapping, 250, 250);
    EXPECT_DOUBLE_EQ(field->block->x[0], 5.0);
    EXPECT_DOUBLE_EQ(field->block->y[0], 3.75);
    BlockCanvasRelease(250, 250);

    gEditingBlock = false;
    AddDosePoint(*field, 5.0, -3.75);
    BlockCanvasHover(field, beam, mapping, 250, 250);
    EXPECT_EQ(gDragDosePointIndex, 0);
}

TEST(WedgeShadingBands, PhysicalWedgeBandsDarkenTowardTheHeel)
{
    InitGlobals();
    auto beam = MakeBeam40x30();
    beam->maxFieldLength = 40.0; // 10 pixels per cm both ways
    auto wedge = std::make_shared<ModifierClass>();
    wedge->type = ModifierClass::kWedge;
    wedge->name = QStringLiteral("W30");
    wedge->index = 0;
    wedge->maxFieldWidth = 20.0;  // cm along the gradient
    wedge->maxFieldLength = 40.0; // cm across
    beam->modifiers = {wedge};
    auto field = MakeField(10, 10, 10, 10);
    field->wedgeName = QStringLiteral("W30");
    const BlockCanvasMapping m = BlockCanvasMapping::ForLargestField(400, 400, 1.0, 40.0, 40.0);

    // Heel toward X2: 200 pixels wide from 100, step 6.25: 31 bands of 6 pixels at 100, 106, ...
    // 280 in shades 0..30, the last from 286 to 300 (14 pixels) in shade 31; 400 pixels long
    // from row 0.
    field->wedgeOrientation = FieldClass::kWedgeHeelX2;
    int32_t index = -7;
    std::vector<WedgeBand> bands = WedgeShadingBands(field, beam, m, index);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(bands.size(), 32u);
    for (int k = 0; k < 31; ++k) {
        EXPECT_EQ(bands[size_t(k)].rect, QRect(100 + 6 * k, 0, 6, 400)) << k;
        EXPECT_EQ(bands[size_t(k)].shade, k);
    }
    EXPECT_EQ(bands[31].rect, QRect(286, 0, 14, 400));
    EXPECT_EQ(bands[31].shade, 31);

    // Heel toward X1: the same edges, shades reversed.
    field->wedgeOrientation = FieldClass::kWedgeHeelX1;
    bands = WedgeShadingBands(field, beam, m, index);
    ASSERT_EQ(bands.size(), 32u);
    EXPECT_EQ(bands[0].shade, 31);
    EXPECT_EQ(bands[30].shade, 1);
    EXPECT_EQ(bands[31].shade, 0);
    EXPECT_EQ(bands[31].rect, QRect(286, 0, 14, 400));

    // Heel toward Y2 (top): bands stacked down from row 100, 400 pixels across from column 0.
    field->wedgeOrientation = FieldClass::kWedgeHeelY2;
    bands = WedgeShadingBands(field, beam, m, index);
    ASSERT_EQ(bands.size(), 32u);
    EXPECT_EQ(bands[0].rect, QRect(0, 100, 400, 6));
    EXPECT_EQ(bands[0].shade, 31);

    // A name no modifier bears: nothing, index -1.
    field->wedgeName = QStringLiteral("none");
    EXPECT_TRUE(WedgeShadingBands(field, beam, m, index).empty());
    EXPECT_EQ(index, -1);
}

TEST(WedgeShadingBands, DynamicWedgeAlongYOnly)
{
    InitGlobals();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gVarianEDW->name = QStringLiteral("EDW");
    gVarianEDW->maxX1 = gVarianEDW->maxX2 = 20.0;
    gVarianEDW->maxY1 = 20.0;
    gVarianEDW->maxY2 = 10.0;
    auto beam = MakeBeam40x30();
    beam->EDWName = QStringLiteral("EDW");
    auto field = MakeField(10, 10, 10, 10);
    field->wedgeName = QStringLiteral("EDW");
    field->wedgeOrientation = FieldClass::kWedgeHeelY1;
    const BlockCanvasMapping m = BlockCanvasMapping::ForLargestField(400, 400, 1.0, 40.0, 40.0);
    int32_t index = 5;
    // 400 pixels across from column 0; up 100, down 200: step 300 / 32 = 9.375, 31 bands of 9
    // from row 100, the last from 379 to 400 (21 pixels) in shade 31. The index is untouched.
    std::vector<WedgeBand> bands = WedgeShadingBands(field, beam, m, index);
    EXPECT_EQ(index, 5);
    ASSERT_EQ(bands.size(), 32u);
    EXPECT_EQ(bands[0].rect, QRect(0, 100, 400, 9));
    EXPECT_EQ(bands[0].shade, 0);
    EXPECT_EQ(bands[30].rect, QRect(0, 370, 400, 9));
    EXPECT_EQ(bands[31].rect, QRect(0, 379, 400, 21));
    EXPECT_EQ(bands[31].shade, 31);

    field->wedgeOrientation = FieldClass::kWedgeHeelX2;
    EXPECT_TRUE(WedgeShadingBands(field, beam, m, index).empty());
    gVarianEDW.reset();
}

TEST(SectorRadiiLines, OpenStretchesByStartColour)
{
    const BlockCanvasMapping m = BlockCanvasMapping::ForLargestField(400, 400, 1.0, 40.0, 40.0);
    std::vector<double> count(73, 0.0);
    CrossingTable h = NewCrossingTable(), v = NewCrossingTable();
    // Sector 0: start and end (2 entries); sector 1: start, into the block, out, end (4);
    // sector 2: start, into the block where the ray ends (3); sector 3: one entry only.
    count[0] = 2;
    h[0] = {0, 5, 0, 0, 0, 0, 0, 0, 0};
    count[1] = 4;
    h[1] = {0, 1, 2, 3, 0, 0, 0, 0, 0};
    v[1] = {0, -1, -2, -3, 0, 0, 0, 0, 0};
    count[2] = 3;
    h[2] = {0, 1, 2, 0, 0, 0, 0, 0, 0};
    count[3] = 1;
    // From an open start: 0-1 of sector 0, 0-1 and 2-3 of sector 1, 0-1 of sector 2.
    const std::vector<QLine> open = SectorRadiiLines(count, h, v, true, m);
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0], QLine(QPoint(250, 200), QPoint(200, 200))); // from entry 1 to entry 0
    EXPECT_EQ(open[2], QLine(QPoint(230, 170), QPoint(220, 180))); // v grows down the picture
    // From a blocked start: 1-2 of sector 1 and of sector 2; sector 0's lone exit draws nothing.
    const std::vector<QLine> blocked = SectorRadiiLines(count, h, v, false, m);
    ASSERT_EQ(blocked.size(), 2u);
    EXPECT_EQ(blocked[0], QLine(QPoint(220, 180), QPoint(210, 190)));
    // A count from a damaged file beyond the tables is held to what they have.
    count[0] = 1.0e9;
    EXPECT_NO_FATAL_FAILURE(SectorRadiiLines(count, h, v, true, m));
}

TEST(PrescriptionLabel, WarnsOnlyForTheThreeCauses)
{
    struct Case
    {
        bool xStart;
        double wedgeFactor;
        int32_t minxIndex;
        double minxRadius;
        bool warns;
    };
    const double proximity = 1.5; // cm, the preference's default
    const Case cases[] = {
        {true, 1.0, -1, 1.0e6, false},
        {false, 1.0, -1, 1.0e6, true}, // under the block or outside the jaws
        {true, 0.0, -1, 1.0e6, true},  // outside the wedge's field
        {true, 1.0, 12, 1.5, false},   // exactly at the proximity: not nearer
        {true, 1.0, 12, 1.49, true},
        {true, 1.0, -1, 0.1, false}, // no ray crossed: the distance is not tested
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            PrescriptionLabelWarns(c.xStart, c.wedgeFactor, c.minxIndex, c.minxRadius, proximity),
            c.warns)
            << c.xStart << " " << c.wedgeFactor << " " << c.minxRadius;
}

TEST(BlockReadouts, CandidateRowsShowThePickAndWriteNothing)
{
    auto field = MakeField(5, 5, 5, 5);
    BlockClass &block = *field->block;
    block.effFields = {9.87, 10.42, 12.0, 0, 0, 0, 0, 0};
    block.numEffFields = 3;
    block.fieldIndex = 1;
    block.effectiveField = 10.42;
    block.geometricField = 10.11;
    const BlockReadouts r = ComputeBlockReadouts(*field);
    EXPECT_EQ(r.candidateRows, QStringList({"9.9", "10.4", "12.0"}));
    EXPECT_EQ(r.selectedRow, 1);
    EXPECT_EQ(r.effectiveField, "9.9, 10.4, 12.0");
    EXPECT_EQ(r.geometricField, "10.1");
    EXPECT_DOUBLE_EQ(block.effectiveField, 10.42); // not the row's rounded 10.4

    // A stored index beyond the candidates shows the first row and stays stored.
    block.fieldIndex = 5;
    EXPECT_EQ(ComputeBlockReadouts(*field).selectedRow, 0);
    EXPECT_EQ(block.fieldIndex, 5);

    // No candidate: an empty menu and the geometric field.
    block.numEffFields = 0;
    const BlockReadouts none = ComputeBlockReadouts(*field);
    EXPECT_TRUE(none.candidateRows.isEmpty());
    EXPECT_EQ(none.selectedRow, -1);
    EXPECT_EQ(none.effectiveField, "10.1");
}

TEST(BlockReadouts, PickStoresTheExactCandidate)
{
    BlockClass block;
    block.Init();
    block.effFields = {9.87, 10.42, 12.34, 0, 0, 0, 0, 0};
    block.numEffFields = 3;
    EXPECT_TRUE(PickEffectiveField(block, 2));
    EXPECT_EQ(block.fieldIndex, 2);
    EXPECT_DOUBLE_EQ(block.effectiveField, 12.34);
    EXPECT_FALSE(PickEffectiveField(block, 3));
    EXPECT_FALSE(PickEffectiveField(block, -1));
    EXPECT_EQ(block.fieldIndex, 2);
}

TEST(BlockReadouts, LabelsAndTheSelectedDosePoint)
{
    auto field = MakeField(5, 5, 5, 5);
    // A stored area left from an earlier 14 x 14 opening: the read-out follows the jaws.
    field->area = 196.0;
    SetPolygon(*field->block, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    field->block->area = 1.0;
    field->block->pctBlocked = 99.0;
    auto p0 = AddDosePoint(*field, 0, 0);
    auto p1 = AddDosePoint(*field, 1, 1);
    p0->effFields = {9.87, 14.2, 0, 0, 0, 0, 0, 0};
    p0->numEffFields = 2;
    p1->effFields = {7.04, 0, 0, 0, 0, 0, 0, 0};
    p1->numEffFields = 1;

    field->dosePointIndex = 0;
    BlockReadouts r = ComputeBlockReadouts(*field);
    EXPECT_EQ(r.polyText, "Polygon (4 points):");
    EXPECT_EQ(r.openArea, "100.00");
    EXPECT_EQ(r.blockedArea, "1.00");
    EXPECT_EQ(r.pctBlocked, "99.00");
    EXPECT_TRUE(r.hasDosePoint);
    EXPECT_EQ(r.dosePointEffectiveField, "9.9, 14.2");
    field->dosePointIndex = 1;
    EXPECT_EQ(ComputeBlockReadouts(*field).dosePointEffectiveField, "7.0");
    // A 12 x 10 opening reads 120, not the 100 of the jaws before.
    field->X1 = field->X2 = 6.0;
    EXPECT_EQ(ComputeBlockReadouts(*field).openArea, "120.00");
    // An index a damaged file gives names no point.
    field->dosePointIndex = 2;
    EXPECT_FALSE(ComputeBlockReadouts(*field).hasDosePoint);
    field->numDosePoints = 7; // more than the list holds
    field->dosePointIndex = 5;
    EXPECT_EQ(SelectedDosePoint(*field), nullptr);

    EXPECT_EQ(PolygonText(0), "Polygon (0 points):");
    EXPECT_EQ(JawsText(5.0, 7.5, 4.0, 6.0), "Jaws (5.0,7.5x6.0,4.0):");
    EXPECT_EQ(JawsText(-2.0, 7.5, 4.0, 6.0), "Jaws (-2.0,7.5x6.0,4.0):");
}

// A point's menu row says where the wedge factor its dose would take is estimated without data,
// by the rule the MU follows at its prescription point. A hand-made wedge without an off-axis
// table, its heel toward X2, 15 cm wide along the gradient: factors 0.50 at 5 cm and 0.60 at
// 15 cm, so 0.55 at the 10 x 10 field's square of 10 cm; its thin-end factor is the reader's
// stand-in 1.0, its thick-end factor 0.33 came from the file. Factor = 0.55 + |s| / 7.5 x
// (end - 0.55), s the distance toward the heel.
TEST(BlockReadouts, DosePointRowsSayAWedgeFactorEstimatedWithoutData)
{
    InitGlobals();
    auto beam = MakeBeam40x30();
    auto wedge = std::make_shared<ModifierClass>();
    wedge->type = ModifierClass::kWedge;
    wedge->name = QStringLiteral("W45");
    wedge->index = 0;
    wedge->fieldSize = {5.0, 15.0};
    wedge->factors = {0.50, 0.60};
    wedge->maxFieldWidth = 15.0;
    wedge->maxFieldLength = 35.0;
    wedge->thinEndFactor = 1.0;
    wedge->thinEndEstimated = true;
    wedge->thickEndfactor = 0.33;
    beam->modifiers = {wedge};
    auto field = MakeField(5, 5, 5, 5);
    field->wedgeName = QStringLiteral("W45");
    field->wedgeOrientation = FieldClass::kWedgeHeelX2;

    const QString thin3 =
        QStringLiteral(" (factor of wedge \"W45\" at 3.0 cm toward its thin end estimated without "
                       "data)");
    struct Case
    {
        const char *name;
        double x, y; // cm at the isocentre, y up
        QString note;
    } const cases[] = {
        // 0.55 + 3 / 7.5 x 0.45 = 0.73, 32.7 % above the axis.
        {"toe", -3.0, 0.0, thin3},
        // Toward the thick end the factor is the file's: 0.55 + 0.4 x (0.33 - 0.55) = 0.462.
        {"heel", 3.0, 0.0, QString()},
        // Across the wedge and on the axis: 0.55.
        {"side", 0.0, 3.0, QString()},
        {"axis", 0.0, 0.0, QString()},
        // The 1 % line: 0.55 + 0.1 / 7.5 x 0.45 = 0.556 is 1.09 % above; 0.55 + 0.08 / 7.5 x
        // 0.45 = 0.5548 is 0.87 %.
        {"near", -0.1, 0.0,
         QStringLiteral(" (factor of wedge \"W45\" at 0.1 cm toward its thin end estimated without "
                        "data)")},
        {"nearer", -0.08, 0.0, QString()},
    };
    QStringList expected;
    for (const Case &c : cases) {
        AddDosePoint(*field, c.x, c.y)->name = QString::fromLatin1(c.name);
        expected << QString::fromLatin1(c.name) + c.note;
    }
    EXPECT_EQ(DosePointMenuRows(field, beam), expected);

    // Beyond the jaws as the rays found it, and on a guess: both are said.
    DosePointClass &toe = *field->dosePoint[0];
    toe.underBlock = true;
    toe.startPixel = gPaleGreenC;
    EXPECT_EQ(DosePointMenuRows(field, beam)[0], QStringLiteral("toe (outside the field)") + thin3);

    // The thin-end factor given in the file: nothing is estimated.
    wedge->thinEndEstimated = false;
    expected[0] = QStringLiteral("toe (outside the field)");
    expected[4] = QStringLiteral("near");
    EXPECT_EQ(DosePointMenuRows(field, beam), expected);
}

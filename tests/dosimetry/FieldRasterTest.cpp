#include "dosimetry/FieldRaster.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/SectorCrossings.h"

#include "RasterTestSupport.h"
#include "blocks/BlockGeometry.h"

#include "core/ConeClass.h"

#include <QPainter>
#include <set>

using rastertest::RasterTest;

namespace {

uint32_t White()
{
    return gWhiteC.rgb();
}
uint32_t Blue()
{
    return gBlockBlueC.rgb();
}
uint32_t Green()
{
    return gPaleGreenC.rgb();
}

// ---- Mask geometry ----

struct GeometryCase
{
    const char *name;
    double X1, X2, Y1, Y2, maxWidth, maxLength;
    int32_t hc, vc;
    double hFactor, vFactor;
    int32_t hLeft, vTop, hWidth, vHeight;
};

// 800 pixels over the largest field: 40 cm gives 20 px/cm; 30 cm gives 800/30 = 26.667 px/cm,
// so each 5 cm jaw is 133.3 -> 133 px from the axis: rows 267 to 532, 266 px (the 10 cm as a
// whole, 266.7 -> 267 px, put the Y1 edge a pixel beyond an outline on it). A largest width of
// 0 is taken as 40.
const GeometryCase kGeometry[] = {
    {"Symmetric10x10", 5, 5, 5, 5, 40, 40, 400, 400, 20, 20, 300, 300, 200, 200},
    {"AsymmetricX", 2, 8, 5, 5, 40, 40, 400, 400, 20, 20, 360, 300, 200, 200},
    {"LengthOf30", 5, 5, 5, 5, 40, 30, 400, 400, 20, 800.0 / 30.0, 300, 267, 200, 266},
    {"WidthOf0", 5, 5, 5, 5, 0, 40, 400, 400, 20, 20, 300, 300, 200, 200},
};

TEST_F(RasterTest, MaskGeometryFollowsJawsAndLargestField)
{
    for (const GeometryCase &c : kGeometry) {
        SCOPED_TRACE(c.name);
        beam->maxFieldWidth = c.maxWidth;
        beam->maxFieldLength = c.maxLength;
        field->X1 = c.X1;
        field->X2 = c.X2;
        field->Y1 = c.Y1;
        field->Y2 = c.Y2;
        ValidateFieldBeam(field);
        DrawBlockedField(field->Buffer(), field);
        EXPECT_EQ(field->hc, c.hc);
        EXPECT_EQ(field->vc, c.vc);
        EXPECT_DOUBLE_EQ(field->hFactor, c.hFactor);
        EXPECT_DOUBLE_EQ(field->vFactor, c.vFactor);
        EXPECT_DOUBLE_EQ(field->invhFactor, 1.0 / c.hFactor);
        EXPECT_EQ(field->hLeft, c.hLeft);
        EXPECT_EQ(field->vTop, c.vTop);
        EXPECT_EQ(field->hWidth, c.hWidth);
        EXPECT_EQ(field->vHeight, c.vHeight);
    }
}

TEST_F(RasterTest, OpenPhotonFieldIsWhiteInsideTheJawsAndPaleGreenOutside)
{
    ValidateFieldBeam(field);
    QImage &mask = field->Buffer();
    DrawBlockedField(mask, field);
    // Jaw rectangle: columns and rows 300..499.
    EXPECT_EQ(MaskPixel(mask, 300, 300), White());
    EXPECT_EQ(MaskPixel(mask, 499, 499), White());
    EXPECT_EQ(MaskPixel(mask, 400, 400), White());
    EXPECT_EQ(MaskPixel(mask, 299, 400), Green());
    EXPECT_EQ(MaskPixel(mask, 500, 400), Green());
    EXPECT_EQ(MaskPixel(mask, 400, 299), Green());
    // Outside the picture reads as outside the field.
    EXPECT_EQ(MaskPixel(mask, -1, 400), Green());
    EXPECT_EQ(MaskPixel(mask, 800, 400), Green());
    EXPECT_EQ(MaskPixel(mask, 400, 100000), Green());
}

TEST_F(RasterTest, BlockPolygonIsOpenOverABlockedJawRectangleWithNoOtherColour)
{
    // Aperture 4 x 2 cm in the upper half: y from -3 to -1 (negative y is above the axis),
    // x from -2 to 2, so columns 360..439 and rows 340..379 are white.
    SetBlock({{-2, -3}, {2, -3}, {2, -1}, {-2, -1}});
    ValidateFieldBeam(field);
    QImage &mask = field->Buffer();
    DrawBlockedField(mask, field);
    EXPECT_EQ(MaskPixel(mask, 400, 360), White());
    EXPECT_EQ(MaskPixel(mask, 400, 400), Blue());
    EXPECT_EQ(MaskPixel(mask, 400, 420), Blue());
    EXPECT_EQ(MaskPixel(mask, 350, 360), Blue());
    EXPECT_EQ(MaskPixel(mask, 290, 360), Green());
    std::set<uint32_t> colours;
    for (int v = 0; v < mask.height(); ++v)
        for (int h = 0; h < mask.width(); ++h)
            colours.insert(MaskPixel(mask, h, v));
    EXPECT_EQ(colours, (std::set<uint32_t>{White(), Blue(), Green()}));
}

TEST_F(RasterTest, ElectronConeIsPaintedInsideBlockedJaws)
{
    beam->modality = 1;
    auto cone = std::make_shared<ConeClass>();
    cone->name = "10x10";
    cone->width = 10.0;
    cone->length = 10.0;
    cone->index = 0;
    beam->cone = {cone};
    field->modality = 1;
    field->beamName = {"none", "6X", QString()};
    field->coneName = "10x10";
    field->X1 = field->X2 = field->Y1 = field->Y2 = 6.0;
    ValidateFieldBeam(field);
    QImage &mask = field->Buffer();
    DrawBlockedField(mask, field);
    // Jaws 12 x 12 cm: columns 280..519 blue; cone 200 px from 300 with 20 px corner ovals.
    EXPECT_EQ(MaskPixel(mask, 290, 400), Blue());
    EXPECT_EQ(MaskPixel(mask, 400, 400), White());
    EXPECT_EQ(MaskPixel(mask, 300, 400), White());
    EXPECT_EQ(MaskPixel(mask, 301, 301), Blue()); // rounded corner
    EXPECT_EQ(MaskPixel(mask, 279, 400), Green());

    // With a cutout (a 4 x 4 cm square) the cone is blocked and only the cutout is open.
    SetBlock({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    DrawBlockedField(mask, field);
    EXPECT_EQ(MaskPixel(mask, 400, 400), White());
    EXPECT_EQ(MaskPixel(mask, 310, 400), Blue());

    // A cone name the beam does not have: everything is outside the field.
    field->coneName = "15x15";
    DrawBlockedField(mask, field);
    EXPECT_EQ(MaskPixel(mask, 400, 400), Green());
    EXPECT_EQ(MaskPixel(mask, 290, 400), Green());
}

TEST_F(RasterTest, ValidateFieldPicturePaintsOnlyADirtyField)
{
    auto point = AddDosePoint(1.0, 1.0);
    field->bufferDirty = false;
    field->Buffer().fill(Qt::black);
    ValidateFieldPicture(field);
    EXPECT_EQ(MaskPixel(field->Buffer(), 400, 400), QColor(Qt::black).rgb());
    field->bufferDirty = true;
    ValidateFieldPicture(field);
    EXPECT_FALSE(field->bufferDirty);
    EXPECT_EQ(MaskPixel(field->Buffer(), 400, 400), White());
    // Clearing bufferDirty promises that everything read from the mask follows it: the
    // prescription point's rays and the dose point's rays were cast with it.
    EXPECT_DOUBLE_EQ(field->xcount[0], 2.0);
    EXPECT_DOUBLE_EQ(point->xCount[0], 2.0);
    // A field whose unit is unknown is not painted and stays due.
    field->machineName = "Other";
    field->bufferDirty = true;
    ValidateFieldPicture(field);
    EXPECT_TRUE(field->bufferDirty);
}

// ---- Block area ----

struct AreaCase
{
    const char *name;
    std::vector<std::pair<double, double>> points;
    double area;
};

// Shoelace: a 4 x 2 rectangle is 8 cm² in either winding; a right triangle with legs 3 and 4 is
// 6; the bow tie (0,0) (2,2) (2,0) (0,2) has two lobes of 1 cm² of opposite sense, so 0; one or
// two points enclose nothing.
const AreaCase kAreas[] = {
    {"Clockwise", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 8.0},
    {"CounterClockwise", {{0, 0}, {0, 2}, {4, 2}, {4, 0}}, 8.0},
    {"Triangle", {{0, 0}, {3, 0}, {0, 4}}, 6.0},
    {"FigureOfEight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0.0},
    {"TwoPoints", {{0, 0}, {3, 3}}, 0.0},
};

TEST_F(RasterTest, BlockAreaIsTheShoelaceArea)
{
    for (const AreaCase &c : kAreas) {
        SCOPED_TRACE(c.name);
        SetBlock(c.points);
        DrawField(field);
        EXPECT_NEAR(field->block->area, c.area, 1e-12);
    }
}

// ---- Blocked percentage ----

TEST_F(RasterTest, OpenFieldIsNotBlocked)
{
    field->block->enable = true;
    DrawField(field);
    EXPECT_FALSE(field->block->enable);
    EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
    EXPECT_FALSE(field->bufferDirty);
}

TEST_F(RasterTest, HalfBlockedFieldIsFiftyPerCentBlocked)
{
    // Open half x from -5 to 0: columns 300..399 white, 400..499 blue over 200 rows, so 20000
    // blue pixels of 0.05 x 0.05 cm = 50 cm² of the 100 cm² opening.
    SetBlock({{-5, -5}, {0, -5}, {0, 5}, {-5, 5}});
    field->block->enable = false;
    DrawField(field);
    EXPECT_TRUE(field->block->enable);
    EXPECT_NEAR(field->block->pctBlocked, 50.0, 0.5);
    EXPECT_NEAR(field->block->area, 50.0, 1e-12);
}

TEST_F(RasterTest, DrawingKeepsTheUsersIrregularFieldChoice)
{
    SetBlock({{-5, -5}, {0, -5}, {0, 5}, {-5, 5}});
    DrawField(field);
    EXPECT_TRUE(field->block->enable); // a polygon appeared
    field->block->enable = false;      // the user turns the irregular field off
    field->X1 = 6.0;                   // a jaw step redraws
    DrawField(field);
    EXPECT_FALSE(field->block->enable);
    SetBlock({{-5, -5}, {0, -5}});
    DrawField(field);
    EXPECT_FALSE(field->block->enable); // no polygon
    field->block->enable = true;
    DrawField(field);
    EXPECT_FALSE(field->block->enable);
    SetBlock({{-5, -5}, {0, -5}, {0, 5}});
    DrawField(field);
    EXPECT_TRUE(field->block->enable); // a polygon appeared again
}

TEST_F(RasterTest, ApertureCoveringTheJawsLeavesNothingBlocked)
{
    SetBlock({{-6, -6}, {6, -6}, {6, 6}, {-6, 6}});
    DrawField(field);
    EXPECT_TRUE(field->block->enable);
    EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
}

struct JawOutlineCase
{
    const char *name;
    double isocenter, maxField; // cm: the unit's isocentre distance and largest field
    int32_t setupMode, fsMode;  // the jaws entered at the isocentre (0) or at the SSD (1)
    double SSD;                 // cm
    double X1, X2, Y1, Y2;      // cm in the entry plane
};

// 800 pixels over the largest field: 20 px/cm on the linac (40 cm), 22.857 px/cm on the cobalt
// unit (35 cm), where a 3 x 3 field's halves are 34.29 -> 34 px each but its width 68.57 -> 69
// px: rounding the width as a whole left the X2 column and the Y1 row blocked under an outline
// on the jaws, 2.9 % of the opening (0.9 % for 10 x 10).
const JawOutlineCase kJawOutlineCases[] = {
    {"Linac10x10SAD", 100, 40, FieldClass::kSetupSAD, 0, 90, 5, 5, 5, 5},
    {"Linac3x17AsymmetricSAD", 100, 40, FieldClass::kSetupSAD, 0, 90, 1.03, 1.98, 8.52, 8.51},
    {"LinacAtSkinSSD90", 100, 40, FieldClass::kSetupSSD, 1, 90, 4.5, 4.5, 6.3, 2.1},
    {"Cobalt3x3SAD", 80, 35, FieldClass::kSetupSAD, 0, 70, 1.5, 1.5, 1.5, 1.5},
    {"Cobalt10x10SAD", 80, 35, FieldClass::kSetupSAD, 0, 70, 5, 5, 5, 5},
    {"Cobalt7x13AsymmetricSAD", 80, 35, FieldClass::kSetupSAD, 0, 70, 2.3, 4.7, 6.1, 6.9},
    {"Cobalt10x10SSD80", 80, 35, FieldClass::kSetupSSD, 0, 80, 5, 5, 5, 5},
    {"Cobalt4x6AtSkinSSD70", 80, 35, FieldClass::kSetupSSD, 1, 70, 2, 2, 3, 3},
    {"Cobalt35x35SSD80", 80, 35, FieldClass::kSetupSSD, 0, 80, 17.5, 17.5, 17.5, 17.5},
};

TEST_F(RasterTest, OutlineEqualToTheJawsBlocksNothing)
{
    for (const JawOutlineCase &c : kJawOutlineCases) {
        SCOPED_TRACE(c.name);
        beam->isocenter = c.isocenter;
        beam->maxFieldWidth = beam->maxFieldLength = c.maxField;
        field->setupMode = c.setupMode;
        field->fsMode = c.fsMode;
        field->SSD = c.SSD;
        field->X1 = c.X1;
        field->X2 = c.X2;
        field->Y1 = c.Y1;
        field->Y2 = c.Y2;
        // The outline as the block editor puts a jaw-sized shape on the jaws (a block file's
        // corners -1 and +1), and as the jaws projected to the isocentre themselves.
        const JawFrame jaws = JawFrameAtIsocenter(field, c.isocenter);
        ASSERT_TRUE(ApplyNormalizedShape(*field->block, jaws, {4, -1, -1, 1, -1, 1, 1, -1, 1}));
        DrawField(field);
        EXPECT_TRUE(field->block->enable);
        EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
        SetBlock(
            {{-jaws.X1, -jaws.Y2}, {jaws.X2, -jaws.Y2}, {jaws.X2, jaws.Y1}, {-jaws.X1, jaws.Y1}});
        DrawField(field);
        EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
        // Each jaw edge is the pixel boundary an outline vertex on it rounds to.
        EXPECT_EQ(field->hLeft + field->hWidth, field->hc + RoundPixel(field->hFactor * jaws.X2));
        EXPECT_EQ(field->vTop + field->vHeight, field->vc + RoundPixel(field->vFactor * jaws.Y1));
        // An outline one pixel inside the X2 jaw blocks that column of vHeight pixels, no more:
        // vHeight pixels of 1 / (hFactor x vFactor) cm² each, over the opening W x L.
        const double pixel = 1.0 / field->hFactor; // cm at the isocentre
        SetBlock({{-jaws.X1, -jaws.Y2},
                  {jaws.X2 - pixel, -jaws.Y2},
                  {jaws.X2 - pixel, jaws.Y1},
                  {-jaws.X1, jaws.Y1}});
        DrawField(field);
        EXPECT_NEAR(field->block->pctBlocked,
                    100.0 * field->vHeight /
                        (field->hFactor * field->vFactor * jaws.Width() * jaws.Length()),
                    1e-9);
    }
}

TEST_F(RasterTest, ClosedJawsGiveNoBlockedPercentage)
{
    SetBlock({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    field->X1 = field->X2 = field->Y1 = field->Y2 = 0.0;
    DrawField(field);
    EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
}

TEST_F(RasterTest, ElectronCutoutIsBlockedRelativeToTheCone)
{
    // Cone 10 x 10 cm inside 12 x 12 cm jaws, cutout 4 x 4 cm: 84 of the cone's 100 cm² are
    // blocked (the rounded corners take about 0.2 cm² off both). Counted over the jaws it would
    // be 128 of 144 cm², 88.9 %.
    beam->modality = 1;
    auto cone = std::make_shared<ConeClass>();
    cone->name = "10x10";
    cone->width = cone->length = 10.0;
    beam->cone = {cone};
    field->modality = 1;
    field->beamName = {"none", "6X", QString()};
    field->coneName = "10x10";
    field->X1 = field->X2 = field->Y1 = field->Y2 = 6.0;
    SetBlock({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    DrawField(field);
    EXPECT_NEAR(field->block->pctBlocked, 84.0, 0.2);
    // Without a cutout nothing of the cone is blocked.
    SetBlock({});
    DrawField(field);
    EXPECT_DOUBLE_EQ(field->block->pctBlocked, 0.0);
}

// ---- Prescription point and rays ----

TEST_F(RasterTest, OpenFieldRaysEndAtTheJawWindow)
{
    DrawField(field);
    EXPECT_EQ(gcx, 400);
    EXPECT_EQ(gcy, 400);
    EXPECT_TRUE(field->xStart);
    for (int i = 0; i < 72; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(field->xcount[size_t(i)], 2.0);
        EXPECT_GT(field->xRadius[size_t(i)], 0.0);
    }
    // Steps of 0.1 cm are 2 pixels: the ray to the right passes column 498 and stops at 500
    // (the window's last column is 499), 5.0 cm from the axis; the ray up stops at row 300.
    EXPECT_NEAR(field->hCrossing[18][1], 5.0, 1e-12);
    EXPECT_NEAR(field->vCrossing[18][1], 0.0, 1e-12);
    EXPECT_NEAR(field->vCrossing[0][1], -5.0, 1e-12);
    EXPECT_NEAR(field->vCrossing[36][1], 5.0, 1e-12);
    EXPECT_NEAR(field->hCrossing[54][1], -5.0, 1e-12);
    // Four rays tie at 5 cm; the lowest wins.
    EXPECT_NEAR(field->minxRadius, 5.0, 1e-12);
    EXPECT_EQ(field->minxIndex, 0);
}

TEST_F(RasterTest, PrescriptionPointUnderABlockIsNotOpen)
{
    // Open only the left half; the axis pixel (column 400) is blue.
    SetBlock({{-5, -5}, {0, -5}, {0, 5}, {-5, 5}});
    DrawField(field);
    EXPECT_FALSE(field->xStart);
    EXPECT_DOUBLE_EQ(field->minxRadius, 1000000.0);
    EXPECT_EQ(field->minxIndex, -1);
    for (int i = 0; i < 72; ++i)
        EXPECT_DOUBLE_EQ(field->xRadius[size_t(i)], -1.0);
    // The ray to the left leaves the block at column 398 (first white pixel; steps of 2 px).
    EXPECT_DOUBLE_EQ(field->xcount[54], 3.0);
    EXPECT_NEAR(field->hCrossing[54][1], -0.1, 1e-12);
}

TEST_F(RasterTest, OffAxisPrescriptionPixelIsRoundedFromTheAxis)
{
    field->axisMode = 1;
    field->RxOffAxisX = 1.0;
    field->RxOffAxisY = 1.0;
    DrawField(field);
    EXPECT_EQ(gcx, 420);
    EXPECT_EQ(gcy, 380);
    // Less than half a pixel off the axis starts on the axis pixel.
    field->RxOffAxisX = 0.02;
    field->RxOffAxisY = 0.0;
    DrawField(field);
    EXPECT_EQ(gcx, 400);
    // axisMode 0 ignores the off-axis values.
    field->axisMode = 0;
    field->RxOffAxisX = 3.0;
    DrawField(field);
    EXPECT_EQ(gcx, 400);
}

TEST_F(RasterTest, ARayKeepsTheStartAndSevenCrossings)
{
    DrawField(field);
    QImage &mask = field->Buffer();
    {
        // Blue stripes 10 px wide every 20 px, right of the axis: ray 18 (2 px steps) meets a
        // change at columns 410, 420, ..., 490, then stops at 500.
        QPainter painter(&mask);
        for (int h = 410; h < 500; h += 20)
            painter.fillRect(QRect(h, 390, 10, 20), gBlockBlueC);
    }
    CastSectorRays(mask, *field, 400, 400, White(), field->xcount, field->hCrossing,
                   field->vCrossing);
    EXPECT_DOUBLE_EQ(field->xcount[18], 8.0);
    for (int j = 1; j <= 7; ++j)
        EXPECT_NEAR(field->hCrossing[18][size_t(j)], 0.5 * j, 1e-12) << j;
    // Column 8 holds the last pixel recorded: the end point at column 500.
    EXPECT_NEAR(field->hCrossing[18][8], 5.0, 1e-12);
}

TEST_F(RasterTest, ZoomIsHeldAtTheLargestZoom)
{
    // Jaws of 5 cm in a 40 cm largest field: 40 / 5 x 0.45 = 3.6.
    EXPECT_NEAR(GetMaxZoom(field), 3.6, 1e-12);
    field->zoom = 4.0;
    field->invZoom = 0.123;
    DrawField(field);
    EXPECT_NEAR(field->zoom, 3.6, 1e-12);
    EXPECT_NEAR(field->invZoom, 1.0 / 3.6, 1e-12);
    field->zoom = 2.0;
    DrawField(field);
    EXPECT_DOUBLE_EQ(field->zoom, 2.0);
    EXPECT_NEAR(field->invZoom, 1.0 / 3.6, 1e-12);
    // Jaws of 2 cm would allow 9: held at 5; jaws of 20 cm give 0.9: raised to 1.
    field->X1 = field->X2 = field->Y1 = field->Y2 = 2.0;
    EXPECT_DOUBLE_EQ(GetMaxZoom(field), 5.0);
    field->X1 = field->X2 = field->Y1 = field->Y2 = 20.0;
    EXPECT_DOUBLE_EQ(GetMaxZoom(field), 1.0);
    // A jaw at 0 sets no limit.
    field->X1 = 0.0;
    field->X2 = field->Y1 = field->Y2 = 5.0;
    EXPECT_NEAR(GetMaxZoom(field), 3.6, 1e-12);
}

// ---- Binding ----

// A beam name the unit lacks is kept and binds no beam: the unit's first beam in its place
// would give a valid-looking MU for an energy nobody chose, and drawing the field would rename it.
TEST_F(RasterTest, BindingFindsTheUnitAndKeepsAMissingBeamName)
{
    unit->altNames = {"U1"};
    field->machineName = "U1";
    field->beamName[0] = "10X";
    ValidateFieldBeam(field);
    EXPECT_EQ(field->pMachine, unit);
    EXPECT_EQ(field->pBeam, nullptr);
    EXPECT_EQ(field->beamName[0], QString("10X"));
    field->bufferDirty = true;
    DrawField(field);
    EXPECT_EQ(field->beamName[0], QString("10X"));
    EXPECT_EQ(field->pBeam, nullptr);

    field->beamName[0] = "6X";
    ValidateFieldBeam(field);
    EXPECT_EQ(field->pBeam, beam);

    field->beamName[0] = "None";
    ValidateFieldBeam(field);
    EXPECT_EQ(field->pMachine, unit);
    EXPECT_EQ(field->pBeam, nullptr);

    field->modality = 2;
    ValidateFieldBeam(field);
    EXPECT_EQ(field->pMachine, nullptr);
    EXPECT_EQ(field->pBeam, nullptr);
}

TEST_F(RasterTest, UnboundFieldIsLeftAsItWas)
{
    field->machineName = "Other";
    field->block->area = 7.0;
    DrawField(field);
    EXPECT_DOUBLE_EQ(field->block->area, 7.0);
    EXPECT_TRUE(field->bufferDirty);
}

// ---- Points and jaws outside the picture ----

TEST_F(RasterTest, JawsBeyondTheLargestFieldReadOnlyInsideThePicture)
{
    // Jaws of 30 cm in a 40 cm largest field: the window runs from column -200 to 999.
    field->X1 = field->X2 = field->Y1 = field->Y2 = 30.0;
    SetBlock({{-30, -30}, {1, -30}, {1, 30}, {-30, 30}});
    DrawField(field);
    EXPECT_EQ(field->hLeft, -200);
    // The picture shows 40 x 40 cm of the 60 x 60 cm opening; the aperture is open up to
    // x = 1 cm (column 420), so the picture's blue part is columns 420..799 by 800 rows:
    // 380 x 800 x 0.0025 = 760 cm² of 3600 cm².
    EXPECT_NEAR(field->block->pctBlocked, 760.0 / 3600.0 * 100.0, 0.1);
    // The ray to the left leaves the picture at column -1 (odd steps: 400 - 2k reaches -2),
    // which reads as outside the field.
    EXPECT_TRUE(field->xStart);
    EXPECT_NEAR(field->hCrossing[54][1], -20.1, 1e-9);
}

TEST_F(RasterTest, PointsFarOutsideThePictureAreOutsideTheField)
{
    field->axisMode = 1;
    field->RxOffAxisX = 1.0e12;
    field->RxOffAxisY = -1.0e12;
    auto point = AddDosePoint(1.0e9, std::nan(""));
    gCalcDosePointRadii = true;
    DrawField(field);
    EXPECT_FALSE(field->xStart);
    for (int i = 0; i < 72; ++i)
        EXPECT_DOUBLE_EQ(field->xcount[size_t(i)], 2.0);
    // The dose point's rays cross in from beyond the jaws; from 10^7 pixels away none meets
    // the field within its 60 cm, so each holds the point alone.
    EXPECT_TRUE(point->underBlock);
    EXPECT_DOUBLE_EQ(point->xCount[0], 1.0);
    EXPECT_FALSE(gCalcDosePointRadii);
}

// A dose point beyond the jaws: its rays cross the outside of the field to the jaw edge, where
// they enter (twice recorded when they enter under the block, so the stretches alternate open
// and blocked from there), then meet the block's edges and leave at the far jaw.
TEST_F(RasterTest, DosePointRaysCrossInFromBeyondTheJaws)
{
    // 8 cm to the right of the 10 x 10 field's axis: pixel 560 of the 20 px per cm mask.
    auto point = AddDosePoint(8.0, 0.0);
    gCalcDosePointRadii = true;
    DrawField(field);
    EXPECT_TRUE(point->underBlock);
    EXPECT_EQ(point->startPixel.rgb(), gPaleGreenC.rgb());
    EXPECT_TRUE(DosePointOutsideField(*point));
    // Ray 54 points to X1 (2 px steps): columns 558, ..., 500 lie outside the window (its
    // border is column 499), 498 is the first inside, so the ray enters at column 500, the jaw
    // edge at 5 cm, and leaves at the far border, column 300 (-5 cm).
    EXPECT_DOUBLE_EQ(point->xCount[54], 3.0);
    EXPECT_NEAR(point->hCrossing[54][0], 8.0, 1e-12);
    EXPECT_NEAR(point->hCrossing[54][1], 5.0, 1e-12);
    EXPECT_NEAR(point->hCrossing[54][2], -5.0, 1e-12);
    // Ray 18 points away from the field: it meets nothing.
    EXPECT_DOUBLE_EQ(point->xCount[18], 1.0);

    // An opening 6 cm wide across the field: the ray enters under the block at 5 cm (recorded
    // twice), meets the opening at 3 cm, the block again at -3 cm, and leaves at -5 cm.
    SetBlock({{-3, -6}, {3, -6}, {3, 6}, {-3, 6}});
    field->block->enable = true;
    gCalcDosePointRadii = true;
    DrawField(field);
    ASSERT_DOUBLE_EQ(point->xCount[54], 6.0);
    EXPECT_NEAR(point->hCrossing[54][1], 5.0, 1e-12);
    EXPECT_NEAR(point->hCrossing[54][2], 5.0, 1e-12);
    // The aperture's fill rounds its edges to the pixels whose centres lie inside.
    EXPECT_NEAR(point->hCrossing[54][3], 3.0, 0.15);
    EXPECT_NEAR(point->hCrossing[54][4], -3.0, 0.15);
    EXPECT_NEAR(point->hCrossing[54][5], -5.0, 1e-12);
    // The prescription point's rays are those of a start inside, unchanged.
    EXPECT_TRUE(field->xStart);
    EXPECT_DOUBLE_EQ(field->xcount[54], 3.0);
}

TEST_F(RasterTest, DosePointRaysAreCastOnlyOnRequest)
{
    auto point = AddDosePoint(0.0, 2.0);
    gCalcDosePointRadii = false;
    DrawField(field);
    // The pixel follows the mask at every drawing: 2 cm above the axis is row 360.
    EXPECT_EQ(point->h, 400);
    EXPECT_EQ(point->v, 360);
    EXPECT_FALSE(point->underBlock);
    EXPECT_DOUBLE_EQ(point->xCount[0], 0.0);
    gCalcDosePointRadii = true;
    DrawField(field);
    EXPECT_FALSE(gCalcDosePointRadii);
    EXPECT_DOUBLE_EQ(point->xCount[0], 2.0);
    EXPECT_NEAR(point->vCrossing[0][0], -2.0, 1e-12);
    // Straight up from row 360: stops at row 300, 3 cm away.
    EXPECT_NEAR(point->vCrossing[0][1], -5.0, 1e-12);
}

TEST_F(RasterTest, EnsureRasterCurrentRedrawsOnlyADirtyField)
{
    auto point = AddDosePoint(1.0, 1.0);
    field->bufferDirty = false;
    EnsureFieldRasterCurrent(field);
    EXPECT_DOUBLE_EQ(field->xcount[0], 0.0);
    field->bufferDirty = true;
    EnsureFieldRasterCurrent(field);
    EXPECT_FALSE(field->bufferDirty);
    EXPECT_DOUBLE_EQ(field->xcount[0], 2.0);
    EXPECT_DOUBLE_EQ(point->xCount[0], 2.0);
}

} // namespace

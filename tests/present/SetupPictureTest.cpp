// The set-up picture probed at chosen pixels: which way the head points for each gantry scale
// and angle, on which side each wedge's thick end lies, and when nothing but the unit is drawn.
//
// Geometry of the 80 x 80 picture (pixels, y downward; fractions dropped when a corner becomes a
// pixel): centre (40, 40); stand height 56, width 25.2, left 27.4 -> 27, top 12; arm L = 50.4,
// A = 20.16; head depth 12.6, tip depth 5.04, so the head's tip lies 25.2 - 12.6 - 5.04 = 7.56
// from the centre; step = round(2.016) = 2, bevel = round(2.04) = 2, so the tip's edge runs
// from -10.08 + 4 = -6.08 to +6.08 across the arm. Couch: left 31.936 -> 31, top 48.4 -> 48.
// The tip's medium-grey edge therefore crosses the probe (40, 32) when the head points up
// (40 - 7.56 = 32.44), (40, 47) down (47.56), (47, 40) right and (32, 40) left; each probe lies
// inside the arm or the stand (unit colour) for every other direction.

#include "present/SetupPicture.h"

#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor kUnit(0, 128, 255);

class SetupPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        beam = std::make_shared<BeamClass>();
        beam->Init();
        beam->unitColor = kUnit;
        beam->gantryConfig = 1;
        // One-letter labels keep the bold label over the centre narrow.
        beam->wedgeX1name = QStringLiteral("a");
        beam->wedgeX2name = QStringLiteral("b");
        beam->wedgeY1name = QStringLiteral("c");
        beam->wedgeY2name = QStringLiteral("d");
        auto wedge = std::make_shared<ModifierClass>();
        wedge->name = QStringLiteral("W60");
        wedge->type = ModifierClass::kWedge;
        wedge->wedgeAngle = 60.0;
        wedge->maxFieldWidth = 20.0;
        wedge->index = 0;
        beam->modifiers = {wedge};
        beam->EDWName = QStringLiteral("EDW");
        gVarianEDW = std::make_shared<VarianEDWClass>();
        gVarianEDW->Init();
        gVarianEDW->name = QStringLiteral("EDW");
        field = std::make_shared<FieldClass>();
        field->wedgeName = QStringLiteral("none");
    }
    void TearDown() override { gVarianEDW.reset(); }

    QImage Draw(int32_t modality = FieldClass::kModalityPhoton)
    {
        QImage picture(kSetupPictureSide, kSetupPictureSide, QImage::Format_RGB32);
        picture.fill(Qt::red);
        DrawSetupPicture(picture, beam, field, modality);
        return picture;
    }

    // Dark pixels of the angle text in the top right corner, above the stand.
    static int AngleTextPixels(const QImage &picture)
    {
        int dark = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 56; x < 80; ++x)
                dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    }

    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<FieldClass> field;
};

TEST(SetupPicturePoints, SetAndTurnAPointInPlace)
{
    Point2D p;
    SetPoint2D(p, 1.5, -2.0);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, -2.0);
    struct Case
    {
        double s, c, x, y;
    };
    // Clockwise on the picture (y upward): a quarter turn takes (2, 3) to (3, -2).
    const Case cases[] = {{0, 1, 2, 3}, {1, 0, 3, -2}, {0, -1, -2, -3}, {-1, 0, -3, 2}};
    for (const Case &k : cases) {
        SetPoint2D(p, 2.0, 3.0);
        RotatePoint2D(p, k.s, k.c);
        EXPECT_DOUBLE_EQ(p.x, k.x) << "s " << k.s << " c " << k.c;
        EXPECT_DOUBLE_EQ(p.y, k.y) << "s " << k.s << " c " << k.c;
    }
}

TEST(SetupPicturePoints, TurningAngleFollowsTheGantryScale)
{
    struct Case
    {
        int32_t convention;
        int64_t gantry, angle;
    };
    const Case cases[] = {
        {1, 0, 0},     {1, 90, 90},  {1, 270, 270}, {0, 0, 180},  {0, 180, 0},   {0, 90, 90},
        {0, 270, 270}, {0, 450, 90}, {2, 0, 180},   {-1, 180, 0}, {0, -90, 270}, // 180 + 90 = 270
    };
    for (const Case &k : cases)
        EXPECT_EQ(SetupPictureAngle(k.convention, k.gantry), k.angle)
            << "convention " << k.convention << " gantry " << k.gantry;
}

TEST_F(SetupPicture, HeadPointsWhereTheGantryScaleTurnsIt)
{
    enum Direction { Up, Down, Right, Left };
    const QPoint tips[] = {{40, 32}, {40, 47}, {47, 40}, {32, 40}};
    const char *names[] = {"up", "down", "right", "left"};
    struct Case
    {
        int32_t convention;
        int32_t gantry;
        Direction head;
    };
    const Case cases[] = {
        {1, 0, Up},      {1, 90, Right},  {1, 180, Down}, {1, 270, Left},
        {0, 0, Down},    {0, 90, Right},  {0, 180, Up},   {0, 270, Left},
        {1, 450, Right}, {0, 450, Right}, {2, 0, Down},   {-1, 180, Up},
    };
    for (const Case &k : cases) {
        beam->gantryConfig = k.convention;
        field->gantryAngle = k.gantry;
        const QImage picture = Draw();
        for (int d = Up; d <= Left; ++d) {
            const QColor seen = picture.pixelColor(tips[d]);
            if (d == k.head)
                EXPECT_EQ(seen, gMediumGrayC) << "convention " << k.convention << " gantry "
                                              << k.gantry << ": head " << names[d];
            else
                EXPECT_EQ(seen, kUnit) << "convention " << k.convention << " gantry " << k.gantry
                                       << ": probe " << names[d];
        }
    }
}

TEST_F(SetupPicture, StandAndCouchDoNotTurn)
{
    for (int gantry : {0, 90, 180, 270}) {
        field->gantryAngle = gantry;
        const QImage picture = Draw();
        EXPECT_EQ(picture.pixelColor(40, 60), gCouchC) << gantry;
        EXPECT_EQ(picture.pixelColor(31, 55), gDarkGrayC) << "couch's left edge, gantry " << gantry;
        EXPECT_EQ(picture.pixelColor(27, 64), gMediumGrayC) << "stand's left edge, " << gantry;
        EXPECT_EQ(picture.pixelColor(28, 64), kUnit) << "inside the stand, " << gantry;
        EXPECT_EQ(picture.pixelColor(5, 5), gWhiteC) << gantry;
    }
}

// A 60-degree wedge on the 80-pixel picture: a = 20, b = 20 x tan 30 = 11.547. Before turning,
// X1's triangle is (20, 51.547), (20, 28.453), (60, 28.453): thick end on the left, flat face on
// top; X2's is its mirror image; Y1 and Y2 the rectangle x 20..60, y 28.453..51.547.
// Probes at (22, 45) and (58, 45) lie outside the stand (x 27..52), so they are white unless
// the wedge covers them; at x = 22 the hypotenuse of X1 is at y 50.39, at x = 58 at 29.61.
TEST_F(SetupPicture, PhysicalWedgeThickEndLiesOnItsSide)
{
    const QColor brass31 = gBrassC[31];
    struct Case
    {
        int32_t convention, gantry, orientation;
        QPoint thick, thin; // a pixel inside the wedge near its thick end; the mirror pixel
        QColor fill;
        QColor atThin;
    };
    const Case cases[] = {
        {1, 0, FieldClass::kWedgeHeelX1, {22, 45}, {58, 45}, gPaleBrassC, gWhiteC},
        {1, 0, FieldClass::kWedgeHeelX2, {58, 45}, {22, 45}, gPaleBrassC, gWhiteC},
        {1, 0, FieldClass::kWedgeHeelY1, {22, 45}, {58, 45}, brass31, brass31},
        {1, 0, FieldClass::kWedgeHeelY2, {22, 45}, {58, 45}, gPaleBrassC, gPaleBrassC},
        // The Varian scale at gantry 180 draws what the IEC scale draws at 0.
        {0, 180, FieldClass::kWedgeHeelX1, {22, 45}, {58, 45}, gPaleBrassC, gWhiteC},
        // Varian 0 (turned 180): (60, 28.453), (60, 51.547), (20, 51.547), thick end right,
        // flat face below; at x = 22 the hypotenuse is at 50.39, at x = 58 at 29.61.
        {0, 0, FieldClass::kWedgeHeelX1, {58, 35}, {22, 35}, gPaleBrassC, gWhiteC},
        // IEC 270, X2: (51.547, 20), (28.453, 20), (28.453, 60): thick end along the top.
        // At y = 22 the triangle spans x 28.45..50.39; at y = 58 only 28.45..29.6, so (45, 58)
        // shows the couch.
        {1, 270, FieldClass::kWedgeHeelX2, {45, 22}, {45, 58}, gPaleBrassC, gCouchC},
    };
    field->wedgeName = QStringLiteral("W60");
    for (const Case &k : cases) {
        beam->gantryConfig = k.convention;
        field->gantryAngle = k.gantry;
        field->wedgeOrientation = k.orientation;
        const QImage picture = Draw();
        EXPECT_EQ(picture.pixelColor(k.thick), k.fill)
            << "orientation " << k.orientation << " gantry " << k.gantry;
        EXPECT_EQ(picture.pixelColor(k.thin), k.atThin)
            << "orientation " << k.orientation << " gantry " << k.gantry;
        EXPECT_GT(AngleTextPixels(picture), 0) << "the angle 60 in the top right corner";
    }
    // IEC 0, X1: the flat face on row 28 (28.453), outlined black, brass below it.
    beam->gantryConfig = 1;
    field->gantryAngle = 0;
    field->wedgeOrientation = FieldClass::kWedgeHeelX1;
    const QImage picture = Draw();
    EXPECT_EQ(picture.pixelColor(22, 27), gWhiteC);
    EXPECT_EQ(picture.pixelColor(22, 28), gBlackC);
    EXPECT_EQ(picture.pixelColor(22, 30), gPaleBrassC);
}

// The dynamic wedge at 60 degrees: w = 20, h = 11.547; orientation 2 has its thick end at
// x = -w (left at IEC 0), orientation 3 at +w.
TEST_F(SetupPicture, DynamicWedgeThickEndTowardsItsJaw)
{
    field->wedgeName = QStringLiteral("edw"); // the dynamic wedge's name matches in any case
    field->EDWAngle = QStringLiteral("60");
    struct Case
    {
        int32_t gantry, orientation;
        QPoint thick, thin;
    };
    const Case cases[] = {
        {0, FieldClass::kWedgeHeelY1, {22, 45}, {58, 45}},
        {0, FieldClass::kWedgeHeelY2, {58, 45}, {22, 45}},
        // IEC 90, Y1: (28.453, 20), (51.547, 20), (51.547, 60): the flat face on the right.
        // At x = 50 the triangle spans y 20..57.3; at x = 30 only y 20..22.7.
        {90, FieldClass::kWedgeHeelY1, {50, 56}, {30, 56}},
    };
    for (const Case &k : cases) {
        field->gantryAngle = k.gantry;
        field->wedgeOrientation = k.orientation;
        const QImage picture = Draw();
        EXPECT_EQ(picture.pixelColor(k.thick), gPaleBrassC)
            << "orientation " << k.orientation << " gantry " << k.gantry;
        EXPECT_NE(picture.pixelColor(k.thin), gPaleBrassC)
            << "orientation " << k.orientation << " gantry " << k.gantry;
        EXPECT_GT(AngleTextPixels(picture), 0);
    }
}

// Only the unit, and no angle text, whenever the wedge cannot be drawn as a whole.
TEST_F(SetupPicture, UnitAloneWhenTheWedgeIsNotComplete)
{
    struct Case
    {
        const char *what;
        QString wedgeName, EDWAngle, beamEDW;
        int32_t orientation, modality;
    };
    const Case cases[] = {
        {"none in capitals", "NONE", "60", "EDW", FieldClass::kWedgeHeelX1, 0},
        {"physical wedge name in another case", "w60", "60", "EDW", FieldClass::kWedgeHeelX1, 0},
        {"a wedge the beam lacks", "W45", "60", "EDW", FieldClass::kWedgeHeelX1, 0},
        {"electrons", "W60", "60", "EDW", FieldClass::kWedgeHeelX1, 1},
        {"dynamic wedge along X", "EDW", "60", "EDW", FieldClass::kWedgeHeelX2, 0},
        {"dynamic wedge angle empty", "EDW", "", "EDW", FieldClass::kWedgeHeelY1, 0},
        {"dynamic wedge angle a word", "EDW", "steep", "EDW", FieldClass::kWedgeHeelY1, 0},
        {"dynamic wedge angle 0", "EDW", "0", "EDW", FieldClass::kWedgeHeelY1, 0},
        {"dynamic wedge angle negative", "EDW", "-15", "EDW", FieldClass::kWedgeHeelY1, 0},
        {"beam without the dynamic wedge", "EDW", "60", "", FieldClass::kWedgeHeelY1, 0},
    };
    for (const Case &k : cases) {
        field->wedgeName = k.wedgeName;
        field->EDWAngle = k.EDWAngle;
        field->wedgeOrientation = k.orientation;
        field->modality = k.modality;
        beam->EDWName = k.beamEDW;
        const QImage picture = Draw(k.modality);
        EXPECT_EQ(picture.pixelColor(22, 45), gWhiteC) << k.what;
        EXPECT_EQ(picture.pixelColor(58, 45), gWhiteC) << k.what;
        EXPECT_EQ(AngleTextPixels(picture), 0) << k.what;
        EXPECT_EQ(picture.pixelColor(40, 32), gMediumGrayC) << k.what << ": the unit is drawn";
    }
}

TEST_F(SetupPicture, WithoutBeamFieldOrModalityOnlyWhite)
{
    const QImage white = [] {
        QImage image(kSetupPictureSide, kSetupPictureSide, QImage::Format_RGB32);
        image.fill(gWhiteC);
        return image;
    }();
    EXPECT_EQ(Draw(2), white);
    field.reset();
    EXPECT_EQ(Draw(), white);
    beam.reset();
    field = std::make_shared<FieldClass>();
    EXPECT_EQ(Draw(), white);
}

// The main window's picture is redrawn only on request.
TEST_F(SetupPicture, MainWindowPictureRedrawnOnlyWhenRequested)
{
    auto setup = std::make_shared<SetupClass>();
    setup->pBeam = beam;
    setup->pField = field;
    gMachinePictureDirty = true;
    DrawLinacPicture(setup, 0);
    EXPECT_FALSE(gMachinePictureDirty);
    ASSERT_TRUE(gMachinePicture);
    EXPECT_EQ(gMachinePicture->pixelColor(40, 32), gMediumGrayC); // head up, IEC 0
    field->gantryAngle = 180;
    DrawLinacPicture(setup, 0);
    EXPECT_EQ(gMachinePicture->pixelColor(40, 32), gMediumGrayC) << "no request, no redraw";
    gMachinePictureDirty = true;
    DrawLinacPicture(setup, 0);
    EXPECT_EQ(gMachinePicture->pixelColor(40, 47), gMediumGrayC) << "head down at 180";
    EXPECT_EQ(gMachinePicture->pixelColor(40, 32), kUnit);
}

} // namespace

#include "ui/isodose/IsodosePicture.h"

#include "core/Colors.h"
#include "core/Globals.h"
#include "document/FieldClass.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/FieldMask.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A coarse beam's-eye-view matrix (41 x 41 nodes, X and Y -20..20 cm) with dose(X, Y) cGy,
// valid, MaxDose 100.
std::shared_ptr<FieldClass> BEVField(const std::function<double(double, double)> &dose)
{
    auto field = std::make_shared<FieldClass>();
    field->plotMode = kPlotBEV;
    SetDoseMatrixAxes(*field, kPlotBEV, false);
    for (int32_t i = 0; i <= field->matrixH; ++i)
        for (int32_t j = 0; j <= field->matrixV; ++j)
            field->DoseMatrix[size_t(i)][size_t(j)] =
                dose(field->XMatrix[size_t(i)], field->YMatrix[size_t(j)]);
    field->MaxDose = 100.0;
    field->DoseMatrixValid = true;
    return field;
}

IsodoseLevels OnlyLevel0(double value, const QColor &colour)
{
    IsodoseLevels levels;
    levels[0] = {value, true, colour};
    for (size_t k = 1; k < levels.size(); ++k)
        levels[k] = {0.3, false, gBlackC};
    return levels;
}

QRgb At(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

TEST(IsodosePicture, WashAndGridAtInteriorPixels)
{
    InitGlobals();
    QImage picture(400, 400, QImage::Format_RGB32);
    // Every node at half the maximum: grey Int(0.5 x 255) = 127 wherever no grid line lies.
    const auto field = BEVField([](double, double) { return 50.0; });
    DrawIsodosePicture(picture, field, OnlyLevel0(0.3, gRedC), {true, true, true});
    EXPECT_EQ(At(picture, 203, 207), qRgb(127, 127, 127));
    // s = 10 pixels per cm, grid centre (200, 200): centre lines and every 5 cm major (224),
    // the other cm lines minor (240).
    EXPECT_EQ(At(picture, 200, 207), gMajorLine.rgb());
    EXPECT_EQ(At(picture, 203, 200), gMajorLine.rgb());
    EXPECT_EQ(At(picture, 250, 207), gMajorLine.rgb());
    EXPECT_EQ(At(picture, 203, 350), gMajorLine.rgb());
    EXPECT_EQ(At(picture, 210, 207), gMinorLine.rgb());
    // Row 380 (18 cm below the centre), above the scale's labels along the bottom edge.
    EXPECT_EQ(At(picture, 203, 380), gMinorLine.rgb());
    // Grid lines other than the centre lines begin at pixel 1: row 0 of column 210 is wash.
    EXPECT_EQ(At(picture, 210, 0), qRgb(127, 127, 127));
    EXPECT_EQ(At(picture, 200, 0), gMajorLine.rgb());
    // The 30 % line (30 cGy) lies below every node: no line is drawn anywhere.
    EXPECT_EQ(At(picture, 205, 205), qRgb(127, 127, 127));
}

TEST(IsodosePicture, LevelLineFollowsTheDose)
{
    InitGlobals();
    QImage picture(400, 400, QImage::Format_RGB32);
    // Dose 50 + 2.5 X: the 50 % level (50 cGy) runs along X = 0, column 200 + Int(0 x 10).
    const auto field = BEVField([](double x, double) { return 50.0 + 2.5 * x; });
    DrawIsodosePicture(picture, field, OnlyLevel0(0.5, gRedC), {false, false, true});
    EXPECT_EQ(At(picture, 200, 150), gRedC.rgb());
    EXPECT_EQ(At(picture, 200, 250), gRedC.rgb());
    EXPECT_EQ(At(picture, 201, 150), gWhiteC.rgb());
    EXPECT_EQ(At(picture, 199, 150), gWhiteC.rgb());
    // The 75 % level (75 cGy) at X = 10 cm, column 300.
    DrawIsodosePicture(picture, field, OnlyLevel0(0.75, gBlueC), {false, false, true});
    EXPECT_EQ(At(picture, 300, 120), gBlueC.rgb());
    EXPECT_EQ(At(picture, 200, 120), gWhiteC.rgb());
}

TEST(IsodosePicture, InvalidMatrixOrNoFieldDrawsNoDose)
{
    InitGlobals();
    QImage picture(400, 400, QImage::Format_RGB32);
    auto field = BEVField([](double x, double) { return 50.0 + 2.5 * x; });
    field->DoseMatrixValid = false;
    DrawIsodosePicture(picture, field, OnlyLevel0(0.5, gRedC), {true, true, true});
    // The grid stays; neither wash nor line.
    EXPECT_EQ(At(picture, 203, 207), gWhiteC.rgb());
    EXPECT_EQ(At(picture, 200, 150), gMajorLine.rgb());
    EXPECT_EQ(At(picture, 210, 157), gMinorLine.rgb());
    DrawIsodosePicture(picture, nullptr, OnlyLevel0(0.5, gRedC), {true, true, true});
    EXPECT_EQ(At(picture, 200, 150), gWhiteC.rgb());
    // Depth planes: origin at (200, 0), depth 0 on the top row.
    EXPECT_EQ(IsodoseOrigin(kPlotCrossPlane, 400, 400), QPoint(200, 0));
    EXPECT_EQ(IsodoseOrigin(kPlotInPlane, 400, 400), QPoint(200, 0));
    EXPECT_EQ(IsodoseOrigin(kPlotBEV, 400, 400), QPoint(200, 200));
    EXPECT_EQ(IsodoseOrigin(7, 400, 400), QPoint(0, 0));
}

// The edge rule read pixel by pixel, as it is stated: an open pixel with a neighbour on one of
// its four sides that is not open (beyond the picture reads as outside the field).
std::vector<QPoint> EdgesByTheRule(const QImage &mask)
{
    const uint32_t open = gWhiteC.rgb();
    std::vector<QPoint> edges;
    for (int v = 0; v < mask.height(); ++v)
        for (int h = 0; h < mask.width(); ++h)
            if (MaskPixel(mask, h, v) == open &&
                (MaskPixel(mask, h - 1, v) != open || MaskPixel(mask, h + 1, v) != open ||
                 MaskPixel(mask, h, v - 1) != open || MaskPixel(mask, h, v + 1) != open))
                edges.emplace_back(h, v);
    return edges;
}

// A mask of `width` x `height` pixels outside the field, with what `paint` draws on it.
QImage Mask(int width, int height, const std::function<void(QPainter &)> &paint,
            QImage::Format format = QImage::Format_RGB32)
{
    QImage mask(width, height, format);
    mask.fill(gPaleGreenC);
    QPainter g(&mask);
    g.setPen(Qt::NoPen);
    paint(g);
    return mask;
}

// The field's edges found row by row (rows equal to their neighbours share their edges) are
// exactly those of the rule, in the same order, whatever the shape: a blocked field, shapes
// against the picture's borders, single pixels and lines, every pixel open, none open, a noisy
// mask, another pixel format, and pictures of one row, one column or no pixel at all.
TEST(IsodosePicture, FieldEdgesAreThoseOfTheFourNeighbourRule)
{
    InitGlobals();
    auto open = [](QPainter &g, QRect r) { g.fillRect(r, gWhiteC); };
    auto blocked = [](QPainter &g, QRect r) { g.fillRect(r, gBlockBlueC); };
    QImage noisy(97, 61, QImage::Format_RGB32);
    QRandomGenerator random(37);
    for (int v = 0; v < noisy.height(); ++v)
        for (int h = 0; h < noisy.width(); ++h)
            noisy.setPixel(h, v, random.bounded(3) == 0 ? gPaleGreenC.rgb() : gWhiteC.rgb());
    const struct
    {
        const char *what;
        QImage mask;
    } cases[] = {
        {"a blocked field", Mask(200, 160,
                                 [&](QPainter &g) {
                                     blocked(g, QRect(40, 30, 120, 100));
                                     open(g, QRect(40, 30, 120, 100));
                                     blocked(g, QRect(110, 30, 50, 45));
                                 })},
        {"against every border", Mask(50, 40, [&](QPainter &g) { open(g, QRect(0, 0, 50, 40)); })},
        {"against the left and top",
         Mask(50, 40, [&](QPainter &g) { open(g, QRect(0, 0, 20, 10)); })},
        {"against the right and bottom",
         Mask(50, 40, [&](QPainter &g) { open(g, QRect(30, 25, 20, 15)); })},
        {"one pixel", Mask(9, 9, [&](QPainter &g) { open(g, QRect(4, 4, 1, 1)); })},
        {"a line one pixel high", Mask(30, 9, [&](QPainter &g) { open(g, QRect(2, 4, 20, 1)); })},
        {"a column one pixel wide", Mask(9, 30, [&](QPainter &g) { open(g, QRect(4, 2, 1, 20)); })},
        {"two fields on one row", Mask(60, 30,
                                       [&](QPainter &g) {
                                           open(g, QRect(5, 5, 10, 20));
                                           open(g, QRect(30, 5, 25, 20));
                                       })},
        {"a ring", Mask(60, 60,
                        [&](QPainter &g) {
                            open(g, QRect(10, 10, 40, 40));
                            blocked(g, QRect(20, 20, 20, 20));
                        })},
        {"nothing open", Mask(20, 20, [](QPainter &) {})},
        {"noise", noisy},
        {"32-bit ARGB",
         Mask(
             40, 30, [&](QPainter &g) { open(g, QRect(5, 5, 20, 10)); }, QImage::Format_ARGB32)},
        {"one row", Mask(40, 1, [&](QPainter &g) { open(g, QRect(3, 0, 30, 1)); })},
        {"one column", Mask(1, 40, [&](QPainter &g) { open(g, QRect(0, 3, 1, 30)); })},
        {"one open pixel alone", Mask(1, 1, [&](QPainter &g) { open(g, QRect(0, 0, 1, 1)); })},
        {"no pixel", QImage()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QPoint> expected = EdgesByTheRule(c.mask);
        EXPECT_EQ(MaskEdgePixels(c.mask), expected);
    }
    // The cases are not empty by accident: the blocked field has edges along its jaws and its
    // block, and every pixel of a fully open picture's border is an edge (2 x 50 + 2 x 38).
    EXPECT_GT(EdgesByTheRule(cases[0].mask).size(), size_t(400));
    EXPECT_EQ(EdgesByTheRule(cases[1].mask).size(), size_t(176));
}

// Two pictures drawn from equal inputs are the same picture; every input the picture shows
// makes the inputs differ when it changes, so a changed field is never taken for the one drawn.
TEST(IsodosePicture, InputsFollowEverythingThePictureShows)
{
    InitGlobals();
    QImage picture(400, 400, QImage::Format_RGB32);
    const IsodoseLevels levels = OnlyLevel0(0.5, gRedC);
    const IsodoseDisplay display{true, true, true, 100.0};
    auto field = BEVField([](double x, double) { return 50.0 + 2.5 * x; });
    field->buffer = std::make_shared<QImage>(
        Mask(80, 80, [](QPainter &g) { g.fillRect(QRect(20, 20, 40, 40), gWhiteC); }));
    field->hc = field->vc = 40;
    field->hFactor = field->vFactor = 2.0;
    field->SSD = 90.0;

    const IsodosePictureInputs drawn = IsodosePictureInputsOf(picture, field, levels, display);
    DrawIsodosePicture(picture, field, levels, display);
    const QImage first = picture.copy();
    EXPECT_EQ(IsodosePictureInputsOf(picture, field, levels, display), drawn);
    DrawIsodosePicture(picture, field, levels, display);
    EXPECT_EQ(picture, first);

    const struct
    {
        const char *what;
        std::function<void(FieldClass &, IsodoseLevels &, IsodoseDisplay &)> change;
    } changes[] = {
        {"a pixel of the mask",
         [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.buffer->setPixel(30, 30, 0); }},
        {"a new mask",
         [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) {
             f.buffer = std::make_shared<QImage>(f.buffer->copy());
         }},
        {"the plane", [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.plotMode = 0; }},
        {"the matrix's validity",
         [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.DoseMatrixValid = false; }},
        {"a dose of the matrix",
         [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.DoseMatrix[3][4] += 1.0; }},
        {"MaxDose", [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.MaxDose = 90.0; }},
        {"the central axis' pixel",
         [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.hc = 41; }},
        {"the mask's scale",
         [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.vFactor = 2.5; }},
        {"the SSD", [](FieldClass &f, IsodoseLevels &, IsodoseDisplay &) { f.SSD = 95.0; }},
        {"a level's value",
         [](FieldClass &, IsodoseLevels &l, IsodoseDisplay &) { l[0].value = 0.6; }},
        {"a level's colour",
         [](FieldClass &, IsodoseLevels &l, IsodoseDisplay &) { l[0].colour = gBlueC; }},
        {"a level switched on",
         [](FieldClass &, IsodoseLevels &l, IsodoseDisplay &) { l[5].enable = true; }},
        {"the grid switch",
         [](FieldClass &, IsodoseLevels &, IsodoseDisplay &d) { d.grid = false; }},
        {"the isocentre",
         [](FieldClass &, IsodoseLevels &, IsodoseDisplay &d) { d.isocentre = 80.0; }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        auto changed = std::make_shared<FieldClass>(*field);
        changed->buffer = std::make_shared<QImage>(*field->buffer);
        IsodoseLevels changedLevels = levels;
        IsodoseDisplay changedDisplay = display;
        const IsodosePictureInputs before =
            IsodosePictureInputsOf(picture, changed, changedLevels, changedDisplay);
        c.change(*changed, changedLevels, changedDisplay);
        EXPECT_NE(IsodosePictureInputsOf(picture, changed, changedLevels, changedDisplay), before);
    }
    EXPECT_NE(IsodosePictureInputsOf(picture, nullptr, levels, display), drawn);
}

} // namespace

#include "ui/isodose/IsodosePicture.h"

#include "core/Colors.h"
#include "core/Globals.h"
#include "document/FieldClass.h"
#include "dosimetry/DoseMatrix.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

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

} // namespace

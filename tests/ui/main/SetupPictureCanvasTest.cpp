// The main window's set-up picture follows the gantry and the wedge chosen in the window. The
// sample 6 MV beam uses the IEC gantry scale; on the 80-pixel picture the head's tip edge crosses
// (40, 32) when the head points up and x = 47 (y 33 .. 46) when it points right; the 30-degree
// wedge, heel X1, turned a quarter clockwise covers (44, 24) (see the set-up picture's tests).

#include "support/MainWindowWorld.h"

#include "core/Colors.h"
#include "core/PatientState.h"
#include "ui/kit/Canvas.h"

#include <QImage>

using namespace gestures;

namespace {

class SetupPictureCanvas : public MainWindowTest
{
protected:
    QImage Shown() { return window->LinacCanvas()->grab().toImage(); }
};

TEST_F(SetupPictureCanvas, FollowsTheGantryAndTheWedgeChosenInTheWindow)
{
    ASSERT_EQ(window->LinacCanvas()->size(), QSize(80, 80));
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
    EXPECT_EQ(Shown().pixelColor(40, 32), gMediumGrayC) << "head up at gantry 0";

    Type(window->PGantryField(), QStringLiteral("90"));
    ASSERT_EQ(Field().gantryAngle, 90);
    QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(47, 44), gMediumGrayC) << "head to the right at gantry 90";
    EXPECT_NE(shown.pixelColor(40, 32), gMediumGrayC);

    ChooseRow(window->PWedgeMenu(), QStringLiteral("W30"));
    ASSERT_EQ(Field().wedgeOrientation, FieldClass::kWedgeHeelX1);
    shown = Shown();
    EXPECT_EQ(shown.pixelColor(44, 24), gPaleBrassC) << "the wedge's thick end along the top";
    EXPECT_EQ(shown.pixelColor(47, 44), gMediumGrayC);
}

// The clinic's picture of the unit (linac.png in the sample data's pictures folder) fills the
// unit picture beside the energy menu; a picture name that finds no file leaves the canvas as the
// window is behind it.
TEST_F(SetupPictureCanvas, UnitPictureShowsTheClinicsPictureOfTheUnit)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
    ASSERT_EQ(gSetup->pBeam->machinePictureName, QStringLiteral("linac.png"));
    const QImage withPicture = window->PEnergyPicture()->grab().toImage();
    gSetup->pBeam->machinePictureName = QStringLiteral("no such picture.png");
    const QImage without = window->PEnergyPicture()->grab().toImage();
    ASSERT_EQ(withPicture.size(), QSize(70, 50));
    int differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 70; ++x)
            differing += withPicture.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100);
}

} // namespace

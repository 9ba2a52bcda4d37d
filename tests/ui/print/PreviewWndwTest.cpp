// The print preview: its bottom row follows the window's size, the sheet fills the room
// between the two bands, the zoom slider is held at the largest zoom at which the jaws stay in
// the diagram, and its field pop-up chooses the main window's field.

#include "core/Colors.h"
#include "core/PatientState.h"
#include "dosimetry/FieldBinding.h"
#include "printing/PrintingTestSupport.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/PushButton.h"

#include <QAction>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

using namespace gestures;

namespace {

TEST_F(PrintingAtWork, PreviewButtonsFollowTheWindowSizeAndTheSheetFillsTheMiddle)
{
    SetUpOpenField(QStringLiteral("10"));
    PreviewWndw *preview = PreviewWndw::Instance();
    preview->show();
    QApplication::processEvents();
    struct Case
    {
        int width, height; // content area, pixels
        int buttonsTop;    // height - 36
        int closeLeft;     // width - 80 - 16
    };
    const Case cases[] = {{700, 500, 464, 604}, {541, 600, 564, 445}, {300, 200, 164, 204}};
    for (const Case &c : cases) {
        const int menu = preview->height() - preview->Content()->height();
        preview->resize(c.width, c.height + menu);
        QApplication::processEvents();
        ASSERT_EQ(preview->Content()->size(), QSize(c.width, c.height));
        for (PushButton *button : {preview->PageSetupBtn(), preview->PrintBtn(),
                                   preview->PrintAllBtn(), preview->CloseBtn()})
            EXPECT_EQ(button->y(), c.buttonsTop) << c.width << " x " << c.height;
        EXPECT_EQ(preview->CloseBtn()->x(), c.closeLeft);
        EXPECT_EQ(preview->PageSetupBtn()->x(), 16);
        EXPECT_EQ(preview->PrintAllBtn()->x(), 220);
        // The sheet's white page covers (0, 52, width, height - 104) and nothing of the bands.
        const QImage shown = preview->Content()->grab().toImage();
        const int x = c.width - 3;
        EXPECT_EQ(shown.pixelColor(x, 52), gWhiteC);
        EXPECT_NE(shown.pixelColor(x, 51), gWhiteC);
        EXPECT_EQ(shown.pixelColor(x, c.height - 53), gWhiteC);
        EXPECT_NE(shown.pixelColor(x, c.height - 52), gWhiteC);
    }
}

// Jaws 7.6 cm each way on the 40 cm linac: the largest fitting zoom is 0.45 x 40 / 7.6 =
// 2.368; the Y jaws (5 cm) would allow 3.6.
TEST_F(PrintingAtWork, ZoomSliderIsHeldAtTheLargestFittingZoom)
{
    SetUpOpenField(QStringLiteral("15.2"));
    ASSERT_DOUBLE_EQ(Field().X1, 7.6);
    PreviewWndw *preview = PreviewWndw::Instance();
    preview->show();
    ASSERT_NEAR(GetMaxZoom(gSetup->pField), 18.0 / 7.6, 1e-12);
    struct Case
    {
        int slider;
        double zoom;
        int shown;
    };
    const Case cases[] = {
        {50, 18.0 / 7.6, 23}, // capped: the knob jumps back to int(23.68)
        {20, 2.0, 20},        // under the cap: stored as moved
        {24, 18.0 / 7.6, 23}, // 2.4 is just over the cap
        {10, 1.0, 10},
    };
    const bool dirty = gPatientFileDirty;
    for (const Case &c : cases) {
        preview->ZoomSlider()->setValue(c.slider);
        EXPECT_NEAR(Field().printZoom, c.zoom, 1e-12) << c.slider;
        EXPECT_EQ(preview->ZoomSlider()->value(), c.shown) << c.slider;
    }
    EXPECT_EQ(gPatientFileDirty, dirty);

    // Without a beam the largest zoom is 1: every move gives 1.0 and the knob returns to 10.
    Patient().field[1]->machineName = QStringLiteral("No Such Unit");
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    ASSERT_FALSE(gSetup->pBeam);
    preview->ZoomSlider()->setValue(10);
    for (int slider : {35, 50, 11}) {
        preview->ZoomSlider()->setValue(slider);
        EXPECT_DOUBLE_EQ(Field().printZoom, 1.0) << slider;
        EXPECT_EQ(preview->ZoomSlider()->value(), 10) << slider;
    }
}

TEST_F(PrintingAtWork, PreviewFieldChoiceMakesTheFieldCurrentEverywhere)
{
    SetUpOpenField(QStringLiteral("10"));
    Patient().field[2]->modality = FieldClass::kModalityElectron;
    PreviewWndw *preview = PreviewWndw::Instance();
    preview->show();
    QApplication::processEvents();
    const bool dirty = gPatientFileDirty;
    ChooseRow(preview->fieldMenu(), QStringLiteral("3"));
    EXPECT_EQ(Patient().fieldIndex, 2);
    EXPECT_EQ(gSetup->pField, Patient().field[2]);
    EXPECT_EQ(window->fieldMenu()->currentIndex(), 2);
    EXPECT_EQ(window->ModalityTabPanel()->Value(), 1);
    EXPECT_EQ(MenuBar1().Item(QStringLiteral("FilePrint"))->text(),
              QStringLiteral("Print Field #3..."));
    EXPECT_EQ(MenuBar2().Item(QStringLiteral("FilePrint"))->text(),
              QStringLiteral("Print Field #3..."));
    EXPECT_EQ(gPatientFileDirty, dirty);
    // Rows chosen by code act on nothing.
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    EXPECT_EQ(preview->fieldMenu()->currentIndex(), 0);
    EXPECT_EQ(Patient().fieldIndex, 0);
}

// Escape closes the preview as its Close button does.
TEST_F(PrintingAtWork, EscapeClosesThePreview)
{
    SetUpOpenField(QStringLiteral("10"));
    PreviewWndw *preview = PreviewWndw::Instance();
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(preview, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(PrintingAtWork, PreviewTitleAndPrintFromItsMenu)
{
    SetUpOpenField(QStringLiteral("10"));
    PreviewWndw *preview = PreviewWndw::Instance();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Tarsel Print Preview"));
    preview->show();
    QApplication::processEvents();
    // File > Print with the preview in front, as its menu bar dispatches it.
    EXPECT_TRUE(CommandRouter::Instance().HasHandler(preview, QStringLiteral("FilePrint")));
    CommandRouter::Instance().Dispatch(QStringLiteral("FilePrint"), preview);
    ASSERT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("MU = 301")));
}

} // namespace

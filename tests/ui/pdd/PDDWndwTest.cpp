// The depth-dose window driven by real events: the depth arrows, typing, a marker drag and a
// resize, each on a field of the bundled sample beam data.

#include "ui/pdd/PDDWndw.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "platform/ScriptedAnswerer.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/FormFile.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

class PDDWindow : public SampleWorldTest
{
protected:
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        field = gPatients[0]->field[0];
        field->machineName = gMachines[0]->name;
        field->beamName[0] = QStringLiteral("6 MV");
        field->modality = FieldClass::kModalityPhoton;
        gSetup->pPatient = gPatients[0];
        gSetup->pField = field;
        gSetup->pMachine = gMachines[0];
        gSetup->pBeam =
            gMachines[0]->beam[size_t(GetBeamIndex(gMachines[0], QStringLiteral("6 MV")))];
        gPatientFileDirty = false;
        window = PDDWndw::Instance();
    }
    void TearDown() override
    {
        delete PDDWndw::Existing();
        SampleWorldTest::TearDown();
    }

    ScriptedAnswerer::Scope answers;
    std::shared_ptr<FieldClass> field;
    PDDWndw *window = nullptr;
};

// The form's own check (the control list in the form's order, every event served) runs over
// every form file; here the window's title and its starting choices.
TEST_F(PDDWindow, OpensTitledOnTheAxisAndThePDD)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarsel Depth Dose"));
    EXPECT_TRUE(window->CAXBtn()->isChecked());
    EXPECT_TRUE(window->PDDRadioButton()->isChecked());
}

// Escape closes the window as its close box does.
TEST_F(PDDWindow, EscapeClosesTheWindow)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QPointer<PDDWndw> open(window);
    QTest::keyClick(window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(open.isNull() || !open->isVisible());
    if (open.isNull())
        window = nullptr;
}

TEST_F(PDDWindow, ArrowsStepWithinTheirBoundsAndMarkTheFileChanged)
{
    struct Step
    {
        double from;
        bool up, control;
        double to;
    };
    // 0.1 cm a step, 0.5 with Control; Down stops at 0, Up at 50.
    const Step steps[] = {{0.0, false, false, 0.0},   {49.9, true, false, 50.0},
                          {49.8, true, true, 50.0},   {50.0, true, false, 50.0},
                          {75.0, false, false, 74.9}, {3.0, false, true, 2.5}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.from);
        field->PDDDepth = s.from;
        gPatientFileDirty = false;
        window->StepDepth(nullptr, s.up);
        if (s.control) {
            field->PDDDepth = s.from;
            // Control held: a real click on the arrows with the modifier.
            UpDownArrows *arrows = window->PDDDepthArrows();
            QTest::mouseClick(arrows, Qt::LeftButton, Qt::ControlModifier,
                              QPoint(arrows->width() / 2, s.up ? 3 : arrows->height() - 3));
        }
        EXPECT_NEAR(field->PDDDepth, s.to, 1e-9);
        EXPECT_TRUE(gPatientFileDirty);
    }
}

TEST_F(PDDWindow, ATypedDepthIsKeptAsTyped)
{
    Type(window->PDDDepth(), QStringLiteral("75"));
    EXPECT_DOUBLE_EQ(field->PDDDepth, 75);
    EXPECT_TRUE(gPatientFileDirty);
    // A minus sign cannot be typed.
    Type(window->PDDDepth(), QStringLiteral("-2"));
    EXPECT_DOUBLE_EQ(field->PDDDepth, 2);
}

// An isocentric 6 MV field, jaws 10 x 10 cm, 200 cGy at 10 cm (the skin at 90 cm), an outline
// 1 cm inside the jaws, with a dose point on the axis at 20 cm: typing 20 into the depth box,
// the window's "dose=" reads the dose the point receives there (115.3 cGy, within the read-out's
// rounding), no longer the 139.5 of a TMR curve scaled to the prescription.
TEST_F(PDDWindow, TheDoseReadOutOfAnIsocentricFieldIsTheDoseOfAPointThere)
{
    field->setupMode = FieldClass::kSetupSAD;
    field->SSD = 90.0;
    field->fsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->RxDose = 200.0;
    field->RxMode = FieldClass::kRxAtDepth;
    field->physDepth = field->calcDepth = 10.0;
    DrawCerrobendOutline(*field, {-4.0, 4.0, 4.0, -4.0}, {-4.0, -4.0, 4.0, 4.0});
    auto point = std::make_shared<DosePointClass>();
    point->SSD = field->SSD;
    point->physDepth = point->calcDepth = 20.0;
    field->dosePoint = {point};
    field->numDosePoints = 1;
    field->bufferDirty = true;
    window->show();

    Type(window->PDDDepth(), QStringLiteral("20"));
    const QString readOut = window->Frame().markerText;
    // The window calculated the field for its drawing, the dose point with it.
    ASSERT_GT(field->MU, 0.0);
    ASSERT_GT(point->dose, 0.0);
    ASSERT_TRUE(readOut.startsWith(QStringLiteral("dose="))) << readOut.toStdString();
    EXPECT_TRUE(readOut.endsWith(QStringLiteral(" cGy at 20.0 cm from skin")));
    const double shown = readOut.mid(5).section(u' ', 0, 0).toDouble();
    EXPECT_NEAR(shown, point->dose, 0.05 + 0.0005 * point->dose) << readOut.toStdString();
    window->hide();
}

// The window's graph rests on the calculations it makes before drawing: a current field whose
// MU is invalid, or a field marked to mix whose MU is invalid, is named in the note line with
// its first cause; once valid, the note says nothing. Cobalt-60 SAD 10 x 10 at the isocentre
// 10 cm deep, W45 heel toward X2, no off-axis data: 3 cm toward the thin end the factor 0.550 +
// 3 / 7.5 x (1 - 0.550) = 0.730 is estimated; on the axis it is 0.550, from the data.
TEST_F(PDDWindow, TheNoteLineNamesAnInvalidMUTheGraphRestsOn)
{
    const int32_t unitIndex = GetMachineIndex(gMachines, QStringLiteral("Sample Cobalt"));
    ASSERT_GE(unitIndex, 0);
    const auto unit = gMachines[size_t(unitIndex)];
    const auto beam = unit->beam[size_t(GetBeamIndex(unit, QStringLiteral("Co-60")))];
    const auto cobalt = [&](const std::shared_ptr<FieldClass> &f, double x) {
        f->modality = FieldClass::kModalityPhoton;
        f->machineName = unit->name;
        f->beamName[0] = beam->name;
        f->setupMode = FieldClass::kSetupSAD;
        f->SSD = beam->isocenter - 10.0;
        f->fsMode = FieldClass::kFSAtIsocenter;
        f->X1 = f->X2 = f->Y1 = f->Y2 = 5.0;
        f->RxDose = 200.0;
        f->RxMode = FieldClass::kRxAtDepth;
        f->physDepth = f->calcDepth = 10.0;
        f->wedgeName = QStringLiteral("W45");
        f->wedgeOrientation = FieldClass::kWedgeHeelX2;
        f->axisMode = FieldClass::kAxisOffAxis;
        f->RxOffAxisX = x;
        f->RxOffAxisY = 0.0;
        f->bufferDirty = true;
    };
    const QString cause = QStringLiteral(
        "The factor 0.730 of wedge \"W45\" of \"Co-60\" at 3.0 cm off axis toward its thin end "
        "was estimated without data (0.550 on the axis): the beam data give no off-axis table and "
        "no thin-end factor.");
    cobalt(field, -3.0);
    gSetup->pMachine = unit;
    gSetup->pBeam = beam;
    window->UpdateWindow();
    EXPECT_EQ(window->Frame().note, QStringLiteral("Treatment time invalid: ") + cause);

    // The current field on the axis, field 2 marked to mix 3 cm toward the thin end.
    cobalt(field, 0.0);
    auto other = gPatients[0]->field[1];
    cobalt(other, -3.0);
    other->mix = true;
    window->UpdateWindow();
    EXPECT_EQ(window->Frame().note,
              QStringLiteral("Treatment time of mixed field 2 invalid: ") + cause);

    cobalt(other, 0.0);
    window->UpdateWindow();
    EXPECT_EQ(window->Frame().note, QString());
}

TEST_F(PDDWindow, DraggingTheMarkerSetsTheDepthInTenths)
{
    // A known scale: skin at x 100, 20 px per cm, axis 30 cm, bolus 0.2 cm.
    field->bolus = 0.2;
    window->hPDDSkin = 100;
    window->hPDDFactor = 20;
    window->PDDMaxDepth = 30;
    window->hPDDMarker = 150;
    window->vPDDMarker = 200;
    // A press 5 px beside the marker starts nothing; 4 px does, at any height.
    EXPECT_FALSE(window->PDDCanvas_MouseDown(window->PDDCanvas(), 155, 10));
    EXPECT_TRUE(window->PDDCanvas_MouseDown(window->PDDCanvas(), 150, 10));
    gPatientFileDirty = false;
    // (153 - 100) / 20 = 2.65 → 2.6.
    window->PDDCanvas_MouseDrag(window->PDDCanvas(), 153, 10);
    EXPECT_NEAR(field->PDDDepth, 2.6, 1e-12);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(window->PDDDepth()->text(), QStringLiteral("2.6"));
    // The drawing moved the marker; restore the scale and go into the bolus: (93 - 100) / 20 =
    // -0.35, held at -0.2 by the bolus.
    window->hPDDSkin = 100;
    window->hPDDFactor = 20;
    window->hPDDMarker = 150;
    window->PDDCanvas_MouseDrag(window->PDDCanvas(), 93, 10);
    EXPECT_NEAR(field->PDDDepth, -0.2, 1e-12);
    window->PDDCanvas_MouseUp(window->PDDCanvas(), 93, 10);
    EXPECT_FALSE(window->PDDDragging);

    // Without a scale a drag names no depth and stores nothing.
    window->PDDCanvas_MouseDown(window->PDDCanvas(), window->hPDDMarker, 10);
    window->hPDDFactor = 0;
    field->PDDDepth = 1;
    window->PDDCanvas_MouseDrag(window->PDDCanvas(), window->hPDDMarker + 3, 10);
    EXPECT_DOUBLE_EQ(field->PDDDepth, 1);
}

TEST_F(PDDWindow, ResizingMovesTheControls)
{
    window->show();
    QWidget *content = window->centralWidget();
    window->resize(800, 600 + (window->height() - content->height()));
    QCoreApplication::processEvents();
    const int H = content->height();
    EXPECT_EQ(window->PDDCanvas()->size(), QSize(content->width() - 40, H - 100));
    EXPECT_EQ(window->PrintBtn()->y(), H - 40);
    EXPECT_EQ(window->CAXBtn()->y(), H - 70);
    EXPECT_EQ(window->PlotLine()->y(), H - 30);
    window->hide();
}

TEST_F(PDDWindow, ViewsAndThePrintedPage)
{
    window->FSBtn()->click();
    EXPECT_EQ(window->mode, 1);
    EXPECT_EQ(window->hPDDMarker, 0);
    window->TMRRadioButton()->click();
    EXPECT_EQ(window->plotType, 1);
    window->CAXBtn()->click();
    EXPECT_EQ(window->mode, 0);
    EXPECT_TRUE(window->Frame().resultsWritten);

    // The printed page keeps the window's drag state.
    const int32_t marker = window->hPDDMarker;
    QImage page(612, 792, QImage::Format_ARGB32);
    QPainter g(&page);
    window->DrawPrintPage(g, QRect(0, 0, 612, 792));
    g.end();
    EXPECT_EQ(window->hPDDMarker, marker);
    EXPECT_EQ(page.pixelColor(1, 1), QColor(255, 255, 255));
}

} // namespace

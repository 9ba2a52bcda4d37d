// The isodose window driven as a user drives it, on the bundled sample beam data: its form, the
// level, plane and switch edits and what they mark, the dose labels, and Calculate with Stop.

#include "ui/isodose/IsodoseWndw.h"
#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/ModifierClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRules.h"
#include "platform/ScriptedAnswerer.h"
#include "support/Gestures.h"
#include "support/PaintCounting.h"
#include "support/TestWorld.h"
#include "ui/SampleDataTestSupport.h"
#include "ui/commands/CommandRouter.h"
#include "ui/isodose/IsodoseLevels.h"
#include "ui/isodose/IsodosePicture.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/FormFile.h"
#include "ui/kit/Label.h"
#include "ui/kit/ProgressBarWndw.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

// A new patient on the sample beam data, its first field current, and the isodose window.
class IsodoseWindowTest : public SampleWorldTest
{
protected:
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        GetCurrentSetup(0, -1, *gSetup);
        ASSERT_TRUE(gSetup->pField && gSetup->pBeam && gSetup->pMachine);
        gSetup->pField->bufferDirty = true;
        gPatientFileDirty = false;
        window = IsodoseWndw::Instance();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (IsodoseWndw::Existing())
            delete IsodoseWndw::Existing();
        // A calculation made the progress window.
        delete ProgressBarWndw::Existing();
        SampleWorldTest::TearDown();
    }
    FieldClass &Field() { return *gSetup->pField; }
    template <class T> T *Control(const QString &name)
    {
        return qobject_cast<T *>(window->FindControl(name));
    }
    IsodoseWndw *window = nullptr;
};

// An electron field has no dose matrix: the button says so instead of doing nothing, and the
// field keeps no matrix.
TEST_F(IsodoseWindowTest, CalculatingAnElectronFieldSaysMatricesAreForPhotonFields)
{
    ScriptedAnswerer::Scope answers;
    Field().modality = FieldClass::kModalityElectron;
    window->CalcDoseBtn_Action(window->CalcDoseBtn());
    EXPECT_TRUE(answers->Texts().contains(kPhotonOnlyMessage))
        << answers->Texts().join(' ').toStdString();
    EXPECT_FALSE(Field().DoseMatrixValid);
}

TEST_F(IsodoseWindowTest, EveryControlStandsWhereItsFormFilePutsIt)
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/IsodoseWndw.form"), window->FormFlags());
    ASSERT_EQ(form.rows.size(), 64u);
    EXPECT_EQ(window->ControlCount(), 64);
    EXPECT_EQ(window->size(), QSize(640, 552));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowTitle(), "Tarsel Isodose");
    for (const ControlSpec &row : form.rows) {
        SCOPED_TRACE(row.name.toStdString());
        auto *widget = qobject_cast<QWidget *>(window->FindControl(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(QRect(widget->mapTo(window->Content(), QPoint(0, 0)), widget->size()), row.rect);
        if (row.textSize > 0) {
            EXPECT_EQ(widget->font().pixelSize(), row.name.startsWith("Dose") ? 10 : 12);
        }
    }
    // The accessor list (the form's 64 rows in order, each of its kind) and the handlers of
    // every event are checked with every form file.
    // Row N of the level column at 20 + 30 N: box and field, swatch one pixel lower, dose
    // label four.
    for (int n = 0; n < 13; ++n) {
        SCOPED_TRACE(n);
        const int y = 20 + 30 * n;
        EXPECT_EQ(Control<CheckBox>(QStringLiteral("IsodoseEnable%1").arg(n))->geometry().top(), y);
        EXPECT_EQ(Control<TextField>(QStringLiteral("Isodose%1").arg(n))->geometry().top(), y);
        EXPECT_EQ(Control<Canvas>(QStringLiteral("IsodoseColor%1").arg(n))->geometry().top(),
                  y + 1);
        EXPECT_EQ(Control<Label>(QStringLiteral("Dose%1").arg(n))->geometry().top(), y + 4);
    }
    // Tab goes from the wedge factor through the level fields in order.
    QWidget *focus = window->WedgeThickField();
    for (int n = 0; n < 13; ++n) {
        do {
            focus = focus->nextInFocusChain();
        } while (!qobject_cast<TextField *>(focus));
        EXPECT_EQ(focus, Control<TextField>(QStringLiteral("Isodose%1").arg(n)));
    }
}

TEST_F(IsodoseWindowTest, FillsShowTheLevelsWithoutChangingThePatient)
{
    // A new patient's levels 0 to 12, "####.000".
    const char *shown[] = {".950", ".900", ".800", ".700", ".600", ".500", ".400",
                           ".300", ".200", ".100", ".070", ".050", ".030"};
    for (int n = 0; n < 13; ++n) {
        EXPECT_EQ(Control<TextField>(QStringLiteral("Isodose%1").arg(n))->text(), shown[n]);
        EXPECT_TRUE(Control<CheckBox>(QStringLiteral("IsodoseEnable%1").arg(n))->isChecked());
    }
    window->Validate();
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(GetIsodoseValue(2), 0.8);
    // Nothing computed yet: the labels are empty.
    EXPECT_EQ(window->Dose0()->text(), "");
    // A valid matrix of 200 cGy at most: 190.00 cGy, 180.00 ... 6.00.
    Field().DoseMatrixValid = true;
    Field().MaxDose = 200.0;
    window->UpdateDoses();
    EXPECT_EQ(window->Dose0()->text(), "190.00 cGy");
    EXPECT_EQ(window->Dose1()->text(), "180.00");
    EXPECT_EQ(window->Dose12()->text(), "6.00");
}

TEST_F(IsodoseWindowTest, TypedLevelIsStoredAndMarksTheFileChanged)
{
    Field().DoseMatrixValid = true;
    Field().MaxDose = 200.0;
    Type(window->Isodose3(), ".65");
    EXPECT_EQ(GetIsodoseValue(3), 0.65);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(window->Dose3()->text(), "130.00");
    // A refused key changes nothing.
    gPatientFileDirty = false;
    QTest::keyClick(window->Isodose3(), Qt::Key_Minus);
    EXPECT_EQ(window->Isodose3()->text(), ".65");
    EXPECT_FALSE(gPatientFileDirty);
    // Switching a level off by a click is stored and marks the file too.
    QTest::mouseClick(window->IsodoseEnable4(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(GetIsodoseEnable(4));
    EXPECT_TRUE(gPatientFileDirty);
}

TEST_F(IsodoseWindowTest, PlaneAndResolutionChangesInvalidateTheMatrix)
{
    Field().plotMode = kPlotBEV;
    Field().matrixHiRes = false;
    window->UpdateBtns();
    ASSERT_TRUE(window->BEVPlaneBtn()->isChecked());
    Field().DoseMatrixValid = true;
    Field().MaxDose = 100.0;
    window->UpdateDoses();
    ASSERT_FALSE(window->Dose0()->text().isEmpty());

    QTest::mouseClick(window->XPlaneBtn(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(Field().plotMode, kPlotCrossPlane);
    EXPECT_FALSE(Field().DoseMatrixValid);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(window->Dose0()->text(), "");

    Field().DoseMatrixValid = true;
    gPatientFileDirty = false;
    QTest::mouseClick(window->MatrixResCheckBox(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(Field().matrixHiRes);
    EXPECT_FALSE(Field().DoseMatrixValid);
    // The resolution is not kept in the patient file.
    EXPECT_FALSE(gPatientFileDirty);

    // A fill by code is no edit.
    Field().plotMode = kPlotInPlane;
    window->UpdateBtns();
    EXPECT_TRUE(window->YPlaneBtn()->isChecked());
    EXPECT_FALSE(window->XPlaneBtn()->isChecked());
    EXPECT_EQ(Field().plotMode, kPlotInPlane);
    EXPECT_FALSE(gPatientFileDirty);
}

TEST_F(IsodoseWindowTest, CalculateDrawsAndStopLeavesTheMatrixInvalid)
{
    Field().plotMode = kPlotBEV;
    window->CalcDoseBtn()->click();
    ASSERT_TRUE(Field().DoseMatrixValid);
    EXPECT_GT(Field().MaxDose, 0.0);
    EXPECT_TRUE(window->Dose0()->text().endsWith(" cGy"));
    EXPECT_FALSE(ProgressBarWndw::Instance()->isVisible());

    // Stop, clicked while the first row is reported, ends the computation there.
    Field().plotMode = kPlotCrossPlane;
    QTimer::singleShot(0, [] { ProgressBarWndw::Instance()->StopBtn()->click(); });
    window->CalcDoseBtn()->click();
    EXPECT_FALSE(Field().DoseMatrixValid);
    EXPECT_EQ(window->Dose0()->text(), "");
    EXPECT_FALSE(ProgressBarWndw::Instance()->isVisible());
    EXPECT_FALSE(ProgressBarWndw::Instance()->StopBtn()->isVisible());
}

// The new picture reaches the screen: after Calculate the canvas is painted by the event loop
// (before, only a later change of a check box painted it).
TEST_F(IsodoseWindowTest, CalculatePaintsTheNewPicture)
{
    painting::PaintCounter counter;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    window->IsodoseCanvas()->installEventFilter(&counter);
    Field().plotMode = kPlotCrossPlane;
    window->CalcDoseBtn()->click();
    ASSERT_TRUE(Field().DoseMatrixValid);
    // The platform may deliver the paint a little later under load: waited for, up to 2 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }, 2000));
    window->IsodoseCanvas()->removeEventFilter(&counter);
}

// A refresh of the main window that changed nothing the isodose window shows repaints nothing
// there; one after an edit of the field redraws the picture for the field's new outline and
// repaints it, so that the screen shows what a full repaint shows.
TEST_F(IsodoseWindowTest, ARefreshPaintsOnlyWhatTheEditChanged)
{
    Field().plotMode = kPlotBEV;
    EnsureFieldRasterCurrent(gSetup->pField);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Validate();
    painting::Settle();
    {
        painting::WindowPaints paints(window);
        window->Validate();
        window->Validate();
        painting::Settle();
        EXPECT_EQ(paints.Total(), 0);
    }
    const QImage before = gIsodosePicture->copy();
    {
        painting::WindowPaints paints(window);
        Field().SetX1(Field().X1 + 2.0);
        MarkFieldEdited(gSetup->pField);
        EnsureFieldRasterCurrent(gSetup->pField);
        window->Validate();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return paints.Of(QStringLiteral("IsodoseCanvas")) >= 1; }, 2000));
    }
    painting::Settle();
    EXPECT_NE(*gIsodosePicture, before);
    // The picture shown is the one drawn afresh for the field as it now is.
    QImage fresh(gIsodosePicture->size(), QImage::Format_RGB32);
    IsodoseLevels levels;
    for (int32_t k = 0; k < kShownIsodoseLevels; ++k)
        levels[size_t(k)] = {GetIsodoseValue(k), GetIsodoseEnable(k), GetIsodoseColor(k)};
    DrawIsodosePicture(
        fresh, gSetup->pField, levels,
        {gPlotGrid, gPlotIntensity, gPlotIsodoseLines, GetBeamIsocenter(gSetup->pBeam)});
    EXPECT_EQ(*gIsodosePicture, fresh);
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              window->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(IsodoseWindowTest, TypedThickEndFactorChangesNoBeamData)
{
    // Give the field the first wedge of its beam.
    auto beam = gSetup->pBeam;
    std::shared_ptr<ModifierClass> wedge;
    for (const auto &m : beam->modifiers)
        if (m && m->type == ModifierClass::kWedge && !wedge)
            wedge = m;
    if (!wedge)
        GTEST_SKIP() << "the sample beam has no physical wedge";
    Field().wedgeName = wedge->name;
    const double stored = wedge->thickEndfactor;
    window->UpdateWedgeFactor();
    Type(window->WedgeThickField(), "0.5");
    EXPECT_EQ(wedge->thickEndfactor, stored);
    EXPECT_EQ(IsodoseWndw::ThickEndFactorFor(beam, wedge->name).value_or(-1.0), 0.5);
    EXPECT_FALSE(gPatientFileDirty);
}

// A matrix whose MU is invalid says so in the note line under the controls, in red, with the
// first cause; a matrix on a valid MU says nothing, and an edit that puts the matrix out of date
// takes the note away with its doses. Cobalt-60 SAD 10 x 10 at the isocentre 10 cm deep,
// 200 cGy, W45 heel toward X2 (no off-axis table, no end factors): a prescription point 3 cm
// toward the thin end reads 0.550 + 3 / 7.5 x (1 - 0.550) = 0.730, estimated; on the axis and
// 3 cm across the wedge 0.550, from the data.
TEST_F(IsodoseWindowTest, AMatrixOnAnInvalidMUSaysSoInTheNoteLine)
{
    const QString thinEnd = QStringLiteral(
        "Treatment time invalid: The factor 0.730 of wedge \"W45\" of \"Co-60\" at 3.0 cm off "
        "axis toward its thin end was estimated without data (0.550 on the axis): the beam data "
        "give no off-axis table and no thin-end factor.");
    const struct
    {
        const char *name;
        double x, y; // prescription point, cm at the isocentre
        QString note;
    } cases[] = {
        {"ThinEnd", -3.0, 0.0, thinEnd},
        {"OnTheAxis", 0.0, 0.0, QString()},
        {"AcrossTheWedge", 0.0, 3.0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldClass &f = Field();
        f.modality = FieldClass::kModalityPhoton;
        f.machineName = QStringLiteral("Sample Cobalt");
        f.beamName[0] = QStringLiteral("Co-60");
        f.setupMode = FieldClass::kSetupSAD;
        f.fsMode = FieldClass::kFSAtIsocenter;
        f.X1 = f.X2 = f.Y1 = f.Y2 = 5.0;
        f.RxDose = 200.0;
        f.RxMode = FieldClass::kRxAtDepth;
        f.calcDepth = f.physDepth = 10.0;
        f.bolus = 0.0;
        f.wedgeName = QStringLiteral("W45");
        f.wedgeOrientation = FieldClass::kWedgeHeelX2;
        f.axisMode = FieldClass::kAxisOffAxis;
        f.RxOffAxisX = c.x;
        f.RxOffAxisY = c.y;
        f.plotMode = kPlotBEV;
        GetCurrentSetup(0, -1, *gSetup);
        ASSERT_TRUE(gSetup->pBeam && gSetup->pBeam->name == QStringLiteral("Co-60"));
        f.SSD = gSetup->pBeam->isocenter - 10.0;
        MarkFieldEdited(gSetup->pField);
        window->Validate();

        window->CalcDoseBtn()->click();
        ASSERT_TRUE(f.DoseMatrixValid);
        EXPECT_EQ(window->NoteLine()->text(), c.note);
        EXPECT_EQ(window->NoteLine()->palette().color(QPalette::WindowText), gBrightRedC);
        // The whole cause stands in the line's 600 x 48 pixels.
        EXPECT_LE(window->NoteLine()->heightForWidth(window->NoteLine()->width()),
                  window->NoteLine()->height());

        MarkFieldEdited(gSetup->pField);
        window->Validate();
        EXPECT_EQ(window->Dose0()->text(), QString());
        EXPECT_EQ(window->NoteLine()->text(), QString());
    }
}

TEST_F(IsodoseWindowTest, UtilitiesIsodoseCommandShowsTheWindow)
{
    // The main window's command: enabled (handled) while that window is in front.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(IsodoseWndw::Existing(), nullptr);
    QWidget mainWindow;
    RegisterIsodoseCommand(&mainWindow);
    EXPECT_TRUE(CommandRouter::Instance().HasHandler(&mainWindow, "UtilitiesIsodose"));
    CommandRouter::Instance().Dispatch(QStringLiteral("UtilitiesIsodose"), &mainWindow);
    ASSERT_NE(IsodoseWndw::Existing(), nullptr);
    EXPECT_TRUE(IsodoseWndw::Existing()->isVisible());
    // A new window starts with every flag clear.
    EXPECT_FALSE(IsodoseWndw::Existing()->isodoseDirty);
}

} // namespace

// Escape closes the window as its close box does.
TEST_F(IsodoseWindowTest, EscapeClosesTheWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QPointer<IsodoseWndw> open(window);
    QTest::keyClick(window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}

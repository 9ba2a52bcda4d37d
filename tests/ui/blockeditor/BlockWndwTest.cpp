// The block editor driven as a user drives it, over the main window on the bundled sample beam
// data: every edit works on a copy of the field, OK writes it back and Cancel drops it.

#include "ui/blockeditor/BlockWndw.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/ImportState.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"
#include "support/Gestures.h"
#include "support/MainWindowWorld.h"
#include "support/TestWorld.h"
#include "ui/blockeditor/MLCWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/VekWndw.h"
#include "ui/pdd/PDDWndw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

// A new patient on the sample linac's 6 MV beam, SAD set-up with jaws 10 x 10 cm at the
// isocentre, the main window open on it. The beam's largest field is made 40 x 30 cm so the
// canvas has 10 pixels per cm across and 13.33 down.
class BlockEditor : public SampleWorldTest
{
protected:
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        GetCurrentSetup(gPatientIndex, -1, *gSetup);
        ASSERT_TRUE(gSetup->pBeam);
        gSetup->pBeam->maxFieldWidth = 40.0;
        gSetup->pBeam->maxFieldLength = 30.0;
        FieldClass &f = Field();
        f.fsMode = FieldClass::kFSAtIsocenter;
        f.jawsMode = FieldClass::kJawsAsymmetric;
        f.X1 = f.X2 = f.Y1 = f.Y2 = 5.0;
        f.lockFieldSize = false;
        f.RxDose = 200.0;
        window = std::make_unique<VekWndw>();
        window->show();
        QApplication::processEvents();
        gPatientFileDirty = false;
    }
    void TearDown() override
    {
        window.reset();
        SampleWorldTest::TearDown();
    }

    FieldClass &Field() { return *gPatients[0]->field[size_t(gPatients[0]->fieldIndex)]; }

    // The block editor over the main window with `script` acting inside it.
    bool RunEditor(const std::function<void(BlockWndw &)> &script)
    {
        return gestures::RunBlockEditor(window.get(), script);
    }

    static void Drag(Canvas *canvas, QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    }

    ScriptedAnswerer::Scope answers;
    std::unique_ptr<VekWndw> window;
};

} // namespace

// The form's own check (every control the code reaches built from the form) runs over every
// form file; here the editor's title, size and the parents' coordinates.
TEST_F(BlockEditor, TheFormPlacesControlsInTheirParentsCoordinates)
{
    // Made here over no window, the editor ends with the test.
    const std::unique_ptr<BlockWndw> editor(BlockWndw::Instance());
    EXPECT_EQ(editor->windowTitle(), "Blocks");
    EXPECT_EQ(editor->Content()->size(), QSize(840, 640));
    // Window coordinates become the parent's: StdBlock1 at 490, 160 in the group box at 480, 132.
    EXPECT_EQ(editor->StdBlock1()->geometry().topLeft(), QPoint(10, 28));
    EXPECT_EQ(editor->BlockCanvas()->geometry(), QRect(40, 20, 400, 400));
}

TEST_F(BlockEditor, CancelAfterEveryKindOfEditChangesNothing)
{
    Field().block->ovalX = 4.0;
    const double x2 = Field().X2;
    const double zoom = Field().zoom;
    auto point = std::make_shared<DosePointClass>();
    point->x = 1.0; // at pixel (210, 200)
    Field().dosePoint.push_back(point);
    Field().numDosePoints = 1;
    const bool confirmed = RunEditor([](BlockWndw &e) {
        Click(e.CircleBtn());                                                // polygon
        Drag(e.BlockCanvas(), QPoint(251, 200), QPoint(281, 260));           // X2 jaw edge
        Drag(e.BlockCanvas(), QPoint(210, 200), QPoint(210, 240));           // dose point
        Drag(e.BlockCanvas(), QPoint(200, 200), QPoint(220, 180));           // prescription point
        e.ZoomSlider()->triggerAction(QAbstractSlider::SliderSingleStepAdd); // zoom
        EXPECT_EQ(e.WorkingField()->block->numPoints, 24);
        EXPECT_NEAR(e.WorkingField()->X2, 8.0, 1e-9);
        EXPECT_EQ(e.WorkingField()->axisMode, FieldClass::kAxisOffAxis);
        EXPECT_DOUBLE_EQ(e.WorkingField()->dosePoint[0]->y, -3.0); // 40 pixels = 3 cm down
        Click(e.CancelBtn());
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(Field().dosePoint[0], point);
    EXPECT_DOUBLE_EQ(point->y, 0.0);
    EXPECT_EQ(Field().block->numPoints, 0);
    EXPECT_DOUBLE_EQ(Field().X2, x2);
    EXPECT_EQ(Field().axisMode, FieldClass::kAxisCentral);
    EXPECT_DOUBLE_EQ(Field().zoom, zoom);
    EXPECT_FALSE(gPatientFileDirty);
}

// Escape is Cancel: the editor closes and its copy, with the edit made in it, is dropped.
TEST_F(BlockEditor, EscapeIsCancel)
{
    const bool confirmed = RunEditor([](BlockWndw &e) {
        Click(e.CircleBtn());
        EXPECT_EQ(e.WorkingField()->block->numPoints, 24);
        QTest::keyClick(&e, Qt::Key_Escape);
        EXPECT_FALSE(e.isVisible());
        if (e.isVisible())
            Click(e.CancelBtn());
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(Field().block->numPoints, 0);
    EXPECT_FALSE(gPatientFileDirty);
}

TEST_F(BlockEditor, OKAppliesTheShapeAndTheMUFollows)
{
    window->RefreshFromModel();
    const double openMU = Field().MU;
    ASSERT_GT(openMU, 0.0);
    Field().DoseMatrixValid = true;
    Field().radiiValid = true;
    const bool confirmed = RunEditor([](BlockWndw &e) {
        Click(e.CircleBtn()); // 3 cm across, inside the 10 x 10 cm opening
        Click(e.OKBtn());
    });
    ASSERT_TRUE(confirmed);
    const BlockClass &block = *Field().block;
    ASSERT_EQ(block.numPoints, 24);
    EXPECT_NEAR(block.x[6], 1.5, 1e-6);
    EXPECT_TRUE(block.enable);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_FALSE(Field().DoseMatrixValid);
    EXPECT_FALSE(Field().radiiValid);
    // A 3 cm circle scatters less than the open 10 x 10 cm field: more MU.
    EXPECT_GT(Field().MU, openMU);
}

TEST_F(BlockEditor, OKKeepsTheCopySeparateUntilItIsConfirmed)
{
    auto point = std::make_shared<DosePointClass>();
    point->x = 1.0;
    Field().dosePoint.push_back(point);
    Field().numDosePoints = 1;
    RunEditor([&](BlockWndw &e) {
        // The copy's dose point is not the field's: dragging it leaves the field's alone.
        EXPECT_NE(e.WorkingField()->dosePoint[0], point);
        Drag(e.BlockCanvas(), QPoint(210, 200), QPoint(230, 200));
        EXPECT_DOUBLE_EQ(point->x, 1.0);
        EXPECT_DOUBLE_EQ(e.WorkingField()->dosePoint[0]->x, 3.0);
        Click(e.OKBtn());
    });
    EXPECT_DOUBLE_EQ(Field().dosePoint[0]->x, 3.0);
}

TEST_F(BlockEditor, ADraggedVertexStaysUnderThePointer)
{
    RunEditor([](BlockWndw &e) {
        Click(e.RectBtn()); // ovalX 3 x ovalY 3 about the axis: corners at +-1.5 cm
        Click(e.EditBtn());
        const BlockCanvasMapping m = e.Mapping();
        const BlockClass &block = *e.WorkingField()->block;
        // Vertex 2 (1.5, 1.5) lies at pixel (215, 220); take it and drag it.
        const QPoint start(m.Column(block.x[2]), m.RowDown(block.y[2]));
        EXPECT_EQ(start, QPoint(215, 220));
        Canvas *canvas = e.BlockCanvas();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, start);
        for (const QPoint &to : {QPoint(260, 300), QPoint(120, 95)}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &move);
            EXPECT_EQ(m.Column(block.x[2]), to.x());
            EXPECT_EQ(m.RowDown(block.y[2]), to.y());
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(120, 95));
        // 120, 95: (-8, -7.875) cm.
        EXPECT_DOUBLE_EQ(block.x[2], -8.0);
        EXPECT_DOUBLE_EQ(block.y[2], -7.875);
        Click(e.CancelBtn());
    });
}

TEST_F(BlockEditor, ModeButtonsToggleAndUndoReturnsThePolygon)
{
    RunEditor([](BlockWndw &e) {
        Click(e.HBBY1Btn());
        Click(e.AddBtn());
        EXPECT_TRUE(gAddingBlock);
        EXPECT_TRUE(e.AddBtn()->isChecked());
        Click(e.EditBtn());
        EXPECT_FALSE(gAddingBlock);
        EXPECT_TRUE(gEditingBlock);
        EXPECT_FALSE(e.AddBtn()->isChecked());
        Click(e.EditBtn());
        EXPECT_FALSE(gEditingBlock);
        Click(e.ClearBtn());
        EXPECT_EQ(e.WorkingField()->block->numPoints, 0);
        ASSERT_TRUE(e.UndoBtn()->isEnabled());
        Click(e.UndoBtn());
        EXPECT_EQ(e.WorkingField()->block->numPoints, 4);
        Click(e.CancelBtn());
    });
}

TEST_F(BlockEditor, BlockFilesSaveAndOpenThroughTheDialogs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shape.blk");
    answers->fileAnswers = {path, path};
    RunEditor([](BlockWndw &e) {
        Click(e.HBBX2Btn());
        Click(e.SaveBvlBtn());
        Click(e.ClearBtn());
        Click(e.OpenBvlBtn());
        const BlockClass &block = *e.WorkingField()->block;
        ASSERT_EQ(block.numPoints, 4);
        EXPECT_DOUBLE_EQ(block.x[0], -5.0);
        EXPECT_DOUBLE_EQ(block.x[2], 0.0);
        EXPECT_FALSE(block.fileName.isEmpty());
        Click(e.OKBtn());
    });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("VekBlock\n4\t-1.000\t-1.000\t-1.000\t1.000\t"));
    EXPECT_EQ(Field().block->fileName, QFileInfo(path).absoluteFilePath());
}

// Every block the editor saves opens again as that block: reopened and saved once more, the
// file is the same to the byte. A block with no point is not saved at all (a file of no
// point could never be opened), and the user is told why before any dialog.
TEST_F(BlockEditor, EverySavedBlockOpensAgainAndAnEmptyBlockIsNotSaved)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        BevelButton *(*shape)(BlockWndw &);
    } const cases[] = {
        {"half-beam X2", [](BlockWndw &e) { return e.HBBX2Btn(); }},
        {"half-beam Y1", [](BlockWndw &e) { return e.HBBY1Btn(); }},
        {"circle", [](BlockWndw &e) { return e.CircleBtn(); }},
        {"ellipse", [](BlockWndw &e) { return e.EllipseBtn(); }},
        {"rectangle", [](BlockWndw &e) { return e.RectBtn(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = dir.filePath(QString::fromLatin1(c.name) + ".blk");
        const QString again = dir.filePath(QString::fromLatin1(c.name) + "-again.blk");
        answers->fileAnswers = {first, first, again};
        answers->messages.clear();
        int32_t points = 0;
        RunEditor([&c, &points](BlockWndw &e) {
            Click(c.shape(e));
            points = e.WorkingField()->block->numPoints;
            Click(e.SaveBvlBtn());
            Click(e.ClearBtn());
            Click(e.OpenBvlBtn());
            EXPECT_EQ(e.WorkingField()->block->numPoints, points);
            Click(e.SaveBvlBtn());
            Click(e.CancelBtn());
        });
        EXPECT_GT(points, 0);
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'|').toStdString();
        QByteArray firstBytes, againBytes;
        ASSERT_TRUE(ReadWholeFile(first, firstBytes));
        ASSERT_TRUE(ReadWholeFile(again, againBytes));
        EXPECT_EQ(firstBytes, againBytes);
    }

    const QString empty = dir.filePath("empty.blk");
    answers->fileAnswers = {empty};
    answers->fileDialogs.clear();
    RunEditor([](BlockWndw &e) {
        Click(e.ClearBtn());
        ASSERT_EQ(e.WorkingField()->block->numPoints, 0);
        Click(e.SaveBvlBtn());
        Click(e.CancelBtn());
    });
    EXPECT_TRUE(answers->fileDialogs.empty());
    EXPECT_FALSE(QFileInfo::exists(empty));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("There is no block to save."));
}

TEST_F(BlockEditor, ARefusedFileChangesNeitherTheShapeNorItsFileName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.blk");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VekPatient\n1\t0\t0\n");
    file.close();
    answers->fileAnswers = {path};
    RunEditor([](BlockWndw &e) {
        Click(e.HBBX2Btn());
        Click(e.OpenBvlBtn());
        EXPECT_EQ(e.WorkingField()->block->numPoints, 4);
        EXPECT_TRUE(e.WorkingField()->block->fileName.isEmpty());
        Click(e.CancelBtn());
    });
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back().text, "File not recognized VekPatient");
    EXPECT_FALSE(gPatientFileDirty);
}

TEST_F(BlockEditor, AFileWhoseVertexWouldLieOutOfReachChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("far.blk");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VekBlock\n3\t0\t0\t1e308\t0\t0\t1\n");
    file.close();
    answers->fileAnswers = {path};
    RunEditor([](BlockWndw &e) {
        Click(e.HBBX2Btn());
        const std::vector<double> x = e.WorkingField()->block->x;
        Click(e.OpenBvlBtn());
        EXPECT_EQ(e.WorkingField()->block->numPoints, 4);
        EXPECT_EQ(e.WorkingField()->block->x, x);
        EXPECT_TRUE(e.WorkingField()->block->fileName.isEmpty());
        Click(e.CancelBtn());
    });
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_TRUE(answers->messages.back().text.startsWith(
        "File not recognized (line 2, vertex 2 would lie at inf, "))
        << answers->messages.back().text.toStdString();
    EXPECT_EQ(answers->messages.back().explanation, path); // the file it concerns
    EXPECT_FALSE(gPatientFileDirty);
}

TEST_F(BlockEditor, AnMLCImportRenamesThePatientOnlyAfterAskingAndOnlyOnOK)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("field.mlc");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "File Rev = H\nLast Name = Other\nFirst Name = Ann\nPatient ID = 999\n"
                      "Number of Leaves = 80\nField = AP\n";
    for (char bank : {'A', 'B'})
        for (int n = 1; n <= 40; ++n)
            text += QStringLiteral("Leaf %1%2 = 4\n")
                        .arg(n, 2, 10, QLatin1Char(' '))
                        .arg(bank)
                        .toLatin1();
    file.write(text);
    file.close();
    gPatients[0]->name = "Doe, Jane";
    gPatients[0]->id = "123";
    gMLCImportInfo = true;
    gSetup->pBeam->hasMLC = true;
    answers->fileAnswers = {path};
    answers->questionAnswers = {0}; // take the file's name and ID
    RunEditor([](BlockWndw &e) {
        QTest::mouseClick(e.MLCBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        EXPECT_EQ(e.WorkingField()->block->numPoints, 160);
        EXPECT_EQ(gPatients[0]->name, "Doe, Jane"); // not before OK
        Click(e.OKBtn());
    });
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->questions[0].explanation.contains("Doe, Jane"));
    EXPECT_TRUE(answers->questions[0].explanation.contains("Other, Ann"));
    EXPECT_EQ(gPatients[0]->name, "Other, Ann");
    EXPECT_EQ(gPatients[0]->id, "999");
    EXPECT_EQ(Field().block->blockType, 1);
    EXPECT_EQ(Field().block->mode, BlockClass::kShapeMLC);
    EXPECT_EQ(Field().fieldLabel, "AP");
}

// MLC chosen for a drawn Cerrobend block and its file dialog cancelled reads no MLC shape: the
// block stays the Cerrobend block the main window shows, so the sheet and the doses under it
// read Cerrobend's transmission too (the block had become an MLC shape, 1.5 % transmission,
// under the main window's "Cerrobend, 7.5 cm").
TEST_F(BlockEditor, MLCChosenWithoutAnMLCFileLeavesTheBlockAsShown)
{
    DrawCerrobendOutline(Field(), {-3, 3, 3, -3}, {-3, -3, 3, 3});
    gSetup->pBeam->hasMLC = true;
    answers->fileAnswers = {QString()}; // the dialog cancelled
    RunEditor([](BlockWndw &e) {
        QTest::mouseClick(e.MLCBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        EXPECT_EQ(e.WorkingField()->block->mode, BlockClass::kShapeDrawn);
        EXPECT_FALSE(e.MLCBtn()->isChecked());
        EXPECT_TRUE(e.BlockBtn()->isChecked());
        Click(e.OKBtn());
    });
    ASSERT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_EQ(Field().block->mode, BlockClass::kShapeDrawn);
    EXPECT_EQ(Field().block->name, QStringLiteral("Cerrobend"));
    EXPECT_EQ(Field().block->numPoints, 4);
}

TEST_F(BlockEditor, TheChooserTakesTheSelectedRowAndItsCloseBoxChoosesNothing)
{
    MLCWndw chooser;
    chooser.UpdateMLCFieldList({"AP", "PA", "LAT"});
    EXPECT_EQ(chooser.MLCFieldsList()->rowCount(), 3);
    EXPECT_EQ(chooser.ChosenField(), 0);
    chooser.MLCFieldsList()->selectRow(2);
    EXPECT_EQ(chooser.ChosenField(), 2);

    int32_t field = -5;
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    EXPECT_FALSE(MLCWndw::ChooseField(nullptr, {"AP", "PA"}, field));
    EXPECT_EQ(field, -5);
}

// Return in the chooser presses OK: the selected row is taken.
TEST_F(BlockEditor, ReturnInTheChooserPressesOK)
{
    int32_t field = -5;
    QTimer::singleShot(0, [] {
        auto *chooser = qobject_cast<MLCWndw *>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->MLCFieldsList()->selectRow(1);
        QTest::keyClick(chooser->MLCFieldsList(), Qt::Key_Return);
        if (chooser->isVisible())
            chooser->close(); // Return did nothing: end the chooser so that the test fails
    });
    EXPECT_TRUE(MLCWndw::ChooseField(nullptr, {"AP", "PA", "LAT"}, field));
    EXPECT_EQ(field, 1);
}

TEST_F(BlockEditor, DosePointsAreAddedRenamedAndDeletedToNone)
{
    RunEditor([this](BlockWndw &e) {
        // No points: the panel is empty and disabled, but Add and the pop-up are not.
        EXPECT_FALSE(e.DPName()->isEnabled());
        EXPECT_TRUE(e.DPAddBtn()->isEnabled());
        EXPECT_EQ(e.DPPopupMenu()->count(), 0);
        Click(e.DPAddBtn());
        const FieldClass &f = *e.WorkingField();
        ASSERT_EQ(f.numDosePoints, 1);
        EXPECT_EQ(f.dosePointIndex, 0);
        EXPECT_EQ(f.dosePoint[0]->name, "Point #1");
        EXPECT_EQ(f.dosePoint[0]->rgb, QColor(255, 0, 0));
        EXPECT_DOUBLE_EQ(f.dosePoint[0]->SSD, Field().SSD);
        EXPECT_EQ(e.DPName()->selectedText(), "Point #1");
        // Typing replaces the selected default name; the pop-up row follows at once, the
        // canvas label at the timer's tick.
        QTest::keyClicks(e.DPName(), "Target");
        EXPECT_EQ(f.dosePoint[0]->name, "Target");
        EXPECT_EQ(e.DPPopupMenu()->itemText(0), "Target");
        EXPECT_TRUE(gBlockTimerDirty);

        Click(e.DPAddBtn());
        ASSERT_EQ(f.numDosePoints, 2);
        EXPECT_EQ(f.dosePoint[1]->name, "Point #2");
        EXPECT_EQ(e.DPPopupMenu()->currentIndex(), 1);
        Click(e.DPDeleteBtn()); // the row shown, Point #2
        ASSERT_EQ(f.numDosePoints, 1);
        EXPECT_EQ(f.dosePoint[0]->name, "Target");
        EXPECT_EQ(f.dosePointIndex, 0);
        Click(e.DPDeleteBtn());
        EXPECT_EQ(f.numDosePoints, 0);
        EXPECT_EQ(f.dosePointIndex, -1);
        EXPECT_TRUE(f.dosePoint.empty());
        EXPECT_FALSE(e.DPDeleteBtn()->isEnabled());
        EXPECT_TRUE(e.DPName()->text().isEmpty());
        EXPECT_TRUE(e.DPEffectiveField()->text().isEmpty());
        Click(e.OKBtn());
    });
    EXPECT_EQ(Field().numDosePoints, 0);
}

// A new point starts at the prescription point's depths as the calculation takes them. At
// Dmax that is the beam's Dmax less the bolus, never the depths typed before for another beam:
// the sample 6 MV beam's calibration depth is 1.5 cm, so 1.5 without bolus and 0.5 under 1 cm.
TEST_F(BlockEditor, ANewDosePointTakesThePrescriptionPointsDepths)
{
    struct Case
    {
        int32_t RxMode;
        double bolus; // cm
        double depth; // cm below the skin, both depths
    } const cases[] = {{FieldClass::kRxAtDepth, 0.0, 7.0},
                       {FieldClass::kRxAtDmax, 0.0, 1.5},
                       {FieldClass::kRxAtDmax, 1.0, 0.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "RxMode " << c.RxMode << ", bolus " << c.bolus);
        FieldClass &f = Field();
        f.RxMode = c.RxMode;
        f.bolus = c.bolus;
        f.physDepth = f.calcDepth = 7.0;
        RunEditor([&c](BlockWndw &e) {
            Click(e.DPAddBtn());
            const FieldClass &copy = *e.WorkingField();
            ASSERT_EQ(copy.numDosePoints, 1);
            EXPECT_NEAR(copy.dosePoint[0]->physDepth, c.depth, 1e-9);
            EXPECT_NEAR(copy.dosePoint[0]->calcDepth, c.depth, 1e-9);
            Click(e.CancelBtn());
        });
    }
}

TEST_F(BlockEditor, TypedValuesAreStoredAsTypedAndAClickThenARefillWritesNothing)
{
    for (double x : {1.23, -0.07}) {
        auto point = std::make_shared<DosePointClass>();
        point->Init(int32_t(Field().dosePoint.size()));
        point->x = x;
        point->y = -2.34;
        point->calcDepth = 7.77;
        Field().dosePoint.push_back(point);
    }
    Field().numDosePoints = 2;
    Field().dosePointIndex = 0;
    RunEditor([this](BlockWndw &e) {
        const FieldClass &f = *e.WorkingField();
        EXPECT_EQ(e.DPX()->text(), "1.2");
        // A click in X, then another point chosen in the pop-up by keyboard: the refill of the
        // panel shows the second point and writes no rounded value into either.
        QTest::mouseClick(e.DPX(), Qt::LeftButton);
        QTest::keyClick(e.DPPopupMenu(), Qt::Key_Down);
        EXPECT_EQ(f.dosePointIndex, 1);
        EXPECT_EQ(e.DPX()->text(), "-.1");
        EXPECT_DOUBLE_EQ(f.dosePoint[0]->x, 1.23);
        EXPECT_DOUBLE_EQ(f.dosePoint[0]->calcDepth, 7.77);
        EXPECT_DOUBLE_EQ(f.dosePoint[1]->x, -0.07);
        EXPECT_DOUBLE_EQ(f.dosePoint[1]->y, -2.34);

        // Typed values: an SSD of 0 is kept as typed.
        e.DPSSD()->selectAll();
        QTest::keyClicks(e.DPSSD(), "0");
        EXPECT_DOUBLE_EQ(f.dosePoint[1]->SSD, 0.0);
        e.DPY()->selectAll();
        QTest::keyClicks(e.DPY(), "-4.5");
        EXPECT_DOUBLE_EQ(f.dosePoint[1]->y, -4.5);
        // The point's mark moved at once: x -0.07, y -4.5 cm lie at column 200 + r(-0.7) = 199,
        // row 200 + r(13.33 x 4.5) = 260; its red leader runs from (203, 256) to (207, 252).
        EXPECT_EQ(e.FieldPicture().pixelColor(205, 254), QColor(255, 0, 0));
        Click(e.CancelBtn());
    });
}

// A dose-point box's undo reaches only what was typed in it for the point it shows. Once
// another point is shown (one of another field in the editor's next showing, or another of the
// same field) Ctrl+Z changes nothing of it, also where the box shows the same text.
TEST_F(BlockEditor, UndoInAPointsBoxReachesOnlyThePointItWasTypedFor)
{
    // Field 2 holds a point 7 cm across, as its file gave it.
    FieldClass &second = *gPatients[0]->field[1];
    auto kept = std::make_shared<DosePointClass>();
    kept->Init(0);
    kept->x = 7.0;
    kept->SSD = 100.0;
    kept->calcDepth = kept->physDepth = 5.0;
    second.dosePoint = {kept};
    second.numDosePoints = 1;
    second.dosePointIndex = 0;
    // Field 1's point typed 3 cm across, then 7.
    ASSERT_TRUE(RunEditor([](BlockWndw &e) {
        Click(e.DPAddBtn());
        Type(e.DPX(), QStringLiteral("3.0"));
        Type(e.DPX(), QStringLiteral("7.0"));
        Click(e.OKBtn());
    }));
    ASSERT_EQ(Field().dosePoint.at(0)->x, 7.0);

    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    ASSERT_EQ(&Field(), &second);
    // Inside the editor only EXPECT: its OK must be reached whatever fails.
    ASSERT_TRUE(RunEditor([](BlockWndw &e) {
        const FieldClass &copy = *e.WorkingField();
        EXPECT_EQ(e.DPX()->text(), QStringLiteral("7.0"));
        PressUndo(e.DPX());
        EXPECT_EQ(copy.dosePoint.at(0)->x, 7.0);
        // A second point typed 7 cm across, then the first shown again.
        Click(e.DPAddBtn());
        Type(e.DPX(), QStringLiteral("7.0"));
        ChooseRow(e.DPPopupMenu(), 0);
        EXPECT_EQ(e.DPX()->text(), QStringLiteral("7.0"));
        PressUndo(e.DPX());
        EXPECT_EQ(copy.dosePoint.at(0)->x, 7.0);
        EXPECT_EQ(copy.dosePoint.at(1)->x, 7.0);
        Click(e.OKBtn());
    }));
    EXPECT_EQ(second.dosePoint.at(0)->x, 7.0);
    EXPECT_EQ(gPatients[0]->field[0]->dosePoint.at(0)->x, 7.0);
}

// The panel's point menu says where a point's wedge factor is estimated without data, as its
// sheet line does, and follows the point as its place is typed. Isocentric 10 x 10 cm at
// 10 cm, the wedge's heel toward X2, the points 10 cm deep:
//   Co-60 W45 (no off-axis table, no end factors; central 0.550, half width 7.5 cm): at
//     (-3, 0) 0.550 + 3 / 7.5 x (1 - 0.550) = 0.730, marked; at (0, 3), across the wedge, 0.550.
//   6 MV W45, its off-axis table: at (-3, 0) 0.650 x 1.1115 = 0.722475, from data.
TEST_F(BlockEditor, ThePointMenuSaysAWedgeFactorEstimatedWithoutData)
{
    const QString toe = QStringLiteral(
        "Toe (factor of wedge \"W45\" at 3.0 cm toward its thin end estimated without data)");
    struct Case
    {
        const char *unit, *energy;
        QStringList rows; // of Toe at (-3, 0) and Side at (0, 3)
    } const cases[] = {
        {"Sample Cobalt", "Co-60", {toe, QStringLiteral("Side")}},
        {"Sample Linac", "6 MV", {QStringLiteral("Toe"), QStringLiteral("Side")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.energy);
        TypeWedgedIsocentricField(*window, QString::fromLatin1(c.unit),
                                  QString::fromLatin1(c.energy), QStringLiteral("W45"));
        FieldClass &field = Field();
        ASSERT_EQ(field.wedgeOrientation, FieldClass::kWedgeHeelX2);
        field.dosePoint.clear();
        const struct
        {
            const char *name;
            double x, y; // cm at the isocentre, y up
        } points[] = {{"Toe", -3.0, 0.0}, {"Side", 0.0, 3.0}};
        for (const auto &p : points) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(int32_t(field.dosePoint.size())); // the field's SSD and depths
            point->name = QString::fromLatin1(p.name);
            point->x = p.x;
            point->y = p.y;
            field.dosePoint.push_back(point);
        }
        field.numDosePoints = 2;
        field.dosePointIndex = 1;
        const bool cobalt = c.energy == std::string("Co-60");
        RunEditor([&c, cobalt, &toe](BlockWndw &e) {
            PopupMenu *menu = e.DPPopupMenu();
            ASSERT_EQ(menu->count(), 2);
            EXPECT_EQ(menu->itemText(0), c.rows[0]);
            EXPECT_EQ(menu->itemText(1), c.rows[1]);
            // Side typed to 3 cm toward the thin end: its row says so at once; Toe typed onto
            // the axis: its row is its name again.
            e.DPX()->selectAll();
            QTest::keyClicks(e.DPX(), "-3");
            e.DPY()->selectAll();
            QTest::keyClicks(e.DPY(), "0");
            EXPECT_EQ(menu->itemText(1),
                      cobalt ? QStringLiteral("Side") + toe.mid(3) : QStringLiteral("Side"));
            ChooseRow(menu, 0);
            e.DPX()->selectAll();
            QTest::keyClicks(e.DPX(), "0");
            EXPECT_EQ(menu->itemText(0), QStringLiteral("Toe"));
            Click(e.CancelBtn());
        });
    }
}

TEST_F(BlockEditor, TheColourPickerAsksThroughTheGatewayWithThePointsPosition)
{
    for (int i = 0; i < 2; ++i) {
        auto point = std::make_shared<DosePointClass>();
        point->Init(i);
        Field().dosePoint.push_back(point);
    }
    Field().numDosePoints = 2;
    Field().dosePointIndex = 1;
    answers->colorAnswers = {QColor(0, 0, 255), QColor()};
    RunEditor([](BlockWndw &e) {
        Click(e.DPPickBtn());
        EXPECT_EQ(e.WorkingField()->dosePoint[1]->rgb, QColor(0, 0, 255));
        Click(e.DPPickBtn()); // cancelled: the colour stays
        EXPECT_EQ(e.WorkingField()->dosePoint[1]->rgb, QColor(0, 0, 255));
        Click(e.CancelBtn());
    });
    ASSERT_EQ(answers->colorDialogs.size(), 2u);
    EXPECT_EQ(answers->colorDialogs[0].prompt, "Select a color for point #2");
}

TEST_F(BlockEditor, ThePictureAndReadoutsFollowTheCopy)
{
    RunEditor([](BlockWndw &e) {
        // Jaws 5 cm each way at 10 and 13.33 pixels per cm: the X1 jaw edge at column 150,
        // 2 pixels wide; the Y2 edge at row 200 - r(66.67) = 133.
        const QImage &picture = e.FieldPicture();
        ASSERT_EQ(picture.size(), QSize(400, 400));
        EXPECT_EQ(picture.pixelColor(150, 170), gBlackC);
        EXPECT_EQ(picture.pixelColor(151, 170), gBlackC);
        EXPECT_EQ(picture.pixelColor(170, 133), gBlackC);
        EXPECT_EQ(picture.pixelColor(145, 175), gPaleGreenC);
        EXPECT_EQ(e.JawsLabel()->text(), "Jaws (5.0,5.0x5.0,5.0):");
        EXPECT_EQ(e.OpenArea()->text(), "100.00");
        Click(e.HBBX2Btn()); // the X2 half blocked: a 4-point polygon
        EXPECT_EQ(e.PolyText()->text(), "Polygon (4 points):");
        // The open half: 5 x 10 cm by the polygon's own area.
        EXPECT_EQ(e.BlockedArea()->text(), "50.00");
        EXPECT_EQ(picture.pixelColor(235, 175), gBlockBlueC);
        EXPECT_TRUE(gPreviewDirty);
        Click(e.CancelBtn());
    });
}

TEST_F(BlockEditor, TheZoomSliderStopsAtTheFieldsLimit)
{
    RunEditor([](BlockWndw &e) {
        // Jaws 5 cm on a 40 x 30 cm field: X allows 0.45 x 40 / 5 = 3.6, Y 0.45 x 30 / 5 = 2.7.
        for (int i = 0; i < 4; ++i) // 10 -> 30 by page steps of 5
            e.ZoomSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_DOUBLE_EQ(e.WorkingField()->zoom, 2.7);
        EXPECT_DOUBLE_EQ(e.WorkingField()->invZoom, 1.0 / 2.7);
        EXPECT_EQ(e.ZoomSlider()->value(), 27);
        // At zoom 2.7 the X1 edge, 5 cm left, lies r(27 x 5) = 135 pixels from the axis.
        EXPECT_EQ(e.FieldPicture().pixelColor(65, 170), gBlackC);
        Click(e.CancelBtn());
    });
}

TEST_F(BlockEditor, GeometricOrScatterIsTheUsersClickOnly)
{
    Field().block->effFieldMode = BlockClass::kEffFieldScatter;
    RunEditor([](BlockWndw &e) {
        EXPECT_TRUE(e.EqFieldScatterBtn()->isChecked());
        QTest::mouseClick(e.EqFieldGeomBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
        EXPECT_EQ(e.WorkingField()->block->effFieldMode, BlockClass::kEffFieldGeometric);
        EXPECT_FALSE(e.EqFieldScatterBtn()->isChecked());
        e.UpdateBlockStuff(); // a refresh writes nothing back
        EXPECT_EQ(e.WorkingField()->block->effFieldMode, BlockClass::kEffFieldGeometric);
        QTest::mouseClick(e.EqFieldScatterBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
        EXPECT_EQ(e.WorkingField()->block->effFieldMode, BlockClass::kEffFieldScatter);
        Click(e.CancelBtn());
    });
}

TEST_F(BlockEditor, TheTimersServeTheirRequestsOnce)
{
    RunEditor([](BlockWndw &e) {
        // A name typed since the last tick: one redraw, then nothing.
        gBlockTimerDirty = true;
        gPreviewDirty = false;
        e.Timer1_Action(e.Timer1());
        EXPECT_FALSE(gBlockTimerDirty);
        EXPECT_TRUE(gPreviewDirty); // a completed drawing
        // Neither the preview nor the depth-dose window shown: the request waits.
        e.Timer2_Action(e.Timer2());
        EXPECT_TRUE(gPreviewDirty);
        PDDWndw *pdd = PDDWndw::Instance();
        pdd->show();
        e.Timer2_Action(e.Timer2());
        EXPECT_FALSE(gPreviewDirty); // served once, not at every tick
        delete pdd;
        Click(e.CancelBtn());
    });
}

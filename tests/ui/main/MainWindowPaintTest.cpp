// What the main window paints after a refresh: a refresh that changes nothing shown paints
// nothing at all, and an edit paints what it changed, so that the screen then shows exactly
// what a full repaint of the window shows (nothing is left stale).

#include "MainWindowTestSupport.h"
#include "core/Colors.h"
#include "core/TreatmentUnitsState.h"
#include "dosimetry/FieldRules.h"
#include "support/PaintCounting.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QScreen>
#include <map>

namespace {

using painting::Settle;
using painting::WindowPaints;

class MainWindowPaint : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // A 20 x 20 cm 6 MV field of the sample linac with a corner block, the next field
        // another 6 MV field, so that the field list, the block thumbnail, the unit's pictures
        // and the result all have something to show.
        PatientClass &patient = *gPatients[0];
        for (size_t i = 0; i < 2; ++i) {
            FieldClass &field = *patient.field[i];
            field.machineName = gMachines[0]->name;
            field.modality = FieldClass::kModalityPhoton;
            field.beamName[0] = QStringLiteral("6 MV");
            field.jawsMode = FieldClass::kJawsAsymmetric;
            field.X1 = field.X2 = field.Y1 = field.Y2 = 10.0 - double(i);
            field.physDepth = field.calcDepth = 10.0;
            field.RxDose = 200.0;
            ApplyFieldRules(patient.field[i], gMachines);
        }
        BlockClass &block = *patient.field[0]->block;
        block.x = {-10, 10, 10, 2, 2, -10};
        block.y = {-10, -10, 2, 2, 10, 10};
        block.numPoints = 6;
        block.enable = true;
        patient.field[0]->bufferDirty = true;
        window->ShowCurrentPatient();
        ASSERT_TRUE(window->ResultShownValid());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Settle();
    }

    // What the screen shows of the window (the backing store the event loop painted) against
    // what a full repaint of the window draws now.
    void ExpectScreenIsCurrent(const char *after)
    {
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        const QImage fresh = window->grab().toImage();
        ASSERT_FALSE(shown.isNull()) << after;
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  fresh.convertToFormat(QImage::Format_RGB32))
            << after << ": the screen differs from a full repaint";
    }
};

TEST_F(MainWindowPaint, ARefreshThatChangesNothingPaintsNothing)
{
    WindowPaints paints(window.get());
    window->RefreshFromModel();
    window->RefreshFromModel();
    Settle();
    EXPECT_EQ(paints.Total(), 0) << paints.Painted().toStdString();
    ExpectScreenIsCurrent("a refresh without a change");
}

// A block thickness outside the arrows' range is shown in red on the field's own background,
// and a refresh that changes nothing paints nothing then too. Before, each refresh gave the box
// the field's black text and then the red again, and so repainted it.
TEST_F(MainWindowPaint, ARefreshThatChangesNothingPaintsNothingWithAThicknessInRed)
{
    gPatients[0]->field[0]->block->thickness = 25.0; // cm, above the arrows' 20
    window->RefreshFromModel();
    Settle();
    const QPalette shown = window->PBlockThickness()->palette();
    EXPECT_EQ(shown.color(QPalette::Active, QPalette::Text), gBrightRedC);
    EXPECT_EQ(shown.color(QPalette::Active, QPalette::Base), gCourseColor[0]);

    WindowPaints paints(window.get());
    window->RefreshFromModel();
    window->RefreshFromModel();
    Settle();
    EXPECT_EQ(paints.Total(), 0) << paints.Painted().toStdString();
    EXPECT_EQ(window->PBlockThickness()->palette().color(QPalette::Active, QPalette::Text),
              gBrightRedC);
    ExpectScreenIsCurrent("a refresh without a change, the thickness in red");
}

// A jaw arrow changes the jaw, the equivalent square, the blocked field's thumbnail, the MU and
// the current field's row, and nothing else: the unit's pictures and the list's headings stay.
TEST_F(MainWindowPaint, AJawArrowPaintsWhatItChangedOnly)
{
    const QString mu = window->ResultLine();
    WindowPaints paints(window.get());
    Arrow(window->PFSX1arrows(), true);
    Settle();
    ASSERT_NE(window->ResultLine(), mu);
    for (const char *changed : {"PX1", "EqSqr", "PBlockCanvas", "RxResultCanvas"})
        EXPECT_GE(paints.Of(QString::fromLatin1(changed)), 1)
            << changed << " was not repainted; painted: " << paints.Painted().toStdString();
    EXPECT_GE(paints.Of(QStringLiteral("qt_scrollarea_viewport")), 1)
        << "the current field's row was not repainted";
    for (const char *unchanged :
         {"LinacCanvas", "PEnergyPicture", "PTrayPicture", "PMiscPicture", "PX2", "PY1", "PY2"})
        EXPECT_EQ(paints.Of(QString::fromLatin1(unchanged)), 0) << unchanged;
    EXPECT_EQ(paints.Of(QStringLiteral("QHeaderView in FieldRxList")), 0)
        << "the field list's headings were repainted";
    ExpectScreenIsCurrent("a jaw arrow");
}

// Edits that change the pictures repaint them, so that none is left showing an older field: the
// set-up picture after a gantry arrow, the thumbnail after the block is switched off, every
// picture after another field becomes current.
TEST_F(MainWindowPaint, EditsThatChangeAPictureRepaintIt)
{
    WindowPaints paints(window.get());
    Arrow(window->PGantryArrows(), true);
    Settle();
    EXPECT_GE(paints.Of(QStringLiteral("LinacCanvas")), 1) << paints.Painted().toStdString();
    ExpectScreenIsCurrent("a gantry arrow");

    paints.Clear();
    Click(window->PEqFieldBtn());
    Settle();
    EXPECT_GE(paints.Of(QStringLiteral("RxResultCanvas")), 1) << paints.Painted().toStdString();
    ExpectScreenIsCurrent("the irregular-field box");

    paints.Clear();
    ClickListRow(window->FieldRxList(), 1);
    Settle();
    for (const char *picture : {"LinacCanvas", "PBlockCanvas", "RxResultCanvas"})
        EXPECT_GE(paints.Of(QString::fromLatin1(picture)), 1) << picture;
    ExpectScreenIsCurrent("another field made current");
}

} // namespace

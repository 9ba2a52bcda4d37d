// The gap calculator driven the way a user drives it: menus, typing and arrows change the
// calculator's own values, and the refresh from the patient never acts as a user choice.

#include "ui/gap/GapWndw.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "present/GapView.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/gap/GapPrintout.h"
#include "ui/kit/FormFile.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/print/PrintCommands.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

class GapWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A calculator left open by another suite (the main window's Gap command) would keep
        // its old state; each case starts from a window opened afresh.
        delete GapWndw::Existing();
        auto beam = StartWithOneUnit(QStringLiteral("Unit A"), QStringLiteral("6 MV"));
        beam->maxFieldLength = 40;
        patient = gPatients[0];
        for (auto &field : patient->field) {
            field->fsMode = FieldClass::kFSAtSSD;
            field->SSD = 100;
            field->RxMode = FieldClass::kRxAtDepth;
        }
        gSetup->pField = patient->field[0];
        gSetup->pMachine = gMachines[0];
        gSetup->pBeam = beam;
        window = GapWndw::Instance();
    }
    void TearDown() override
    {
        delete GapWndw::Existing();
        ClearWorld();
    }

    // The window printed to a PDF without a dialog, as its text; the PDF's font may join "fi"
    // and "fl" into one glyph, read here as letters.
    QString PrintedText()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("gap.pdf"));
        SetPrintToPdfFile(pdf);
        window->PrintBtn()->click();
        SetPrintToPdfFile(QString());
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAllStandardOutput())
            .replace(QChar(0xFB01), QStringLiteral("fi"))
            .replace(QChar(0xFB02), QStringLiteral("fl"))
            .simplified();
    }

    std::shared_ptr<PatientClass> patient;
    GapWndw *window = nullptr;
};

// The form's own check (every row built, the control list in the form's order) runs over every
// form file; here what is peculiar to this window.
TEST_F(GapWindow, OpensHiddenFixedAndTitledWithItsZoomRange)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarsel Gap Calculator"));
    EXPECT_EQ(window->size(), QSize(680, 480));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->ZoomSlider()->minimum(), 1);
    EXPECT_EQ(window->ZoomSlider()->maximum(), 200);
    EXPECT_EQ(window->ZoomSlider()->pageStep(), 2);
}

TEST_F(GapWindow, OpensInItsStartingState)
{
    EXPECT_EQ(window->Field1Menu()->currentIndex(), 0);
    EXPECT_EQ(window->Field1Menu()->count(), 17);
    EXPECT_EQ(window->Field2Menu()->currentIndex(), 0);
    EXPECT_EQ(window->Jaw1Menu()->currentIndex(), 2);
    EXPECT_EQ(window->Jaw2Menu()->currentIndex(), 3);
    EXPECT_EQ(window->Jaw1Menu()->itemText(0), QStringLiteral("X1"));
    EXPECT_EQ(window->SSD1Field()->text(), QStringLiteral("100.0"));
    EXPECT_EQ(window->SSD2Field()->text(), QStringLiteral("100.0"));
    EXPECT_EQ(window->L1Field()->text(), QStringLiteral("5.00"));
    EXPECT_EQ(window->L2Field()->text(), QStringLiteral("5.00"));
    EXPECT_EQ(window->dField()->text(), QStringLiteral("5.00"));
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .25(S1) + .25(S2) = .50 cm"));
    ASSERT_TRUE(gGapPicture);
    EXPECT_EQ(gGapPicture->size(), QSize(620, 230));
}

TEST_F(GapWindow, ChoosingAFieldLoadsItAndARefreshKeepsTheChoice)
{
    // Field 3 at the skin: Y1 6, SSD 100, depth 10 → S1 = 6 × 10 ÷ 100 = 0.6.
    auto f = patient->field[2];
    f->Y1 = 6;
    f->Y2 = 4;
    f->calcDepth = 10;
    ChooseRow(window->Field1Menu(), 3);
    EXPECT_EQ(window->field1Index, 2);
    EXPECT_EQ(window->L1Field()->text(), QStringLiteral("6.00"));
    EXPECT_EQ(window->dField()->text(), QStringLiteral("10.00"));
    // S2 = 5 × 10 ÷ 100 = 0.5.
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .60(S1) + .50(S2) = 1.10 cm"));

    // A refresh from the patient rebuilds the menus without acting as a choice.
    window->Validate();
    EXPECT_EQ(window->field1Index, 2);
    EXPECT_EQ(window->Field1Menu()->currentIndex(), 3);
    EXPECT_EQ(window->jaw1Index, 3);
    EXPECT_EQ(window->Jaw1Menu()->currentIndex(), 2);

    // The patient's field changes: the next refresh follows it, the patient is never written.
    f->Y1 = 8;
    window->Validate();
    EXPECT_EQ(window->L1Field()->text(), QStringLiteral("8.00"));
    EXPECT_FALSE(gPatientFileDirty);
}

// Under bolus on an SSD set-up the SSD reaches the bolus surface, so the gap's lengths and the
// junction depth lie there; the group's title says which surface each side's figure is on.
// Field 1: Y1 6 cm at SSD 100, 4 cm deep under 1 cm of bolus: junction 5 cm below the bolus
// surface, S1 = 6 × 5 ÷ 100 = 0.30; field 2: Y2 5, S2 = 5 × 5 ÷ 100 = 0.25.
TEST_F(GapWindow, TheTitleNamesTheSurfaceTheFiguresLieOn)
{
    for (int i : {0, 1}) {
        patient->field[size_t(i)]->setupMode = FieldClass::kSetupSSD;
        patient->field[size_t(i)]->calcDepth = patient->field[size_t(i)]->physDepth = 4;
    }
    patient->field[0]->Y1 = 6;
    patient->field[0]->bolus = 1;
    patient->field[1]->Y2 = 5;
    ChooseRow(window->Field1Menu(), 1);
    ChooseRow(window->Field2Menu(), 2);
    EXPECT_EQ(window->dField()->text(), QStringLiteral("5.00"));
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .30(S1) + .25(S2) = .55 cm"));
    EXPECT_EQ(window->GroupBox1()->title(), QStringLiteral("Gap at bolus surface (S1), skin (S2)"));
    EXPECT_EQ(GapJunctionDepthLine(*window),
              QStringLiteral("Junction depth = 5.00 cm below the bolus surface"));

    patient->field[1]->bolus = 1;
    window->Validate();
    EXPECT_EQ(window->GroupBox1()->title(), QStringLiteral("Gap at bolus surface"));
    // On an SAD set-up the SSD reaches the skin, bolus or not.
    patient->field[0]->setupMode = patient->field[1]->setupMode = FieldClass::kSetupSAD;
    window->Validate();
    EXPECT_EQ(window->GroupBox1()->title(), QStringLiteral("Gap at skin surface"));
    EXPECT_EQ(GapJunctionDepthLine(*window), QStringLiteral("Junction depth = 4.00 cm"));
}

// A value no control gives (a negative bolus under side 1's junction, a jaws mode that names no
// choice) makes the gap no gap to set up, naming the key and the value; the same field with a
// bolus a control gives is a gap.
TEST_F(GapWindow, AValueNoControlGivesMakesTheGapInvalidNamingIt)
{
    patient->field[0]->setupMode = FieldClass::kSetupSSD;
    patient->field[0]->bolus = -1;
    patient->field[1]->jawsMode = 2;
    ChooseRow(window->Field1Menu(), 1);
    ChooseRow(window->Field2Menu(), 2);
    EXPECT_EQ(window->GapField()->palette().color(QPalette::WindowText), gRedC);
    EXPECT_EQ(GapLostValuesText(*window),
              QStringLiteral("The gap is invalid: values no control gives: field #1: bolus -1.0 "
                             "cm; field #2: jawsMode 2. Set each again in the main window."));

    patient->field[0]->bolus = 1;
    patient->field[1]->jawsMode = FieldClass::kJawsAsymmetric;
    window->Validate();
    EXPECT_EQ(window->GapField()->palette().color(QPalette::WindowText), gBlackC);
    EXPECT_TRUE(GapLostValuesText(*window).isEmpty());
}

TEST_F(GapWindow, ChoosingAnElectronFieldFallsBackToNone)
{
    patient->field[1]->modality = FieldClass::kModalityElectron;
    window->Validate();
    // Down twice: row 1 (field 1), then row 2, the electron field, which falls back.
    window->Field2Menu()->setFocus();
    QTest::keyClick(window->Field2Menu(), Qt::Key_Down);
    EXPECT_EQ(window->field2Index, 0);
    QTest::keyClick(window->Field2Menu(), Qt::Key_Down);
    EXPECT_EQ(window->field2Index, -1);
    EXPECT_EQ(window->Field2Menu()->currentIndex(), 0);
    EXPECT_TRUE(window->field2Name.isEmpty());
}

TEST_F(GapWindow, TypingAndArrowsChangeOnlyTheCalculatorsValues)
{
    Type(window->L1Field(), QStringLiteral("7.5"));
    EXPECT_DOUBLE_EQ(window->field1ProximalJaw, 7.5);
    EXPECT_DOUBLE_EQ(window->field1DistalJaw, 5);
    // 7.5 × 5 ÷ 100 = 0.375 → .38; total 0.625 → .63.
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .38(S1) + .25(S2) = .63 cm"));

    // A typed SSD below the arrows' floor steps up by 0.5 without the floor.
    Type(window->SSD1Field(), QStringLiteral("5"));
    window->SSD1Arrows_Up(window->SSD1Arrows());
    EXPECT_EQ(window->SSD1Field()->text(), QStringLiteral("5.5"));
    EXPECT_DOUBLE_EQ(window->SSD1, 5.5);

    // Side 1 has no beam (no field chosen): its distance arrows stop at 20.
    Type(window->L1Field(), QStringLiteral("19.8"));
    window->L1Arrows_Up(window->L1Arrows());
    EXPECT_DOUBLE_EQ(window->field1ProximalJaw, 20);
    EXPECT_DOUBLE_EQ(window->field1DistalJaw, 5.5);

    // The depth rounds to the shown hundredth.
    Type(window->dField(), QStringLiteral("0.3"));
    window->dArrows_Down(window->dArrows());
    EXPECT_EQ(window->dField()->text(), QStringLiteral(".00"));
    EXPECT_DOUBLE_EQ(window->d, 0);

    // A minus sign cannot be typed.
    Type(window->SSD2Field(), QStringLiteral("-80"));
    EXPECT_DOUBLE_EQ(window->SSD2, 80);
    EXPECT_FALSE(gPatientFileDirty);
}

TEST_F(GapWindow, AZeroSSDShowsTheLineInRed)
{
    Type(window->SSD1Field(), QStringLiteral("0"));
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .00(S1) + .25(S2) = .25 cm"));
    EXPECT_EQ(window->GapField()->palette().color(QPalette::WindowText), gRedC);
    Type(window->SSD1Field(), QStringLiteral("100"));
    EXPECT_EQ(window->GapField()->palette().color(QPalette::WindowText), gBlackC);
}

TEST_F(GapWindow, ZoomSliderScalesThePicture)
{
    window->ZoomSlider()->setFocus();
    QTest::keyClick(window->ZoomSlider(), Qt::Key_Home);
    EXPECT_DOUBLE_EQ(window->zoomFactor, 0.01);
    QTest::keyClick(window->ZoomSlider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(window->zoomFactor, 2.0);
}

TEST_F(GapWindow, ClosingDiscardsTheWindowAndTheNextStartsAfresh)
{
    Type(window->SSD1Field(), QStringLiteral("90"));
    const QImage *picture = gGapPicture.get();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GapWndw::Existing(), nullptr);
    GapWndw *again = GapWndw::Instance();
    EXPECT_DOUBLE_EQ(again->SSD1, 100);
    EXPECT_EQ(gGapPicture.get(), picture);
}

TEST_F(GapWindow, PrintsOnePageWithTheGapAndTheFooter)
{
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->leftMargin = gPrefs->rightMargin = gPrefs->topMargin = gPrefs->bottomMargin = 0.5;
    patient->name = QStringLiteral("Doe^Jane");
    // The acceptance case: 10 × 6 ÷ 100 = 0.6 and 15 × 6 ÷ 120 = 0.75.
    window->SSD1 = 100;
    window->field1ProximalJaw = 10;
    window->SSD2 = 120;
    window->field2ProximalJaw = 15;
    window->d = 6;
    window->Calc();
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .60(S1) + .75(S2) = 1.35 cm"));

    // Drawn into a picture of a Letter page in points: the margin of 0.5 cm is
    // int(0.5 × 0.3937 × 72) = 14 points, the text column starts at 18; nothing is drawn in
    // the margin (a glyph may reach a point or two left of its column).
    QImage page(612, 792, QImage::Format_ARGB32);
    page.fill(Qt::gray);
    {
        QPainter g(&page);
        DrawGapSheet(g, QRect(0, 0, 612, 792), *window);
    }
    bool inked = false;
    for (int y = 0; y < 792; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(page.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    for (int y = 0; y < 60 && !inked; ++y)
        for (int x = 18; x < 300 && !inked; ++x)
            inked = page.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);

    // Printed to a PDF without a dialog: one page, the texts as the sheet states them.
    const QString text = PrintedText();
    EXPECT_TRUE(text.contains(QStringLiteral("Patient: Doe^Jane ID: ______________")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Adjoin an unknown jaw of an unknown field with an unknown jaw of an unknown field.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gap = .60(S1) + .75(S2) = 1.35 cm at skin surface")));
    EXPECT_TRUE(text.contains(QStringLiteral("Junction depth = 6.00 cm")));
    EXPECT_TRUE(text.contains(QStringLiteral("SSD = 120.0")));
    // No field chosen on either side: each says so, and its jaw line names no jaw.
    EXPECT_TRUE(text.contains(QStringLiteral("S1 Field = none SSD = 100.0 Jaw = 10.00")))
        << text.toStdString();
    // A chosen field prints its number and label.
    patient->field[2]->fieldLabel = QStringLiteral("Spine");
    ChooseRow(window->Field1Menu(), 3);
    const QString chosen = PrintedText();
    EXPECT_TRUE(chosen.contains(QStringLiteral("Field = #3 (Spine)"))) << chosen.toStdString();
    // The page footer closes the page.
    EXPECT_TRUE(text.contains(QStringLiteral("Doctor:")));
}

// A field chosen, then the menu set to "none": the numbers the field gave stay in the boxes,
// but no field stands behind them, so no gap is shown, on the screen and on the page, in red
// with why; each typed again is the user's and the figure is back (before, the field's numbers
// gave a gap in black as if typed).
TEST_F(GapWindow, AFieldMenuSetToNoneShowsNoFigureUntilItsValuesAreTyped)
{
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    auto f = patient->field[2];
    f->Y1 = 6;
    f->Y2 = 4;
    f->calcDepth = 10;
    ChooseRow(window->Field1Menu(), 3);
    // S1 = 6 x 10 / 100 = 0.6, S2 = 5 x 10 / 100 = 0.5.
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .60(S1) + .50(S2) = 1.10 cm"));

    ClickMenuRow(window->Field1Menu(), QStringLiteral("none"));
    EXPECT_EQ(window->field1Index, -1);
    EXPECT_EQ(window->L1Field()->text(), QStringLiteral("6.00"));
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap: no field chosen"));
    EXPECT_EQ(window->GapField()->palette().color(QPalette::WindowText), gRedC);

    const QString text = PrintedText();
    EXPECT_TRUE(text.contains(QStringLiteral("Gap: no field chosen No gap is shown: a field menu "
                                             "is at \"none\"")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Gap = "))) << text.toStdString();

    // Typed one by one: the figure is back once the last of them is the user's.
    Type(window->SSD1Field(), QStringLiteral("100"));
    Type(window->dField(), QStringLiteral("10"));
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap: no field chosen"));
    window->L1Arrows_Up(window->L1Arrows());
    // L1 = 6.5: 6.5 x 10 / 100 = 0.65.
    EXPECT_EQ(window->GapField()->text(), QStringLiteral("Gap = .65(S1) + .50(S2) = 1.15 cm"));
    EXPECT_EQ(window->GapField()->palette().color(QPalette::WindowText), gBlackC);
    EXPECT_FALSE(gPatientFileDirty);
}

} // namespace

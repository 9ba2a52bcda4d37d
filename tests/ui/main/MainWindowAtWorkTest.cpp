// The main window driven the way a user drives it, on the bundled sample beam data: what the
// user types, chooses and steps reaches the current field, and the MU on screen follows.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/PatientFile.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldWarnings.h"
#include "platform/ScriptedAnswerer.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/VekWndw.h"

#include "support/MainWindowWorld.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

// A fresh program state on the sample beam data, with a main window open on it.
class MainWindowAtWork : public MainWindowTest
{
protected:
    QImage ResultPicture() { return window->RxResultCanvas()->grab().toImage(); }
};

// 6 MV, SSD 100, symmetric 10 x 10 typed, 200 cGy at 10 cm: the hand-worked MU of the sample
// linac, 200 / (1.000 x 0.6650) = 300.75, shown "MU = 300.8" in black.
TEST_F(MainWindowAtWork, OpenPhotonFieldFromTheWindowGivesTheHandMU)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    EXPECT_EQ(Field().machineName, QStringLiteral("Sample Linac"));
    ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
    EXPECT_EQ(Field().beamName[0], QStringLiteral("6 MV"));
    Click(window->PSSDBtn());
    EXPECT_EQ(Field().setupMode, 1);
    Type(window->PSSDField(), QStringLiteral("100"));
    Click(window->PSymBtn());
    Type(window->PX1(), QStringLiteral("10"));
    Type(window->PY2(), QStringLiteral("10"));
    TimerTick();
    Type(window->RxDose(), QStringLiteral("200"));
    Type(window->RxPhysDepth(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Field().SSD, 100.0);
    EXPECT_DOUBLE_EQ(Field().X1, 5.0);
    EXPECT_DOUBLE_EQ(Field().Y2, 5.0);
    EXPECT_DOUBLE_EQ(Field().physDepth, 10.0);
    EXPECT_EQ(Field().RxMode, 0);
    EXPECT_TRUE(gPatientFileDirty);

    EXPECT_NEAR(Field().MU, 300.7519, 1e-3);
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);
    EXPECT_EQ(window->ResultLine(), QStringLiteral("MU = 300.8"));
    EXPECT_TRUE(window->ResultShownValid());
    const QImage black = ResultPicture();
    EXPECT_TRUE(HasColour(black, gBlackC));
    EXPECT_FALSE(HasColour(black, gBrightRedC));

    // A user factor of 0 makes the MU meaningless: red, and the warnings name the factor.
    Type(window->PUserFactorField(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(Field().userFactor, 0.0);
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_TRUE(HasColour(ResultPicture(), gBrightRedC));
    EXPECT_TRUE(
        ValidateEverything(gSetup, window->CurrentResult()).contains(QStringLiteral("(UDF .000)")))
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();
    Type(window->PUserFactorField(), QStringLiteral("1"));
    EXPECT_TRUE(window->ResultShownValid());

    // An arrow step on X is calculated within the same event.
    const double before = Field().MU;
    Arrow(window->PFSX1arrows(), true);
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, 11.0);
    EXPECT_LT(Field().MU, before); // a larger field scatters more: fewer MU
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);
}

TEST_F(MainWindowAtWork, ElectronPageRunsTheElectronRoad)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    TabPanel *tabs = window->ModalityTabPanel();
    tabs->Tabs()->setFocus();
    QTest::keyClick(tabs->Tabs(), Qt::Key_Right);
    ASSERT_EQ(tabs->Value(), 1);
    EXPECT_EQ(Field().modality, 1);
    EXPECT_EQ(Field().setupMode, 1);
    ChooseRow(window->EEnergyMenu(), QStringLiteral("9 MeV"));
    EXPECT_EQ(Field().beamName[1], QStringLiteral("9 MeV"));
    ASSERT_TRUE(gSetup->pBeam);
    EXPECT_EQ(gSetup->pBeam->name, QStringLiteral("9 MeV"));
    EXPECT_EQ(gSetup->pBeam->modality, 1);
    // The electron formula names the cone's output factor.
    const QString formula = window->CurrentResult().formula;
    EXPECT_TRUE(formula.contains(QStringLiteral("(OF)"))) << formula.toStdString();
    // Without a cone the MU is invalid. The 10x10 cone sets the jaws to its collimator
    // setting ("coneFieldX/Y" 20.0 cm in the sample 9 MeV file), symmetric and locked, and the
    // MU is valid.
    EXPECT_FALSE(window->ResultShownValid());
    ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
    EXPECT_EQ(Field().coneName, QStringLiteral("10x10"));
    EXPECT_TRUE(Field().lockFieldSize);
    EXPECT_DOUBLE_EQ(Field().X1 + Field().X2, 20.0);
    EXPECT_DOUBLE_EQ(Field().Y1 + Field().Y2, 20.0);
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();
    EXPECT_NEAR(MUOfCopy(), Field().MU, 1e-9);
}

// Cobalt-60 has no electrons: the tab returns to Photon with the Part's message.
TEST_F(MainWindowAtWork, ElectronsOnACobaltUnitAreRefused)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
    TabPanel *tabs = window->ModalityTabPanel();
    tabs->Tabs()->setFocus();
    QTest::keyClick(tabs->Tabs(), Qt::Key_Right);
    EXPECT_EQ(tabs->Value(), 0);
    EXPECT_EQ(Field().modality, 0);
    EXPECT_TRUE(
        answers->Texts().contains(QStringLiteral("Electrons are not possible on Co60 machines.")));
    EXPECT_TRUE(window->ResultLine().startsWith(QStringLiteral("Minutes = ")));
}

// The main window never chooses a rate for the user: a new field (no rate) moved to the cobalt
// unit keeps no rate, not the unit's one rate named after the day's output, which a file saved
// with it would not find on another day; without a rate the cobalt time is valid.
TEST_F(MainWindowAtWork, ACobaltUnitChosenKeepsNoRate)
{
    ASSERT_EQ(Field().rateName, QStringLiteral("none"));
    Type(window->RxDose(), QStringLiteral("200"));
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
    ASSERT_EQ(Field().beamName[0], QStringLiteral("Co-60"));
    EXPECT_EQ(Field().rateName, QStringLiteral("none"));
    EXPECT_EQ(window->PRateMenu()->currentText(), QStringLiteral("none"));
    EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
    EXPECT_TRUE(window->ResultLine().startsWith(QStringLiteral("Minutes = ")));
}

// Switching to another field and back stores nothing: the saved file is byte for byte the same.
// (The first visit calculates field 2, whose results the file also holds.)
TEST_F(MainWindowAtWork, SwitchingFieldsChangesNothingStored)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    Type(window->PX1(), QStringLiteral("12"));
    TimerTick();
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.vek"));
    const QString second = dir.filePath(QStringLiteral("b.vek"));
    ASSERT_TRUE(SavePatientFile(*gPatients[0], first));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    EXPECT_EQ(gPatients[0]->fieldIndex, 1);
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    EXPECT_EQ(gPatients[0]->fieldIndex, 0);
    ASSERT_TRUE(SavePatientFile(*gPatients[0], second));
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QList<QByteArray> before = a.readAll().split('\n'), after = b.readAll().split('\n');
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << "line " << i;
}

// A stored electron field keeps its set-up when it becomes current (the page switch is not the
// user's), and a unit the beam data lack stays stored and is shown missing.
TEST_F(MainWindowAtWork, ShowingAFieldNeverRewritesIt)
{
    FieldClass &second = *gPatients[0]->field[1];
    second.machineName = QStringLiteral("Sample Linac");
    second.modality = 1;
    second.beamName[1] = QStringLiteral("9 MeV");
    second.setupMode = 1;
    second.fsMode = 0;
    second.SSD = 110.0;
    FieldClass &third = *gPatients[0]->field[2];
    third.machineName = QStringLiteral("Retired Linac");

    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    EXPECT_EQ(window->ModalityTabPanel()->Value(), 1);
    EXPECT_DOUBLE_EQ(second.SSD, 110.0);
    EXPECT_EQ(second.modality, 1);

    ChooseRow(window->fieldMenu(), QStringLiteral("3"));
    EXPECT_EQ(window->ModalityTabPanel()->Value(), 0);
    EXPECT_EQ(third.machineName, QStringLiteral("Retired Linac"));
    EXPECT_EQ(window->LinacMenu()->currentText(), QStringLiteral("Retired Linac (missing)"));
    EXPECT_FALSE(window->ResultShownValid());
}

// Entered values that make the MU meaningless are kept as typed and shown invalid, naming
// their quantity; a pasted angle of 1e12 is held at 359 without overflow.
TEST_F(MainWindowAtWork, MeaninglessValuesAreKeptAndShownInvalid)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    Click(window->PSSDBtn());
    Click(window->PSymBtn());
    struct Case
    {
        const char *control;
        const char *typed;
        const char *warning;
    } const cases[] = {
        {"PSSDField", "0", "The SSD"},
        {"PX1", "0", "The field size"},
        {"PUserFactorField", "0", "UDF .000"},
        // Without bolus a depth above the skin lies in air.
        {"RxPhysDepth", "-3", "The physical depth (-3.0 cm) is negative."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        auto *field = qobject_cast<TextField *>(window->FindControl(QLatin1String(c.control)));
        const QString old = field->text();
        Type(field, QLatin1String(c.typed));
        EXPECT_EQ(field->text(), QLatin1String(c.typed));
        EXPECT_FALSE(window->ResultShownValid());
        EXPECT_TRUE(
            ValidateEverything(gSetup, window->CurrentResult()).contains(QLatin1String(c.warning)));
        Type(field, old);
        TimerTick();
    }
    EXPECT_TRUE(window->ResultShownValid())
        << ValidateEverything(gSetup, window->CurrentResult()).toStdString();

    window->PGantryField()->setFocus();
    window->PGantryField()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1000000000000"));
    window->PGantryField()->paste();
    EXPECT_EQ(Field().gantryAngle, 359);
    EXPECT_EQ(window->PGantryField()->text(), QStringLiteral("359"));
}

// One arrow click per row: the stored value, and the patient marked changed with its dose
// matrix out of date.
TEST_F(MainWindowAtWork, ArrowsStepClampAndMarkTheFieldChanged)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    Click(window->PSSDBtn());
    Click(window->PSymBtn());
    // From the skin, so that a depth arrow steps from the depth stored (at Dmax it steps from
    // the Dmax shown).
    Click(window->RxDepthBtn());
    struct Case
    {
        const char *arrows;
        double start;
        bool control;
        bool up;
        double expected;
        double FieldClass::*value;
    } const cases[] = {
        {"PSSDArrows", 1.5, false, false, 1.0, &FieldClass::SSD},
        {"PSSDArrows", 499.5, false, true, 500.0, &FieldClass::SSD},
        {"PSSDArrows", 600.0, false, false, 599.0, &FieldClass::SSD},
        {"PSSDArrows", 100.26, false, true, 101.3, &FieldClass::SSD},
        {"PFSX1arrows", 5.0, false, true, 5.5, &FieldClass::X1},  // width 10 -> 11
        {"PFSX1arrows", 5.0, true, true, 7.5, &FieldClass::X1},   // width 10 -> 15
        {"PFSY2arrows", 5.0, false, false, 4.5, &FieldClass::Y2}, // length 10 -> 9
        {"PUDFArrows", 1.0, false, false, 0.99, &FieldClass::userFactor},
        {"PUDFArrows", 1.0, true, false, 0.95, &FieldClass::userFactor},
        {"PBolusArrows", 4.8, false, true, 5.0, &FieldClass::bolus},
        {"PBolusArrows", 0.3, false, false, 0.0, &FieldClass::bolus},
        {"RxPhysDepthArrows", 30.0, false, true, 30.0, &FieldClass::physDepth},
        {"RxPhysDepthArrows", 45.0, false, false, 44.9, &FieldClass::physDepth},
        {"RxDoseArrows", 9998.0, true, true, 9999.0, &FieldClass::RxDose},
        {"RxDoseArrows", 0.5, false, false, 0.0, &FieldClass::RxDose},
        {"PFSatDistArrows", 0.4, false, false, 0.0, &FieldClass::fsDistance},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.arrows) + (c.up ? " up" : " down"));
        FieldClass &field = Field();
        field.*c.value = c.start;
        if (c.value == &FieldClass::X1)
            field.X2 = c.start;
        if (c.value == &FieldClass::Y2)
            field.Y1 = c.start;
        field.DoseMatrixValid = true;
        gPatientFileDirty = false;
        auto *arrows = qobject_cast<UpDownArrows *>(window->FindControl(QLatin1String(c.arrows)));
        ASSERT_NE(arrows, nullptr);
        Arrow(arrows, c.up, c.control);
        EXPECT_NEAR(field.*c.value, c.expected, 1e-9);
        EXPECT_TRUE(gPatientFileDirty);
        EXPECT_FALSE(field.DoseMatrixValid);
    }
    // Angles wrap to the end value: 359 up gives 0, 3 down by 5 gives 359.
    Field().gantryAngle = 359;
    Arrow(window->PGantryArrows(), true);
    EXPECT_EQ(Field().gantryAngle, 0);
    Field().gantryAngle = 3;
    Arrow(window->PGantryArrows(), false, true);
    EXPECT_EQ(Field().gantryAngle, 359);
}

// Asymmetric jaws typed so that the opening, X 2 to 5 cm, leaves the central ray under the X1
// jaw: the open-field MU is red in the box and the list, naming the point and the opening;
// opening X1 past the axis again makes it valid.
TEST_F(MainWindowAtWork, APrescriptionPointUnderATypedJawIsRed)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
    Click(window->PSSDBtn());
    Type(window->PSSDField(), QStringLiteral("100"));
    Click(window->PAsymBtn());
    Type(window->PX1(), QStringLiteral("-2"));
    Type(window->PX2(), QStringLiteral("5"));
    Type(window->PY1(), QStringLiteral("5"));
    Type(window->PY2(), QStringLiteral("5"));
    TimerTick();
    Type(window->RxDose(), QStringLiteral("200"));
    Type(window->RxPhysDepth(), QStringLiteral("10"));
    ASSERT_DOUBLE_EQ(Field().X1, -2.0);

    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_FALSE(window->ListRowShownValid(0));
    EXPECT_EQ(window->ResultCauseLine(),
              QStringLiteral("The prescription point (X 0.0, Y 0.0 cm) lies outside the jaw "
                             "opening (X 2.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the "
                             "open-field MU does not hold there."));

    Type(window->PX1(), QStringLiteral("2"));
    TimerTick();
    EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
    EXPECT_TRUE(window->ListRowShownValid(0));
}

// A jaw typed on one field and left pending when another field is chosen is validated for the
// field it was typed in; the timer then has nothing left to do.
TEST_F(MainWindowAtWork, PendingTypedJawIsValidatedForItsOwnField)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    Click(window->PAsymBtn());
    FieldClass &first = Field();
    Type(window->PX1(), QStringLiteral("30")); // beyond the sample linac's X1 limit
    EXPECT_DOUBLE_EQ(first.X1, 30.0);
    EXPECT_NE(gFieldSizeChanged, 0);
    const double limit = gSetup->pBeam->X1upperLimit; // isocentre plane; fsMode 0
    ASSERT_LT(limit, 30.0);

    FieldClass &second = *gPatients[0]->field[1];
    const double secondX1 = second.X1;
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(first.X1, limit);
    EXPECT_EQ(gFieldSizeChanged, 0);
    TimerTick();
    EXPECT_DOUBLE_EQ(second.X1, secondX1);
}

// The equivalent squares for each plane the jaws may be defined in. Symmetric 10 x 10 jaws,
// sample linac isocentre 100 cm, SSD 90 cm. The sample table has a side every 1 cm and is read
// bilinearly; for a square s between sides a < b with t = (s - a) / (b - a):
//   E = T(a,a)(1-t)^2 + T(a,b) 2t(1-t) + T(b,b) t^2.
// 9 x 9 is a grid point: T(9,9) = 9.0.
// 11.11 (11..12, t .1111, T(11,12) 11.5): 11 x .79012 + 11.5 x .19753 + 12 x .01235 = 11.11
//   -> 11.1.
// 12.5 (12..13, t .5, T(12,13) 12.5): 12 x .25 + 12.5 x .5 + 13 x .25 = 12.5.
// 11.25 (11..12, t .25): 11 x .5625 + 11.5 x .375 + 12 x .0625 = 11.25 -> 11.3 (half away
//   from zero).
TEST_F(MainWindowAtWork, EquivalentSquaresFollowThePlaneOfTheJaws)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    FieldClass &field = Field();
    field.jawsMode = 0;
    field.SetX1(5.0);
    field.SetY2(5.0);
    field.setupMode = 1;
    field.SSD = 90.0;
    struct Case
    {
        int32_t fsMode;
        double fsDistance;
        const char *atIso, *atSkin;
    } const cases[] = {
        {0, 0.0, "Eq.Sqr @SAD = 10.0", "Eq.Sqr @skin = 9.0"},   // skin: 10 x 90/100 = 9
        {1, 0.0, "Eq.Sqr @SAD = 11.1", "Eq.Sqr @skin = 10.0"},  // iso: 10 x 100/90
        {2, 80.0, "Eq.Sqr @SAD = 12.5", "Eq.Sqr @skin = 11.3"}, // 10 x 100/80, 10 x 90/80
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fsMode);
        field.fsMode = c.fsMode;
        field.fsDistance = c.fsDistance;
        window->UpdateEqSqr(gSetup);
        EXPECT_EQ(window->EqSqr()->text(), QLatin1String(c.atIso));
        EXPECT_EQ(window->EqSqr1()->text(), QLatin1String(c.atSkin));
    }
}

// In an isocentric photon set-up the SSD follows the prescription depth, on the sample data; at a
// fixed SSD it is the user's.
TEST_F(MainWindowAtWork, SSDFollowsTheDepthOnlyInAnIsocentricPhotonSetUp)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    FieldClass &field = Field();
    field.setupMode = 0;
    field.RxMode = 0;
    field.physDepth = 10.0;
    ApplyFieldRules(gSetup->pField, gSetup->pBeam);
    EXPECT_DOUBLE_EQ(field.SSD, 90.0);
    field.RxMode = 1; // Dmax 1.5 cm of the sample 6 MV, bolus 0.5 cm: 100 - 1.0
    field.bolus = 0.5;
    ApplyFieldRules(gSetup->pField, gSetup->pBeam);
    EXPECT_DOUBLE_EQ(field.SSD, 99.0);
    field.setupMode = 1;
    field.SSD = 87.0;
    ApplyFieldRules(gSetup->pField, gSetup->pBeam);
    EXPECT_DOUBLE_EQ(field.SSD, 87.0);
}

} // namespace

namespace {

// Tab walks the whole form from the patient's name back to it without ever changing the current
// field, and never stops in the field list; the list takes focus only when clicked.
TEST_F(MainWindowAtWork, TabWalksTheFormWithoutChangingTheCurrentField)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->patientName()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->patientName());
    const auto &patient = *gPatients[size_t(gPatientIndex)];
    const int32_t field = patient.fieldIndex;
    bool back = false;
    for (int press = 0; press < 400 && !back; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), window->FieldRxList()) << "press " << press;
        ASSERT_EQ(patient.fieldIndex, field) << "press " << press;
        back = QApplication::focusWidget() == window->patientName();
    }
    EXPECT_TRUE(back);
    EXPECT_EQ(window->FieldRxList()->focusPolicy(), Qt::ClickFocus);
}

// Switching the modality page by a click puts focus on the first control of the page shown; a
// focus inside the page being hidden never moves on into another panel's text field (where the
// next keystrokes would overwrite the patient's name).
TEST_F(MainWindowAtWork, SwitchingPagesNeverFocusesAnotherPanelsTextField)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TabPanel *tabs = window->ModalityTabPanel();
    ASSERT_EQ(tabs->Value(), 0);
    window->PEnergyMenu()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QRect electron = tabs->Tabs()->tabRect(1);
    QTest::mouseClick(tabs->Tabs(), Qt::LeftButton, Qt::NoModifier, electron.center());
    QApplication::processEvents();
    ASSERT_EQ(tabs->Value(), 1);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(tabs->Page(1)->isAncestorOf(focus)) << focus->objectName().toStdString();
    EXPECT_FALSE(window->patientName()->hasSelectedText());

    // A switch made by code (the field's modality) takes focus out of the hidden page to the
    // tab bar, not into a text field.
    window->EEnergyMenu()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    tabs->SetValue(0);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), tabs->Tabs());
}

} // namespace

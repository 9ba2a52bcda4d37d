// The prescription depth boxes ("Phys" and "Calc") with the prescription at Dmax: they show the
// depth the calculation uses, the field's Dmax, and follow every change it depends on.

#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "platform/NumberParse.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/TabPanel.h"

#include "support/MainWindowWorld.h"

#include <QTabBar>
#include <functional>

using namespace gestures;

namespace {

class PrescriptionDepthBoxes : public MainWindowTest
{
protected:
    void ChoosePage(int page)
    {
        TabPanel *tabs = window->ModalityTabPanel();
        tabs->Tabs()->setFocus();
        QTest::keyClick(tabs->Tabs(), page == 1 ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(tabs->Value(), page);
    }
    // The MU of a copy of the current field prescribed "from skin" at `depth` (cm) for both
    // depths.
    double MUOfCopyAtDepth(double depth) { return MUOfCopyAtDepths(depth, depth); }
    // The same at physical depth `phys` and calculation depth `calc` (cm).
    double MUOfCopyAtDepths(double phys, double calc) { return CopyAtDepths(phys, calc).MU; }
    // The result of a copy of the current field prescribed "from skin" at `phys` and `calc` (cm).
    FieldResult CopyAtDepths(double phys, double calc)
    {
        auto copy = std::make_shared<FieldClass>(Field());
        copy->buffer.reset();
        copy->bufferDirty = true;
        copy->RxMode = FieldClass::kRxAtDepth;
        copy->physDepth = phys;
        copy->calcDepth = calc;
        return CalcMU(copy, gSetup->pMachine, gSetup->pBeam);
    }
    // The field list's depth cell of the current field.
    QString ListDepth() const
    {
        const QTableWidgetItem *item =
            window->FieldRxList()->item(gPatients[0]->fieldIndex, kListDepthColumn);
        return item ? item->text() : QString();
    }
    static constexpr int kListDepthColumn = 11;
};

// One walk through units, energies, a cone, the set-up and the fields, prescribed at Dmax with
// "C=P" ticked (the planning-system comparison is off). The Dmax of each beam is its data's
// calibration depth, of an electron field with a cone the cone's Dmax: 6 MV 1.5 cm, cobalt-60
// 0.5, 18 MV 3.0, 12 MeV 2.8 without a cone and 2.6 with the 6x6 cone. After each step both
// boxes and the field list show that depth, and the MU is the MU of the field prescribed at
// that depth from the skin. The last step, an arrow on "Phys", steps from the depth shown and
// prescribes from the skin.
TEST_F(PrescriptionDepthBoxes, AtDmaxShowTheDepthTheCalculationUses)
{
    struct Step
    {
        const char *what;
        std::function<void()> act;
        const char *depth; // as the boxes show it ("-##.0") and the list ("###.0")
        double depthCm;
    } const steps[] = {
        {"6 MV at Dmax",
         [&] {
             ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
             ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
             Click(window->RxDmaxBtn());
         },
         "1.5", 1.5},
        {"cobalt unit", [&] { ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt")); },
         ".5", 0.5},
        {"cobalt isocentric", [&] { Click(window->PSADBtn()); }, ".5", 0.5},
        {"18 MV",
         [&] {
             ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
             ChooseRow(window->PEnergyMenu(), QStringLiteral("18 MV"));
         },
         "3.0", 3.0},
        {"12 MeV electrons",
         [&] {
             ChoosePage(FieldClass::kModalityElectron);
             ChooseRow(window->EEnergyMenu(), QStringLiteral("12 MeV"));
         },
         "2.8", 2.8},
        {"6x6 cone", [&] { ChooseRow(window->EConeMenu(), QStringLiteral("6x6")); }, "2.6", 2.6},
        {"second field on cobalt",
         [&] {
             ChooseRow(window->fieldMenu(), QStringLiteral("2"));
             ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
             Click(window->RxDmaxBtn());
         },
         ".5", 0.5},
        {"first field again", [&] { ChooseRow(window->fieldMenu(), QStringLiteral("1")); }, "2.6",
         2.6},
        {"Phys arrow up", [&] { Arrow(window->RxPhysDepthArrows(), true); }, "2.7", 2.7},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(window->RxPhysDepth()->text(), QLatin1String(step.depth));
        EXPECT_EQ(window->RxCalcDepth()->text(), QLatin1String(step.depth));
        EXPECT_EQ(ListDepth(), QLatin1String(step.depth));
        EXPECT_TRUE(window->RxDepthSyncBtn()->isChecked());
        EXPECT_DOUBLE_EQ(MUOfCopy(), MUOfCopyAtDepth(step.depthCm));
    }
    EXPECT_EQ(Field().RxMode, FieldClass::kRxAtDepth);
    EXPECT_TRUE(window->RxDepthBtn()->isChecked());
    EXPECT_DOUBLE_EQ(Field().physDepth, 2.7);
    EXPECT_DOUBLE_EQ(Field().calcDepth, 2.7);
}

// Prescribed at Dmax under bolus, the boxes show the depth below the skin that the MU uses,
// Dmax less the bolus, as a typed depth means it; a step that leaves Dmax starts both depths
// from what the boxes showed. Each case: a field with depths 10 cm typed long ago, "C=P" on or
// off, then "at Dmax", then one step out of it. Bolus thicker than Dmax puts the prescription
// point inside the bolus, above the skin: the boxes show a negative depth, which is meaningful
// there (the point lies Dmax below the surface the beam enters), so the MU stays valid.
struct LeaveDmaxCase
{
    enum Beam { kSixMVSSD, kSixMVIsocentric, kTwelveMeVCone6, kCobaltSSD, kCobaltIsocentric } beam;
    double bolus; // cm
    bool sync;    // "C=P"
    enum Step { kPhysArrow, kCalcArrow, kTypedCalc, kPhysArrowDown, kTypedBack } step;
};

const char *BeamName(LeaveDmaxCase::Beam beam)
{
    static const char *const beams[] = {"6 MV SSD 100", "6 MV isocentric", "12 MeV 6x6 cone",
                                        "Co-60 SSD 80", "Co-60 isocentric"};
    return beams[beam];
}

std::ostream &operator<<(std::ostream &out, const LeaveDmaxCase &c)
{
    static const char *const steps[] = {"Phys arrow", "Calc arrow", "typed Calc", "Phys arrow down",
                                        "Phys typed back"};
    return out << BeamName(c.beam) << ", bolus " << c.bolus << ", C=P " << (c.sync ? "on" : "off")
               << ", " << steps[c.step];
}

// A field of one of the cases' beams, chosen and set up as a user does.
class DmaxUnderBolus : public PrescriptionDepthBoxes
{
protected:
    void ChooseBeam(LeaveDmaxCase::Beam beam)
    {
        if (beam == LeaveDmaxCase::kCobaltSSD || beam == LeaveDmaxCase::kCobaltIsocentric) {
            ChooseRow(window->LinacMenu(), QStringLiteral("Sample Cobalt"));
            if (beam == LeaveDmaxCase::kCobaltSSD) {
                Click(window->PSSDBtn());
                Type(window->PSSDField(), QStringLiteral("80"));
            } else {
                Click(window->PSADBtn());
            }
            return;
        }
        ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
        if (beam == LeaveDmaxCase::kTwelveMeVCone6) {
            ChoosePage(FieldClass::kModalityElectron);
            ChooseRow(window->EEnergyMenu(), QStringLiteral("12 MeV"));
            ChooseRow(window->EConeMenu(), QStringLiteral("6x6"));
            return;
        }
        ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
        if (beam == LeaveDmaxCase::kSixMVSSD) {
            Click(window->PSSDBtn());
            Type(window->PSSDField(), QStringLiteral("100"));
        }
    }
    // Whether a copy of the current field prescribed "from skin" at `phys` and `calc` (cm)
    // gives a valid MU.
    bool CopyAtDepthsIsValid(double phys, double calc) { return CopyAtDepths(phys, calc).valid; }
};

class LeavingDmax : public DmaxUnderBolus, public testing::WithParamInterface<LeaveDmaxCase>
{
};

// The depth a box shows as a number (cm).
double Shown(TextField *box)
{
    return Val(box->text());
}

// Hand figures. Dmax: 6 MV its calibration depth 1.5 cm, 12 MeV with the 6x6 cone the cone's
// 2.6 cm, cobalt-60 its calibration depth 0.5 cm; the boxes show Dmax less the bolus: 6 MV 0.5
// under 1 cm, -0.5 under 2 cm; 12 MeV 1.6 under 1 cm, -0.4 under 3 cm; cobalt -0.5 under 1 cm,
// -1.5 under 2 cm. A 0.1 cm step from Dmax reads the depth dose 0.1 cm deeper or shallower
// whatever the bolus (depth plus bolus). The field is the new field's 10 x 10 at the isocentre,
// 180 cGy.
//   6 MV, SSD 100, 10x10 at the surface: PDD 99.00 at 1.0 cm, 100.00 at 1.5, 98.38 at 2.0, so
//   at 1.6 100 - 0.2 x 1.62 = 99.676 and the MU grows by 100 / 99.676; at 1.4
//   99.00 + 0.8 x 1.00 = 99.80 and the MU grows by 100 / 99.80. At Dmax every factor is 1 (Sc
//   and Sp at 10x10, PDD 100 %, SSD 100 the calibration SSD): MU = 180 whatever the bolus. A
//   calculation depth that differs from the physical one carries the inverse square
//   ((100 + calc + b) / (100 + phys + b))² (calibration SSD 100 cm, b the bolus: both depths
//   below the surface the beam enters) on the PDD, so the MU takes
//   ((100 + phys + b) / (100 + calc + b))² more: with bolus 0 and C=P off, Phys 1.6 gives
//   (101.6 / 101.5)² = 1.001971, Calc 1.6 gives 1.003251 / 1.001971 = 1.001277.
//   12 MeV, 6x6 cone: PDD 100.0 at 2.5 cm, 98.1 at 3.0, so 99.62 at 2.6 and 99.24 at 2.7: the
//   MU grows by 99.62 / 99.24 one step deeper and by 99.62 / 100.0 one step shallower. The
//   electron MU reads the calculation depth only.
//   6 MV isocentric: the physical depth moves the SSD, the calculation depth the tissue ratio;
//   past Dmax the curve is flat enough that 0.1 cm moves the MU by less than 1 % (no hand
//   figure is given beyond that bound).
//   Cobalt-60 (TAR data; BSF = refSp 1.0386 x Sp, Sp 1.0000 at 10 cm and 1.0046 at 12, TMR =
//   TAR / BSF): TMR(0, 10) = 0.5026 / 1.0386 = 0.483921, TMR(0.5, 10) = 1.0386 / 1.0386 = 1,
//   TMR(1, 10) = 1.0325 / 1.0386 = 0.994127; at 12 cm TMR(0.5, 12) = 1.0434 / 1.043378 =
//   1.000022 and TMR(1, 12) = 1.0392 / 1.043378 = 0.995996.
//   - Isocentric (80 cm): the point lies at the isocentre at every physical depth (SSD =
//     80 - depth), so a physical step alone leaves the MU; a calculation step reads the TMR of
//     the 10 x 10 at the isocentre at 0.6 cm, 1 - 0.2 x 0.005873 = 0.998825 (MU x 1.001176),
//     or at 0.4 cm, 0.483921 + 0.8 x 0.516079 = 0.896784 (MU x 1.115096).
//   - SSD 80 (the calibration SSD): PDD(d, 10) = 100 x TMR(d, 10 (80 + d) / 80) x
//     Sp(10 (80 + d) / 80) / Sp(10.0625) x (80.5 / (80 + d))²: at 0 cm 100 x 0.483921 x
//     1.000000 / 1.000144 x 1.012539 = 48.9918; at 0.5 cm 100 x 1.000001 = 100.0001; at 1 cm
//     100 x 0.994244 x 1.000288 / 1.000144 x 0.987692 = 98.2148. So at 0.6 cm 100.0001 -
//     0.2 x 1.7853 = 99.6430 (MU x 1.003583) and at 0.4 cm 48.9918 + 0.8 x 51.0083 = 89.7984
//     (MU x 1.113606); the inverse square of a calculation depth unlike the physical one as
//     for 6 MV, with the calibration SSD 80.
struct HandStep
{
    double deeper;    // MU ratio when the calculation depth moves 0.1 cm deeper than Dmax
    double shallower; // the same 0.1 cm shallower
};
HandStep HandStepOf(LeaveDmaxCase::Beam beam)
{
    switch (beam) {
    case LeaveDmaxCase::kSixMVSSD:
        return {100.0 / 99.676, 100.0 / 99.80};
    case LeaveDmaxCase::kTwelveMeVCone6:
        return {99.62 / 99.24, 99.62 / 100.0};
    case LeaveDmaxCase::kCobaltSSD:
        return {1.003583, 1.113606};
    case LeaveDmaxCase::kCobaltIsocentric:
        return {1.001176, 1.115096};
    case LeaveDmaxCase::kSixMVIsocentric:
        break;
    }
    return {1.0, 1.0};
}

TEST_P(LeavingDmax, StartsBothDepthsFromWhatTheBoxesShowed)
{
    const LeaveDmaxCase c = GetParam();
    ChooseBeam(c.beam);
    Type(window->PBolus(), QString::number(c.bolus));
    answers->questionAnswers = {c.sync ? 0 : 1}; // the depths the same? Yes / No
    Click(window->TPSEnableBtn());
    ASSERT_EQ(window->RxDepthSyncBtn()->isChecked(), c.sync);
    Type(window->RxPhysDepth(), QStringLiteral("10"));
    Type(window->RxCalcDepth(), QStringLiteral("10"));
    Click(window->RxDmaxBtn());
    QApplication::processEvents();
    ASSERT_EQ(Field().RxMode, FieldClass::kRxAtDmax);

    const bool electron = c.beam == LeaveDmaxCase::kTwelveMeVCone6;
    const bool cobalt =
        c.beam == LeaveDmaxCase::kCobaltSSD || c.beam == LeaveDmaxCase::kCobaltIsocentric;
    const double dmax = electron ? 2.6 : cobalt ? 0.5 : 1.5; // cm
    const double shownDepth = dmax - c.bolus;                // cm below the skin
    EXPECT_NEAR(Shown(window->RxPhysDepth()), shownDepth, 1e-9);
    EXPECT_NEAR(Shown(window->RxCalcDepth()), shownDepth, 1e-9);
    EXPECT_NEAR(Val(ListDepth()), shownDepth, 1e-9);
    // "from skin" at the depths shown is the same prescription, valid as it is.
    const double muAtDmax = MUOfCopy();
    ASSERT_GT(muAtDmax, 0.0);
    EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
    EXPECT_NEAR(MUOfCopyAtDepths(shownDepth, shownDepth), muAtDmax, 1e-9 * muAtDmax);
    EXPECT_TRUE(CopyAtDepthsIsValid(shownDepth, shownDepth));
    if (c.beam == LeaveDmaxCase::kSixMVSSD) {
        EXPECT_NEAR(muAtDmax, 180.0, 1e-9);
    }

    // The 0.1 cm the step moves each depth by (cm, deeper positive).
    double physStep = 0.0, calcStep = 0.0;
    switch (c.step) {
    case LeaveDmaxCase::kPhysArrow:
        Arrow(window->RxPhysDepthArrows(), true);
        physStep = 0.1;
        calcStep = c.sync ? 0.1 : 0.0;
        break;
    case LeaveDmaxCase::kCalcArrow:
        Arrow(window->RxCalcDepthArrows(), true);
        physStep = c.sync ? 0.1 : 0.0;
        calcStep = 0.1;
        break;
    case LeaveDmaxCase::kTypedCalc:
        Type(window->RxCalcDepth(), QString::number(shownDepth + 0.1));
        physStep = c.sync ? 0.1 : 0.0;
        calcStep = 0.1;
        break;
    case LeaveDmaxCase::kPhysArrowDown:
        Arrow(window->RxPhysDepthArrows(), false);
        physStep = -0.1;
        calcStep = c.sync ? -0.1 : 0.0;
        break;
    case LeaveDmaxCase::kTypedBack:
        // What the box shows, typed back as it reads.
        Type(window->RxPhysDepth(), window->RxPhysDepth()->text());
        break;
    }
    QApplication::processEvents();

    const double phys = shownDepth + physStep; // cm
    const double calc = shownDepth + calcStep; // cm
    EXPECT_EQ(Field().RxMode, FieldClass::kRxAtDepth);
    EXPECT_NEAR(Field().physDepth, phys, 1e-9);
    EXPECT_NEAR(Field().calcDepth, calc, 1e-9);
    EXPECT_NEAR(Shown(window->RxPhysDepth()), phys, 1e-9);
    EXPECT_NEAR(Shown(window->RxCalcDepth()), calc, 1e-9);
    EXPECT_NEAR(Val(ListDepth()), calc, 1e-9);
    const double mu = MUOfCopy();
    EXPECT_NEAR(mu, MUOfCopyAtDepths(phys, calc), 1e-9 * mu);
    EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
    const HandStep hand = HandStepOf(c.beam);
    const double depthDose = calcStep > 0.0 ? hand.deeper : calcStep < 0.0 ? hand.shallower : 1.0;
    switch (c.beam) {
    case LeaveDmaxCase::kSixMVSSD:
    case LeaveDmaxCase::kCobaltSSD: {
        const double f = c.beam == LeaveDmaxCase::kCobaltSSD ? 80.0 : 100.0; // calibssd, cm
        // Both distances reach below the surface the beam enters, through the bolus.
        const double physDistance = f + phys + c.bolus; // cm
        const double calcDistance = f + calc + c.bolus; // cm
        EXPECT_NEAR(mu / muAtDmax,
                    depthDose * physDistance * physDistance / (calcDistance * calcDistance), 1e-6);
        break;
    }
    case LeaveDmaxCase::kTwelveMeVCone6:
    case LeaveDmaxCase::kCobaltIsocentric:
        EXPECT_NEAR(mu / muAtDmax, depthDose, 1e-6);
        break;
    case LeaveDmaxCase::kSixMVIsocentric:
        EXPECT_NEAR(mu / muAtDmax, 1.0, 0.01);
        break;
    }
}

std::vector<LeaveDmaxCase> LeaveDmaxCases()
{
    std::vector<LeaveDmaxCase> cases;
    for (auto beam : {LeaveDmaxCase::kSixMVSSD, LeaveDmaxCase::kSixMVIsocentric,
                      LeaveDmaxCase::kTwelveMeVCone6})
        for (double bolus : {0.0, 1.0})
            for (bool sync : {false, true})
                for (auto step : {LeaveDmaxCase::kPhysArrow, LeaveDmaxCase::kCalcArrow,
                                  LeaveDmaxCase::kTypedCalc})
                    cases.push_back({beam, bolus, sync, step});
    // Bolus thicker than Dmax: the prescription point inside the bolus, above the skin.
    const struct
    {
        LeaveDmaxCase::Beam beam;
        double bolus; // cm
    } deepBolus[] = {
        {LeaveDmaxCase::kSixMVSSD, 2.0},         {LeaveDmaxCase::kSixMVIsocentric, 2.0},
        {LeaveDmaxCase::kCobaltSSD, 1.0},        {LeaveDmaxCase::kCobaltSSD, 2.0},
        {LeaveDmaxCase::kCobaltIsocentric, 1.0}, {LeaveDmaxCase::kCobaltIsocentric, 2.0},
        {LeaveDmaxCase::kTwelveMeVCone6, 3.0},
    };
    for (const auto &set : deepBolus)
        for (bool sync : {false, true})
            for (auto step :
                 {LeaveDmaxCase::kPhysArrow, LeaveDmaxCase::kCalcArrow, LeaveDmaxCase::kTypedCalc,
                  LeaveDmaxCase::kPhysArrowDown, LeaveDmaxCase::kTypedBack})
                cases.push_back({set.beam, set.bolus, sync, step});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryBeamBolusAndStep, LeavingDmax, testing::ValuesIn(LeaveDmaxCases()));

// At Dmax the MU reads Dmax below the surface the beam enters whatever depths were typed and
// whether "C=P" holds them together, so ticking "C=P" on and off changes neither the MU nor
// its validity. Each case: "C=P" off, depths 10 cm typed, "at Dmax", then "C=P" on and off
// again. (On an isocentric set-up "C=P" makes the calculation depth follow the set-up, Dmax
// less the bolus, which under bolus thicker than Dmax is a negative depth below the skin.)
struct DmaxSyncCase
{
    LeaveDmaxCase::Beam beam;
    double bolus; // cm
};

std::ostream &operator<<(std::ostream &out, const DmaxSyncCase &c)
{
    return out << BeamName(c.beam) << ", bolus " << c.bolus;
}

class CEqualsPAtDmax : public DmaxUnderBolus, public testing::WithParamInterface<DmaxSyncCase>
{
};

TEST_P(CEqualsPAtDmax, LeavesTheMUAndItsValidity)
{
    const DmaxSyncCase c = GetParam();
    ChooseBeam(c.beam);
    Type(window->PBolus(), QString::number(c.bolus));
    answers->questionAnswers = {1}; // the depths the same? No
    Click(window->TPSEnableBtn());
    ASSERT_FALSE(window->RxDepthSyncBtn()->isChecked());
    Type(window->RxPhysDepth(), QStringLiteral("10"));
    Type(window->RxCalcDepth(), QStringLiteral("10"));
    Click(window->RxDmaxBtn());
    QApplication::processEvents();
    ASSERT_EQ(Field().RxMode, FieldClass::kRxAtDmax);
    const double mu = MUOfCopy();
    ASSERT_GT(mu, 0.0);
    EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();

    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "C=P on" : "C=P off again");
        Click(window->RxDepthSyncBtn());
        QApplication::processEvents();
        ASSERT_EQ(window->RxDepthSyncBtn()->isChecked(), sync);
        EXPECT_EQ(Field().RxMode, FieldClass::kRxAtDmax);
        EXPECT_NEAR(MUOfCopy(), mu, 1e-9 * mu);
        EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
    }
}

// Bolus thicker than Dmax (6 MV 1.5 cm, cobalt-60 0.5 cm), and as thick and thinner.
INSTANTIATE_TEST_SUITE_P(BolusAndSetUp, CEqualsPAtDmax,
                         testing::Values(DmaxSyncCase{LeaveDmaxCase::kSixMVSSD, 2.0},
                                         DmaxSyncCase{LeaveDmaxCase::kSixMVIsocentric, 2.0},
                                         DmaxSyncCase{LeaveDmaxCase::kSixMVIsocentric, 1.5},
                                         DmaxSyncCase{LeaveDmaxCase::kSixMVIsocentric, 1.0},
                                         DmaxSyncCase{LeaveDmaxCase::kCobaltSSD, 1.0},
                                         DmaxSyncCase{LeaveDmaxCase::kCobaltSSD, 2.0},
                                         DmaxSyncCase{LeaveDmaxCase::kCobaltIsocentric, 1.0},
                                         DmaxSyncCase{LeaveDmaxCase::kCobaltIsocentric, 2.0}));

} // namespace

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
    double MUOfCopyAtDepths(double phys, double calc)
    {
        auto copy = std::make_shared<FieldClass>(Field());
        copy->buffer.reset();
        copy->bufferDirty = true;
        copy->RxMode = FieldClass::kRxAtDepth;
        copy->physDepth = phys;
        copy->calcDepth = calc;
        return CalcMU(copy, gSetup->pMachine, gSetup->pBeam).MU;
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
// off, then "at Dmax", then one 0.1 cm step out of it.
struct LeaveDmaxCase
{
    enum Beam { kSixMVSSD, kSixMVIsocentric, kTwelveMeVCone6 } beam;
    double bolus; // cm
    bool sync;    // "C=P"
    enum Step { kPhysArrow, kCalcArrow, kTypedCalc } step;
};

std::ostream &operator<<(std::ostream &out, const LeaveDmaxCase &c)
{
    static const char *const beams[] = {"6 MV SSD 100", "6 MV isocentric", "12 MeV 6x6 cone"};
    static const char *const steps[] = {"Phys arrow", "Calc arrow", "typed Calc"};
    return out << beams[c.beam] << ", bolus " << c.bolus << ", C=P " << (c.sync ? "on" : "off")
               << ", " << steps[c.step];
}

class LeavingDmax : public PrescriptionDepthBoxes, public testing::WithParamInterface<LeaveDmaxCase>
{
protected:
    void ChooseBeam(LeaveDmaxCase::Beam beam)
    {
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
};

// The depth a box shows as a number (cm).
double Shown(TextField *box)
{
    return Val(box->text());
}

// Hand figures. Dmax: 6 MV its calibration depth 1.5 cm, 12 MeV with the 6x6 cone the cone's
// 2.6 cm; under 1 cm bolus the boxes show 0.5 and 1.6. A 0.1 cm step past Dmax reads the depth
// dose 0.1 cm deeper whatever the bolus (depth plus bolus):
//   6 MV, SSD 100, 10x10 at the surface: PDD 100.00 at 1.5 cm, 98.38 at 2.0, so at 1.6
//   100 - 0.2 x 1.62 = 99.676 and the MU grows by 100 / 99.676. A calculation depth that
//   differs from the physical one carries the inverse square ((100 + calc) / (100 + phys))²
//   (calibration SSD 100 cm) on the PDD, so the MU takes ((100 + phys) / (100 + calc))² more:
//   with bolus 0 and C=P off, Phys 1.6 gives (101.6 / 101.5)² = 1.001971, Calc 1.6 gives
//   1.003251 / 1.001971 = 1.001277.
//   12 MeV, 6x6 cone: PDD 100.0 at 2.5 cm, 98.1 at 3.0, so 99.62 at 2.6 and 99.24 at 2.7: the
//   MU grows by 99.62 / 99.24. The electron MU reads the calculation depth only.
//   6 MV isocentric: the physical depth moves the SSD, the calculation depth the tissue ratio;
//   past Dmax the curve is flat enough that 0.1 cm moves the MU by less than 1 % (no hand
//   figure is given beyond that bound).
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
    const double dmax = electron ? 2.6 : 1.5; // cm
    const double shownDepth = dmax - c.bolus; // cm below the skin
    EXPECT_NEAR(Shown(window->RxPhysDepth()), shownDepth, 1e-9);
    EXPECT_NEAR(Shown(window->RxCalcDepth()), shownDepth, 1e-9);
    EXPECT_NEAR(Val(ListDepth()), shownDepth, 1e-9);
    // "from skin" at the depths shown is the same prescription.
    const double muAtDmax = MUOfCopy();
    ASSERT_GT(muAtDmax, 0.0);
    EXPECT_NEAR(MUOfCopyAtDepths(shownDepth, shownDepth), muAtDmax, 1e-9 * muAtDmax);

    const bool physMoves = c.step == LeaveDmaxCase::kPhysArrow || c.sync;
    const bool calcMoves = c.step != LeaveDmaxCase::kPhysArrow || c.sync;
    switch (c.step) {
    case LeaveDmaxCase::kPhysArrow:
        Arrow(window->RxPhysDepthArrows(), true);
        break;
    case LeaveDmaxCase::kCalcArrow:
        Arrow(window->RxCalcDepthArrows(), true);
        break;
    case LeaveDmaxCase::kTypedCalc:
        Type(window->RxCalcDepth(), QString::number(shownDepth + 0.1));
        break;
    }
    QApplication::processEvents();

    const double phys = shownDepth + (physMoves ? 0.1 : 0.0); // cm
    const double calc = shownDepth + (calcMoves ? 0.1 : 0.0); // cm
    EXPECT_EQ(Field().RxMode, FieldClass::kRxAtDepth);
    EXPECT_NEAR(Field().physDepth, phys, 1e-9);
    EXPECT_NEAR(Field().calcDepth, calc, 1e-9);
    EXPECT_NEAR(Shown(window->RxPhysDepth()), phys, 1e-9);
    EXPECT_NEAR(Shown(window->RxCalcDepth()), calc, 1e-9);
    EXPECT_NEAR(Val(ListDepth()), calc, 1e-9);
    const double mu = MUOfCopy();
    EXPECT_NEAR(mu, MUOfCopyAtDepths(phys, calc), 1e-9 * mu);
    switch (c.beam) {
    case LeaveDmaxCase::kSixMVSSD:
        EXPECT_NEAR(mu / muAtDmax,
                    (calcMoves ? 100.0 / 99.676 : 1.0) * (100.0 + phys) * (100.0 + phys) /
                        ((100.0 + calc) * (100.0 + calc)),
                    1e-6);
        break;
    case LeaveDmaxCase::kTwelveMeVCone6:
        EXPECT_NEAR(mu / muAtDmax, calcMoves ? 99.62 / 99.24 : 1.0, 1e-6);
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
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryBeamBolusAndStep, LeavingDmax, testing::ValuesIn(LeaveDmaxCases()));

} // namespace

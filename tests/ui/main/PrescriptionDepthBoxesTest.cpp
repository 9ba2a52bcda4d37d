// The prescription depth boxes ("Phys" and "Calc") with the prescription at Dmax: they show the
// depth the calculation uses, the field's Dmax, and follow every change it depends on.

#include "document/FieldClass.h"
#include "document/PatientClass.h"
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
    double MUOfCopyAtDepth(double depth)
    {
        auto copy = std::make_shared<FieldClass>(Field());
        copy->buffer.reset();
        copy->bufferDirty = true;
        copy->RxMode = FieldClass::kRxAtDepth;
        copy->physDepth = depth;
        copy->calcDepth = depth;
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

} // namespace

// Time of the main window's whole refresh after one jaw-arrow step on a blocked 20 x 20 cm
// photon field with five dose points, on the bundled sample linac (6 MV): validation, field
// raster, MU with the dose points, summary and the controls. One frame is about 16 ms.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/VekWndw.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

void BM_RefreshAfterJawArrowBlocked20x20FivePoints(benchmark::State &state)
{
    InitGlobals();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->beamDataFolder = QDir(QStringLiteral(TARSEL_SOURCE_DIR))
                                 .absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
    gCheckSums = std::make_shared<CheckSumClass>();
    gCheckSums->Init();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gMachines.clear();
    LoadBeamData(gMachines);
    gPatients.clear();
    AddNewPatient(gPatients);
    gPatientIndex = 0;
    gSetup = std::make_shared<SetupClass>();
    if (gMachines.empty()) {
        state.SkipWithError("the sample beam data did not load");
        return;
    }

    FieldClass &field = *gPatients[0]->field[0];
    field.machineName = gMachines[0]->name;
    field.modality = 0;
    field.beamName[0] = QStringLiteral("6 MV");
    field.setupMode = 0;
    field.jawsMode = 1;
    field.X1 = field.X2 = field.Y1 = field.Y2 = 10.0;
    field.physDepth = field.calcDepth = 10.0;
    field.RxDose = 200.0;
    // The 20 x 20 opening less an 8 x 8 cm corner.
    field.block->x = {-10, 10, 10, 2, 2, -10};
    field.block->y = {-10, -10, 2, 2, 10, 10};
    field.block->numPoints = 6;
    field.block->enable = true;
    field.block->effFieldMode = 1;
    for (int k = 0; k < 5; ++k) {
        auto point = std::make_shared<DosePointClass>();
        point->x = -6.0 + 3.0 * k;
        point->y = 1.0;
        point->SSD = 90.0;
        point->calcDepth = point->physDepth = 10.0;
        field.dosePoint.push_back(point);
    }
    field.numDosePoints = 5;
    field.bufferDirty = true;

    VekWndw window;
    window.show();
    QApplication::processEvents();
    UpDownArrows *arrows = window.PFSX1arrows();
    bool up = true;
    for (auto _ : state) {
        // Alternate up and down so the field stays near 20 x 20.
        if (up)
            window.PFSX1arrows_Up(arrows);
        else
            window.PFSX1arrows_Down(arrows);
        up = !up;
        if (!window.ResultShownValid()) {
            state.SkipWithError("the blocked field gave no valid MU");
            break;
        }
    }
}
BENCHMARK(BM_RefreshAfterJawArrowBlocked20x20FivePoints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

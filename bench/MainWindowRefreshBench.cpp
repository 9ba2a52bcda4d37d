// Time of the main window's whole refresh after one jaw-arrow step on a blocked 20 x 20 cm
// photon field with five dose points, on the bundled sample linac (6 MV): validation, field
// raster, MU with the dose points, summary and the controls, without the paint that follows
// (JawArrowBench counts both). One frame is about 16 ms.
//
// The step sits in a function of its own whose name ends in "Step", so that an instruction
// count that does not depend on the machine's load can be taken with
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*RefreshAfterJawArrowStep*'
//       build/bench/MainWindowRefreshBench
// and divided by the calls callgrind reports for the step.

#include "BenchMain.h"
#include "SampleWorld.h"
#include "core/PatientState.h"

#include "ui/kit/UpDownArrows.h"
#include "ui/main/VekWndw.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// One step of the X1 jaw, up or down, and the refresh it runs.
[[gnu::noinline]] void RefreshAfterJawArrowStep(VekWndw &window, bool up)
{
    UpDownArrows *arrows = window.PFSX1arrows();
    if (up)
        window.PFSX1arrows_Up(arrows);
    else
        window.PFSX1arrows_Down(arrows);
}

void BM_RefreshAfterJawArrowBlocked20x20FivePoints(benchmark::State &state)
{
    if (!bench::LoadSampleWorld()) {
        state.SkipWithError("the sample beam data did not load");
        return;
    }
    gPatients.clear();
    AddNewPatient(gPatients);
    gPatientIndex = 0;
    bench::MakeBlockedSampleField(*gPatients[0]->field[0], 5);

    VekWndw window;
    window.show();
    QApplication::processEvents();
    bool up = true;
    for (auto _ : state) {
        // Alternate up and down so the field stays near 20 x 20.
        RefreshAfterJawArrowStep(window, up);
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
    return bench::RunBenchmarks<QApplication>(argc, argv);
}

// Time of the isodose window's fine dose matrices of a blocked 20 x 20 cm 6 MV field of the
// bundled sample linac (five dose points, the benchmark world's field), in the cross plane and in
// the beam's-eye view: through the window (its Calculate, with the progress window and Stop) and
// by the engine alone, so that what the window adds to the engine can be read off.
//
// The progress window reads its clock from real time; under valgrind the program runs some fifty
// times slower than natively, so there the clock is slowed as much, and the window shows and
// paints as often as it would in a native run of the same work.
//
// Each benchmark's work per iteration sits in a function of its own whose name ends in "Step":
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*EngineAloneStep*'
//       --toggle-collect='*ThroughTheWindowStep*'
//       build/bench/IsodoseWindowBench
// and the instructions of each step divided by the calls callgrind reports for it.

#include "BenchMain.h"
#include "SampleWorld.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "dosimetry/DoseMatrix.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/WorkProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <valgrind/valgrind.h>

namespace {

// How much slower than natively a program runs under valgrind's callgrind, roughly.
constexpr qint64 kValgrindSlowdown = 50;

// The first field of the benchmark world current, set for `plotMode` at the fine resolution.
std::shared_ptr<FieldClass> FineField(int32_t plotMode)
{
    if (!bench::MakeSixteenFieldPatient(5))
        return nullptr;
    GetCurrentSetup(0, -1, *gSetup);
    const std::shared_ptr<FieldClass> field = gSetup->pField;
    if (!field || !gSetup->pBeam || !gSetup->pMachine)
        return nullptr;
    field->plotMode = plotMode;
    field->matrixHiRes = true;
    return field;
}

[[gnu::noinline]] bool EngineAloneStep(const std::shared_ptr<FieldClass> &field)
{
    DoseMatrixOptions options;
    options.thickEndFactor = IsodoseWndw::ThickEndFactorFor(gSetup->pBeam, field->wedgeName);
    options.progress = [](int32_t, int32_t) { return true; };
    return CalcDoseMatrix(field, gSetup->pMachine, gSetup->pBeam, options) ==
           DoseMatrixOutcome::Computed;
}

[[gnu::noinline]] bool ThroughTheWindowStep(IsodoseWndw *window,
                                            const std::shared_ptr<FieldClass> &field)
{
    return window->CalcDoseMatrix(field);
}

void EngineAlone(benchmark::State &state, int32_t plotMode)
{
    const std::shared_ptr<FieldClass> field = FineField(plotMode);
    if (!field) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    for (auto _ : state) {
        if (!EngineAloneStep(field)) {
            state.SkipWithError("the matrix was not computed");
            break;
        }
        benchmark::DoNotOptimize(field->MaxDose);
    }
}

void ThroughTheWindow(benchmark::State &state, int32_t plotMode)
{
    const std::shared_ptr<FieldClass> field = FineField(plotMode);
    if (!field) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    if (RUNNING_ON_VALGRIND)
        WorkProgress::SetClock([&clock] { return clock.elapsed() / kValgrindSlowdown; });
    IsodoseWndw *window = IsodoseWndw::Instance();
    window->show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!ThroughTheWindowStep(window, field)) {
            state.SkipWithError("the matrix was not computed");
            break;
        }
        benchmark::DoNotOptimize(field->MaxDose);
    }
    delete window;
    WorkProgress::SetClock({});
}

void BM_CrossPlaneFineEngineAlone(benchmark::State &state)
{
    EngineAlone(state, kPlotCrossPlane);
}
BENCHMARK(BM_CrossPlaneFineEngineAlone)->Unit(benchmark::kMillisecond);

void BM_CrossPlaneFineThroughTheWindow(benchmark::State &state)
{
    ThroughTheWindow(state, kPlotCrossPlane);
}
BENCHMARK(BM_CrossPlaneFineThroughTheWindow)->Unit(benchmark::kMillisecond);

void BM_BeamsEyeViewFineEngineAlone(benchmark::State &state)
{
    EngineAlone(state, kPlotBEV);
}
BENCHMARK(BM_BeamsEyeViewFineEngineAlone)->Unit(benchmark::kMillisecond);

void BM_BeamsEyeViewFineThroughTheWindow(benchmark::State &state)
{
    ThroughTheWindow(state, kPlotBEV);
}
BENCHMARK(BM_BeamsEyeViewFineThroughTheWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}

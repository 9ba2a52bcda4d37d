// Time of the isodose display's fine cross-plane dose matrix (81 x 61 nodes, 0.5 cm) of the
// blocked 20 x 20 cm field of BlockedFieldBench.cpp, by the engine, and the same matrix node by
// node the straightforward way (every node through the dose-point functions, nothing skipped).
// The engine's run first checks its doses against the node-by-node ones (1e-9 relative, 0
// where those are 0) and fails itself on a mismatch.

#include "../tests/dosimetry/DoseMatrixReference.h"
#include "BenchMain.h"
#include "core/Globals.h"
#include "dosimetry/DoseMatrix.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace dosematrixref;

BlockedField FineCrossPlaneField()
{
    InitGlobals();
    BlockedField b = MakeBlockedField();
    b.field->plotMode = kPlotCrossPlane;
    b.field->matrixHiRes = true;
    return b;
}

void BM_FineCrossPlaneMatrixBlocked20x20(benchmark::State &state)
{
    BlockedField b = FineCrossPlaneField();
    if (CalcDoseMatrix(b.field, b.unit, b.beam) != DoseMatrixOutcome::Computed) {
        state.SkipWithError("the matrix was not computed");
        return;
    }
    const double mismatch = LargestMismatch(b.field, b.unit, b.beam);
    if (!(mismatch <= 1e-9)) {
        state.SkipWithError("the matrix differs from the node-by-node doses");
        return;
    }
    for (auto _ : state) {
        const DoseMatrixOutcome outcome = CalcDoseMatrix(b.field, b.unit, b.beam);
        benchmark::DoNotOptimize(b.field->MaxDose);
        if (outcome != DoseMatrixOutcome::Computed) {
            state.SkipWithError("the matrix was not computed");
            break;
        }
    }
    state.counters["nodes"] = double((b.field->matrixH + 1) * (b.field->matrixV + 1));
}
BENCHMARK(BM_FineCrossPlaneMatrixBlocked20x20)->Unit(benchmark::kMillisecond);

// The same nodes, each through the dose-point functions on its own: the cost the engine is
// measured against.
void BM_FineCrossPlaneNodeByNodeBlocked20x20(benchmark::State &state)
{
    BlockedField b = FineCrossPlaneField();
    if (CalcDoseMatrix(b.field, b.unit, b.beam) != DoseMatrixOutcome::Computed) {
        state.SkipWithError("the matrix was not computed");
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (int32_t j = 0; j <= b.field->matrixV; ++j)
            for (int32_t i = 0; i <= b.field->matrixH; ++i)
                sum += ReferenceNodeDose(b.field, b.unit, b.beam, i, j);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FineCrossPlaneNodeByNodeBlocked20x20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv);
}

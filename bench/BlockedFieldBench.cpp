// Time of the field raster plus the MU calculation of a blocked 20 x 20 cm photon field with
// five dose points (the work done after each edit of a blocked field), of the MU calculation
// alone with the raster current, of an open SSD field without points, and of one isodose node
// (a point's rays, its sector integration and its dose on a raster painted once), all on the
// bundled sample beam data (the sample linac's 6 MV beam).
//
// Each benchmark's work per iteration sits in a function of its own whose name ends in "Step",
// so that an instruction count that does not depend on the machine's load can be taken with
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*CalcMUStep*'
//       --toggle-collect='*IsodoseNodeStep*'
//       --toggle-collect='*RasterAndMUStep*'
//       build/bench/BlockedFieldBench
// and divided by the calls callgrind reports for the step.

#include "BenchMain.h"
#include "SampleWorld.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/SectorCrossings.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

struct BlockedScene
{
    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<FieldClass> field;
};

// The sample linac's 6 MV beam and a 20 x 20 cm field on it at SSD 90 and 10 cm depth, set up
// SAD with the corner block and five dose points on an 800 x 800 raster; `blocked` false
// leaves the block and the points out and sets the field up SSD. A scene without a unit or
// beam means the sample data did not load.
BlockedScene MakeScene(bool blocked)
{
    BlockedScene scene;
    if (!bench::LoadSampleWorld())
        return scene;
    scene.unit = gMachines[0];
    const int32_t beamIndex = GetBeamIndex(scene.unit, QStringLiteral("6 MV"));
    if (beamIndex < 0 || size_t(beamIndex) >= scene.unit->beam.size())
        return scene;
    scene.beam = scene.unit->beam[size_t(beamIndex)];
    gSetup->pMachine = scene.unit;
    gSetup->pBeam = scene.beam;

    auto field = std::make_shared<FieldClass>();
    field->Init(0);
    bench::MakeBlockedSampleField(*field, blocked ? 5 : 0);
    if (!blocked) {
        field->setupMode = FieldClass::kSetupSSD;
        field->block->x.clear();
        field->block->y.clear();
        field->block->numPoints = 0;
        field->block->enable = false;
    }
    scene.field = field;
    return scene;
}

// One edit of the blocked field: the raster out of date, then the MU.
[[gnu::noinline]] FieldResult RasterAndMUStep(const BlockedScene &scene)
{
    gCalcDosePointRadii = true;
    DrawField(scene.field);
    return CalcMU(scene.field, scene.unit, scene.beam);
}

// The MU of a field whose raster is current (EnsureFieldRasterCurrent has nothing to do).
[[gnu::noinline]] FieldResult CalcMUStep(const BlockedScene &scene)
{
    return CalcMU(scene.field, scene.unit, scene.beam);
}

void BM_DrawFieldAndCalcMUBlocked20x20FivePoints(benchmark::State &state)
{
    const BlockedScene scene = MakeScene(true);
    if (!scene.beam) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    for (auto _ : state) {
        const FieldResult result = RasterAndMUStep(scene);
        benchmark::DoNotOptimize(result.MU);
        if (!(result.MU > 0.0) || !result.valid) {
            state.SkipWithError("the blocked field gave no valid MU");
            break;
        }
    }
}
BENCHMARK(BM_DrawFieldAndCalcMUBlocked20x20FivePoints)->Unit(benchmark::kMillisecond);

void BM_CalcMUBlocked20x20FivePointsRasterCurrent(benchmark::State &state)
{
    const BlockedScene scene = MakeScene(true);
    if (!scene.beam) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    gCalcDosePointRadii = true;
    DrawField(scene.field);
    for (auto _ : state) {
        const FieldResult result = CalcMUStep(scene);
        benchmark::DoNotOptimize(result.MU);
        if (!(result.MU > 0.0) || !result.valid || scene.field->bufferDirty) {
            state.SkipWithError("the blocked field gave no valid MU");
            break;
        }
    }
}
BENCHMARK(BM_CalcMUBlocked20x20FivePointsRasterCurrent)->Unit(benchmark::kMicrosecond);

void BM_CalcMUOpenSSDFieldNoPoints(benchmark::State &state)
{
    const BlockedScene scene = MakeScene(false);
    if (!scene.beam) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    DrawField(scene.field);
    for (auto _ : state) {
        const FieldResult result = CalcMUStep(scene);
        benchmark::DoNotOptimize(result.MU);
        if (!(result.MU > 0.0) || !result.valid) {
            state.SkipWithError("the open field gave no valid MU");
            break;
        }
    }
}
BENCHMARK(BM_CalcMUOpenSSDFieldNoPoints)->Unit(benchmark::kMicrosecond);

// One node of an isodose matrix on the blocked field's raster: the node's rays (passing over
// pixels within their same-colour reach, made once as for a matrix), its sector integration
// and its dose, by the dose points' own routine. Nodes walk a cross-plane row of 81 positions 0.25
// cm apart across the 20 cm opening, 1 cm above the axis.
[[gnu::noinline]] double IsodoseNodeStep(const BlockedScene &scene,
                                         const std::shared_ptr<DosePointClass> &node,
                                         const PointDoseField &shared, const SameColourReach &reach)
{
    CalcDPRadii(scene.field->Buffer(), scene.field, node, &reach);
    return CalcPointDose(scene.field, scene.beam, shared, node, PointIntegration::Fresh);
}

void BM_IsodoseNodeOnBlockedField(benchmark::State &state)
{
    const BlockedScene scene = MakeScene(true);
    if (!scene.beam) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    gCalcDosePointRadii = true;
    DrawField(scene.field);
    const FieldResult result = CalcMU(scene.field, scene.unit, scene.beam);
    const PointDoseField shared =
        PointDoseFieldFor(scene.field, scene.beam, result.MU, result.factors);
    // Made once per matrix, as the matrix engine does.
    const SameColourReach reach(scene.field->Buffer(), *scene.field);
    auto node = std::make_shared<DosePointClass>();
    node->SSD = 90.0;
    node->calcDepth = node->physDepth = 10.0;
    int32_t column = 0;
    for (auto _ : state) {
        node->x = -10.0 + 0.25 * column;
        node->y = 1.0;
        column = (column + 1) % 81;
        const double dose = IsodoseNodeStep(scene, node, shared, reach);
        benchmark::DoNotOptimize(dose);
    }
}
BENCHMARK(BM_IsodoseNodeOnBlockedField)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv);
}

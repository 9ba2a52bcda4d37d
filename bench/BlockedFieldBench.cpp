// Time of the field raster plus the MU calculation of a blocked 20 x 20 cm photon field with
// five dose points (the work done after each edit of a blocked field), of the MU calculation
// alone with the raster current, of an open SSD field without points, and of one isodose node
// (a point's rays, its sector integration and its dose on a raster painted once).
//
// Each benchmark's work per iteration sits in a function of its own whose name ends in "Step",
// so that an instruction count that does not depend on the machine's load can be taken with
//   valgrind --tool=callgrind --toggle-collect='*Step*' build/bench/BlockedFieldBench
// and divided by the calls callgrind reports for the step.

#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/SectorCrossings.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

std::vector<std::vector<double>> Table(const std::vector<double> &sizes,
                                       const std::vector<double> &depths, double base, double perCm)
{
    std::vector<std::vector<double>> table;
    std::vector<double> heading{0.0};
    heading.insert(heading.end(), sizes.begin(), sizes.end());
    table.push_back(heading);
    for (double d : depths) {
        std::vector<double> row{d};
        for (double s : sizes)
            row.push_back((base + perCm * s) * std::exp(-0.04 * d));
        table.push_back(row);
    }
    return table;
}

struct BlockedScene
{
    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<FieldClass> field;
};

// A 6 MV beam on a unit, and a 20 x 20 cm field at SSD 90 with a corner block and five dose
// points on an 800 x 800 raster, set up SAD; `blocked` false leaves the block and the points
// out and sets the field up SSD.
BlockedScene MakeScene(bool blocked)
{
    InitGlobals();
    BlockedScene scene;
    auto beam = std::make_shared<BeamClass>();
    beam->Init();
    beam->name = "6X";
    beam->isocenter = 100.0;
    beam->maxFieldWidth = beam->maxFieldLength = 40.0;
    beam->calibfactor = 1.0;
    beam->refSp = 1.03;
    beam->refFieldSize = 10.0;
    const std::vector<double> sizes{0, 4, 8, 12, 16, 20, 30, 40};
    const std::vector<double> depths{0, 1.5, 5, 10, 15, 20, 30};
    beam->TAR = Table(sizes, depths, 0.9, 0.004);
    beam->TMR = Table(sizes, depths, 0.9, 0.003);
    beam->PDD = Table(sizes, depths, 90.0, 0.3);
    beam->SAR = Table({0, 2, 4, 6, 8, 10, 15, 20}, depths, 0.0, 0.01);
    beam->EqCircle = {0, 0, 2, 4, 6, 8, 10, 15, 20};
    beam->BSF = {0, 1.0, 1.01, 1.02, 1.03, 1.035, 1.04, 1.05, 1.055};
    auto unit = std::make_shared<MachineClass>();
    unit->name = "Unit";
    unit->beam = {beam};
    gMachines = {unit};
    gSetup->pBeam = beam;

    auto field = std::make_shared<FieldClass>();
    field->block = std::make_shared<BlockClass>();
    field->block->Init();
    field->bufferWidth = field->bufferHeight = 800;
    field->machineName = "Unit";
    field->beamName = {"6X", "none", QString()};
    field->SSD = 90.0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 10.0;
    field->calcDepth = field->physDepth = 10.0;
    field->RxDose = 200.0;
    field->userFactor = 1.0;
    if (!blocked)
        field->setupMode = FieldClass::kSetupSSD;
    if (blocked) {
        // An aperture with a corner block: the 20 x 20 opening less a 8 x 8 cm corner.
        field->block->x = {-10, 10, 10, 2, 2, -10};
        field->block->y = {-10, -10, 2, 2, 10, 10};
        field->block->numPoints = 6;
        field->block->enable = true;
        field->block->effFieldMode = 1;
        field->block->name = "Cerrobend";
        field->block->thickness = 7.5;
        for (int k = 0; k < 5; ++k) {
            auto point = std::make_shared<DosePointClass>();
            point->x = -6.0 + 3.0 * k;
            point->y = 1.0;
            point->SSD = 90.0;
            point->calcDepth = point->physDepth = 10.0;
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = 5;
    }
    field->bufferDirty = true;
    scene.unit = unit;
    scene.beam = beam;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Peak memory with a 16-field blocked patient of 50 dose points per field open and every
// field calculated, as after File > Open the field list calculates each row and the main window
// the current field: reported as the counters "peak_MB" (the process's peak resident size,
// getrusage) and "raster_MB" (the field pictures the patient still holds).
//
// The step's instructions are counted with
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*CalculateEveryFieldKeepingPicturesStep*'
//       --toggle-collect='*CalculateEveryFieldStep*'
//       build/bench/MemoryBench
// and its heap with
//   heaptrack build/bench/MemoryBench

#include "BenchMain.h"
#include "SampleWorld.h"
#include "core/PatientState.h"

#include "document/CurrentSelection.h"
#include "document/PatientFile.h"
#include "dosimetry/CalcMU.h"
#include "platform/ScriptedAnswerer.h"
#include "present/FieldListRow.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

double RasterMB(const PatientClass &patient)
{
    double bytes = 0.0;
    for (const auto &field : patient.field)
        if (field->buffer)
            bytes += double(field->buffer->sizeInBytes());
    return bytes / (1024.0 * 1024.0);
}

// The field list's rows, then the current field's result, as the first refresh after an open.
[[gnu::noinline]] double CalculateEveryFieldStep()
{
    double sum = 0.0;
    for (const auto &field : gPatients[0]->field)
        sum += MakeFieldListRow(field).cells.size();
    GetCurrentSetup(0, -1, *gSetup);
    sum += CalcMU(gSetup->pField, gSetup->pMachine, gSetup->pBeam).MU;
    return sum;
}

// Saves the generated patient uncalculated, so that no field picture is made before it is
// opened, and opens it as gPatients[0]; false (with the benchmark marked) when that fails.
bool OpenSixteenFieldPatient(benchmark::State &state, const QTemporaryDir &folder)
{
    if (!folder.isValid() || !bench::MakeSixteenFieldPatient(50)) {
        state.SkipWithError("the sample patient could not be made");
        return false;
    }
    const QString path = folder.filePath(QStringLiteral("sixteen_vek.txt"));
    if (!SavePatientFile(*gPatients[0], path)) {
        state.SkipWithError("the sample patient could not be saved");
        return false;
    }
    gPatients[0] = ReadPatientFile(path, 0);
    if (!gPatients[0]) {
        state.SkipWithError("the saved patient did not read back");
        return false;
    }
    return true;
}

// Each iteration marks every picture stale and runs `step`; the counters report the process's
// peak and the pictures the patient still holds afterwards.
void MeasureCalculation(benchmark::State &state, double (*step)(), bool bindFirst)
{
    ScriptedAnswerer::Scope answers;
    QTemporaryDir folder;
    if (!OpenSixteenFieldPatient(state, folder))
        return;
    // Each field bound to its unit and beam as the list binds it.
    if (bindFirst)
        for (const auto &field : gPatients[0]->field)
            MakeFieldListRow(field);
    for (auto _ : state) {
        for (const auto &field : gPatients[0]->field)
            field->bufferDirty = true;
        benchmark::DoNotOptimize(step());
    }
    state.counters["peak_MB"] = PeakResidentMB();
    state.counters["raster_MB"] = RasterMB(*gPatients[0]);
}

void BM_SixteenFieldsOpenAndCalculated(benchmark::State &state)
{
    MeasureCalculation(state, &CalculateEveryFieldStep, false);
}
BENCHMARK(BM_SixteenFieldsOpenAndCalculated)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison, every field calculated as the current field is, each keeping its picture.
// The peak is the process's: run each benchmark in a process of its own
// (--benchmark_filter=Calculated/ and --benchmark_filter=EveryPictureKept).
[[gnu::noinline]] double CalculateEveryFieldKeepingPicturesStep()
{
    double sum = 0.0;
    for (const auto &field : gPatients[0]->field)
        sum += CalcMU(field, field->pMachine, field->pBeam).MU;
    return sum;
}

void BM_SixteenFieldsOpenAndCalculatedEveryPictureKept(benchmark::State &state)
{
    MeasureCalculation(state, &CalculateEveryFieldKeepingPicturesStep, true);
}
BENCHMARK(BM_SixteenFieldsOpenAndCalculatedEveryPictureKept)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv);
}

// Time of opening a saved patient of 16 blocked 6 MV fields with 50 dose points each, as
// File > Open reads it: the file read, decoded and parsed into a new patient. The patient is
// made, calculated and saved once before the measured step, so the file carries every field's
// and every dose point's crossing tables as a calculated patient's file does.
//
// The step's instructions are counted with
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*OpenPatientStep*'
//       --toggle-collect='*OpenPatientTablesAtOnceStep*'
//       build/bench/OpenPatientBench
//     --benchmark_filter=FiftyPoints$
// and divided by the calls callgrind reports for the step; --benchmark_filter=TablesAtOnce
// counts the open that enters every dose point's tables at once, for comparison.

#include "BenchMain.h"
#include "SampleWorld.h"
#include "core/PatientState.h"

#include "document/PatientFile.h"
#include "platform/ScriptedAnswerer.h"
#include "present/FieldListRow.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every field of the current patient calculated, as the field list calculates its rows.
void CalculateEveryField()
{
    for (const auto &field : gPatients[0]->field)
        MakeFieldListRow(field);
}

[[gnu::noinline]] std::shared_ptr<PatientClass> OpenPatientStep(const QString &path)
{
    return ReadPatientFile(path, 0);
}

// Saves the 16-field patient of 50 points once, then times `open` reading it back.
void MeasureOpen(benchmark::State &state,
                 std::shared_ptr<PatientClass> (*open)(const QString &path))
{
    ScriptedAnswerer::Scope answers;
    QTemporaryDir folder;
    if (!folder.isValid() || !bench::MakeSixteenFieldPatient(50)) {
        state.SkipWithError("the sample patient could not be made");
        return;
    }
    CalculateEveryField();
    const QString path = folder.filePath(QStringLiteral("sixteen_vek.txt"));
    if (!SavePatientFile(*gPatients[0], path)) {
        state.SkipWithError("the sample patient could not be saved");
        return;
    }
    for (auto _ : state) {
        const std::shared_ptr<PatientClass> opened = open(path);
        benchmark::DoNotOptimize(opened.get());
        if (!opened || opened->field.size() != 16 || opened->field[15]->numDosePoints != 50) {
            state.SkipWithError("the saved patient did not read back");
            break;
        }
    }
}
void BM_OpenSixteenFieldsFiftyPoints(benchmark::State &state)
{
    MeasureOpen(state, OpenPatientStep);
}
BENCHMARK(BM_OpenSixteenFieldsFiftyPoints)->Unit(benchmark::kMillisecond);

// The plain open for comparison: every dose point's tables entered from their text at once,
// as a reader that parses every table on open does.
[[gnu::noinline]] std::shared_ptr<PatientClass> OpenPatientTablesAtOnceStep(const QString &path)
{
    std::shared_ptr<PatientClass> patient = ReadPatientFile(path, 0);
    if (patient)
        for (const auto &field : patient->field)
            for (const auto &point : field->dosePoint)
                point->EnterStoredCrossings();
    return patient;
}

void BM_OpenSixteenFieldsFiftyPointsTablesAtOnce(benchmark::State &state)
{
    MeasureOpen(state, OpenPatientTablesAtOnceStep);
}
BENCHMARK(BM_OpenSixteenFieldsFiftyPointsTablesAtOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv);
}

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

#include <QFile>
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

// The size of a saved patient file; nothing for a file that was not saved or read back.
struct SavedFile
{
    qsizetype bytes = 0;
    qsizetype lines = 0;
};

// Saves a patient of `fields` blocked fields of `points` dose points once, then times `open`
// reading it back; gives the size of the file read.
SavedFile MeasureOpen(benchmark::State &state,
                      std::shared_ptr<PatientClass> (*open)(const QString &path), int fields = 16,
                      int points = 50)
{
    ScriptedAnswerer::Scope answers;
    QTemporaryDir folder;
    if (!folder.isValid() || !bench::MakeBlockedPatient(fields, points)) {
        state.SkipWithError("the sample patient could not be made");
        return {};
    }
    CalculateEveryField();
    const QString path = folder.filePath(QStringLiteral("blocked_vek.txt"));
    if (!SavePatientFile(*gPatients[0], path)) {
        state.SkipWithError("the sample patient could not be saved");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the saved patient could not be read");
        return {};
    }
    const QByteArray saved = file.readAll();
    const SavedFile size{saved.size(), saved.count('\n')};
    for (auto _ : state) {
        const std::shared_ptr<PatientClass> opened = open(path);
        benchmark::DoNotOptimize(opened.get());
        if (!opened || opened->field.size() != 16 ||
            opened->field[size_t(fields) - 1]->numDosePoints != points) {
            state.SkipWithError("the saved patient did not read back");
            return {};
        }
    }
    return size;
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

// The open of patients of 1, 4 and 16 blocked fields of 10, 50 and 200 dose points: its time
// grows as the file does, in fields and in points alike. The fit is over the file's bytes, and
// the time per line and per byte stay the same from the smallest patient to the largest.
void BM_OpenGrowsWithTheFile(benchmark::State &state)
{
    const SavedFile file =
        MeasureOpen(state, OpenPatientStep, int(state.range(0)), int(state.range(1)));
    if (file.bytes == 0)
        return;
    state.SetComplexityN(int64_t(file.bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
    state.counters["lines"] = double(file.lines);
    state.counters["time_per_line"] =
        benchmark::Counter(double(file.lines), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenGrowsWithTheFile)
    ->ArgNames({"fields", "points"})
    ->ArgsProduct({{1, 4, 16}, {10, 50, 200}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv);
}

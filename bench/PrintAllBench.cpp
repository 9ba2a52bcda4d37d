// Time of Print All of the benchmark world's patient (16 blocked 6 MV fields of the bundled
// sample linac, five dose points each, every field included) to a PDF file in a temporary folder:
// each sheet calculated, laid out and drawn, the progress window shown as the user sees it, and
// the PDF written.
//
// The progress window reads its clock from real time; under valgrind the program runs some fifty
// times slower than natively, so there the clock is slowed as much, and the window shows and
// paints as often as it would in a native run of the same work.
//
// The program's font database is loaded before the step, as the main window's text has loaded
// it long before anyone prints; the sheet's own fonts are still looked up inside the step.
//
// Two starting points: a patient just made, whose fields have never been calculated (the job
// draws each field's raster for its MU), and the same patient as the main window leaves it, each
// field calculated once for the field list and the rasters of all but the current field
// released (the job draws none). Pick one with --benchmark_filter, one per process: the paragraph
// layouts the first kept would serve the second.
//
// The work per iteration sits in a function of its own whose name ends in "Step":
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*PrintAllStep*'
//       build/bench/PrintAllBench
// and the instructions divided by the calls callgrind reports for the step.
//
// With TARSEL_BENCH_PDF naming a file, the last job's PDF is copied there, to compare the
// sheets' text (pdftotext) and look (pdftoppm) before and after a change.

#include "BenchMain.h"
#include "SampleWorld.h"
#include "core/SettingsState.h"
#include "document/CurrentSelection.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRules.h"
#include "platform/PrinterSetup.h"
#include "platform/ScriptedAnswerer.h"
#include "ui/kit/WorkProgress.h"
#include "ui/print/PrintCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <valgrind/valgrind.h>

namespace {

// How much slower than natively a program runs under valgrind's callgrind, roughly.
constexpr qint64 kValgrindSlowdown = 50;

[[gnu::noinline]] void PrintAllStep(ScriptedAnswerer &answers)
{
    answers.questionAnswers.push_back(0); // "Print"
    PrintAllIncluded(nullptr);
}

// Each field calculated as the field list does (the field's rules applied, then its MU), and
// the rasters of the fields that are not current released, as the list releases them.
void CalculateAsTheFieldListDoes()
{
    const PatientClass &patient = *gPatients[size_t(gPatientIndex)];
    for (size_t k = 0; k < patient.field.size(); ++k) {
        SetupClass setup;
        GetCurrentSetup(gPatientIndex, int32_t(k), setup);
        if (!setup.pField || !setup.pMachine || !setup.pBeam)
            continue;
        ApplyFieldRules(setup.pField, setup.pBeam);
        CalcMU(setup.pField, setup.pMachine, setup.pBeam);
        ReleaseFieldRaster(setup.pField);
    }
    GetCurrentSetup(gPatientIndex, -1, *gSetup);
}

void PrintAllSixteenFieldsToPdf(benchmark::State &state, bool calculatedBefore)
{
    if (!bench::MakeSixteenFieldPatient(5)) {
        state.SkipWithError("the sample data did not load");
        return;
    }
    if (calculatedBefore)
        CalculateAsTheFieldListDoes();
    gPS = std::make_shared<PrinterSetup>();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("all.pdf"));
    SetPrintToPdfFile(pdf);
    ScriptedAnswerer::Scope answers;
    benchmark::DoNotOptimize(QFontDatabase::families().size());
    QElapsedTimer clock;
    clock.start();
    if (RUNNING_ON_VALGRIND)
        WorkProgress::SetClock([&clock] { return clock.elapsed() / kValgrindSlowdown; });
    for (auto _ : state) {
        PrintAllStep(*answers);
        if (!QFileInfo::exists(pdf)) {
            state.SkipWithError("no PDF was written");
            break;
        }
    }
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
    if (const QString copy = qEnvironmentVariable("TARSEL_BENCH_PDF"); !copy.isEmpty()) {
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    WorkProgress::SetClock({});
    SetPrintToPdfFile(QString());
}

void BM_PrintAllSixteenFieldsToPdf(benchmark::State &state)
{
    PrintAllSixteenFieldsToPdf(state, false);
}
BENCHMARK(BM_PrintAllSixteenFieldsToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintAllCalculatedSixteenFieldsToPdf(benchmark::State &state)
{
    PrintAllSixteenFieldsToPdf(state, true);
}
BENCHMARK(BM_PrintAllCalculatedSixteenFieldsToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}

// Time of reading the files a user opens most: the whole bundled beam-data folder, as every
// start-up loads it, and large patient files (a saved patient with 100 dose points in each of
// its 16 fields, and a padded file of absent keys). Reading is linear in a file's size: these
// stay in the milliseconds however a file grows.

#include "BenchMain.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientFile.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// One load of the beam-data folder, in a function of its own so that callgrind can count it:
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*LoadBeamDataStep*'
//       build/bench/FileReadingBench
//     --benchmark_filter=SampleBeamData
[[gnu::noinline]] void LoadBeamDataStep(std::vector<std::shared_ptr<MachineClass>> &machines)
{
    gCheckSums = std::make_shared<CheckSumClass>();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    LoadBeamData(machines);
}

void BM_LoadSampleBeamDataFolder(benchmark::State &state)
{
    InitGlobals();
    ScriptedAnswerer::Scope answers;
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->beamDataFolder =
        QDir(QStringLiteral(TARSEL_SOURCE_DIR)).absoluteFilePath("data/Vek Beam Data");
    for (auto _ : state) {
        std::vector<std::shared_ptr<MachineClass>> machines;
        LoadBeamDataStep(machines);
        benchmark::DoNotOptimize(machines.data());
        if (machines.size() != 2 || !answers->messages.empty()) {
            state.SkipWithError("the sample beam data did not load cleanly");
            break;
        }
    }
}
BENCHMARK(BM_LoadSampleBeamDataFolder)->Unit(benchmark::kMillisecond);

// The sample folder with its units copied `copies` times under names of their own (the tables
// once), so the cost of a folder k times as large can be set beside the sample's: it grows in
// proportion. Count each size with callgrind as above, with --benchmark_filter=Copies/4.
void BM_LoadSampleBeamDataFolderCopies(benchmark::State &state)
{
    InitGlobals();
    ScriptedAnswerer::Scope answers;
    const QDir sample(
        QDir(QStringLiteral(TARSEL_SOURCE_DIR)).absoluteFilePath("data/Vek Beam Data"));
    QTemporaryDir folder;
    const int32_t copies = int32_t(state.range(0));
    qint64 bytes = 0;
    int32_t files = 0;
    const auto copy = [&](const QString &unitFolder, const QString &target, int32_t k) {
        QDir(folder.path()).mkpath(target);
        for (const QFileInfo &file : QDir(sample.filePath(unitFolder)).entryInfoList(QDir::Files)) {
            QFile in(file.absoluteFilePath());
            if (!in.open(QIODevice::ReadOnly))
                return false;
            QByteArray text = in.readAll();
            if (k > 0) {
                // Names of a unit of its own: "Sample Linac 2", alt names "SL1-2".
                const QByteArray suffix = QByteArray::number(k);
                text.replace("machineName\tSample Linac\n",
                             "machineName\tSample Linac " + suffix + '\n');
                text.replace("machineName\tSample Cobalt\n",
                             "machineName\tSample Cobalt " + suffix + '\n');
                text.replace("machineAltNames\tSL1\n", "machineAltNames\tSL1-" + suffix + '\n');
                text.replace("machineAltNames\tSC1\n", "machineAltNames\tSC1-" + suffix + '\n');
            }
            QFile out(QDir(folder.path()).filePath(target + '/' + file.fileName()));
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
                return false;
            bytes += text.size();
            ++files;
        }
        return true;
    };
    bool copied = copy(QStringLiteral("3 Tables"), QStringLiteral("3 Tables"), 0);
    for (int32_t k = 1; k <= copies && copied; ++k) {
        copied =
            copy(QStringLiteral("1 Sample Linac"), QStringLiteral("1 Sample Linac %1").arg(k), k) &&
            copy(QStringLiteral("2 Sample Cobalt"), QStringLiteral("2 Sample Cobalt %1").arg(k), k);
    }
    if (!copied) {
        state.SkipWithError("the sample folder could not be copied");
        return;
    }
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->beamDataFolder = folder.path();
    for (auto _ : state) {
        std::vector<std::shared_ptr<MachineClass>> machines;
        LoadBeamDataStep(machines);
        benchmark::DoNotOptimize(machines.data());
        if (machines.size() != size_t(2 * copies) || !answers->messages.empty()) {
            state.SkipWithError("the copied beam data did not load cleanly");
            break;
        }
    }
    state.counters["files"] = files;
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_LoadSampleBeamDataFolderCopies)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

QByteArray SavedPatientWithPoints(int32_t pointsPerField)
{
    PatientClass patient;
    patient.Init();
    for (const auto &field : patient.field) {
        for (int32_t k = 0; k < pointsPerField; ++k) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(k);
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = pointsPerField;
    }
    QString text;
    QTextStream out(&text);
    patient.Save(out);
    out.flush();
    return text.toUtf8();
}

void ReadPatient(benchmark::State &state, const QByteArray &bytes)
{
    InitGlobals();
    ScriptedAnswerer::Scope answers;
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        const auto patient = ReadPatientBytes(bytes, QStringLiteral("Bench.vek"), 0);
        if (!patient) {
            state.SkipWithError("the patient file was refused");
            break;
        }
    }
}

void BM_ReadSavedPatientWithHundredPointsPerField(benchmark::State &state)
{
    ReadPatient(state, SavedPatientWithPoints(100));
}
BENCHMARK(BM_ReadSavedPatientWithHundredPointsPerField)->Unit(benchmark::kMillisecond);

// 16 fields declaring 256 dose points each, every point's keys absent, padded with 100000 blank
// lines.
void BM_ReadPaddedPatientOfAbsentKeys(benchmark::State &state)
{
    QByteArray bytes = "VekPatient\n";
    for (int f = 0; f < PatientClass::kNumFields; ++f) {
        const QByteArray prefix = "Field" + QByteArray::number(f) + '.';
        bytes += prefix + "index\t" + QByteArray::number(f) + "\n" + prefix + "zoom\t1\n" + prefix +
                 "numDosePoints\t256\n" + QByteArray(6250, '\n');
    }
    bytes += "VekPatientEOF\n";
    ReadPatient(state, bytes);
}
BENCHMARK(BM_ReadPaddedPatientOfAbsentKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv);
}

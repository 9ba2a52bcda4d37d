// Time of opening a planning file at the reader's limits: a million lines of "a" (2 MB) and a
// million lines of 66 characters (67 MB). The parse reads the file twice, a block at a time, and
// the inspector makes its rows with the progress window taking each step, so the window keeps
// painting and Stop answers throughout; these show how long the whole opening takes.

#include "BenchMain.h"
#include "core/Globals.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"
#include "ui/kit/TreeList.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 1000000;

// A file of a million lines of `width` characters "a", in a folder of its own.
struct LargeFile
{
    explicit LargeFile(int width)
    {
        path = QDir(dir.path()).filePath(QStringLiteral("large.Trial"));
        ok = WriteFileAtomically(path, QByteArray(width, 'a').append('\n').repeated(kLines));
    }
    QTemporaryDir dir;
    QString path;
    bool ok = false;
};

void Parse(benchmark::State &state)
{
    const LargeFile file(int(state.range(0)));
    for (auto _ : state) {
        PinnacleElementList root;
        QString error;
        if (!file.ok || !ParsePinnacleFile(file.path, root, error)) {
            state.SkipWithError("the planning file was not read");
            break;
        }
        benchmark::DoNotOptimize(root.item.data());
    }
}
BENCHMARK(Parse)->Arg(1)->Arg(66)->Unit(benchmark::kMillisecond);

// The inspector's Open: the parse and the rows, with the progress window.
void OpenInTheInspector(benchmark::State &state)
{
    InitGlobals();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    ScriptedAnswerer::Scope answers;
    const LargeFile file(int(state.range(0)));
    PinnacleFileWndw *window = PinnacleFileWndw::Instance();
    window->show();
    for (auto _ : state) {
        answers->fileAnswers.push_back(file.path);
        if (!file.ok || !window->OpenPinnacleFile() ||
            window->pinnacleFileList()->topLevelItemCount() != kLines) {
            state.SkipWithError("the planning file was not opened");
            break;
        }
        state.PauseTiming();
        window->pinnacleFileList()->DeleteAllRows();
        state.ResumeTiming();
    }
    delete window;
}
BENCHMARK(OpenInTheInspector)->Arg(1)->Arg(66)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}

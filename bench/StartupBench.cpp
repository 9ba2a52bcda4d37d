// Time of a later start of the program up to the main window's first paint, with the bundled
// sample data beside the application: the preference file, the local database and the other
// settings files already exist (a first start made them before the timing).
//
// BM_LaterStartInAFreshProcess is what the user waits for: each iteration starts this program
// anew (a child process running the program's own start-up, QApplication included, then
// ending at the first paint), so it pays the process's one-time costs (libraries, Qt's fonts
// and style, the database driver). BM_LaterStartToFirstPaint runs the start-up again and again
// inside one process, with fresh windows and globals, which leaves out those one-time costs.
// The counters give each start-up step's share (ms per start) from the start-up's own trace;
// "Beam_data" is the loading of the beam-data folder; in a fresh process "Exec" is the loading
// of the program and its libraries and "Process" what comes after it before the application
// object's open event (QApplication, style, file types).
//
// Instruction counts of the start-up step function (open event to first paint), one file per
// process; the child processes' files are the fresh-process starts:
//   valgrind --tool=callgrind --trace-children=yes --toggle-collect='*LaterStartStep*'
//     build/bench/StartupBench --benchmark_filter=FreshProcess --benchmark_min_time=1x

#include "app/App.h"
#include "app/AppServices.h"
#include "app/LaunchWndw.h"
#include "beamdata/BeamDataProgress.h"
#include "core/DatabaseState.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "database/DatabaseConnection.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/ProgressDisplay.h"
#include "settings/WindowsStateClass.h"
#include "ui/commands/VekFileTypes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace {

// The user's Preferences folder and the folder beside the application, both temporary; the
// latter links to the bundled data (sample beam data, help text, pictures) as the build copies
// it beside the program.
struct Sandbox
{
    QTemporaryDir config;
    QTemporaryDir beside;

    bool Make()
    {
        if (!config.isValid() || !beside.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QDir data(QDir(QStringLiteral(TARSEL_SOURCE_DIR)).filePath(QStringLiteral("data")));
        for (const QString &entry : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!QFile::link(data.filePath(entry), QDir(beside.path()).filePath(entry)))
                return false;
        SetBesideApplicationFolder(beside.path());
        return true;
    }
};

// The time at which each start-up step began, from the start-up's trace, when the main window
// was first painted and when the open event returned (ns since the start).
struct StepClock
{
    QElapsedTimer clock;
    std::vector<std::pair<QString, qint64>> starts;
    std::optional<qint64> painted;
    qint64 opened = 0;

    qint64 Now() const { return clock.isValid() ? clock.nsecsElapsed() : 0; }
};

// Sees the first paint of the main window (of any widget inside a main window), wherever it
// happens: the start-up's own last redraw lets the event loop paint it.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(StepClock &steps) : m_steps(steps) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_steps.painted) {
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && qobject_cast<QMainWindow *>(widget->window()))
                m_steps.painted = m_steps.Now();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    StepClock &m_steps;
};

// One start-up: the open event, then the event loop until the main window has been painted
// (when the open event did not paint it); in a function of its own so that callgrind can count
// it. False when no main window came up or it was never painted.
[[gnu::noinline]] bool LaterStartStep(App &app, StepClock &steps)
{
    FirstPaint firstPaint(steps);
    const bool opened = app.Event_Open();
    steps.opened = steps.Now();
    if (!opened || !app.MainWindow())
        return false;
    QElapsedTimer waiting;
    waiting.start();
    while (!steps.painted && waiting.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return steps.painted.has_value();
}

// Leaves nothing of a start-up behind, as the end of the process would (without the shut-down's
// saves, so every start reads the same files): every window deleted, the database closed, the
// installed links and the patients and units dropped.
void EndStart(std::unique_ptr<App> &app)
{
    app.reset();
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    LaunchWndw::DestroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseLocalDatabase();
    gSQLConnected = false;
    SetLaunchMessageSink(nullptr);
    SetProgressIndicators(nullptr);
    SetBeamDataProgress(nullptr);
    SetWindowsStateHost(nullptr);
    gPatients.clear();
    gPatientIndex = -1;
    gMachines.clear();
}

std::unique_ptr<App> NewApp(StepClock *steps)
{
    AppServices services = DefaultAppServices();
    if (steps)
        services.trace = [steps](const QString &event) {
            if (event.startsWith(QStringLiteral("step ")))
                steps->starts.emplace_back(event.mid(5), steps->clock.nsecsElapsed());
        };
    return std::make_unique<App>(services);
}

// Adds each step's duration (ns) to `total`: a step lasts until the next begins, the last one
// until the open event returned; "Wait_for_paint" is what the event loop took after it until
// the main window was painted (0 when the open event painted it), "First_paint_at" the time of
// the main window's first paint since the open event began.
void AddStepTimes(const StepClock &steps, qint64 ended, std::map<QString, double> &total)
{
    for (size_t i = 0; i < steps.starts.size(); ++i) {
        const qint64 stepEnd =
            i + 1 < steps.starts.size() ? steps.starts[i + 1].second : steps.opened;
        total[steps.starts[i].first] += double(stepEnd - steps.starts[i].second);
    }
    total[QStringLiteral("Wait for paint")] += double(ended - steps.opened);
    const qint64 began = steps.starts.empty() ? 0 : steps.starts.front().second;
    total[QStringLiteral("First paint at")] += double(steps.painted.value_or(ended) - began);
}

// The step times as counters, ms per start.
void ReportStepTimes(benchmark::State &state, const std::map<QString, double> &total)
{
    for (const auto &[name, nanoseconds] : total) {
        std::string counter = name.toStdString();
        for (char &c : counter)
            if (c == ' ' || c == '.')
                c = '_';
        state.counters[counter + "_ms"] =
            benchmark::Counter(nanoseconds / 1e6, benchmark::Counter::kAvgIterations);
    }
}

// The first start, which makes the preference file, the database and the window-states file.
bool FirstStart()
{
    std::unique_ptr<App> first = NewApp(nullptr);
    StepClock unused;
    const bool started = LaterStartStep(*first, unused);
    first->Event_Close();
    EndStart(first);
    return started;
}

void BM_LaterStartToFirstPaint(benchmark::State &state)
{
    Sandbox sandbox;
    if (!sandbox.Make()) {
        state.SkipWithError("the temporary folders could not be made");
        return;
    }
    // Nobody answers messages here; a start that shows one is reported below.
    ScriptedAnswerer::Scope answers;
    if (!FirstStart()) {
        state.SkipWithError("the first start opened no main window");
        return;
    }
    answers->messages.clear();

    std::map<QString, double> stepNanoseconds;
    for (auto _ : state) {
        StepClock steps;
        std::unique_ptr<App> app = NewApp(&steps);
        steps.clock.start();
        const bool started = LaterStartStep(*app, steps);
        const qint64 ended = steps.clock.nsecsElapsed();
        state.PauseTiming();
        if (!started || gMachines.empty()) {
            state.SkipWithError("the start opened no main window or loaded no beam data");
            break;
        }
        AddStepTimes(steps, ended, stepNanoseconds);
        EndStart(app);
        state.ResumeTiming();
    }
    if (!answers->messages.empty())
        state.SkipWithError(
            ("a later start showed a message: " + answers->messages.front().text.toStdString())
                .c_str());
    ReportStepTimes(state, stepNanoseconds);
}
BENCHMARK(BM_LaterStartToFirstPaint)->Unit(benchmark::kMillisecond);

constexpr const char *kOneLaterStart = "--one-later-start";
// The environment variable in which the parent hands the child the steady-clock time (ns) at
// which it started it.
constexpr const char *kSpawnedAt = "TARSEL_BENCH_SPAWNED_AT";

// The child's side of BM_LaterStartInAFreshProcess: the program's own start (as its main()
// does) up to the first paint, then on standard output the time of each step ("step <name>
// <ns>", ns since this function began), "process <ns>" when the open event began, "opened"
// when it returned, "painted" at the main window's first paint and "ended" when the start
// was over; "message <text>" for a message the start showed. Answers the exit code.
int OneLaterStart(int argc, char **argv)
{
    StepClock steps;
    steps.clock.start();
    // The time from the parent's start of this process to here: loading the program and its
    // libraries (steady_clock is the same clock in every process).
    const qint64 exec = std::chrono::steady_clock::now().time_since_epoch().count() -
                        qEnvironmentVariable(kSpawnedAt).toLongLong();
    if (argc < 4)
        return 2;
    qputenv("XDG_CONFIG_HOME", argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    SetBesideApplicationFolder(QString::fromLocal8Bit(argv[3]));
    ScriptedAnswerer::Scope answers;
    VekFileTypes::Init();
    std::unique_ptr<App> app = NewApp(&steps);
    const qint64 process = steps.clock.nsecsElapsed();
    const bool started = LaterStartStep(*app, steps);
    const qint64 ended = steps.clock.nsecsElapsed();
    QTextStream out(stdout);
    out << "exec " << exec << "\n";
    out << "process " << process << "\n";
    for (const auto &[name, at] : steps.starts)
        out << "step " << name << " " << at << "\n";
    out << "opened " << steps.opened << "\n";
    out << "painted " << steps.painted.value_or(ended) << "\n";
    out << "ended " << ended << "\n";
    for (const MessageRequest &m : answers->messages)
        out << "message " << QString(m.text).replace(u'\n', u' ') << "\n";
    out.flush();
    // Ends here, as if killed at the first paint: nothing is saved, so every start reads the
    // same files.
    std::fflush(stdout);
    std::_Exit(started ? 0 : 1);
}

void BM_LaterStartInAFreshProcess(benchmark::State &state)
{
    Sandbox sandbox;
    if (!sandbox.Make()) {
        state.SkipWithError("the temporary folders could not be made");
        return;
    }
    {
        ScriptedAnswerer::Scope answers;
        if (!FirstStart()) {
            state.SkipWithError("the first start opened no main window");
            return;
        }
    }
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = {QString::fromLatin1(kOneLaterStart), sandbox.config.path(),
                                   sandbox.beside.path()};
    std::map<QString, double> stepNanoseconds;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSpawnedAt),
                           QString::number(static_cast<qint64>(
                               std::chrono::steady_clock::now().time_since_epoch().count())));
        child.setProcessEnvironment(environment);
        child.start(program, arguments);
        // Long enough for a start under valgrind.
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            state.SkipWithError("the start in a fresh process failed");
            break;
        }
        state.PauseTiming();
        StepClock steps;
        qint64 exec = 0;
        qint64 process = 0;
        qint64 ended = 0;
        QString message;
        for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
            const QString value = line.section(u' ', -1);
            if (line.startsWith(QStringLiteral("exec ")))
                exec = value.toLongLong();
            else if (line.startsWith(QStringLiteral("process ")))
                process = value.toLongLong();
            else if (line.startsWith(QStringLiteral("step ")))
                steps.starts.emplace_back(line.mid(5).section(u' ', 0, -2), value.toLongLong());
            else if (line.startsWith(QStringLiteral("opened ")))
                steps.opened = value.toLongLong();
            else if (line.startsWith(QStringLiteral("painted ")))
                steps.painted = value.toLongLong();
            else if (line.startsWith(QStringLiteral("ended ")))
                ended = value.toLongLong();
            else if (line.startsWith(QStringLiteral("message ")) && message.isEmpty())
                message = line.mid(8);
        }
        if (!message.isEmpty()) {
            state.SkipWithError(
                ("a later start showed a message: " + message.toStdString()).c_str());
            break;
        }
        stepNanoseconds[QStringLiteral("Exec")] += double(exec);
        stepNanoseconds[QStringLiteral("Process")] += double(process);
        AddStepTimes(steps, ended, stepNanoseconds);
        state.ResumeTiming();
    }
    ReportStepTimes(state, stepNanoseconds);
}
BENCHMARK(BM_LaterStartInAFreshProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == kOneLaterStart)
        return OneLaterStart(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program starts: its name names the Preferences folder; Fusion style; file types.
    QApplication::setApplicationName(kApplicationName);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    VekFileTypes::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

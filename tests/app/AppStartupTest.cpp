#include "AppTestSupport.h"
#include "app/AboutWndw.h"
#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "core/DatabaseState.h"
#include "core/Globals.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/PatientClass.h"
#include "document/PatientFolder.h"
#include "platform/PrinterSetup.h"
#include "settings/CountingSecretStore.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "settings/WindowsStatesFile.h"
#include "ui/commands/MenuBars.h"
#include "ui/help/HelpClass.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <stdexcept>

namespace {

// The steps in the order the start-up runs them (the preferences are installed inside "First
// patient", once the first patient exists). The print settings come before the preferences,
// whose margins are judged on the paper they give.
const QStringList kSteps = {
    "App.Init",
    "InitGlobals",
    "Create checksums",
    "Create preference records",
    "Show launch window",
    "Print settings",
    "Preferences",
    "User data folder",
    "Checksums",
    "Help file",
    "Database",
    "Staff lists and field labels",
    "Beam data",
    "First patient",
    "Main window",
    "Secondary windows",
    "Window positions",
    "Outdated patient files",
    "Initialization complete",
    "Update check",
};

// What the launch window's message line shows on a first launch: the step texts, with the
// local database's own texts while "Loading preferences" stands (a new database file).
const QStringList kFirstLaunchTexts = {
    "Initializing data structures",
    "Loading print settings",
    "Loading checksums",
    "Loading help file",
    "Loading preferences",
    "Creating new database file",
    "Creating new patients table",
    "Creating new doctors table",
    "Creating new residents table",
    "Creating new planners table",
    "Creating new field labels table",
    "Loading doctors",
    "Loading residents",
    "Loading planners",
    "Loading physicists",
    "Loading field labels",
    "Loading and validating beam data files",
    "Initializing program",
    "Initialization complete",
};

} // namespace

using AppStartup = AppSandbox;

TEST_F(AppStartup, FirstLaunchRunsStepsInOrderAndCreatesDefaultFiles)
{
    // Each loader records itself before doing its real work.
    auto recordThen = [this](const char *name, std::function<void()> &real) {
        real = [this, name, inner = real]() {
            trace << QString::fromLatin1(name);
            inner();
        };
    };
    recordThen("load doctors", services.loadDoctors);
    recordThen("load residents", services.loadResidents);
    recordThen("load planners", services.loadPlanners);
    recordThen("load physicists", services.loadPhysicists);
    recordThen("load field labels", services.loadFieldLabels);

    RunStartup();

    EXPECT_EQ(Steps(), kSteps);
    EXPECT_EQ(Texts(), kFirstLaunchTexts);
    // All five loaders ran exactly once, in order, each after its own text.
    const auto at = [this](const QString &event) { return trace.indexOf(event); };
    EXPECT_LT(at("text Loading doctors"), at("load doctors"));
    EXPECT_LT(at("load doctors"), at("text Loading residents"));
    EXPECT_LT(at("load residents"), at("load planners"));
    EXPECT_LT(at("load planners"), at("load physicists"));
    EXPECT_LT(at("load physicists"), at("load field labels"));
    EXPECT_EQ(trace.count("load doctors"), 1);
    EXPECT_EQ(trace.count("load field labels"), 1);
    // The keychain is installed before the preference file is read.
    EXPECT_LT(at("keychain"), at("step Preferences"));

    // Default preference file (713 bytes), empty checksum file (a count of 0: 4 bytes) and
    // default window-states file (122 bytes); no print-settings file until a quit.
    EXPECT_EQ(FileSize(PrefsPath("VekPrefs")), 713);
    EXPECT_EQ(FileSize(PrefsPath("VekChecksums")), 4);
    EXPECT_EQ(FileSize(PrefsPath("VekWindowsStates")), 122);
    EXPECT_EQ(FileSize(PrefsPath("VekPrint")), -1);
    // The local database and the empty patients folder are the user's data: they are in the
    // data folder, and nothing is written beside the program.
    EXPECT_GT(FileSize(DataPath("VekDatabase.sqlite")), 0);
    EXPECT_TRUE(QFileInfo(DataPath("Vek Patients")).isDir());
    EXPECT_EQ(QDir(folders.BesideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    // The settings files are in Tarsel's own folder, which start-up created; nothing lies loose
    // in the user's configuration folder.
    EXPECT_EQ(QDir(folders.ConfigHome())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tarsel"});

    EXPECT_EQ(answers->Texts(), QStringList{"Checksum file created"});
    EXPECT_TRUE(gPrefsLoaded);
    EXPECT_TRUE(gSQLConnected);
    EXPECT_FALSE(gPSLoaded);
    EXPECT_FALSE(gWindowsStatesLoaded);
    ASSERT_TRUE(gVekHelp);
    EXPECT_FALSE(gVekHelp->valid); // no help file, and nothing said about it
    EXPECT_EQ(gVekHelp->fileName, "VekHelp.txt");
    ASSERT_EQ(gPatients.size(), 1u);
    EXPECT_EQ(gPatientIndex, 0);
    ASSERT_TRUE(gSaveField);

    // Only the main window is on screen, at the default position top 46, left 1.
    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
    ASSERT_TRUE(mainWindow);
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(mainWindow->geometry().top(), 46);
    // (The offscreen platform keeps a window's frame at x >= 0, so the client area's left edge
    // lands at the frame width instead of 1; the record holds the position applied.)
    EXPECT_EQ(gWindowsStates->VekWndwTop, 46);
    EXPECT_EQ(gWindowsStates->VekWndwLeft, 1);
    EXPECT_FALSE(trace.contains("update check"));
}

TEST_F(AppStartup, ExistingFilesAreReadAndPreferencesReachTheFirstPatient)
{
    // A previous run's files: preferences with a changed isodose level and the update check
    // on, an empty checksum list, window states and print settings.
    InitGlobals();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->isodoseValues[2] = 0.42;
    gPrefs->checkForUpdates = true;
    ASSERT_TRUE(SavePreferences(false));
    CheckSumClass sums;
    sums.Init();
    ASSERT_TRUE(sums.Save());
    ASSERT_FALSE(LoadWindowsStates()); // creates the default file
    gPS = std::make_shared<PrinterSetup>();
    gPS->pageLayout.setOrientation(QPageLayout::Landscape);
    gPrintSettings = gPS->SetupString();
    ASSERT_TRUE(SavePrintSettings(false));
    WriteText(BesidePath("VekHelp.txt"), "Help for Tarsel\r\nline two\n");
    const qint64 prefsSize = FileSize(PrefsPath("VekPrefs"));

    RunStartup();

    EXPECT_EQ(Steps(), kSteps);
    // The database file is new in this folder too; the window-states file is found.
    QStringList expected = kFirstLaunchTexts;
    expected.insert(expected.indexOf("Initialization complete"), "Windows states file found");
    EXPECT_EQ(Texts(), expected);

    EXPECT_TRUE(answers->Texts().isEmpty()) << answers->Texts().join("\n").toStdString();
    EXPECT_TRUE(gPrefsLoaded);
    EXPECT_TRUE(gPSLoaded);
    EXPECT_TRUE(gWindowsStatesLoaded);
    EXPECT_EQ(gPS->pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(FileSize(PrefsPath("VekPrefs")), prefsSize);
    ASSERT_TRUE(gVekHelp && gVekHelp->valid);
    EXPECT_EQ(gVekHelp->text, "Help for Tarsel\r\nline two\n"); // line ends kept
    ASSERT_EQ(gPatients.size(), 1u);
    EXPECT_DOUBLE_EQ(gPatients[0]->isodoseValues[2], 0.42);
    // The update check runs last, after the launch window is hidden.
    EXPECT_EQ(trace.last(), "update check");
}

// A later start reads the preference file but never waits on the keychain: the planning-server
// password is asked of it once, at its first use, and comes back as it was stored.
TEST_F(AppStartup, LaterStartAsksTheKeychainNothing)
{
    InitGlobals();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->pinnaclePassword = QStringLiteral("Ftp-s3cret");
    ASSERT_TRUE(SavePreferences(false));
    auto keychain = std::make_shared<CountingSecretStore>();
    keychain->Store(kPinnaclePasswordSecret, QStringLiteral("Ftp-s3cret"));
    SetSecretStore(keychain);

    RunStartup();

    EXPECT_EQ(Steps(), kSteps);
    EXPECT_TRUE(gPrefsLoaded);
    EXPECT_EQ(keychain->retrieves, 0);
    EXPECT_EQ(PlanningServerPassword(), QStringLiteral("Ftp-s3cret"));
    EXPECT_EQ(keychain->retrieves, 1);
}

// A preference file that cannot be read (damaged, short, from a release too old or too new, or
// holding values out of their range) still holds the user's settings: start-up reports it and
// runs on the defaults, but never writes the defaults over it, nor the default planning-server
// password over the stored one.
TEST_F(AppStartup, UnreadablePreferenceFileIsKeptAsItWas)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"damaged", QByteArray("\x00\x0BVek Prefs!!\x00\x00", 15)},
        // The version 0x610A610A, 1 628 070 154; read on, a dose of 2.9e159 cGy.
        {"lines of text", QByteArray("a\n").repeated(32768)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        answers->messages.clear();
        {
            ASSERT_TRUE(QDir(folders.ConfigHome()).mkpath("Tarsel"));
            QFile file(PrefsPath("VekPrefs"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }

        RunStartup();

        EXPECT_EQ(Steps(), kSteps);
        EXPECT_FALSE(gPrefsLoaded);
        ASSERT_TRUE(gPrefs);
        // The defaults are in force.
        EXPECT_EQ(gPrefs->defaultUnit, QStringLiteral("none"));
        EXPECT_EQ(gPrefs->RxDose, 180.0);
        EXPECT_EQ(gPrefs->autoDeleteDays, 60);
        EXPECT_EQ(gPrefs->version, PrefsClass::RunningVersionNumber());
        QFile file(PrefsPath("VekPrefs"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        EXPECT_FALSE(answers->Texts().isEmpty()); // the unreadable file was reported
    }
}

TEST_F(AppStartup, MissingBeamDataIsReportedAndStartupGoesOn)
{
    services.loadBeamData = DefaultAppServices().loadBeamData; // the real folder scan

    RunStartup();

    EXPECT_TRUE(gMachines.empty());
    const QStringList messages = answers->Texts();
    ASSERT_GE(messages.size(), 2);
    EXPECT_TRUE(messages.contains("App Open: failed to find beam data"));
    // The loader names the missing folder first.
    EXPECT_TRUE(messages[messages.indexOf("App Open: failed to find beam data") - 1].contains(
        "does not exist"));
    EXPECT_GE(answers->beeps, 2);
    EXPECT_EQ(Steps(), kSteps);
    EXPECT_EQ(gPatients.size(), 1u);
    ASSERT_TRUE(mainWindow);
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
}

// A checksum file whose count is negative lost every digest it held: it is refused with a
// message and made afresh, and a beam file that changed meanwhile (its calibration factor from
// 1.000 to 0.900) is asked about instead of loading silently with its new digest recorded.
TEST_F(AppStartup, NegativeChecksumCountIsRefusedAndEveryBeamFileIsAskedAbout)
{
    QTemporaryDir beams;
    ASSERT_TRUE(beams.isValid());
    QFile fixture(QStringLiteral(TARSEL_FIXTURES_DIR "/beamdata/Cobalt.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    ASSERT_TRUE(original.contains("calibfactor\t120\n"));
    const auto withFactor = [&original](const char *factor) {
        QByteArray bytes = original;
        return bytes.replace("calibfactor\t120\n", QByteArray("calibfactor\t") + factor + '\n');
    };
    const QString beamFile = QDir(beams.path()).filePath(QStringLiteral("Cobalt.txt"));
    services.loadBeamData = [&beams](std::vector<std::shared_ptr<MachineClass>> &machines) {
        gPrefs->beamDataFolder = beams.path();
        LoadBeamData(machines);
    };

    // The first start records the file's digest; quitting writes it.
    WriteText(beamFile, withFactor("1.000"));
    RunStartup();
    ASSERT_EQ(gMachines.size(), 1u);
    EXPECT_TRUE(answers->questions.empty());
    ASSERT_TRUE(gCheckSums->Save());
    QFile checksums(PrefsPath("VekChecksums"));
    ASSERT_TRUE(checksums.open(QIODevice::ReadOnly));
    const QByteArray recorded = checksums.readAll();
    checksums.close();
    ASSERT_GT(recorded.size(), 4);

    const struct
    {
        const char *name;
        QByteArray count; // the four bytes that replace the stored count
        int answer;       // 0 Load, 1 Don't load
    } cases[] = {
        {"minus one", QByteArray::fromHex("ffffffff"), 1},
        {"smallest Int32", QByteArray::fromHex("80000000"), 1},
        {"random bytes", QByteArray::fromHex("c7e21a9d"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.reset(); // the program has ended before its files are changed
        WriteText(PrefsPath("VekChecksums"), c.count + recorded.mid(4));
        WriteText(beamFile, withFactor("0.900"));
        answers->messages.clear();
        answers->questions.clear();
        answers->questionAnswers = {c.answer};
        gMachines.clear();
        RunStartup();

        const QStringList said = answers->Texts();
        ASSERT_GE(said.size(), 2);
        EXPECT_TRUE(said[0].contains(PrefsPath("VekChecksums")) &&
                    said[0].contains(QStringLiteral("damaged")))
            << said[0].toStdString();
        EXPECT_EQ(said[1], QStringLiteral("Checksum file created"));
        ASSERT_EQ(answers->questions.size(), 1u);
        EXPECT_EQ(answers->questions[0].text, QStringLiteral("Load Cobalt.txt?"));
        EXPECT_EQ(answers->questions[0].buttons,
                  (QStringList{"Load", "Don't load", "Skip file validation"}));
        if (c.answer == 1) {
            EXPECT_TRUE(gMachines.empty());
            EXPECT_TRUE(gCheckSums->GetCheckSum(QStringLiteral("Cobalt.txt")).isEmpty());
        } else {
            EXPECT_EQ(gMachines.size(), 1u);
            EXPECT_EQ(gCheckSums->GetCheckSum(QStringLiteral("Cobalt.txt")).size(),
                      17); // the form byte and the 16 bytes of MD5
        }
    }
}

// Preferences naming folders on a share that is absent at start: the start says so once,
// naming them, works in the data folder, and keeps the preferences as they are.
TEST_F(AppStartup, PreferenceFoldersOnAnAbsentShareAreSaidOnce)
{
    const QString patients = BesidePath("share/Patients");
    const QString database = BesidePath("share/db/Vek.sqlite");
    services.loadPreferences = [&]() {
        gPrefs->patientFolder = patients;
        gPrefs->databaseFile = database;
        return true;
    };
    RunStartup();

    const QString title = QStringLiteral("Folders named in your preferences are not available.");
    ASSERT_EQ(answers->Texts().count(title), 1) << answers->Texts().join(" | ").toStdString();
    for (const auto &message : answers->messages)
        if (message.text == title) {
            EXPECT_TRUE(message.explanation.contains(patients));
            EXPECT_TRUE(message.explanation.contains(database));
        }
    EXPECT_EQ(gPrefs->patientFolder, patients);
    EXPECT_EQ(gPrefs->databaseFile, database);
    EXPECT_EQ(GetPatientFolder(), DataPath("Vek Patients"));
    EXPECT_GT(FileSize(DataPath("VekDatabase.sqlite")), 0);
}

TEST_F(AppStartup, UnexpectedErrorInAStepIsReportedAndTheRestRuns)
{
    services.loadPrintSettings = []() -> bool { throw std::runtime_error("disk on fire"); };
    services.checkForVersionUpdate = []() { throw std::runtime_error("late failure"); };
    InitGlobals();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->checkForUpdates = true;
    ASSERT_TRUE(SavePreferences(false));

    RunStartup();

    EXPECT_EQ(Steps(), kSteps);
    const auto &messages = answers->messages;
    int reported = 0;
    for (const MessageRequest &m : messages)
        if (m.text.contains("Print settings") || m.text.contains("Update check")) {
            ++reported;
            EXPECT_EQ(m.icon, MessageIcon::Stop);
        }
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(Texts().contains("Loading and validating beam data files"));
    EXPECT_EQ(gPatients.size(), 1u);
    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
}

TEST_F(AppStartup, FailingLaunchStepNeverLeavesTheLaunchWindowOnScreen)
{
    // The step that hides the launch window itself fails: the window still goes away.
    services.mainWindow = []() -> QMainWindow * { throw std::runtime_error("no window"); };
    app = std::make_unique<App>(services);
    std::vector<StartupStep> steps = app->StartupSteps();
    ASSERT_EQ(steps.size(), size_t(kSteps.size()));

    app->Event_Open();

    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
    EXPECT_TRUE(answers->Texts().join("\n").contains("Main window"));
}

TEST_F(AppStartup, ProgressAfterStartupGoesToTheMainWindowWheel)
{
    RunStartup();
    ASSERT_TRUE(mainWindow);
    auto *wheel = new QWidget(mainWindow);
    wheel->setObjectName("ProgressWheel1");
    wheel->hide();
    LaunchWndw *launch = LaunchWndw::Instance();
    const int before = launch->ProgressBar1()->value();

    ShowProgressWheel(true);
    UpdateProgressWheel(7);

    EXPECT_TRUE(wheel->isVisibleTo(mainWindow));
    EXPECT_FALSE(launch->isVisible());
    EXPECT_EQ(launch->ProgressBar1()->value(), before);
    ShowProgressWheel(false);
    EXPECT_FALSE(wheel->isVisibleTo(mainWindow));
}

TEST_F(AppStartup, DebugWritesOnlyWhileTheLaunchWindowIsVisible)
{
    app = std::make_unique<App>(services);
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->show();
    app->Debug("checking tables");
    EXPECT_EQ(launch->Message()->text(), "checking tables");
    launch->hide();
    app->Debug("after start-up");
    EXPECT_EQ(launch->Message()->text(), "checking tables");
    EXPECT_FALSE(launch->isVisible());
    app->MyDelay(0); // returns at the next tick
}

// A file handed over by the desktop is opened as a patient file: one that is not a patient
// file is refused with a message and changes nothing.
TEST_F(AppStartup, DocumentsHandedToTheApplicationAreOpenedAsPatientFiles)
{
    RunStartup();
    answers->messages.clear();
    gPatientFileDirty = false;
    const QString path = BesidePath("Jane.vek");
    WriteText(path, "not opened");
    QFileOpenEvent open(path);
    QCoreApplication::sendEvent(qApp, &open);
    EXPECT_FALSE(answers->messages.empty());
    EXPECT_EQ(gPatients.size(), 1u);
    EXPECT_TRUE(gPatients[0]->fileName.isEmpty());
}

TEST_F(AppStartup, AboutCommandShowsTheAboutWindowFromAnyWindow)
{
    RunStartup();
    CommandRouter::Instance().Dispatch("FileAbout", mainWindow);
    AboutWndw *about = AboutWndw::Instance();
    EXPECT_TRUE(about->isVisible());
    delete about;
}

TEST_F(AppStartup, OpensTheRealMainWindowWithItsMenuBar)
{
    services.mainWindow = DefaultAppServices().mainWindow;
    RunStartup();
    QMainWindow *main = app->MainWindow();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->menuBar()->objectName(), "MenuBar1");
    EXPECT_EQ(MenuBar1().Item("FilePrint")->text(), "Print Field #1...");
    app.reset();
    delete main;
}

// Without a main window the program has nothing on screen; start-up says so and answers false
// so that it shuts down instead of waiting invisibly in the event loop.
TEST_F(AppStartup, OpenAnswersWhetherTheMainWindowExists)
{
    RunStartup();
    EXPECT_TRUE(app->Event_Open()); // runs once; the answer stays
    EXPECT_FALSE(answers->Texts().contains("Tarsel could not open its main window and will quit."));
}

TEST_F(AppStartup, OpenWithoutMainWindowReportsAndAnswersFalse)
{
    services.mainWindow = []() -> QMainWindow * { return nullptr; };
    app = std::make_unique<App>(services);

    EXPECT_FALSE(app->Event_Open());

    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back().text,
              "Tarsel could not open its main window and will quit.");
    EXPECT_EQ(answers->messages.back().icon, MessageIcon::Stop);
    EXPECT_FALSE(LaunchWndw::Instance()->isVisible());
}

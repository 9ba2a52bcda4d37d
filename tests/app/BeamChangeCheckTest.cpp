#include "AppTestSupport.h"
#include "beamdata/BeamDataLoading.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

// The change check of the beam data across whole runs of the program: one beam file, the
// fixture's cobalt beam, whose calibration factor a test changes from 1.000 to 0.900 between
// starts, and the checksum file that is damaged between them.
class BeamChangeCheck : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        ASSERT_TRUE(beams.isValid());
        QFile fixture(QStringLiteral(TARSEL_FIXTURES_DIR "/beamdata/Cobalt.txt"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        original = fixture.readAll();
        ASSERT_TRUE(original.contains("calibfactor\t120\n"));
        UseBeamFolder(beams.path());
    }

    void UseBeamFolder(const QString &folder)
    {
        services.loadBeamData = [folder](std::vector<std::shared_ptr<MachineClass>> &machines) {
            gPrefs->beamDataFolder = folder;
            LoadBeamData(machines);
        };
    }

    // Writes the beam file with `factor` as its calibration factor.
    void WriteBeam(const char *factor)
    {
        QByteArray bytes = original;
        bytes.replace("calibfactor\t120\n", QByteArray("calibfactor\t") + factor + '\n');
        WriteText(QDir(beams.path()).filePath(QStringLiteral("Cobalt.txt")), bytes);
    }

    // Starts the program afresh, with a main window of its own, its questions answered with
    // `replies`; only what this start says is kept.
    void StartAnswering(std::deque<int> replies)
    {
        app.reset();
        delete mainWindow.data();
        answers->messages.clear();
        answers->questions.clear();
        answers->questionAnswers = std::move(replies);
        gMachines.clear();
        RunStartup();
    }

    // Quits as the user does: the Quit command, then the application's close.
    void Quit()
    {
        CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), mainWindow);
        app->Event_Close();
    }

    // A first run that loads the beam at its calibration factor 1.000 and quits cleanly, so its
    // digest is stored; then the checksum file's count is made -1, as damage would, and the
    // factor is changed to 0.900.
    void RecordThenDamageAndChange()
    {
        WriteBeam("1.000");
        StartAnswering({});
        ASSERT_EQ(gMachines.size(), 1u);
        ASSERT_TRUE(answers->questions.empty());
        Quit();
        QFile checksums(PrefsPath(QStringLiteral("VekChecksums")));
        ASSERT_TRUE(checksums.open(QIODevice::ReadOnly));
        const QByteArray recorded = checksums.readAll();
        checksums.close();
        ASSERT_GT(recorded.size(), 4);
        WriteText(PrefsPath(QStringLiteral("VekChecksums")),
                  QByteArray::fromHex("ffffffff") + recorded.mid(4));
        WriteBeam("0.900");
    }

    // The questions of the last start.
    QStringList Asked()
    {
        QStringList asked;
        for (const QuestionRequest &question : answers->questions)
            asked << question.text;
        return asked;
    }

    // Two starts with the beam at 1.000 then 0.900, each loading it when asked, where no digest
    // can be kept: each start says so once, naming `folder` and that changes cannot be detected,
    // and asks about the beam file. With `quietQuit`, Quit says nothing more.
    void ExpectEveryStartSaysOnceAndAsks(const QString &folder, bool quietQuit)
    {
        for (const char *factor : {"1.000", "0.900"}) {
            SCOPED_TRACE(factor);
            WriteBeam(factor);
            StartAnswering({0}); // "Load"

            int said = 0;
            for (const MessageRequest &message : answers->messages)
                if (message.text.contains(folder)) {
                    ++said;
                    EXPECT_TRUE(message.explanation.contains(
                        QStringLiteral("changes to beam-data files cannot be detected")))
                        << message.explanation.toStdString();
                }
            EXPECT_EQ(said, 1) << answers->Texts().join(" | ").toStdString();
            EXPECT_EQ(Asked(), QStringList{QStringLiteral("Load Cobalt.txt?")});
            EXPECT_EQ(gMachines.size(), 1u);
            answers->messages.clear();
            Quit();
            if (quietQuit)
                EXPECT_TRUE(answers->messages.empty())
                    << answers->Texts().join(" | ").toStdString();
        }
    }

    QTemporaryDir beams;
    QByteArray original;
};

namespace {

// The environment that makes the case below a session of the test that starts it: that test's
// configuration home and beam folder.
const char *const kSessionConfigHome = "TARSEL_TEST_SESSION_CONFIG_HOME";
const char *const kSessionBeamFolder = "TARSEL_TEST_SESSION_BEAM_FOLDER";

// Runs the case below in a second process of this test program on `configHome` and
// `beamFolder`, and kills it (SIGKILL) once its start-up has loaded the beam data, as a crash,
// a power cut or the end of the desktop session would end it. The questions it was asked.
QStringList RunSessionAndKillIt(const QString &configHome, const QString &beamFolder,
                                const QString &tempFolder)
{
    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSessionConfigHome), configHome);
    environment.insert(QString::fromLatin1(kSessionBeamFolder), beamFolder);
    // A killed process leaves its temporary folders behind: they go with the test's.
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    session.setProcessEnvironment(environment);
    session.setProgram(QCoreApplication::applicationFilePath());
    session.setArguments(
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=BeamChangeCheck.DISABLED_SessionThatIsKilled")});
    session.start();
    EXPECT_TRUE(session.waitForStarted(10000));
    QStringList asked;
    bool loaded = false;
    while (!loaded && session.waitForReadyRead(60000))
        while (session.canReadLine()) {
            const QString line = QString::fromLocal8Bit(session.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("asked ")))
                asked << line.mid(6);
            loaded = loaded || line == QStringLiteral("loaded");
        }
    EXPECT_TRUE(loaded) << session.readAllStandardError().toStdString();
    session.kill();
    EXPECT_TRUE(session.waitForFinished(10000));
    EXPECT_EQ(session.exitStatus(), QProcess::CrashExit);
    return asked;
}

} // namespace

// A session of the test below, run only as its second process: it starts on that test's folders,
// answers "Don't load", says what it was asked and waits to be killed, never quitting.
TEST_F(BeamChangeCheck, DISABLED_SessionThatIsKilled)
{
    const QString configHome = qEnvironmentVariable(kSessionConfigHome);
    const QString beamFolder = qEnvironmentVariable(kSessionBeamFolder);
    if (configHome.isEmpty() || beamFolder.isEmpty())
        GTEST_SKIP() << "runs only as the session that BeamChangeCheck starts and kills";
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    UseBeamFolder(beamFolder);
    StartAnswering({1});
    for (const QString &text : Asked())
        std::printf("asked %s\n", qPrintable(text));
    std::printf("loaded\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin))
        ;
}

// The digests lost with a damaged checksum file stay lost until a complete record replaces it,
// however the session that found the damage ends: killed after "Don't load", or quit cleanly
// after "Don't load". The next start asks about the changed beam file again; a start that loads
// it ends the loss, and the start after that asks nothing.
TEST_F(BeamChangeCheck, LostDigestsOutliveAnyEndingOfTheSession)
{
    QTemporaryDir sessionTemp;
    ASSERT_TRUE(sessionTemp.isValid());
    const QString marker = PrefsPath(QStringLiteral("VekChecksums.lost"));
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        QFile::remove(PrefsPath(QStringLiteral("VekChecksums")));
        QFile::remove(marker);
        RecordThenDamageAndChange();

        if (killed) {
            app.reset(); // the test's own run has ended before the session starts
            EXPECT_EQ(RunSessionAndKillIt(folders.ConfigHome(), beams.path(), sessionTemp.path()),
                      QStringList{"Load Cobalt.txt?"});
        } else {
            StartAnswering({1}); // "Don't load"
            EXPECT_EQ(Asked(), QStringList{"Load Cobalt.txt?"});
            EXPECT_TRUE(gMachines.empty());
            Quit();
        }
        EXPECT_TRUE(QFileInfo(marker).isFile());

        StartAnswering({0}); // "Load"
        ASSERT_EQ(Asked(), QStringList{"Load Cobalt.txt?"});
        EXPECT_TRUE(answers->questions[0].explanation.contains(
            QStringLiteral("cannot be checked for changes")))
            << answers->questions[0].explanation.toStdString();
        EXPECT_EQ(gMachines.size(), 1u);
        // Every file was accepted: the complete record is written and the marker goes, so the
        // next start asks nothing even without a quit.
        EXPECT_FALSE(QFileInfo::exists(marker));
        StartAnswering({}); // after a run that was not quit
        EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
        EXPECT_EQ(gMachines.size(), 1u);
    }
}

// Without a Preferences folder (the configuration folder holds a file where it belongs, which
// stops its creation even for a user whom permissions do not stop) no digest can be kept: each
// start says so once, naming the folder, and asks about every beam file.
TEST_F(BeamChangeCheck, PreferencesFolderThatCannotBeCreatedIsSaidAndEveryFileAsked)
{
    const QString folder = QDir(folders.ConfigHome()).filePath(QStringLiteral("Tarsel"));
    WriteText(folder, "not a folder");
    ExpectEveryStartSaysOnceAndAsks(folder, false);
}

namespace {

// The checksum file's bytes as they are on disk.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

// A checksum file damaged so that it still parses: its count lowered below its entries, or 0
// with the entries left after it, or the whole file zeroed as a lost disk block is. Read as a
// good record, it left the changed beam file without a digest, new to the record, and loaded
// it unasked. Each is damage: the digests are lost, and the changed file is asked about.
TEST_F(BeamChangeCheck, ACountThatDoesNotFillTheFileIsDamage)
{
    // Read before Cobalt.txt (names are read in byte order), so its entry comes first and a
    // count lowered by one leaves the beam file's entry after it.
    WriteText(QDir(beams.path()).filePath(QStringLiteral("A squares.txt")),
              FileBytes(QStringLiteral(TARSEL_FIXTURES_DIR "/beamdata/EqSqr.txt")));
    WriteBeam("1.000");
    StartAnswering({});
    ASSERT_TRUE(Asked().isEmpty());
    Quit();
    const QString path = PrefsPath(QStringLiteral("VekChecksums"));
    const QByteArray recorded = FileBytes(path);
    ASSERT_EQ(recorded.left(4), QByteArray::fromHex("00000002"));

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"count 2 lowered to 1", QByteArray::fromHex("00000001") + recorded.mid(4)},
        {"count 0 before both entries", QByteArray::fromHex("00000000") + recorded.mid(4)},
        {"every byte 0", QByteArray(recorded.size(), '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.bytes);
        WriteBeam("0.900");
        StartAnswering({0, 0}); // "Load", twice
        EXPECT_EQ(Asked(), (QStringList{QStringLiteral("Load A squares.txt?"),
                                        QStringLiteral("Load Cobalt.txt?")}));
        int said = 0;
        for (const MessageRequest &message : answers->messages)
            said += message.text.contains(path + QStringLiteral(" is damaged"));
        EXPECT_EQ(said, 1) << answers->Texts().join(" | ").toStdString();
        EXPECT_EQ(gMachines.size(), 1u);
        Quit();
        // Back to the record of the first run, for the next damage.
        WriteBeam("1.000");
        WriteText(path, recorded);
        QFile::remove(PrefsPath(QStringLiteral("VekChecksums.lost")));
    }
}

// A start after the loss that refused a beam file as cut short left that file without a digest;
// ending the loss there let the file, whole again but changed, load unasked as a new one. The
// loss outlives such a start.
TEST_F(BeamChangeCheck, LossOutlivesAStartThatRefusedAFileCutShort)
{
    WriteText(QDir(beams.path()).filePath(QStringLiteral("A squares.txt")),
              FileBytes(QStringLiteral(TARSEL_FIXTURES_DIR "/beamdata/EqSqr.txt")));
    RecordThenDamageAndChange();

    // Cut inside its last line, the beam file is refused before any question.
    const QString beam = QDir(beams.path()).filePath(QStringLiteral("Cobalt.txt"));
    const QByteArray changed = FileBytes(beam);
    WriteText(beam, changed.left(changed.size() - 3));
    StartAnswering({0}); // "Load" the table
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("Load A squares.txt?")});
    EXPECT_TRUE(gMachines.empty());
    Quit();
    EXPECT_TRUE(QFileInfo(PrefsPath(QStringLiteral("VekChecksums.lost"))).isFile());

    WriteText(beam, changed);
    StartAnswering({0}); // "Load"
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("Load Cobalt.txt?")});
    EXPECT_EQ(gMachines.size(), 1u);
    // Now every file was read and recorded: the loss ends.
    EXPECT_FALSE(QFileInfo::exists(PrefsPath(QStringLiteral("VekChecksums.lost"))));
}

// A Preferences folder in which the checksum file cannot be created made every start a first
// one: every beam file loaded unasked, changed or not, and the failed write was said at start
// and again at Quit. It is a Preferences folder that cannot keep the digests: said once at
// start, naming the folder, every beam file asked, and nothing more at Quit. The file's place
// holds a link to a folder that does not exist, which stops the write for root too.
TEST_F(BeamChangeCheck, ChecksumFileThatCannotBeCreatedIsSaidOnceAndEveryFileAsked)
{
    const QString folder = QDir(folders.ConfigHome()).filePath(QStringLiteral("Tarsel"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("absent/VekChecksums")),
                            PrefsPath(QStringLiteral("VekChecksums"))));
    ExpectEveryStartSaysOnceAndAsks(folder, true);
}

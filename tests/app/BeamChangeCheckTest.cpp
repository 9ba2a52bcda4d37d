#include "AppTestSupport.h"
#include "beamdata/BeamDataLoading.h"
#include "core/BeamClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "support/ActAsUser.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <optional>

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
        answers->shown.clear();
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
            for (const MessageRequest &message : answers->messages) {
                if (message.text.contains(folder)) {
                    ++said;
                    EXPECT_TRUE(message.explanation.contains(
                        QStringLiteral("changes to beam-data files cannot be detected")))
                        << message.explanation.toStdString();
                }
            }
            EXPECT_EQ(said, 1) << answers->Texts().join(" | ").toStdString();
            EXPECT_EQ(Asked(), QStringList{QStringLiteral("Load Cobalt.txt?")});
            EXPECT_EQ(gMachines.size(), 1u);
            answers->messages.clear();
            Quit();
            if (quietQuit) {
                EXPECT_TRUE(answers->messages.empty())
                    << answers->Texts().join(" | ").toStdString();
            }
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
    // The session runs the one case it names, whichever shard of the suite started it.
    for (const char *sharding :
         {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(sharding));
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
        // A first start again: a new data folder (a data folder of an earlier start without its
        // record is a lost record).
        app.reset();
        ASSERT_TRUE(QDir(DataPath(QString())).removeRecursively());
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

namespace {

// Gives `root` and everything in it to the user `name`; false when that cannot be done.
bool GiveTreeToUser(const QString &root, const char *name)
{
    if (!GiveToUser(root, name))
        return false;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!GiveToUser(it.next(), name))
            return false;
    return true;
}

const QString kSixMV = QStringLiteral("1 Sample Linac/01 Photon 6 MV.txt");
const QString kTwelveMeV = QStringLiteral("1 Sample Linac/05 Electron 12 MeV.txt");
const QString kSixteenMeV = QStringLiteral("1 Sample Linac/06 Electron 16 MeV.txt");
const QString kCobalt60 = QStringLiteral("2 Sample Cobalt/Cobalt-60.txt");
const QString kCobaltUnit = QStringLiteral("2 Sample Cobalt");
// A beam file that the physicist adds to the sample folder: the 6 MV file made a 10 MV beam.
const QString kTenMV = QStringLiteral("1 Sample Linac/08 Photon 10 MV.txt");

// Every file of the sample folder, in the order the load reads them.
const QStringList kSampleFiles = {kSixMV,
                                  QStringLiteral("1 Sample Linac/02 Photon 18 MV.txt"),
                                  QStringLiteral("1 Sample Linac/03 Electron 6 MeV.txt"),
                                  QStringLiteral("1 Sample Linac/04 Electron 9 MeV.txt"),
                                  kTwelveMeV,
                                  kSixteenMeV,
                                  QStringLiteral("1 Sample Linac/07 Electron 20 MeV.txt"),
                                  kCobalt60,
                                  QStringLiteral("3 Tables/Dynamic Wedge Table.txt"),
                                  QStringLiteral("3 Tables/Equivalent Square Table.txt")};

// The words of the question about a file that the record does not hold.
const QString kNotInTheRecord =
    QStringLiteral("not in the record of beam-data files accepted at earlier starts");

} // namespace

// The change check on the sample beam data over whole runs: a record of every file, written at a
// first start, then damaged or left out of date in the ways that lose an entry, and a beam file
// changed or added.
class BeamRecord : public BeamChangeCheck
{
protected:
    void SetUp() override
    {
        BeamChangeCheck::SetUp();
        const QDir sample(SampleBeamDataFolder());
        QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString copy = BeamPath(sample.relativeFilePath(path));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
            ASSERT_TRUE(QFile::copy(path, copy)) << path.toStdString();
        }
    }

    void TearDown() override
    {
        user.reset();
        // Writable again, so that any user can remove the test's folders.
        if (QFileInfo(PrefsPath(QString())).isDir())
            QFile::setPermissions(PrefsPath(QString()), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
        BeamChangeCheck::TearDown();
    }

public:
    using BeamChangeCheck::Asked;
    using BeamChangeCheck::Quit;
    using BeamChangeCheck::StartAnswering;

    QString BeamPath(const QString &path) const { return QDir(beams.path()).filePath(path); }

    // Replaces `from` by `to` in the beam file at `path` (inside the beam folder).
    void Change(const QString &path, const QByteArray &from, const QByteArray &to)
    {
        QByteArray bytes = FileBytes(BeamPath(path));
        ASSERT_TRUE(bytes.contains(from)) << path.toStdString() << ": " << from.toStdString();
        WriteText(BeamPath(path), bytes.replace(from, to));
    }

    // The 10 MV beam, made from the 6 MV file.
    void AddTenMV()
    {
        QByteArray bytes = FileBytes(BeamPath(kSixMV));
        bytes.replace("beamName\t6 MV\n", "beamName\t10 MV\n");
        bytes.replace("beamAltNames\t6X\t6MV\n", "beamAltNames\t10X\n");
        WriteText(BeamPath(kTenMV), bytes);
    }

    // The checksum file as it is on disk, and written over.
    QByteArray Record() const { return FileBytes(PrefsPath(QStringLiteral("VekChecksums"))); }
    void WriteRecord(const QByteArray &bytes)
    {
        WriteText(PrefsPath(QStringLiteral("VekChecksums")), bytes);
    }
    // The record with its count made -1, as damage would: its digests are lost.
    void LoseTheRecord() { WriteRecord(QByteArray::fromHex("ffffffff") + Record().mid(4)); }

    // The bytes of the entry of `path` in `record`: its length byte, its name, the length byte
    // of its digest and the digest.
    static QByteArray EntryOf(const QByteArray &record, const QString &path)
    {
        const QByteArray name = path.toUtf8();
        const qsizetype at = record.indexOf(char(name.size()) + name);
        EXPECT_GE(at, 4) << path.toStdString();
        const qsizetype digest = at + 1 + name.size();
        return record.mid(at, 1 + name.size() + 1 + uchar(record[digest]));
    }

    // The questions about the files at `paths`.
    static QStringList Questions(const QStringList &paths)
    {
        QStringList questions;
        for (const QString &path : paths)
            questions << QStringLiteral("Load ") + path + QStringLiteral("?");
        return questions;
    }

    // A start that loads every file it is asked about, then Quit.
    void StartAndQuit()
    {
        StartAnswering({});
        Quit();
    }

    // How many messages of the last start and its Quit say that the checksum file was not
    // written.
    int SaidNotWritten()
    {
        int said = 0;
        for (const MessageRequest &message : answers->messages)
            said += message.text.contains(QStringLiteral("could not write ") +
                                          PrefsPath(QStringLiteral("VekChecksums")));
        return said;
    }

    // The Preferences folder made read-only, as a clinic's IT may leave it.
    void MakePreferencesReadOnly()
    {
        ASSERT_TRUE(QFile::setPermissions(PrefsPath(QString()),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

protected:
    // Runs the rest of the test as an ordinary user when it runs as root, whom a read-only
    // folder does not stop: the test's folders become that user's. False when that cannot be.
    bool ActAsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return true;
        for (const QString &folder :
             {folders.ConfigHome(), folders.DataHome(), folders.BesideFolder(), beams.path()})
            if (!GiveTreeToUser(folder, "daemon"))
                return false;
        user.emplace("daemon");
        return user->Active();
    }

    std::optional<ActAsUser> user;
};

// The ways a record lost a file's entry, each followed by a change of that file. Taken for a
// new file, the changed file loaded without a question: the 6 MV beam at calibration factor 0.900
// gave 194.1 MU where 174.7 is right (174.7 / 0.900 = 194.1). Once a record exists, a file that
// it does not hold is asked about, in its own words.
struct RecordDamage
{
    const char *name;
    void (*damage)(BeamRecord &test);
    bool readOnly;          // the Preferences folder is read-only from the damage on
    const QString *changed; // the file then changed
    const char *from;       // its change
    const char *to;
    QStringList asked; // the files the next start asks about, in order
};

class BeamRecordDamage : public BeamRecord, public ::testing::WithParamInterface<RecordDamage>
{
};

TEST_P(BeamRecordDamage, TheFileChangedAfterItIsAskedAbout)
{
    const RecordDamage &c = GetParam();
    if (c.readOnly && !ActAsOrdinaryUser())
        GTEST_SKIP() << "a read-only folder stops root only through an ordinary user";
    // The first start, without a checksum file, loads as before: no question.
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    ASSERT_EQ(gMachines.size(), 2u);

    c.damage(*this);
    Change(*c.changed, c.from, c.to);
    StartAnswering({}); // "Load", to each question
    EXPECT_EQ(Asked(), Questions(c.asked));
    for (const QuestionRequest &question : answers->questions)
        EXPECT_TRUE(question.explanation.contains(kNotInTheRecord))
            << question.explanation.toStdString();
    // A read-only Preferences folder is said once in a start, Quit included.
    Quit();
    EXPECT_EQ(SaidNotWritten(), c.readOnly ? 1 : 0) << answers->Texts().join(" | ").toStdString();
}

namespace {

INSTANTIATE_TEST_SUITE_P(
    BeamChangeCheck, BeamRecordDamage,
    ::testing::Values(
        // One letter of a name in the record changed: its file is new to the record.
        RecordDamage{
            "NameOf6MVChanged",
            [](BeamRecord &t) { t.WriteRecord(t.Record().replace("6 MV.txt", "6 MW.txt")); },
            false,
            &kSixMV,
            "calibfactor\t1.000\n",
            "calibfactor\t0.900\n",
            {kSixMV}},
        // The cobalt file at 162 cGy/min where 180 is right: 0.900 of its output.
        RecordDamage{
            "NameOfCobaltChanged",
            [](BeamRecord &t) { t.WriteRecord(t.Record().replace("Cobalt-60", "Cobalt-61")); },
            false,
            &kCobalt60,
            "calibfactor\t180.000\n",
            "calibfactor\t162.000\n",
            {kCobalt60}},
        // The 12 MeV entry overwritten by the 16 MeV entry beside it, of the same length.
        RecordDamage{"EntryOverwrittenByItsNeighbour",
                     [](BeamRecord &t) {
                         const QByteArray record = t.Record();
                         const QByteArray twelve = BeamRecord::EntryOf(record, kTwelveMeV);
                         const QByteArray sixteen = BeamRecord::EntryOf(record, kSixteenMeV);
                         ASSERT_EQ(twelve.size(), sixteen.size());
                         QByteArray damaged = record;
                         t.WriteRecord(damaged.replace(twelve, sixteen));
                     },
                     false,
                     &kTwelveMeV,
                     "calibfactor\t1.000\n",
                     "calibfactor\t0.900\n",
                     {kTwelveMeV}},
        // A byte of a name that is not UTF-8: the entry is left out, and said.
        RecordDamage{
            "NameByteNotUtf8",
            [](BeamRecord &t) { t.WriteRecord(t.Record().replace("6 MV.txt", "6 M\xff.txt")); },
            false,
            &kSixMV,
            "calibfactor\t1.000\n",
            "calibfactor\t0.900\n",
            {kSixMV}},
        // The loss of the digests ended at a start at which the cobalt unit's folder was
        // absent (a share half connected): the loss's questions answered, the record rebuilt
        // without the cobalt file.
        RecordDamage{"UnitFolderAbsentWhenTheLossEnded",
                     [](BeamRecord &t) {
                         t.LoseTheRecord();
                         QTemporaryDir aside;
                         ASSERT_TRUE(QDir().rename(t.BeamPath(kCobaltUnit),
                                                   QDir(aside.path()).filePath(kCobaltUnit)));
                         t.StartAndQuit();
                         EXPECT_EQ(t.Asked().size(), 9);
                         ASSERT_TRUE(QDir().rename(QDir(aside.path()).filePath(kCobaltUnit),
                                                   t.BeamPath(kCobaltUnit)));
                     },
                     false,
                     &kCobalt60,
                     "calibfactor\t180.000\n",
                     "calibfactor\t162.000\n",
                     {kCobalt60}},
        // The loss ended at a start at which the 6 MV file's machineName line was damaged, so
        // it was refused before any question and recorded only as refused; the line is then
        // mended.
        RecordDamage{"MachineNameDamagedWhenTheLossEnded",
                     [](BeamRecord &t) {
                         t.LoseTheRecord();
                         t.Change(kSixMV, "machineName\tSample Linac\n",
                                  "machineNme\tSample Linac\n");
                         t.StartAndQuit();
                         EXPECT_EQ(t.Asked().size(), 9);
                         t.Change(kSixMV, "machineNme\tSample Linac\n",
                                  "machineName\tSample Linac\n");
                     },
                     false,
                     &kSixMV,
                     "calibfactor\t1.000\n",
                     "calibfactor\t0.900\n",
                     {kSixMV}},
        // A first session ended by kill -9 left the record of 4 bytes, a count of 0, and the
        // Preferences folder was made read-only: every file is new to it, at every start.
        RecordDamage{"ReadOnlyWithTheFourByteRecord",
                     [](BeamRecord &t) {
                         t.WriteRecord(QByteArray::fromHex("00000000"));
                         t.MakePreferencesReadOnly();
                     },
                     true, &kSixMV, "calibfactor\t1.000\n", "calibfactor\t0.900\n", kSampleFiles},
        // A full record in a Preferences folder made read-only, and a beam file added later:
        // asked at its first start (and said that it cannot be recorded), then changed.
        RecordDamage{"ReadOnlyWithABeamFileAddedLater",
                     [](BeamRecord &t) {
                         t.MakePreferencesReadOnly();
                         t.AddTenMV();
                         t.StartAndQuit();
                         EXPECT_EQ(t.Asked(), BeamRecord::Questions({kTenMV}));
                         EXPECT_EQ(t.SaidNotWritten(), 1);
                     },
                     true,
                     &kTenMV,
                     "calibfactor\t1.000\n",
                     "calibfactor\t0.900\n",
                     {kTenMV}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The control: a record of unchanged files, read at the next start, asks nothing and says
// nothing, whether the start before quit or not.
TEST_F(BeamRecord, NoDamageAndNoChangeAsksNothing)
{
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "after a quit" : "after a start that did not quit");
        StartAnswering({});
        EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
        EXPECT_EQ(gMachines.size(), 2u);
        if (quit)
            Quit();
    }
}

// The control of a read-only Preferences folder: a full record of unchanged files asks nothing at
// any start; the record that cannot be written is said once in each run, at Quit.
TEST_F(BeamRecord, ReadOnlyPreferencesWithAFullRecordAndNoChangeAskNothing)
{
    if (!ActAsOrdinaryUser())
        GTEST_SKIP() << "a read-only folder stops root only through an ordinary user";
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    MakePreferencesReadOnly();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        StartAnswering({});
        EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
        EXPECT_EQ(SaidNotWritten(), 0);
        EXPECT_EQ(gMachines.size(), 2u);
        Quit();
        EXPECT_EQ(SaidNotWritten(), 1) << answers->Texts().join(" | ").toStdString();
    }
}

// A beam file that the physicist adds is asked about as not in the record; "Don't load" keeps it
// out and it is asked about again at the next start; loaded, it is recorded at once and never
// asked about again.
TEST_F(BeamRecord, ABeamFileTheUserAddsIsAskedAboutUntilItIsLoaded)
{
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    AddTenMV();
    auto linacBeams = [] { return gMachines.empty() ? size_t(0) : gMachines[0]->beam.size(); };

    StartAnswering({1}); // "Don't load"
    EXPECT_EQ(Asked(), Questions({kTenMV}));
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].explanation,
              QStringLiteral("The file ") + kTenMV +
                  QStringLiteral(" is not in the record of beam-data files accepted at earlier "
                                 "starts: it is new, or a changed file whose entry in the record "
                                 "was lost. To accept it click the 'Load' button. If you were not "
                                 "expecting a new file then click the 'Don't load' button and "
                                 "immediately alert the person responsible for managing the beam "
                                 "data files. To accept all files 'as-is' click the 'Skip file "
                                 "validation' button."));
    EXPECT_EQ(answers->questions[0].buttons,
              (QStringList{"Load", "Don't load", "Skip file validation"}));
    EXPECT_EQ(linacBeams(), 7u);
    Quit();

    StartAnswering({0}); // "Load"
    EXPECT_EQ(Asked(), Questions({kTenMV}));
    EXPECT_EQ(linacBeams(), 8u);
    // Recorded at the end of the load: the next start asks nothing even without a quit.
    StartAnswering({});
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    Quit();
    StartAnswering({});
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    EXPECT_EQ(linacBeams(), 8u);
}

// The Preferences folder removed to reset the settings, the data folder kept, and the 6 MV file
// changed to calibration factor 0.900 (its MU 1/0.9 of what it was): taken for a first start, the
// changed file loaded unasked. A start with no checksum file but a data folder that an earlier
// start made has lost its record: it says that a new record was begun and why, and asks about
// each beam file before it loads; once each is accepted the loss ends.
TEST_F(BeamRecord, ARemovedPreferencesFolderIsALostRecordNotAFirstStart)
{
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    ASSERT_TRUE(QDir(PrefsPath(QString())).removeRecursively());
    Change(kSixMV, "calibfactor\t1.000\n", "calibfactor\t0.900\n");

    StartAnswering({}); // "Load", to each question
    EXPECT_EQ(Asked(), Questions(kSampleFiles));
    for (const QuestionRequest &question : answers->questions)
        EXPECT_TRUE(question.explanation.contains(
            QStringLiteral("cannot be checked for changes: the checksum file that held its digest "
                           "is missing, though an earlier start kept one (the Preferences folder "
                           "may have been removed)")))
            << question.explanation.toStdString();
    ASSERT_FALSE(answers->shown.isEmpty());
    EXPECT_EQ(answers->shown.first(), QStringLiteral("Checksum file created"));
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
    EXPECT_EQ(answers->messages[0].explanation,
              QStringLiteral("A new record of the beam-data files was begun, because the checksum "
                             "file that an earlier start kept is missing (the Preferences folder "
                             "may have been removed). Every beam-data file is asked about before "
                             "it loads until each has been accepted."));
    ASSERT_EQ(gMachines.size(), 2u);
    EXPECT_DOUBLE_EQ(gMachines[0]->beam[0]->calibfactor, 0.900);
    Quit();

    StartAnswering({});
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
}

namespace {

// The digest of the earlier form: the MD5 value of the file's lines run together (the sample
// files end their lines with LF alone).
QByteArray EarlierDigest(const QByteArray &contents)
{
    return QCryptographicHash::hash(QByteArray(contents).replace('\n', QByteArray()),
                                    QCryptographicHash::Md5);
}

// The record an earlier version left: every sample file by its digest of the earlier form, each
// file read at `beamPath`.
QByteArray EarlierRecord(const std::function<QString(const QString &)> &beamPath)
{
    QByteArray record(4, '\0');
    record[3] = char(kSampleFiles.size());
    for (const QString &path : kSampleFiles) {
        const QByteArray key = path.toUtf8();
        record += char(key.size()) + key + char(16) + EarlierDigest(FileBytes(beamPath(path)));
    }
    return record;
}

} // namespace

// An earlier version's record in a Preferences folder made read-only, and the cobalt file's
// "refSp 1.0386" then split into "refSp 1.0" and a line "386" (Co-60 at refSp 1.0000, its time
// 1.071 min where 1.112 is right). The 16-byte digests of the earlier form cannot see the split;
// vouching at every start because the record could not be rewritten, they let the split file
// load unasked for ever. A digest of the earlier form vouches only at a start that rewrites it:
// here every file is asked about, at every start, and the reason is said first.
TEST_F(BeamRecord, AnEarlierFormDigestThatCannotBeRewrittenVouchesForNothing)
{
    if (!ActAsOrdinaryUser())
        GTEST_SKIP() << "a read-only folder stops root only through an ordinary user";
    const QByteArray record = EarlierRecord([this](const QString &path) { return BeamPath(path); });
    // The earlier version's last run: its files in place, and its record.
    StartAndQuit();
    WriteRecord(record);
    MakePreferencesReadOnly();
    Change(kCobalt60, "refSp\t1.0386\n", "refSp\t1.0\n386\n");

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        StartAnswering({});
        EXPECT_EQ(Asked(), Questions(kSampleFiles));
        for (const QuestionRequest &question : answers->questions)
            EXPECT_TRUE(question.explanation.contains(
                QStringLiteral("the record holds it by a digest of an earlier version of Tarsel")))
                << question.explanation.toStdString();
        ASSERT_FALSE(answers->shown.isEmpty());
        EXPECT_TRUE(answers->shown.first().contains(QStringLiteral("could not write")))
            << answers->shown.join(" | ").toStdString();
        Quit();
        EXPECT_EQ(SaidNotWritten(), 1) << answers->Texts().join(" | ").toStdString();
    }
    // The record is as the earlier version left it.
    EXPECT_EQ(Record(), record);
}

// The same earlier record on a disk without room (a file-size limit of 0, under which a test
// file can still be made, empty): the earlier digests vouched at every start, so the split cobalt
// file loaded unasked at refSp 1.0000 (every cobalt time 3.7 % short), while the message said
// that changed files would be asked about again. A digest of the earlier form vouches only once
// the record in the new form is in place: every file is asked about at every start, the reason
// said first and once, and the record is left as the earlier version wrote it.
TEST_F(BeamRecord, AnEarlierFormDigestOnAFullDiskVouchesForNothing)
{
    const QByteArray record = EarlierRecord([this](const QString &path) { return BeamPath(path); });
    StartAndQuit();
    WriteRecord(record);
    Change(kCobalt60, "refSp\t1.0386\n", "refSp\t1.0\n386\n");

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        {
            const FileSizeLimit full(0);
            ASSERT_TRUE(full.Set());
            StartAnswering({});
            EXPECT_EQ(Asked(), Questions(kSampleFiles));
            for (const QuestionRequest &question : answers->questions)
                EXPECT_TRUE(question.explanation.contains(QStringLiteral(
                    "the record holds it by a digest of an earlier version of Tarsel")))
                    << question.explanation.toStdString();
            // Why the files are asked about comes before the first question. (The lock, which
            // cannot be written either, is said too.)
            const qsizetype said =
                answers->shown.indexOf(QStringLiteral("Tarsel could not write ") +
                                       PrefsPath(QStringLiteral("VekChecksums")));
            EXPECT_GE(said, 0) << answers->shown.join(" | ").toStdString();
            EXPECT_LT(said, answers->shown.indexOf(Questions(kSampleFiles).first()));
            Quit();
        }
        EXPECT_EQ(SaidNotWritten(), 1) << answers->Texts().join(" | ").toStdString();
    }
    EXPECT_EQ(Record(), record);
}

// A link at the name of the loss's marker, to a text of the user's, and a damaged record: the
// message said that the checksum file is left as it is until every beam-data file has been
// accepted, and at once "A new record … was begun" wrote over it. The link is no marker and is
// not written through: the damaged record stays until the load has accepted every file, then a
// complete record replaces it; the user's text stays byte for byte.
TEST_F(BeamChangeCheck, ALinkAtTheMarkersNameLeavesTheRecordAsTheMessageSays)
{
    RecordThenDamageAndChange();
    const QString checksums = PrefsPath(QStringLiteral("VekChecksums"));
    const QByteArray damaged = FileBytes(checksums);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString notes = QDir(elsewhere.path()).filePath(QStringLiteral("notes.txt"));
    const QByteArray text = "The physicist's own notes.\n";
    WriteText(notes, text);
    const QString marker = PrefsPath(QStringLiteral("VekChecksums.lost"));
    ASSERT_TRUE(QFile::link(notes, marker));

    // "Don't load": the damaged record stays as the message says, with no new record begun.
    StartAnswering({1});
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("Load Cobalt.txt?")});
    EXPECT_FALSE(answers->Texts().contains(QStringLiteral("Checksum file created")))
        << answers->Texts().join(" | ").toStdString();
    Quit();
    EXPECT_EQ(FileBytes(checksums), damaged);

    StartAnswering({0}); // "Load"
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("Load Cobalt.txt?")});
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The checksum file ") + checksums + QStringLiteral(" is damaged"));
    EXPECT_TRUE(answers->messages[0].explanation.contains(
        QStringLiteral("left as it is until every beam-data file has been accepted")))
        << answers->messages[0].explanation.toStdString();
    ASSERT_EQ(gMachines.size(), 1u);
    EXPECT_DOUBLE_EQ(gMachines[0]->beam[0]->calibfactor, 0.900);
    EXPECT_TRUE(QFileInfo(marker).isSymLink());
    EXPECT_EQ(FileBytes(notes), text);
    Quit();

    // Every file was accepted: the complete record is in place, and the next start asks nothing.
    EXPECT_NE(FileBytes(checksums), damaged);
    StartAnswering({});
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
    EXPECT_EQ(FileBytes(notes), text);
}

// A Preferences folder made read-only after a first session that was killed left a record of
// no entry: every file is asked about. Why they are asked, and will be again, is said first,
// before the ten questions, not after them.
TEST_F(BeamRecord, InAReadOnlyPreferencesFolderTheReasonComesBeforeTheQuestions)
{
    if (!ActAsOrdinaryUser())
        GTEST_SKIP() << "a read-only folder stops root only through an ordinary user";
    StartAndQuit();
    WriteRecord(QByteArray::fromHex("00000000"));
    MakePreferencesReadOnly();
    StartAnswering({});
    ASSERT_EQ(answers->shown.size(), 11) << answers->shown.join(" | ").toStdString();
    EXPECT_EQ(answers->shown.first(), QStringLiteral("Tarsel could not write ") +
                                          PrefsPath(QStringLiteral("VekChecksums")));
    EXPECT_EQ(answers->shown.mid(1), Questions(kSampleFiles));
    Quit();
    EXPECT_EQ(SaidNotWritten(), 1);
}

// After "… is damaged", the message that the checksum file was created says that a new record
// was begun and why; a first start's says nothing more.
TEST_F(BeamChangeCheck, ANewRecordAfterDamageSaysWhyItWasBegun)
{
    WriteBeam("1.000");
    StartAnswering({});
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("Checksum file created"));
    EXPECT_TRUE(answers->messages[0].explanation.isEmpty());
    Quit();
    RecordThenDamageAndChange();

    StartAnswering({0}); // "Load"
    ASSERT_GE(answers->shown.size(), 3) << answers->shown.join(" | ").toStdString();
    EXPECT_TRUE(answers->shown[0].endsWith(QStringLiteral(" is damaged")))
        << answers->shown[0].toStdString();
    EXPECT_EQ(answers->shown[1], QStringLiteral("Checksum file created"));
    EXPECT_EQ(answers->shown[2], QStringLiteral("Load Cobalt.txt?"));
    ASSERT_EQ(answers->messages.size(), 2u);
    EXPECT_EQ(answers->messages[1].explanation,
              QStringLiteral("A new record of the beam-data files was begun, because the checksum "
                             "file was damaged. Every beam-data file is asked about before it "
                             "loads until each has been accepted."));
}

namespace {

const QString kEighteenMV = QStringLiteral("1 Sample Linac/02 Photon 18 MV.txt");

// Writes `bytes` as the file at `path`.
void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A text file in the beam-data folder that is not a beam file, or a recorded beam file that no
// longer reads as one.
struct NotABeamFile
{
    const char *name;
    void (*plant)(BeamRecord &test);
    // The message of the second start, about the 18 MV file; empty when it says nothing.
    const char *said;
    // The 18 MV beam is missing.
    bool beamLost;
    // A file that the user may not read: root reads every file, so the test runs as another user.
    bool unreadable;
};

// A note at the top of the folder that lists keys as beam files do; it sorts first, so "Skip file
// validation" given to a question about it let every changed file after it load unasked.
void PlantKeyListNote(BeamRecord &t)
{
    Put(t.BeamPath(QStringLiteral("0 README.txt")),
        "How a beam file begins:\n"
        "machineName\tthe unit's name, as the plans give it\n"
        "beamName\tthe beam's name\n"
        "calibfactor\tcGy per MU at the calibration point\n");
}

// The 18 MV file of the record with its machineName line damaged: its beam is missing.
void DamageMachineName(BeamRecord &t)
{
    t.Change(kEighteenMV, "machineName\tSample Linac\n", "machineNamf\tSample Linac\n");
}

// The resource file a Mac leaves beside a file it copied: binary, no final line break.
void PlantResourceFile(BeamRecord &t)
{
    static const char kBytes[] = "\x00\x05\x16\x07\x00\x02\x00\x00"
                                 "Mac OS X        \x00\x02\x00\x00\x00\x09\x00\x00\x00\x32"
                                 "\x00\x00\x0e\xb0"
                                 "ATTR\x00\x00\x00\x00"
                                 "com.apple.quarantine\x00"
                                 "q/0081;";
    Put(t.BeamPath(QStringLiteral("1 Sample Linac/._01 Photon 6 MV.txt")),
        QByteArray(kBytes, sizeof kBytes - 1));
}

// A note saved without a final line break.
void PlantNoteWithoutFinalBreak(BeamRecord &t)
{
    Put(t.BeamPath(QStringLiteral("1 Sample Linac/Commissioning notes.txt")),
        "Output measured 2024-03-02 with the farmer chamber.\n"
        "Next check after the magnetron is replaced");
}

// What a file manager's "New text file" leaves.
void PlantEmptyText(BeamRecord &t)
{
    Put(t.BeamPath(QStringLiteral("1 Sample Linac/New text file.txt")), QByteArray());
}

// A text of blank lines, every kind of line break among them.
void PlantBlankLines(BeamRecord &t)
{
    Put(t.BeamPath(QStringLiteral("1 Sample Linac/Blank.txt")), "\n \t\r\n\r\n\n");
}

// The key-list note saved without a final line break: it would not load even whole.
void PlantKeyListWithoutFinalBreak(BeamRecord &t)
{
    Put(t.BeamPath(QStringLiteral("0 README.txt")),
        "How a beam file begins:\n"
        "machineName\tthe unit's name, as the plans give it\n"
        "beamName\tthe beam's name");
}

// A note that the user may not read (a copy from another account).
void PlantUnreadableNote(BeamRecord &t)
{
    const QString path = t.BeamPath(QStringLiteral("1 Sample Linac/Physicist's notes.txt"));
    Put(path, "Private notes.\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
}

// The 18 MV file of the record emptied, as a failed copy leaves it: its beam is missing.
void EmptyTheEighteenMV(BeamRecord &t)
{
    Put(t.BeamPath(kEighteenMV), QByteArray());
}

// The 18 MV file of the record made unreadable to the user: its beam is missing.
void MakeTheEighteenMVUnreadable(BeamRecord &t)
{
    ASSERT_TRUE(QFile::setPermissions(t.BeamPath(kEighteenMV), QFileDevice::Permissions()));
}

const NotABeamFile kNotBeamFiles[] = {
    {"KeyListNote", PlantKeyListNote, nullptr, false, false},
    {"MachineNameDamaged", DamageMachineName, "machineName is missing", true, false},
    {"ResourceFile", PlantResourceFile, nullptr, false, false},
    {"NoteWithoutFinalBreak", PlantNoteWithoutFinalBreak, nullptr, false, false},
    {"EmptyText", PlantEmptyText, nullptr, false, false},
    {"BlankLines", PlantBlankLines, nullptr, false, false},
    {"KeyListWithoutFinalBreak", PlantKeyListWithoutFinalBreak, nullptr, false, false},
    {"UnreadableNote", PlantUnreadableNote, nullptr, false, true},
    {"BeamFileEmptied", EmptyTheEighteenMV, "the file is empty", true, false},
    {"BeamFileUnreadable", MakeTheEighteenMVUnreadable, "could not be read", true, true},
};

struct NotABeamFileCase
{
    NotABeamFile file;
    bool afterALoss; // the record lost (its count made -1) before the first start with the file
};

class NotABeamFileInTheFolder : public BeamRecord,
                                public ::testing::WithParamInterface<NotABeamFileCase>
{
};

} // namespace

// Two starts with a text file that is not a beam file, with a good record or after a loss, each
// question answered "Load"; then the 6 MV file changed to calibration factor 0.900. The second
// start asks about the changed 6 MV file alone, in the words of a changed file (the first start
// ended any loss), and says nothing about a note; a recorded beam file that no longer reads as
// one is said at every start, naming what it lacks. Before, a key-list note was asked about at
// every start and refused after Load; the damaged 18 MV file was asked about at every start and
// its beam went missing without a word; a resource file or a note without a final line break was
// "not loaded" at every start, and after a loss kept the loss open, so every file was asked about
// at every start; so were an empty text, one of blank lines, a key list without a final line
// break and a note the user may not read.
TEST_P(NotABeamFileInTheFolder, AsksAboutTheChangedBeamFileAloneAtTheSecondStart)
{
    const NotABeamFileCase &c = GetParam();
    if (c.file.unreadable && !ActAsOrdinaryUser())
        GTEST_SKIP() << "an unreadable file stops root only through an ordinary user";
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    c.file.plant(*this);
    if (c.afterALoss)
        LoseTheRecord();
    StartAndQuit();
    Change(kSixMV, "calibfactor\t1.000\n", "calibfactor\t0.900\n");

    StartAnswering({}); // "Load"
    EXPECT_EQ(Asked(), Questions({kSixMV}));
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->questions[0].explanation.contains(
        QStringLiteral("has changed since the last time it was opened")))
        << answers->questions[0].explanation.toStdString();
    ASSERT_EQ(gMachines.size(), 2u);
    EXPECT_DOUBLE_EQ(gMachines[0]->beam[0]->calibfactor, 0.900);
    const bool said = c.file.said && !c.afterALoss;
    if (said) {
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
        const MessageRequest &message = answers->messages[0];
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("The beam-data file ") + kEighteenMV +
                                            QLatin1Char(' ')))
            << message.text.toStdString();
        EXPECT_TRUE((message.text + QLatin1Char(' ') + message.explanation)
                        .contains(QLatin1String(c.file.said)))
            << message.text.toStdString() << " / " << message.explanation.toStdString();
    } else {
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
    }
    EXPECT_EQ(gMachines[0]->beam.size(), c.file.beamLost ? 6u : 7u);
    Quit();
}

namespace {

std::vector<NotABeamFileCase> NotABeamFileCases()
{
    std::vector<NotABeamFileCase> cases;
    for (const NotABeamFile &file : kNotBeamFiles)
        for (const bool loss : {false, true})
            cases.push_back({file, loss});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BeamChangeCheck, NotABeamFileInTheFolder,
                         ::testing::ValuesIn(NotABeamFileCases()), [](const auto &info) {
                             return std::string(info.param.file.name) +
                                    (info.param.afterALoss ? "_AfterALoss" : "_WithAGoodRecord");
                         });

} // namespace

// The key-list note asked nothing: "Skip file validation" can never be given to it, so the 6 MV
// file changed after it is asked about at the very start that meets the note.
TEST_F(BeamRecord, ANoteIsNeverAskedAboutSoNoSkipCanPassItOn)
{
    StartAndQuit();
    PlantKeyListNote(*this);
    Change(kSixMV, "calibfactor\t1.000\n", "calibfactor\t0.900\n");
    StartAnswering({2}); // "Skip file validation", to the first question
    EXPECT_EQ(Asked(), Questions({kSixMV}));
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The beam-data file 0 README.txt was not loaded"));
    EXPECT_TRUE(answers->messages[0].explanation.startsWith(QStringLiteral("isocenter is missing")))
        << answers->messages[0].explanation.toStdString();
}

namespace {

// What stands where the record holds a beam file or a unit's folder, or a link the record knows
// nothing of.
struct LinkCase
{
    const char *name;
    // Puts the link in place, in the beam folder `t`, with `aside` a folder outside it.
    void (*plant)(BeamRecord &t, const QString &aside);
    // The item as the one message names it; empty when nothing is said.
    const char *named;
    size_t machines;
    size_t linacBeams;
};

const LinkCase kLinkCases[] = {
    // The 18 MV file of the record replaced by a link to a file on a share that is gone.
    {"RecordedBeamFileBecameADanglingLink",
     [](BeamRecord &t, const QString &aside) {
         ASSERT_TRUE(QFile::remove(t.BeamPath(kEighteenMV)));
         ASSERT_TRUE(QFile::link(QDir(aside).filePath(QStringLiteral("gone/18 MV.txt")),
                                 t.BeamPath(kEighteenMV)));
     },
     "1 Sample Linac/02 Photon 18 MV.txt (a link that leads nowhere)", 2, 6},
    // The 18 MV file of the record replaced by a folder of the same name.
    {"RecordedBeamFileBecameAFolder",
     [](BeamRecord &t, const QString &) {
         ASSERT_TRUE(QFile::remove(t.BeamPath(kEighteenMV)));
         ASSERT_TRUE(QDir().mkdir(t.BeamPath(kEighteenMV)));
     },
     "1 Sample Linac/02 Photon 18 MV.txt (a folder)", 2, 6},
    // The cobalt unit's folder moved to a share and linked back.
    {"UnitFolderIsALink",
     [](BeamRecord &t, const QString &aside) {
         const QString moved = QDir(aside).filePath(kCobaltUnit);
         ASSERT_TRUE(QDir().rename(t.BeamPath(kCobaltUnit), moved));
         ASSERT_TRUE(QFile::link(moved, t.BeamPath(kCobaltUnit)));
     },
     "2 Sample Cobalt (a link to a folder, which is not followed)", 1, 7},
    // The same link once the share is gone.
    {"UnitFolderBecameADanglingLink",
     [](BeamRecord &t, const QString &aside) {
         ASSERT_TRUE(QDir(t.BeamPath(kCobaltUnit)).removeRecursively());
         ASSERT_TRUE(
             QFile::link(QDir(aside).filePath(QStringLiteral("gone")), t.BeamPath(kCobaltUnit)));
     },
     "2 Sample Cobalt (a link that leads nowhere)", 1, 7},
    // The control: a dangling link the record knows nothing of is passed over as before.
    {"UnknownDanglingLink",
     [](BeamRecord &t, const QString &aside) {
         ASSERT_TRUE(QFile::link(QDir(aside).filePath(QStringLiteral("gone/notes.txt")),
                                 t.BeamPath(QStringLiteral("1 Sample Linac/notes.txt"))));
     },
     nullptr, 2, 7},
};

class LinkInTheFolder : public BeamRecord, public ::testing::WithParamInterface<LinkCase>
{
};

} // namespace

// A recorded beam file that became a link leading nowhere or a folder, and a unit folder that is a
// link (which the walk does not follow), made their beams vanish without a word. Each is named
// once, in the one message about items that were not read, at the start and not again at Quit; the
// rest of the folder loads and nothing is asked.
TEST_P(LinkInTheFolder, IsNamedOnceWhereTheRecordHeldBeamData)
{
    const LinkCase &c = GetParam();
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    QTemporaryDir aside;
    ASSERT_TRUE(aside.isValid());
    c.plant(*this, aside.path());

    StartAnswering({});
    Quit();
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    if (c.named) {
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(" | ").toStdString();
        EXPECT_EQ(answers->messages[0].text,
                  QStringLiteral("Items of the beam-data folder were not read"));
        EXPECT_TRUE(answers->messages[0].explanation.startsWith(QString::fromUtf8(c.named)))
            << answers->messages[0].explanation.toStdString();
    } else {
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
    }
    ASSERT_EQ(gMachines.size(), c.machines);
    EXPECT_EQ(gMachines[0]->beam.size(), c.linacBeams);
}

namespace {

INSTANTIATE_TEST_SUITE_P(BeamChangeCheck, LinkInTheFolder, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// What stands, after the record was lost, where the record held a beam file or a unit's folder.
struct LostRecordCase
{
    const char *name;
    // Puts it in place, in the beam folder `t`, with `aside` a folder outside it.
    void (*plant)(BeamRecord &t, const QString &aside);
    // The item as the one message names it.
    const char *named;
    // The file of the sample folder that is not there to be asked about.
    QString missing;
    bool unreadable;
    size_t machines;
    size_t linacBeams;
};

const LostRecordCase kLostRecordCases[] = {
    {"BeamFileEmptied", [](BeamRecord &t, const QString &) { EmptyTheEighteenMV(t); },
     "1 Sample Linac/02 Photon 18 MV.txt (empty)", kEighteenMV, false, 2, 6},
    {"BeamFileUnreadable", [](BeamRecord &t, const QString &) { MakeTheEighteenMVUnreadable(t); },
     "1 Sample Linac/02 Photon 18 MV.txt (it could not be read: Permission denied)", kEighteenMV,
     true, 2, 6},
    {"BeamFileBecameADanglingLink",
     [](BeamRecord &t, const QString &aside) {
         ASSERT_TRUE(QFile::remove(t.BeamPath(kEighteenMV)));
         ASSERT_TRUE(QFile::link(QDir(aside).filePath(QStringLiteral("gone/18 MV.txt")),
                                 t.BeamPath(kEighteenMV)));
     },
     "1 Sample Linac/02 Photon 18 MV.txt (a link that leads nowhere)", kEighteenMV, false, 2, 6},
    {"UnitFolderBecameADanglingLink",
     [](BeamRecord &t, const QString &aside) {
         ASSERT_TRUE(QDir(t.BeamPath(kCobaltUnit)).removeRecursively());
         ASSERT_TRUE(
             QFile::link(QDir(aside).filePath(QStringLiteral("gone")), t.BeamPath(kCobaltUnit)));
     },
     "2 Sample Cobalt (a link that leads nowhere)", kCobalt60, false, 1, 7},
    {"BeamFileBecameAFolder",
     [](BeamRecord &t, const QString &) {
         ASSERT_TRUE(QFile::remove(t.BeamPath(kEighteenMV)));
         ASSERT_TRUE(QDir().mkdir(t.BeamPath(kEighteenMV)));
     },
     "1 Sample Linac/02 Photon 18 MV.txt (a folder)", kEighteenMV, false, 2, 6},
};

class ItemAfterALostRecord : public BeamRecord, public ::testing::WithParamInterface<LostRecordCase>
{
};

} // namespace

// With the record lost, a recorded beam file that became empty, unreadable or a folder, or a link
// that leads nowhere where a beam file or a unit's folder stood, cannot be told from a note, but
// its beam or unit would be missing: before, each went without a word and without a question. Now
// the start after the loss names it once, in the one message about items that were not read,
// saying that the record was lost; every other file is asked about as after any loss. That start
// ends the loss, so the next start asks and says nothing.
TEST_P(ItemAfterALostRecord, IsNamedOnceAtTheStartThatFindsTheLoss)
{
    const LostRecordCase &c = GetParam();
    if (c.unreadable && !ActAsOrdinaryUser())
        GTEST_SKIP() << "an unreadable file stops root only through an ordinary user";
    StartAndQuit();
    ASSERT_TRUE(Asked().isEmpty());
    // In the data home, which the user the test may act as owns: the system's temporary folder
    // may be one that only root can write.
    QTemporaryDir aside(QDir(folders.DataHome()).filePath(QStringLiteral("aside-XXXXXX")));
    ASSERT_TRUE(aside.isValid());
    c.plant(*this, aside.path());
    LoseTheRecord();

    StartAnswering({}); // "Load", to each question
    Quit();
    QStringList asked = kSampleFiles;
    asked.removeAll(c.missing);
    EXPECT_EQ(Asked(), Questions(asked));
    QStringList notRead;
    for (const MessageRequest &message : answers->messages)
        if (message.text == QStringLiteral("Items of the beam-data folder were not read"))
            notRead << message.explanation;
    ASSERT_EQ(notRead.size(), 1) << answers->Texts().join(" | ").toStdString();
    EXPECT_TRUE(notRead[0].startsWith(QString::fromUtf8(c.named) + QStringLiteral(". The record "
                                                                                  "of the beam-"
                                                                                  "data files "
                                                                                  "accepted at "
                                                                                  "earlier starts "
                                                                                  "was lost (")))
        << notRead[0].toStdString();
    EXPECT_TRUE(notRead[0].endsWith(
        QStringLiteral("so Tarsel cannot tell whether these items held beam data: any unit, beam "
                       "or table they held is missing in this run.")))
        << notRead[0].toStdString();
    ASSERT_EQ(gMachines.size(), c.machines);
    EXPECT_EQ(gMachines[0]->beam.size(), c.linacBeams);

    StartAnswering({});
    Quit();
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
}

namespace {

INSTANTIATE_TEST_SUITE_P(BeamChangeCheck, ItemAfterALostRecord,
                         ::testing::ValuesIn(kLostRecordCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

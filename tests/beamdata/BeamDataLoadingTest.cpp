#include "BeamDataTestSupport.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/BeamDataProgress.h"
#include "core/BeamClass.h"
#include "platform/Locations.h"
#include "platform/TextDecoding.h"

#include <QCryptographicHash>

namespace {

class BeamDataLoading : public BeamDataFolderTest
{
};

// Records what the load shows on the start-up window.
class RecordingProgress : public BeamDataProgress
{
public:
    bool IsVisible() const override { return true; }
    void SetProgressMaximum(int32_t value) override { maximum = value; }
    void ShowFilePath(const QString &text) override { texts << text; }
    void UpdateProgressWheel(int32_t value) override { values.push_back(value); }
    int32_t maximum = 0;
    QStringList texts;
    std::vector<int32_t> values;
};

TEST_F(BeamDataLoading, WalksSubFoldersCountsEveryItemAndSkipsOtherTypes)
{
    Put(QStringLiteral("a/b/c/d/e/Deep.TEXT"), Fixture(QStringLiteral("Electron.txt")));
    Put(QStringLiteral("(MachinePictures)/linac.png"), QByteArray("\x89PNG"));
    Put(QStringLiteral("notes"), QByteArray("machineName\tNotAUnit\nbeamName\tX\n"));
    Put(QStringLiteral("readme.txt"), QByteArray("just a note\n"));
    QDir(folder.path()).mkpath(QStringLiteral("empty"));
    auto progress = std::make_shared<RecordingProgress>();
    SetBeamDataProgress(progress);
    const auto machines = Load();
    SetBeamDataProgress(nullptr);

    EXPECT_TRUE(answers->messages.empty());
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0]->name, QStringLiteral("TestLinac"));
    EXPECT_EQ(gFileCount, 4);
    EXPECT_EQ(gNumFiles, 50);
    EXPECT_EQ(progress->maximum, 50);
    EXPECT_EQ(progress->values, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(progress->texts.contains(QDir(folder.path()).filePath("notes") + " (type=)"));
    EXPECT_TRUE(progress->texts.contains(QDir(folder.path()).filePath("readme.txt") +
                                         " (type=text/plain)"));
    EXPECT_TRUE(progress->texts.contains("The folder " + QDir(folder.path()).filePath("empty") +
                                         " of the beam data is empty"));
    // A text file without a unit is not recorded; the electron file is.
    EXPECT_EQ(gCheckSums->GetCheckSum(QStringLiteral("readme.txt")), QString());
    EXPECT_EQ(gCheckSums->numFiles, 1);
}

// Each message names the folder by its whole path, and says that nothing was loaded.
TEST_F(BeamDataLoading, MissingFolderMessages)
{
    const QString gone = QDir(folder.path()).filePath(QStringLiteral("gone"));
    gPrefs->beamDataFolder = gone;
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(answers->Texts(), QStringList{"The beam-data folder " + gone + " does not exist"});
    EXPECT_TRUE(answers->messages[0].explanation.startsWith("No beam data were loaded"))
        << answers->messages[0].explanation.toStdString();

    answers->messages.clear();
    Put(QStringLiteral("plain.txt"), QByteArray("x"));
    const QString plain = QDir(folder.path()).filePath(QStringLiteral("plain.txt"));
    gPrefs->beamDataFolder = plain;
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(answers->Texts(), QStringList{"The beam-data folder " + plain + " is not a folder"});

    // Without a preference the folder beside the application is used.
    answers->messages.clear();
    gPrefs->beamDataFolder.clear();
    SetBesideApplicationFolder(folder.path());
    EXPECT_TRUE(Load().empty());
    SetBesideApplicationFolder(QString());
    EXPECT_EQ(answers->Texts(),
              QStringList{"The beam-data folder " +
                          QDir(folder.path()).filePath(QStringLiteral("Vek Beam Data")) +
                          " does not exist"});
    EXPECT_EQ(answers->beeps, 3);
}

TEST_F(BeamDataLoading, DigestIgnoresLineBreaksButNotText)
{
    const QByteArray lf = Fixture(QStringLiteral("PhotonTMR.txt"));
    QByteArray cr = lf;
    cr.replace('\n', '\r');
    QByteArray crlfWithBlank = lf;
    crlfWithBlank.replace("\n", "\r\n");
    crlfWithBlank.append("\r\n\r\n");
    QByteArray digit = lf;
    digit.replace("0.8\t0.8\t0.8", "0.8\t0.8\t0.9");

    gBufferOffset = 0;
    auto digest = [](const QByteArray &bytes) {
        const QList<QByteArray> lines = SplitRawLines(bytes);
        gBufferNumLines = int32_t(lines.size()) - 1;
        return CalcChecksum(lines);
    };
    // The form byte, then the MD5 value of the lines with one LF between each two (the file has
    // no blank line and ends with a LF). The earlier form, which records of earlier versions
    // hold, ran the lines together.
    EXPECT_EQ(digest(lf), QChar(2) + QString::fromLatin1(QCryptographicHash::hash(
                                         lf.chopped(1), QCryptographicHash::Md5)));
    QByteArray joined = lf;
    joined.replace("\n", "");
    const QList<QByteArray> lines = SplitRawLines(lf);
    gBufferNumLines = int32_t(lines.size()) - 1;
    EXPECT_EQ(CalcEarlierChecksum(lines),
              QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Md5)));
    EXPECT_EQ(digest(cr), digest(lf));
    EXPECT_EQ(digest(crlfWithBlank), digest(lf));
    EXPECT_NE(digest(digit), digest(lf));
    EXPECT_EQ(SplitRawLines(QByteArray()).size(), 1);
}

// The loader reads its lines and digest in place from the bytes; they must be what decoding
// each split line that is not blank and digesting all the split lines give, for every kind of
// line break, blank lines, Mac Roman letters and bytes no line break follows.
TEST_F(BeamDataLoading, LinesAndDigestReadInPlaceEqualSplitThenDecode)
{
    const QByteArray photon = Fixture(QStringLiteral("PhotonTMR.txt"));
    QByteArray crlf = photon;
    crlf.replace("\n", "\r\n");
    QByteArray macRoman = photon;
    macRoman.replace("\n", "\r");
    macRoman.append("site\tSalle \x8e \x9f\xa5\r\rtail\t\xf0");
    const QByteArray cases[] = {photon,       crlf,         macRoman,   QByteArray(),
                                "\n",         "\r\n\r",     "a\tb",     "\n\nx\t1\n",
                                "\x8a\t\x8b", "a\r\n\r\nb", "\t\t\n\t", " \t \nx\n\xca\n\tx\n"};
    for (const QByteArray &bytes : cases) {
        const QList<QByteArray> split = SplitRawLines(bytes);
        // The blank lines are left out; the others keep their numbers in the file.
        QStringList expected;
        std::vector<int32_t> expectedNumbers;
        for (qsizetype i = 0; i < split.size(); ++i) {
            const QString line = DecodeMacRoman(split[i]);
            if (line.trimmed().isEmpty())
                continue;
            expected << line;
            expectedNumbers.push_back(int32_t(i) + 1);
        }
        if (expected.size() == split.size())
            expectedNumbers.clear();
        gBufferOffset = 0;
        gBufferNumLines = int32_t(split.size()) - 1;
        const QString expectedDigest = CalcChecksum(split);

        QString digest;
        std::vector<int32_t> numbers{-1};
        const QStringList lines = BeamDataFileLines(bytes, digest, numbers);
        ASSERT_EQ(lines, expected) << bytes.toStdString();
        EXPECT_EQ(numbers, expectedNumbers) << bytes.toStdString();
        EXPECT_EQ(digest, expectedDigest) << bytes.toStdString();
    }
}

// The changed-file question and its three answers.
struct ChangedFileCase
{
    const char *name;
    int answer; // 0 Load, 1 Don't load, 2 Skip file validation
    bool loaded;
    int questions; // two changed files; after "Skip" the second is not asked about
};

class ChangedFile : public BeamDataFolderTest, public ::testing::WithParamInterface<ChangedFileCase>
{
};

TEST_P(ChangedFile, AnswerDecidesWhatLoads)
{
    const ChangedFileCase &c = GetParam();
    PutFixture(QStringLiteral("Cobalt.txt"));
    PutFixture(QStringLiteral("PhotonTMR.txt"));
    gCheckSums->UpdateList(QStringLiteral("cobalt.TXT"), QString(16, QChar(0x41)));
    gCheckSums->UpdateList(QStringLiteral("PhotonTMR.txt"), QString(16, QChar(0x42)));
    answers->questionAnswers = {c.answer, c.answer};

    const auto machines = Load();
    ASSERT_EQ(int(answers->questions.size()), c.questions);
    const QuestionRequest &q = answers->questions[0];
    EXPECT_EQ(q.text, QStringLiteral("Load Cobalt.txt?"));
    EXPECT_EQ(q.explanation,
              QStringLiteral(
                  "Data in the file Cobalt.txt has changed since the last time it was opened. To "
                  "accept the changes click the 'Load' button. If you were not expecting changes "
                  "then click the 'Don't load' button and immediately alert the person "
                  "responsible for managing the beam data files. To accept all files 'as-is' "
                  "click the 'Skip file validation' button."));
    EXPECT_EQ(q.buttons, (QStringList{"Load", "Don't load", "Skip file validation"}));
    EXPECT_EQ(q.defaultButton, 0);
    EXPECT_EQ(q.cancelButton, 1);

    EXPECT_EQ(machines.size(), c.loaded ? 2u : 0u);
    const QString stored = gCheckSums->GetCheckSum(QStringLiteral("Cobalt.txt"));
    if (c.loaded) {
        EXPECT_EQ(stored.size(), 17);
        EXPECT_NE(stored, QString(16, QChar(0x41)));
    } else {
        EXPECT_EQ(stored, QString(16, QChar(0x41)));
    }
    // The name stays as first recorded.
    EXPECT_EQ(gCheckSums->fileNames[0], QStringLiteral("cobalt.TXT"));
}

INSTANTIATE_TEST_SUITE_P(BeamDataLoading, ChangedFile,
                         ::testing::Values(ChangedFileCase{"Load", 0, true, 2},
                                           ChangedFileCase{"DontLoad", 1, false, 2},
                                           ChangedFileCase{"Skip", 2, true, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BeamDataLoading, UnchangedFileLoadsWithoutAQuestion)
{
    PutFixture(QStringLiteral("Electron.txt"));
    Load();
    const QString first = gCheckSums->GetCheckSum(QStringLiteral("Electron.txt"));
    const auto machines = Load();
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(machines.size(), 1u);
    EXPECT_EQ(gCheckSums->GetCheckSum(QStringLiteral("Electron.txt")), first);
}

// Some editors start a file with a UTF-8 byte-order mark; it must not hide the first key, or a
// first line holding the lead half-value layer would silently read as 0.
TEST_F(BeamDataLoading, ByteOrderMarkDoesNotHideTheFirstKey)
{
    QByteArray bytes = Fixture(QStringLiteral("PhotonPDD.txt"));
    ASSERT_TRUE(bytes.contains("HVL\t12\n"));
    bytes.replace("HVL\t12\n", "");
    bytes.prepend("\xEF\xBB\xBFHVL\t12\n");
    Put(QStringLiteral("PhotonPDD.txt"), bytes);
    const auto machines = Load();
    ASSERT_EQ(machines.size(), 1u);
    ASSERT_FALSE(machines[0]->beam.empty());
    EXPECT_DOUBLE_EQ(machines[0]->beam[0]->HVL, 1.2); // 12 mm of lead
}

// Damaged files: each is refused with a message naming the file and the key, while the good
// electron file beside it still loads.
struct DamagedCase
{
    const char *name;
    const char *fixture;
    const char *find;
    const char *replace;
    const char *expectedText; // in the message text
    const char *expectedKey;  // in the message text or explanation
};

class DamagedFile : public BeamDataFolderTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedFile, IsRefusedAndTheOthersLoad)
{
    const DamagedCase &c = GetParam();
    PutFixture(QStringLiteral("Electron.txt"));
    QByteArray bytes = Fixture(QString::fromLatin1(c.fixture));
    ASSERT_TRUE(bytes.contains(c.find)) << c.find;
    bytes.replace(c.find, c.replace);
    Put(QStringLiteral("Damaged.txt"), bytes);
    gVarianEDW->name = QStringLiteral("Earlier");

    const auto machines = Load();
    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join('\n').toStdString();
    const MessageRequest &m = answers->messages[0];
    EXPECT_TRUE(m.text.contains(QString::fromLatin1(c.expectedText))) << m.text.toStdString();
    EXPECT_TRUE((m.text + m.explanation).contains(QString::fromLatin1(c.expectedKey)))
        << (m.text + " / " + m.explanation).toStdString();
    EXPECT_TRUE((m.text + m.explanation).contains(QStringLiteral("Damaged.txt")));
    // The good file loaded; nothing of the damaged one did.
    ASSERT_EQ(machines.size(), 1u);
    ASSERT_EQ(machines[0]->beam.size(), 1u);
    EXPECT_EQ(machines[0]->beam[0]->name, QStringLiteral("9E"));
    EXPECT_EQ(gVarianEDW->name, QStringLiteral("Earlier"));
    EXPECT_EQ(gEqSqrRows, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BeamDataLoading, DamagedFile,
    ::testing::Values(
        DamagedCase{"MissingIsocenter", "PhotonTMR.txt", "isocenter\t100\n", "",
                    "Damaged.txt was not loaded", "isocenter"},
        DamagedCase{"MissingRelSp", "PhotonTMR.txt", "relSp\t\t1\t1\t1\n", "",
                    "Damaged.txt was not loaded", "relSp"},
        DamagedCase{"MissingJawLimit", "PhotonTMR.txt", "jawYlimits\t-10\t20", "jawYlimits\t-10",
                    "Damaged.txt was not loaded", "jawYlimits"},
        DamagedCase{"NegativeCount", "PhotonTMR.txt", "numRows\t2", "numRows\t-2",
                    "Damaged.txt was not loaded", "numRows"},
        DamagedCase{"HugeCount", "PhotonPDD.txt", "xOARNumPoints1\t3", "xOARNumPoints1\t2000000000",
                    "Damaged.txt was not loaded", "xOARNumPoints1"},
        DamagedCase{"CobaltWithoutHalfLife", "Cobalt.txt", "halfLife\t5.27\n", "",
                    "Damaged.txt was not loaded", "halfLife"},
        DamagedCase{"CobaltImpossibleDate", "Cobalt.txt", "calibMonth\t1\ncalibDay\t1\n",
                    "calibMonth\t2\ncalibDay\t31\n", "Damaged.txt was not loaded", "calibDay"},
        DamagedCase{"CobaltYearTypo", "Cobalt.txt", "calibYear\t2020", "calibYear\t26",
                    "Damaged.txt was not loaded", "calibYear"},
        DamagedCase{"CobaltCalibratedNextCentury", "Cobalt.txt", "calibYear\t2020",
                    "calibYear\t2999", "Damaged.txt was not loaded", "a date after today"},
        DamagedCase{"CobaltHugeCalibration", "Cobalt.txt", "calibfactor\t120", "calibfactor\t1e70",
                    "Damaged.txt was not loaded", "calibfactor"},
        DamagedCase{"TableOfAMillionCells", "PhotonTMR.txt", "numColumns\t3",
                    "numColumns\t1000\nnumRows\t1000", "Damaged.txt was not loaded",
                    "numRows times numColumns"},
        DamagedCase{"EDWTableOfAMillionCells", "EDW.txt", "numColumns\t2",
                    "numColumns\t1000\nnumRows\t1000", "Damaged.txt was not loaded",
                    "numRows times numColumns"},
        DamagedCase{"HugeEquivalentSquareTable", "EqSqr.txt", "numRows\t2", "numRows\t99999",
                    "Damaged.txt was not loaded", "numRows"},
        DamagedCase{"EDWTableWithoutRows", "EDW.txt", "numRows\t3\n", "",
                    "VarianEDW numRows not found, file may be damaged", "numRows"},
        DamagedCase{"EDWPositionsNotRising", "EDW.txt", "row3\t5", "row3\t-6",
                    "VarianEDW row positions do not ascend", "row3"}),
    [](const auto &info) { return std::string(info.param.name); });

// Files that would make no beam, or a beam nobody named, are told by name at the load: the
// file is refused whole (no unit, no beam, no digest of it) and the good file beside it loads.
struct NoBeamCase
{
    const char *name;
    QByteArray bytes;
    const char *expectedProblem; // in the explanation
};

TEST_F(BeamDataLoading, FileThatMakesNoNamedBeamIsToldByName)
{
    QByteArray withoutBeamName = Fixture(QStringLiteral("PhotonTMR.txt"));
    ASSERT_TRUE(withoutBeamName.contains("beamName\t18X\n"));
    withoutBeamName.replace("beamName\t18X\n", "");
    const NoBeamCase cases[] = {
        {"beam file without beamName", withoutBeamName, "beamName is missing"},
    };
    for (const NoBeamCase &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        gCheckSums->Init();
        answers->messages.clear();
        PutFixture(QStringLiteral("Electron.txt"));
        Put(QStringLiteral("Unit B/NoBeam.txt"), c.bytes);

        const auto machines = Load();
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join('\n').toStdString();
        const MessageRequest &m = answers->messages[0];
        EXPECT_TRUE(m.text.contains(QStringLiteral("NoBeam.txt was not loaded")))
            << m.text.toStdString();
        EXPECT_TRUE(m.explanation.contains(QString::fromLatin1(c.expectedProblem)))
            << m.explanation.toStdString();
        ASSERT_EQ(machines.size(), 1u);
        EXPECT_EQ(machines[0]->name, QStringLiteral("TestLinac"));
        ASSERT_EQ(machines[0]->beam.size(), 1u);
        EXPECT_EQ(machines[0]->beam[0]->name, QStringLiteral("9E"));
        // Only the beam that loaded is vouched for; a refused file is kept, if at all, as
        // refused, so that it is said once.
        int vouched = 0;
        for (const QString &digest : gCheckSums->checkSums)
            vouched += digest.startsWith(QLatin1Char(kLineDigestForm));
        EXPECT_EQ(vouched, 1);
    }
}

// An empty text (what a file manager's "New text file" leaves) or one of blank lines holds no
// data: passed over like a note, without a message or a digest, while the good file beside it
// loads. Only a file that the record holds as beam data, emptied by a failed copy, is refused,
// naming the cause, so that its beam does not vanish without a word.
TEST_F(BeamDataLoading, EmptyTextIsPassedOverUnlessTheRecordHoldsItAsBeamData)
{
    const QString path = QStringLiteral("Unit B/Empty.txt");
    const QString held = QChar(QLatin1Char(kLineDigestForm)) + QString(16, QLatin1Char('h'));
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\r\n  \n\t\n")}) {
        for (const bool recorded : {false, true}) {
            SCOPED_TRACE(std::string(bytes.isEmpty() ? "empty" : "blank lines") +
                         (recorded ? ", held as beam data" : ", new"));
            QDir(folder.path()).removeRecursively();
            QDir().mkpath(folder.path());
            gCheckSums->Init();
            if (recorded)
                gCheckSums->UpdateList(path, held);
            answers->messages.clear();
            PutFixture(QStringLiteral("Electron.txt"));
            Put(path, bytes);

            const auto machines = Load();
            ASSERT_EQ(machines.size(), 1u);
            EXPECT_EQ(machines[0]->beam.size(), 1u);
            if (recorded) {
                ASSERT_EQ(answers->messages.size(), 1u)
                    << answers->Texts().join('\n').toStdString();
                EXPECT_EQ(answers->messages[0].text, QStringLiteral("The beam-data file ") + path +
                                                         QStringLiteral(" was not loaded"));
                EXPECT_TRUE(answers->messages[0].explanation.startsWith(
                    QStringLiteral("the file is empty")))
                    << answers->messages[0].explanation.toStdString();
                EXPECT_EQ(gCheckSums->GetCheckSum(path), held);
            } else {
                EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
                EXPECT_EQ(gCheckSums->GetCheckSum(path), QString());
            }
        }
    }
}

// A unit may be described in files of its own that carry no beam (an empty beamName): a
// folder of such units loads them without a message.
TEST_F(BeamDataLoading, UnitFolderWithoutBeamsGivesNoMessage)
{
    Put(QStringLiteral("Unit A/Unit.txt"), QByteArray("machineName\tLinacU\nbeamName\t\n"));
    Put(QStringLiteral("Unit B/Unit.txt"),
        QByteArray("machineName\tLinacV\nmachineAltNames\tLV\nbeamName\t\n"));

    const auto machines = Load();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    EXPECT_EQ(answers->beeps, 0);
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0]->name, QStringLiteral("LinacU"));
    EXPECT_EQ(machines[1]->name, QStringLiteral("LinacV"));
    EXPECT_TRUE(machines[0]->beam.empty());
    EXPECT_TRUE(machines[1]->beam.empty());
}

// A clinic keeps many units whose files bear the same names. Each file is checked against the
// digest of its own path, so starting again asks nothing, and a change to one of them is still
// asked about, by its path.
TEST_F(BeamDataLoading, UnitsSharingFileNamesAskNothingOnTheNextStart)
{
    QFile::remove(CheckSumClass::FilePath());
    Put(QStringLiteral("Unit A/Beam.txt"), Fixture(QStringLiteral("PhotonTMR.txt")));
    Put(QStringLiteral("Unit B/Beam.txt"), Fixture(QStringLiteral("Electron.txt")));
    // A start, then the record saved at quitting and read at the next start.
    auto start = [&] {
        const auto machines = Load();
        EXPECT_TRUE(gCheckSums->Save());
        gCheckSums->Init();
        EXPECT_TRUE(gCheckSums->Load());
        return machines;
    };
    start();
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(gCheckSums->fileNames, (std::vector<QString>{"Unit A/Beam.txt", "Unit B/Beam.txt"}));

    const auto machines = start();
    EXPECT_TRUE(answers->questions.empty()) << answers->Texts().join('\n').toStdString();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    EXPECT_EQ(machines.size(), 2u);

    QByteArray changed = Fixture(QStringLiteral("Electron.txt"));
    changed.append("note\tedited\n");
    Put(QStringLiteral("Unit B/Beam.txt"), changed);
    start();
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text, QStringLiteral("Load Unit B/Beam.txt?"));
    QFile::remove(CheckSumClass::FilePath());
}

// A record saved before files were known by their paths holds one digest per file name: for
// names that several units share, the digest of whichever file was read last. It is read
// without a question where it cannot tell the files apart, still asks about a file that is the
// only one of its name and changed, and the next save holds paths only.
struct OldRecordCase
{
    const char *name;
    bool cobaltChanged; // the only "Cobalt.txt" of the folder differs from its old digest
    int questions;
};

class OldChecksumRecord : public BeamDataFolderTest,
                          public ::testing::WithParamInterface<OldRecordCase>
{
};

TEST_P(OldChecksumRecord, IsReadWithoutFalseQuestionsAndRewrittenWithPaths)
{
    const OldRecordCase &c = GetParam();
    QFile::remove(CheckSumClass::FilePath());
    Put(QStringLiteral("Unit A/Beam.txt"), Fixture(QStringLiteral("PhotonTMR.txt")));
    Put(QStringLiteral("Unit B/Beam.txt"), Fixture(QStringLiteral("Electron.txt")));
    Put(QStringLiteral("Unit C/Cobalt.txt"), Fixture(QStringLiteral("Cobalt.txt")));
    Load();
    const QString unitB = gCheckSums->GetCheckSum(QStringLiteral("Unit B/Beam.txt"));
    const QString cobalt = gCheckSums->GetCheckSum(QStringLiteral("Unit C/Cobalt.txt"));
    ASSERT_EQ(unitB.size(), 17);
    ASSERT_EQ(cobalt.size(), 17);

    gCheckSums->Init();
    gCheckSums->UpdateList(QStringLiteral("Beam.txt"), unitB);
    gCheckSums->UpdateList(QStringLiteral("Cobalt.txt"),
                           c.cobaltChanged ? QString(16, QChar(0x41)) : cobalt);
    ASSERT_TRUE(gCheckSums->Save());
    gCheckSums->Init();
    ASSERT_TRUE(gCheckSums->Load());
    answers->questions.clear();
    answers->messages.clear();

    const auto machines = Load();
    ASSERT_EQ(int(answers->questions.size()), c.questions)
        << answers->Texts().join('\n').toStdString();
    if (c.questions > 0) {
        EXPECT_EQ(answers->questions[0].text, QStringLiteral("Load Unit C/Cobalt.txt?"));
    }
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    EXPECT_EQ(machines.size(), 3u);

    ASSERT_TRUE(gCheckSums->Save());
    CheckSumClass saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.fileNames,
              (std::vector<QString>{"Unit A/Beam.txt", "Unit B/Beam.txt", "Unit C/Cobalt.txt"}));
    EXPECT_EQ(saved.GetCheckSum(QStringLiteral("Unit B/Beam.txt")), unitB);
    EXPECT_EQ(saved.GetCheckSum(QStringLiteral("Unit C/Cobalt.txt")), cobalt);
    QFile::remove(CheckSumClass::FilePath());
}

INSTANTIATE_TEST_SUITE_P(BeamDataLoading, OldChecksumRecord,
                         ::testing::Values(OldRecordCase{"Unchanged", false, 0},
                                           OldRecordCase{"OnlyFileOfItsNameChanged", true, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BeamDataLoading, UnitFileWithoutABeamCreatesItsUnitQuietly)
{
    // A file naming a unit and no beam creates the unit in its place of the walk and gives it
    // alternate names; the two beams of that unit join it by one of those names, and a second
    // unit loads after it. None of them is refused and every file's digest is recorded.
    Put(QStringLiteral("1 Unit.txt"),
        QByteArray("note\tunit file, no beam\nmachineName\tLinacU\nmachineAltNames\tLinacB\t"
                   "LU\nbeamName\t\n"));
    Put(QStringLiteral("2 Beam.txt"), Fixture(QStringLiteral("PhotonTMR.txt")));
    QByteArray second = Fixture(QStringLiteral("PhotonPDD.txt"));
    second.replace("machineName\tTestLinac\nmachineAltNames\tLinacA\tLinacB", "machineName\tLU");
    Put(QStringLiteral("3 Beam.txt"), second);
    PutFixture(QStringLiteral("Electron.txt"));

    const auto machines = Load();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0]->name, QStringLiteral("LinacU"));
    EXPECT_EQ(machines[0]->altNames, (std::vector<QString>{"LinacB", "LU"}));
    ASSERT_EQ(machines[0]->beam.size(), 2u);
    EXPECT_EQ(machines[0]->beam[0]->name, QStringLiteral("18X"));
    EXPECT_EQ(machines[0]->beam[1]->name, QStringLiteral("6X"));
    EXPECT_EQ(machines[1]->name, QStringLiteral("TestLinac"));
    EXPECT_EQ(gCheckSums->numFiles, 4);
    EXPECT_FALSE(gCheckSums->GetCheckSum(QStringLiteral("1 Unit.txt")).isEmpty());
}

TEST_F(BeamDataLoading, NameCollisionsAreReportedOnce)
{
    // A second file with the same beam name for the unit, and a unit whose alternate name is
    // the name of another unit.
    PutFixture(QStringLiteral("Electron.txt"));
    QByteArray again = Fixture(QStringLiteral("Electron.txt"));
    again.replace("virtualSAD\t95", "virtualSAD\t90");
    Put(QStringLiteral("Electron2.txt"), again);
    QByteArray other = Fixture(QStringLiteral("PhotonTMR.txt"));
    other.replace("machineName\tLinacB", "machineName\tOther\nmachineAltNames\tTestLinac");
    Put(QStringLiteral("Other.txt"), other);

    const auto machines = Load();
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString all = answers->messages[0].text + answers->messages[0].explanation;
    EXPECT_TRUE(all.contains(QStringLiteral("Electron2.txt"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("\"TestLinac\" names both unit \"TestLinac\" and "
                                            "unit \"Other\"")))
        << all.toStdString();
    // The first beam of that name stays.
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0]->beam.size(), 1u);
    EXPECT_EQ(machines[0]->beam[0]->virtualSAD, 95);
}

TEST_F(BeamDataLoading, PictureNamesStayInsideThePicturesFolder)
{
    const QString pictures = QDir(folder.path()).filePath(QStringLiteral("(MachinePictures)"));
    EXPECT_EQ(GetMachinePicturePath(QStringLiteral("../../etc/passwd")),
              QDir(pictures).filePath(QStringLiteral("passwd")));
    EXPECT_EQ(GetMachinePicturePath(QStringLiteral("linac.png")),
              QDir(pictures).filePath(QStringLiteral("linac.png")));
}

} // namespace

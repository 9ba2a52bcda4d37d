#include "BeamDataTestSupport.h"

#include "core/BeamClass.h"

#include <QCryptographicHash>

// The digest that the change check keeps of a beam-data file keeps where its lines end: a line
// split inside a number, or two lines joined, is a change that is asked about; a change of line
// breaks (CR LF, CR, LF) or of blank lines, which no reader sees, is not. A record written by an
// earlier version, whose digests ran all lines together, still vouches for unchanged files and
// is rewritten with digests that keep the line ends.
namespace {

const QString kCobalt = QStringLiteral("2 Sample Cobalt/Cobalt-60.txt");

// What the record of the checksum file holds, read back from the file.
CheckSumClass RecordOnDisk()
{
    CheckSumClass record;
    record.Init();
    EXPECT_TRUE(record.Load());
    return record;
}

class BeamFileDigest : public BeamDataFolderTest
{
protected:
    void SetUp() override
    {
        BeamDataFolderTest::SetUp();
        RemoveRecord();
    }
    void TearDown() override
    {
        RemoveRecord();
        BeamDataFolderTest::TearDown();
    }
    static void RemoveRecord()
    {
        QFile::remove(CheckSumClass::FilePath());
        QFile::remove(CheckSumClass::LostMarkerPath());
    }

    // A start of the program on what the last one left: the checksum file read (when there is
    // one), then the folder loaded, its questions answered "Load". Only this start's questions
    // and messages are kept.
    std::vector<std::shared_ptr<MachineClass>> Start()
    {
        ForgetLoadedTables();
        gCheckSums->Load();
        answers->questions.clear();
        answers->messages.clear();
        answers->questionAnswers = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return Load();
    }

    // The questions of the last start.
    QStringList Asked()
    {
        QStringList asked;
        for (const QuestionRequest &question : answers->questions)
            asked << question.text;
        return asked;
    }

    static QByteArray SampleFile(const QString &path)
    {
        QFile file(QDir(SampleBeamDataFolder()).filePath(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

// The cobalt file as it is recorded at one start, then as it is at the next.
struct LineEndCase
{
    const char *name;
    QByteArray (*recorded)(const QByteArray &lf);
    QByteArray (*next)(const QByteArray &lf);
    bool asked;
};

QByteArray Same(const QByteArray &lf)
{
    return lf;
}
// "refSp 1.0386" split after "1.0": read as refSp 1.0 and a line "386" that no reader asks for.
// A cobalt time is inversely proportional to refSp, so the default field's 1.112 min would fall
// to 1.112 x 1.0 / 1.0386 = 1.071 min.
QByteArray SplitNumber(const QByteArray &lf)
{
    QByteArray bytes = lf;
    return bytes.replace("refSp\t1.0386\n", "refSp\t1.0\n386\n");
}
QByteArray Crlf(const QByteArray &lf)
{
    QByteArray bytes = lf;
    return bytes.replace("\n", "\r\n");
}
QByteArray Cr(const QByteArray &lf)
{
    QByteArray bytes = lf;
    return bytes.replace('\n', '\r');
}
QByteArray BlankLine(const QByteArray &lf)
{
    QByteArray bytes = lf;
    return bytes.replace("calibfactor\t180.000\n", "calibfactor\t180.000\n\n");
}
QByteArray LineOfBlanks(const QByteArray &lf)
{
    QByteArray bytes = lf;
    return bytes.replace("calibfactor\t180.000\n", "calibfactor\t180.000\n \t \n");
}

class LineEnds : public BeamFileDigest, public ::testing::WithParamInterface<LineEndCase>
{
};

TEST_P(LineEnds, AreAskedAboutOnlyWhereTheLinesTheReadersSeeChanged)
{
    const LineEndCase &c = GetParam();
    const QByteArray lf = SampleFile(kCobalt);
    ASSERT_TRUE(lf.contains("refSp\t1.0386\n"));
    ASSERT_TRUE(lf.contains("calibfactor\t180.000\n"));

    Put(kCobalt, c.recorded(lf));
    Start(); // the first start records the file without a question
    ASSERT_TRUE(Asked().isEmpty());
    ASSERT_EQ(Start().size(), 1u); // and the next one asks nothing
    ASSERT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();

    Put(kCobalt, c.next(lf));
    const auto machines = Start();
    if (c.asked) {
        EXPECT_EQ(Asked(), QStringList{"Load " + kCobalt + "?"});
        ASSERT_EQ(answers->questions.size(), 1u);
        EXPECT_TRUE(answers->questions[0].explanation.contains(
            QStringLiteral("has changed since the last time it was opened")));
    } else {
        EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
    }
    ASSERT_EQ(machines.size(), 1u);
    ASSERT_EQ(machines[0]->beam.size(), 1u);
    // What loaded is what the file now says: refSp 1.0 where it was split, else 1.0386.
    EXPECT_DOUBLE_EQ(machines[0]->beam[0]->refSp, c.next == SplitNumber ? 1.0 : 1.0386);
    // Loaded, the file is recorded as it is now, and the next start asks nothing.
    Start();
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BeamFileDigest, LineEnds,
    ::testing::Values(LineEndCase{"SplitANumber", Same, SplitNumber, true},
                      // The split number mended: "refSp 1.0" and "386" joined into one line.
                      LineEndCase{"JoinTwoLines", SplitNumber, Same, true},
                      LineEndCase{"CrLfToLf", Crlf, Same, false},
                      LineEndCase{"LfToCr", Same, Cr, false},
                      LineEndCase{"BlankLineAdded", Same, BlankLine, false},
                      LineEndCase{"BlankLineRemoved", BlankLine, Same, false},
                      LineEndCase{"LineOfBlanksAndTabsAdded", Same, LineOfBlanks, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The earlier digest of a file's bytes, worked out by hand: the MD5 value of its bytes without
// their line breaks (every sample file ends its lines with LF and has no blank line).
QByteArray EarlierDigest(const QByteArray &bytes)
{
    QByteArray joined = bytes;
    joined.replace("\n", "");
    return QCryptographicHash::hash(joined, QCryptographicHash::Md5);
}

// The digest of the line form, worked out by hand for the same files: the form byte 2, then the
// MD5 value of the bytes with the last line's LF left off, so one LF stands between each two
// lines.
QByteArray LineFormDigest(const QByteArray &bytes)
{
    return QByteArray(1, '\x02') +
           QCryptographicHash::hash(bytes.chopped(1), QCryptographicHash::Md5);
}

// A record as an earlier version wrote it for the sample folder: per file its key (its path, or
// its name alone in a record older still) and the earlier digest, each after its length byte.
QByteArray EarlierRecordBytes(const std::vector<std::pair<QString, QByteArray>> &files, bool byName)
{
    QByteArray bytes(4, '\0');
    bytes[3] = char(files.size());
    for (const auto &[path, contents] : files) {
        const QByteArray key = (byName ? path.mid(path.lastIndexOf('/') + 1) : path).toUtf8();
        bytes += char(key.size()) + key + char(16) + EarlierDigest(contents);
    }
    return bytes;
}

struct EarlierRecordCase
{
    const char *name;
    bool byName;         // the record knows files by their names alone
    const char *changed; // a file changed since the record was written, or nothing
    QStringList asked;
};

class EarlierRecord : public BeamFileDigest, public ::testing::WithParamInterface<EarlierRecordCase>
{
};

TEST_P(EarlierRecord, VouchesForUnchangedFilesOnceAndIsRewrittenInTheLineForm)
{
    const EarlierRecordCase &c = GetParam();
    CopySample();
    std::vector<std::pair<QString, QByteArray>> files;
    QDirIterator it(folder.path(), {QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(folder.path()).relativeFilePath(it.next());
        files.emplace_back(path, SampleFile(path));
    }
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 10u);
    {
        QFile record(CheckSumClass::FilePath());
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write(EarlierRecordBytes(files, c.byName));
    }
    if (c.changed) {
        for (auto &[path, contents] : files)
            if (path == QLatin1String(c.changed)) {
                contents.replace("calibfactor\t1.000\n", "calibfactor\t0.900\n");
                Put(path, contents);
            }
    }

    const auto machines = Start();
    EXPECT_EQ(Asked(), c.asked);
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(" | ").toStdString();
    EXPECT_EQ(machines.size(), 2u);

    // Written at the end of the load, the record holds each file by its path with the digest
    // of the line form of what it now holds.
    const CheckSumClass record = RecordOnDisk();
    ASSERT_EQ(record.fileNames.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].first.toStdString());
        EXPECT_EQ(record.fileNames[i], files[i].first);
        EXPECT_EQ(record.checkSums[i].toLatin1(), LineFormDigest(files[i].second));
    }
    Start();
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BeamFileDigest, EarlierRecord,
    ::testing::Values(
        EarlierRecordCase{"UnchangedByPath", false, nullptr, {}},
        EarlierRecordCase{"UnchangedByName", true, nullptr, {}},
        // The 6 MV beam at calibration factor 0.900: its MU would be 1/0.9 of what it was.
        EarlierRecordCase{"ChangedByPath",
                          false,
                          "1 Sample Linac/01 Photon 6 MV.txt",
                          {"Load 1 Sample Linac/01 Photon 6 MV.txt?"}},
        EarlierRecordCase{"ChangedByName",
                          true,
                          "1 Sample Linac/01 Photon 6 MV.txt",
                          {"Load 1 Sample Linac/01 Photon 6 MV.txt?"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

#include "FuzzEntries.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientFile.h"
#include "planimport/FtpListing.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <utility>

// Inputs that once crashed a reader, made it print garbage, accept what it should refuse or
// take minutes: each must now be read or refused, keeping every promise its fuzz entry checks,
// well within the time-out these tests run under (a hang guard, not a timing). The fuzzers'
// sample files are replayed too: each is read whole, so the promises about what a reader
// accepts (what is read saves and reads back the same) are checked for every reader.

namespace {

QDir RegressionFolder(const char *reader)
{
    return QDir(QStringLiteral(TARSEL_FUZZ_REGRESSIONS_DIR "/") + QString::fromLatin1(reader));
}

QDir SeedFolder(const char *reader)
{
    return QDir(QStringLiteral(TARSEL_FUZZ_SEEDS_DIR "/") + QString::fromLatin1(reader));
}

// The readers some input once failed; a reader none has failed has no regression case.
std::vector<FuzzReader> ReadersWithRegressions()
{
    std::vector<FuzzReader> readers;
    for (const FuzzReader &reader : FuzzReaders())
        if (!RegressionFolder(reader.name).entryList(QDir::Files).isEmpty())
            readers.push_back(reader);
    return readers;
}

class RegressionInputs : public ::testing::TestWithParam<FuzzReader>
{
protected:
    void SetUp() override { InitFuzzEnvironment(); }
};

TEST_P(RegressionInputs, AreReadOrRefusedKeepingTheReadersPromises)
{
    const FuzzReader &reader = GetParam();
    const QDir folder = RegressionFolder(reader.name);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        // A broken promise aborts inside the entry, which fails this case.
        reader.entry(file.readAll());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, RegressionInputs,
                         ::testing::ValuesIn(ReadersWithRegressions()),
                         [](const auto &info) { return std::string(info.param.name); });

using SeedFiles = RegressionInputs;

TEST_P(SeedFiles, AreReadWholeKeepingTheReadersPromises)
{
    const FuzzReader &reader = GetParam();
    const QDir folder = SeedFolder(reader.name);
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << "no sample file in " << folder.path().toStdString();
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        // A broken promise aborts inside the entry, which fails this case.
        EXPECT_TRUE(reader.entry(file.readAll())) << "refused";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, SeedFiles, ::testing::ValuesIn(FuzzReaders()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RegressionFolders, HoldOnlyFoldersOfKnownReaders)
{
    for (const char *path : {TARSEL_FUZZ_REGRESSIONS_DIR, TARSEL_FUZZ_SEEDS_DIR}) {
        const QDir root(QString::fromUtf8(path));
        ASSERT_TRUE(root.exists()) << path;
        for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_NE(FindFuzzEntry(name.toLatin1().constData()), nullptr) << name.toStdString();
    }
}

// Large files that once took minutes because every look-up scanned the whole file.
class LargeFiles : public ::testing::Test
{
protected:
    // The recording answerer is installed after the environment's own, so it is the one used.
    void SetUp() override
    {
        InitFuzzEnvironment();
        scope = std::make_unique<ScriptedAnswerer::Scope>();
    }
    ScriptedAnswerer &Answers() { return **scope; }
    std::unique_ptr<ScriptedAnswerer::Scope> scope;
};

// A patient file of 16 fields that each declare 256 dose points (all their keys absent), padded
// with 100000 blank lines: about 100 KB and 70000 look-ups in a window of 100000 lines.
TEST_F(LargeFiles, PatientFileOfBlankLinesAndAbsentKeysIsRead)
{
    QByteArray bytes = "VekPatient\n";
    for (int f = 0; f < PatientClass::kNumFields; ++f) {
        const QByteArray prefix = "Field" + QByteArray::number(f) + '.';
        bytes += prefix + "index\t" + QByteArray::number(f) + '\n';
        bytes += prefix + "zoom\t1\n";
        bytes += prefix + "numDosePoints\t256\n";
        bytes += QByteArray(6250, '\n');
    }
    bytes += "VekPatientEOF\n";
    ASSERT_GT(bytes.size(), 100000);
    const auto patient = ReadPatientBytes(bytes, QStringLiteral("Padded.vek"), 0);
    ASSERT_NE(patient, nullptr) << Answers().Texts().join('\n').toStdString();
    EXPECT_EQ(patient->field[15]->numDosePoints, 256);
    EXPECT_EQ(patient->field[15]->dosePoint.size(), 256u);
}

// A file the program saves itself, every field with 100 dose points: it reads back whole, and
// saves again as the same text.
TEST_F(LargeFiles, SavedPatientWithAHundredPointsPerFieldReadsBack)
{
    PatientClass patient;
    patient.Init();
    for (const auto &field : patient.field) {
        for (int32_t k = 0; k < 100; ++k) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(k);
            point->x = 0.25 * k;
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = 100;
        field->dosePointIndex = 99;
    }
    QString text;
    {
        QTextStream out(&text);
        patient.Save(out);
    }
    const auto back = ReadPatientBytes(text.toUtf8(), QStringLiteral("Saved.vek"), 0);
    ASSERT_NE(back, nullptr) << Answers().Texts().join('\n').toStdString();
    EXPECT_EQ(back->field[7]->dosePoint.size(), 100u);
    EXPECT_DOUBLE_EQ(back->field[7]->dosePoint[99]->x, 24.75);
    QString again;
    {
        QTextStream out(&again);
        back->Save(out);
    }
    EXPECT_EQ(again, text);
}

// Small beam-data files whose counts ask for millions of cells are refused at once, naming
// the file and the keys.
TEST_F(LargeFiles, BeamDataFilesAskingForMillionsOfCellsAreRefused)
{
    const struct
    {
        const char *file;
        const char *keys;
    } cases[] = {{"photon-five-counts-of-1000.txt", "numRows times numColumns"},
                 {"eqsqr-million-cells.txt", "numRows times numColumns"},
                 {"edw-million-cells.txt", "numRows times numColumns"}};
    // A record of the case's own: a refused file is said once a record, so the record the
    // beam-file entry leaves in place, once it holds these files, would keep them silent.
    const auto kept = std::exchange(gCheckSums, std::make_shared<CheckSumClass>());
    const auto putBack = qScopeGuard([&kept] { gCheckSums = kept; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(RegressionFolder("beamfile").filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Answers().messages.clear();
        std::vector<std::shared_ptr<MachineClass>> machines;
        bool validate = true;
        ReadBeamDataBytes(machines, file.readAll(), QString::fromLatin1(c.file), validate);
        ASSERT_EQ(Answers().messages.size(), 1u) << Answers().Texts().join('\n').toStdString();
        const QString all = Answers().messages[0].text + Answers().messages[0].explanation;
        EXPECT_TRUE(all.contains(QString::fromLatin1(c.file))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromLatin1(c.keys))) << all.toStdString();
        EXPECT_TRUE(machines.empty() || machines[0]->beam.empty());
    }
}

// A server listing whose one line is 64 KB or 1 MB of "-" (a backtracking reader took seconds,
// then minutes): no entry, and the promises of the listing's fuzz entry hold.
TEST_F(LargeFiles, ListingLinesOfAMegabyteAreNoEntries)
{
    for (const qsizetype size : {qsizetype(64) * 1024, qsizetype(1) << 20}) {
        SCOPED_TRACE(size);
        const QByteArray line(size, '-');
        FindFuzzEntry("ftplisting")(line);
        EXPECT_TRUE(ParseDirList(line + "\r\n").empty());
    }
}

// An MLC file of 20,000 "Field " lines (200 KB; each name was once found by a scan from the
// top): every promise of its fuzz entry holds.
TEST_F(LargeFiles, MLCFileOfTwentyThousandFieldsKeepsItsPromises)
{
    QByteArray bytes = "Number of Fields = 20000\n";
    for (int k = 0; k < 20000; ++k)
        bytes += "Field = F" + QByteArray::number(k) + '\n';
    FindFuzzEntry("mlcfile")(bytes);
}

// A planning file of 64 MiB of empty lines, within the size limit, once took 10 GB: it is
// refused, naming the line limit, before a line is stored.
TEST_F(LargeFiles, PlanningFileOfSixtyFourMebibytesOfEmptyLinesIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.Trial"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(qsizetype(64) << 20, '\n')));
    PinnacleElementList root;
    QString error;
    EXPECT_FALSE(ParsePinnacleFile(path, root, error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than 1000000 lines"))) << error.toStdString();
    EXPECT_TRUE(root.item.empty());
}

} // namespace

// The patient folder: the recent-patients rows and the clean-up of outdated patient files.

#include "document/PatientFolder.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a listing entry with its flag false. The tests below never offer an entry whose flag is
// set. `modified` is in seconds and is compared with ages in seconds.
FolderEntry File(const char *name, int64_t modified)
{
    return {QString::fromLatin1(name), false, modified};
}

TEST(RecentPatients, OffersPatientFilesNewestFirst)
{
    // Only .vek names are offered, matched whatever the letter case ("B.VEK" is kept). The rest
    // are dropped: c.txt, d.vek with its flag set, the dot-prefixed .e.vek, and f.vek.bak, where
    // ".vek" is not the last extension.
    const std::vector<FolderEntry> entries = {
        File("a.vek", 100),  File("B.VEK", 300),
        File("c.txt", 900),  {QStringLiteral("d.vek"), true, 950},
        File(".e.vek", 990), File("f.vek.bak", 999),
        File("g.vek", 200),
    };
    // Three entries qualify, ordered by time 300, 200, 100, so a limit of 20 gives three rows.
    EXPECT_EQ(
        SelectRecentPatients(entries, 20),
        (QStringList{QStringLiteral("B.VEK"), QStringLiteral("g.vek"), QStringLiteral("a.vek")}));
    // L = 1: the newest only; L = 2: the two newest.
    EXPECT_EQ(SelectRecentPatients(entries, 1), QStringList{QStringLiteral("B.VEK")});
    EXPECT_EQ(SelectRecentPatients(entries, 2),
              (QStringList{QStringLiteral("B.VEK"), QStringLiteral("g.vek")}));
    EXPECT_TRUE(SelectRecentPatients({File("x.txt", 5)}, 20).isEmpty());
}

// Only the first L + 50 entries of the folder's listing are examined.
TEST(RecentPatients, LooksAtNoMoreThanLimitPlusFiftyEntries)
{
    struct Case
    {
        int32_t limit;
        int entries;      // files "f<i>.vek" modified at time i (later entries are newer)
        // Worked examples: L = 20 with N = 100 examines f0..f69, so rows run from f69 down to f50.
        // L = 20 with N = 60 examines all 60, giving f59..f40. L = 5 with N = 3 gives f2..f0.
        int firstOffered; // the newest offered: position min(L + 50, N) - 1
        int rows;
    } cases[] = {
        {20, 100, 69, 20}, // examined 70 entries: f69 .. f50
        {20, 60, 59, 20},
        {1, 100, 50, 1}, // examined 51 entries
        {5, 3, 2, 3},    // fewer files than L
    };
    for (const Case &c : cases) {
        std::vector<FolderEntry> entries;
        for (int i = 0; i < c.entries; ++i)
            entries.push_back({QStringLiteral("f%1.vek").arg(i), false, int64_t(i)});
        const QStringList rows = SelectRecentPatients(entries, c.limit);
        ASSERT_EQ(rows.size(), c.rows) << c.limit << " " << c.entries;
        EXPECT_EQ(rows.first(), QStringLiteral("f%1.vek").arg(c.firstOffered));
        // The modification times are consecutive integers, so the oldest row's number is
        // firstOffered − rows + 1.
        EXPECT_EQ(rows.last(), QStringLiteral("f%1.vek").arg(c.firstOffered - c.rows + 1));
    }
}

// Files more than `days` days old; an age equal to the limit does not count.
TEST(OldPatientFiles, SelectsFilesOlderThanTheLimit)
{
    // A fixed `now` keeps the ages exact. The limit is 60 × 86 400 = 5 184 000 s, so "equal.vek"
    // sits exactly on it.
    const int64_t now = 1'800'000'000;
    const int64_t limit = 60 * 86400;
    const std::vector<FolderEntry> entries = {
        File("older.vek", now - limit - 1),
        File("equal.vek", now - limit),
        File("newer.vek", now - limit + 1),
        File("OLD1.VEK", now - limit - 5000),
        File(".old2.vek", 0),
        File("old3.vek.bak", 0),
        File("old4.txt", 0),
        {QStringLiteral("old5.vek"), true, 0},
    };
    // The names come back in listing order, not by age: OLD1.VEK is older but follows older.vek.
    // The same name and flag rules as for recent patients drop the other entries.
    EXPECT_EQ(SelectOldPatientFiles(entries, now, 60, 20),
              (QStringList{QStringLiteral("older.vek"), QStringLiteral("OLD1.VEK")}));
    // The last argument caps how many files are returned. With 1, only the first match in listing
    // order remains.
    EXPECT_EQ(SelectOldPatientFiles(entries, now, 60, 1), QStringList{QStringLiteral("older.vek")});
}

// A patient folder in a temporary place with files of set ages.
class OldFileCleanUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets fresh preferences whose patient folder is inside the temporary directory.
        // The folder name "Vek Patients" appears in the expected question texts. `now` is read
        // once, so every file age is measured from the same instant.
        ASSERT_TRUE(dir.isValid());
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        folder = dir.filePath(QStringLiteral("Vek Patients"));
        QDir().mkpath(folder);
        gPrefs->patientFolder = folder;
        gPrefs->autoDelete = true;
        gPrefs->autoDeleteDays = 60;
        now = QDateTime::currentSecsSinceEpoch();
    }
    void Make(const QString &name, int64_t ageSeconds)
    {
        // The text is written and the file closed before it is reopened to set the time. The
        // flushed write then cannot move the modification time again afterwards.
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("VekPatient\n");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(now - ageSeconds),
                                     QFileDevice::FileModificationTime));
        file.close();
    }
    // Hidden files are counted too, so a dot-prefixed file left behind would change the count.
    int Count() const { return int(QDir(folder).entryList(QDir::Files | QDir::Hidden).size()); }
    static constexpr int64_t kLimit = 60 * 86400;

    QTemporaryDir dir;
    QString folder;
    int64_t now = 0;
    // Records the questions and messages shown and answers each question from `questionAnswers`.
    ScriptedAnswerer::Scope answers;
};

TEST_F(OldFileCleanUp, DeletesTwentyAtATimeAndKeepsTheRest)
{
    // Setup: 25 files just over the limit, plus one exactly at it, one recent file and an old
    // .txt, 28 in all. Only the 25 can be offered, 20 per run.
    for (int i = 0; i < 25; ++i)
        Make(QStringLiteral("old%1.vek").arg(i, 2, 10, QLatin1Char('0')), kLimit + 3600);
    Make(QStringLiteral("equal.vek"), kLimit);
    Make(QStringLiteral("new.vek"), 3600);
    Make(QStringLiteral("old.txt"), kLimit * 2);
    ASSERT_EQ(Count(), 28);

    // Answer 0 picks the first button, "Delete".
    answers->questionAnswers = {0}; // "Delete"
    AutoDeletePatientFiles(false, QString(), now);
    ASSERT_EQ(answers->questions.size(), 1u);
    const QuestionRequest &q = answers->questions[0];
    EXPECT_EQ(q.text, QStringLiteral("The files listed below from your patients folder 'Vek "
                                     "Patients' were last modified more than 60 days ago. Would "
                                     "you like to delete them?"));
    EXPECT_EQ(q.buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Don't Delete"),
                                      QStringLiteral("Cancel")}));
    // The explanation lists the file names separated by commas, so 20 pieces means 20 files were
    // offered.
    EXPECT_EQ(q.explanation.split(QLatin1Char(',')).size(), 20);
    EXPECT_EQ(Count(), 8);

    // The next run finds the remaining five; "Don't Delete" keeps them.
    answers->questionAnswers = {1};
    // With the first argument true, a "Don't Delete" answer leaves the five remaining files in
    // place.
    AutoDeletePatientFiles(true, QString(), now);
    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_EQ(answers->questions[1].explanation.split(QLatin1Char(',')).size(), 5);
    EXPECT_EQ(Count(), 8);
    answers->questionAnswers = {0};
    AutoDeletePatientFiles(true, QString(), now);
    EXPECT_EQ(Count(), 3); // equal.vek, new.vek and old.txt stay
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("equal.vek"))));

    // Nothing left: the menu command says so, naming the folder and the day count.
    AutoDeletePatientFiles(true, QString(), now);
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back().text,
              QStringLiteral("There are no files in your patients folder 'Vek Patients' more "
                             "than 60 days old."));
    // The count of dialogs is saved so the start-up call can be shown to add neither a question
    // nor a message.
    const size_t shown = answers->messages.size() + answers->questions.size();
    AutoDeletePatientFiles(false, QString(), now); // at start-up: silent
    EXPECT_EQ(answers->messages.size() + answers->questions.size(), shown);
}

TEST_F(OldFileCleanUp, NeverOffersTheOpenPatientsFileNorActsWhenOff)
{
    Make(QStringLiteral("open.vek"), kLimit * 3);
    Make(QStringLiteral("other.vek"), kLimit * 3);
    answers->questionAnswers = {0};
    // The file passed as the second argument is left out of the offer. With only one file left,
    // the question uses the singular wording.
    AutoDeletePatientFiles(false, QDir(folder).filePath(QStringLiteral("open.vek")), now);
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text,
              QStringLiteral("The file listed below from your patients folder 'Vek Patients' was "
                             "last modified more than 60 days ago. Would you like to delete it?"));
    EXPECT_EQ(answers->questions[0].explanation, QStringLiteral("other.vek"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("open.vek"))));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("other.vek"))));

    // With `autoDelete` off, even the menu call (first argument true) shows no question and no
    // message.
    gPrefs->autoDelete = false;
    Make(QStringLiteral("another.vek"), kLimit * 3);
    AutoDeletePatientFiles(true, QString(), now);
    EXPECT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->messages.empty());
}

// A file saved again, or replaced by a folder, while the question was open is not deleted.
TEST_F(OldFileCleanUp, RechecksEachFileWhenDeleting)
{
    Make(QStringLiteral("a.vek"), kLimit * 2);
    Make(QStringLiteral("b.vek"), kLimit * 2);
    // Runs `whileAsked` before answering. This changes the files between the moment they are
    // listed and the moment they would be deleted.
    struct TouchingAnswerer : ScriptedAnswerer
    {
        std::function<void()> whileAsked;
        int AskQuestion(const QuestionRequest &request) override
        {
            whileAsked();
            return ScriptedAnswerer::AskQuestion(request);
        }
    };
    auto answerer = std::make_shared<TouchingAnswerer>();
    const QString a = QDir(folder).filePath(QStringLiteral("a.vek"));
    const QString b = QDir(folder).filePath(QStringLiteral("b.vek"));
    // Appending to a.vek gives it a modification time of now. b.vek becomes a non-empty folder at
    // the same path. Neither should pass the recheck.
    answerer->whileAsked = [&]() {
        // a.vek is saved again; b.vek is replaced by a folder that cannot be removed as a file.
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("x");
        file.close();
        QFile::remove(b);
        QDir().mkpath(b + QStringLiteral("/inside"));
    };
    answerer->questionAnswers = {0};
    // The custom answerer replaces the scripted one for this call only and is removed afterwards.
    SetMessageAnswerer(answerer);
    AutoDeletePatientFiles(false, QString(), now);
    SetMessageAnswerer(nullptr);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFileInfo(b).isDir());
    EXPECT_TRUE(answerer->messages.empty()); // nothing failed: both were skipped
}

} // namespace

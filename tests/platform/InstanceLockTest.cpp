#include "platform/InstanceLock.h"

#include "platform/LockHolder.h"
#include "support/ActAsUser.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

TEST(InstanceLock, ASecondProcessIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LockHolder other;
    ASSERT_TRUE(other.Start(dir.path())) << other.said.toStdString();

    InstanceLock mine;
    EXPECT_FALSE(mine.Take(dir.path()));
    EXPECT_FALSE(mine.Held());
    EXPECT_TRUE(mine.Problem().isEmpty()) << mine.Problem().toStdString();
    EXPECT_TRUE(mine.Holder().startsWith(QStringLiteral("process %1 on ").arg(other.Pid())))
        << mine.Holder().toStdString();

    // Once the other program has ended, this one takes the lock; a third is then refused and
    // told which program holds it.
    EXPECT_EQ(other.Release(), 0);
    ASSERT_TRUE(mine.Take(dir.path()));
    EXPECT_TRUE(mine.Held());
    LockHolder third;
    EXPECT_FALSE(third.Start(dir.path()));
    EXPECT_TRUE(third.said.startsWith(
        QStringLiteral("refused process %1 on ").arg(QCoreApplication::applicationPid())))
        << third.said.toStdString();
    EXPECT_EQ(third.Release(), 3);
}

// A program that ended without releasing its lock (killed, a crash, a power cut) leaves the
// lock file behind; the next start sees that no such program runs and takes the lock over.
TEST(InstanceLock, ALockLeftByAProgramThatDiedIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LockHolder other;
    ASSERT_TRUE(other.Start(dir.path())) << other.said.toStdString();
    other.Kill();
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(InstanceLock::kFileName));
    ASSERT_TRUE(QFileInfo::exists(path));

    InstanceLock mine;
    EXPECT_TRUE(mine.Take(dir.path()));
    EXPECT_EQ(mine.Path(), path);
}

void WriteLockFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray LockFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lock files that no running Tarsel holds but that name no process of this machine: empty (a
// crash between creating and writing it, a full disk), damaged, or naming another machine (a
// copied home folder, a renamed machine). Each is taken over instead of blocking every start;
// another machine's holder is told, so the start can say whose lock it took.
struct ForeignLockCase
{
    const char *name;
    QByteArray bytes;
    QString takenOverFrom;
};

class ForeignLock : public ::testing::TestWithParam<ForeignLockCase>
{
};

TEST_P(ForeignLock, IsTakenOverWhenNoProgramHoldsIt)
{
    const ForeignLockCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(InstanceLock::kFileName));
    WriteLockFile(path, c.bytes);

    InstanceLock mine;
    ASSERT_TRUE(mine.Take(dir.path())) << mine.Problem().toStdString();
    EXPECT_TRUE(mine.Held());
    EXPECT_EQ(mine.TakenOverFrom(), c.takenOverFrom);
    EXPECT_TRUE(LockFileBytes(path).startsWith(
        QByteArray::number(QCoreApplication::applicationPid()) + '\n'));

    // Now held by this program, the lock blocks the next one.
    LockHolder other;
    EXPECT_FALSE(other.Start(dir.path()));
    EXPECT_EQ(other.Release(), 3);
}

// The process number of the other machine's lock is this test's own, which runs: only the
// machine decides.
INSTANTIATE_TEST_SUITE_P(
    InstanceLock, ForeignLock,
    ::testing::Values(ForeignLockCase{"Empty", QByteArray(), QString()},
                      ForeignLockCase{"Damaged", QByteArray("\xff\xfe\x00garbage\n\x01", 12),
                                      QString()},
                      ForeignLockCase{"OtherMachine",
                                      QByteArray::number(QCoreApplication::applicationPid()) +
                                          "\nTarsel\nward-3-workstation\n",
                                      QStringLiteral("process %1 on ward-3-workstation")
                                          .arg(QCoreApplication::applicationPid())}),
    [](const auto &info) { return std::string(info.param.name); });

// A running Tarsel keeps its lock whatever its file says: one whose contents were emptied,
// damaged or made to name another machine still blocks, and the refused program can name the
// lock file.
TEST(InstanceLock, ARunningHolderBlocksWhateverItsFileSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LockHolder other;
    ASSERT_TRUE(other.Start(dir.path())) << other.said.toStdString();
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(InstanceLock::kFileName));
    // The last names this machine and a process that does not run, as the lock of a Tarsel in
    // another process namespace (a container) would: its system lock still says it runs.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("garbage"), QByteArray("999999\nTarsel\nward-3-workstation\n"),
          "999999\nTarsel\n" + QSysInfo::machineHostName().toUtf8() + '\n'}) {
        SCOPED_TRACE(bytes.toStdString());
        WriteLockFile(path, bytes);
        InstanceLock mine;
        EXPECT_FALSE(mine.Take(dir.path()));
        EXPECT_FALSE(mine.Held());
        EXPECT_TRUE(mine.Problem().isEmpty()) << mine.Problem().toStdString();
        EXPECT_EQ(mine.Path(), path);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_EQ(other.Release(), 0);
}

// Lock files that no running program holds but that cannot be taken over: a folder in the lock's
// place (never removed: it may hold files), and the lock of a process of this machine that no
// longer runs (999999 is above this kernel's highest process number) that belongs to another
// user. QLockFile judges that lock stale and, to take it over, opens it for writing to set its
// system locks before it removes it; the other user's file refuses that to the user (root may
// write any file, so the test takes the lock as the ordinary user daemon, the lock being
// nobody's). Each is refused as stale with what makes it stale and why it stays, never as a
// running Tarsel, and is left as it was.
struct KeptStaleLockCase
{
    const char *name;
    std::function<void(const QString &path)> plant;
    const char *actAs;     // the user who starts the program; null for the test's own
    QString stale;         // in Stale()
    QString kept;          // in StaleKeptBecause()
    bool fullDisk = false; // the start runs with no room to write a byte, as on a full disk
};

class KeptStaleLock : public ::testing::TestWithParam<KeptStaleLockCase>
{
};

TEST_P(KeptStaleLock, IsSaidAsStaleAndLeft)
{
    const KeptStaleLockCase &c = GetParam();
    if (c.actAs && ::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user can only be made as root";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(InstanceLock::kFileName));
    c.plant(path);
    if (c.actAs) {
        ASSERT_TRUE(GiveToUser(dir.path(), c.actAs));
    }

    const bool wasFolder = QFileInfo(path).isDir();
    // What stands where the take-over guard goes stays, and no guard is left behind.
    const QString guard = path + QStringLiteral(".rmlock");
    const bool guardThere = QFileInfo::exists(guard);
    const QByteArray bytes = LockFileBytes(path);
    const QStringList inside = QDir(path).entryList(QDir::Files);

    InstanceLock mine;
    bool taken = true;
    {
        std::optional<ActAsUser> user;
        if (c.actAs) {
            user.emplace(c.actAs);
            ASSERT_TRUE(user->Active()) << c.actAs;
        }
        std::optional<FileSizeLimit> noRoom;
        if (c.fullDisk) {
            noRoom.emplace(0);
            ASSERT_TRUE(noRoom->Set());
        }
        taken = mine.Take(dir.path());
    }
    EXPECT_FALSE(taken);
    EXPECT_FALSE(mine.Held());
    EXPECT_TRUE(mine.Holder().isEmpty()) << mine.Holder().toStdString();
    EXPECT_TRUE(mine.Problem().isEmpty()) << mine.Problem().toStdString();
    EXPECT_TRUE(mine.Stale().contains(c.stale)) << mine.Stale().toStdString();
    EXPECT_TRUE(mine.StaleKeptBecause().contains(c.kept)) << mine.StaleKeptBecause().toStdString();
    EXPECT_EQ(mine.Path(), path);
    EXPECT_EQ(QFileInfo(path).isDir(), wasFolder);
    EXPECT_EQ(LockFileBytes(path), bytes);
    EXPECT_EQ(QDir(path).entryList(QDir::Files), inside);
    EXPECT_EQ(QFileInfo::exists(guard), guardThere);
}

void PlantFolderHoldingAFile(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(path));
    WriteLockFile(QDir(path).filePath(QStringLiteral("kept.txt")), "the user's\n");
}

void PlantLockOfAnEndedProcess(const QString &path)
{
    WriteLockFile(path, "999999\nTarsel\n" + QSysInfo::machineHostName().toUtf8() + '\n');
}

// A named pipe where the take-over guard goes: opened to read who holds it, it would hold the
// start for ever.
void PlantLockOfAnEndedProcessAndAPipedGuard(const QString &path)
{
    PlantLockOfAnEndedProcess(path);
    const QString guard = path + QStringLiteral(".rmlock");
    ASSERT_EQ(::mkfifo(QFile::encodeName(guard).constData(), 0600), 0);
}

void PlantNobodysLockOfAnEndedProcess(const QString &path)
{
    WriteLockFile(path, "999999\nTarsel\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    ASSERT_TRUE(GiveToUser(path, "nobody"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
}

INSTANTIATE_TEST_SUITE_P(
    InstanceLock, KeptStaleLock,
    ::testing::Values(
        KeptStaleLockCase{"Folder", PlantFolderHoldingAFile, nullptr,
                          QStringLiteral("it is a folder, not a lock file"),
                          QStringLiteral("never a folder")},
        KeptStaleLockCase{"AnotherUsersLockOfAnEndedProcess", PlantNobodysLockOfAnEndedProcess,
                          "daemon",
                          QStringLiteral("process 999999 on %1, which made it, no longer runs")
                              .arg(QSysInfo::machineHostName()),
                          QStringLiteral("it belongs to the user nobody and cannot be written: "
                                         "Permission denied")},
        KeptStaleLockCase{"PipeAsItsTakeOverGuard", PlantLockOfAnEndedProcessAndAPipedGuard,
                          nullptr,
                          QStringLiteral("process 999999 on %1, which made it, no longer runs")
                              .arg(QSysInfo::machineHostName()),
                          QStringLiteral(".rmlock\" is a named pipe, not a lock file")},
        KeptStaleLockCase{"FullDisk", PlantLockOfAnEndedProcess, nullptr,
                          QStringLiteral("process 999999 on %1, which made it, no longer runs")
                              .arg(QSysInfo::machineHostName()),
                          QStringLiteral(".rmlock\" could not be written (File too large), so "
                                         "nothing was tried"),
                          true}),
    [](const auto &info) { return std::string(info.param.name); });

// Two Tarsels started at one moment over the lock a crash left: both find it stale, and one takes
// it over, holding the take-over guard while it removes the stale file and makes its own. The
// other, finding the guard held, called the lock stale on that first look and told the user to
// remove a lock that the first one was about to hold; doing so started a second Tarsel beside
// the first. It looks again once the guard is free, and finds the lock held by the first. The
// other start here is a second process, stopped while it holds the guard; the short wait before
// it goes on only lets this start take its first look meanwhile: the verdict is the same
// whenever it looks.
TEST(InstanceLock, AStartMeetingAnotherTakingOverAStaleLockFindsItHeld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(InstanceLock::kFileName));
    WriteLockFile(path, "999999\nTarsel\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    QProcess other;
    other.setProgram(QCoreApplication::applicationFilePath());
    other.setArguments({QStringLiteral("--take-over-stale-lock"), dir.path()});
    other.start();
    auto line = [&other] {
        while (!other.canReadLine() && other.waitForReadyRead(30000))
            ;
        return QString::fromLocal8Bit(other.readLine()).trimmed();
    };
    ASSERT_EQ(line(), QStringLiteral("guarded"));

    struct Outcome
    {
        bool taken = true;
        QString holder;
        QString stale;
    };
    std::future<Outcome> start = std::async(std::launch::async, [&dir] {
        InstanceLock mine;
        Outcome outcome;
        outcome.taken = mine.Take(dir.path());
        outcome.holder = mine.Holder();
        outcome.stale = mine.Stale();
        return outcome;
    });
    start.wait_for(std::chrono::milliseconds(500));
    other.write("go\n");
    EXPECT_EQ(line(), QStringLiteral("took"));
    const Outcome outcome = start.get();
    EXPECT_FALSE(outcome.taken);
    EXPECT_TRUE(outcome.stale.isEmpty()) << outcome.stale.toStdString();
    EXPECT_TRUE(outcome.holder.startsWith(QStringLiteral("process %1 on ").arg(other.processId())))
        << outcome.holder.toStdString();
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(10000));
}

// A data folder that cannot be made is a problem of its own, not another program.
TEST(InstanceLock, AFolderThatCannotBeMadeIsAProblemNotAnotherProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    InstanceLock mine;
    EXPECT_FALSE(mine.Take(dir.filePath(QStringLiteral("file/Tarsel"))));
    EXPECT_TRUE(mine.Holder().isEmpty());
    EXPECT_TRUE(mine.Problem().contains(QStringLiteral("could not be created")))
        << mine.Problem().toStdString();
}

} // namespace

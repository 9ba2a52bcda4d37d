#include "platform/InstanceLock.h"

#include "platform/LockHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

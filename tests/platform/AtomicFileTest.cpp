#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

TEST(AtomicFile, ReplacesTheWholeFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Doe.vek"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray("a long first version\n")));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray("short\n")));
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, QByteArray("short\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Doe.vek")});
}

TEST(AtomicFile, FailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Doe.vek"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray("kept\n")));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    bool written = WriteFileAtomically(path, QByteArray("lost\n"), &error);
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (written)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(error.isEmpty());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, QByteArray("kept\n"));
}

TEST(AtomicFile, UnwritableFolderIsReported)
{
    QTemporaryDir dir;
    QString blocker = dir.filePath(QStringLiteral("notAFolder"));
    ASSERT_TRUE(WriteFileAtomically(blocker, QByteArray("x")));
    QString error;
    EXPECT_FALSE(
        WriteFileAtomically(blocker + QStringLiteral("/Doe.vek"), QByteArray("y"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A disk that refuses part of the file (here the kernel's file-size limit, as a full disk
// would) keeps the old file and says the system's reason, never "Unknown error".
TEST(AtomicFile, RefusedWriteKeepsTheOldFileAndNamesTheCause)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Doe.vek"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray("old\n")));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1 << 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = WriteFileAtomically(path, QByteArray(1 << 20, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(error, QStringLiteral("Unknown error"));
    EXPECT_TRUE(error.contains(QStringLiteral("too large"), Qt::CaseInsensitive))
        << error.toStdString();
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, QByteArray("old\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Doe.vek")});
}

TEST(AtomicFile, MissingFileCannotBeRead)
{
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(ReadWholeFile(QStringLiteral("/nonexistent/file"), bytes, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

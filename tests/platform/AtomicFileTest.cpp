#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

// What stands at a path that no save may write through or rename over: a named pipe, a folder,
// a link to a pipe, a link that leads nowhere. Written through, the link would make a file
// wherever it points; renamed over, the pipe would become a file. Each is refused, named as what
// it is, and left as it was.
TEST(AtomicFile, NeverWritesThroughOrOverWhatIsNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString gone = dir.filePath(QStringLiteral("gone.txt"));
    struct Case
    {
        const char *name;
        QString path;
        QString said;
    };
    const Case cases[] = {
        {"named pipe", pipe, QStringLiteral("it is a named pipe")},
        {"folder", folder, QStringLiteral("it is a folder")},
        {"link to a pipe", dir.filePath(QStringLiteral("to pipe")),
         QStringLiteral("it is a link to ") + pipe + QStringLiteral(", a named pipe")},
        {"link that leads nowhere", dir.filePath(QStringLiteral("to nothing")),
         QStringLiteral("it is a link to ") + gone + QStringLiteral(", which leads nowhere")},
    };
    ASSERT_TRUE(QFile::link(pipe, cases[2].path));
    ASSERT_TRUE(QFile::link(gone, cases[3].path));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WriteFileAtomically(c.path, QByteArray("settings\n"), &error));
        EXPECT_EQ(error, c.said);
    }
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A link in the place of one of Tarsel's own files is written through only once the file it leads
// to was read and accepted as Tarsel's own; then the link stays and its target takes the bytes.
// A link to the user's text is refused and the text left as it was.
TEST(AtomicFile, WritesThroughALinkOnlyToAFileAcceptedAsItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("elsewhere/VekPrint"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(WriteFileAtomically(target, QByteArray("the user's notes\n")));
    const QString link = dir.filePath(QStringLiteral("VekPrint"));
    ASSERT_TRUE(QFile::link(target, link));

    QString error;
    EXPECT_FALSE(WriteOwnFileAtomically(link, QByteArray("Tarsel's\n"), &error));
    EXPECT_EQ(error, QStringLiteral("it is a link to ") + target +
                         QStringLiteral(", which Tarsel did not read as its own file"));
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, QByteArray("the user's notes\n"));

    AcceptAsOwnFile(link);
    EXPECT_TRUE(WriteOwnFileAtomically(link, QByteArray("Tarsel's\n"), &error))
        << error.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, QByteArray("Tarsel's\n"));

    // Pointed at another file since, the link is no longer vouched for.
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    ASSERT_TRUE(WriteFileAtomically(other, QByteArray("another text\n")));
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(other, link));
    EXPECT_FALSE(WriteOwnFileAtomically(link, QByteArray("Tarsel's\n"), &error));
    ASSERT_TRUE(ReadWholeFile(other, bytes));
    EXPECT_EQ(bytes, QByteArray("another text\n"));
}

} // namespace

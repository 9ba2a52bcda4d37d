#include "platform/InstanceLock.h"
#include "platform/Locations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "--hold-instance-lock FOLDER": the test program runs as a second, real process that takes
// Tarsel's instance lock in FOLDER, says "held" (or "refused"), and keeps the lock until its
// standard input closes. The instance-lock tests start it to stand for another Tarsel.
int HoldInstanceLock(const char *folder)
{
    InstanceLock lock;
    if (!lock.Take(QString::fromLocal8Bit(folder))) {
        std::printf("refused %s\n", qPrintable(lock.Holder()));
        std::fflush(stdout);
        return 3;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin))
        ;
    return 0;
}

// "--take-over-stale-lock FOLDER": a Tarsel in the middle of taking over the stale instance lock
// in FOLDER, as QLockFile does it: it holds the take-over guard ("Tarsel.lock.rmlock") and says
// "guarded"; once told to go (a line on its standard input) it removes the stale lock, takes the
// lock, lets go of the guard and says "took", then keeps the lock until its input closes.
int TakeOverStaleLock(const char *folder)
{
    const QString path =
        QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(InstanceLock::kFileName));
    auto guard = std::make_unique<QLockFile>(path + QStringLiteral(".rmlock"));
    if (!guard->tryLock(0))
        return 2;
    std::printf("guarded\n");
    std::fflush(stdout);
    char buffer[64];
    if (!std::fgets(buffer, sizeof buffer, stdin))
        return 2;
    QFile::remove(path);
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 3;
    guard.reset();
    std::printf("took\n");
    std::fflush(stdout);
    while (std::fgets(buffer, sizeof buffer, stdin))
        ;
    return 0;
}

// "--hold-lock-file PATH": the same for any lock file (the local database's creation lock).
int HoldLockFile(const char *path)
{
    QLockFile lock(QString::fromLocal8Bit(path));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        std::printf("refused\n");
        std::fflush(stdout);
        return 3;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin))
        ;
    return 0;
}

} // namespace

// Every test program runs with its own empty configuration and data folders, so no test ever
// reads or writes the developer's own settings, patients or database; the application's name is the
// program's, so the Preferences folder is Tarsel's folder inside it, as in the program.
int main(int argc, char **argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    if (argc == 3 && std::strcmp(argv[1], "--hold-instance-lock") == 0)
        return HoldInstanceLock(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--take-over-stale-lock") == 0)
        return TakeOverStaleLock(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock-file") == 0)
        return HoldLockFile(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

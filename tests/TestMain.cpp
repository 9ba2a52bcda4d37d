#include "platform/InstanceLock.h"
#include "platform/Locations.h"

#include <QApplication>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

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

// "--take-instance-lock-on-go FOLDER": says "ready", waits for a line on its standard input, then
// takes the instance lock in FOLDER as HoldInstanceLock does, and says "held", "refused <holder>"
// or "stale <why>". Two of them told to go at one moment are two Tarsels started at once.
int TakeInstanceLockOnGo(const char *folder)
{
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[64];
    if (!std::fgets(buffer, sizeof buffer, stdin))
        return 2;
    InstanceLock lock;
    const bool held = lock.Take(QString::fromLocal8Bit(folder));
    if (held)
        std::printf("held\n");
    else if (!lock.Stale().isEmpty())
        std::printf("stale %s\n", qPrintable(lock.Stale()));
    else
        std::printf("refused %s\n", qPrintable(lock.Holder()));
    std::fflush(stdout);
    while (std::fgets(buffer, sizeof buffer, stdin))
        ;
    return held ? 0 : 3;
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
    if (argc == 3 && std::strcmp(argv[1], "--take-instance-lock-on-go") == 0)
        return TakeInstanceLockOnGo(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock-file") == 0)
        return HoldLockFile(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

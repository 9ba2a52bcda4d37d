#include "platform/InstanceLock.h"
#include "platform/Locations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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

// A window a test leaves alive outlives its patient, its beam data and its commands: a later test
// that reaches it (a service that finds the existing main window, a timer that paints it) works
// on a world that is gone, and fails or passes by the order the cases ran in. So every case,
// once its fixture is gone, fails at once for each top-level window it left alive, naming it;
// the window is then deleted, so that the next case starts clean and is judged on its own. A
// window a suite shares between its cases (made in SetUpTestSuite) is judged when the suite
// ends.
class LeftWindowsCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override { m_before = Windows(); }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        std::vector<QPointer<QWidget>> left;
        for (const QPointer<QWidget> &window : Windows()) {
            const bool before =
                std::find(m_before.begin(), m_before.end(), window) != m_before.end();
            if (!before)
                left.push_back(window);
        }
        m_before.clear();
        FailAndDelete(left, "the test");
    }

    void OnTestSuiteEnd(const ::testing::TestSuite &) override
    {
        FailAndDelete(Windows(), "the test suite");
    }

private:
    // The top-level windows alive now. Windows closed with deleteLater (or Qt::WA_DeleteOnClose)
    // are gone first, as the test's own event loop would have deleted them; a window owned by
    // another (a menu, a combo box's list, a dialog over its window) goes with its owner.
    static std::vector<QPointer<QWidget>> Windows()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!window->parentWidget())
                windows.emplace_back(window);
        return windows;
    }

    static void FailAndDelete(const std::vector<QPointer<QWidget>> &windows, const char *who)
    {
        for (const QPointer<QWidget> &window : windows)
            if (window)
                ADD_FAILURE() << who << " left a window alive: " << Describe(window);
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::string Describe(const QWidget *window)
    {
        QString text = QString::fromLatin1(window->metaObject()->className());
        if (!window->objectName().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(window->objectName());
        if (!window->windowTitle().isEmpty())
            text += QStringLiteral(" titled \"%1\"").arg(window->windowTitle());
        text += window->isVisible() ? QStringLiteral(", shown") : QStringLiteral(", hidden");
        return text.toStdString();
    }

    std::vector<QPointer<QWidget>> m_before;
};

// A helper mode of the test program: it stands for another Tarsel holding a lock, and its tests
// kill it as a crash would. The code it runs, or null when `mode` names none.
int (*HelperMode(const char *mode))(const char *)
{
    if (std::strcmp(mode, "--hold-instance-lock") == 0)
        return HoldInstanceLock;
    if (std::strcmp(mode, "--take-over-stale-lock") == 0)
        return TakeOverStaleLock;
    if (std::strcmp(mode, "--hold-lock-file") == 0)
        return HoldLockFile;
    return nullptr;
}

} // namespace

// Every test program runs with its own empty configuration and data folders, so no test ever
// reads or writes the developer's own settings, patients or database; the application's name is the
// program's, so the Preferences folder is Tarsel's folder inside it, as in the program.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A helper makes no folders of its own: a kill would leave them behind.
    if (argc == 3) {
        if (const auto helper = HelperMode(argv[1])) {
            QApplication app(argc, argv);
            QApplication::setApplicationName(kApplicationName);
            return helper(argv[2]);
        }
    }
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // Qt's runtime folder too, which it would otherwise make in the temporary folder and leave.
    QTemporaryDir runtimeHome;
    qputenv("XDG_RUNTIME_DIR", runtimeHome.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    ::testing::InitGoogleTest(&argc, argv);
    // Appended last, it is told of a case's end before the printer reports the case, so the
    // case is reported failed with the windows it left.
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftWindowsCheck);
    return RUN_ALL_TESTS();
}

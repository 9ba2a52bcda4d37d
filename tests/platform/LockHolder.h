#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

// Another Tarsel, for the instance-lock tests: this test program started again as a second,
// real process ("--hold-instance-lock FOLDER", handled by the tests' main) that takes the
// instance lock in a folder and keeps it until released or killed.
class LockHolder
{
public:
    ~LockHolder()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // Starts the process; true once it says it holds the lock. `said` keeps its answer
    // ("held", or "refused <holder>").
    bool Start(const QString &folder)
    {
        return Run(QStringLiteral("--hold-instance-lock"), folder);
    }
    // The same for the lock file at `path`.
    bool StartOnFile(const QString &path) { return Run(QStringLiteral("--hold-lock-file"), path); }

    qint64 Pid() const { return process.processId(); }

    // Ends the process the normal way (it releases the lock); its exit code.
    int Release()
    {
        process.closeWriteChannel();
        process.waitForFinished(10000);
        return process.exitCode();
    }

    // Ends the process as a crash or a power cut would: the lock file stays behind.
    void Kill()
    {
        process.kill();
        process.waitForFinished(10000);
    }

    QProcess process;
    QString said;

private:
    bool Run(const QString &mode, const QString &target)
    {
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments({mode, target});
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        while (!process.canReadLine() && process.waitForReadyRead(10000))
            ;
        said = QString::fromLocal8Bit(process.readLine()).trimmed();
        return said == QStringLiteral("held");
    }
};

#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QSysInfo>

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

bool InstanceLock::Take(const QString &folder)
{
    m_lock.reset();
    m_holder.clear();
    m_takenOverFrom.clear();
    m_problem.clear();
    m_path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        m_problem = QStringLiteral("the folder \"") + QDir::toNativeSeparators(folder) +
                    QStringLiteral("\" does not exist and could not be created");
        return false;
    }
    auto lock = std::make_unique<QLockFile>(m_path);
    // A running program holds its lock for days; only a holder that is no longer running makes
    // the lock stale, never the lock's age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        const bool named = lock->getLockInfo(&pid, &host, &application);
        if (named)
            m_holder = QStringLiteral("process %1 on %2").arg(pid).arg(host);
        // A lock of this machine was judged by its process: it runs, so it blocks. A lock that
        // names no process, or one of another machine, cannot be judged that way; it is taken
        // over only when its system lock is free, which it never is while a Tarsel holds it.
        const bool thisMachine = named && (host.isEmpty() || host == QSysInfo::machineHostName());
        if (thisMachine || !lock->removeStaleLockFile() || !lock->tryLock(0))
            return false;
        if (named)
            m_takenOverFrom = m_holder;
        m_holder.clear();
        m_lock = std::move(lock);
        return true;
    }
    case QLockFile::PermissionError:
        m_problem = QStringLiteral("the lock file \"") + QDir::toNativeSeparators(m_path) +
                    QStringLiteral("\" cannot be written");
        return false;
    default:
        m_problem = QStringLiteral("the lock file \"") + QDir::toNativeSeparators(m_path) +
                    QStringLiteral("\" could not be made");
        return false;
    }
}

bool InstanceLock::Held() const
{
    return m_lock && m_lock->isLocked();
}

#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

bool InstanceLock::Take(const QString &folder)
{
    m_lock.reset();
    m_holder.clear();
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
        if (lock->getLockInfo(&pid, &host, &application))
            m_holder = QStringLiteral("process %1 on %2").arg(pid).arg(host);
        return false;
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

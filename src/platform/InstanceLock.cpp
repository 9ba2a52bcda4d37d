#include "platform/InstanceLock.h"

#include "platform/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

enum class SystemLock { kHeld, kFree, kUnknown };

// Whether a program keeps the system locks that a lock file's holder sets on it for as long as it
// runs (QLockFile sets both kinds). Asked through a read-only descriptor, which the file of
// another user still allows; unknown when the file cannot be opened at all.
SystemLock SystemLockOn(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SystemLock::kUnknown;
    SystemLock state = SystemLock::kUnknown;
    struct flock record = {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &record) == 0 && record.l_type != F_UNLCK)
        state = SystemLock::kHeld;
    else if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        state = SystemLock::kFree; // released as the descriptor closes
    else if (errno == EWOULDBLOCK)
        state = SystemLock::kHeld;
    ::close(fd);
    return state;
}

// Why the process `pid` that made a lock file of this machine cannot hold it any more, as
// QLockFile judges it before it tries to remove the file: this computer was started again since
// (the file's fifth line, the start it was made in, is not this one), or no process has that
// number. Empty while it may run.
QString WriterGone(const QString &path, qint64 pid)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Five short lines: number, program, machine, machine id, start id.
        constexpr qint64 kMostLockFileBytes = 4096;
        const QList<QByteArray> lines = file.read(kMostLockFileBytes).split('\n');
        const QByteArray boot = QSysInfo::bootUniqueId();
        if (lines.size() > 4 && !lines[4].isEmpty() && !boot.isEmpty() && lines[4] != boot)
            return QStringLiteral("ran before this computer was last started");
    }
    // A number that is no process number names no running process; one outside pid_t must not
    // reach kill(), where -1 means every process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
        (::kill(pid_t(pid), 0) == -1 && errno == ESRCH))
        return QStringLiteral("no longer runs");
    return QString();
}

// Why a lock file that no running program holds could not be removed and made again: to take
// it over, QLockFile opens it for writing (to set its system locks) and then removes it.
QString WhyNotTakenOver(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
        const QFileInfo info(path);
        if (info.ownerId() != ::geteuid())
            return QStringLiteral("it belongs to the user ") +
                   (info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner()) +
                   QStringLiteral(" and cannot be written: ") + file.errorString();
        return QStringLiteral("it cannot be written: ") + file.errorString();
    }
    file.close();
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("its folder \"") + Native(folder) +
               QStringLiteral("\" cannot be written: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("it could not be removed");
}

// Why the take-over guard at `path` could not be taken (QLockFile's `error`). QLockFile tells a
// write that failed only as an unknown error; a write of a guard's few bytes beside it gives
// the system's own reason (a full disk, a file-size limit).
QString WhyGuardNotTaken(const QString &path, QLockFile::LockError error)
{
    const QString guard = QStringLiteral("its take-over guard \"") + Native(path) + u'"';
    if (error == QLockFile::LockFailedError)
        return QStringLiteral("another start has held ") + guard +
               QStringLiteral(" for several seconds");
    QString reason = QStringLiteral("the system gave no reason");
    QTemporaryFile probe(path + QStringLiteral("-XXXXXX"));
    if (!probe.open())
        reason = probe.errorString();
    else if (probe.write(QByteArray(64, '0')) != 64 || !probe.flush())
        reason = probe.errorString();
    return guard + QStringLiteral(" could not be written (") + reason +
           QStringLiteral("), so nothing was tried; if the disk of your data folder is full, free "
                          "some space on it");
}

} // namespace

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

bool InstanceLock::Take(const QString &folder)
{
    m_lock.reset();
    m_holder.clear();
    m_takenOverFrom.clear();
    m_problem.clear();
    m_stale.clear();
    m_staleKept.clear();
    m_path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        m_problem = QStringLiteral("the folder \"") + Native(folder) +
                    QStringLiteral("\" does not exist and could not be created");
        return false;
    }
    // A lock file is only ever a regular file. Anything else in its place (a folder made by
    // hand, a link) is held by no Tarsel; it is neither read nor removed, as it may hold or lead
    // to the user's files.
    const QString what = NonRegularEntryKind(m_path);
    if (!what.isEmpty()) {
        m_stale = QStringLiteral("it is ") + what + QStringLiteral(", not a lock file");
        m_staleKept = QStringLiteral("Tarsel removes only a lock file, never ") + what +
                      QStringLiteral(", which may hold or lead to files of yours");
        return false;
    }
    auto lock = std::make_unique<QLockFile>(m_path);
    // A running program holds its lock for days; only a holder that is no longer running makes
    // the lock stale, never the lock's age.
    lock->setStaleLockTime(0);
    // The take-over guard (QLockFile's own, which it takes before it removes a stale lock) is
    // only ever a regular file: a named pipe in its place would hold this start for ever once
    // QLockFile opened it to read who holds it, and a link may lead to the user's files. While
    // it stands there a lock file is judged without trying to take it, and a stale one is not
    // taken over; the guard is neither opened nor removed.
    const QString guardPath = m_path + QStringLiteral(".rmlock");
    if (const QString guardKind = NonRegularEntryKind(guardPath);
        !guardKind.isEmpty() && QFileInfo::exists(m_path)) {
        if (Judge(*lock) == Verdict::kRunning)
            return false;
        m_staleKept = QStringLiteral("its take-over guard \"") + Native(guardPath) +
                      QStringLiteral("\" is ") + guardKind +
                      QStringLiteral(", not a lock file, and Tarsel removes only a lock file, "
                                     "never ") +
                      guardKind + QStringLiteral(", which may hold or lead to files of yours");
        m_holder.clear();
        m_takenOverFrom.clear();
        return false;
    }
    if (lock->tryLock(0))
        return Took(std::move(lock));
    switch (lock->error()) {
    case QLockFile::LockFailedError: {
        if (Judge(*lock) == Verdict::kRunning)
            return false;
        // Another start may be taking over this very lock at this moment (two started at once
        // after a crash): it holds the take-over guard while it removes the stale file, and its
        // own lock appears a moment later. Called stale on the first look, the lock would be
        // named for the user to remove while that Tarsel holds it. So the guard is taken (a
        // start taking over lets go of it within moments) and the lock looked at again.
        QLockFile guard(guardPath);
        const bool guarded = guard.tryLock(kGuardWaitMs);
        for (int look = 0; look < kLooksUnderGuard; ++look) {
            if (lock->tryLock(0))
                return Took(std::move(lock));
            if (lock->error() != QLockFile::LockFailedError)
                break;
            if (Judge(*lock) == Verdict::kRunning)
                return false;
            // Stale on this look too: no other start can be removing it while the guard is
            // held, so this one removes it, if it can, and takes the lock.
            if (!guarded || !lock->removeStaleLockFile())
                break;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return Refused(lock->error());
        // No program holds it, yet it stays: said as what it is, never as a running Tarsel.
        m_staleKept =
            guarded ? WhyNotTakenOver(m_path) : WhyGuardNotTaken(guardPath, guard.error());
        m_holder.clear();
        m_takenOverFrom.clear();
        return false;
    }
    default:
        return Refused(lock->error());
    }
}

InstanceLock::Verdict InstanceLock::Judge(QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    const bool named = lock.getLockInfo(&pid, &host, &application);
    m_holder = named ? QStringLiteral("process %1 on %2").arg(pid).arg(host) : QString();
    m_takenOverFrom.clear();
    m_stale.clear();
    // A lock of this machine is judged by its process: while it may run, it blocks. A lock
    // that names no process, or one of another machine, cannot be judged that way; it is taken
    // over only when its system lock is free, which it never is while a Tarsel holds it.
    const bool thisMachine = named && (host.isEmpty() || host == QSysInfo::machineHostName());
    const QString gone = thisMachine ? WriterGone(m_path, pid) : QString();
    const SystemLock system = SystemLockOn(m_path);
    if (system == SystemLock::kHeld || (thisMachine && gone.isEmpty()) ||
        (!thisMachine && system == SystemLock::kUnknown))
        return Verdict::kRunning;
    if (!thisMachine && named)
        m_takenOverFrom = m_holder;
    m_stale = thisMachine ? m_holder + QStringLiteral(", which made it, ") + gone
              : named     ? m_holder + QStringLiteral(", which made it, holds it no more")
                          : QStringLiteral("it names no process and no program holds it");
    return Verdict::kStale;
}

bool InstanceLock::Took(std::unique_ptr<QLockFile> lock)
{
    m_holder.clear();
    m_stale.clear();
    m_lock = std::move(lock);
    return true;
}

bool InstanceLock::Refused(QLockFile::LockError error)
{
    m_holder.clear();
    m_takenOverFrom.clear();
    m_stale.clear();
    if (error == QLockFile::PermissionError)
        m_problem = QStringLiteral("the lock file \"") + Native(m_path) +
                    QStringLiteral("\" cannot be written");
    else
        m_problem = QStringLiteral("the lock file \"") + Native(m_path) +
                    QStringLiteral("\" could not be made");
    return false;
}

bool InstanceLock::Held() const
{
    return m_lock && m_lock->isLocked();
}

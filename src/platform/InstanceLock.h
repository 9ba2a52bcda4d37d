#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One Tarsel per user: the program holds a lock file in the user's data folder for as long as
// it runs. Two programs of one user would each keep their own copy of a patient and save over
// the other's changes, and both would write the same local database; the second one is told
// and stops before it reads or writes anything. A lock left by a program that ended without
// releasing it (a crash, a power cut) is recognised by its process id and taken over. So is a
// lock that says nothing usable (empty or damaged) or names another machine, once no running
// program holds the file's system lock, which a running Tarsel keeps on it for as long as it
// runs: neither can stand for a Tarsel running here. A lock is called stale only after a second
// look, taken while no other start can be taking it over, so of two starts at one moment over a
// stale lock one takes it and the other finds it held. A lock that no running program holds but
// that cannot be taken over (one that is a folder, or one of another user that this user may not
// write) is said as such, so the user can remove it: it never passes for a running Tarsel.
class InstanceLock
{
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // The lock file's name inside the data folder.
    static constexpr const char *kFileName = "Tarsel.lock";

    // Takes the lock in `folder` (created when missing). True when this program holds it now;
    // false when another running program holds it (Holder() says which), the lock file is stale
    // but cannot be taken over (Stale() says why), or it cannot be written (Problem() says why).
    bool Take(const QString &folder);
    bool Held() const;

    // "process <pid> on <host>" for the program that holds the lock; empty when unknown.
    QString Holder() const { return m_holder; }
    // After a Take that succeeded by taking over another machine's lock: "process <pid> on
    // <host>" as that lock named its holder; empty otherwise.
    QString TakenOverFrom() const { return m_takenOverFrom; }
    // Why the lock could not be taken when no other program holds it; empty otherwise.
    QString Problem() const { return m_problem; }
    // After a Take refused by a lock file that no running program holds but that this program
    // cannot take over: what makes it stale ("it is a folder, not a lock file"; "process 999999
    // on ws-4, which made it, no longer runs"); empty otherwise.
    QString Stale() const { return m_stale; }
    // Then why it cannot be taken over ("it belongs to the user nobody and cannot be written:
    // Permission denied"; "a folder is never removed: it may hold files").
    QString StaleKeptBecause() const { return m_staleKept; }
    // The lock file's path (empty before Take).
    QString Path() const { return m_path; }

private:
    enum class Verdict { kRunning, kStale };
    // How long a start waits for another start that is taking over a stale lock (it holds the
    // take-over guard for moments only), milliseconds.
    static constexpr int kGuardWaitMs = 5000;
    // Looks at the lock while holding the guard: each removes a stale lock and takes it again.
    static constexpr int kLooksUnderGuard = 3;

    // Reads the holder that `lock`'s file names and judges whether a program may hold it; sets
    // m_holder and, for a stale lock, m_stale (and m_takenOverFrom for another machine's).
    Verdict Judge(QLockFile &lock);
    bool Took(std::unique_ptr<QLockFile> lock);
    bool Refused(QLockFile::LockError error);

    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    QString m_holder;
    QString m_takenOverFrom;
    QString m_problem;
    QString m_stale;
    QString m_staleKept;
};

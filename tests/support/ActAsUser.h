#pragma once

#include <QFile>
#include <QString>
#include <pwd.h>
#include <unistd.h>

// An ordinary user for tests that run as root (as the test script runs them): root may write
// any file, so what a file of another user keeps from the user shows only to an ordinary one.
// While the object lives, the test program's effective user and group are those of `name`
// ("daemon"); root's again once it ends. Active() is false when the program does not run as
// root or the user does not exist.
class ActAsUser
{
public:
    explicit ActAsUser(const char *name)
    {
        const passwd *user = ::getpwnam(name);
        if (!user || ::geteuid() != 0 || ::setegid(user->pw_gid) != 0)
            return;
        m_active = ::seteuid(user->pw_uid) == 0;
        if (!m_active)
            (void)::setegid(0);
    }
    ~ActAsUser()
    {
        if (m_active) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    ActAsUser(const ActAsUser &) = delete;
    ActAsUser &operator=(const ActAsUser &) = delete;

    bool Active() const { return m_active; }

private:
    bool m_active = false;
};

// Gives the file or folder at `path` to the user `name` and that user's group; false when that
// cannot be done (no such user, not root).
inline bool GiveToUser(const QString &path, const char *name)
{
    const passwd *user = ::getpwnam(name);
    return user && ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

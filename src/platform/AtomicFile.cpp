#include "platform/AtomicFile.h"

#include "platform/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

// The system's reason for a failed write; never the bare "Unknown error" that a save file can
// be left with: then the system's own error of the failed call (`code`, errno right after it)
// names the cause ("No space left on device").
QString Reason(const QFileDevice &file, int code)
{
    const QString reason = file.errorString();
    if (!reason.isEmpty() && reason != QLatin1String("Unknown error"))
        return reason;
    if (code != 0)
        return QString::fromLocal8Bit(std::strerror(code));
    return QStringLiteral("the disk refused the write (it may be full, read-only or "
                          "unavailable)");
}

// The file each own file's link led to when it was accepted (canonical paths), by the link's
// absolute path.
QHash<QString, QString> &AcceptedTargets()
{
    static QHash<QString, QString> targets;
    return targets;
}

// Where the link at `path` points, as the user would look it up.
QString LinkTarget(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).symLinkTarget());
}

} // namespace

QString PlaceNotWritable(const QString &path)
{
    const QString entry = NonRegularEntryKind(path);
    if (entry.isEmpty())
        return QString();
    if (entry != QLatin1String("a link"))
        return QStringLiteral("it is ") + entry;
    if (!QFileInfo::exists(path))
        return QStringLiteral("it is a link to ") + LinkTarget(path) +
               QStringLiteral(", which leads nowhere");
    const QString target = NonRegularFileKind(path);
    if (target.isEmpty())
        return QString();
    return QStringLiteral("it is a link to ") + LinkTarget(path) + QStringLiteral(", ") + target;
}

void AcceptAsOwnFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        AcceptedTargets().insert(info.absoluteFilePath(), info.canonicalFilePath());
}

QString NotOwnFile(const QString &path)
{
    const QString place = PlaceNotWritable(path);
    if (!place.isEmpty())
        return place;
    const QFileInfo info(path);
    if (!info.isSymLink())
        return QString();
    const QString accepted = AcceptedTargets().value(info.absoluteFilePath());
    if (!accepted.isEmpty() && accepted == info.canonicalFilePath())
        return QString();
    return QStringLiteral("it is a link to ") + LinkTarget(path) +
           QStringLiteral(", which Tarsel did not read as its own file");
}

bool WriteOwnFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString refusal = NotOwnFile(path);
    if (refusal.isEmpty())
        return WriteFileAtomically(path, bytes, error);
    if (error)
        *error = refusal;
    return false;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // Never through a link to a pipe or a device, nor over one: the save would put a file in
    // its place (as root, in the place of /dev/zero).
    if (const QString place = PlaceNotWritable(path); !place.isEmpty()) {
        if (error)
            *error = place;
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so a full disk is found by the write that meets it and named by the system.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = Reason(file, errno);
        return false;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int code = errno;
        if (error)
            *error = Reason(file, code);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        const int code = errno;
        if (error)
            *error = Reason(file, code);
        return false;
    }
    return true;
}

bool ReadWholeFile(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

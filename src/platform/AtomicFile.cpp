#include "platform/AtomicFile.h"

#include <QFile>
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

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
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

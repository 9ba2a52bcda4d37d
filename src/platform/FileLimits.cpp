/*
 * Reads a file whole under limits of size and lines, and refuses anything that is not a regular
 * file before it can block or run on for ever. ReadFileWithin first looks at the path with stat,
 * then OpenRegularFile opens it without blocking and checks the opened descriptor with fstat, so a
 * pipe swapped in between the two is still caught. Reading stops one byte past the size limit, and
 * lines are counted with the same bound. Every refusal is a clause without the file's name, built
 * from KindOfMode, SizeText and the system's errno text.
 */
#include "platform/FileLimits.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file of the system's `mode` is when it is no regular file; empty for one.
QString KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("an entry of an unknown kind");
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A limit as a person reads it: "16 MiB", "64 KiB", else the bytes.
QString SizeText(qint64 bytes)
{
    // Examples: 16777216 gives "16 MiB", 65536 gives "64 KiB", and 1000 or 0 gives "1000 bytes" or
    // "0 bytes".
    if (bytes > 0 && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes > 0 && bytes % (qint64(1) << 10) == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString TooLargeText(const FileLimits &limits)
{
    return QStringLiteral("the file is larger than %1, far larger than %2 can be")
        .arg(SizeText(limits.maxBytes), QLatin1String(limits.kind));
}

} // namespace

FileReadResult OpenRegularFile(const QString &path, QFile &file, QString &error)
{
    // O_NONBLOCK makes opening a named pipe return at once instead of waiting for a writer;
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = SystemReason(errno);
        return FileReadResult::kUnreadable;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        error = SystemReason(errno);
        ::close(fd);
        return FileReadResult::kUnreadable;
    }
    // fstat looks at the descriptor actually opened, not at the name, so an entry replaced since
    // NonRegularFileKind looked at it is still judged correctly.
    const QString kind = KindOfMode(status.st_mode);
    if (!kind.isEmpty()) {
        error = NotAFileText(kind);
        ::close(fd);
        return FileReadResult::kNotAFile;
    }
    // A regular file's reads never wait, whatever the flag says; it is cleared all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle, once the open succeeds the QFile owns fd and closes it when the QFile
    // closes.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return FileReadResult::kUnreadable;
    }
    return FileReadResult::kRead;
}

FileReadResult ReadFileWithin(const QString &path, const FileLimits &limits, QByteArray &bytes,
                              QString &error)
{
    QFile file(path);
    // A resource path such as ":/..." is not a native path, so it skips the stat and the
    // descriptor checks and is opened through Qt alone.
    if (QFileInfo(path).isNativePath()) {
        // This stat refuses a pipe or device without opening it at all; OpenRegularFile checks
        // again after the open.
        const QString kind = NonRegularFileKind(path);
        if (!kind.isEmpty()) {
            error = NotAFileText(kind);
            return FileReadResult::kNotAFile;
        }
        const FileReadResult opened = OpenRegularFile(path, file, error);
        if (opened != FileReadResult::kRead)
            return opened;
    } else if (!file.open(QIODevice::ReadOnly)) { // the program's own resources
        error = file.errorString();
        return FileReadResult::kUnreadable;
    }
    // The size of the file opened, not of whatever the name pointed at a moment before.
    if (file.size() > limits.maxBytes) {
        error = TooLargeText(limits);
        return FileReadResult::kTooLarge;
    }
    // Read into a buffer of the size the file gives, and one byte more: that byte tells a file
    // that grew. The buffer grows only up to one byte over the limit.
    QByteArray read(qsizetype(std::min(file.size(), limits.maxBytes) + 1), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == read.size()) {
            if (got > limits.maxBytes)
                break;
            // The buffer doubles for a file that grew, but never past maxBytes + 1. Example: with
            // a limit of 1 MiB, a 100-byte file first gets a 101-byte buffer; if it grew to 200
            // bytes, the buffer becomes 202 bytes.
            read.resize(qsizetype(std::min(got * 2, limits.maxBytes + 1)));
        }
        const qint64 now = file.read(read.data() + got, read.size() - got);
        if (now < 0) {
            error = file.errorString();
            return FileReadResult::kUnreadable;
        }
        // A read of 0 bytes means the end of the file.
        if (now == 0)
            break;
        got += now;
    }
    read.resize(qsizetype(got));
    // This catches a file that grew past the limit after its size was checked.
    if (read.size() > limits.maxBytes) {
        error = TooLargeText(limits);
        return FileReadResult::kTooLarge;
    }
    // A maxLines of 0 marks a binary file, whose lines are never counted.
    if (limits.maxLines > 0 && CountLines(read, limits.maxLines) > limits.maxLines) {
        error = QStringLiteral("the file has more than %1 lines, far more than %2 has")
                    .arg(limits.maxLines)
                    .arg(QLatin1String(limits.kind));
        return FileReadResult::kTooLarge;
    }
    // `bytes` is assigned only here, so on every refusal the caller's array keeps what it held.
    bytes = std::move(read);
    return FileReadResult::kRead;
}

QString NonRegularFileKind(const QString &path)
{
    struct stat status = {};
    // stat follows links. A failure gives an empty answer, so the later open reports the system's
    // reason.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return KindOfMode(status.st_mode);
}

QString NonRegularEntryKind(const QString &path, bool *missing)
{
    struct stat status = {};
    // errno is read only when lstat failed. ENOENT alone sets `missing`; a failure such as EACCES
    // returns empty with `missing` false.
    const bool found = ::lstat(QFile::encodeName(path).constData(), &status) == 0;
    if (missing)
        *missing = !found && errno == ENOENT;
    if (!found)
        return QString();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a link");
    return KindOfMode(status.st_mode);
}

qint64 NamesOfFile(const QString &path)
{
    struct stat status = {};
    // lstat does not follow a symbolic link, and a link is not S_ISREG, so a link gives 0.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return qint64(status.st_nlink);
}

QString SecondNameText(qint64 names)
{
    return QStringLiteral("it is a hard link, one of %1 names of the same file").arg(names);
}

QString NotAFileText(const QString &kind)
{
    return QStringLiteral("it is %1, not an ordinary file").arg(kind);
}

qint64 CountLines(const QByteArray &bytes, qint64 limit)
{
    qint64 lines = 0;
    const qsizetype n = bytes.size();
    // The loop stops once lines exceeds limit, so the work is bounded and the count can reach
    // limit + 1 plus a possible unended last line.
    for (qsizetype i = 0; i < n && lines <= limit; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            // For CR LF, the LF is skipped, so the pair ends one line, not two.
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
        }
    }
    // Examples: "a\nb" gives 1 + 1 = 2, "a\n" gives 1, "" gives 0, and "a\r\n\r\n" gives 2.
    const bool openLast = n > 0 && bytes[n - 1] != '\r' && bytes[n - 1] != '\n';
    return lines + (openLast ? 1 : 0);
}

#include "platform/FileLimits.h"

#include <QFile>
#include <algorithm>

namespace {

// A limit as a person reads it: "16 MiB", "64 KiB", else the bytes.
QString SizeText(qint64 bytes)
{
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

FileReadResult ReadFileWithin(const QString &path, const FileLimits &limits, QByteArray &bytes,
                              QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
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
            read.resize(qsizetype(std::min(got * 2, limits.maxBytes + 1)));
        }
        const qint64 now = file.read(read.data() + got, read.size() - got);
        if (now < 0) {
            error = file.errorString();
            return FileReadResult::kUnreadable;
        }
        if (now == 0)
            break;
        got += now;
    }
    read.resize(qsizetype(got));
    if (read.size() > limits.maxBytes) {
        error = TooLargeText(limits);
        return FileReadResult::kTooLarge;
    }
    if (limits.maxLines > 0 && CountLines(read, limits.maxLines) > limits.maxLines) {
        error = QStringLiteral("the file has more than %1 lines, far more than %2 has")
                    .arg(limits.maxLines)
                    .arg(QLatin1String(limits.kind));
        return FileReadResult::kTooLarge;
    }
    bytes = std::move(read);
    return FileReadResult::kRead;
}

qint64 CountLines(const QByteArray &bytes, qint64 limit)
{
    qint64 lines = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n && lines <= limit; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
        }
    }
    const bool openLast = n > 0 && bytes[n - 1] != '\r' && bytes[n - 1] != '\n';
    return lines + (openLast ? 1 : 0);
}

#pragma once
// The memory a piece of work takes at its peak, as the system counts it: the growth of the
// process's peak resident size over what the process held just before. Linux only: writing "5"
// to /proc/self/clear_refs starts the peak afresh. The allocator first hands back the memory it
// keeps free, so the work cannot hide its peak in pages freed by earlier tests.

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <functional>
#include <malloc.h>

namespace peak_memory {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes; -1 when it cannot be read.
inline qint64 StatusBytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace peak_memory

// The growth of the peak resident size while `work` runs, bytes; -1 when the system does not
// let the peak be measured.
inline qint64 PeakMemoryGrowth(const std::function<void()> &work)
{
    // glibc raises its threshold for mapping a large block by itself each time a larger mapped
    // block is freed, so what earlier tests of the process freed would decide whether the
    // work's large buffers are mapped alone (grown in place) or cut from the heap (copied when
    // they grow, or laid in holes earlier tests left). Fixed at glibc's own default, the work's
    // peak is the same whatever ran before it.
    constexpr int kDefaultThresholdBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kDefaultThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kDefaultThresholdBytes);
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const qint64 before = peak_memory::StatusBytes("VmRSS:");
    work();
    const qint64 peak = peak_memory::StatusBytes("VmHWM:");
    if (before < 0 || peak < 0)
        return -1;
    return peak - before;
}

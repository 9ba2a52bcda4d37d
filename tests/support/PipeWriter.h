#pragma once

// A writer for a named pipe that serves it only if somebody opens it for reading: a reader that
// opened it then reads a patient-like line and its test fails on what it finds, instead of
// waiting for ever for a writer.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

class PipeWriter
{
public:
    explicit PipeWriter(const QString &path)
        : m_path(QFile::encodeName(path)), m_thread([this] { Serve(); })
    {
    }
    ~PipeWriter() { Stop(); }
    PipeWriter(const PipeWriter &) = delete;
    PipeWriter &operator=(const PipeWriter &) = delete;

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether a reader opened the pipe (and was served its line).
    bool Served() const { return m_served; }

private:
    void Serve()
    {
        while (!m_stop) {
            // Without a reader this open fails at once (ENXIO) instead of waiting.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                const char line[] = "VekPatient pipe\n";
                m_served = ::write(fd, line, sizeof line - 1) > 0;
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_served = false;
    std::thread m_thread;
};

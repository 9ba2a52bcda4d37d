#pragma once

// Caps the size of every file this process writes while it lives, as a disk that fills does:
// a write past the cap fails with the system's "File too large" instead of ending the process.
// With Signal::AsTheProgramLeftIt the kernel's signal at the cap is left to whatever the code
// under test made of it (by default it ends the process, as `ulimit -f` does to a program).

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    enum class Signal { Ignored, AsTheProgramLeftIt };

    explicit FileSizeLimit(rlim_t bytes, Signal signal = Signal::Ignored)
        : m_ignore(signal == Signal::Ignored)
    {
        if (m_ignore)
            m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_set = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        if (m_ignore)
            std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool Set() const { return m_set; }

private:
    bool m_ignore = true;
    rlimit m_previous{};
    bool m_set = false;
    void (*m_handler)(int) = SIG_DFL;
};

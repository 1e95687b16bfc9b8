// Faults a test can bring about without root: a full disk, a call that never returns.
#pragma once

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Lowers the largest file this process may write, so a write fails even for root; the
// signal is ignored, so the write returns a short count and then EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// Runs f in a child process that is killed when it blocks or eats the memory, so a fault
// shows as a failed test rather than a hung one. True when f returned true in time.
template <typename F>
bool finishesInChild(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);
#ifndef __SANITIZE_ADDRESS__ // the sanitizer maps far more than this up front
        const rlim_t gibibyte = rlim_t(1) << 30;
        rlimit memory{gibibyte, gibibyte};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

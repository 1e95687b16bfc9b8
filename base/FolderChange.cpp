/*
 * Wraps the system calls that change folders and data files. Calls that add, remove or rename an
 * entry notify PathResolver before they act, whether or not they then succeed; write and truncate
 * leave the folder's names alone and skip that.
 */
#include "base/FolderChange.h"

#include "base/PathResolver.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<FolderChange::Watcher> watcher{nullptr};

// Runs one call between the watcher's two notes; errno stays as the call left it.
template <typename F>
auto watched(FolderChange::Call call, F f)
{
    // Read once, so both notes go to the same watcher even if setWatcher runs in between.
    const FolderChange::Watcher w = watcher.load(std::memory_order_relaxed);
    if (w)
        w(call, false);
    const auto result = f();
    if (w) {
        const int error = errno;
        w(call, true);
        errno = error;
    }
    return result;
}

} // namespace

void FolderChange::setWatcher(Watcher w)
{
    watcher.store(w);
}

int FolderChange::createNew(const char *path, int flags, mode_t mode)
{
    PathResolver::noteChange();
    return watched(Call::CreateNew, [&] {
        int fd;
        // Retried inside one pair of notes, so an interrupted open still counts as one call.
        do {
            fd = ::open(path, flags | O_CREAT | O_EXCL, mode);
        } while (fd < 0 && errno == EINTR);
        return fd;
    });
}

int FolderChange::rename(const char *from, const char *to)
{
    PathResolver::noteChange();
    return watched(Call::Rename, [&] { return ::rename(from, to); });
}

int FolderChange::unlink(const char *path)
{
    PathResolver::noteChange();
    return watched(Call::Unlink, [&] { return ::unlink(path); });
}

int FolderChange::rmdir(const char *path)
{
    PathResolver::noteChange();
    return watched(Call::Rmdir, [&] { return ::rmdir(path); });
}

int FolderChange::mkdir(const char *path, mode_t mode)
{
    PathResolver::noteChange();
    return watched(Call::Mkdir, [&] { return ::mkdir(path, mode); });
}

ssize_t FolderChange::write(int fd, const void *data, size_t size)
{
    // May write fewer bytes than size or fail with EINTR; going on is left to the caller.
    return watched(Call::Write, [&] { return ::write(fd, data, size); });
}

int FolderChange::truncate(int fd, off_t length)
{
    return watched(Call::Truncate, [&] { return ::ftruncate(fd, length); });
}

#include "base/FolderWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace folderwatch {
namespace {

constexpr uint32_t kReported = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                               | IN_MOVE_SELF | IN_ONLYDIR;

// One instance for the process, made when the first folder is watched.
int instance()
{
    static const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return fd;
}

std::vector<int> g_dropped; // watches stopped whose reports may still be queued

bool dropped(int watch)
{
    for (int w : g_dropped) {
        if (w == watch)
            return true;
    }
    return false;
}

void forgetDropped(int watch)
{
    g_dropped.erase(std::remove(g_dropped.begin(), g_dropped.end(), watch), g_dropped.end());
}

} // namespace

bool reportsEveryChange(const QByteArray &folder)
{
    struct statfs fs;
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    // Local file systems only: over NFS, SMB or FUSE another computer's changes go unreported.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

int watch(const QByteArray &folder)
{
    if (instance() < 0 || !reportsEveryChange(folder))
        return -1;
    const int w = ::inotify_add_watch(instance(), folder.constData(), kReported);
    if (w >= 0)
        forgetDropped(w); // the kernel may give a stopped watch's number again
    return w;
}

void unwatch(int watch)
{
    if (watch < 0 || instance() < 0)
        return;
    ::inotify_rm_watch(instance(), watch);
    g_dropped.push_back(watch);
}

void drain(const std::function<void(const Event &)> &f)
{
    if (instance() < 0)
        return;
    alignas(struct inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(instance(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const struct inotify_event *>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                f(Event{-1, Event::Kind::Lost, ""});
                continue;
            }
            if (e->mask & IN_IGNORED) {
                // The watch is gone (stopped, or its folder removed): nothing more comes for it.
                const bool ours = !dropped(e->wd);
                forgetDropped(e->wd);
                if (ours)
                    f(Event{e->wd, Event::Kind::Lost, ""});
                continue;
            }
            if (dropped(e->wd))
                continue;
            const char *name = e->len > 0 ? e->name : "";
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                f(Event{e->wd, Event::Kind::Lost, ""});
            else if (e->mask & (IN_CREATE | IN_MOVED_TO))
                f(Event{e->wd, Event::Kind::Appeared, name});
            else if (e->mask & (IN_DELETE | IN_MOVED_FROM))
                f(Event{e->wd, Event::Kind::Went, name});
        }
    }
}

} // namespace folderwatch

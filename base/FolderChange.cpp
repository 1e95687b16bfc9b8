#include "FolderChange.h"

#include "PathResolver.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int FolderChange::createNew(const char *path, int flags, mode_t mode)
{
    PathResolver::noteChange();
    int fd;
    do {
        fd = ::open(path, flags | O_CREAT | O_EXCL, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FolderChange::rename(const char *from, const char *to)
{
    PathResolver::noteChange();
    return ::rename(from, to);
}

int FolderChange::unlink(const char *path)
{
    PathResolver::noteChange();
    return ::unlink(path);
}

int FolderChange::rmdir(const char *path)
{
    PathResolver::noteChange();
    return ::rmdir(path);
}

int FolderChange::mkdir(const char *path, mode_t mode)
{
    PathResolver::noteChange();
    return ::mkdir(path, mode);
}

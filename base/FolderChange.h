// Every change the program makes to a folder of the catalogue (a file made, renamed or
// removed, a folder made) is made through here, and so is every write into a data file. Each
// call first tells the name look-ups that what read runs listed is out of date, so a new write
// path cannot forget to.
#pragma once

#include <sys/types.h>

class FolderChange {
public:
    // Each returns what the system call returns and leaves errno as the call set it.
    // open() with O_CREAT | O_EXCL added to the flags given.
    static int createNew(const char *path, int flags, mode_t mode);
    static int rename(const char *from, const char *to);
    static int unlink(const char *path);
    static int mkdir(const char *path, mode_t mode);
    static int rmdir(const char *path); // an empty folder only
    // One write(2) into a data file, and a file cut back to a length.
    static ssize_t write(int fd, const void *data, size_t size);
    static int truncate(int fd, off_t length);

    // Told just before (done false) and just after (done true) each of the calls above; none
    // by default. The crash tests count the calls with it and end the process at one of them.
    enum class Call { CreateNew, Rename, Unlink, Mkdir, Rmdir, Write, Truncate };
    using Watcher = void (*)(Call call, bool done);
    static void setWatcher(Watcher watcher);
};

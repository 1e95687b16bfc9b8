// What appeared in and went from a folder since it was watched, as the kernel reports it
// (inotify). A listing brought up to date from these reports is as good as a new one, with no
// time stamps to trust; only folders on local file systems are watched, since a change made
// over the network by another computer is never reported. Not safe to call from two threads
// at once: the resolver calls it under its lock.
#pragma once

#include <QByteArray>

#include <functional>

namespace folderwatch {

struct Event {
    enum class Kind {
        Appeared, // a name was made or moved in
        Went,     // a name was removed or moved out
        Lost,     // the folder itself went, or the kernel dropped reports: what was kept is stale
    };
    int watch; // as watch() gave it; -1 with Lost: every watch
    Kind kind;
    const char *name; // the entry's native name; empty for Lost
};

// Starts watching folder (native path); -1 when it cannot be (not a local file system, no
// watches left). Reports start from here: a listing made after this call and brought up to date
// with every report after it is whole.
// The pool's reading threads have tables of open files of their own: call only from outside a
// pass (readpool::inPass() false).
int watch(const QByteArray &folder);

// Stops a watch; its reports still queued are dropped by drain.
void unwatch(int watch);

// Hands every report queued since the last call to f, in the order the changes were made.
void drain(const std::function<void(const Event &)> &f);

// Whether the file system of folder reports every change to its watches.
bool reportsEveryChange(const QByteArray &folder);

} // namespace folderwatch

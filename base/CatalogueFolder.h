// Which folder a run works on: the one it starts in, or the one the RootDir lines of that
// folder's Options.dat lead to. Decided before anything is read or written, so the catalogue
// that is shown, saved and locked is one and the same.
#pragma once

#include <QString>

namespace cataloguefolder {

struct Choice {
    QString folder;      // where the run works (absolute, clean)
    QString unreachable; // a RootDir that leads to no folder that can be entered, as it was tried
};

// Follows the RootDir lines of start's Options.dat in file order, each from where the one
// before led. folder is empty when no line moves the run; unreachable names the first line that
// leads nowhere (the run must not go on in a folder the user did not mean).
Choice choose(const QString &start);

// Why the run cannot work in folder, or empty when it can: a folder that holds a catalogue
// (a Base.lst or a Disks folder, in any letter case) is opened as it is; an empty folder gets a
// new one; any other folder (the file system's root, a home folder) is not filled with list files.
QString refusal(const QString &folder);

// The boxes, naming the folder.
QString unreachableMessage(const QString &folder);
QString refusedMessage(const QString &folder, const QString &reason);

} // namespace cataloguefolder

// Starting plug-ins: always a program and its argument list, never a shell.
#pragma once

#include <QString>
#include <QStringList>

class Catalogue;
class Launcher;

namespace pluginlaunch {

struct Command {
    QString program;       // absolute, found under Plugins whatever its letter case
    QStringList arguments;
};

// A descriptor command ("conv.exe", "Tools\tool -q", "\"my tool\" -x") as a program under
// Plugins and its own arguments; backslashes become "/". Empty when there is no program.
Command resolve(const Catalogue &catalogue, const QString &command);

// A descriptor entry: the command, then the current disk's name, type and debtor as three
// arguments of their own, exactly as they stand.
bool launchEntry(Launcher &launcher, const Catalogue &catalogue, const QString &command,
                 const QString &disk, const QString &type, const QString &debtor);

// An AutoLaunch record: the command alone.
bool autoLaunch(Launcher &launcher, const Catalogue &catalogue, const QString &command);

// A folder plug-in: Plugins/<item>/run, started when it is a program, otherwise handed to the
// desktop's opener.
bool launchFolderPlugin(Launcher &launcher, const Catalogue &catalogue, const QString &item);

} // namespace pluginlaunch

// Starting plug-ins: always a program and its argument list, never a shell, and only a program
// that lies inside the plug-in folder its descriptor came from.
#pragma once

#include <QString>
#include <QStringList>

class Catalogue;
class Launcher;
struct PluginSource;

namespace pluginlaunch {

struct Command {
    QString program;       // absolute, found under the plug-in folder whatever its letter case
    QStringList arguments;
};

// A descriptor command ("conv.exe", "Tools\tool -q", "\"my tool\" -x") as a program under
// Plugins and its own arguments. Backslashes in the program's path become "/"; the arguments
// are passed as written. Empty when there is no program.
Command resolve(const Catalogue &catalogue, const QString &command);
// The same under another plug-in folder (absolute).
Command resolveIn(const QString &folder, const QString &command);

// Why a plug-in did not start.
enum class Refusal {
    None,
    NoProgram,     // the command names none
    Missing,       // no such file
    Outside,       // `..` or a link leads out of the plug-in folder
    Folder,        // a folder, not a program
    NotExecutable, // a file without the right to run it
    StartFailed,   // the system could not start it
};

struct Outcome {
    Refusal refusal = Refusal::None;
    QString program; // what was (or would have been) started, links resolved where it exists

    bool started() const { return refusal == Refusal::None; }
    explicit operator bool() const { return started(); }
};

// The program's real path (`..` and links resolved) when it is a program file inside folder
// (itself resolved the same way, and when within is given lying inside within); otherwise why not.
Outcome confine(const QString &folder, const QString &program, const QString &within = QString());

// A descriptor entry: the command, then the current disk's name, type and debtor as three
// arguments of their own, exactly as they stand.
Outcome launchEntry(Launcher &launcher, const Catalogue &catalogue, const QString &command, const QString &disk,
                    const QString &type, const QString &debtor);
Outcome launchEntry(Launcher &launcher, const Catalogue &catalogue, const PluginSource &source,
                    const QString &command, const QString &disk, const QString &type, const QString &debtor);

// An AutoLaunch record: the command alone.
Outcome autoLaunch(Launcher &launcher, const Catalogue &catalogue, const QString &command);
Outcome autoLaunch(Launcher &launcher, const Catalogue &catalogue, const PluginSource &source,
                   const QString &command);

// A folder plug-in: Plugins/<item>/run, started when it is a program, otherwise handed to the
// desktop's opener; either way only when it lies inside Plugins.
Outcome launchFolderPlugin(Launcher &launcher, const Catalogue &catalogue, const QString &item);

// The box for a plug-in that did not start, naming its descriptor (or folder) and command.
QString refusalText(const QString &descriptor, const QString &command, const Outcome &outcome);

} // namespace pluginlaunch

/*
 * Turns a plug-in command into a program path and arguments, checks where the program really lies,
 * and starts it through the launcher. Descriptor entries and start-up records go through one
 * common path; folder plug-ins have their own, as they may also be opened as documents. Both
 * resolve first, confine second and launch last, and what is launched is the real path that
 * confine() returned. A refusal travels back in the Outcome and is also written to stderr.
 */
#include "extensions/PluginLaunch.h"

#include "base/Catalogue.h"
#include "base/PathResolver.h"
#include "extensions/PluginDescriptor.h"
#include "ports/Launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace pluginlaunch {
namespace {

QString reasonText(const Outcome &outcome)
{
    switch (outcome.refusal) {
    case Refusal::None: return QString();
    case Refusal::NoProgram: return QStringLiteral("в команде не указана программа");
    case Refusal::Missing: return QStringLiteral("программа не найдена");
    case Refusal::Outside: return QStringLiteral("программа лежит вне папки плагинов, такие не запускаются");
    case Refusal::Folder: return QStringLiteral("это папка, а не программа");
    case Refusal::NotExecutable: return QStringLiteral("файл не помечен как исполняемый");
    case Refusal::StartFailed: return QStringLiteral("система не смогла запустить программу");
    }
    // Reached just for a value outside the enumeration. With no default label above, a compiler
    // can warn when a new refusal lacks its text.
    return QString();
}

// One line for whoever started the program from a terminal; the box is the caller's.
void logRefusal(const QString &what, const Outcome &outcome)
{
    const QByteArray line = QStringLiteral("Kelvaro: plug-in \"%1\" not started (%2): %3\n")
                                .arg(what, outcome.program, reasonText(outcome))
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

// The command's own arguments come first, then extra. Each refusal is logged once, by the call
// that returns it.
Outcome startConfined(Launcher &launcher, const Catalogue &catalogue, const PluginSource &source,
                      const QString &command, const QStringList &extra)
{
    Command c = resolveIn(source.folder, command);
    if (c.program.isEmpty()) {
        const Outcome none{Refusal::NoProgram, QString()};
        logRefusal(command, none);
        return none;
    }
    // A copied catalogue brings a shipped descriptor but not its program: the package's is
    // taken, for a command the package's own descriptor of that name holds.
    if (!source.shippedFolder.isEmpty() && !QFileInfo::exists(c.program)) {
        const Command shipped = resolveIn(source.shippedFolder, command);
        // The nested call gets a source with no shippedFolder, so it cannot recurse again. When
        // the package lacks the program too, control falls through and the refusal names the
        // catalogue's path.
        if (QFileInfo::exists(shipped.program))
            return startConfined(launcher, catalogue, {source.descriptor, source.shippedFolder, QString(), QString()},
                                 command, extra);
    }
    // From here on outcome.program is used instead of c.program, so the path that was checked is
    // the path that is started, not a link that leads to it.
    Outcome outcome = confine(source.folder, c.program, source.within);
    if (outcome && !launcher.startProgram(outcome.program, c.arguments + extra, catalogue.root()))
        outcome.refusal = Refusal::StartFailed;
    if (!outcome)
        logRefusal(command, outcome);
    return outcome;
}

// The source for callers that have a bare command. With shippedFolder empty, such a command is
// looked for in the catalogue's Plugins and nowhere else.
PluginSource catalogueSource(const Catalogue &catalogue)
{
    return {QString(), catalogue.path(kPluginsFolder), catalogue.root(), QString()};
}

} // namespace

Command resolveIn(const QString &folder, const QString &command)
{
    // Splitting comes before the slashes are changed, so the change touches the first part alone:
    // "Tools\tool C:\x" gives the program "Tools/tool" and the argument "C:\x" as written.
    QStringList parts = QProcess::splitCommand(command);
    Command c;
    if (parts.isEmpty() || parts.first().isEmpty())
        return c;
    // Only the program's path is written the Windows way; an argument such as C:\x is data.
    QString program = parts.takeFirst();
    program.replace(u'\\', u'/');
    c.program = PathResolver(folder).resolve(program);
    c.arguments = parts;
    return c;
}

Command resolve(const Catalogue &catalogue, const QString &command)
{
    return resolveIn(catalogue.path(kPluginsFolder), command);
}

Outcome confine(const QString &folder, const QString &program, const QString &within)
{
    const QFileInfo info(program);
    // Empty for a file that does not exist and for a link that leads nowhere, so both count as
    // Missing.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return {Refusal::Missing, program};
    const QString home = QFileInfo(folder).canonicalFilePath();
    // The added "/" matters: without it "/cat/PluginsOld/x" would pass as lying inside
    // "/cat/Plugins".
    if (home.isEmpty() || !real.startsWith(home + u'/'))
        return {Refusal::Outside, real};
    // A catalogue's Plugins that is a link out of the catalogue leads outside just the same.
    if (!within.isEmpty()) {
        const QString top = QFileInfo(within).canonicalFilePath();
        if (top.isEmpty() || !home.startsWith(top + u'/'))
            return {Refusal::Outside, real};
    }
    const QFileInfo target(real);
    // The location tests above must stay ahead of the kind tests. launchFolderPlugin opens what is
    // refused as Folder or NotExecutable, and relies on such a path having been found inside
    // Plugins.
    if (target.isDir())
        return {Refusal::Folder, real};
    if (!target.isFile() || !target.isExecutable())
        return {Refusal::NotExecutable, real};
    return {Refusal::None, real};
}

Outcome launchEntry(Launcher &launcher, const Catalogue &catalogue, const QString &command, const QString &disk,
                    const QString &type, const QString &debtor)
{
    return launchEntry(launcher, catalogue, catalogueSource(catalogue), command, disk, type, debtor);
}

Outcome launchEntry(Launcher &launcher, const Catalogue &catalogue, const PluginSource &source,
                    const QString &command, const QString &disk, const QString &type, const QString &debtor)
{
    return startConfined(launcher, catalogue, source, command, {disk, type, debtor});
}

Outcome autoLaunch(Launcher &launcher, const Catalogue &catalogue, const QString &command)
{
    return autoLaunch(launcher, catalogue, catalogueSource(catalogue), command);
}

Outcome autoLaunch(Launcher &launcher, const Catalogue &catalogue, const PluginSource &source,
                   const QString &command)
{
    return startConfined(launcher, catalogue, source, command, {});
}

Outcome launchFolderPlugin(Launcher &launcher, const Catalogue &catalogue, const QString &item)
{
    const QString folder = catalogue.path(kPluginsFolder);
    // Resolved like a command's program, but without splitting, so an item name with spaces stays
    // whole.
    const QString path = PathResolver(folder).resolve(item + QStringLiteral("/run"));
    Outcome outcome = confine(folder, path, catalogue.root());
    if (outcome.refusal == Refusal::NotExecutable || outcome.refusal == Refusal::Folder) {
        // Not a program: a page, a document or a folder, for the desktop's opener.
        outcome.refusal = launcher.openPath(outcome.program) ? Refusal::None : Refusal::StartFailed;
    } else if (outcome && !launcher.startProgram(outcome.program, {}, catalogue.root())) {
        outcome.refusal = Refusal::StartFailed;
    }
    if (!outcome)
        logRefusal(item, outcome);
    return outcome;
}

QString refusalText(const QString &descriptor, const QString &command, const Outcome &outcome)
{
    // One arg() call with all three values replaces the markers in a single pass, so a "%1" or
    // "%2" inside a command is shown as it stands.
    return QStringLiteral("Плагин «%1» не запущен: %2.\nКоманда: %3")
        .arg(descriptor, reasonText(outcome), command);
}

} // namespace pluginlaunch

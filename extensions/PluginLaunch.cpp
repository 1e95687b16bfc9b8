#include "PluginLaunch.h"

#include "Catalogue.h"
#include "Launcher.h"
#include "PluginDescriptor.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace pluginlaunch {
namespace {

// A plug-in that does not start changes nothing on screen; one line says why.
void reportFailure(const QString &what, const QString &path)
{
    const QFileInfo info(path);
    QString reason;
    if (path.isEmpty())
        reason = QStringLiteral("no program named");
    else if (!info.exists())
        reason = QStringLiteral("no such file");
    else if (info.isDir())
        reason = QStringLiteral("is a folder");
    else if (!info.isExecutable())
        reason = QStringLiteral("not executable");
    else
        reason = QStringLiteral("the system could not start it");
    const QByteArray line = QStringLiteral("Kelvaro: plug-in \"%1\" not started (%2): %3\n")
                                .arg(what, path, reason)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

bool start(Launcher &launcher, const Catalogue &catalogue, const QString &what, const Command &c)
{
    if (c.program.isEmpty() || !launcher.startProgram(c.program, c.arguments, catalogue.root())) {
        reportFailure(what, c.program);
        return false;
    }
    return true;
}

} // namespace

Command resolve(const Catalogue &catalogue, const QString &command)
{
    QString text = command;
    text.replace(u'\\', u'/');
    QStringList parts = QProcess::splitCommand(text);
    Command c;
    if (parts.isEmpty() || parts.first().isEmpty())
        return c;
    c.program = catalogue.path(kPluginsFolder + u'/' + parts.takeFirst());
    c.arguments = parts;
    return c;
}

bool launchEntry(Launcher &launcher, const Catalogue &catalogue, const QString &command,
                 const QString &disk, const QString &type, const QString &debtor)
{
    Command c = resolve(catalogue, command);
    c.arguments << disk << type << debtor;
    return start(launcher, catalogue, command, c);
}

bool autoLaunch(Launcher &launcher, const Catalogue &catalogue, const QString &command)
{
    return start(launcher, catalogue, command, resolve(catalogue, command));
}

bool launchFolderPlugin(Launcher &launcher, const Catalogue &catalogue, const QString &item)
{
    const QString path = catalogue.path(kPluginsFolder + u'/' + item + QStringLiteral("/run"));
    const QFileInfo run(path);
    if (run.isFile() && run.isExecutable())
        return start(launcher, catalogue, item, Command{path, {}});
    if (!run.exists() || !launcher.openPath(path)) {
        reportFailure(item, path);
        return false;
    }
    return true;
}

} // namespace pluginlaunch

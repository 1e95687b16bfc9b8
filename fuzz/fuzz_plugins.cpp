// Plug-in descriptors: any file is walked to its end without harm; the current disk's name,
// type and debtor reach a plug-in as three arguments of their own, whatever they hold, and the
// program started is one under Plugins.
#include "Catalogue.h"
#include "FuzzCheck.h"
#include "Launcher.h"
#include "PluginDescriptor.h"
#include "PluginLaunch.h"
#include "TextFile.h"

#include <QDir>
#include <QUrl>
#include <QTemporaryDir>


namespace {

struct Recorder : Launcher {
    bool startProgram(const QString &program, const QStringList &arguments, const QString &) override
    {
        this->program = program;
        this->arguments = arguments;
        return true;
    }
    bool openPath(const QString &) override { return false; }
    bool openUrl(const QUrl &) override { return false; }
    QString program;
    QStringList arguments;
};

QString root()
{
    static QTemporaryDir dir;
    QDir(dir.path()).mkpath(kPluginsFolder);
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = root();
    static const Catalogue catalogue(folder);

    const auto [descriptor, values] = fuzz::halves(fuzz::bytes(data, size));
    const QStringList lines = textfile::parseLines(descriptor);
    const PluginDescriptor d = LoadPluginDescriptor(lines);
    if (lines.value(0) != kPluginMarker)
        FUZZ_CHECK(d.entries.isEmpty() && d.autoLaunches.isEmpty() && d.name.isEmpty());
    FUZZ_CHECK(2 * d.entries.size() + d.autoLaunches.size() <= lines.size());

    const QStringList given = textfile::parseLines(values);
    const QString disk = given.value(0), type = given.value(1), debtor = given.value(2);
    const QString plugins = folder + u'/' + kPluginsFolder + u'/';
    QStringList commands = d.autoLaunches;
    for (const PluginEntry &e : d.entries)
        commands.append(e.command);
    for (const QString &command : std::as_const(commands)) {
        const pluginlaunch::Command c = pluginlaunch::resolve(catalogue, command);
        if (c.program.isEmpty())
            continue; // nothing to start: the launch only says so
        FUZZ_CHECK(c.program.startsWith(plugins));
        Recorder launcher;
        FUZZ_CHECK(pluginlaunch::launchEntry(launcher, catalogue, command, disk, type, debtor));
        FUZZ_CHECK(launcher.program == c.program);
        FUZZ_CHECK(launcher.arguments.size() == c.arguments.size() + 3);
        FUZZ_CHECK(launcher.arguments.mid(c.arguments.size()) == (QStringList{disk, type, debtor}));
    }
    return 0;
}

// Plug-in descriptors: any file is walked to its end without harm; the current disk's name,
// type and debtor reach a plug-in as three arguments of their own, whatever they hold, and the
// program started is one that lies inside Plugins once `..` and links are resolved.
#include "base/Catalogue.h"
#include "base/TextFile.h"
#include "extensions/PluginDescriptor.h"
#include "extensions/PluginLaunch.h"
#include "fuzz/FuzzCheck.h"
#include "ports/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void writeProgram(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// Plugins with a program, a folder, a link to the program and one to a program beside
// Plugins, which must never be started.
QString root()
{
    static QTemporaryDir dir;
    const QDir top(dir.path());
    top.mkpath(kPluginsFolder + QStringLiteral("/Tools"));
    writeProgram(top.filePath(kPluginsFolder + QStringLiteral("/Tools/tool")));
    writeProgram(top.filePath(QStringLiteral("outside")));
    QFile::link(top.filePath(QStringLiteral("outside")), top.filePath(kPluginsFolder + QStringLiteral("/out")));
    QFile::link(top.filePath(kPluginsFolder + QStringLiteral("/Tools/tool")),
                top.filePath(kPluginsFolder + QStringLiteral("/in")));
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = root();
    static const Catalogue catalogue(folder);

    const auto [descriptor, values] = fuzz::halves(fuzz::bytes(data, size));
    const QStringList lines = textfile::parseLines(descriptor);
    const PluginDescriptor d = readPluginDescriptor(lines);
    if (lines.value(0) != kPluginMarker)
        FUZZ_CHECK(d.entries.isEmpty() && d.autoLaunches.isEmpty() && d.name.isEmpty());
    FUZZ_CHECK(2 * d.entries.size() + d.autoLaunches.size() <= lines.size());

    const QStringList given = textfile::parseLines(values);
    const QString disk = given.value(0), type = given.value(1), debtor = given.value(2);
    static const QString plugins = QFileInfo(folder + u'/' + kPluginsFolder).canonicalFilePath() + u'/';
    QStringList commands = d.autoLaunches;
    for (const PluginEntry &e : d.entries)
        commands.append(e.command);
    for (const QString &command : std::as_const(commands)) {
        const pluginlaunch::Command c = pluginlaunch::resolve(catalogue, command);
        Recorder launcher;
        const pluginlaunch::Outcome outcome =
            pluginlaunch::launchEntry(launcher, catalogue, command, disk, type, debtor);
        // Where the named program really is, `..` and links resolved.
        const QFileInfo named(c.program);
        const QString real = c.program.isEmpty() ? QString() : named.canonicalFilePath();
        const bool inside = !real.isEmpty() && real.startsWith(plugins) && QFileInfo(real).isFile()
                            && QFileInfo(real).isExecutable();
        FUZZ_CHECK(bool(outcome) == inside);
        if (!inside) {
            FUZZ_CHECK(launcher.program.isEmpty()); // nothing ran
            continue;
        }
        FUZZ_CHECK(launcher.program == real);
        FUZZ_CHECK(QFileInfo(launcher.program).canonicalFilePath() == launcher.program);
        FUZZ_CHECK(launcher.program.startsWith(plugins));
        FUZZ_CHECK(launcher.arguments.size() == c.arguments.size() + 3);
        FUZZ_CHECK(launcher.arguments.mid(c.arguments.size()) == (QStringList{disk, type, debtor}));
    }
    return 0;
}

/*
 * Turns descriptor text into menu entries and start-up commands, and merges what the catalogue and
 * the package hold into one scan. The line walker does the parsing; the two file readers fetch
 * lines and hand them to it, and the scan calls them for the names it lists. Every entry and start
 * leaves the scan stamped with a source, which later decides the folder its program must lie in.
 * Catalogue descriptors go in before the package's, then the folder items. Nothing is remembered
 * between calls.
 */
#include "extensions/PluginDescriptor.h"

#include "base/Catalogue.h"
#include "base/TextFile.h"

#include <QDir>

#include <algorithm>
#include <functional>

PluginDescriptor readPluginDescriptor(const QStringList &lines)
{
    PluginDescriptor d;
    if (lines.isEmpty() || lines.first() != kPluginMarker)
        return d;

    qsizetype next = 1;
    QString current = lines.first();
    // Looks at the next index, not at the current line, so the loop still tries the keywords on
    // the last line before it ends.
    const auto atEnd = [&] { return next >= lines.size(); };
    // The index moves on even past the end. With "DiskMenu" as the last of 3 lines, next is 3,
    // caption and command both read empty, and next ends at 5, which atEnd still treats as the
    // end.
    const auto readLine = [&] {
        current = atEnd() ? QString() : lines.at(next);
        ++next;
        return current;
    };
    const auto entry = [&](PluginPlace place) {
        PluginEntry e;
        e.place = place;
        e.caption = readLine();
        e.command = readLine();
        d.entries.append(e);
    };

    // The tests must not become an else-if chain. For "DiskContext", "Copy", "Plugins", "Tools",
    // "t.exe" the first entry takes "Plugins" as its command, the next test then matches that same
    // line, and "Tools" with "t.exe" becomes a second entry.
    while (current != QLatin1String("End") && !atEnd()) {
        readLine();
        // One test after the other, each against the line current by then.
        if (current == QLatin1String("DiskContext"))
            entry(PluginPlace::DiskContext);
        if (current == QLatin1String("Plugins"))
            entry(PluginPlace::Plugins);
        if (current == QLatin1String("Main"))
            entry(PluginPlace::Main);
        if (current == QLatin1String("DiskMenu"))
            entry(PluginPlace::DiskMenu);
        if (current == QLatin1String("WindowMenu"))
            entry(PluginPlace::WindowMenu);
        if (current == QLatin1String("OptionsMenu"))
            entry(PluginPlace::OptionsMenu);
        // Besides being queued, the command replaces that of the entry read last. An entry with
        // "a.exe" followed by AutoLaunch and "b.exe" ends up as a menu item for "b.exe".
        if (current == QLatin1String("AutoLaunch")) {
            const QString command = readLine();
            d.autoLaunches.append(command);
            if (!d.entries.isEmpty())
                d.entries.last().command = command;
        }
        if (current == QLatin1String("Name"))
            d.name = readLine();
    }
    return d;
}

PluginDescriptor readPluginDescriptor(const Catalogue &catalogue, const QString &fileName)
{
    const std::optional<QStringList> lines =
        textfile::readLines(catalogue.path(kPluginsFolder + u'/' + fileName));
    return lines ? readPluginDescriptor(*lines) : PluginDescriptor();
}

PluginDescriptor readPluginDescriptorIn(const QString &folder, const QString &fileName)
{
    const std::optional<QStringList> lines = textfile::readLines(QDir(folder).filePath(fileName));
    return lines ? readPluginDescriptor(*lines) : PluginDescriptor();
}

namespace {

QStringList descriptorNames(const QDir &folder)
{
    // QDir matches name filters without regard to letter case unless told otherwise, which is what
    // finds "X.KVP" as well.
    QStringList names = folder.entryList({QStringLiteral("*.kvp")},
                                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                         QDir::Name);
    names.removeIf([](const QString &name) { return name.startsWith(u'.'); });
    return names;
}

void take(PluginScan &scan, const PluginDescriptor &d, const PluginSource &source,
          const QStringList &shippedCommands, const QString &shippedFolder)
{
    // The package's folder is granted per command, not per descriptor: a command the catalogue's
    // descriptor holds but its shipped twin does not gets no such fallback. The match is exact,
    // arguments included.
    const auto sourceOf = [&](const QString &command) {
        PluginSource s = source;
        if (shippedCommands.contains(command))
            s.shippedFolder = shippedFolder;
        return s;
    };
    for (PluginEntry e : d.entries) {
        e.source = sourceOf(e.command);
        scan.entries.append(e);
    }
    for (const QString &command : d.autoLaunches)
        scan.autoLaunches.append({command, sourceOf(command)});
}

// Menu commands and start-up commands together, because take() looks up both kinds in this one
// list.
QStringList commandsOf(const PluginDescriptor &d)
{
    QStringList commands = d.autoLaunches;
    for (const PluginEntry &e : d.entries)
        commands.append(e.command);
    return commands;
}

} // namespace

PluginScan scanPlugins(const Catalogue &catalogue, const PluginFlags &flags,
                       const std::function<void()> &betweenEntries)
{
    return scanPlugins(catalogue, flags, QString(), betweenEntries);
}

PluginScan scanPlugins(const Catalogue &catalogue, const PluginFlags &flags, const QString &packagePlugins,
                       const std::function<void()> &betweenEntries)
{
    PluginScan scan;
    if (flags.noPlugins)
        return scan;
    const QDir folder(catalogue.path(kPluginsFolder));
    const bool haveOwn = folder.exists();
    const QDir shipped(packagePlugins);
    // The test for an empty path has to stay: QDir takes an empty path as the current directory,
    // which does exist.
    const bool haveShipped = !packagePlugins.isEmpty() && shipped.exists();
    if (flags.useNewPlugins) {
        const QStringList own = haveOwn ? descriptorNames(folder) : QStringList();
        const QStringList shippedNames = haveShipped ? descriptorNames(shipped) : QStringList();
        // Gives back the package's own spelling, since that is the name its file is opened by;
        // empty means there is no twin.
        const auto shippedNamed = [&](const QString &name) {
            for (const QString &s : shippedNames)
                if (s.compare(name, Qt::CaseInsensitive) == 0)
                    return s;
            return QString();
        };
        for (const QString &name : own) {
            const QString twin = shippedNamed(name);
            const QStringList shippedCommands =
                twin.isEmpty() ? QStringList() : commandsOf(readPluginDescriptorIn(shipped.path(), twin));
            take(scan, readPluginDescriptor(catalogue, name), {name, folder.path(), catalogue.root(), QString()},
                 shippedCommands, shipped.path());
            if (betweenEntries)
                betweenEntries();
        }
        // Shadowing goes by file name alone, whatever the contents: "Tools.kvp" in the catalogue
        // keeps the package's "tools.kvp" out.
        for (const QString &name : shippedNames) {
            const bool shadowed = std::any_of(own.cbegin(), own.cend(), [&](const QString &o) {
                return o.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (shadowed)
                continue;
            // The third field stays empty because the package's folder does not lie in the
            // catalogue; with the catalogue's root there, confine() would refuse each of these
            // programs.
            take(scan, readPluginDescriptorIn(shipped.path(), name), {name, shipped.path(), QString(), QString()},
                 {}, QString());
            if (betweenEntries)
                betweenEntries();
        }
    }
    if (flags.useOldPlugins && haveOwn) {
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QString &name : names) {
            if (name.startsWith(u'.'))
                continue;
            scan.folderItems.append(name);
            if (betweenEntries)
                betweenEntries();
        }
    }
    return scan;
}

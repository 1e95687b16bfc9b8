#include "PluginDescriptor.h"

#include "Catalogue.h"
#include "TextFile.h"

#include <QDir>

#include <functional>

PluginDescriptor LoadPluginDescriptor(const QStringList &lines)
{
    PluginDescriptor d;
    if (lines.isEmpty() || lines.first() != kPluginMarker)
        return d;

    qsizetype next = 1;
    QString current = lines.first();
    const auto atEnd = [&] { return next >= lines.size(); };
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

PluginDescriptor LoadPluginDescriptor(const Catalogue &catalogue, const QString &fileName)
{
    const std::optional<QStringList> lines =
        textfile::readLines(catalogue.path(kPluginsFolder + u'/' + fileName));
    return lines ? LoadPluginDescriptor(*lines) : PluginDescriptor();
}

PluginScan scanPlugins(const Catalogue &catalogue, const PluginFlags &flags,
                       const std::function<void()> &betweenEntries)
{
    PluginScan scan;
    if (flags.noPlugins)
        return scan;
    const QDir folder(catalogue.path(kPluginsFolder));
    if (!folder.exists())
        return scan;
    if (flags.useNewPlugins) {
        const QStringList names = folder.entryList({QStringLiteral("*.kvp")},
                                                   QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                       | QDir::System,
                                                   QDir::Name);
        for (const QString &name : names) {
            if (name.startsWith(u'.'))
                continue;
            PluginDescriptor d = LoadPluginDescriptor(catalogue, name);
            scan.entries.append(d.entries);
            scan.autoLaunches.append(d.autoLaunches);
            if (betweenEntries)
                betweenEntries();
        }
    }
    if (flags.useOldPlugins) {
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

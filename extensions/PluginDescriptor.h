// Plug-in descriptors (Plugins/*.kvp): menu entries for six places, programs started at once.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Catalogue;

inline const QString kPluginsFolder = QStringLiteral("Plugins");
inline const QString kPluginMarker = QStringLiteral("Plugin For Kelvaro");

// Where a descriptor entry goes: the end of the disk list's popup, of "Плагины", of the menu
// bar, of "&Диск", of "&Окно", of "Опции".
enum class PluginPlace { DiskContext, Plugins, Main, DiskMenu, WindowMenu, OptionsMenu };

struct PluginEntry {
    PluginPlace place = PluginPlace::Plugins;
    QString caption;
    QString command; // relative to Plugins, with its own arguments

    bool operator==(const PluginEntry &o) const
    {
        return place == o.place && caption == o.caption && command == o.command;
    }
};

struct PluginDescriptor {
    QList<PluginEntry> entries;   // in the order read
    QStringList autoLaunches;     // commands to start once, in the order read
    QString name;
};

// Walks a descriptor's lines. The keywords are tried in a fixed order against the current
// line, and every value line read becomes the current line, so a value can also act as a
// later keyword or as "End". A line past the end of the file reads as empty. A first line
// other than the marker gives nothing.
PluginDescriptor LoadPluginDescriptor(const QStringList &lines);

// Reads Plugins/<fileName> (code page 1251); an unreadable file gives nothing.
PluginDescriptor LoadPluginDescriptor(const Catalogue &catalogue, const QString &fileName);

// What the start-up makes of the Plugins folder.
struct PluginFlags {
    bool noPlugins = false;     // "-noplugins": no scan at all
    bool useNewPlugins = true;  // descriptors
    bool useOldPlugins = false; // folder plug-ins
};

struct PluginScan {
    QList<PluginEntry> entries;
    QStringList autoLaunches;
    QStringList folderItems; // entry names of Plugins, for "Плагины"
};

// The descriptors (*.kvp, any letter case, in name order), then the folder plug-ins (every
// entry of Plugins in name order); names beginning with "." are skipped. betweenEntries runs
// after each entry, so the splash keeps painting.
PluginScan scanPlugins(const Catalogue &catalogue, const PluginFlags &flags,
                       const std::function<void()> &betweenEntries = {});

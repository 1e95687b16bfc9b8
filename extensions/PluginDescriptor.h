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

// Where a command's program must lie: the Plugins folder its descriptor was read from.
struct PluginSource {
    QString descriptor; // the descriptor's file name, as listed
    QString folder;     // absolute: the catalogue's Plugins or the package's plug-in folder
    // The catalogue's folder, which its Plugins must itself lie in (a copied catalogue's
    // Plugins may be a link to anywhere); empty for the package's folder.
    QString within;
    // The package's plug-in folder, for a command of a catalogue descriptor that a shipped
    // descriptor of the same name holds too: there its program is looked for when the
    // catalogue's Plugins has none (a copied demo brings the descriptor, not the program).
    QString shippedFolder;
};

struct PluginEntry {
    PluginPlace place = PluginPlace::Plugins;
    QString caption;
    QString command; // relative to Plugins, with its own arguments
    PluginSource source = {};

    // The item as the menus show it; where its program is looked for is not part of that.
    bool operator==(const PluginEntry &o) const
    {
        return place == o.place && caption == o.caption && command == o.command;
    }
};

// An AutoLaunch record: its command and where its program must lie.
struct PluginStart {
    QString command;
    PluginSource source = {};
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
PluginDescriptor readPluginDescriptor(const QStringList &lines);

// Reads Plugins/<fileName> (code page 1251); an unreadable file gives nothing.
PluginDescriptor readPluginDescriptor(const Catalogue &catalogue, const QString &fileName);
// Reads <folder>/<fileName>, the same way.
PluginDescriptor readPluginDescriptorIn(const QString &folder, const QString &fileName);

// What the start-up makes of the Plugins folder.
struct PluginFlags {
    bool noPlugins = false;     // "-noplugins": no scan at all
    bool useNewPlugins = true;  // descriptors
    bool useOldPlugins = false; // folder plug-ins
};

struct PluginScan {
    QList<PluginEntry> entries;
    QList<PluginStart> autoLaunches;
    QStringList folderItems; // entry names of Plugins, for "Плагины"
};

// The descriptors (*.kvp, any letter case, in name order), then the folder plug-ins (every
// entry of Plugins in name order); names beginning with "." are skipped. betweenEntries runs
// after each entry, so the splash keeps painting.
PluginScan scanPlugins(const Catalogue &catalogue, const PluginFlags &flags,
                       const std::function<void()> &betweenEntries = {});

// The same, with the descriptors the package ships in packagePlugins read after the
// catalogue's own: one whose name (any letter case) the catalogue's Plugins also holds is
// left out, the catalogue's wins. Folder plug-ins come from the catalogue only.
PluginScan scanPlugins(const Catalogue &catalogue, const PluginFlags &flags, const QString &packagePlugins,
                       const std::function<void()> &betweenEntries = {});

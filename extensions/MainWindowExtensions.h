// What sound themes and plug-ins add to the main window: "Звуковые схемы", the plug-in entries
// of the six places, "Плагины", their launches, and the "Содержимое" placeholders. Works on the
// parts the main window hands out, so the window itself knows nothing of it.
#pragma once

#include "base/DiskRecord.h"
#include "extensions/PluginDescriptor.h"
#include "extensions/PluginLaunch.h"
#include "extensions/SoundTheme.h"
#include "widgets/MainWindowParts.h"

#include <QObject>
#include <QString>

#include <functional>

struct Services;
class EventSoundPlayer;

class MainWindowExtensions : public QObject {
    Q_OBJECT
public:
    // player: the one whose theme the theme items switch; without one (ports of a test) the
    // theme is kept here and only Sound/Theme.dat shows it.
    MainWindowExtensions(const MainWindowParts &parts, Services &services, EventSoundPlayer *player);

    SoundTheme theme() const;

    // Lists Sound into "Звуковые схемы", once a run.
    void loadSoundThemes(const std::function<void()> &betweenEntries = {});
    // The plug-in scans: descriptors, then folder plug-ins; AutoLaunch records start here.
    void loadPlugins(const PluginFlags &flags, const std::function<void()> &betweenEntries = {});

    // Folder plug-in item, theme item, descriptor entry (a command of the catalogue's
    // Plugins, or an entry read from wherever its descriptor lies). A plug-in that does not
    // start says why in a box.
    void launchFolderPlugin(const QString &item);
    void chooseSoundTheme(const QString &theme);
    void runPluginEntry(const QString &command);
    void runPluginEntry(const PluginEntry &entry);

    // The record the information panel was filled from; the main window's selection brings it.
    void showDisk(const QString &name, const DiskRecord &record);
    // The current disk's name, type and debtor as the panel shows them: the name follows the
    // session, the type and debtor stay those of the record last shown until the next one.
    QStringList panelValues() const;

private:
    void reportRefusal(const QString &descriptor, const QString &command, const pluginlaunch::Outcome &outcome);

    MainWindowParts m_parts;
    Services &m_services;
    EventSoundPlayer *m_player;
    SoundTheme m_theme;
    QString m_shownType;
    QString m_shownDebtor;
};

// What sound themes and plug-ins add to the main window: "Звуковые схемы", the plug-in entries
// of the six places, "Плагины", their launches, and the "Содержимое" placeholders. Works on the
// window's menus and panel by their object names, so the window itself knows nothing of it.
#pragma once

#include "extensions/PluginDescriptor.h"
#include "extensions/PluginLaunch.h"
#include "extensions/SoundTheme.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct Services;
class EventSoundPlayer;
class QMainWindow;
class QMenu;

class MainWindowExtensions : public QObject {
    Q_OBJECT
public:
    // player: the one whose theme the theme items switch; without one (ports of a test) the
    // theme is kept here and only Sound/Theme.dat shows it.
    MainWindowExtensions(QMainWindow *mainWindow, Services &services, EventSoundPlayer *player);

    SoundTheme theme() const;

    // Lists Sound into "Звуковые схемы" (N30), once a run.
    void loadSoundThemes(const std::function<void()> &betweenEntries = {});
    // The plug-in scans: descriptors, then folder plug-ins; AutoLaunch records start here.
    void loadPlugins(const PluginFlags &flags, const std::function<void()> &betweenEntries = {});

    // Folder plug-in item, theme item, descriptor entry (a command of the catalogue's
    // Plugins, or an entry read from wherever its descriptor lies). A plug-in that does not
    // start says why in a box.
    void Button1Click(const QString &item);
    void Button2Click(const QString &theme);
    void Button6Click(const QString &command);
    void Button6Click(const PluginEntry &entry);

    // The current disk's name, type and debtor as the panel shows them.
    QStringList panelValues() const;

private:
    QMenu *menu(const char *name) const;
    void reportRefusal(const QString &descriptor, const QString &command, const pluginlaunch::Outcome &outcome);

    QPointer<QMainWindow> m_mainWindow;
    Services &m_services;
    EventSoundPlayer *m_player;
    SoundTheme m_theme;
};

// The menu items that sound themes and plug-ins add to the main window.
#pragma once

#include "extensions/PluginDescriptor.h"

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace extensionmenus {

// Names from a folder listing become one item each, captioned as listed; past a thousand they
// become one scrolling list in the menu (the returned action holds it).

// "Звуковые схемы": one item per theme; shown from two items on.
QList<QAction *> fillThemeMenu(QMenu *themeMenu, const QStringList &themes,
                               const std::function<void(const QString &theme)> &choose);

// The six places descriptor entries go to.
struct PluginPlaces {
    QMenu *diskPopupMenu = nullptr; // over the disk list
    QMenu *pluginsMenu = nullptr;   // "Плагины"
    QMenuBar *menuBar = nullptr;
    QMenu *diskMenu = nullptr;    // "&Диск"
    QMenu *windowMenu = nullptr;  // "&Окно"
    QMenu *optionsMenu = nullptr; // "Опции"
};

// Appends each entry at the end of its place, caption as written, the command kept with the
// item; a "Plugins" entry shows "Плагины". launch gets the entry's command.
QList<QAction *> appendPluginEntries(const PluginPlaces &places, const QList<PluginEntry> &entries,
                                     const std::function<void(const QString &command)> &launch);
// The same; launch gets the whole entry (where its program lies, which descriptor it is of).
QList<QAction *> appendPluginEntries(const PluginPlaces &places, const QList<PluginEntry> &entries,
                                     const std::function<void(const PluginEntry &entry)> &launch);

// Folder plug-ins under "Плагины", shown when at least one is added.
QList<QAction *> appendFolderPlugins(QMenu *pluginsMenu, const QStringList &items,
                                     const std::function<void(const QString &item)> &launch);

} // namespace extensionmenus

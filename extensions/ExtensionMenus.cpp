#include "extensions/ExtensionMenus.h"

#include "widgets/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace extensionmenus {
namespace {

// Names from a folder listing: shown as they are spelt.
QList<QAction *> addNames(QMenu *menu, const QStringList &names,
                          const std::function<void(const QString &name)> &choose)
{
    QStringList captions;
    captions.reserve(names.size());
    for (const QString &n : names)
        captions.append(menuitems::literalCaption(n));
    return menuitems::addItems(menu, captions, names, false, [choose, names](qsizetype i) { choose(names.at(i)); });
}

} // namespace

QList<QAction *> fillThemeMenu(QMenu *themeMenu, const QStringList &themes,
                               const std::function<void(const QString &theme)> &choose)
{
    const QList<QAction *> added = addNames(themeMenu, themes, choose);
    if (themes.size() >= 2)
        themeMenu->menuAction()->setVisible(true);
    return added;
}

QList<QAction *> appendPluginEntries(const PluginPlaces &places, const QList<PluginEntry> &entries,
                                     const std::function<void(const QString &command)> &launch)
{
    return appendPluginEntries(places, entries, [launch](const PluginEntry &e) { launch(e.command); });
}

QList<QAction *> appendPluginEntries(const PluginPlaces &places, const QList<PluginEntry> &entries,
                                     const std::function<void(const PluginEntry &entry)> &launch)
{
    // Each place takes its entries in the order read; the places are apart, so grouping them
    // keeps every menu's order.
    QMenu *const menus[] = {places.diskPopupMenu, places.pluginsMenu, nullptr,
                            places.diskMenu,      places.windowMenu,  places.optionsMenu};
    QStringList captions[6], commands[6];
    QList<PluginEntry> held[6];
    QList<QAction *> added;
    for (const PluginEntry &e : entries) {
        const int place = int(e.place);
        if (e.place == PluginPlace::Main) {
            // Top-level items of the menu bar, after "Плагины".
            QAction *a = places.menuBar->addAction(e.caption);
            a->setData(e.command);
            a->setStatusTip(e.command);
            QObject::connect(a, &QAction::triggered, a, [launch, e] { launch(e); });
            added.append(a);
            continue;
        }
        captions[place].append(e.caption);
        commands[place].append(e.command);
        held[place].append(e);
    }
    for (int place = 0; place < 6; ++place) {
        if (!menus[place] || captions[place].isEmpty())
            continue;
        const QList<PluginEntry> mine = held[place];
        added.append(menuitems::addItems(menus[place], captions[place], commands[place], true,
                                         [launch, mine](qsizetype i) { launch(mine.at(i)); }));
        if (PluginPlace(place) == PluginPlace::Plugins)
            places.pluginsMenu->menuAction()->setVisible(true);
    }
    return added;
}

QList<QAction *> appendFolderPlugins(QMenu *pluginsMenu, const QStringList &items,
                                     const std::function<void(const QString &item)> &launch)
{
    const QList<QAction *> added = addNames(pluginsMenu, items, launch);
    if (!items.isEmpty())
        pluginsMenu->menuAction()->setVisible(true);
    return added;
}

} // namespace extensionmenus

#include "ExtensionMenus.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStringListModel>
#include <QStyle>
#include <QWidgetAction>

namespace extensionmenus {
namespace {

// Menu captions that come from names on disk must not grow access letters.
QString literal(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

// A menu takes its items one at a time and looks through all it holds for each one, so a
// folder of many thousand entries would take seconds. Past this many items they go into one
// scrolling list inside the menu instead.
constexpr qsizetype kItemsAsActions = 1000;

// One item a caption; choose gets the index of the chosen one. values: each item's data, and
// with hints also its hint (a plug-in's command).
QList<QAction *> addItems(QMenu *menu, const QStringList &captions, const QStringList &values, bool hints,
                          const std::function<void(qsizetype index)> &choose)
{
    QList<QAction *> added;
    if (captions.size() <= kItemsAsActions) {
        added.reserve(captions.size());
        for (qsizetype i = 0; i < captions.size(); ++i) {
            const QString value = values.at(i);
            QAction *a = menu->addAction(captions.at(i));
            a->setData(value);
            if (hints)
                a->setStatusTip(value);
            QObject::connect(a, &QAction::triggered, a, [choose, i] { choose(i); });
            added.append(a);
        }
        return added;
    }
    auto *list = new QListView(menu);
    list->setObjectName(menu->objectName() + QStringLiteral("List"));
    list->setAccessibleName(menu->title());
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList shown = captions;
    for (QString &c : shown)
        c.remove(u'&'); // a list draws no access letters
    list->setModel(new QStringListModel(shown, list));
    list->setFixedSize(240, 20 * list->fontMetrics().height());
    const qsizetype count = values.size();
    QObject::connect(list, &QAbstractItemView::activated, menu, [choose, count](const QModelIndex &index) {
        if (index.row() < 0 || index.row() >= count)
            return;
        // The chosen item closes the menus, as a menu item would.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        choose(index.row());
    });
    if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
        QObject::connect(list, &QAbstractItemView::clicked, list, &QAbstractItemView::activated);
    auto *holder = new QWidgetAction(menu);
    holder->setDefaultWidget(list);
    menu->addAction(holder);
    added.append(holder);
    return added;
}

// Names from a folder listing: shown as they are spelt.
QList<QAction *> addNames(QMenu *menu, const QStringList &names,
                          const std::function<void(const QString &name)> &choose)
{
    QStringList captions;
    captions.reserve(names.size());
    for (const QString &n : names)
        captions.append(literal(n));
    return addItems(menu, captions, names, false, [choose, names](qsizetype i) { choose(names.at(i)); });
}

} // namespace

QList<QAction *> fillThemeMenu(QMenu *N30, const QStringList &themes,
                               const std::function<void(const QString &theme)> &choose)
{
    const QList<QAction *> added = addNames(N30, themes, choose);
    if (themes.size() >= 2)
        N30->menuAction()->setVisible(true);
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
    QMenu *const menus[] = {places.DiskPopupMenu, places.N6, nullptr, places.N1, places.N23, places.N20};
    QStringList captions[6], commands[6];
    QList<PluginEntry> held[6];
    QList<QAction *> added;
    for (const PluginEntry &e : entries) {
        const int place = int(e.place);
        if (e.place == PluginPlace::Main) {
            // Top-level items of the menu bar, after "Плагины".
            QAction *a = places.bar->addAction(e.caption);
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
        added.append(addItems(menus[place], captions[place], commands[place], true,
                              [launch, mine](qsizetype i) { launch(mine.at(i)); }));
        if (PluginPlace(place) == PluginPlace::Plugins)
            places.N6->menuAction()->setVisible(true);
    }
    return added;
}

QList<QAction *> appendFolderPlugins(QMenu *N6, const QStringList &items,
                                     const std::function<void(const QString &item)> &launch)
{
    const QList<QAction *> added = addNames(N6, items, launch);
    if (!items.isEmpty())
        N6->menuAction()->setVisible(true);
    return added;
}

} // namespace extensionmenus

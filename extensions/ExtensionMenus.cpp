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
// folder of many thousand entries would take seconds. Past this many names they go into one
// scrolling list inside the menu instead.
constexpr qsizetype kItemsAsActions = 1000;

QList<QAction *> addNames(QMenu *menu, const QStringList &names,
                          const std::function<void(const QString &name)> &choose)
{
    QList<QAction *> added;
    if (names.size() <= kItemsAsActions) {
        added.reserve(names.size());
        for (const QString &name : names) {
            QAction *a = menu->addAction(literal(name));
            a->setData(name);
            QObject::connect(a, &QAction::triggered, menu, [choose, name] { choose(name); });
            added.append(a);
        }
        return added;
    }
    auto *list = new QListView(menu);
    list->setObjectName(menu->objectName() + QStringLiteral("List"));
    list->setAccessibleName(menu->title());
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(new QStringListModel(names, list));
    list->setFixedSize(240, 20 * list->fontMetrics().height());
    QObject::connect(list, &QAbstractItemView::activated, menu, [choose](const QModelIndex &index) {
        const QString name = index.data().toString();
        // The chosen item closes the menus, as a menu item would.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        choose(name);
    });
    if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
        QObject::connect(list, &QAbstractItemView::clicked, list, &QAbstractItemView::activated);
    auto *holder = new QWidgetAction(menu);
    holder->setDefaultWidget(list);
    menu->addAction(holder);
    added.append(holder);
    return added;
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
    QList<QAction *> added;
    added.reserve(entries.size());
    for (const PluginEntry &e : entries) {
        QAction *a = nullptr;
        switch (e.place) {
        case PluginPlace::DiskContext: a = places.DiskPopupMenu->addAction(e.caption); break;
        case PluginPlace::Plugins:
            a = places.N6->addAction(e.caption);
            places.N6->menuAction()->setVisible(true);
            break;
        case PluginPlace::Main: a = places.bar->addAction(e.caption); break;
        case PluginPlace::DiskMenu: a = places.N1->addAction(e.caption); break;
        case PluginPlace::WindowMenu: a = places.N23->addAction(e.caption); break;
        case PluginPlace::OptionsMenu: a = places.N20->addAction(e.caption); break;
        }
        // The command lives with the item, as its hint.
        a->setData(e.command);
        a->setStatusTip(e.command);
        const QString command = e.command;
        QObject::connect(a, &QAction::triggered, a, [launch, command] { launch(command); });
        added.append(a);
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

#include "ExtensionMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace extensionmenus {
namespace {

// Menu captions that come from names on disk must not grow access letters.
QString literal(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

QList<QAction *> fillThemeMenu(QMenu *N30, const QStringList &themes,
                               const std::function<void(const QString &theme)> &choose)
{
    QList<QAction *> added;
    added.reserve(themes.size());
    for (const QString &theme : themes) {
        QAction *a = N30->addAction(literal(theme));
        a->setData(theme);
        QObject::connect(a, &QAction::triggered, N30, [choose, theme] { choose(theme); });
        added.append(a);
    }
    if (added.size() >= 2)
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
    QList<QAction *> added;
    added.reserve(items.size());
    for (const QString &item : items) {
        QAction *a = N6->addAction(literal(item));
        a->setData(item);
        QObject::connect(a, &QAction::triggered, a, [launch, item] { launch(item); });
        added.append(a);
    }
    if (!added.isEmpty())
        N6->menuAction()->setVisible(true);
    return added;
}

} // namespace extensionmenus

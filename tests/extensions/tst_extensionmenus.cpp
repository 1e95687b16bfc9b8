/*
 * Checks how themes, descriptor entries and plug-in folder names become menu items, and that
 * triggering an item hands the right value to the callback. Menus builds a small main window with
 * the places entries can go to, and each test fills it through extensionmenus with callbacks that
 * only record what they receive, so no program is started. The tests then compare the menu
 * contents and the recorded values. A menu's visibility is read from its menuAction, so the window
 * never has to be shown.
 */
#include "extensions/ExtensionMenus.h"

#include <QAction>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// The menus as the main window has them, each with one built-in item.
struct Menus {
    // Must stay the first member: the menus below are created from it while the members are
    // initialised in order. It also owns them as their parent, so they need no deletion here.
    QMainWindow window;
    QMenu *popup = new QMenu(&window);
    QMenu *diskMenu = window.menuBar()->addMenu(QStringLiteral("&Диск"));
    QMenu *windowMenu = window.menuBar()->addMenu(QStringLiteral("&Окно"));
    QMenu *optionsMenu = window.menuBar()->addMenu(QStringLiteral("Опции"));
    QMenu *pluginsMenu = window.menuBar()->addMenu(QStringLiteral("Плагины"));
    Menus()
    {
        for (QMenu *m : {popup, diskMenu, windowMenu, optionsMenu, pluginsMenu})
            m->addAction(QStringLiteral("built-in"));
        // Hidden from the start, so a test that finds it visible knows that the call under test
        // showed it.
        pluginsMenu->menuAction()->setVisible(false);
    }
    extensionmenus::PluginPlaces places()
    {
        // The values are matched by position and five of the six are QMenu pointers, so two
        // swapped menus would still compile and only send entries to the wrong place.
        return {popup, pluginsMenu, window.menuBar(), diskMenu, windowMenu, optionsMenu};
    }
    QStringList texts(const QList<QAction *> &actions) const
    {
        QStringList out;
        for (QAction *a : actions)
            out.append(a->text());
        return out;
    }
};

PluginEntry entry(PluginPlace place, const QString &caption, const QString &command)
{
    return PluginEntry{place, caption, command};
}

} // namespace

class TestExtensionMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void themeMenuShownFromTwoItems_data();
    void themeMenuShownFromTwoItems();
    void entriesGoToTheirPlaces();
    void onlyPluginsRecordShowsPluginsMenu();
    void folderPluginsAfterDescriptorEntries();
    void manyNamesBecomeOneList();
};

void TestExtensionMenus::themeMenuShownFromTwoItems_data()
{
    QTest::addColumn<QStringList>("themes");
    QTest::addColumn<bool>("visible");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("one") << QStringList{QStringLiteral("Classic")} << false;
    QTest::newRow("two") << QStringList{QStringLiteral("Classic"), QStringLiteral("Modern")} << true;
}

void TestExtensionMenus::themeMenuShownFromTwoItems()
{
    QFETCH(QStringList, themes);
    QFETCH(bool, visible);
    QMenu options;
    QMenu *themeMenu = options.addMenu(QStringLiteral("Звуковые схемы"));
    // Hidden beforehand for the same reason: the "two" case passes only if fillThemeMenu shows the
    // menu.
    themeMenu->menuAction()->setVisible(false);
    QStringList chosen;
    const QList<QAction *> items =
        extensionmenus::fillThemeMenu(themeMenu, themes, [&chosen](const QString &t) { chosen.append(t); });
    QCOMPARE(themeMenu->menuAction()->isVisible(), visible);
    // The items are made even when the menu stays hidden: a single theme gives one item that can
    // still be triggered.
    QCOMPARE(items.size(), themes.size());
    for (QAction *a : items)
        a->trigger();
    QCOMPARE(chosen, themes);
}

void TestExtensionMenus::entriesGoToTheirPlaces()
{
    Menus m;
    QStringList launched;
    // The entries are mixed on purpose, with the two Main ones at positions 0-based 1 and 5, so
    // that sorting by place and keeping the order within a place can both be seen.
    const QList<QAction *> added = extensionmenus::appendPluginEntries(
        m.places(),
        {entry(PluginPlace::DiskContext, QStringLiteral("Scan"), QStringLiteral("agent.exe")),
         entry(PluginPlace::Main, QStringLiteral("Convert"), QStringLiteral("conv.exe")),
         entry(PluginPlace::DiskMenu, QStringLiteral("D"), QStringLiteral("d.exe")),
         entry(PluginPlace::WindowMenu, QStringLiteral("W"), QStringLiteral("w.exe")),
         entry(PluginPlace::OptionsMenu, QStringLiteral("O"), QStringLiteral("o.exe")),
         entry(PluginPlace::Main, QStringLiteral("Second"), QStringLiteral("s.exe"))},
        [&launched](const QString &c) { launched.append(c); });
    QCOMPARE(added.size(), 6);
    QCOMPARE(m.texts(m.popup->actions()), (QStringList{QStringLiteral("built-in"), QStringLiteral("Scan")}));
    QCOMPARE(m.texts(m.diskMenu->actions()), (QStringList{QStringLiteral("built-in"), QStringLiteral("D")}));
    QCOMPARE(m.texts(m.windowMenu->actions()), (QStringList{QStringLiteral("built-in"), QStringLiteral("W")}));
    QCOMPARE(m.texts(m.optionsMenu->actions()), (QStringList{QStringLiteral("built-in"), QStringLiteral("O")}));
    // Top-level items after "Плагины", in the order read.
    const QList<QAction *> bar = m.window.menuBar()->actions();
    // Four built-in menus take positions 0 to 3, so the two Main entries must land at 4 and 5.
    QCOMPARE(bar.size(), 6);
    QCOMPARE(bar.at(3), m.pluginsMenu->menuAction());
    QCOMPARE(bar.at(4)->text(), QStringLiteral("Convert"));
    QCOMPARE(bar.at(5)->text(), QStringLiteral("Second"));
    QCOMPARE(bar.at(4)->statusTip(), QStringLiteral("conv.exe"));
    // The returned list is not in the order of the input but grouped by place, and the expected
    // launches below rely on that.
    for (QAction *a : added)
        a->trigger();
    // Each item launches its own command: the bar's first, then place by place.
    QCOMPARE(launched, (QStringList{QStringLiteral("conv.exe"), QStringLiteral("s.exe"), QStringLiteral("agent.exe"),
                                    QStringLiteral("d.exe"), QStringLiteral("w.exe"), QStringLiteral("o.exe")}));
}

void TestExtensionMenus::onlyPluginsRecordShowsPluginsMenu()
{
    // Both calls act on the same menus: the first shows that an entry for another place leaves the
    // Plugins menu hidden, so the second alone accounts for its appearing.
    Menus m;
    extensionmenus::appendPluginEntries(m.places(), {entry(PluginPlace::DiskMenu, QStringLiteral("D"), QString())},
                                        [](const QString &) {});
    QVERIFY(!m.pluginsMenu->menuAction()->isVisible());
    extensionmenus::appendPluginEntries(m.places(), {entry(PluginPlace::Plugins, QStringLiteral("P"), QString())},
                                        [](const QString &) {});
    QVERIFY(m.pluginsMenu->menuAction()->isVisible());
}

void TestExtensionMenus::folderPluginsAfterDescriptorEntries()
{
    Menus m;
    // An empty folder must not bring up the menu, which would then hold nothing from a plug-in.
    extensionmenus::appendFolderPlugins(m.pluginsMenu, {}, [](const QString &) {});
    QVERIFY(!m.pluginsMenu->menuAction()->isVisible());
    extensionmenus::appendPluginEntries(m.places(), {entry(PluginPlace::Plugins, QStringLiteral("Conv"), QString())},
                                        [](const QString &) {});
    QStringList opened;
    extensionmenus::appendFolderPlugins(m.pluginsMenu, {QStringLiteral("Tools"), QStringLiteral("conv.kvp"), QStringLiteral("R&D")},
                                        [&opened](const QString &item) { opened.append(item); });
    QVERIFY(m.pluginsMenu->menuAction()->isVisible());
    const QList<QAction *> items = m.pluginsMenu->actions();
    // Names are taken as given, "conv.kvp" included, and stand after the descriptor's entry. In a
    // menu a single "&" marks a shortcut letter, so "R&D" becomes "R&&D" in the item's text, while
    // the callback still gets the original name.
    QCOMPARE(m.texts(items), (QStringList{QStringLiteral("built-in"), QStringLiteral("Conv"), QStringLiteral("Tools"),
                                          QStringLiteral("conv.kvp"), QStringLiteral("R&&D")}));
    items.last()->trigger();
    QCOMPARE(opened, QStringList{QStringLiteral("R&D")}); // the name as on disk
}

// A folder of 100,000 entries: one list in the menu, not 100,000 items added one by one.
void TestExtensionMenus::manyNamesBecomeOneList()
{
    Menus m;
    // The list is looked up below by the menu's object name with "List" added, so the name has to
    // be set before the entries are appended.
    m.pluginsMenu->setObjectName(QStringLiteral("N6Menu"));
    QStringList items;
    for (int i = 0; i < 100000; ++i)
        items.append(QStringLiteral("Plug-in %1").arg(i));
    items[3] = QStringLiteral("R&D"); // a folder name: shown as it is spelt
    QStringList opened;
    const QList<QAction *> added =
        extensionmenus::appendFolderPlugins(m.pluginsMenu, items, [&opened](const QString &item) { opened.append(item); });
    // One action stands for the whole list, so callers can't count on one returned action per
    // name.
    QCOMPARE(added.size(), 1);
    QCOMPARE(m.pluginsMenu->actions().size(), 2); // the built-in item and the list
    QVERIFY(m.pluginsMenu->menuAction()->isVisible());
    auto *list = m.pluginsMenu->findChild<QListView *>(QStringLiteral("N6MenuList"));
    QVERIFY(list);
    QCOMPARE(list->model()->rowCount(), 100000);
    // A list view does not treat "&" as a shortcut mark, so the name is not doubled here as it is
    // in a menu item.
    QCOMPARE(list->model()->index(3, 0).data().toString(), QStringLiteral("R&D"));
    // Emitting the signal stands in for the user choosing a row, without showing the menu. Row 3
    // checks the changed name, and the last row that the end of the list is reached.
    Q_EMIT list->activated(list->model()->index(3, 0));
    QCOMPARE(opened, QStringList{QStringLiteral("R&D")});
    opened.clear();
    Q_EMIT list->activated(list->model()->index(99999, 0));
    QCOMPARE(opened, QStringList{QStringLiteral("Plug-in 99999")});

    // As many descriptor entries for the popup: one list too, each row its own command.
    QList<PluginEntry> entries;
    // Captions, unlike folder names, are written in menu notation: the list must drop the shortcut
    // mark, so "&Scan 5" is shown as "Scan 5".
    for (int i = 0; i < 100000; ++i)
        entries.append(entry(PluginPlace::DiskContext, QStringLiteral("&Scan %1").arg(i), QStringLiteral("scan%1").arg(i)));
    entries[7].caption = QStringLiteral("Tom && Jerry 7"); // "&&" is one "&" in a menu
    QStringList launched;
    m.popup->setObjectName(QStringLiteral("DiskPopupMenu"));
    QCOMPARE(extensionmenus::appendPluginEntries(m.places(), entries,
                                                 [&launched](const QString &c) { launched.append(c); })
                 .size(),
             1);
    auto *popupList = m.popup->findChild<QListView *>(QStringLiteral("DiskPopupMenuList"));
    QVERIFY(popupList);
    QCOMPARE(popupList->model()->index(5, 0).data().toString(), QStringLiteral("Scan 5"));
    QCOMPARE(popupList->model()->index(7, 0).data().toString(), QStringLiteral("Tom & Jerry 7"));
    // The callback gets the command of the row, "scan5", and not the caption shown.
    Q_EMIT popupList->activated(popupList->model()->index(5, 0));
    QCOMPARE(launched, QStringList{QStringLiteral("scan5")});

    // A thousand still are items of their own.
    QMenu themes;
    // Taken from the same names, so only their number differs: a thousand still gives a thousand
    // actions, and the change to a single list comes somewhere above that.
    QCOMPARE(extensionmenus::fillThemeMenu(&themes, items.mid(0, 1000), [](const QString &) {}).size(), 1000);
}

// Menus and list views are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestExtensionMenus)
#include "tst_extensionmenus.moc"

// Themes and plug-ins in the running program: the main window's menus after the start-up,
// launches with the panel's values, the theme switch, the placeholders.
#include "extensions/MainWindowExtensions.h"
#include "tests/support/ProgramHarness.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

namespace {

// Collects the captions in menu order and drops separators, so `last()` on the result is the last
// real entry even when a separator stands after it.
QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            out.append(a->text());
    return out;
}

// Gives null both when the harness knows no such action and when the action has no submenu.
// Callers that dereference the result directly rely on the menu being there.
QMenu *menuOf(ProgramHarness &h, const char *name)
{
    QAction *a = h.action(name);
    return a ? a->menu() : nullptr;
}

// Puts the marker line in front and `End` behind. A test that needs more records inserts them at
// `size() - 1`, just before `End`, since nothing after `End` is read.
QStringList descriptor(std::initializer_list<const char *> lines)
{
    QStringList out{QStringLiteral("Plugin For Kelvaro")};
    for (const char *l : lines)
        out.append(QString::fromUtf8(l));
    out.append(QStringLiteral("End"));
    return out;
}

// Two disks, one lent to Anna; two themes; one descriptor with an entry in every place.
void writeCatalogue(const Fixture &fx)
{
    // The programs have to exist as executables, because a launch whose file is missing is refused
    // with a box and records nothing.
    for (const char *program : {"Export/export", "conv.exe", "d.exe", "w.exe", "o.exe", "agent.exe"})
        Fixture::writeProgram(fx.path(QStringLiteral("Plugins/") + QString::fromLatin1(program)));
    fx.writeLines(QStringLiteral("Base.lst"), {QStringLiteral("Photos 2003"), QStringLiteral("Брат \"2\"")});
    // This disk has a type and no further lines, so a launch for it carries an empty third value.
    fx.writeLines(QStringLiteral("Disks/Photos 2003.dat"), {QStringLiteral("DVD")});
    // The quotes, `$(...)`, `;` and backticks would be altered or executed if a launch went
    // through a shell. They are here so that `launchesCarryThePanel` can compare them character by
    // character.
    fx.writeLines(QStringLiteral("Disks/Брат \"2\".dat"),
                  {QStringLiteral("$(DVD)"), QStringLiteral("01.12.2026"), QStringLiteral("Анна; `x`"),
                   QStringLiteral("Бессрочно")});
    fx.writeLines(QStringLiteral("Type.lst"), {QStringLiteral("DVD")});
    fx.writeLines(QStringLiteral("Sound/Theme.dat"), {QStringLiteral("Classic"), QStringLiteral(".wav")});
    // The two themes differ in the extension of their files, so a switch has to change both lines
    // of Theme.dat and not just the name.
    fx.writeBytes(QStringLiteral("Sound/Classic/Click.wav"), "x");
    fx.writeBytes(QStringLiteral("Sound/Modern/Cancel.ogg"), "x");
    // The order of records matters: AutoLaunch follows the OptionsMenu record, so its `agent.exe`
    // replaces `o.exe` as the command of entry O. Moving it behind another record would change a
    // different entry.
    fx.writeLines(QStringLiteral("Plugins/all.kvp"),
                  {QStringLiteral("Plugin For Kelvaro"), QStringLiteral("Plugins"), QStringLiteral("Экспорт"),
                   QStringLiteral("Export\\export --all"), QStringLiteral("DiskContext"), QStringLiteral("Экспорт диска"),
                   QStringLiteral("Export\\export --disk"), QStringLiteral("Main"), QStringLiteral("Convert"),
                   QStringLiteral("conv.exe"), QStringLiteral("DiskMenu"), QStringLiteral("D"), QStringLiteral("d.exe"),
                   QStringLiteral("WindowMenu"), QStringLiteral("W"), QStringLiteral("w.exe"),
                   QStringLiteral("OptionsMenu"), QStringLiteral("O"), QStringLiteral("o.exe"),
                   QStringLiteral("AutoLaunch"), QStringLiteral("agent.exe"), QStringLiteral("End")});
}

} // namespace

class TestMainWindowExtensions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menusAfterStart();
    void launchesCarryThePanel();
    void launchesCarryWhatThePanelShows();
    void themeSwitchRewritesThemeFile();
    void placeholders();
    void nothingWithoutThemesOrPlugins();
    void refusedPluginSaysSoInABox();
    void shippedDescriptorsAfterOwn();
    void shippedThemesInTheMenu();
};

void TestMainWindowExtensions::menusAfterStart()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QMenu *themeMenu = menuOf(h, "N30");
    QVERIFY(themeMenu);
    QVERIFY(themeMenu->menuAction()->isVisible());
    QCOMPARE(texts(themeMenu), (QStringList{QStringLiteral("Classic"), QStringLiteral("Modern")}));

    QMenu *pluginsMenu = menuOf(h, "N6");
    QVERIFY(pluginsMenu->menuAction()->isVisible());
    QCOMPARE(texts(pluginsMenu), QStringList{QStringLiteral("Экспорт")});
    QCOMPARE(texts(h.main().findChild<QMenu *>(QStringLiteral("DiskPopupMenu"))).last(), QStringLiteral("Экспорт диска"));
    QCOMPARE(texts(menuOf(h, "N1")).last(), QStringLiteral("D"));
    QCOMPARE(texts(menuOf(h, "N23")).last(), QStringLiteral("W"));
    QCOMPARE(texts(menuOf(h, "N20")).last(), QStringLiteral("O"));
    const QList<QAction *> bar = h.main().menuBar()->actions();
    QCOMPARE(bar.last()->text(), QStringLiteral("Convert"));
    QCOMPARE(bar.at(bar.size() - 2), pluginsMenu->menuAction());

    // AutoLaunch: started once, alone, and the last entry (O) took its command.
    QCOMPARE(h.launcher.started.size(), 1);
    QCOMPARE(h.launcher.started.first().program, h.fixture.path(QStringLiteral("Plugins/agent.exe")));
    QVERIFY(h.launcher.started.first().arguments.isEmpty());
    QCOMPARE(menuOf(h, "N20")->actions().last()->statusTip(), QStringLiteral("agent.exe"));
    QVERIFY(h.sounds.played.isEmpty());
}

// Triggers the same entry without a disk and with one, then an entry of the disk's context menu,
// and compares the three recorded starts by position.
void TestMainWindowExtensions::launchesCarryThePanel()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    // Drops the start of `agent.exe` made during the start-up; otherwise it would take index 0 and
    // shift the positions checked below.
    h.launcher.started.clear();
    QAction *entry = menuOf(h, "N6")->actions().last();

    entry->trigger(); // no disk chosen yet
    QVERIFY(h.main().selectInList(QStringLiteral("Брат \"2\"")));
    entry->trigger();
    QVERIFY(h.main().selectInList(QStringLiteral("Photos 2003")));
    h.main().findChild<QMenu *>(QStringLiteral("DiskPopupMenu"))->actions().last()->trigger();

    QCOMPARE(h.launcher.started.size(), 3);
    // The descriptor spells this `Export\export`; the backslash has become a folder separator by
    // the time the program is started.
    const QString program = h.fixture.path(QStringLiteral("Plugins/Export/export"));
    for (const auto &s : h.launcher.started) {
        QCOMPARE(s.program, program);
        // Programs run in the catalogue's root, not in Plugins, so relative paths they use are
        // resolved from the data folder.
        QCOMPARE(s.workingDirectory, h.fixture.root());
    }
    // With no disk the three values are still passed, as empty strings. A plug-in can therefore
    // count on their positions: its own arguments first, then disk, type and debtor.
    QCOMPARE(h.launcher.started.at(0).arguments,
             (QStringList{QStringLiteral("--all"), QString(), QString(), QString()}));
    // Each value is one argument, blanks and quotes included. The type is passed as the disk's
    // file has it, although Type.lst lists only `DVD`.
    QCOMPARE(h.launcher.started.at(1).arguments,
             (QStringList{QStringLiteral("--all"), QStringLiteral("Брат \"2\""), QStringLiteral("$(DVD)"),
                          QStringLiteral("Анна; `x`")}));
    QCOMPARE(h.launcher.started.at(2).arguments,
             (QStringList{QStringLiteral("--disk"), QStringLiteral("Photos 2003"), QStringLiteral("DVD"), QString()}));
    QVERIFY(h.sounds.played.isEmpty()); // launches are silent
    QVERIFY(h.prompts.shown.isEmpty());
}

// The panel keeps the type and debtor of the disk last selected in the list while the commands
// move the current disk and the files under it; a launch passes what the panel shows.
void TestMainWindowExtensions::launchesCarryWhatThePanelShows()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.session.setNoConfirm(true);
    QAction *entry = menuOf(h, "N6")->actions().last();
    const auto panel = [&h] {
        return QStringList{h.main().findChild<QGroupBox *>(QStringLiteral("GroupBox2"))->title(),
                           h.main().findChild<QLabel *>(QStringLiteral("Label6"))->text(),
                           h.main().findChild<QLabel *>(QStringLiteral("Label4"))->text()};
    };
    const auto launched = [&h, entry] {
        h.launcher.started.clear();
        entry->trigger();
        return h.launcher.started.size() == 1 ? h.launcher.started.first().arguments.mid(1) : QStringList();
    };
    const QString lent = QStringLiteral("Брат \"2\"");

    QVERIFY(h.main().selectInList(lent));
    QCOMPARE(launched(), (QStringList{lent, QStringLiteral("$(DVD)"), QStringLiteral("Анна; `x`")}));
    QCOMPARE(launched(), panel());

    h.trigger("N16"); // taken back: the panel still shows the debtor until the disk is selected again
    QCOMPARE(launched(), panel());
    QVERIFY(h.main().selectInList(lent));
    QCOMPARE(launched(), (QStringList{lent, QStringLiteral("$(DVD)"), QString()}));

    h.fixture.writeLines(QStringLiteral("Disks/Брат \"2\".dat"), {QStringLiteral("CD")});
    QCOMPARE(launched(), panel()); // changed behind the program's back: read at the next selection
    QVERIFY(h.main().selectInList(lent));
    QCOMPARE(launched(), (QStringList{lent, QStringLiteral("CD"), QString()}));

    h.main().setCurrentDisk(QStringLiteral("Photos 2003")); // made current by another window
    QCOMPARE(launched(), (QStringList{QStringLiteral("Photos 2003"), QStringLiteral("CD"), QString()}));
    QCOMPARE(launched(), panel());

    QVERIFY(h.main().selectInList(lent));
    h.trigger("N29"); // deleted: no current disk, the panel's labels stay
    QCOMPARE(launched(), (QStringList{QString(), QStringLiteral("CD"), QString()}));
    QCOMPARE(launched(), panel());
}

void TestMainWindowExtensions::themeSwitchRewritesThemeFile()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QAction *modern = menuOf(h, "N30")->actions().last();
    modern->trigger();
    QCOMPARE(h.fixture.bytes(QStringLiteral("Sound/Theme.dat")), QByteArray("Modern\r\n.ogg\r\n"));
    QCOMPARE(h.program->extensions->theme(), (SoundTheme{QStringLiteral("Modern"), QStringLiteral(".ogg")}));
    QVERIFY(h.sounds.played.isEmpty());
    QVERIFY(h.prompts.shown.isEmpty());

    // Sound turned into a plain file: the write fails and says so once.
    QFile::remove(h.fixture.path(QStringLiteral("Sound/Theme.dat")));
    QVERIFY(QDir(h.fixture.path(QStringLiteral("Sound/Theme.dat"))).mkpath(QStringLiteral(".")));
    menuOf(h, "N30")->actions().first()->trigger();
    QCOMPARE(h.prompts.shown.size(), 1);
    QCOMPARE(h.program->extensions->theme().name, QStringLiteral("Classic"));
}

// Starts on a fixture with nothing added, so N32 is hidden; N33 and N34 each answer with the same
// information box.
void TestMainWindowExtensions::placeholders()
{
    ProgramHarness h;
    h.start();
    QVERIFY(!h.action("N32")->isVisible());
    h.trigger("N33");
    h.trigger("N34");
    QCOMPARE(h.prompts.shown.size(), 2);
    for (const Prompt &p : h.prompts.shown) {
        QCOMPARE(p.icon, PromptIcon::Information);
        QCOMPARE(p.title, QString());
        // The text is compared exactly, spelling included, so a correction in the program has to
        // be made here as well.
        QCOMPARE(p.text, QStringLiteral("Код данной функции отсутвует в этой бета версии"));
        QCOMPARE(p.buttons, PromptButtons::Ok);
    }
    QVERIFY(h.sounds.played.isEmpty());
}

void TestMainWindowExtensions::nothingWithoutThemesOrPlugins()
{
    ProgramHarness h;
    h.fixture.writeBytes(QStringLiteral("Sound/Classic/Click.wav"), "x");
    // The fixture holds no `d.exe`. The entry still appears in N1, because building the menus does
    // not check that the program exists; only a launch does.
    h.fixture.writeLines(QStringLiteral("Plugins/menu.kvp"),
                         {QStringLiteral("Plugin For Kelvaro"), QStringLiteral("DiskMenu"), QStringLiteral("D"),
                          QStringLiteral("d.exe"), QStringLiteral("End")});
    h.start();
    // The single theme is still added as an entry. The menu is hidden because there is nothing to
    // choose between, not because it is empty.
    QVERIFY(!menuOf(h, "N30")->menuAction()->isVisible()); // one theme only
    QCOMPARE(menuOf(h, "N30")->actions().size(), 1);
    QVERIFY(!menuOf(h, "N6")->menuAction()->isVisible()); // a DiskMenu record does not show it
    QCOMPARE(texts(menuOf(h, "N1")).last(), QStringLiteral("D"));
    QVERIFY(h.launcher.started.isEmpty());
}

// A descriptor of a copied catalogue never starts a program outside its Plugins: the start
// and the menu entry show a box naming the descriptor and the command, and start nothing.
void TestMainWindowExtensions::refusedPluginSaysSoInABox()
{
    ProgramHarness h;
    Fixture::writeProgram(h.fixture.path(QStringLiteral("outside.sh")));
    // There are more `..` steps than the fixture path needs; at the file system's root a further
    // `..` stays there, so the path reaches `/bin/sh`. If a shell did run it, the redirection
    // would leave a file `out`, which the last check looks for.
    const QString climb = QStringLiteral("../../../../../../../../bin/sh -c \"id > out\"");
    QStringList evil = descriptor({"Plugins", "Отчёт", "../outside.sh --all"});
    // Each insert goes before `End`, so the records keep the order written here: AutoLaunch right
    // behind the Plugins record, whose command it replaces, then a DiskMenu entry with a missing
    // program.
    evil.insert(evil.size() - 1, QStringLiteral("AutoLaunch"));
    evil.insert(evil.size() - 1, climb);
    evil.insert(evil.size() - 1, QStringLiteral("DiskMenu"));
    evil.insert(evil.size() - 1, QStringLiteral("Нет"));
    evil.insert(evil.size() - 1, QStringLiteral("missing.sh"));
    h.fixture.writeLines(QStringLiteral("Plugins/evil.kvp"), evil);
    h.start(true);
    QVERIFY(h.launcher.started.isEmpty());
    // Only the automatic start is tried during the start-up. The menu entries are refused when
    // they are triggered, so there is one box here and not three.
    QCOMPARE(h.prompts.shown.size(), 1);
    QCOMPARE(h.prompts.shown.at(0).icon, PromptIcon::Warning);
    QCOMPARE(h.prompts.shown.at(0).title, QStringLiteral("Kelvaro"));
    QVERIFY(h.prompts.shown.at(0).text.contains(QStringLiteral("«evil.kvp»")));
    QVERIFY(h.prompts.shown.at(0).text.contains(climb));

    // Without this the box from the start-up would be counted with the two expected below.
    h.clearLog();
    // The AutoLaunch took over the Plugins entry's command.
    menuOf(h, "N6")->actions().last()->trigger();
    menuOf(h, "N1")->actions().last()->trigger();
    QVERIFY(h.launcher.started.isEmpty());
    QCOMPARE(h.prompts.shown.size(), 2);
    QVERIFY(h.prompts.shown.at(0).text.contains(climb));
    QVERIFY(h.prompts.shown.at(0).text.contains(QStringLiteral("вне папки плагинов")));
    // This entry's path lies inside Plugins but leads to no file, so the box gives another reason
    // than the one above.
    QVERIFY(h.prompts.shown.at(1).text.contains(QStringLiteral("missing.sh")));
    QVERIFY(h.prompts.shown.at(1).text.contains(QStringLiteral("не найдена")));
    QVERIFY(!h.fixture.exists(QStringLiteral("out")));
}

// The package's descriptors come after the catalogue's own; one the catalogue also has (by
// name, any letter case) is the catalogue's, and its shipped commands find the package's
// programs when the catalogue brings none.
void TestMainWindowExtensions::shippedDescriptorsAfterOwn()
{
    ProgramHarness h;
    const QString package = h.fixture.path(QStringLiteral("package/plugins"));
    h.services.package.plugins = package;
    QDir().mkpath(package);
    const auto writeShipped = [&](const QString &name, const QStringList &lines) {
        QFile f(package + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Fixture::crlf(lines));
    };
    writeShipped(QStringLiteral("Export.kvp"),
                 descriptor({"Plugins", "Экспорт", "Export\\kelvaro-export --all", "DiskContext", "Экспорт диска",
                             "Export\\kelvaro-export --disk"}));
    writeShipped(QStringLiteral("Extra.kvp"), descriptor({"Plugins", "Ещё", "extra.sh"}));
    Fixture::writeProgram(package + QStringLiteral("/Export/kelvaro-export"));
    Fixture::writeProgram(package + QStringLiteral("/extra.sh"));
    // The catalogue's copy of the export descriptor, with a command of its own beside the
    // shipped one, and a descriptor of its own.
    h.fixture.writeLines(QStringLiteral("Plugins/export.KVP"),
                         descriptor({"Plugins", "Экспорт (копия)", "Export\\kelvaro-export --all", "Plugins",
                                     "Свой вывод", "Export\\kelvaro-export --output /tmp"}));
    h.fixture.writeLines(QStringLiteral("Plugins/Own.kvp"), descriptor({"Plugins", "Своё", "own.sh"}));
    Fixture::writeProgram(h.fixture.path(QStringLiteral("Plugins/own.sh")));
    h.start();

    QMenu *pluginsMenu = menuOf(h, "N6");
    // The catalogue's in the listing's name order ("O" before "e"), then the package's.
    QCOMPARE(texts(pluginsMenu), (QStringList{QStringLiteral("Своё"), QStringLiteral("Экспорт (копия)"),
                                     QStringLiteral("Свой вывод"), QStringLiteral("Ещё")}));
    QVERIFY(!texts(h.main().findChild<QMenu *>(QStringLiteral("DiskPopupMenu"))).contains(QStringLiteral("Экспорт диска")));
    for (QAction *a : pluginsMenu->actions())
        a->trigger();
    QCOMPARE(h.launcher.started.size(), 3);
    QCOMPARE(h.launcher.started.at(0).program, QFileInfo(h.fixture.path(QStringLiteral("Plugins/own.sh"))).canonicalFilePath());
    QCOMPARE(h.launcher.started.at(1).program, QFileInfo(package + QStringLiteral("/Export/kelvaro-export")).canonicalFilePath());
    QCOMPARE(h.launcher.started.at(1).arguments.first(), QStringLiteral("--all"));
    QCOMPARE(h.launcher.started.at(1).workingDirectory, h.fixture.root());
    QCOMPARE(h.launcher.started.at(2).program, QFileInfo(package + QStringLiteral("/extra.sh")).canonicalFilePath());
    // A command the package's descriptor does not hold gets no program of the package.
    QCOMPARE(h.prompts.shown.size(), 1);
    QVERIFY(h.prompts.shown.at(0).text.contains(QStringLiteral("--output /tmp")));
    QVERIFY(h.prompts.shown.at(0).text.contains(QStringLiteral("«export.KVP»")));
}

// "Звуковые схемы" lists the catalogue's themes, then the package's; a shipped one chosen is
// written to the catalogue's Theme.dat with the extension of its files.
void TestMainWindowExtensions::shippedThemesInTheMenu()
{
    ProgramHarness h;
    h.services.package.data = h.fixture.path(QStringLiteral("package"));
    h.fixture.writeBytes(QStringLiteral("package/Sound/Classic/Click.wav"), "x");
    h.fixture.writeBytes(QStringLiteral("package/Sound/Modern/Cancel.ogg"), "x");
    h.fixture.writeBytes(QStringLiteral("Sound/Mine/Click.mp3"), "x");
    h.fixture.writeLines(QStringLiteral("Sound/Theme.dat"), {QStringLiteral("Mine"), QStringLiteral(".mp3")});
    h.start();
    QMenu *themeMenu = menuOf(h, "N30");
    QVERIFY(themeMenu->menuAction()->isVisible());
    QCOMPARE(texts(themeMenu), (QStringList{QStringLiteral("Mine"), QStringLiteral("Classic"), QStringLiteral("Modern")}));
    themeMenu->actions().last()->trigger();
    QCOMPARE(h.fixture.bytes(QStringLiteral("Sound/Theme.dat")), QByteArray("Modern\r\n.ogg\r\n"));
    QVERIFY(h.prompts.shown.isEmpty());
}

// The tests build a real main window, so they need the QApplication that this macro creates.
QTEST_MAIN(TestMainWindowExtensions)
#include "tst_mainwindowextensions.moc"

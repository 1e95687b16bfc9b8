// The appearance of the whole program: which windows fade in and how, the transparency
// window's accept targets, and the start-up skin scan.
#include "appearance/FadeIn.h"
#include "appearance/Skins.h"
#include "tests/appearance/SkinTestKit.h"
#include "tests/support/ProgramFontMain.h"
#include "tests/support/ProgramHarness.h"

#include <QComboBox>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QToolButton>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Starts the whole program in a ProgramHarness and checks the state of its widgets afterwards.
// Each test builds its own harness, writes the settings, catalogue and skin files it needs into
// the fixture, and then calls start(), which reads them. A file written after start() counts only
// once something reads it again, as packageSkins does through applySkin(). Widgets are found by
// object name, so those names are part of what is tested. The two tests that follow a whole fade
// drive the timer by hand and never wait for real time. Functions ending in _data supply the rows
// for the test of the same name.
class TestProgramAppearance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pairs each window with its fade interval and with whether its timer already runs when
    // start() returns. The test shows no window itself, so an active timer here was started by the
    // program's own set-up, which is expected of the skins and About windows alone.
    void fadeTable()
    {
        ProgramHarness h;
        h.start();
        Program &p = *h.program;
        // The tick is the timer interval in milliseconds. The flag fromCreation is compared
        // directly with isActive(), so false demands an idle timer and does not mean "don't care".
        struct Row {
            QWidget *window;
            int tick;
            bool fromCreation;
        };
        const Row rows[] = {{p.addOwnDialog, 10, false}, {p.giveDialog, 10, false}, {p.historyWindow, 10, false},
                            {p.debtorsWindow, 10, false}, {p.othersWindow, 10, false}, {p.addOthersDialog, 10, false},
                            {p.searchWindow, 20, false}, {p.informationWindow, 20, false}, {p.skinsWindow, 20, true},
                            {p.aboutWindow, 10, true}};
        for (const Row &r : rows) {
            // FadeIn::of() gives null for a window without a fade. That is a failure for the rows
            // here and the expected result for the three windows checked after the loop.
            FadeIn *fade = FadeIn::of(r.window);
            QVERIFY2(fade, qPrintable(r.window->objectName()));
            QCOMPARE(fade->timer()->interval(), r.tick);
            QCOMPARE(fade->timer()->isActive(), r.fromCreation);
        }
        // The transparency, edit and debug windows never fade in.
        for (QWidget *w : {static_cast<QWidget *>(p.transparencyWindow), static_cast<QWidget *>(p.editWindow),
                           static_cast<QWidget *>(p.debugWindow)})
            QVERIFY(!FadeIn::of(w));
    }

    // The running list must name the windows in the order in which the test loops over them,
    // because it is compared as a list. Windows of the loop that are absent from a row must have
    // an idle timer after their show: with transparency off those are Form2, Form5 and Form13.
    void showStartsTheTimer_data()
    {
        QTest::addColumn<bool>("transparency");
        QTest::addColumn<QStringList>("running"); // windows whose timer runs after their show
        QTest::newRow("transparency on")
            << true << QStringList{u"Form2"_s, u"Form5"_s, u"Form10"_s, u"Form12"_s, u"Form13"_s};
        // The search, information and skins windows start theirs in every case.
        QTest::newRow("transparency off") << false << QStringList{u"Form10"_s, u"Form12"_s};
    }
    void showStartsTheTimer()
    {
        QFETCH(bool, transparency);
        QFETCH(QStringList, running);
        ProgramHarness h;
        h.start();
        Program &p = *h.program;
        // Both settings are made on the running program before any show, since the show is where
        // the fade picks its start. Effects stay on in both rows, so transparency is the only
        // thing that varies.
        p.settings.setTransparency(transparency);
        p.settings.setEffects(true);
        QStringList seen;
        for (QWidget *w : {static_cast<QWidget *>(p.addOwnDialog), static_cast<QWidget *>(p.debtorsWindow),
                           static_cast<QWidget *>(p.searchWindow), static_cast<QWidget *>(p.skinsWindow),
                           static_cast<QWidget *>(p.aboutWindow)}) {
            FadeIn *fade = FadeIn::of(w);
            // The skins and About timers already run from creation. Without this stop, an active
            // timer after show() would not prove that the show had started it.
            fade->timer()->stop();
            w->show();
            // Alpha begins at 0 in both rows. What differs is blending: with it off, the alpha has
            // no effect on the window, which is why the opacity below is 1.0 although the alpha is
            // 0.
            QCOMPARE(fade->alpha(), 0);
            QCOMPARE(fade->blending(), transparency);
            if (fade->timer()->isActive())
                seen.append(w->objectName());
            // Opaque at once with transparency off; nearly invisible at the start otherwise.
            QVERIFY(qAbs(w->windowOpacity() - (transparency ? 0.0 : 1.0)) < 0.005);
            w->hide();
        }
        QCOMPARE(seen, running);
    }

    // Counts the steps of one complete fade by calling tick() directly. The timer going idle is
    // the sign that the level has been reached.
    void aboutFadesInToTheLevel()
    {
        ProgramHarness h;
        h.start();
        Program &p = *h.program;
        p.settings.setTransparency(true);
        p.settings.setEffects(true);
        p.settings.setLevel(220);
        p.settings.setSpeed(15);
        p.aboutWindow->show();
        FadeIn *fade = FadeIn::of(p.aboutWindow);
        int ticks = 0;
        // The bound of 100 ends the loop even if the fade never stops its timer; the count below
        // then fails instead of the test hanging.
        while (fade->timer()->isActive() && ticks < 100) {
            fade->tick();
            ++ticks;
        }
        // With speed 15 the alpha runs 15, 30 and so on up to 195, which takes 13 ticks. The 14th
        // goes straight to 220 and does not stop at 210 for a 15th, so the last step is 25 wide.
        QCOMPARE(ticks, 14);
        // One alpha step is 1/255, about 0.0039, so the tolerance of 0.005 accepts an opacity that
        // is one step off through rounding but not two. The target 220/255 is about 0.863.
        QVERIFY(qAbs(p.aboutWindow->windowOpacity() - 220 / 255.0) < 0.005);
        QCOMPARE(h.sounds.played, QList<int>{EventSound::Credits});
    }

    // From the saved settings and the menu entry to the window's own timer: opaque never, 0 at
    // the show, then the speed a tick up to the level. The About window as the skins window.
    void menuWindowFadesInOnItsTimer_data()
    {
        // Each row holds a menu action, the object name of the window it opens and that window's
        // interval in milliseconds. Both windows must run through the same alphas; only the pace
        // differs.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tick");
        QTest::newRow("About") << u"N28"_s << u"Form13"_s << 10;
        QTest::newRow("skins") << u"N27"_s << u"Form12"_s << 20;
    }
    void menuWindowFadesInOnItsTimer()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(int, tick);
        ProgramHarness h;
        // Must be set before start(), so that the values come from KV.cfg and not from setters as
        // in the test above. The fade below has to end at 220, the last digits of the first line,
        // in steps of 15, the second line.
        h.readSettingsFile = true;
        h.fixture.writeBytes(u"KV.cfg"_s, "111111220\r\n15\r\n"_ba);
        h.fixture.writeBytes(u"Skins/A/Main.jpg"_s, skinkit::jpeg()); // so that "Скины" shows
        h.start();
        QWidget *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == window)
                w = top;
        QVERIFY(w);
        FadeIn *fade = FadeIn::of(w);
        QVERIFY(fade);
        // Whatever its timer did while hidden.
        for (int i = 0; i < 20 && fade->timer()->isActive(); ++i)
            QVERIFY(QMetaObject::invokeMethod(fade->timer(), "timeout"));
        // The Latin-1 bytes are a temporary that lives until the end of this statement, long
        // enough for the lookup by name.
        QAction *a = h.action(entry.toLatin1().constData());
        QVERIFY(a);
        // The hidden fade has been run out above, so the alpha of 0 and the active timer checked
        // next can only come from this show. The trigger has to return with the window open; a
        // blocking dialog would hold the test here.
        a->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(fade->blending());
        QCOMPARE(fade->alpha(), 0);
        QVERIFY(w->windowOpacity() < 0.005);
        QVERIFY(fade->timer()->isActive());
        QCOMPARE(fade->timer()->interval(), tick);
        QList<int> alphas;
        for (int i = 0; i < 30 && fade->timer()->isActive(); ++i) {
            // Emits the timer's own signal through the meta-object system, which runs the
            // connected slots at once. Unlike a direct tick(), this also proves that the timer is
            // connected to the fade. The loop's limit of 30 leaves ample room for the 14 steps
            // needed.
            QVERIFY(QMetaObject::invokeMethod(fade->timer(), "timeout"));
            alphas << fade->alpha();
            QVERIFY(qAbs(w->windowOpacity() - fade->alpha() / 255.0) < 0.005);
        }
        QList<int> expected;
        // Gives the 13 values from 15 to 195; the 220 added afterwards is the shortened end of the
        // fade, where 210 is skipped. Comparing whole lists also catches a repeated or missing
        // step.
        for (int a = 15; a <= 195; a += 15)
            expected << a;
        expected << 220;
        QCOMPARE(alphas, expected);
    }

    // Accepting a level sets it at once on five windows, hidden as they are. The add-others dialog
    // has a fade too but is not among the targets, so it has to stay at 255.
    void acceptReachesFiveWindows()
    {
        ProgramHarness h;
        h.start();
        Program &p = *h.program;
        p.settings.setTransparency(true);
        p.transparencyWindow->show();
        // The slider only holds the choice; acceptLevel() is what passes 123 on to the windows.
        p.transparencyWindow->findChild<QSlider *>(u"TrackBar1"_s)->setValue(123);
        p.transparencyWindow->acceptLevel();
        for (QWidget *w : {static_cast<QWidget *>(p.addOwnDialog), static_cast<QWidget *>(p.giveDialog),
                           static_cast<QWidget *>(p.historyWindow), static_cast<QWidget *>(p.debtorsWindow),
                           static_cast<QWidget *>(p.othersWindow)})
            QCOMPARE(FadeIn::of(w)->alpha(), 123);
        QCOMPARE(FadeIn::of(p.addOthersDialog)->alpha(), 255);
    }

    // Each row gives the skin folders, the bytes of Skin.cfg and the expected outcome. An empty
    // skinCfg means that the file is not written at all. The name in Skin.cfg is in code page
    // 1251, so the four bytes of the "active skin" row read "Аква".
    void startupScan_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QByteArray>("skinCfg");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("menuShown");
        QTest::addColumn<QString>("mainImage"); // "picture", "hidden" (the skin was applied) or "empty"
        // With no Skin.cfg a skin is still applied, under an empty name. It finds no picture and
        // therefore hides the image, whereas exactly "Default" applies nothing and leaves the
        // label shown but empty.
        QTest::newRow("no Skins folder") << QStringList() << QByteArray() << QStringList() << false << u"hidden"_s;
        QTest::newRow("two skins, Default") << QStringList{u"Аква"_s, u"Осень"_s} << "Default\r\n"_ba
                                            << QStringList{u"Аква"_s, u"Осень"_s} << true << u"empty"_s;
        QTest::newRow("active skin") << QStringList{u"Аква"_s} << "\xc0\xea\xe2\xe0\r\n"_ba
                                     << QStringList{u"Аква"_s} << true << u"picture"_s;
        QTest::newRow("Default spelt otherwise is a skin name")
            << QStringList{u"Аква"_s} << "default\r\n"_ba << QStringList{u"Аква"_s} << true << u"hidden"_s;
    }
    void startupScan()
    {
        QFETCH(QStringList, folders);
        QFETCH(QByteArray, skinCfg);
        QFETCH(QStringList, listed);
        QFETCH(bool, menuShown);
        QFETCH(QString, mainImage);
        ProgramHarness h;
        for (const QString &folder : std::as_const(folders))
            h.fixture.writeBytes(u"Skins/"_s + folder + u"/Main.jpg"_s, skinkit::jpeg());
        if (!skinCfg.isEmpty())
            h.fixture.writeBytes(u"Skin.cfg"_s, skinCfg);
        h.start();
        QCOMPARE(h.program->skinsWindow->skins(), listed);
        QCOMPARE(h.action("N27")->isVisible(), menuShown);
        auto *image = h.main().findChild<QLabel *>(u"MainImage"_s);
        // The pixmap is tested first, so "hidden" and "empty" both imply that there is no picture.
        // isHidden() reports the label's own state, whether or not the main window is on screen,
        // which isVisible() would not.
        const QString state = !image->pixmap().isNull() ? u"picture"_s : image->isHidden() ? u"hidden"_s : u"empty"_s;
        QCOMPARE(state, mainImage);
    }

    // A catalogue with no skins of its own lists and applies the package's; its own skin of
    // a shipped name is the one applied.
    void packageSkins()
    {
        ProgramHarness h;
        // The package folder has to be set before start(), as the first scan already lists its
        // skins. It lies inside the fixture beside the catalogue's own Skins folder, and its skins
        // are red where the catalogue's one is blue, so the colour tells which picture was loaded.
        h.services.package.data = h.fixture.path(u"package"_s);
        h.fixture.writeBytes(u"package/Skins/Осень/Main.jpg"_s, skinkit::jpeg(8, 6, Qt::red));
        h.fixture.writeBytes(u"package/Skins/Аква/Main.jpg"_s, skinkit::jpeg(8, 6, Qt::red));
        h.fixture.writeBytes(u"Skins/Аква/Main.jpg"_s, skinkit::jpeg(8, 6, Qt::blue));
        h.fixture.writeBytes(u"Skin.cfg"_s, "\xce\xf1\xe5\xed\xfc\r\n"_ba); // Осень
        h.start();
        QCOMPARE(h.program->skinsWindow->skins(), (QStringList{u"Аква"_s, u"Осень"_s}));
        QVERIFY(h.action("N27")->isVisible());
        auto *image = h.main().findChild<QLabel *>(u"MainImage"_s);
        QVERIFY(!image->pixmap().isNull());
        // JPEG is lossy, so the colour is tested against a threshold and not for an exact 255.
        QVERIFY(image->pixmap().toImage().pixelColor(1, 1).red() > 200);

        h.fixture.writeBytes(u"Skin.cfg"_s, "\xc0\xea\xe2\xe0\r\n"_ba); // Аква
        // Reads Skin.cfg again. "Аква" exists in both places, and blue shows that the catalogue's
        // own folder won over the package's red one.
        h.program->applySkin();
        QVERIFY(image->pixmap().toImage().pixelColor(1, 1).blue() > 200);
    }

    // Starts with a working skin, then puts the list, menu entry and image into a known state by
    // hand. The scan with the switch on must hide the entry and keep the list empty although a
    // skin folder exists, and it must neither load a picture nor hide the label although Skin.cfg
    // names that skin.
    void noSkinsSwitch()
    {
        ProgramHarness h;
        h.fixture.writeBytes(u"Skins/Аква/Main.jpg"_s, skinkit::jpeg());
        h.fixture.writeBytes(u"Skin.cfg"_s, "\xc0\xea\xe2\xe0\r\n"_ba);
        h.start();
        h.program->skinsWindow->setSkins({});
        // Made visible on purpose, so that the hidden entry checked below is the work of the scan.
        h.action("N27")->setVisible(true);
        auto *image = h.main().findChild<QLabel *>(u"MainImage"_s);
        image->clear();
        image->show();
        h.program->startupSkinScan(true); // what "-noskins" asks
        QVERIFY(h.program->skinsWindow->skins().isEmpty());
        QVERIFY(!h.action("N27")->isVisible());
        QVERIFY(image->pixmap().isNull());
        QVERIFY(!image->isHidden());
    }

    // Every picture of a complete skin finds its place in the program's windows.
    void completeSkinReachesEveryWindow()
    {
        ProgramHarness h;
        for (const skins::Picture &p : skins::pictures())
            h.fixture.writeBytes(u"Skins/Full/"_s + p.file, skinkit::pictureFor(p.file));
        h.fixture.writeLines(u"Skin.cfg"_s, {u"Full"_s});
        h.start();
        // Taken once after start() and used again after the skin is deactivated, so the same
        // window objects are checked in both states.
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (const skins::Picture &p : skins::pictures()) {
            QWidget *window = nullptr;
            for (QWidget *w : windows)
                if (w->objectName() == p.window)
                    window = w;
            QVERIFY2(window, qPrintable(p.window));
            auto *place = window->findChild<QLabel *>(p.control);
            QVERIFY2(place, qPrintable(p.window + u'/' + p.control));
            QVERIFY2(!place->isHidden() && !place->pixmap().isNull(), qPrintable(p.control));
            // Background pictures have no button, so the remaining checks apply to picture buttons
            // only.
            if (p.button.isEmpty())
                continue;
            auto *button = window->findChild<QPushButton *>(p.button);
            QVERIFY2(button, qPrintable(p.window + u'/' + p.button));
            // The real button is squeezed to height 0 and not hidden, which keeps it able to take
            // focus and the Enter key; giveOkOnlyAndEnterStillGives depends on that.
            QCOMPARE(button->height(), 0);
            // The picture lies over its button and above it.
            QVERIFY2(qAbs(place->geometry().center().x() - button->geometry().center().x()) <= 1,
                     qPrintable(p.control));
            // Geometry and stacking can be compared only between children of the same parent.
            // Among siblings the later child is drawn on top unless it is restacked, hence the
            // comparison of indexes that follows.
            QCOMPARE(place->parentWidget(), button->parentWidget());
            const QObjectList siblings = place->parentWidget()->children();
            QVERIFY2(siblings.indexOf(place) > siblings.indexOf(button), qPrintable(p.control));
        }
        // Deactivating leaves every place hidden and every button at 25.
        h.program->skinsWindow->deactivateSkin();
        for (const skins::Picture &p : skins::pictures()) {
            QWidget *window = nullptr;
            for (QWidget *w : windows)
                if (w->objectName() == p.window)
                    window = w;
            QVERIFY(window->findChild<QLabel *>(p.control)->isHidden());
            if (!p.button.isEmpty())
                QCOMPARE(window->findChild<QPushButton *>(p.button)->height(), 25);
        }
    }

    // Under a skin the real buttons have no height: the mouse reaches them only through the
    // pictures, each of which must click the button it hides, once.
    void pictureButtonClicksItsButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("button");
        for (const skins::Picture &p : skins::pictures())
            if (!p.button.isEmpty())
                QTest::newRow(qPrintable(p.file)) << p.window << p.control << p.button;
    }
    // Sends one click to each picture in turn, with a disk present and selected so that commands
    // which work on a disk have one.
    void pictureButtonClicksItsButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, place);
        QFETCH(QString, button);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
        h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        for (const skins::Picture &p : skins::pictures())
            h.fixture.writeBytes(u"Skins/Full/"_s + p.file, skinkit::pictureFor(p.file));
        h.fixture.writeLines(u"Skin.cfg"_s, {u"Full"_s});
        h.start();
        QVERIFY(h.main().selectInList(u"Альбом"_s));
        QWidget *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == window)
                w = top;
        QVERIFY(w);
        w->show();
        auto *picture = w->findChild<QLabel *>(place);
        auto *real = w->findChild<QPushButton *>(button);
        QVERIFY(picture && real);
        QVERIFY(!picture->isHidden());
        QCOMPARE(real->height(), 0);
        // Watches the hidden button and not the picture. Exactly one click is required, so a
        // picture that reacts to both press and release would fail.
        QSignalSpy clicks(real, &QPushButton::clicked);
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QCOMPARE(clicks.count(), 1);
    }

    // Uses a skin with one picture only: "give_ok" replaces Button1, while Button2 has no picture
    // and keeps its normal height of 25. The dialog must still be usable from the keyboard.
    void giveOkOnlyAndEnterStillGives()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
        h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        h.fixture.writeBytes(u"Skins/Один/give_ok.gif"_s, skinkit::gif());
        h.fixture.writeLines(u"Skin.cfg"_s, {u"Один"_s});
        h.start();
        GiveDialog *give = h.program->giveDialog;
        QVERIFY(!give->findChild<QLabel *>(u"give_ok"_s)->isHidden());
        QVERIFY(give->findChild<QLabel *>(u"give_cancel"_s)->isHidden());
        QCOMPARE(give->findChild<QPushButton *>(u"Button1"_s)->height(), 0);
        QCOMPARE(give->findChild<QPushButton *>(u"Button2"_s)->height(), 25);
        QVERIFY(h.main().selectInList(u"Альбом"_s));
        h.trigger("N7");
        QVERIFY(give->isVisible());
        auto *debtor = give->findChild<QComboBox *>(u"ComboBox1"_s);
        debtor->setEditText(u"Анна"_s);
        give->activateWindow();
        // Keyboard focus belongs to the active window, so without this wait focusWidget() could
        // still be null or lie in another window.
        QVERIFY(QTest::qWaitForWindowActive(give));
        debtor->setFocus();
        // Enter moves on from field to field and then presses the shrunk "Отдать".
        for (int i = 0; i < 3 && !h.fixture.bytes(u"Disks/Альбом.dat"_s).contains("\xc0\xed\xed\xe0"); ++i) {
            // The focus is looked up anew for every key press because Enter moves it. The loop
            // ends as soon as the disk's file holds the name "Анна" in code page 1251, and after
            // three presses at the latest.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : debtor;
            QTest::keyClick(focus, Qt::Key_Return);
        }
        QVERIFY(h.fixture.bytes(u"Disks/Альбом.dat"_s).contains("\xc0\xed\xed\xe0")); // "Анна" given
    }

    // The sounds column is the complete list expected, so an unexpected sound during start() fails
    // a row just as a missing one does.
    void windowMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QList<int>>("sounds");
        QTest::newRow("transparency") << u"N18"_s << u"Form8"_s << QList<int>{EventSound::Click};
        QTest::newRow("skins") << u"N27"_s << u"Form12"_s << QList<int>{EventSound::Click};
        // The About window plays its own sound; the menu entry none.
        QTest::newRow("about") << u"N28"_s << u"Form13"_s << QList<int>{EventSound::Credits};
        QTest::newRow("debug") << u"Debug1"_s << u"Form15"_s << QList<int>();
    }
    void windowMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QList<int>, sounds);
        ProgramHarness h;
        h.fixture.writeBytes(u"Skins/A/Main.jpg"_s, skinkit::jpeg()); // so that "Скины" shows
        h.start();
        QAction *a = h.action(entry.toLatin1().constData());
        QVERIFY(a);
        // Only the N18 row fixes a caption.
        QCOMPARE(a->text(), entry == u"N18"_s ? u"Настройка прозрачности"_s : a->text());
        a->trigger();
        QWidget *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == window)
                shown = w;
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(h.sounds.played, sounds);
    }

    // Follows the panel through its states: hidden after start, shown when the mouse comes to the
    // left edge, hidden when it moves over the list, and shown at once when the start option is
    // applied.
    void flatPanelOnTheMainWindow()
    {
        ProgramHarness h;
        h.start();
        Program &p = *h.program;
        auto *panel = p.mainWindow->findChild<QWidget *>(u"Panel1"_s);
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(-3, 24, 27, 185));
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->findChild<QToolButton *>(u"SpeedButton1"_s)->toolTip(), u"Доавить диск"_s);
        // Above the lists and panels it slides over.
        const QObjectList siblings = panel->parentWidget()->children();
        QVERIFY(siblings.indexOf(panel) > siblings.indexOf(p.mainWindow->findChild<QWidget *>(u"GroupBox1"_s)));

        // With the animation off, the panel has to be in its final place as soon as the event has
        // been handled, so the checks can follow without waiting.
        p.options.apply("UseFlatPanel=True\r\nAnimateFlatPanel=False\r\n", QString(), {});
        QVERIFY(panel->isHidden()); // not asked to show at start
        auto *client = p.mainWindow->findChild<QWidget *>(u"ClientArea"_s);
        auto *image = p.mainWindow->findChild<QWidget *>(u"MainImage"_s);
        // The mouse move has to go to the widget that really lies under the pointer: the image
        // while it is shown, otherwise the client area.
        QWidget *over = image->isHidden() ? client : image;
        // The point x = 2 lies within the panel's strip, which at x = -3 and width 27 covers -3 to
        // 23. Local and global positions are derived from the same widget, so they agree whichever
        // the handler reads.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 100), over->mapToGlobal(QPointF(2, 100)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(over, &move);
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->x(), -3);
        auto *list = p.mainWindow->findChild<QAbstractScrollArea *>(u"DiskBox"_s);
        QMouseEvent overList(QEvent::MouseMove, QPointF(40, 40), list->viewport()->mapToGlobal(QPointF(40, 40)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Mouse events of a scroll area arrive at its viewport, so the event is sent there and not
        // to the list itself.
        QApplication::sendEvent(list->viewport(), &overList);
        QVERIFY(panel->isHidden());

        p.options.apply("ShowFlatPanelOnStart=True\r\n", QString(), {});
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->x(), -3);
    }

    void flatPanelButtonsRunTheirCommands()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
        h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        h.start();
        QVERIFY(h.main().selectInList(u"Альбом"_s));
        auto *panel = h.main().findChild<QWidget *>(u"Panel1"_s);
        // click() works on a button that is not visible, so the panel need not be shown first. It
        // must also return with the history window still open, or the second button could never be
        // reached.
        panel->findChild<QToolButton *>(u"SpeedButton6"_s)->click();
        QVERIFY(h.program->historyWindow->isVisible()); // history
        panel->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        QVERIFY(h.program->addOwnDialog->isVisible()); // add own disk
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it, as
// the next line does.
KELVARO_PROGRAM_FONT_TEST_MAIN(TestProgramAppearance)
#include "tst_programappearance.moc"

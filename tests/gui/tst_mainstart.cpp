// The main window's fade-in step and its captions through a start of the whole program.
#include "base/Settings.h"
#include "extensions/EventSoundPlayer.h"
#include "startup/MainWindowStart.h"
#include "tests/appearance/SkinTestKit.h"
#include "tests/support/ProgramHarness.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QEventLoop>
#include <QImage>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Every caption the main window takes, in order, starting with the one it has before the start.
class CaptionLog : public QObject {
public:
    explicit CaptionLog(QWidget *window) : QObject(window), m_window(window)
    {
        captions << window->windowTitle();
        window->installEventFilter(this);
    }
    QStringList captions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowTitleChange)
            captions << m_window->windowTitle();
        return false;
    }

private:
    QWidget *m_window;
};

// The program's own sound player, telling which files it would open instead of playing them.
class OpenedSoundFiles : public EventSoundPlayer {
public:
    explicit OpenedSoundFiles(const Catalogue &catalogue) : EventSoundPlayer(catalogue), m_catalogue(catalogue) {}
    QStringList opened;
    void play(int event) override
    {
        const QString file = soundtheme::eventFile(theme(), event);
        if (QFileInfo(m_catalogue.path(file)).isFile())
            opened << file;
    }

private:
    const Catalogue &m_catalogue;
};

} // namespace

class TestMainStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fadeStepOneTick_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("done");
        QTest::newRow("1 by 15") << 1 << 15 << 16 << false;
        QTest::newRow("225 by 15, last below") << 225 << 15 << 240 << false;
        QTest::newRow("226 by 15, above") << 226 << 15 << 255 << true;
        QTest::newRow("253 by 1") << 253 << 1 << 254 << false;
        QTest::newRow("254 by 1") << 254 << 1 << 255 << true;
    }
    void fadeStepOneTick()
    {
        QFETCH(int, alpha);
        QFETCH(int, speed);
        QFETCH(int, next);
        QFETCH(bool, done);
        const mainstart::FadeTick tick = mainstart::fadeStep(alpha, speed);
        QCOMPARE(tick.alpha, next);
        QCOMPARE(tick.done, done);
    }

    void fadeTicksFromAlphaOne_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("ticks");
        QTest::newRow("speed 15") << 15 << 16;
        QTest::newRow("speed 1") << 1 << 254;
    }
    void fadeTicksFromAlphaOne()
    {
        QFETCH(int, speed);
        QFETCH(int, ticks);
        int alpha = 1;
        int count = 0;
        bool done = false;
        while (!done && count < 1000) {
            const mainstart::FadeTick tick = mainstart::fadeStep(alpha, speed);
            QVERIFY(tick.alpha >= 0 && tick.alpha <= 255);
            alpha = tick.alpha;
            done = tick.done;
            ++count;
        }
        QCOMPARE(count, ticks);
        QCOMPARE(alpha, 255);
    }

    // The start's captions, then the fade-in driven tick by tick through the fade timer's handler,
    // then the version caption from Timer2.
    // The theme is read when the splash is shown, right before "Run": the first refresh's
    // settings load, which accepts the transparency settings with an Ok, finds no theme yet.
    void runIsTheFirstSound()
    {
        Fixture f;
        f.writeBytes(u"KV.cfg"_s, "111111220\r\n15\r\n"_ba);
        f.writeBytes(u"Sound/Theme.dat"_s, "Classic\r\n.wav\r\n"_ba);
        for (const QString &name : {u"Run"_s, u"Ok"_s, u"Click"_s, u"Cancel"_s})
            f.writeBytes(u"Sound/Classic/"_s + name + u".wav"_s, "RIFF"_ba);
        FolderServices k(f.root());
        OpenedSoundFiles player(k.catalogue);
        Services services{k.catalogue, k.prompts, player, k.launcher, k.clock, k.session};
        Program program(services);
        QVERIFY(player.theme().name.isEmpty());
        program.startupSetup.arguments = {};
        program.startupSetup.programMedia = false;
        program.startupSetup.splash.fallbackClose = 0;
        program.startupSetup.runOutMs = 0;
        program.mainWindow->show();
        QVERIFY(!player.opened.isEmpty());
        QCOMPARE(player.opened.first(), u"Sound/Classic/Run.wav"_s);
        QCOMPARE(player.opened.count(u"Sound/Classic/Run.wav"_s), 1);
        // Later refreshes have the theme: their settings load is heard.
        player.opened.clear();
        program.mainWindow->refresh();
        QCOMPARE(player.opened, QStringList{u"Sound/Classic/Ok.wav"_s});
    }

    // Without blending the main window is never drawn translucent: not when it first shows
    // after the splash, nor while its fade-in ticks, even with effects back on.
    void noBlendKeepsTheMainWindowOpaque_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("NoBlend") << "NoBlend=True\r\n"_ba << true;
        QTest::newRow("blending") << QByteArray() << false;
    }
    void noBlendKeepsTheMainWindowOpaque()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, opaque);
        ProgramHarness h;
        if (!options.isEmpty())
            h.fixture.writeBytes(u"Options.dat"_s, options);
        h.start();
        auto *timer1 = h.main().findChild<QTimer *>(u"Timer1"_s);
        QVERIFY(timer1->isActive()); // no tick yet
        const auto isOpaque = [&] { return qAbs(h.main().windowOpacity() - 1.0) < 0.005; };
        QCOMPARE(isOpaque(), opaque);
        h.program->settings.setEffects(true);
        h.program->settings.setSpeed(15);
        for (int tick = 0; tick < 15; ++tick) {
            h.program->mainStart->onFadeTick();
            QCOMPARE(isOpaque(), opaque);
        }
        h.program->mainStart->onFadeTick();
        QVERIFY(isOpaque());
        QVERIFY(!timer1->isActive());
    }

    void captionsAndFadeThroughAStart_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("ticks");
        QTest::newRow("speed 15") << 15 << 16;
        QTest::newRow("speed 1") << 1 << 254;
    }
    void captionsAndFadeThroughAStart()
    {
        QFETCH(int, speed);
        QFETCH(int, ticks);
        ProgramHarness h;
        CaptionLog *log = nullptr;
        h.beforeShow = [&log](Program &p) { log = new CaptionLog(p.mainWindow); };
        h.start();
        QVERIFY(log);
        QCOMPARE(log->captions, QStringList({u"Starting Kelvaro"_s, u"Добро пожаловать в Kelvaro"_s}));

        auto *timer1 = h.main().findChild<QTimer *>(u"Timer1"_s);
        auto *timer2 = h.main().findChild<QTimer *>(u"Timer2"_s);
        QVERIFY(timer1 && timer2);
        // The fade-in waits for the event loop: no tick has run yet.
        QVERIFY(timer1->isActive());
        QCOMPARE(h.program->mainStart->alpha(), 1);
        QVERIFY(h.main().windowOpacity() < 0.02);

        h.program->settings.setEffects(true);
        h.program->settings.setSpeed(speed);
        int count = 0;
        double opacity = h.main().windowOpacity();
        while (timer1->isActive() && count < 1000) {
            h.program->mainStart->onFadeTick();
            ++count;
            QCOMPARE(h.main().windowTitle(), u"Добро пожаловать в Kelvaro "_s);
            QVERIFY(h.main().windowOpacity() > opacity);
            opacity = h.main().windowOpacity();
        }
        QCOMPARE(count, ticks);
        QCOMPARE(h.program->mainStart->alpha(), 255);
        QVERIFY(qAbs(h.main().windowOpacity() - 1.0) < 0.01);

        QVERIFY(timer2->isActive());
        QVERIFY(QMetaObject::invokeMethod(timer2, "timeout"));
        QCOMPARE(h.main().windowTitle(), u"Kelvaro by Norvale ver. 1.6"_s);
        // The next tick finds the version caption and stops the timer.
        QVERIFY(timer2->isActive());
        QVERIFY(QMetaObject::invokeMethod(timer2, "timeout"));
        QVERIFY(!timer2->isActive());
        QCOMPARE(log->captions, QStringList({u"Starting Kelvaro"_s, u"Добро пожаловать в Kelvaro"_s,
                                             u"Добро пожаловать в Kelvaro "_s,
                                             u"Kelvaro by Norvale ver. 1.6"_s}));
    }

    // A real close of the main window: the Exit sound is asked for, then KV.cfg is written
    // whole from the switches and widths of the run, the sound switch off included.
    void closeWritesTheSettingsFile_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("transparency");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<bool>("icons");
        QTest::addColumn<bool>("effects");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("debtorWidth");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("all on")
            << true << true << true << true << true << 200 << 15 << 100
            << QByteArray("111111200\r\n15\r\n100\r\n106\r\n68\r\n"
                          "60\r\n60\r\n60\r\n60\r\n60\r\n85\r\n85\r\n");
        QTest::newRow("sound off, the rest mixed")
            << false << false << true << false << true << 0 << 1 << 40
            << QByteArray("0010010\r\n1\r\n40\r\n106\r\n68\r\n"
                          "60\r\n60\r\n60\r\n60\r\n60\r\n85\r\n85\r\n");
    }
    void closeWritesTheSettingsFile()
    {
        QFETCH(bool, sound);
        QFETCH(bool, transparency);
        QFETCH(bool, overdue);
        QFETCH(bool, icons);
        QFETCH(bool, effects);
        QFETCH(int, level);
        QFETCH(int, speed);
        QFETCH(int, debtorWidth);
        QFETCH(QByteArray, bytes);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"A"_s});
        h.start();
        Settings &s = h.program->settings;
        s.setSound(sound);
        s.setTransparency(transparency);
        s.setOverdueCheck(overdue);
        s.setMenuIcons(icons);
        s.setEffects(effects);
        s.setLevel(level);
        s.setSpeed(speed);
        s.setColumnWidth(Settings::Table::Debtors, 0, debtorWidth);
        h.clearLog();

        h.main().close();
        QVERIFY(!h.main().isVisible());
        QCOMPARE(h.sounds.played, QList<int>({EventSound::Exit}));
        QCOMPARE(h.fixture.bytes(u"KV.cfg"_s), bytes);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), QByteArray("A\r\n"));
    }

    // With the switch on, every entry that carries a picture shows one drawn from the installed
    // icon theme, also where no desktop names a theme (as under this test's platform).
    void menuPicturesComeFromTheInstalledTheme()
    {
        ProgramHarness h;
        h.start();
        QVERIFY(h.program->settings.menuIcons());
        QStringList blank;
        const QList<QAction *> onMenuBar = h.main().menuBar()->actions();
        int pictures = 0;
        for (const mainstart::MenuPicture &p : mainstart::menuPictures()) {
            QAction *a = h.action(p.entry);
            QVERIFY2(a, p.entry);
            // The menu bar would draw the picture in place of the caption.
            if (onMenuBar.contains(a)) {
                QVERIFY2(a->icon().isNull(), p.entry);
                continue;
            }
            ++pictures;
            const QImage picture = a->icon().pixmap(16).toImage();
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = qAlpha(picture.pixel(x, y)) > 0;
            if (!drawn)
                blank.append(QString::fromLatin1(p.entry) + u' ' + QString::fromLatin1(p.icon));
        }
        QCOMPARE(blank, QStringList());
        QVERIFY(pictures >= 20);
    }

    // Turning the menu pictures on says they come with the next start; turning them off
    // says nothing and takes them away at once.
    void menuPicturesItemSaysRestart()
    {
        ProgramHarness h;
        h.start();
        QAction *n26 = h.action("N26");
        QAction *n2 = h.action("N2");
        QVERIFY(n26 && n2);
        h.program->settings.setMenuIcons(false);
        QVERIFY(!n26->isChecked());
        h.clearLog();

        n26->trigger();
        QVERIFY(n26->isChecked());
        QVERIFY(h.program->settings.menuIcons());
        QCOMPARE(h.prompts.texts(), QStringList({u"Значки появятся после перезапуска программы !!!"_s}));
        QCOMPARE(h.sounds.played, QList<int>({EventSound::Click}));

        h.clearLog();
        n26->trigger();
        QVERIFY(!n26->isChecked());
        QVERIFY(!h.program->settings.menuIcons());
        QVERIFY(h.prompts.shown.isEmpty());
        QVERIFY(n2->icon().isNull());
    }

    // The switches through a whole start: each changes what it names, whatever else is given,
    // and a quit asked for before the start leaves them all undone.
    void switchesOfAWholeStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("quitFirst");
        QTest::addColumn<QStringList>("changed");
        const QStringList all{u"-hideexit"_s, u"-hideoptions"_s, u"-hideabout"_s, u"-nologo"_s, u"-noconfirm"_s,
                              u"-multiwindows"_s, u"-recoverbase"_s, u"-debugskins"_s};
        QTest::newRow("none") << QStringList{} << false << QStringList{};
        QTest::newRow("menu entries") << QStringList{u"-hideabout"_s, u"-hideexit"_s, u"-hideoptions"_s} << false
                                      << QStringList{u"N10 hidden"_s, u"N20 hidden"_s, u"N28 hidden"_s};
        QTest::newRow("-nologo") << QStringList{u"-nologo"_s} << false << QStringList{u"no logo"_s};
        QTest::newRow("-noconfirm") << QStringList{u"-noconfirm"_s} << false << QStringList{u"no confirm"_s};
        QTest::newRow("-multiwindows") << QStringList{u"-multiwindows"_s} << false << QStringList{u"windows shown"_s};
        QTest::newRow("-recoverbase") << QStringList{u"-recoverbase"_s} << false << QStringList{u"base A,b"_s};
        QTest::newRow("-debugskins") << QStringList{u"-debugskins"_s} << false << QStringList{u"skins refresh"_s};
        QTest::newRow("-noskins") << QStringList{u"-noskins"_s} << false << QStringList{u"N27 hidden"_s};
        QTest::newRow("all, with others between")
            << (QStringList{u"-noplugins"_s, u"file"_s, u"-nowarn"_s} + all) << false
            << QStringList{u"N10 hidden"_s,    u"N20 hidden"_s, u"N28 hidden"_s,    u"no logo"_s,
                           u"no confirm"_s,    u"windows shown"_s, u"base A,b"_s, u"skins refresh"_s};
        QTest::newRow("all, a quit asked for first") << all << true << QStringList{};
    }
    void switchesOfAWholeStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, quitFirst);
        QFETCH(QStringList, changed);
        // A quit of an earlier test asked every event loop to end; the application's own loop
        // clears that.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"A"_s});
        h.fixture.writeLines(u"Disks/A.dat"_s, {u"CD"_s});
        h.fixture.writeLines(u"Disks/b.DAT"_s, {u"CD"_s});
        h.fixture.writeBytes(u"Skins/A/Main.jpg"_s, skinkit::jpeg()); // so that "Скины" shows
        h.arguments = arguments;
        if (quitFirst) {
            h.beforeShow = [](Program &program) {
                program.watchQuitRequests();
                ::raise(SIGTERM);
                QTRY_VERIFY(program.ending());
            };
        }
        h.start();
        QCOMPARE(h.program->ending(), quitFirst);

        QStringList seen;
        for (const char *entry : {"N10", "N20", "N27", "N28"})
            if (!h.action(entry)->isVisible())
                seen << QString::fromLatin1(entry) + u" hidden"_s;
        if (!h.main().findChild<QLabel *>(u"Animate1"_s))
            seen << u"no logo"_s;
        if (h.session.noConfirm())
            seen << u"no confirm"_s;
        if (h.program->historyWindow->isVisible() && h.program->skinsWindow->isVisible())
            seen << u"windows shown"_s;
        if (h.session.baseList() != QStringList{u"A"_s}) {
            QStringList names = h.session.baseList();
            names.sort();
            seen << u"base "_s + names.join(u',');
        }
        if (!h.program->skinsWindow->findChild<QPushButton *>(u"Button1"_s)->isHidden())
            seen << u"skins refresh"_s;
        QCOMPARE(seen, changed);
    }

    // The main window's caption timer has run before the run-out is over (a slow start): the
    // base list and the settings are saved then, before the options are read, which here turn
    // the effects off. On time nothing is saved during the start.
    void slowStartSavesBeforeTheOptions_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::newRow("slow") << true;
        QTest::newRow("on time") << false;
    }
    void slowStartSavesBeforeTheOptions()
    {
        QFETCH(bool, slow);
        ProgramHarness h;
        h.fixture.writeBytes(u"Options.dat"_s, "NoBlend=True\r\n"_ba);
        if (slow)
            h.beforeShow = [](Program &program) {
                program.mainWindow->findChild<QTimer *>(u"Timer2"_s)->setInterval(0);
            };
        h.start();
        QVERIFY(!h.program->settings.effects()); // the options were read
        QCOMPARE(QFile::exists(h.fixture.path(u"KV.cfg"_s)), slow);
        if (!slow)
            return;
        Fixture designSettings;
        QVERIFY(Settings().save(Catalogue(designSettings.root())).isOk());
        QCOMPARE(h.fixture.bytes(u"KV.cfg"_s), designSettings.bytes(u"KV.cfg"_s)); // effects still on
    }

    // "-terminate": the start-up work and the first refresh run to their end, its overdue box
    // included; the splash's close handling (the chooser lists) does not run, and the program
    // ends as main() does then, without the event loop and without the close handling: no
    // Exit sound, no KV.cfg, Base.lst as it was. A start without the switch, for comparison.
    void terminateEndsAfterTheFirstRefreshWithoutSaving_data()
    {
        QTest::addColumn<bool>("terminate");
        QTest::newRow("-terminate") << true;
        QTest::newRow("no switch") << false;
    }
    void terminateEndsAfterTheFirstRefreshWithoutSaving()
    {
        QFETCH(bool, terminate);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Игра"_s});
        h.fixture.writeLines(u"Disks/Игра.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Петров"_s, u"20.12.2026"_s});
        h.fixture.writeLines(u"Dolg.lst"_s, {u"Петров"_s, u"Сидоров"_s});
        const QByteArray base = h.fixture.bytes(u"Base.lst"_s);
        if (terminate)
            h.arguments = {u"-terminate"_s};
        h.start(true);

        QCOMPARE(h.program->ending(), terminate);
        QCOMPARE(h.prompts.texts(), QStringList{u"Петров должен вернуть диск Игра"_s});
        auto *debtors = h.program->giveDialog->findChild<QComboBox *>(u"ComboBox1"_s);
        QVERIFY(debtors);
        QCOMPARE(debtors->count(), terminate ? 0 : 2);
        if (!terminate)
            return;
        h.program.reset();
        QVERIFY(!h.sounds.played.contains(EventSound::Exit));
        QVERIFY(!QFile::exists(h.fixture.path(u"KV.cfg"_s)));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), base);
    }

    // A quit request (SIGTERM here) while a box of the start is up. The box's own loop (run
    // here as a real box runs one) delivers it and is ended by it; no further box comes up and
    // main() does not go on into the event loop. After the intro (the overdue box of the first
    // refresh) the program closes as its close button closes it: the Exit sound, Base.lst and
    // KV.cfg saved. Before it (KV.cfg unreadable) it ends as a quit during the intro does.
    void quitWhileAStartBoxIsUpEndsTheProgram_data()
    {
        QTest::addColumn<bool>("afterIntro");
        QTest::newRow("overdue box") << true;
        QTest::newRow("unreadable KV.cfg, before the intro") << false;
    }
    void quitWhileAStartBoxIsUpEndsTheProgram()
    {
        QFETCH(bool, afterIntro);
        // An earlier close of this test program asked every event loop to end; the run of the
        // application's own loop clears that, as a fresh process starts clear.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Игра"_s, u"Фильм"_s});
        h.fixture.writeLines(u"Disks/Игра.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Петров"_s, u"20.12.2026"_s});
        h.fixture.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.12.2026"_s, u"Анна"_s, u"19.12.2026"_s});
        if (!afterIntro) {
            QVERIFY(QDir(h.fixture.root()).mkpath(u"KV.cfg/inside"_s));
            h.readSettingsFile = true;
        }
        h.beforeShow = [](Program &program) { program.watchQuitRequests(); };
        bool asked = false;
        bool endedByTheQuit = false;
        h.prompts.whileShown = [&](const Prompt &) {
            if (asked)
                return;
            asked = true;
            QEventLoop box;
            bool timedOut = false;
            // Only a box the quit failed to end waits this long.
            QTimer::singleShot(5000, &box, [&] {
                timedOut = true;
                box.quit();
            });
            bool raised = false;
            QTimer::singleShot(0, &box, [&raised] {
                raised = true;
                ::raise(SIGTERM);
            });
            box.exec();
            endedByTheQuit = raised && !timedOut;
        };
        h.start(true);

        QVERIFY(asked);
        QVERIFY(endedByTheQuit);
        QCOMPARE(h.prompts.shown.size(), 1);
        QVERIFY(h.prompts.shown.at(0).text.contains(afterIntro ? u"должен вернуть диск"_s : u"«KV.cfg»"_s));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Игра"_s, u"Фильм"_s}));
        if (!afterIntro) {
            QVERIFY(h.program->ending());
            QVERIFY(!h.sounds.played.contains(EventSound::Exit));
            QVERIFY(QFileInfo(h.fixture.path(u"KV.cfg"_s)).isDir());
            return;
        }
        const qsizetype alert = h.sounds.played.indexOf(EventSound::DiskAlert);
        const qsizetype exit = h.sounds.played.indexOf(EventSound::Exit);
        QVERIFY(alert >= 0);
        QVERIFY2(exit > alert, "the Exit sound after the box");
        QVERIFY(h.program->closed());
        QVERIFY(!h.program->ending()); // closed with its close handling, not cut short
        QVERIFY(QFileInfo(h.fixture.path(u"KV.cfg"_s)).isFile());
    }
};

QTEST_MAIN(TestMainStart)
#include "tst_mainstart.moc"

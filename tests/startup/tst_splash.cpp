// The splash: the intro or the fallback picture, the work after it, the version check and
// the choosers when it closes, and the ways it ends early.
#include "base/Catalogue.h"
#include "startup/GradientProgressBar.h"
#include "startup/SplashStage.h"
#include "startup/SplashWindow.h"
#include "startup/StartupWork.h"
#include "startup/Switches.h"
#include "startup/VersionWarning.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/ServicesKit.h"
#include "widgets/Services.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Tests the splash at three levels: the version warning text, the stage rules in splash::next, and
// the real SplashWindow with its timers and player. The window tests use SplashRun, which plays
// the part of the program: it connects a StartupWork to the splash and lets the callbacks write
// into one log, whose order is then compared. Opening leads to the intro or to the fallback
// picture. The work signals due, runs out and asks for the close; a normal close brings the
// version check and then the choosers, while an ending program skips both.
const QString kOutdated = u"Обнаружена устаревшая версия библиотеки lexfold.dll поиск может работать не правильно !!!\n"
                          u"Возможно необходимо переустановить Kelvaro."_s;
// Expected when no major and minor number can be read from the text, as with 1 or a.b. A readable
// but unsuitable version gets the other text.
const QString kUnrecognised = u"Не могу распознать версию библиотеки lexfold.dll возможны проблемы с поиском !!!\n"
                              u"Возможно необходимо переустановить Kelvaro."_s;

struct SplashRun : ServicesKit {
    QStringList log;
    // Read through the ending check whenever the splash asks, so a test may change it in mid-run.
    bool ending = false;
    // Handed over through a callback as well, so setting it after construction but before the
    // close still takes effect.
    QString version = u"1.6"_s;
    // Declared before splash and therefore destroyed after it, since the splash is given a plain
    // pointer to the work. The log and the flags come earlier still, because the callbacks of both
    // write to them.
    std::unique_ptr<StartupWork> work;
    std::unique_ptr<SplashWindow> splash;

    explicit SplashRun(const QStringList &arguments = {}, SplashTimings timings = shortTimings())
    {
        splash = std::make_unique<SplashWindow>(services);
        // The program's steps as far as the splash sees them: a few switches, the themes, the
        // run-out, the options, the close request.
        work = std::make_unique<StartupWork>();
        work->setRunOutInterval(1);
        // Runs when the work becomes due. It has to call startRunOut(), or runOutDone would never
        // come and the work would never finish.
        QObject::connect(work.get(), &StartupWork::due, [this, arguments] {
            for (const switches::Switch s : switches::parse(arguments)) {
                if (s == switches::Switch::NoLogo)
                    log << u"nologo"_s;
                // Sets the flag without stopping: the themes and the run-out still follow, and the
                // splash ends when the work does.
                if (s == switches::Switch::Terminate) {
                    log << u"terminate"_s;
                    ending = true;
                }
                if (s == switches::Switch::NoWarn)
                    work->setNoWarn(true);
            }
            log << u"themes"_s;
            work->startRunOut();
        });
        QObject::connect(work.get(), &StartupWork::runOutDone, [this] {
            log << u"options"_s << u"close"_s;
            // The close is requested before the work is reported finished. After an intro this
            // request closes the splash; in the fallback it is ignored, and finish() is what
            // releases a splash whose time is already over.
            splash->requestClose();
            work->finish();
        });
        splash->setTimings(timings);
        splash->setWork(work.get());
        splash->setThemeLoader([this] { log << u"theme file"_s; });
        splash->setEndingCheck([this] { return ending; });
        splash->setChooserLoader([this] { log << u"choosers"_s; });
        splash->setVersionText([this] { return version; });
    }

    static SplashTimings shortTimings()
    {
        SplashTimings t;
        // Far longer than the run-out at an interval of 1, so the work is finished before the
        // fallback time is up.
        t.fallbackClose = 1500;
        return t;
    }

    // The caller picks the file name, which lets a test vary its letter case. A failed copy marks
    // the test as failed but returns from this helper alone.
    void copyIntro(const QString &as)
    {
        QVERIFY(QFile::copy(QStringLiteral(KELVARO_SHARE_DIR "/media/Kelvaro3d.avi"), fixture.path(as)));
    }

    // isVisible() is also false while the splash itself is hidden, so the answer says something
    // about the picture just while the splash is open.
    bool pictureShown() const { return splash->findChild<QLabel *>(u"Image1"_s)->isVisible(); }
};

// One event of a walk through the stages: its name, then "/ending" when the program is
// ending by then, "/running" when the work has started and is not over.
std::pair<splash::Event, splash::Facts> parseStep(const QString &step)
{
    static const QHash<QString, splash::Event> events = {
        {u"intro set"_s, splash::Event::IntroSet},
        {u"no intro"_s, splash::Event::NoIntro},
        {u"loaded"_s, splash::Event::Loaded},
        {u"open failed"_s, splash::Event::OpenFailed},
        {u"playback ended"_s, splash::Event::PlaybackEnded},
        {u"time up"_s, splash::Event::FallbackTimeUp},
        {u"close"_s, splash::Event::CloseRequested},
        {u"work finished"_s, splash::Event::WorkFinished},
        {u"handled"_s, splash::Event::CloseHandled},
        {u"end"_s, splash::Event::EndRequested},
    };
    // The first part is the event and the others are facts: time up/running gives FallbackTimeUp
    // with workRunning true and ending false.
    const QStringList parts = step.split(u'/');
    splash::Facts facts;
    facts.ending = parts.contains(u"ending"_s);
    facts.workRunning = parts.contains(u"running"_s);
    // QVERIFY2 leaves by a plain return, which a function returning a pair cannot contain, hence
    // the lambda. A misspelt step fails the test, and the walk goes on with a default event.
    [&] { QVERIFY2(events.contains(parts.first()), qPrintable(step)); }();
    return {events.value(parts.first()), facts};
}

} // namespace

class TestSplash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionWarnings_data();
    void versionWarnings();

    void stages_data();
    void stages();

    void form();
    void fallbackRunsTheWorkBeforeItIsDrawn();
    void fallbackTimeOverBeforeTheWorkClosesAfterIt();
    void noWarnSkipsTheCheck();
    void terminateEndsWithoutCloseHandling();
    void quitBeforeTheEndLeavesTheWork();
    void unplayableFileFallsBack();
    void realIntroPlaysToItsEnd();
    void videoThatNeverEndsIsEndedByTheGuard();
};

void TestSplash::versionWarnings_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("warning");
    QTest::newRow("1.2") << u"1.2"_s << QString();
    QTest::newRow("1.6") << u"1.6"_s << QString();
    QTest::newRow("1.1") << u"1.1"_s << kOutdated;
    QTest::newRow("2.0") << u"2.0"_s << kOutdated;
    QTest::newRow("1") << u"1"_s << kUnrecognised;
    // Everything after the first dot is joined into one number: 2.5 becomes 25 and 0.5 becomes 05,
    // that is 5. Both pass, while the 1 of 1.1 is too low.
    QTest::newRow("1.2.5 is minor 25") << u"1.2.5"_s << QString();
    QTest::newRow("1.0.5 is minor 5") << u"1.0.5"_s << QString();
    // Just the low byte of a number counts. 256 is 0x100 and leaves 0, which is not major 1; 258
    // is 0x102 and leaves 2, so 1.258 passes like 1.2.
    QTest::newRow("256.2: major's low byte 0") << u"256.2"_s << kOutdated;
    QTest::newRow("1.258: minor's low byte 2") << u"1.258"_s << QString();
    QTest::newRow("empty") << QString() << kUnrecognised;
    QTest::newRow("letters") << u"a.b"_s << kUnrecognised;
    // A missing minor is not taken as 0, which would have made the version outdated instead of
    // unrecognised.
    QTest::newRow("1.") << u"1."_s << kUnrecognised;
}

void TestSplash::versionWarnings()
{
    QFETCH(QString, version);
    QFETCH(QString, warning);
    // No warning arrives as an empty optional and is turned into the empty string that the rows
    // use for it.
    QCOMPARE(startup::versionWarning(version).value_or(QString()), warning);
}

void TestSplash::stages_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("stages"); // the stage after each step

    // Steps and stages run in parallel: the second stage, intro, is the one reached after loaded.
    QTest::newRow("intro to its end")
        << QStringList{u"intro set"_s, u"loaded"_s, u"playback ended"_s, u"close"_s, u"handled"_s}
        << QStringList{u"opening"_s, u"intro"_s, u"work"_s, u"closing"_s, u"closed"_s};
    QTest::newRow("guard ends an intro that never loaded")
        << QStringList{u"intro set"_s, u"playback ended"_s} << QStringList{u"opening"_s, u"work"_s};
    // Once in the fallback, late news from the player changes nothing, so the picture stays until
    // its own time is up.
    QTest::newRow("failed opening falls back")
        << QStringList{u"intro set"_s, u"open failed"_s, u"loaded"_s, u"playback ended"_s}
        << QStringList{u"opening"_s, u"fallback"_s, u"fallback"_s, u"fallback"_s};
    QTest::newRow("a failure after loading is no failed opening")
        << QStringList{u"intro set"_s, u"loaded"_s, u"open failed"_s} << QStringList{u"opening"_s, u"intro"_s, u"intro"_s};
    // Unlike a failed opening, no intro leads to the fallback even after loading.
    QTest::newRow("intro that cannot be started")
        << QStringList{u"intro set"_s, u"loaded"_s, u"no intro"_s} << QStringList{u"opening"_s, u"intro"_s, u"fallback"_s};
    QTest::newRow("fallback: the work's close is too early, the time closes")
        << QStringList{u"no intro"_s, u"work finished"_s, u"close"_s, u"time up"_s, u"handled"_s}
        << QStringList{u"fallback"_s, u"fallback"_s, u"fallback"_s, u"closing"_s, u"closed"_s};
    // The time runs out while the work is busy, so the close is put off. The work's own close
    // request still does not count; its finish does.
    QTest::newRow("fallback time over while the work runs")
        << QStringList{u"no intro"_s, u"time up/running"_s, u"close"_s, u"work finished"_s, u"handled"_s}
        << QStringList{u"fallback"_s, u"close after work"_s, u"close after work"_s, u"closing"_s, u"closed"_s};
    QTest::newRow("close request while the intro plays")
        << QStringList{u"intro set"_s, u"loaded"_s, u"close"_s} << QStringList{u"opening"_s, u"intro"_s, u"closing"_s};

    // Facts belong to a single step. Here the program is not ending until the close arrives, and
    // that close then gives ended instead of closing.
    QTest::newRow("ending: the work's close ends")
        << QStringList{u"intro set"_s, u"playback ended"_s, u"close/ending"_s}
        << QStringList{u"opening"_s, u"work"_s, u"ended"_s};
    QTest::newRow("ending: fallback time over ends")
        << QStringList{u"no intro"_s, u"time up/ending"_s} << QStringList{u"fallback"_s, u"ended"_s};
    QTest::newRow("ending: the work's end ends the fallback")
        << QStringList{u"no intro"_s, u"work finished/ending"_s} << QStringList{u"fallback"_s, u"ended"_s};
    QTest::newRow("ending: the work's end ends the wait for it")
        << QStringList{u"no intro"_s, u"time up/running"_s, u"work finished/ending"_s}
        << QStringList{u"fallback"_s, u"close after work"_s, u"ended"_s};
    QTest::newRow("quit while the intro plays")
        << QStringList{u"intro set"_s, u"loaded"_s, u"end"_s, u"playback ended"_s, u"close"_s}
        << QStringList{u"opening"_s, u"intro"_s, u"ended"_s, u"ended"_s, u"ended"_s};
    QTest::newRow("quit before the show") << QStringList{u"end"_s, u"intro set"_s} << QStringList{u"ended"_s, u"ended"_s};
    // Ended is final: the close handling that reports back afterwards must not turn it into
    // closed.
    QTest::newRow("quit while the close handling runs")
        << QStringList{u"no intro"_s, u"time up"_s, u"end"_s, u"handled"_s}
        << QStringList{u"fallback"_s, u"closing"_s, u"ended"_s, u"ended"_s};
    // Closed is final as well, so a later quit does not change it to ended.
    QTest::newRow("closed stays closed")
        << QStringList{u"intro set"_s, u"playback ended"_s, u"close"_s, u"handled"_s, u"end"_s, u"no intro"_s}
        << QStringList{u"opening"_s, u"work"_s, u"closing"_s, u"closed"_s, u"closed"_s, u"closed"_s};
}

void TestSplash::stages()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, stages);
    // A row with lists of different length is a mistake in the table and is caught before the
    // walk.
    QCOMPARE(steps.size(), stages.size());
    splash::Stage stage = splash::Stage::Hidden;
    QStringList walked;
    for (const QString &step : std::as_const(steps)) {
        const auto [event, facts] = parseStep(step);
        stage = splash::next(stage, event, facts);
        // Names are collected and compared at the end, so a failure points to the first stage that
        // differs.
        walked << QString::fromLatin1(splash::name(stage));
    }
    QCOMPARE(walked, stages);
}

void TestSplash::form()
{
    // The splash is not opened here; these are the values it has before its show handling.
    SplashRun r;
    SplashWindow &s = *r.splash;
    QCOMPARE(s.size(), QSize(256, 198));
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(s.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(s.isModal());
    auto *image1 = s.findChild<QLabel *>(u"Image1"_s);
    QVERIFY(image1);
    // One pixel wider than the window. Its last row is 192, where the progress bar starts, and the
    // bar's 6 rows end at the window's height of 198.
    QCOMPARE(image1->geometry(), QRect(0, 0, 257, 193));
    QVERIFY(!image1->pixmap().isNull());
    QCOMPARE(image1->pixmap().size(), QSize(257, 193));
    QCOMPARE(s.progressBar()->geometry(), QRect(0, 192, 256, 6));
    QCOMPARE(s.progressBar()->position(), 100); // full at design
    QVERIFY(s.findChild<QWidget *>(u"Panel1"_s));
    QCOMPARE(s.player()->objectName(), u"MediaPlayer1"_s);
}

void TestSplash::fallbackRunsTheWorkBeforeItIsDrawn()
{
    SplashRun r({u"-nologo"_s});
    r.version = u"1.1"_s;
    // open() returns with the splash still up; the timers run later, inside the QTRY macros.
    r.splash->open();
    // The show handling has run the switches, read the theme and played Run.
    QVERIFY(r.splash->fallbackMode());
    QVERIFY(r.pictureShown());
    QCOMPARE(r.log.mid(0, 3), (QStringList{u"theme file"_s, u"nologo"_s, u"themes"_s}));
    QCOMPARE(r.sounds.played, QList<int>{EventSound::Run});

    // The work's own close request comes too early and changes nothing.
    QTRY_VERIFY(r.work->finishedWork());
    // The close is logged before finish(), so once the work is finished the early request is known
    // to have been made.
    QVERIFY(r.log.contains(u"close"_s));
    QVERIFY(r.splash->isVisible());
    QVERIFY(!r.log.contains(u"choosers"_s));

    // Timer2 closes it: the version check, then the choosers.
    QTRY_VERIFY(!r.splash->isVisible());
    QCOMPARE(r.splash->result(), int(QDialog::Accepted));
    QCOMPARE(r.prompts.shown.size(), 1);
    QCOMPARE(r.prompts.shown.first(), (Prompt{PromptIcon::Warning, u"Kelvaro"_s, kOutdated, PromptButtons::Ok}));
    QCOMPARE(r.log.last(), u"choosers"_s);
}

void TestSplash::fallbackTimeOverBeforeTheWorkClosesAfterIt()
{
    SplashTimings t;
    // Together with the run-out interval of 5 below, this puts the end of the display in the
    // middle of the work and keeps CloseAfterWork long enough to be observed.
    t.fallbackClose = 0; // over before the run-out is
    SplashRun r({}, t);
    r.work->setRunOutInterval(5);
    r.splash->open();
    // Even a time of 0 is handled from the event loop, so the stage is still Fallback when open()
    // returns.
    QCOMPARE(r.splash->stage(), splash::Stage::Fallback);
    QTRY_COMPARE(r.splash->stage(), splash::Stage::CloseAfterWork);
    QVERIFY(!r.work->finishedWork());
    QTRY_VERIFY(!r.splash->isVisible());
    QCOMPARE(r.splash->stage(), splash::Stage::Closed);
    QCOMPARE(r.splash->result(), int(QDialog::Accepted));
    QCOMPARE(r.log.mid(r.log.size() - 2), (QStringList{u"close"_s, u"choosers"_s}));
}

void TestSplash::noWarnSkipsTheCheck()
{
    SplashRun r({u"-nowarn"_s});
    // This version would bring the unrecognised warning, so the empty prompt list shows that the
    // switch had its effect.
    r.version = u"1"_s;
    r.splash->open();
    QTRY_VERIFY(!r.splash->isVisible());
    QVERIFY(r.prompts.shown.isEmpty());
    QCOMPARE(r.log.last(), u"choosers"_s);
}

void TestSplash::terminateEndsWithoutCloseHandling()
{
    SplashTimings t;
    t.fallbackClose = 60000; // never reached: the display ends with the work
    SplashRun r({u"-terminate"_s}, t);
    r.version = u"1"_s;
    QElapsedTimer clock;
    clock.start();
    r.splash->open();
    QTRY_VERIFY(!r.splash->isVisible());
    // Half the fallback time at most, which shows that the work's end closed the splash and not
    // the timer.
    QVERIFY(clock.elapsed() < 30000);
    QCOMPARE(r.splash->result(), int(QDialog::Rejected));
    QVERIFY(r.log.contains(u"options"_s)); // the work ran to its end
    QVERIFY(!r.log.contains(u"choosers"_s));
    QVERIFY(r.prompts.shown.isEmpty());
}

void TestSplash::quitBeforeTheEndLeavesTheWork()
{
    SplashRun r;
    r.copyIntro(u"Kelvaro3d.avi"_s);
    r.splash->open();
    QVERIFY(!r.splash->fallbackMode());
    r.ending = true; // a quit request while the intro plays
    r.splash->endNow();
    QVERIFY(!r.splash->isVisible());
    QCOMPARE(r.splash->result(), int(QDialog::Rejected));
    // Lets queued events through, so that work started belatedly would show up in the log.
    QTest::qWait(0);
    QVERIFY(!r.log.contains(u"themes"_s));
    QVERIFY(!r.log.contains(u"choosers"_s));
}

void TestSplash::unplayableFileFallsBack()
{
    SplashRun r;
    // The name is right, so opening is tried, but the content is no video. The failure is reported
    // later, hence the waiting checks below.
    r.fixture.writeBytes(u"Kelvaro3d.avi"_s, QByteArray(4096, 'x'));
    r.splash->open();
    QTRY_VERIFY_WITH_TIMEOUT(r.splash->fallbackMode(), 10000);
    QTRY_VERIFY(r.pictureShown());
    QTRY_VERIFY(r.work->finishedWork());
    QVERIFY(r.log.contains(u"themes"_s));
    QTRY_VERIFY(!r.splash->isVisible());
    QCOMPARE(r.log.last(), u"choosers"_s);
}

void TestSplash::realIntroPlaysToItsEnd()
{
    SplashRun r;
    r.copyIntro(u"kelvaro3D.AVI"_s); // found whatever the case of its name
    // Connected before open() so that no signal can be missed.
    QSignalSpy ended(r.splash.get(), &SplashWindow::playbackEnded);
    r.splash->open();
    QVERIFY(!r.splash->fallbackMode());
    QVERIFY(!r.pictureShown());
    QVERIFY(!r.log.contains(u"themes"_s)); // the work waits for the end
    QCOMPARE(r.sounds.played, QList<int>{EventSound::Run});

    // The duration stays 0 until the player has loaded the file.
    QTRY_VERIFY_WITH_TIMEOUT(r.splash->player()->duration() > 0, 10000);
    const qint64 length = r.splash->player()->duration();
    QVERIFY2(length > 2500 && length < 4500, qPrintable(QString::number(length)));
    QTRY_VERIFY_WITH_TIMEOUT(r.splash->progressBar()->position() > 0, 10000);
    // The 30 beyond the intro's length are left for the run-out: an intro of 3000 gives a maximum
    // of 3030, and the bar reaches it after playback.
    QCOMPARE(r.splash->progressBar()->maximum(), length + 30);

    // The frames are drawn as pictures in the intro's place: the disc shows in its middle,
    // with no graphics context behind it.
    auto *video = r.splash->findChild<QLabel *>(u"Video"_s);
    QVERIFY(video);
    QTRY_VERIFY_WITH_TIMEOUT(!video->pixmap().isNull(), 10000);
    // Samples a point 20 pixels left of and above the middle; a grey value over 60 rules out a
    // black frame. It is retried because playback may not have reached a bright frame yet.
    QTRY_VERIFY_WITH_TIMEOUT(qGray(video->grab().toImage().pixel(video->width() / 2 - 20, video->height() / 2 - 20)) > 60,
                             10000);

    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 15000);
    QVERIFY(!r.splash->fallbackMode());
    QTRY_VERIFY_WITH_TIMEOUT(!r.splash->isVisible(), 5000);
    QCOMPARE(r.splash->result(), int(QDialog::Accepted));
    // The whole log is compared, so a step that ran twice or out of order fails too.
    QCOMPARE(r.log, (QStringList{u"theme file"_s, u"themes"_s, u"options"_s, u"close"_s, u"choosers"_s}));
    // The run-out took the bar to its end.
    QCOMPARE(r.splash->progressBar()->position(), length + 30);
}

void TestSplash::videoThatNeverEndsIsEndedByTheGuard()
{
    // A grace below zero makes the guard fire well before the real end, as it would for a
    // player that never reports one.
    SplashTimings t = SplashRun::shortTimings();
    // For an intro of 3500 the guard is then due at about 1000.
    t.endGrace = -2500;
    SplashRun r({}, t);
    r.copyIntro(u"Kelvaro3d.avi"_s);
    QSignalSpy ended(r.splash.get(), &SplashWindow::playbackEnded);
    r.splash->open();
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
    // Playback is still more than 1000 short of its end, so the signal came from the guard.
    QVERIFY(r.splash->player()->position() < r.splash->player()->duration() - 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!r.splash->isVisible(), 5000);
    // Checked again after the close: the guard and the player must not both report the end.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(r.log.last(), u"choosers"_s);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"

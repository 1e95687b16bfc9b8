// The fade-in every translucent window runs: the step, the start at show, the timer.
#include "appearance/FadeIn.h"
#include "base/Settings.h"

#include <QTimer>
#include <QWidget>
#include <QtTest>

// Covers the arithmetic of fade::step on plain numbers, then FadeIn on a real widget. Apart from
// realTimerTicks, which waits for the timer, the tests make the steps themselves, so their counts
// do not depend on the clock.
class TestFadeIn : public QObject {
    Q_OBJECT

    // Ticks from alpha 0 until the fade is done (at most 300), the alphas on the way.
    static QList<int> run(int level, int speed, bool effects)
    {
        QList<int> alphas;
        fade::Tick t;
        // The longest fade in the table takes 255 ticks. The cap of 300 lies above that, so a fade
        // that never ends gives a wrong count instead of a hang.
        while (!t.done && alphas.size() < 300) {
            t = fade::step(t.alpha, level, speed, effects);
            alphas.append(t.alpha);
        }
        return alphas;
    }

private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("ticks");
        // -1: a fade of one tick has no alpha before its last.
        QTest::addColumn<int>("beforeLast");
        // After 195 the next step would be 210, only 10 short of 220 and less than one more step
        // of 15, so the fourteenth tick takes the level itself.
        QTest::newRow("220 at 15") << 220 << 15 << 14 << 195;
        // Sixteen steps reach 240, and the seventeenth meets 255 exactly.
        QTest::newRow("255 at 15") << 255 << 15 << 17 << 240;
        QTest::newRow("255 at 1") << 255 << 1 << 255 << 254;
        QTest::newRow("level below speed") << 10 << 15 << 1 << -1;
        QTest::newRow("level equals speed") << 15 << 15 << 1 << -1;
        QTest::newRow("level 0") << 0 << 7 << 1 << -1;
        // Ends like the first row: 98 would leave only 2, so 91 goes straight to 100.
        QTest::newRow("100 at 7") << 100 << 7 << 14 << 91;
    }
    void steps()
    {
        QFETCH(int, level);
        QFETCH(int, speed);
        QFETCH(int, ticks);
        QFETCH(int, beforeLast);
        const QList<int> alphas = run(level, speed, true);
        QCOMPARE(alphas.size(), ticks);
        QCOMPARE(alphas.last(), level);
        if (beforeLast >= 0)
            QCOMPARE(alphas.at(alphas.size() - 2), beforeLast);
        // The last alpha is left out, as it is the level and need not be a multiple of the speed.
        for (qsizetype i = 0; i + 1 < alphas.size(); ++i) {
            QCOMPARE(alphas.at(i), int((i + 1) * speed)); // 0, s, 2s, ... never past 255
            QVERIFY(alphas.at(i) <= 255);
        }
    }

    void effectsOffTakesTheLevelAndGoesOn()
    {
        // With effects off the alpha jumps by more than the speed. done stays false, so the fade
        // goes on and a later change of the level is picked up.
        const fade::Tick t = fade::step(0, 180, 15, false);
        QCOMPARE(t.alpha, 180);
        QVERIFY(!t.done);
        QCOMPARE(fade::step(180, 40, 15, false).alpha, 40); // follows the slider down
    }

    void eightBitArithmetic()
    {
        // Effects switched on while an open window sits at the level: the byte wraps and the
        // fade starts over from a low alpha instead of passing 255.
        const fade::Tick wrapped = fade::step(250, 250, 15, true);
        // 265 & 0xFF is 9.
        QCOMPARE(wrapped.alpha, (250 + 15) & 0xFF);
        QVERIFY(!wrapped.done);
        // 200 is already above the level, so a single tick drops to 100 and ends the fade.
        const fade::Tick lowered = fade::step(200, 100, 15, true); // the level was lowered
        QCOMPARE(lowered.alpha, 100);
        QVERIFY(lowered.done);
    }

    void showStartsTheFade_data()
    {
        QTest::addColumn<bool>("transparency");
        QTest::addColumn<bool>("effects");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("timerRuns");
        QTest::addColumn<bool>("blending");
        QTest::addColumn<int>("alphaAfterOneTick");
        QTest::addColumn<double>("opacityAfterOneTick");
        // The start mode travels through the table as an int and is cast back where the FadeIn is
        // built.
        const int whenOn = int(FadeIn::Start::WhenTransparent), always = int(FadeIn::Start::Always);
        QTest::newRow("on, effects") << true << true << whenOn << true << true << 15 << 15 / 255.0;
        QTest::newRow("on, no effects: the level at once") << true << false << whenOn << true << true << 220 << 220 / 255.0;
        QTest::newRow("off: opaque, no timer") << false << true << whenOn << false << false << 0 << 1.0;
        // The timer runs and alpha counts to 15, but without blending the window's opacity stays
        // at 1.
        QTest::newRow("off, always started: still opaque") << false << true << always << true << false << 15 << 1.0;
    }
    void showStartsTheFade()
    {
        QFETCH(bool, transparency);
        QFETCH(bool, effects);
        QFETCH(int, start);
        QFETCH(bool, timerRuns);
        QFETCH(bool, blending);
        QFETCH(int, alphaAfterOneTick);
        QFETCH(double, opacityAfterOneTick);

        Settings settings;
        settings.setTransparency(transparency);
        settings.setEffects(effects);
        settings.setLevel(220);
        settings.setSpeed(15);
        QWidget window;
        // The braces hold the timer interval, the start mode and whether the timer runs from
        // creation; with false it waits for the show.
        auto *fade = new FadeIn(&window, settings, {10, FadeIn::Start(start), false});
        QCOMPARE(FadeIn::of(&window), fade);
        QVERIFY(!fade->timer()->isActive());
        QCOMPARE(fade->timer()->interval(), 10);

        window.show();
        QCOMPARE(fade->blending(), blending);
        QCOMPARE(fade->alpha(), 0);
        QCOMPARE(fade->timer()->isActive(), timerRuns);
        QCOMPARE(window.windowOpacity(), blending ? 0.0 : 1.0);
        if (timerRuns)
            fade->tick();
        else
            QCOMPARE(fade->alpha(), 0);
        if (timerRuns)
            QCOMPARE(fade->alpha(), alphaAfterOneTick);
        // One alpha step is 1/255, about 0.0039, so 0.005 forgives rounding to a byte but not a
        // difference of two steps.
        QVERIFY(qAbs(window.windowOpacity() - opacityAfterOneTick) < 0.005);
    }

    void fullFadeStopsTheTimerAtTheLevel()
    {
        Settings settings;
        settings.setTransparency(true);
        settings.setEffects(true);
        settings.setLevel(220);
        settings.setSpeed(15);
        QWidget window;
        // Declared after window, so it is destroyed first.
        FadeIn fade(&window, settings, {10, FadeIn::Start::WhenTransparent, false});
        window.show();
        int ticks = 0;
        while (fade.timer()->isActive() && ticks < 100) {
            fade.tick();
            ++ticks;
        }
        // The same 14 ticks as the row "220 at 15" in steps_data.
        QCOMPARE(ticks, 14);
        QCOMPARE(fade.alpha(), 220);
        QVERIFY(qAbs(window.windowOpacity() - 220 / 255.0) < 0.005);
    }

    void openWindowFollowsTheLevelWithEffectsOff()
    {
        Settings settings;
        settings.setTransparency(true);
        settings.setEffects(false);
        QWidget window;
        FadeIn fade(&window, settings, {20, FadeIn::Start::WhenTransparent, false});
        window.show();
        // Down to 0 and up to 255: neither end of the range stops the timer while effects are off.
        for (int level : {200, 120, 0, 255}) {
            settings.setLevel(level);
            fade.tick();
            QCOMPARE(fade.alpha(), level);
            QVERIFY(fade.timer()->isActive());
        }
    }

    void timerFromCreationAndRestartAtShow()
    {
        Settings settings;
        settings.setTransparency(true);
        settings.setEffects(true);
        settings.setLevel(60);
        settings.setSpeed(15);
        QWidget window;
        FadeIn fade(&window, settings, {20, FadeIn::Start::Always, true});
        QVERIFY(fade.timer()->isActive()); // running while hidden
        // 60 at 15 takes four ticks: 15, 30, 45, 60.
        while (fade.timer()->isActive())
            fade.tick();
        QCOMPARE(fade.alpha(), 60);
        window.show();
        QCOMPARE(fade.alpha(), 0); // the show restarts from 0
        QVERIFY(fade.timer()->isActive());
        window.hide();
        // Moves alpha to 15 while hidden, so the 0 after the next show can only come from a
        // restart.
        fade.tick();
        window.show(); // every show, not only the first
        QCOMPARE(fade.alpha(), 0);
    }

    void realTimerTicks()
    {
        Settings settings;
        settings.setTransparency(true);
        settings.setEffects(true);
        settings.setLevel(30);
        settings.setSpeed(15);
        QWidget window;
        // An interval of 0 fires as soon as the event loop is free, so the two ticks, 15 and 30,
        // need far less than the limit below.
        FadeIn fade(&window, settings, {0, FadeIn::Start::WhenTransparent, false});
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(fade.alpha(), 30, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!fade.timer()->isActive(), 2000);
    }
};

QTEST_MAIN(TestFadeIn)
#include "tst_fadein.moc"

// "Настройка прозрачности": its controls, the live preview, the check-box handling, the
// accept action, and what the settings file puts in place at each refresh.
#include "appearance/FadeIn.h"
#include "appearance/TransparencyWindow.h"
#include "tests/appearance/WindowTestKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include "tests/support/ProgramFontMain.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Holds a TransparencyWindow, the settings it edits, and six plain widgets with a WindowBlend
// apiece to stand for the program's other windows. The constructor's arguments are the settings in
// force when the window is built.
struct TransparencyKit : WindowKit {
    std::unique_ptr<TransparencyWindow> form;
    QWidget targets[6]; // five that take the level on accept, one that does not
    QList<WindowBlend *> blends;

    explicit TransparencyKit(bool transparency = true, bool effects = true, int level = 220, int speed = 15)
    {
        // The settings are filled before the window exists, because it takes the starting state of
        // its controls from them. Set afterwards, they would test the reaction to a change
        // instead.
        settings.setTransparency(transparency);
        settings.setEffects(effects);
        settings.setLevel(level);
        settings.setSpeed(speed);
        form = std::make_unique<TransparencyWindow>(services, settings);
        for (QWidget &w : targets) {
            auto *b = new WindowBlend(&w);
            b->setBlending(true);
            blends.append(b);
        }
        // mid(0, 5) takes blends 0 to 4. Blend 5 stays out of the list, so a test can see that
        // accepting leaves other windows alone.
        form->setAcceptTargets(blends.mid(0, 5));
    }
    QCheckBox *box1() const { return child<QCheckBox>(form.get(), "CheckBox1"); }
    QCheckBox *box2() const { return child<QCheckBox>(form.get(), "CheckBox2"); }
    QSlider *level() const { return child<QSlider>(form.get(), "TrackBar1"); }
    QSlider *speed() const { return child<QSlider>(form.get(), "TrackBar2"); }
    QPushButton *accept() const { return child<QPushButton>(form.get(), "Button1"); }
};

} // namespace

class TestTransparency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layout()
    {
        TransparencyKit k;
        TransparencyWindow *f = k.form.get();
        QCOMPARE(f->objectName(), u"Form8"_s);
        QCOMPARE(f->windowTitle(), u"Настройка прозрачности"_s);
        QCOMPARE(f->size(), QSize(425, 185));
        QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(WindowKit::child<QLabel>(f, "Label1")->text(), u"Использовать прозрачность"_s);
        QCOMPARE(WindowKit::child<QLabel>(f, "Label2")->text(), u"Использовать видео эффекты"_s);
        QCOMPARE(WindowKit::child<QLabel>(f, "Label3")->text(), u"Скорость видео эффектов"_s);
        QCOMPARE(WindowKit::child<QLabel>(f, "Label4")->text(), u"Медленно"_s);
        QCOMPARE(WindowKit::child<QLabel>(f, "Label5")->text(), u"Быстро"_s);
        QCOMPARE(WindowKit::child<QLabel>(f, "Label6")->text(),
                 u"Внимание прозрачность и видео эффекты работают только на Windows 2k/XP"_s);
        QCOMPARE(k.accept()->text(), u"Принять"_s);
        QVERIFY(k.accept()->isDefault());
        QCOMPARE(k.accept()->size(), QSize(75, 25));
        // The level slider covers the whole range of an alpha value, from 0 for invisible to 255
        // for opaque.
        QCOMPARE(k.level()->minimum(), 0);
        QCOMPARE(k.level()->maximum(), 255);
        QCOMPARE(k.level()->singleStep(), 1);
        QCOMPARE(k.level()->tickInterval(), 10);
        QCOMPARE(k.speed()->minimum(), 1);
        QCOMPARE(k.speed()->maximum(), 15);
        QCOMPARE(k.speed()->tickInterval(), 2);
        QCOMPARE(k.level()->width(), 425);
        QCOMPARE(k.speed()->width(), 425);
        QLabel *background = WindowKit::child<QLabel>(f, "BlendImage");
        QCOMPARE(background->geometry(), QRect(0, 0, 425, 185));
        QLabel *picture = WindowKit::child<QLabel>(f, "bleng_ok");
        QCOMPARE(picture->size(), QSize(73, 25));
        QVERIFY(k.accept()->geometry().contains(picture->geometry()));
        // Before any skin the places are there but empty, and the button takes the clicks.
        QVERIFY(!background->isHidden());
        QVERIFY(!picture->isHidden());
        QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Every caption fits its place.
        for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
            QLabel *l = WindowKit::child<QLabel>(f, name);
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), name);
        }
    }

    void startsFromTheSettings()
    {
        TransparencyKit off(false, false, 255, 1); // a run without KV.cfg
        QVERIFY(!off.box1()->isChecked());
        QVERIFY(!off.level()->isEnabled());
        QCOMPARE(off.level()->value(), 255);
        QVERIFY(!off.box2()->isChecked());
        // With transparency off the effects box is disabled as well, and the speed slider with it.
        QVERIFY(!off.box2()->isEnabled());
        QVERIFY(!off.speed()->isEnabled());
        QCOMPARE(off.speed()->value(), 1);

        TransparencyKit on(true, true, 180, 9);
        QVERIFY(on.box1()->isChecked());
        QVERIFY(on.level()->isEnabled());
        QCOMPARE(on.level()->value(), 180);
        QCOMPARE(on.speed()->value(), 9);
        QVERIFY(on.speed()->isEnabled());
        // Filling the controls from the settings must not write a different level back.
        QCOMPARE(on.settings.level(), 180);
    }

    void sliderPreviewsOnTheWindow()
    {
        TransparencyKit k;
        k.form->show();
        // Moving the slider has two results at once: the window's own opacity changes as a
        // preview, and the new level goes into the settings without waiting for the accept button.
        k.level()->setValue(100);
        QVERIFY(k.form->blend()->blending());
        QCOMPARE(k.form->blend()->alpha(), 100);
        // Level 100 is an opacity of 100 / 255, about 0.392. This is floating point, so it is
        // compared through near and not for equality.
        QVERIFY(near(k.form->windowOpacity(), 100 / 255.0));
        QCOMPARE(k.settings.level(), 100);
        k.speed()->setValue(4);
        QCOMPARE(k.settings.speed(), 4);
    }

    void transparencyOffSetsTheLevelTo255()
    {
        // Starts at 150, so that the jump to 255 below is a real change.
        TransparencyKit k(true, true, 150);
        k.form->show();
        // Unchecking the box moves the slider to 255, and that value reaches the settings and the
        // window's opacity too, so the window ends up opaque.
        k.box1()->click();
        QVERIFY(!k.settings.transparency());
        QCOMPARE(k.level()->value(), 255);
        QCOMPARE(k.settings.level(), 255);
        QVERIFY(!k.level()->isEnabled());
        QVERIFY(!k.box2()->isEnabled());
        QVERIFY(!k.speed()->isEnabled());
        QVERIFY(near(k.form->windowOpacity(), 1.0));

        k.box1()->click(); // on again: the level stays until the slider moves
        QVERIFY(k.settings.transparency());
        // The 150 from before the first click is not remembered anywhere the box could restore it
        // from.
        QCOMPARE(k.level()->value(), 255);
        QVERIFY(k.level()->isEnabled());
        QVERIFY(k.box2()->isEnabled());
        // The speed slider needs both boxes. The effects box was disabled but kept its check mark,
        // so the slider comes back together with it.
        QVERIFY(k.speed()->isEnabled());
    }

    void effectsBoxEnablesTheSpeed()
    {
        TransparencyKit k;
        k.box2()->click();
        QVERIFY(!k.settings.effects());
        QVERIFY(!k.speed()->isEnabled());
        k.box2()->click();
        QVERIFY(k.settings.effects());
        QVERIFY(k.speed()->isEnabled());
        // A click on the caption beside the box toggles it too.
        QTest::mouseClick(WindowKit::child<QLabel>(k.form.get(), "Label2"), Qt::LeftButton);
        // The two clicks above left the box checked, so a third toggle, made through the caption,
        // has to leave it unchecked.
        QVERIFY(!k.box2()->isChecked());
    }

    // The window is built with transparency on and level 140. If the menu turns transparency off,
    // the next show has to raise the level to 255; if not, 140 stays.
    void menuSwitchIsCopiedAtTheNextShow_data()
    {
        QTest::addColumn<bool>("menuState");
        QTest::addColumn<int>("levelAfterShow");
        QTest::addColumn<bool>("blendingAfterShow");
        QTest::newRow("turned off") << false << 255 << false;
        QTest::newRow("left on") << true << 140 << true;
    }
    void menuSwitchIsCopiedAtTheNextShow()
    {
        QFETCH(bool, menuState);
        QFETCH(int, levelAfterShow);
        QFETCH(bool, blendingAfterShow);
        TransparencyKit k(true, true, 140);
        k.settings.setTransparency(menuState); // the menu item "Использовать &прозрачность"
        QVERIFY(k.box1()->isChecked());        // not yet
        QCOMPARE(k.level()->value(), 140);
        // Showing the window is the moment when the switch is copied into the check box, with the
        // same results for the slider as a click on the box.
        k.form->show();
        QCOMPARE(k.box1()->isChecked(), menuState);
        QCOMPARE(k.level()->value(), levelAfterShow);
        QCOMPARE(k.form->blend()->alpha(), levelAfterShow);
        // At level 255 the window counts as blending even though the switch is off: for the first
        // row false || 255 == 255 gives true.
        QCOMPARE(k.form->blend()->blending(), blendingAfterShow || levelAfterShow == 255);
        QCOMPARE(k.level()->isEnabled(), menuState);
    }

    void showTakesBlendingFromTheSwitch()
    {
        TransparencyKit k(true, true, 90);
        // Blending is turned off by hand, so finding it on after the show proves that show() set
        // it from the transparency setting.
        k.form->blend()->setBlending(false);
        k.form->show();
        QVERIFY(k.form->blend()->blending());
        QCOMPARE(k.form->blend()->alpha(), 90);
        QCOMPARE(k.form->focusWidget(), k.level()); // the slider has the keys
    }

    void acceptHandsTheLevelToFiveWindows()
    {
        TransparencyKit k(true, true, 220);
        // A value unlike both 220 and 170, so that any write to the sixth window would be noticed.
        k.blends[5]->setAlpha(33);
        k.form->show();
        k.level()->setValue(170);
        // Emptied so that the last check sees just the sound of the accept click.
        k.sounds.played.clear();
        k.accept()->click();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(k.blends[i]->alpha(), 170);
        QCOMPARE(k.blends[5]->alpha(), 33); // takes it at its next fade-in
        QVERIFY(!k.form->isVisible());
        QCOMPARE(k.sounds.played, QList<int>{EventSound::Ok});
    }

    void levelZeroStillAcceptsWithEnter()
    {
        TransparencyKit k(true, true, 220);
        k.form->show();
        k.level()->setFocus();
        // Level 0 makes the window invisible while it is still open and has the focus, so the
        // keyboard must be able both to raise the level and to accept.
        k.level()->setValue(0);
        QCOMPARE(k.form->blend()->alpha(), 0);
        QVERIFY(near(k.form->windowOpacity(), 0.0));
        // One press of the right arrow adds the single step of 1, taking the level from 0 to 1.
        QTest::keyClick(k.level(), Qt::Key_Right); // the way back, by keyboard
        QCOMPARE(k.level()->value(), 1);
        k.level()->setValue(0);
        // A slider has no use for Return, so the key passes up to the window, which has to treat
        // it as the accept button.
        QTest::keyClick(k.level(), Qt::Key_Return);
        QVERIFY(!k.form->isVisible());
        // Zero is handed on like any other level and is not mistaken for a missing one.
        QCOMPARE(k.blends[0]->alpha(), 0);
        // The list holds int, and QCOMPARE wants the same type on both sides, hence the cast.
        QCOMPARE(k.sounds.played.last(), int(EventSound::Ok));
    }

    void enterAcceptsUnderASkinPicture()
    {
        TransparencyKit k;
        k.form->show();
        // With a height of 0 the button cannot be hit with the mouse, but the key must still work.
        // Key_Enter is the keypad's key; the test above uses Return.
        k.accept()->resize(75, 0); // what a skin's blend_ok.gif does to it
        QTest::keyClick(k.box1(), Qt::Key_Enter);
        QVERIFY(!k.form->isVisible());
    }

    // In these rows the second character of the first line is the transparency switch and the last
    // three digits are the level, while the second line is the speed. So "101111100" with "3"
    // means transparency off, level 100, speed 3.
    void settingsFileAtARefresh_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("box1");
        QTest::addColumn<int>("targetsAlpha");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("box2");
        QTest::addColumn<int>("speed");
        QTest::newRow("all on") << "111111180\r\n7\r\n"_ba << true << 180 << 180 << true << 7;
        // The accept action runs before the check-box handling: the windows get the level read.
        QTest::newRow("transparency off") << "101111100\r\n3\r\n"_ba << false << 100 << 255 << true << 3;
        // Empty contents stand for a missing file: both switches off and speed 1. The level read
        // is 0, which the windows receive, and then the unchecked box moves the slider to 255.
        QTest::newRow("no file") << QByteArray() << false << 0 << 255 << false << 1;
    }
    void settingsFileAtARefresh()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, box1);
        QFETCH(int, targetsAlpha);
        QFETCH(int, level);
        QFETCH(bool, box2);
        QFETCH(int, speed);
        // The boxes start opposite to the expected result, and no row expects level 60 or speed
        // 15, so a control that was not updated cannot pass.
        TransparencyKit k(!box1, !box2, 60, 15); // every control starts the other way
        k.form->show();
        // This one call drives the whole chain: settings, controls, accept action and check-box
        // handling. The test touches no control itself.
        k.settings.applyFile(file);
        QCOMPARE(k.box1()->isChecked(), box1);
        QCOMPARE(k.level()->value(), level);
        QCOMPARE(k.settings.level(), level);
        QCOMPARE(k.level()->isEnabled(), box1);
        QCOMPARE(k.box2()->isChecked(), box2);
        QCOMPARE(k.speed()->value(), speed);
        QCOMPARE(k.settings.speed(), speed);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(k.blends[i]->alpha(), targetsAlpha);
        // A refresh runs the same accept action as the button, so an open window closes with the
        // Ok sound.
        QVERIFY(!k.form->isVisible());
        QCOMPARE(k.sounds.played, QList<int>{EventSound::Ok});
    }

    void effectsTurnedOffElsewhere()
    {
        TransparencyKit k(true, true);
        QVERIFY(k.speed()->isEnabled());
        // A change of the effects setting reaches its box at once, while the transparency setting
        // further down waits for the next show.
        k.settings.setEffects(false); // as the no-transparency mode does
        QVERIFY(!k.box2()->isChecked());
        QVERIFY(!k.speed()->isEnabled());
        k.settings.setTransparency(false); // the menu item: copied only at the next show
        QVERIFY(k.box1()->isChecked());
    }
};

KELVARO_PROGRAM_FONT_TEST_MAIN(TestTransparency)
#include "tst_transparency.moc"

// "Скины": the list, "Активировать", "Деактивировать", the hidden "Обновить", and Skin.cfg.
#include "appearance/SkinsWindow.h"
#include "tests/appearance/WindowTestKit.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include "tests/support/ProgramFontMain.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Puts a shown SkinsWindow holding three names on top of WindowKit, whose services, fixture,
// prompts and sounds the tests read back. A test builds its own kit, so the Skin.cfg folder, the
// counters and the selection start afresh.
struct SkinsWindowKit : WindowKit {
    std::unique_ptr<SkinsWindow> form;
    int applied = 0;

    SkinsWindowKit()
    {
        // The base part is complete before this body runs, so services can be passed on. On the
        // way out form goes first, because members of a derived struct are destroyed before its
        // base.
        form = std::make_unique<SkinsWindow>(services);
        QObject::connect(form.get(), &SkinsWindow::applySkinRequested, [this] {
            // Applying the skin reads the file itself: it must already hold the new name.
            cfgWhenApplied = fixture.bytes(u"Skin.cfg"_s);
            ++applied;
        });
        form->setSkins({u"Аква"_s, u"Осень"_s, u"日本"_s});
        form->show();
    }
    // A copy of Skin.cfg taken while the signal is being handled. If the window emitted before
    // writing, this would hold the old contents and differ from the file read after the click.
    QByteArray cfgWhenApplied;
    QListView *list() const { return child<QListView>(form.get(), "ListBox1"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(form.get(), name); }
    // Chooses a row through the selection model instead of the mouse. ClearAndSelect drops an
    // earlier choice, so one row stays selected; the current index is not moved.
    void select(int row) const
    {
        list()->selectionModel()->select(list()->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

class TestSkinsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layout()
    {
        SkinsWindowKit k;
        SkinsWindow *f = k.form.get();
        QCOMPARE(f->objectName(), u"Form12"_s);
        QCOMPARE(f->windowTitle(), u"Скины"_s);
        QCOMPARE(f->size(), QSize(249, 177));
        QVERIFY(f->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(f->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(k.list()->size(), QSize(129, 161));
        QCOMPARE(k.button("Button2")->text(), u"Активировать"_s);
        QCOMPARE(k.button("Button3")->text(), u"Деактивировать"_s);
        QCOMPARE(k.button("Button1")->text(), u"Обновить"_s);
        QVERIFY(k.button("Button1")->isHidden());
        for (const char *name : {"Button1", "Button2", "Button3"}) {
            QPushButton *b = k.button(name);
            // Wider than 75: "Деактивировать" needs the room in the program's font.
            QCOMPARE(b->height(), 25);
            // At least 8 pixels of the width must stay free of text: a caption 92 pixels wide
            // needs a button of 100 or more.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width() - 8, name);
            QVERIFY(f->rect().contains(b->geometry()));
        }
        QCOMPARE(WindowKit::child<QLabel>(f, "Image1")->geometry(), QRect(0, 0, 249, 177));
        for (const auto &[picture, button] : {std::pair{"skins_active", "Button2"}, {"skins_deactiv", "Button3"}}) {
            QLabel *l = WindowKit::child<QLabel>(f, picture);
            QCOMPARE(l->size(), QSize(73, 25));
            QVERIFY(k.button(button)->geometry().contains(l->geometry()));
            // A label 73 wide has its centre column 36 pixels right of its left edge, and the
            // button has to share that column.
            QCOMPARE(l->geometry().center().x(), k.button(button)->geometry().center().x());
            QVERIFY(!l->isHidden());
        }
        QCOMPARE(f->skins(), (QStringList{u"Аква"_s, u"Осень"_s, u"日本"_s}));
    }

    void debugSkinsShowsRefresh()
    {
        SkinsWindowKit k;
        k.form->setDebugSkins(true);
        QVERIFY(k.button("Button1")->isVisible());
        // Refreshing asks for the skin to be applied again but, unlike the two other buttons,
        // neither closes the window nor plays a sound.
        k.button("Button1")->click();
        QCOMPARE(k.applied, 1);
        QVERIFY(k.form->isVisible());
        QVERIFY(k.sounds.played.isEmpty());
    }

    void activateWithoutSelectionDoesNothing()
    {
        SkinsWindowKit k;
        k.button("Button2")->click();
        QCOMPARE(k.applied, 0);
        QVERIFY(!k.fixture.exists(u"Skin.cfg"_s));
        QVERIFY(k.sounds.played.isEmpty());
        QVERIFY(k.form->isVisible());
    }

    void activate()
    {
        SkinsWindowKit k;
        // Two old lines, so that the check below can tell a file replaced as a whole from one
        // whose first line was changed.
        k.fixture.writeLines(u"Skin.cfg"_s, {u"Default"_s, u"junk"_s});
        k.select(1);
        k.button("Button2")->click();
        // The bytes are Windows-1251, one per letter: five letters and the CR LF pair make seven.
        QCOMPARE(k.fixture.bytes(u"Skin.cfg"_s), "\xce\xf1\xe5\xed\xfc\r\n"_ba); // "Осень", one line
        QCOMPARE(k.cfgWhenApplied, k.fixture.bytes(u"Skin.cfg"_s));
        QCOMPARE(k.applied, 1);
        QVERIFY(!k.form->isVisible());
        QCOMPARE(k.sounds.played, QList<int>{EventSound::Ok});
    }

    void deactivate()
    {
        SkinsWindowKit k;
        k.fixture.writeLines(u"Skin.cfg"_s, {u"Аква"_s});
        // No row is selected here: deactivating does not depend on the list.
        k.button("Button3")->click();
        QCOMPARE(k.fixture.bytes(u"Skin.cfg"_s), "Default\r\n"_ba);
        QCOMPARE(k.cfgWhenApplied, "Default\r\n"_ba);
        QCOMPARE(k.applied, 1);
        QVERIFY(!k.form->isVisible());
        QCOMPARE(k.sounds.played, QList<int>{EventSound::Cancel});
    }

    void nameTheFileCannotHold()
    {
        SkinsWindowKit k;
        k.fixture.writeLines(u"Skin.cfg"_s, {u"Аква"_s});
        // Row 2 is the Japanese name, which Windows-1251 has no characters for. The refusal has to
        // come before the write, the signal, the sound and the closing, since all four are checked
        // below.
        k.select(2);
        k.button("Button2")->click();
        QCOMPARE(k.prompts.shown.size(), 1);
        QCOMPARE(k.prompts.shown.first().icon, PromptIcon::Warning);
        QVERIFY(k.prompts.shown.first().text.contains(u"日本"_s));
        QCOMPARE(k.fixture.bytes(u"Skin.cfg"_s), "\xc0\xea\xe2\xe0\r\n"_ba); // untouched
        QCOMPARE(k.applied, 0);
        QVERIFY(k.form->isVisible());
        QVERIFY(k.sounds.played.isEmpty());
    }

    void failedWriteIsReported()
    {
        SkinsWindowKit k;
        // A file cannot be opened for writing where a folder of that name stands, so the write
        // fails without any need to change permissions.
        QVERIFY(QDir(k.fixture.root()).mkpath(u"Skin.cfg"_s)); // a folder where the file goes
        k.button("Button3")->click();
        QCOMPARE(k.prompts.shown.size(), 1);
        QVERIFY(k.prompts.shown.first().text.contains(u"Skin.cfg"_s));
        QCOMPARE(k.applied, 0);
        QVERIFY(k.form->isVisible());
    }

    void picturesClickTheirButtons()
    {
        SkinsWindowKit k;
        // Activating needs a chosen row; without one the click on the picture would have no effect
        // to observe.
        k.select(0);
        // As a skin leaves them: a picture that takes the mouse.
        QLabel *active = WindowKit::child<QLabel>(k.form.get(), "skins_active");
        active->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        QTest::mouseClick(active, Qt::LeftButton);
        QCOMPARE(k.sounds.played, QList<int>{EventSound::Ok});
        // The first click activated the skin and closed the window, so it has to be shown again
        // before the second picture is clicked.
        k.form->show();
        QLabel *deactive = WindowKit::child<QLabel>(k.form.get(), "skins_deactiv");
        deactive->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        QTest::mouseClick(deactive, Qt::LeftButton);
        QCOMPARE(k.sounds.played, (QList<int>{EventSound::Ok, EventSound::Cancel}));
        QCOMPARE(k.applied, 2);
    }

    void manySkinsListQuickly()
    {
        SkinsWindowKit k;
        QStringList names;
        for (int i = 0; i < 100000; ++i)
            names.append(u"Скин %1"_s.arg(i));
        QElapsedTimer t;
        // Started after the names are built, so the limit covers filling the list and asking for
        // its row count, not making 100000 strings.
        t.start();
        k.form->setSkins(names);
        QCOMPARE(k.list()->model()->rowCount(), 100000);
        QVERIFY(t.elapsed() < 2000);
    }
};

KELVARO_PROGRAM_FONT_TEST_MAIN(TestSkinsWindow)
#include "tst_skinswindow.moc"

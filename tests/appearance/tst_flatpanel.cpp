// The flat tool panel: where it stands, when the pointer brings it out and takes it back,
// the slide on its timer, and mouse moves during a slide.
#include "appearance/FlatPanel.h"
#include "base/Options.h"
#include "tests/support/ProgramFontMain.h"

#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A main window's client area as far as the panel cares.
struct PanelKit {
    // The children belong to window through Qt's parents, and siblings made later lie on top: list
    // over picture, panel over both.
    QWidget window;
    QWidget *client = new QWidget(&window);
    QLabel *mainImage = new QLabel(client);
    QListView *diskBox = new QListView(client);
    QWidget *panel = new QWidget(client);
    Options options;
    // Declared last and so destroyed first, while the panel, the buttons and the options it was
    // given still exist.
    std::unique_ptr<FlatPanel> flat;

    explicit PanelKit(const QByteArray &optionsFile)
    {
        window.resize(417, 225);
        client->setGeometry(0, 0, 417, 225);
        mainImage->setGeometry(0, 0, 417, 225);
        diskBox->setGeometry(10, 22, 157, 185);
        FlatPanel::Buttons buttons;
        for (int i = 0; i < 7; ++i) {
            buttons[i] = new QToolButton(panel);
            buttons[i]->setObjectName(u"SpeedButton%1"_s.arg(i + 1));
        }
        // The options are in place before the FlatPanel is built and handed them.
        options.apply(optionsFile, QString(), {});
        flat = std::make_unique<FlatPanel>(panel, buttons, options);
        flat->watch(mainImage, client, diskBox);
        window.show();
    }
    int x() const { return panel->x(); }
    // isHidden() reads the panel's own state; isVisible() would also depend on the window around
    // it.
    bool shown() const { return !panel->isHidden(); }
    // Runs the slide to its end; the number of pixels it moved.
    int finishSlide()
    {
        int steps = 0;
        // The longest slide counted here is 26 steps, so 100 only stops one that never ends.
        while (flat->sliding() && steps < 100) {
            flat->slideStep();
            ++steps;
        }
        return steps;
    }
};

} // namespace

// The expected places are x values of a panel 27 wide. At -3 it is out, and a panel never shown
// stands there as well; -30 is where it is parked once the list has hidden it; a slide that the
// window area starts sets out from -24. The call that starts a slide already moves one pixel, so
// the numbers read right after it are -23, -4 or -29. slideStep() stands in for the timer, except
// in realMouseMovesAndTimer and windowGoneDuringASlide.
class TestFlatPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelAndButtons()
    {
        PanelKit k("UseFlatPanel=True\r\n");
        QCOMPARE(k.panel->geometry(), QRect(-3, 24, 27, 185));
        QVERIFY(!k.shown());
        // The steps are uneven: 24 pixels, but 25 from 48 to 73.
        const int tops[7] = {0, 24, 48, 73, 97, 121, 145};
        const QStringList hints{u"Доавить диск"_s, u"Удалить диск"_s, u"Изменить диск"_s, u"Отдать диск"_s,
                                u"Забрать диск"_s, u"История диска"_s, u"Информация"_s};
        for (int i = 0; i < 7; ++i) {
            auto *b = k.panel->findChild<QToolButton *>(u"SpeedButton%1"_s.arg(i + 1));
            QCOMPARE(b->size(), QSize(23, 22));
            QCOMPARE(b->y(), tops[i]);
            QVERIFY(b->x() >= 3); // the 3 hidden pixels of the shown panel cut no glyph
            QVERIFY(b->geometry().right() < 27);
            QCOMPARE(b->toolTip(), hints.at(i));
            QVERIFY(!b->icon().isNull());
        }
    }

    void pointerNearTheEdge_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("over"); // "image" or "area"
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("sliding");
        // Animation has to be switched off by name; slide below leaves that option out and still
        // slides.
        const QByteArray jump = "UseFlatPanel=True\r\nAnimateFlatPanel=False\r\n";
        const QByteArray slide = "UseFlatPanel=True\r\nPanelAnimateDelay=20\r\n";
        QTest::newRow("off, picture") << "UseFlatPanel=False\r\n"_ba << u"image"_s << 0 << false << -3 << false;
        // No options at all count as the panel switched off.
        QTest::newRow("off, area") << QByteArray() << u"area"_s << 0 << false << -3 << false;
        // In both jump pairs 15 is the last x that brings the panel out and 16 the first that does
        // not.
        QTest::newRow("jump, x 15") << jump << u"image"_s << 15 << true << -3 << false;
        QTest::newRow("jump, x 16") << jump << u"image"_s << 16 << false << -3 << false;
        QTest::newRow("jump, area x 15") << jump << u"area"_s << 15 << true << -3 << false;
        QTest::newRow("jump, area x 16") << jump << u"area"_s << 16 << false << -3 << false;
        // Never shown yet it stands at -3, not at -30: the picture cannot bring it out.
        QTest::newRow("slide, picture, never shown") << slide << u"image"_s << 0 << false << -3 << false;
        QTest::newRow("slide, area") << slide << u"area"_s << 15 << true << -23 << true;
        QTest::newRow("slide, area x 16") << slide << u"area"_s << 16 << false << -3 << false;
    }
    void pointerNearTheEdge()
    {
        QFETCH(QByteArray, options);
        QFETCH(QString, over);
        QFETCH(int, x);
        QFETCH(bool, shown);
        QFETCH(int, at);
        QFETCH(bool, sliding);
        PanelKit k(options);
        // Two entry points, since picture and bare area differ for a sliding panel that was never
        // shown: see the rows above.
        if (over == u"image"_s)
            k.flat->pointerOverPicture(x);
        else
            k.flat->pointerOverWindow(x);
        QCOMPARE(k.shown(), shown);
        QCOMPARE(k.x(), at);
        QCOMPARE(k.flat->sliding(), sliding);
    }

    void jumpsBackOverTheList()
    {
        PanelKit k("UseFlatPanel=True\r\nAnimateFlatPanel=False\r\n");
        k.flat->pointerOverPicture(3);
        k.flat->pointerOverDiskList();
        QVERIFY(!k.shown());
        // Even without a slide the hidden panel is moved to -30.
        QCOMPARE(k.x(), -30);
        k.flat->pointerOverPicture(3); // and out again at once
        QVERIFY(k.shown());
        QCOMPARE(k.x(), -3);
    }

    void slidesOutAndBack()
    {
        PanelKit k("UseFlatPanel=True\r\nPanelAnimateDelay=20\r\n");
        k.flat->pointerOverWindow(0);
        QCOMPARE(k.flat->slideTimer()->interval(), 20); // one pixel per delay
        QVERIFY(k.flat->slideTimer()->isActive());
        QCOMPARE(k.finishSlide(), 20); // -24 to -3: the first pixel moved at once
        QCOMPARE(k.x(), -3);
        QVERIFY(k.shown());
        QVERIFY(!k.flat->slideTimer()->isActive());

        k.flat->pointerOverDiskList();
        // -3 to -4 within the call, then 26 steps on to -30, where the panel is hidden.
        QCOMPARE(k.x(), -4);
        QCOMPARE(k.finishSlide(), 26);
        QCOMPARE(k.x(), -30);
        QVERIFY(!k.shown());

        // Slid away once, the picture brings it out from -30.
        k.flat->pointerOverPicture(2);
        // The picture starts from where the panel is parked, -30, so 26 steps remain; over the
        // window area a slide would start from -24.
        QCOMPARE(k.x(), -29);
        QCOMPARE(k.finishSlide(), 26);
        QCOMPARE(k.x(), -3);
    }

    void movesDuringASlideDoNothing()
    {
        PanelKit k("UseFlatPanel=True\r\nPanelAnimateDelay=50\r\n");
        k.flat->pointerOverWindow(0);
        k.flat->slideStep();
        // -22: one pixel in the call and one in the step.
        const int at = k.x();
        k.flat->pointerOverWindow(0);
        k.flat->pointerOverPicture(0);
        k.flat->pointerOverDiskList();
        QCOMPARE(k.x(), at);
        k.finishSlide();
        // The same on the way back: the panel stands at -5 after one step, and a pointer at the
        // edge must not turn it round.
        k.flat->pointerOverDiskList();
        k.flat->slideStep();
        const int back = k.x();
        k.flat->pointerOverPicture(0);
        k.flat->pointerOverWindow(0);
        k.flat->pointerOverDiskList();
        QCOMPARE(k.x(), back);
        // Still under way: the ignored moves did not stop the slide either.
        QVERIFY(k.flat->sliding());
    }

    void shownAtStart_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("slides");
        // showOnStart() puts the panel out even with UseFlatPanel missing, and it slides back
        // because animation is not switched off.
        QTest::newRow("panel off: the list still hides it") << "ShowFlatPanelOnStart=True\r\n"_ba << true;
        QTest::newRow("jumping") << "ShowFlatPanelOnStart=True\r\nUseFlatPanel=True\r\nAnimateFlatPanel=False\r\n"_ba
                                 << false;
    }
    void shownAtStart()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, slides);
        PanelKit k(options);
        QVERIFY(k.options.showFlatPanelOnStart());
        k.flat->showOnStart();
        QVERIFY(k.shown());
        QCOMPARE(k.x(), -3);
        k.flat->pointerOverDiskList();
        QCOMPARE(k.flat->sliding(), slides);
        // In the jumping row nothing is left to move and the loop ends at once.
        k.finishSlide();
        QVERIFY(!k.shown());
        QCOMPARE(k.x(), -30);
    }

    void realMouseMovesAndTimer()
    {
        PanelKit k("UseFlatPanel=True\r\nPanelAnimateDelay=1\r\n");
        QTest::mouseMove(k.client, QPoint(200, 5)); // far from the edge
        QVERIFY(!k.shown());
        QMouseEvent near(QEvent::MouseMove, QPointF(10, 5), k.client->mapToGlobal(QPointF(10, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(k.client, &near);
        QVERIFY(k.shown());
        // The slide has to finish first: a move over the list during it would be ignored and the
        // panel would stay out.
        QTRY_COMPARE_WITH_TIMEOUT(k.x(), -3, 3000);
        // A list view receives the mouse on its viewport, so the event is addressed there, in
        // viewport coordinates.
        QMouseEvent overList(QEvent::MouseMove, QPointF(30, 30), k.diskBox->viewport()->mapToGlobal(QPointF(30, 30)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(k.diskBox->viewport(), &overList);
        QTRY_VERIFY_WITH_TIMEOUT(!k.shown(), 3000);
        QCOMPARE(k.x(), -30);
        // The picture works now because the panel has been parked at -30.
        QMouseEvent overPicture(QEvent::MouseMove, QPointF(1, 100), k.mainImage->mapToGlobal(QPointF(1, 100)),
                                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(k.mainImage, &overPicture);
        QVERIFY(k.shown());
        // "Забрать диск" counts as the window area: its x is its own.
        auto *takeBack = k.panel->findChild<QToolButton *>(u"SpeedButton5"_s);
        // Without mouse tracking a widget gets moves only while a button is held.
        QVERIFY(takeBack->hasMouseTracking());
    }

    // Real moves, delivered as the application delivers them (a move the picture leaves
    // unhandled goes on to the widget behind it): each reaches one handler.
    void movesReachOneHandler_data()
    {
        QTest::addColumn<QString>("over"); // "picture" or "area" (the picture hidden)
        QTest::addColumn<bool>("parkedFirst");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("at");
        // If the client's handler ran as well, x 2 would start a slide and the panel would be
        // shown at -23.
        QTest::newRow("picture, never shown") << u"picture"_s << false << 2 << false << -3;
        QTest::newRow("picture, x 15, never shown") << u"picture"_s << false << 15 << false << -3;
        QTest::newRow("picture, after a park") << u"picture"_s << true << 2 << true << -29;
        QTest::newRow("bare area") << u"area"_s << false << 2 << true << -23;
        // -23 and not -29: the area starts its slide from -24 even when the panel was parked at
        // -30.
        QTest::newRow("bare area, after a park") << u"area"_s << true << 2 << true << -23;
        QTest::newRow("bare area, x 16") << u"area"_s << false << 16 << false << -3;
    }
    void movesReachOneHandler()
    {
        QFETCH(QString, over);
        QFETCH(bool, parkedFirst);
        QFETCH(int, x);
        QFETCH(bool, shown);
        QFETCH(int, at);
        PanelKit k("UseFlatPanel=True\r\nPanelAnimateDelay=20\r\n");
        if (parkedFirst) {
            k.flat->showOnStart();
            k.flat->pointerOverDiskList();
            k.finishSlide();
            QCOMPARE(k.x(), -30);
        }
        QWidget *target = k.mainImage;
        if (over == u"area"_s) {
            // Uncovers the client, which then gets the move itself and not by way of the picture.
            k.mainImage->hide();
            target = k.client;
        }
        const QPointF pos(x, 120);
        QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent() on the application passes a move that its target ignores on to the parent
        // widget.
        QApplication::sendEvent(target, &move);
        QCOMPARE(k.shown(), shown);
        QCOMPARE(k.x(), at);
        k.finishSlide();
        if (shown)
            QCOMPARE(k.x(), -3);
    }

    void windowGoneDuringASlide()
    {
        // On the heap, so that it can be deleted while the slide's timer is running.
        auto *k = new PanelKit("UseFlatPanel=True\r\nPanelAnimateDelay=1\r\n");
        k->flat->pointerOverWindow(0);
        // A QPointer turns null when its object is deleted, so the check below holds whether the
        // timer went with the panel or was only stopped.
        QPointer<QTimer> timer = k->flat->slideTimer();
        delete k;
        // Leaves time for several 1 ms ticks, which would act on the deleted panel if the timer
        // were still active.
        QTest::qWait(20);
        QVERIFY(!timer || !timer->isActive());
    }
};

KELVARO_PROGRAM_FONT_TEST_MAIN(TestFlatPanel)
#include "tst_flatpanel.moc"

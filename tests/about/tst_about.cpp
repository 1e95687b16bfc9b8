// "О программе" and the debug window: texts and places, the version text, the sounds, links.
#include "about/AboutWindow.h"
#include "base/Catalogue.h"
#include "stringlib/ShortString.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/ServicesKit.h"
#include "widgets/Services.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include "tests/support/ProgramFontMain.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A window whose version text the test controls. The lambda reads version through this, so a test
// can change the field between shows, and the kit has to stay where it was built. version stands
// before form because members are initialised in that order, so the string exists before the
// window gets a function that reads it.
struct AboutKit : ServicesKit {
    QString version = u"1.4"_s;
    AboutWindow form{services, [this] { return version; }};

    // Null when the window has no label of that name; texts() checks for it first.
    QLabel *label(const QString &name) { return form.findChild<QLabel *>(name); }
};

} // namespace

// The slots share nothing: each one that needs a window builds its own, so a changed version or a
// recorded sound does not reach the next.
class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void window()
    {
        AboutKit k;
        QCOMPARE(k.form.objectName(), u"Form13"_s);
        QCOMPARE(k.form.windowTitle(), u"О программе"_s);
        QCOMPARE(k.form.size(), QSize(568, 340));
        QVERIFY(k.form.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(k.form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(k.form.windowFlags() & Qt::WindowMinimizeButtonHint));
        const QPixmap picture = k.label(u"Image1"_s)->pixmap();
        QCOMPARE(picture.size(), QSize(568, 340));
        auto *close = k.form.findChild<QPushButton *>(u"Button1"_s);
        QCOMPARE(close->text(), u"Закрыть"_s);
        QCOMPARE(close->geometry(), QRect(473, 304, 75, 25));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize"); // 0: the program's font
        QTest::newRow("description") << u"Label1"_s << QPoint(371, 96)
                                     << u"Kelvaro - это программа домашнего учета дисков.  "_s << 13;
        QTest::newRow("programming") << u"Label2"_s << QPoint(371, 152) << u"Программирование: Kelvaro"_s << 13;
        QTest::newRow("design") << u"Label3"_s << QPoint(371, 176) << u"Дизайн: Kelvaro"_s << 13;
        QTest::newRow("write") << u"Label4"_s << QPoint(372, 200) << u"По всем вопросам пишите на мой e-mail:"_s << 13;
        QTest::newRow("e-mail") << u"Label5"_s << QPoint(373, 232) << AboutWindow::emailAddress() << 0;
        QTest::newRow("visit") << u"Label6"_s << QPoint(374, 246) << u"А так же заходите на наш сайт:"_s << 0;
        QTest::newRow("site") << u"Label7"_s << QPoint(373, 260) << AboutWindow::siteAddress() << 0;
        QTest::newRow("date") << u"Label8"_s << QPoint(465, 282) << u"13 октября 2003 г."_s << 0;
        // Four lines in one label; the last is the kit's version, 1.4, not the library's own text.
        QTest::newRow("version") << u"Label9"_s << QPoint(265, 64)
                                 << u"Версия ядра :\n2.9.3\nВерсия Lexfold:\n1.4"_s << 0;
    }
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        AboutKit k;
        // The version label is filled at show, so the texts are read afterwards.
        k.form.show();
        QLabel *l = k.label(name);
        QVERIFY(l);
        QCOMPARE(l->pos(), at);
        QCOMPARE(l->text(), text);
        if (pixelSize)
            QCOMPARE(l->font().pixelSize(), pixelSize);
        // Drawn on the picture, and it fits inside the window and its place.
        QVERIFY(!l->autoFillBackground());
        // right() is x + width - 1, so 567 is the last column that passes.
        QVERIFY(l->geometry().right() < 568);
        // boundingRect knows nothing of the label's settings. Alignment and word wrap are passed
        // on, as a wrapped text would otherwise be measured as one long line and seem too wide.
        const QRect needed = l->fontMetrics().boundingRect(l->rect(), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
        QVERIFY2(needed.width() <= l->width() && needed.height() <= l->height(), qPrintable(name));
    }

    void addresses()
    {
        // These checks look at the shape of the addresses only; texts_data and links_data take the
        // values from the same two functions.
        QVERIFY(AboutWindow::emailAddress().contains(u'@'));
        QVERIFY(AboutWindow::siteAddress().endsWith(u'/'));
        QVERIFY(QUrl(AboutWindow::siteAddress()).isValid());
    }

    void versionFromTheLibrary()
    {
        AboutKit k;
        k.version = u"1.4"_s;
        k.form.show();
        // Splitting at the line breaks also proves that there are exactly two captions, each
        // followed by its value.
        QCOMPARE(k.label(u"Label9"_s)->text().split(u'\n'),
                 (QStringList{u"Версия ядра :"_s, u"2.9.3"_s, u"Версия Lexfold:"_s, u"1.4"_s}));
        k.form.hide();
        k.version = u"12.07"_s; // rebuilt at every show, shown as it comes
        k.form.show();
        QVERIFY(k.label(u"Label9"_s)->text().endsWith(u"\n12.07"_s));

        ServicesKit other;
        // No version function is passed here, so the window uses its default source. The kit's 1.4
        // differs from the 1.6 that GetVer writes, and the comparison with lexfold::version()
        // keeps holding when that text changes.
        AboutWindow real(other.services);
        real.show();
        QCOMPARE(real.findChild<QLabel *>(u"Label9"_s)->text(), AboutWindow::versionText(lexfold::version()));
    }

    void creditsAtEveryShowOkAtClose()
    {
        AboutKit k;
        k.form.show();
        k.form.findChild<QPushButton *>(u"Button1"_s)->click();
        QVERIFY(!k.form.isVisible());
        k.form.show();
        // The whole list is compared, so closing may add no sound beyond the one Ok.
        QCOMPARE(k.sounds.played, (QList<int>{EventSound::Credits, EventSound::Ok, EventSound::Credits}));
    }

    void links_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("e-mail") << u"Label5"_s << QUrl(u"mailto:"_s + AboutWindow::emailAddress());
        QTest::newRow("site") << u"Label7"_s << QUrl(AboutWindow::siteAddress());
    }
    void links()
    {
        QFETCH(QString, name);
        QFETCH(QUrl, url);
        AboutKit k;
        k.form.show();
        QLabel *link = k.label(name);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::black));
        QTest::mouseMove(link, QPoint(5, 5));
        // Sent straight to the label, so that the blue does not depend on how the platform reports
        // the moved cursor.
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), link->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &move);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // Leaving is sent by hand too, since the test does not move the cursor off the label.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::black));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        // Equality with a list of one rules out a second launch from the same click.
        QCOMPARE(k.launcher.urls, QList<QUrl>{url});
        QVERIFY(k.launcher.started.isEmpty());
    }

    void debugWindow()
    {
        DebugWindow debug;
        QCOMPARE(debug.objectName(), u"Form15"_s);
        QCOMPARE(debug.windowTitle(), u"Debug"_s);
        QCOMPARE(debug.size(), QSize(411, 274));
        QCOMPARE(debug.pos(), QPoint(612, 0));
        QVERIFY(debug.minimumSize() != debug.maximumSize()); // may be resized
        auto *memo = debug.findChild<QPlainTextEdit *>(u"Memo1"_s);
        QCOMPARE(memo->size(), QSize(400, 245));
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        auto *clear = debug.findChild<QPushButton *>(u"Button1"_s);
        QCOMPARE(clear->text(), u"Очистить"_s);
        QCOMPARE(clear->geometry(), QRect(336, 228, 67, 17));
        // Two lines, so that the button has to empty the whole text and not just a line.
        memo->setPlainText(u"строка\nещё"_s);
        clear->click();
        QVERIFY(memo->toPlainText().isEmpty());
    }
};

// The macro supplies main(). The .moc include has to follow the class: it holds the meta-object
// code for a Q_OBJECT class declared in a .cpp, and without it the test does not link.
KELVARO_PROGRAM_FONT_TEST_MAIN(TestAbout)
#include "tst_about.moc"

// Every keyboard shortcut of the main menu reaches its command.
#include "ProgramHarness.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestShortcuts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortcutOpensItsWindow_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("window");
        QTest::newRow("Ctrl+A add own") << QKeySequence(u"Ctrl+A"_s) << u"Form2"_s;
        QTest::newRow("Ctrl+Alt+A add another's") << QKeySequence(u"Ctrl+Alt+A"_s) << u"Form7"_s;
        QTest::newRow("Ctrl+E edit") << QKeySequence(u"Ctrl+E"_s) << u"Form14"_s;
        QTest::newRow("Ctrl+G give") << QKeySequence(u"Ctrl+G"_s) << u"Form3"_s;
        QTest::newRow("Ctrl+H history") << QKeySequence(u"Ctrl+H"_s) << u"Form4"_s;
        QTest::newRow("Ctrl+I information") << QKeySequence(u"Ctrl+I"_s) << u"Form11"_s;
        QTest::newRow("Ctrl+D debtors") << QKeySequence(u"Ctrl+D"_s) << u"Form5"_s;
        QTest::newRow("Ctrl+O others' disks") << QKeySequence(u"Ctrl+O"_s) << u"Form6"_s;
        QTest::newRow("Ctrl+F search") << QKeySequence(u"Ctrl+F"_s) << u"Form10"_s;
    }

    void shortcutOpensItsWindow()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, window);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Своя"_s, u"Чужая"_s});
        h.fixture.writeLines(u"Disks/Своя.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Иван"_s, u"Бессрочно"_s});
        h.fixture.writeLines(u"Disks/Чужая.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s});
        h.start();
        QVERIFY(h.main().selectInList(u"Своя"_s));
        h.main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.main()));
        h.clearLog();

        QTest::keySequence(&h.main(), keys);
        QWidget *target = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == window)
                target = w;
        QVERIFY(target);
        QVERIFY2(target->isVisible(), qPrintable(window));
    }

    void shortcutAsksItsQuestion_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("question");
        QTest::newRow("Ctrl+T take back") << QKeySequence(u"Ctrl+T"_s) << u"Забрать диск Своя ?"_s;
        QTest::newRow("Shift+Del delete") << QKeySequence(u"Shift+Del"_s)
                                          << u"Вы действительно хотите удалить диск Своя ?"_s;
    }

    void shortcutAsksItsQuestion()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, question);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Своя"_s});
        h.fixture.writeLines(u"Disks/Своя.dat"_s, {u"CD"_s});
        h.start();
        QVERIFY(h.main().selectInList(u"Своя"_s));
        h.main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.main()));
        h.clearLog();
        h.prompts.queueAnswer(PromptAnswer::No);

        QTest::keySequence(&h.main(), keys);
        QCOMPARE(h.prompts.texts(), QStringList{question});
        QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
        QCOMPARE(h.fixture.bytes(u"Disks/Своя.dat"_s), Fixture::crlf({u"CD"_s}));
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"

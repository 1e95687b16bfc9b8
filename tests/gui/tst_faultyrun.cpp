// Whole runs on a folder with broken files: what the program could not read is reported and
// left as it is, and opening and closing loses nothing of Base.lst.
#include "tests/support/ProgramHarness.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestFaultyRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingAndClosingLosesNothing()
    {
        ProgramHarness h;
        const QByteArray bytes("A\r\nB\x1A" "C\r\nD\r\n");
        h.fixture.writeBytes(u"Base.lst"_s, bytes);
        h.start();
        QCOMPARE(h.session.baseList(), (QStringList{u"A"_s, u"B"_s}));
        h.main().close();
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), bytes);
        QVERIFY(h.prompts.shown.isEmpty());
    }

    void unreadableListsAreReportedAndKept()
    {
        ProgramHarness h;
        for (const QString &list : {u"Base.lst"_s, u"Type.lst"_s})
            QVERIFY(QFile::link(h.fixture.path(list), h.fixture.path(list)));
        h.start(true);
        const QString texts = h.prompts.texts().join(u'\n');
        for (const QString &list : {u"Base.lst"_s, u"Type.lst"_s})
            QVERIFY2(texts.contains(u"Не удалось прочитать файл «"_s + list + u"»"_s), qPrintable(texts));
        // The lists that were simply missing are created.
        QVERIFY(h.fixture.exists(u"Dolg.lst"_s) && h.fixture.exists(u"KVH.lst"_s));

        h.clearLog();
        h.main().close();
        QCOMPARE(h.prompts.shown.size(), 1); // the close save is refused and says so
        QVERIFY(h.prompts.shown.at(0).text.contains(u"«Base.lst»"_s));
        for (const QString &list : {u"Base.lst"_s, u"Type.lst"_s})
            QVERIFY(QFileInfo(h.fixture.path(list)).isSymLink());
    }
};

QTEST_MAIN(TestFaultyRun)
#include "tst_faultyrun.moc"

// The history window: its lines for each kind of record, and how it follows the main list.
#include "base/History.h"
#include "tests/support/ProgramHarness.h"
#include "views/HistoryWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// 86 hyphen-minus characters; the date heading below is a Latin C.
const QString kSep = QString(86, u'-');

// Reads the rows back from the widget instead of calling history::lines again, so a comparison
// covers what the window really shows. The list is looked up by type and object name on each call,
// and the rows come out in display order.
QStringList listLines(const ProgramHarness &h)
{
    auto *list = h.program->historyWindow->findChild<QListWidget *>(u"ListBox1"_s);
    // A list that cannot be found gives one marker line, not an empty result. An empty result
    // would satisfy the check that closing the window empties the list.
    if (!list)
        return {u"<no ListBox1>"_s};
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Each test builds its own fixture, harness or kit, so no catalogue, sound log or window state
// passes from one test to the next.
class TestHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with linesOfARecord by the _data suffix and runs the test once for
    // each row added here.
    void linesOfARecord_data();
    void linesOfARecord();
    void commandShowsTheCurrentDisk();
    void commandWithoutCurrentDiskOnlyClicks();
    void selectionRebuildsOpenAndHiddenWindow();
    void closeEmptiesTheListAndReopenBuildsIt();
    void followsTheShownDiskAlone();
};

// A record starts with its header, followed by entries of three lines: date, debtor, term. The
// first row has two entries, and the second, with empty debtor and term, is the take-back. Empty
// fields give no output lines, and the term is listed before the debtor although the record stores
// it after.
void TestHistory::linesOfARecord_data()
{
    QTest::addColumn<QByteArray>("record"); // the file's bytes; empty = no file
    QTest::addColumn<QStringList>("expected");

    // An own CD given open-ended to Ivanov on 01.02.2004 and taken back on 05.02.2004.
    QTest::newRow("given and taken back")
        << Fixture::crlf({u"CD"_s, u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s, u"05.02.2004"_s, u""_s, u""_s})
        << QStringList{u"Тип Диска:"_s, u"CD"_s, kSep, u"C:"_s, u"01.02.2004"_s, u"До:"_s,
                       u"Бессрочно"_s, u"Должник :"_s, u"Ivanov"_s, kSep, u"C:"_s, u"05.02.2004"_s, kSep};
    // With the type alone there is no entry to list, so the output ends at the separator that
    // closes the header.
    QTest::newRow("own disk without entries")
        << Fixture::crlf({u"DVD"_s}) << QStringList{u"Тип Диска:"_s, u"DVD"_s, kSep};
    // The empty start entry of a freshly added another's disk adds only its separator.
    QTest::newRow("another's disk just added")
        << Fixture::crlf({u"Чужой"_s, u"Олег"_s, u"DVD-R"_s, u""_s, u""_s, u""_s})
        << QStringList{u"Чужой диск !!!"_s, u"Хозяин диска:"_s, u"Олег"_s, u"Тип диска:"_s, u"DVD-R"_s,
                       kSep, kSep};
    // The marker, owner and type take three header lines, so these nine lines hold two entries.
    // The empty start entry adds the second separator, and the loan of 10.12.2026 adds the seven
    // lines after it.
    QTest::newRow("another's disk lent on until a date")
        << Fixture::crlf({u"Чужой"_s, u"Олег"_s, u"CD"_s, u""_s, u""_s, u""_s, u"10.12.2026"_s,
                          u"Петров"_s, u"20.12.2026"_s})
        << QStringList{u"Чужой диск !!!"_s, u"Хозяин диска:"_s, u"Олег"_s, u"Тип диска:"_s, u"CD"_s,
                       kSep, kSep, u"C:"_s, u"10.12.2026"_s, u"До:"_s, u"20.12.2026"_s,
                       u"Должник :"_s, u"Петров"_s, kSep};
    // A disk without a file still gets the header: the type label, an empty type and the
    // separator.
    QTest::newRow("missing record") << QByteArray() << QStringList{u"Тип Диска:"_s, u""_s, kSep};
    // A record cut short: the missing lines of the last entry read as empty.
    QTest::newRow("short last entry")
        << Fixture::crlf({u"CD"_s, u"01.02.2004"_s, u"Ivanov"_s})
        << QStringList{u"Тип Диска:"_s, u"CD"_s, kSep, u"C:"_s, u"01.02.2004"_s, u"Должник :"_s,
                       u"Ivanov"_s, kSep};
}

// Runs without a program or window: the bytes go through Catalogue::readRecord and history::lines
// alone, so a failure here lies in reading or formatting, not in the widget.
void TestHistory::linesOfARecord()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, expected);
    Fixture f;
    if (!record.isEmpty())
        f.writeBytes(u"Disks/Диск.dat"_s, record);
    Catalogue catalogue(f.root());
    QCOMPARE(history::lines(catalogue.readRecord(u"Диск"_s)), expected);
}

void TestHistory::commandShowsTheCurrentDisk()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Игра"_s});
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"01.02.2004"_s, u"Иванов"_s, u"Бессрочно"_s});
    h.fixture.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s});
    h.start();
    // The name is given in lower case while the list holds "Альбом". The title checked below must
    // carry the spelling of the list, not that of the search.
    QVERIFY(h.main().selectInList(u"альбом"_s));
    h.clearLog();

    h.trigger("N9");
    HistoryWindow *w = h.program->historyWindow;
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), u"История Альбом"_s);
    QCOMPARE(listLines(h), (QStringList{u"Тип Диска:"_s, u"CD"_s, kSep, u"C:"_s, u"01.02.2004"_s, u"До:"_s,
                                         u"Бессрочно"_s, u"Должник :"_s, u"Иванов"_s, kSep}));
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
    QVERIFY(h.prompts.shown.isEmpty());

    // Another window makes a disk current and asks for its history while the window is open.
    h.main().setCurrentDisk(u"Игра"_s);
    // The window is already open with ten lines. The three lines expected below show that the list
    // is replaced, not added to.
    h.main().historyCommand();
    QCOMPARE(w->windowTitle(), u"История Игра"_s);
    QCOMPARE(listLines(h), (QStringList{u"Тип Диска:"_s, u"DVD"_s, kSep}));
}

void TestHistory::commandWithoutCurrentDiskOnlyClicks()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    h.start();
    // A disk in the list is not enough: until something is selected there is no current disk,
    // which is the state this test needs.
    QVERIFY(h.main().currentDisk().isEmpty());
    h.trigger("N9");
    QVERIFY(!h.program->historyWindow->isVisible());
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
}

void TestHistory::selectionRebuildsOpenAndHiddenWindow()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Чужая игра"_s});
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    h.fixture.writeLines(u"Disks/Чужая игра.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s});
    h.start();
    HistoryWindow *w = h.program->historyWindow;

    // Hidden: the selection rebuilds the list but does not show the window.
    QVERIFY(h.main().selectInList(u"Чужая игра"_s));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), u"История Чужая игра"_s);

    h.trigger("N9");
    QVERIFY(w->isVisible());
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), u"История Альбом"_s);
    QCOMPARE(listLines(h), (QStringList{u"Тип Диска:"_s, u"CD"_s, kSep}));
    // The open window returns to a disk it had shown while hidden. Of the two closing separators,
    // one ends the header and the other comes from the empty start entry.
    QVERIFY(h.main().selectInList(u"Чужая игра"_s));
    QCOMPARE(listLines(h), (QStringList{u"Чужой диск !!!"_s, u"Хозяин диска:"_s, u"Олег"_s,
                                         u"Тип диска:"_s, u"DVD"_s, kSep, kSep}));
}

void TestHistory::closeEmptiesTheListAndReopenBuildsIt()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"05.02.2004"_s, u""_s, u""_s});
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    h.trigger("N9");
    HistoryWindow *w = h.program->historyWindow;
    // Three header lines plus three for the entry: "C:", the date and the separator. The empty
    // debtor and term add nothing.
    QCOMPARE(listLines(h).size(), 6);
    h.clearLog();

    auto *close = w->findChild<QPushButton *>(u"Button1"_s);
    QVERIFY(close);
    QCOMPARE(close->text(), u"Закрыть"_s);
    // click() emits its signal synchronously, so the hiding, the emptying and the sound can be
    // checked right after it.
    close->click();
    QVERIFY(!w->isVisible());
    QVERIFY(listLines(h).isEmpty());
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Ok});

    // A take-back written meanwhile shows at the next opening.
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"05.02.2004"_s, u""_s, u""_s, u"06.02.2004"_s,
                                                 u""_s, u""_s});
    // The selection has not changed and the file was written past the program, so the new entry
    // can only appear if the command reads the record again.
    h.trigger("N9");
    QCOMPARE(listLines(h), (QStringList{u"Тип Диска:"_s, u"CD"_s, kSep, u"C:"_s, u"05.02.2004"_s, kSep,
                                         u"C:"_s, u"06.02.2004"_s, kSep}));
}

// The window hears the session's shown disk itself: no program wires it.
void TestHistory::followsTheShownDiskAlone()
{
    ServicesKit kit;
    kit.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    HistoryWindow w(kit.services);
    kit.session.showDisk(u"Альбом"_s);
    QCOMPARE(w.windowTitle(), u"История Альбом"_s);
    // This fixture has no record for the second disk, yet the title must still take its name.
    kit.session.showDisk(u"Чужая игра"_s);
    QCOMPARE(w.windowTitle(), u"История Чужая игра"_s);
}

// The test class is declared in this source file, so the moc output has to be included after it.
// Without that include its meta-object code would be missing at link time.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"

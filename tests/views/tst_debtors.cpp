// The debtors window: its table, the refusal with no debtor, the popup menu's flows, and the
// session it follows by itself.
#include "tests/support/GridTestKit.h"
#include "tests/support/ProgramHarness.h"
#include "views/DebtorsWindow.h"
#include "views/HistoryWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// These wrappers let a test name the harness instead of the window. They look the window up at
// each call, so they need h.start() to have run: before it there is no program.
QWidget *window(ProgramHarness &h) { return h.program->debtorsWindow; }
QTableView *grid(ProgramHarness &h) { return gridkit::grid(window(h)); }
QStringList row(ProgramHarness &h, int r) { return gridkit::row(window(h), r); }
void selectRow(ProgramHarness &h, int r) { gridkit::selectRow(window(h), r); }
void triggerPopup(ProgramHarness &h, const char *name) { gridkit::trigger(window(h), name); }

// Today is 21.12.2026. Фильм is overdue, so every refresh plays one DiskAlert: that counts them.
void writeCatalogue(const Fixture &f)
{
    // A disk file holds the kind of disk, then groups of three lines: date, debtor, due date.
    // Альбом is lent until 30.12 and so not yet overdue, Игра has no loan at all, and Фильм was
    // due on 01.12. That makes two debtors.
    f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Игра"_s, u"Фильм"_s});
    f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"30.12.2026"_s});
    f.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s});
    f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.11.2026"_s, u"Анна"_s, u"01.12.2026"_s});
}

} // namespace

// Each test builds its own harness and so has its own folder, windows and logs; nothing carries
// over from one to the next.
class TestDebtors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableShowsEveryLoan();
    void noDebtorRefusesToOpen();
    void takeBack_data();
    void takeBack();
    void passOnToANewDebtor();
    void historyOfTheSelectedDisk();
    void closeHidesWithOk();
    void refreshKeepsWidthsAndRow();
    void hundredThousandRows();
    void followsTheSessionAlone();
};

void TestDebtors::tableShowsEveryLoan()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N11");
    QVERIFY(h.program->debtorsWindow->isVisible());
    QCOMPARE(h.program->debtorsWindow->windowTitle(), u"Должники"_s);
    // start() has already cleared the sounds of the first refresh, so a lone Click also shows that
    // opening the window does not refresh: that would add a DiskAlert.
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
    QVERIFY(h.prompts.shown.isEmpty());

    QTableView *g = grid(h);
    QVERIFY(g);
    QCOMPARE(g->model()->columnCount(), 4);
    QStringList headers;
    QList<int> widths;
    for (int c = 0; c < 4; ++c) {
        headers << g->model()->headerData(c, Qt::Horizontal).toString();
        widths << g->columnWidth(c);
    }
    QCOMPARE(headers, (QStringList{u"Должник"_s, u"Диск"_s, u"Отдан"_s, u"До"_s}));
    QCOMPARE(widths, (QList<int>{92, 106, 68, 62}));
    QCOMPARE(g->rowHeight(0), 16);
    QCOMPARE(g->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

    QCOMPARE(g->model()->rowCount(), 2);
    // Rows follow the order of Base.lst, and Игра, which nobody has, gets none.
    QCOMPARE(row(h, 0), (QStringList{u"Иванов"_s, u"Альбом"_s, u"01.12.2026"_s, u"30.12.2026"_s}));
    QCOMPARE(row(h, 1), (QStringList{u"Анна"_s, u"Фильм"_s, u"01.11.2026"_s, u"01.12.2026"_s}));
}

void TestDebtors::noDebtorRefusesToOpen()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Игра"_s});
    // The group has a date but an empty debtor, the form a returned disk takes, so it must not
    // count as a loan.
    h.fixture.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s, u"01.11.2026"_s, u""_s, u""_s});
    h.start();
    h.trigger("N11");
    QVERIFY(!h.program->debtorsWindow->isVisible());
    QCOMPARE(h.prompts.shown.size(), 1);
    QCOMPARE(h.prompts.shown[0], (Prompt{PromptIcon::Information, u"Kelvaro"_s, u"Должников нет !!!"_s,
                                         PromptButtons::Ok}));
    // The click sounds even though the window then refuses to open.
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
}

void TestDebtors::takeBack_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QList<int>>("sounds");
    QTest::addColumn<QStringList>("record");
    // Used twice: as the text of the main window's counter and, turned into a number, as the rows
    // expected in the grid.
    QTest::addColumn<QString>("count");

    // Yes: the take-back refreshes, then the window refreshes once more (two DiskAlerts).
    QTest::newRow("confirmed")
        << true
        << QList<int>{EventSound::Click, EventSound::DiskAlert, EventSound::DiskGet, EventSound::DiskAlert}
        << QStringList{u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"30.12.2026"_s, u"21.12.2026"_s, u""_s, u""_s}
        << u"1"_s;
    // No: nothing appended, and the window's own refresh still runs, once.
    QTest::newRow("answered No")
        << false << QList<int>{EventSound::Click, EventSound::DiskAlert}
        << QStringList{u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"30.12.2026"_s} << u"2"_s;
}

void TestDebtors::takeBack()
{
    QFETCH(bool, confirm);
    QFETCH(QList<int>, sounds);
    QFETCH(QStringList, record);
    QFETCH(QString, count);

    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N11");
    selectRow(h, 0);
    // Drops what opening the window logged, so the first Click expected comes from the popup
    // entry.
    h.clearLog();
    // Must be queued before the entry is triggered, because the question is asked and answered
    // inside that call.
    h.prompts.queueAnswer(confirm ? PromptAnswer::Yes : PromptAnswer::No);

    triggerPopup(h, "Zabrat");
    QCOMPARE(h.prompts.shown.value(0).text, u"Забрать диск Альбом ?"_s);
    QCOMPARE(h.sounds.played, sounds);
    // A confirmed return appends three lines, today's date and two empty ones, which makes seven.
    // After a No the four lines stay byte for byte as they were.
    QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), Fixture::crlf(record));
    QCOMPARE(h.main().debtorCountText(), count);
    QCOMPARE(h.main().currentDisk(), u"Альбом"_s);
    QVERIFY(h.program->debtorsWindow->isVisible());
    QCOMPARE(grid(h)->model()->rowCount(), count.toInt());
    // With Альбом returned its row is gone and Фильм moves up to row 0; after a No, Альбом is
    // still there.
    QCOMPARE(row(h, 0).value(1), confirm ? u"Фильм"_s : u"Альбом"_s);
}

void TestDebtors::passOnToANewDebtor()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N11");
    selectRow(h, 0);
    triggerPopup(h, "Perepisat");

    // The give dialog opens for the disk of the row.
    QWidget *give = h.program->giveDialog;
    // The dialog is filled in after triggerPopup returns, so the popup entry must open it without
    // blocking.
    QVERIFY(give->isVisible());
    QCOMPARE(h.main().currentDisk(), u"Альбом"_s);
    auto *debtor = give->findChild<QComboBox *>(u"ComboBox1"_s);
    auto *openEnded = give->findChild<QCheckBox *>(u"CheckBox1"_s);
    auto *ok = give->findChild<QPushButton *>(u"Button1"_s);
    QVERIFY(debtor && openEnded && ok);
    // Sets the text as if typed, since the name is not among the debtors of the fixture.
    debtor->setEditText(u"Петров"_s);
    openEnded->setChecked(true);
    ok->click();

    // The row keeps its place, because the order comes from the disk list and not from the debtor
    // or the date. Today's date, written once in the file, closes the loan to Иванов and begins
    // the new one.
    QCOMPARE(row(h, 0), (QStringList{u"Петров"_s, u"Альбом"_s, u"21.12.2026"_s, u"Бессрочно"_s}));
    QCOMPARE(grid(h)->model()->rowCount(), 2);
    // The earlier loan stays in the history.
    QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s),
             Fixture::crlf({u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"30.12.2026"_s, u"21.12.2026"_s,
                            u"Петров"_s, u"Бессрочно"_s}));
}

void TestDebtors::historyOfTheSelectedDisk()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N11");
    // Row 1 and not 0, so that a history opened for the first row by mistake would show the wrong
    // title.
    selectRow(h, 1);
    h.clearLog();
    triggerPopup(h, "Istoriya");
    QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
    QVERIFY(h.program->historyWindow->isVisible());
    QCOMPARE(h.program->historyWindow->windowTitle(), u"История Фильм"_s);
    // No DiskAlert here: looking at the history does not refresh the catalogue.
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
}

void TestDebtors::closeHidesWithOk()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N11");
    h.clearLog();
    auto *close = h.program->debtorsWindow->findChild<QPushButton *>(u"Button1"_s);
    QVERIFY(close);
    QCOMPARE(close->text(), u"Закрыть"_s);
    // Enter anywhere in the window presses the default button.
    QTest::keyClick(grid(h), Qt::Key_Return);
    QVERIFY(!h.program->debtorsWindow->isVisible());
    // Closing has a sound of its own, Ok, and does not play Click as well.
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Ok});
}

void TestDebtors::refreshKeepsWidthsAndRow()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N11");
    QTableView *g = grid(h);
    // Column 1 starts at 106, so 150 can only come from this drag. Column 0 is checked afterwards
    // to see that its width of 92 survives too.
    g->horizontalHeader()->resizeSection(1, 150); // the user drags a border
    selectRow(h, 1);
    h.main().refresh();
    QCOMPARE(g->columnWidth(1), 150);
    QCOMPARE(g->columnWidth(0), 92);
    QCOMPARE(h.program->debtorsWindow->selectedDisk(), u"Фильм"_s);
}

void TestDebtors::hundredThousandRows()
{
    ProgramHarness h;
    // The folder has no catalogue files; the rows are handed straight to the window, so the time
    // measured is the table's and not that of reading files.
    h.start();
    QList<DebtorRow> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows.append({u"Должник %1"_s.arg(i), u"Диск %1"_s.arg(i), u"01.12.2026"_s, u"Бессрочно"_s});
    // The window has to be visible, or processEvents would have no layout and painting to do.
    h.program->debtorsWindow->show();
    QElapsedTimer t;
    t.start();
    h.program->debtorsWindow->setRows(rows);
    QApplication::processEvents();
    // The second call replaces a table that is already full, so clearing the old rows counts
    // towards the same limit of three seconds.
    h.program->debtorsWindow->setRows(rows);
    QApplication::processEvents();
    QVERIFY2(t.elapsed() < 3000, qPrintable(u"%1 ms"_s.arg(t.elapsed())));
    QCOMPARE(grid(h)->model()->rowCount(), 100000);
    QCOMPARE(grid(h)->model()->index(99999, 1).data().toString(), u"Диск 99999"_s);
}

// The window hears the session's refresh itself: no program wires it.
void TestDebtors::followsTheSessionAlone()
{
    ServicesKit kit;
    writeCatalogue(kit.fixture);
    // Declared after the kit and so destroyed before it, which keeps the services alive for as
    // long as the window may use them.
    DebtorsWindow w(kit.services);
    kit.session.refresh();
    QCOMPARE(gridkit::grid(&w)->model()->rowCount(), 2);
    QCOMPARE(gridkit::row(&w, 0), (QStringList{u"Иванов"_s, u"Альбом"_s, u"01.12.2026"_s, u"30.12.2026"_s}));
    QCOMPARE(gridkit::row(&w, 1), (QStringList{u"Анна"_s, u"Фильм"_s, u"01.11.2026"_s, u"01.12.2026"_s}));

    // Альбом leaves the list while its file stays in Disks, so the row must vanish on the strength
    // of Base.lst alone.
    kit.fixture.writeLines(u"Base.lst"_s, {u"Игра"_s, u"Фильм"_s});
    kit.session.refresh();
    QCOMPARE(gridkit::grid(&w)->model()->rowCount(), 1);
    QCOMPARE(gridkit::row(&w, 0).at(1), u"Фильм"_s);
}

// Real widgets are created here, so the test needs a full QApplication.
QTEST_MAIN(TestDebtors)
#include "tst_debtors.moc"

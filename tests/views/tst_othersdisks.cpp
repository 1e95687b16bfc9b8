// The others' disks window: its table, the refusal when there is none, and the popup menu,
// "Вернуть" above all (it deletes through the main window's delete command).
#include "tests/support/GridTestKit.h"
#include "tests/support/ProgramHarness.h"
#include "views/OthersDisksWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// These wrappers tie the gridkit helpers to the others' disks window of the given harness. Rows
// count from 0 in the table's order, and popup entries are triggered by name.
QWidget *window(ProgramHarness &h) { return h.program->othersWindow; }
QTableView *grid(ProgramHarness &h) { return gridkit::grid(window(h)); }
QStringList row(ProgramHarness &h, int r) { return gridkit::row(window(h), r); }
void selectRow(ProgramHarness &h, int r) { gridkit::selectRow(window(h), r); }
void triggerPopup(ProgramHarness &h, const char *name) { gridkit::trigger(window(h), name); }

// Picks out the Yes/No prompts in the order they were shown. A refresh also puts up a box for the
// overdue disk, so counting all prompts would not tell how often the user was asked.
QList<Prompt> questions(const ProgramHarness &h)
{
    QList<Prompt> out;
    for (const Prompt &p : h.prompts.shown) {
        if (p.buttons == PromptButtons::YesNo)
            out << p;
    }
    return out;
}

// The order matters. It is the order of Base.lst and of the main list, and it puts Чужая игра in
// row 0 and Энциклопедия in row 1 of the others' disks table.
const QStringList kBase{u"Альбом"_s, u"Чужая игра"_s, u"Фильм"_s, u"Энциклопедия"_s};

// Today is 21.12.2026. Фильм is overdue, so every refresh plays one DiskAlert: that counts them.
void writeCatalogue(const Fixture &f)
{
    f.writeLines(u"Base.lst"_s, kBase);
    f.writeLines(u"Type.lst"_s, {u"CD"_s, u"DVD"_s});
    f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    // Another's disk that is lent on. After the three header lines comes the empty start entry,
    // then the loan: date, debtor, term. The term is open-ended, so this disk is never overdue.
    f.writeLines(u"Disks/Чужая игра.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s,
                                            u"10.12.2026"_s, u"Петров"_s, u"Бессрочно"_s});
    // An own disk whose term of 01.12.2026 passed 20 days before the test's today. It is lent out
    // but has no foreign owner, so it stays out of the table.
    f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.11.2026"_s, u"Анна"_s, u"01.12.2026"_s});
    // Another's disk that nobody has borrowed. It is the only one here with an information file,
    // which lets giveBack check that both of its files go together.
    f.writeLines(u"Disks/Энциклопедия.dat"_s, {u"Чужой"_s, u"Библиотека"_s, u"CD"_s, u""_s, u""_s, u""_s});
    f.writeLines(u"Disks/Энциклопедия.ext"_s, {u"тома 1-3"_s});
}

} // namespace

class TestOthersDisks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableShowsEveryOthersDisk();
    void noOthersDiskRefusesToOpen();
    void giveBack_data();
    void giveBack();
    void giveBackOfTheLastOneEmptiesTheTable();
    void giveBackOfAFilteredOutDiskChangesNothing();
    void giveBackLeavesTheOtherWindowsOnTheirDisk_data();
    void giveBackLeavesTheOtherWindowsOnTheirDisk();
    void takeBackEmptiesTheLoanCells();
    void lendOnOpensTheGiveDialog();
};

void TestOthersDisks::tableShowsEveryOthersDisk()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N14");
    QVERIFY(h.program->othersWindow->isVisible());
    QCOMPARE(h.program->othersWindow->windowTitle(), u"Чужие диски"_s);
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});

    QTableView *g = grid(h);
    QVERIFY(g);
    QStringList headers;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        headers << g->model()->headerData(c, Qt::Horizontal).toString();
        // The width is fixed at 60 for each column, whatever the length of its heading or
        // contents.
        QCOMPARE(g->columnWidth(c), 60);
    }
    QCOMPARE(headers, (QStringList{u"Диск"_s, u"Хозяин"_s, u"Тип"_s, u"Должник"_s, u"Отдан"_s, u"До"_s}));
    QCOMPARE(g->rowHeight(0), 15);
    QCOMPARE(g->horizontalHeader()->sectionResizeMode(3), QHeaderView::Interactive);
    // Four disks are listed but only two belong to others. A loan alone does not bring a disk into
    // this table, as Фильм shows.
    QCOMPARE(g->model()->rowCount(), 2);
    // The table puts the debtor before the loan date, while the record stores the date first.
    QCOMPARE(row(h, 0), (QStringList{u"Чужая игра"_s, u"Олег"_s, u"DVD"_s, u"Петров"_s, u"10.12.2026"_s,
                                      u"Бессрочно"_s}));
    QCOMPARE(row(h, 1), (QStringList{u"Энциклопедия"_s, u"Библиотека"_s, u"CD"_s, u""_s, u""_s, u""_s}));
}

void TestOthersDisks::noOthersDiskRefusesToOpen()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    h.start();
    h.trigger("N14");
    QVERIFY(!h.program->othersWindow->isVisible());
    QCOMPARE(h.prompts.shown, (QList<Prompt>{{PromptIcon::Information, u"Kelvaro"_s,
                                               u"Чужих дисков нет !!!"_s, PromptButtons::Ok}}));
    // The command's Click is heard even though the window does not open.
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
}

// The rows vary the NoConfirm setting and the answer held ready for the question. The sound lists
// fix the order too: the click, then the deletion if there is one, then the refresh.
void TestOthersDisks::giveBack_data()
{
    QTest::addColumn<bool>("noConfirm");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QList<int>>("sounds");

    // Every case ends with the refresh (its DiskAlert for Фильм).
    QTest::newRow("confirmed") << false << true << 1 << true
                               << QList<int>{EventSound::Click, EventSound::DiskDel, EventSound::DiskAlert};
    // Refusing leaves out only the deletion and its sound. The refresh still runs.
    QTest::newRow("answered No") << false << false << 1 << false
                                 << QList<int>{EventSound::Click, EventSound::DiskAlert};
    // The answer held ready is No, yet the disk is deleted. With NoConfirm set no question is
    // asked, so the answer has no effect.
    QTest::newRow("NoConfirm") << true << false << 0 << true
                               << QList<int>{EventSound::Click, EventSound::DiskDel, EventSound::DiskAlert};
}

void TestOthersDisks::giveBack()
{
    QFETCH(bool, noConfirm);
    QFETCH(bool, answer);
    QFETCH(int, questionCount);
    QFETCH(bool, deleted);
    QFETCH(QList<int>, sounds);

    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.session.setNoConfirm(noConfirm);
    h.trigger("N14");
    selectRow(h, 1);
    h.clearLog();
    // The answer has to be queued before the menu entry is triggered, because the question is
    // asked and answered inside that call.
    h.prompts.queueAnswer(answer ? PromptAnswer::Yes : PromptAnswer::No);

    triggerPopup(h, "Vernut");
    const QList<Prompt> asked = questions(h);
    QCOMPARE(asked.size(), questionCount);
    // With NoConfirm the list of questions is empty, so asked[0] may be read only when a question
    // is expected.
    if (questionCount) {
        QCOMPARE(asked[0].text, u"Вы действительно хотите удалить диск Энциклопедия ?"_s);
        QCOMPARE(asked[0].title, u"Удаление диска"_s);
    }
    QCOMPARE(h.sounds.played, sounds);
    // The record and the information file share one fate: both go with the disk, or both stay.
    QCOMPARE(h.fixture.exists(u"Disks/Энциклопедия.dat"_s), !deleted);
    QCOMPARE(h.fixture.exists(u"Disks/Энциклопедия.ext"_s), !deleted);
    // The expected list starts as a copy of kBase and loses one name on deletion. The same list
    // then checks the bytes of Base.lst and the rows of the main window.
    QStringList base = kBase;
    if (deleted)
        base.removeAll(u"Энциклопедия"_s);
    QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(base));
    // Whatever the answer: no current disk, and the table read again.
    QVERIFY(h.main().currentDisk().isEmpty());
    QCOMPARE(grid(h)->model()->rowCount(), deleted ? 1 : 2);
    QCOMPARE(h.main().listedDisks(), base);
}

void TestOthersDisks::giveBackOfTheLastOneEmptiesTheTable()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Энциклопедия"_s});
    h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    h.fixture.writeLines(u"Disks/Энциклопедия.dat"_s, {u"Чужой"_s, u"Библиотека"_s, u"CD"_s, u""_s, u""_s, u""_s});
    h.start();
    h.trigger("N14");
    selectRow(h, 0);
    triggerPopup(h, "Vernut");
    // The table may become empty while in use. The refusal for having no others' disks comes at
    // the next opening.
    QCOMPARE(grid(h)->model()->rowCount(), 0);
    h.clearLog();
    // Hidden by hand first, so that the visibility check after the command tells whether the
    // command opened the window again.
    h.program->othersWindow->hide();
    h.trigger("N14");
    QVERIFY(!h.program->othersWindow->isVisible());
    QCOMPARE(h.prompts.texts(), QStringList{u"Чужих дисков нет !!!"_s});
}

void TestOthersDisks::giveBackOfAFilteredOutDiskChangesNothing()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    // The type filter "DVD" hides Энциклопедия (a CD) in the main list.
    auto *typeMenu = h.main().findChild<QMenu *>(u"N38Menu"_s);
    QVERIFY(typeMenu);
    Q_EMIT typeMenu->aboutToShow(); // its entries are made when it opens
    QAction *dvd = nullptr;
    for (QAction *a : typeMenu->actions()) {
        if (a->text() == u"DVD"_s)
            dvd = a;
    }
    QVERIFY(dvd);
    dvd->trigger();
    // The filter keeps both DVDs, an own disk and another's, and drops the two CDs.
    QCOMPARE(h.main().listedDisks(), (QStringList{u"Чужая игра"_s, u"Фильм"_s}));
    QVERIFY(h.main().selectInList(u"Фильм"_s));

    h.trigger("N14");
    // The others' disks table does not follow the main list's filter, so Энциклопедия is still in
    // row 1 although the main list no longer has an entry for it.
    selectRow(h, 1);
    h.clearLog();
    const QByteArray baseBefore = h.fixture.bytes(u"Base.lst"_s);
    triggerPopup(h, "Vernut");

    QCOMPARE(h.prompts.shown.size(), 1); // no question, no refresh with its overdue box
    QCOMPARE(h.prompts.shown[0].title, u"Kelvaro"_s);
    QCOMPARE(h.prompts.shown[0].icon, PromptIcon::Warning);
    // Comparing with hiddenByFilterText alone would pass whatever that function returned. The two
    // contains checks pin down that the message names the disk and mentions the filter.
    QCOMPARE(h.prompts.shown[0].text, OthersDisksWindow::hiddenByFilterText(u"Энциклопедия"_s));
    QVERIFY(h.prompts.shown[0].text.contains(u"Энциклопедия"_s));
    QVERIFY(h.prompts.shown[0].text.contains(u"фильтр"_s));
    QVERIFY(h.sounds.played.isEmpty());
    QVERIFY(h.fixture.exists(u"Disks/Энциклопедия.dat"_s));
    QVERIFY(h.fixture.exists(u"Disks/Энциклопедия.ext"_s));
    QCOMPARE(h.fixture.bytes(u"Base.lst"_s), baseBefore);
    QCOMPARE(h.session.baseList(), kBase);
    // The current disk is kept here, whereas an attempt that reaches the delete command leaves
    // none, whatever the answer.
    QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
    QCOMPARE(grid(h)->model()->rowCount(), 2);
}

void TestOthersDisks::giveBackLeavesTheOtherWindowsOnTheirDisk_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("answered No") << false;
    QTest::newRow("confirmed") << true;
}

// Giving a disk back only marks its list entry before deleting it: the panel, the history,
// edit and information windows stay on the disk they showed, typed text included.
void TestOthersDisks::giveBackLeavesTheOtherWindowsOnTheirDisk()
{
    QFETCH(bool, answer);
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    // Opens the three windows on Альбом and leaves unsaved text in one of them. All of this has to
    // be in place before the menu entry is triggered.
    h.program->informationWindow->informationCommand();
    auto *info = h.program->informationWindow->findChild<QPlainTextEdit *>(u"Listbox1"_s);
    QVERIFY(info);
    info->setPlainText(u"ещё не сохранено"_s);
    h.program->historyWindow->historyCommand();
    h.program->editWindow->openCommand();
    QCOMPARE(h.program->editWindow->subject(), u"Альбом"_s);

    h.trigger("N14");
    selectRow(h, 1);
    h.prompts.queueAnswer(answer ? PromptAnswer::Yes : PromptAnswer::No);
    triggerPopup(h, "Vernut");
    QCOMPARE(h.fixture.exists(u"Disks/Энциклопедия.dat"_s), !answer);

    // An ordinary selection would have reloaded the open information window and dropped this text.
    // Its survival shows that marking the list entry does not announce a newly shown disk.
    QCOMPARE(info->toPlainText(), u"ещё не сохранено"_s);
    QCOMPARE(h.program->informationWindow->windowTitle(), u"Иформация о Альбом"_s);
    QCOMPARE(h.program->historyWindow->windowTitle(), u"История Альбом"_s);
    QCOMPARE(h.program->editWindow->subject(), u"Альбом"_s);
    QCOMPARE(h.main().findChild<QLabel *>(u"Label15"_s)->text(), QString()); // not "Чужой диск !!!"
    QCOMPARE(h.main().findChild<QLabel *>(u"Label17"_s)->text(), QString());
    // The current disk and the disk shown in the windows are separate states: the first is empty
    // now while the windows still show Альбом.
    QVERIFY(h.main().currentDisk().isEmpty());
}

void TestOthersDisks::takeBackEmptiesTheLoanCells()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N14");
    selectRow(h, 0);
    h.clearLog();
    triggerPopup(h, "Zabrat");
    // value(0) gives a default Prompt when nothing was shown, so a missing question fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(h.prompts.shown.value(0).text, u"Забрать диск Чужая игра ?"_s);
    // Only the debtor and the two dates are emptied. The disk is still another's, so its row stays
    // with owner and type.
    QCOMPARE(row(h, 0), (QStringList{u"Чужая игра"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s}));
    QCOMPARE(grid(h)->model()->rowCount(), 2);
    // One refresh only: the take-back's own.
    QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::DiskAlert, EventSound::DiskGet}));
}

void TestOthersDisks::lendOnOpensTheGiveDialog()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N14");
    selectRow(h, 1);
    triggerPopup(h, "Otdat");
    // Unlike giving back, lending on makes the chosen row's disk the current one, and the give
    // dialog opens.
    QCOMPARE(h.main().currentDisk(), u"Энциклопедия"_s);
    QVERIFY(h.program->giveDialog->isVisible());
}

QTEST_MAIN(TestOthersDisks)
#include "tst_othersdisks.moc"

// The main window on a fixture folder: the refresh, the base scan, the overdue check,
// the selection with its information panel and tooltip.
#include "tests/support/ProgramHarness.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks the main window of a whole program started on a folder of list and record files that each
// test writes first. A test builds its own ProgramHarness, starts it, drives the window by
// refresh(), selectInList(), mouse, keys or menu actions, and reads results back from labels, the
// session, the tables of other windows, and the prompts and sounds the harness records. Files must
// be written before start() or before the refresh or selection meant to read them. Tests about the
// boxes and sounds of the start itself call start(true); the others count on both records being
// empty after start().
class TestMainWindow : public QObject {
    Q_OBJECT

    static QString labelText(ProgramHarness &h, const char *name)
    {
        // A missing label gives a text that no expected value equals, so the comparison fails with
        // a readable message instead of the test crashing on a null pointer.
        auto *l = h.main().findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : u"<no label>"_s;
    }

    // Today is 21.12.2026 in every harness.
    static void writeCatalogue(const Fixture &f)
    {
        // The order matters: debtor rows, overdue boxes and list positions follow it, and other
        // tests click the third entry expecting Фильм. Пропавший gets no record file below, so the
        // list holds eight names but only seven can be read.
        f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Чужая игра"_s, u"Фильм"_s, u"Пропавший"_s,
                                     u"Сегодня"_s, u"Завтра"_s, u"Кривая дата"_s, u"Энциклопедия"_s});
        // An own disk's record is the disk type, then groups of three lines: date given, debtor,
        // date due. Бессрочно stands where a due date would, so this loan from 2004 counts as lent
        // but never as overdue.
        f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"01.02.2004"_s, u"Иванов"_s, u"Бессрочно"_s});
        // Another's disk starts with the marker line Чужой and the owner, and only then the type.
        // After three empty lines comes the loan: given on 10.12, to Петров, due on 20.12, one day
        // before the harness's today.
        f.writeLines(u"Disks/Чужая игра.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s,
                                                 u"10.12.2026"_s, u"Петров"_s, u"20.12.2026"_s});
        // Two groups of three: the loan to Анна, then one with a date but no debtor. The last
        // group decides, so the disk counts as taken back.
        f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s,
                                            u"05.12.2026"_s, u""_s, u""_s});
        // This record and the next sit on both sides of the overdue limit: due on 21.12, today, is
        // already overdue, while due on 22.12 is not.
        f.writeLines(u"Disks/Сегодня.dat"_s, {u"CD-R"_s, u"01.12.2026"_s, u"Иванов"_s, u"21.12.2026"_s});
        f.writeLines(u"Disks/Завтра.dat"_s, {u"CD-R"_s, u"01.12.2026"_s, u"Анна"_s, u"22.12.2026"_s});
        // The due date is free text that no date format reads. The disk still counts as lent, but
        // it must lead to the box about unreadable dates and not to an overdue warning.
        f.writeLines(u"Disks/Кривая дата.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Сидоров"_s, u"к Новому году"_s});
        // Another's disk that is not lent: it gives a row in the table of others' disks, with an
        // empty debtor, and none in the debtors table.
        f.writeLines(u"Disks/Энциклопедия.dat"_s, {u"Чужой"_s, u"Библиотека"_s, u"CD"_s, u""_s, u""_s, u""_s});
    }

private Q_SLOTS:
    void refreshCountsListsAndWarns()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        // The boxes and sounds checked below come from the first refresh inside the start, so the
        // record of the start has to be kept.
        h.start(true);

        QCOMPARE(h.main().windowTitle(), u"Добро пожаловать в Kelvaro"_s);
        QCOMPARE(h.main().listedDisks(), h.session.baseList());
        // Пропавший is counted although it has no record: the size comes from the base list, not
        // from the record files found.
        QCOMPARE(h.session.baseList().size(), 8);
        QCOMPARE(labelText(h, "Label12"), u"8/8"_s);
        // Альбом, Чужая игра, Сегодня, Завтра, Кривая дата are lent; Фильм was taken back.
        QCOMPARE(labelText(h, "Label10"), u"5"_s);
        QCOMPARE(labelText(h, "Label14"), u"21.12.2026"_s);

        // One row for each lent disk, in base list order: Альбом is row 0 and Чужая игра row 1.
        // Loans without a due date or with an unreadable one are rows too.
        const QList<DebtorRow> rows = h.session.debtorRows();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[1].debtor, u"Петров"_s);
        QCOMPARE(rows[1].disk, u"Чужая игра"_s);
        QCOMPARE(rows[1].given, u"10.12.2026"_s);
        QCOMPARE(rows[1].until, u"20.12.2026"_s);

        // Overdue: Чужая игра (yesterday) and Сегодня (today); a bad date warns and goes on.
        QCOMPARE(h.prompts.texts(),
                 (QStringList{u"Петров должен вернуть диск Чужая игра"_s,
                              u"Иванов должен вернуть диск Сегодня"_s,
                              unreadableDatesText(
                                  overdueLoans({{u"Сидоров"_s, u"Кривая дата"_s, u"01.12.2026"_s, u"к Новому году"_s}},
                                               h.clock.date, h.catalogue.dates()),
                                  h.clock.date, h.catalogue.dates())}));
        // An overdue box has an empty title, unlike the box about unreadable dates, which is
        // titled with the program's name.
        QCOMPARE(h.prompts.shown[0].icon, PromptIcon::Warning);
        QCOMPARE(h.prompts.shown[0].title, QString());
        QCOMPARE(h.prompts.shown[0].buttons, PromptButtons::Ok);
        // The expected text above was built with the program's own functions, so the comparison
        // alone would hold whatever they wrote. These two checks make sure that the box really
        // names the date and the disk.
        QVERIFY(h.prompts.shown[2].text.contains(u"к Новому году"_s));
        QVERIFY(h.prompts.shown[2].text.contains(u"Кривая дата"_s));
        // The splash's Run, then one DiskAlert for each overdue loan.
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Run, EventSound::DiskAlert, EventSound::DiskAlert}));

        // The tables of the debtors and others' disks windows.
        auto *debtors = h.program->debtorsWindow->findChild<QAbstractItemView *>(u"StringGrid1"_s);
        auto *others = h.program->othersWindow->findChild<QAbstractItemView *>(u"StringGrid1"_s);
        QVERIFY(debtors && others);
        QCOMPARE(debtors->model()->rowCount(), 5);
        // Чужая игра and Энциклопедия, in base list order. Column 0 holds the disk and column 3
        // the debtor, which is empty for the disk nobody has borrowed.
        QCOMPARE(others->model()->rowCount(), 2);
        QCOMPARE(others->model()->index(0, 0).data().toString(), u"Чужая игра"_s);
        QCOMPARE(others->model()->index(0, 3).data().toString(), u"Петров"_s);
        QCOMPARE(others->model()->index(1, 3).data().toString(), QString());
    }

    // While the overdue boxes are up, the debtors and others' disks windows already show
    // what this refresh read.
    void tablesAreFilledBeforeTheOverdueBoxes()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
        h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"10.12.2026"_s});
        // This first refresh already finds Альбом overdue and leaves one debtor row and no row of
        // others' disks. These are the old counts that would show up below if the tables were
        // filled too late.
        h.start();
        auto *debtors = h.program->debtorsWindow->findChild<QAbstractItemView *>(u"StringGrid1"_s);
        auto *others = h.program->othersWindow->findChild<QAbstractItemView *>(u"StringGrid1"_s);
        QVERIFY(debtors && others);
        QCOMPARE(debtors->model()->rowCount(), 1);
        QCOMPARE(others->model()->rowCount(), 0);

        // The list is rewritten behind the running program, so that the next refresh has something
        // new to read from the folder.
        h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Игра"_s});
        h.fixture.writeLines(u"Disks/Игра.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s,
                                                   u"01.12.2026"_s, u"Петров"_s, u"11.12.2026"_s});
        QList<int> debtorRows, othersRows;
        QStringList othersDebtor;
        // Runs while each box is up and notes what the tables hold at that moment. On an empty
        // table index(0, 3) is invalid and its text empty, so a late fill would show in the debtor
        // names too.
        h.prompts.whileShown = [&](const Prompt &) {
            debtorRows << debtors->model()->rowCount();
            othersRows << others->model()->rowCount();
            othersDebtor << others->model()->index(0, 3).data().toString();
        };
        h.main().refresh();
        QCOMPARE(h.prompts.texts(), (QStringList{u"Иванов должен вернуть диск Альбом"_s,
                                                 u"Петров должен вернуть диск Игра"_s}));
        // Two entries because there are two boxes, and both already see the new counts. Filling
        // the tables after the boxes would give 1 and 0 at the first box instead of 2 and 1.
        QCOMPARE(debtorRows, (QList<int>{2, 2}));
        QCOMPARE(othersRows, (QList<int>{1, 1}));
        QCOMPARE(othersDebtor, (QStringList{u"Петров"_s, u"Петров"_s}));
    }

    // Dates that cannot be read stand one box a refresh, however many disks hold them, and
    // the loans that can be read are still checked.
    void unreadableDatesShowOneBox_data()
    {
        QTest::addColumn<int>("badDisks");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("listed");
        QTest::newRow("one") << 1 << u"у 1 диска,"_s << 1;
        QTest::newRow("three") << 3 << u"у 3 дисков,"_s << 3;
        // The box lists at most ten disks but counts them all: with 12 it lists 10 and says that 2
        // more follow.
        QTest::newRow("more than are listed") << 12 << u"у 12 дисков,"_s << 10;
        // In Russian the form of the noun follows the number's ending: 21 takes диска as 1 does,
        // while 12 takes дисков. A plain test for the number one would get this row wrong.
        QTest::newRow("twenty-one") << 21 << u"у 21 диска,"_s << 10;
    }
    void unreadableDatesShowOneBox()
    {
        QFETCH(int, badDisks);
        QFETCH(QString, count);
        QFETCH(int, listed);
        ProgramHarness h;
        QStringList names{u"Просрочен"_s};
        // A readable loan due yesterday, first in the base list. It shows that the unreadable
        // dates do not keep the other loans from being checked.
        h.fixture.writeLines(u"Disks/Просрочен.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Анна"_s, u"20.12.2026"_s});
        for (int i = 1; i <= badDisks; ++i) {
            const QString name = u"Диск %1"_s.arg(i);
            names.append(name);
            // What an English locale wrote.
            h.fixture.writeLines(u"Disks/"_s + name + u".dat"_s, {u"CD"_s, u"1 Dec 2026"_s, u"Иванов"_s, u"%1 Dec 2026"_s.arg(i)});
        }
        h.fixture.writeLines(u"Base.lst"_s, names);
        h.start(true);
        // The first round checks the boxes left by the start, the second those of an explicit
        // refresh: the unreadable dates are reported again each time.
        for (int refresh = 0; refresh < 2; ++refresh) {
            if (refresh == 1) {
                // Without clearing, the boxes of the start would still be in the record and the
                // size would be 4 instead of 2.
                h.prompts.shown.clear();
                h.main().refresh();
            }
            QCOMPARE(h.prompts.shown.size(), 2);
            QCOMPARE(h.prompts.shown[0].text, u"Анна должен вернуть диск Просрочен"_s);
            const Prompt &box = h.prompts.shown[1];
            QCOMPARE(box.icon, PromptIcon::Warning);
            QCOMPARE(box.title, u"Kelvaro"_s);
            QVERIFY2(box.text.contains(count), qPrintable(box.text));
            QVERIFY(box.text.contains(u"«Диск 1»: «1 Dec 2026»"_s));
            // Each listed disk has its due date in quotes, so the date's end together with the
            // closing quote occurs once per listed disk: 10 times for 21 bad disks.
            QCOMPARE(box.text.count(u"Dec 2026»"_s), listed);
            // The line about the rest must appear only when there is a rest: 11 for 21 bad disks.
            // With one bad disk the text looked for ends in 0, and the box must not contain it.
            QCOMPARE(box.text.contains(u"и ещё %1."_s.arg(badDisks - listed)), badDisks > listed);
            // Today's date in the box shows the user the format that can be read.
            QVERIFY(box.text.contains(u"21.12.2026 (сегодня)"_s));
        }
    }

    void overdueCheckOffWarnsNothing()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // setChecked() emits toggled() but not triggered(), so the option changes without running
        // what a click on the menu entry would. Sounds can then be required to be absent
        // altogether.
        h.action("N19")->setChecked(false);
        h.main().refresh();
        // The switch silences the unreadable date of Кривая дата as well as the two overdue loans.
        QVERIFY(h.prompts.shown.isEmpty());
        QVERIFY(h.sounds.played.isEmpty());
    }

    void firstStartInEmptyFolder()
    {
        ProgramHarness h;
        h.start(true);
        QVERIFY(h.fixture.exists(u"Base.lst"_s));
        // An empty list is written as a file of no bytes, without a line break.
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), QByteArray());
        for (const QString &list : {u"Type.lst"_s, u"Dolg.lst"_s, u"KVH.lst"_s})
            QVERIFY2(h.fixture.exists(list), qPrintable(list));
        QCOMPARE(labelText(h, "Label10"), u"0"_s);
        QCOMPARE(labelText(h, "Label12"), u"0/0"_s);
        QVERIFY(h.prompts.shown.isEmpty());
    }

    void deletedBaseListIsWrittenBackFromMemory()
    {
        ProgramHarness h;
        // The file has a lower-case name and is still read as the base list at the start.
        h.fixture.writeLines(u"base.lst"_s, {u"A"_s, u"B"_s});
        h.start();
        QCOMPARE(h.session.baseList(), (QStringList{u"A"_s, u"B"_s}));
        QVERIFY(QFile::remove(h.fixture.path(u"base.lst"_s)));
        // A missing base list file does not empty the program's list: the refresh writes the names
        // held in memory to Base.lst again, each ended by CR LF.
        h.main().refresh();
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"A"_s, u"B"_s}));
        QCOMPARE(h.main().listedDisks(), (QStringList{u"A"_s, u"B"_s}));
    }

    void selectionFillsThePanel_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QStringList>("labels"); // Label6, Label8, Label2, Label4, Label15, Label16, Label17
        QTest::newRow("own lent") << u"Альбом"_s
                                  << QStringList{u"CD"_s, u"01.02.2004"_s, u"Бессрочно"_s, u"Иванов"_s, u""_s, u""_s, u""_s};
        // Only the type shows. The last group has a date, 05.12.2026, but no debtor, so neither
        // this date nor the earlier loan to Анна may reach the panel.
        QTest::newRow("own taken back") << u"Фильм"_s
                                        << QStringList{u"DVD"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s};
        QTest::newRow("another's lent")
            << u"Чужая игра"_s
            << QStringList{u"DVD"_s, u"10.12.2026"_s, u"20.12.2026"_s, u"Петров"_s, u"Чужой диск !!!"_s,
                           u"Хозяин : "_s, u"Олег"_s};
        // The disk can be selected although its record file does not exist, and the fields must
        // then be emptied, not left at the previous disk's values.
        QTest::newRow("missing record") << u"Пропавший"_s
                                        << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s};
    }

    void selectionFillsThePanel()
    {
        QFETCH(QString, disk);
        QFETCH(QStringList, labels);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // Something else first, so stale values would show.
        QVERIFY(h.main().selectInList(u"Чужая игра"_s));
        QVERIFY(h.main().selectInList(disk));
        QCOMPARE(h.main().currentDisk(), disk);
        // The panel's title takes the disk's name from the list, so it is right even for the disk
        // without a record.
        QCOMPARE(h.main().findChild<QGroupBox *>(u"GroupBox2"_s)->title(), disk);
        const char *names[] = {"Label6", "Label8", "Label2", "Label4", "Label15", "Label16", "Label17"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(labelText(h, names[i]), labels[i]);
    }

    void currentDiskSurvivesRefresh()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        QVERIFY(h.main().selectInList(u"фильм"_s)); // found without regard to case
        // The current disk has the spelling of the base list, not the one passed to
        // selectInList().
        QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
        h.main().refresh();
        // The highlighted entry and the current disk are separate states: the refresh drops the
        // first and keeps the second, so having a current disk does not mean that an entry is
        // selected.
        QVERIFY(!h.main().hasSelection());
        QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
    }

    // The start-up work runs inside the first refresh that gets through it, and only then:
    // the window's caption has no say in it.
    void startupWorkRunsOnce()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        int runs = 0;
        bool letThrough = false;
        // The work has to be replaced before the window is shown, because the start's first
        // refresh already calls it. Its result tells the refresh whether to go on, and false stops
        // it before the list is filled.
        h.beforeShow = [&](Program &p) {
            p.mainWindow->setStartupWork([&] {
                ++runs;
                return letThrough;
            });
        };
        h.start();
        QCOMPARE(runs, 1);
        // Stopped there: no list yet, and the next refresh tries again.
        QVERIFY(!h.main().startupDone());
        QVERIFY(h.main().listedDisks().isEmpty());
        // From here the work succeeds. The second run marks the start-up as done, and later
        // refreshes skip it.
        letThrough = true;
        h.main().refresh();
        QCOMPARE(runs, 2);
        QVERIFY(h.main().startupDone());
        QCOMPARE(h.main().listedDisks(), h.session.baseList());

        // Puts back the caption the window has before the start. If the refresh judged by the
        // caption, it would run the work a third time.
        h.main().setWindowTitle(u"Starting Kelvaro"_s);
        h.main().refresh();
        QCOMPARE(runs, 2);
    }

    void clickingTheListRunsTheSelection()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        auto *box = h.main().findChild<QListView *>(u"DiskBox"_s);
        QVERIFY(box);
        // Lays the entries out now instead of in a delayed layout, so that visualRect() gives a
        // real place to click.
        box->doItemsLayout();
        const QModelIndex third = box->model()->index(2, 0);
        // The click goes to the viewport: item views receive mouse events there, and visualRect()
        // is in its coordinates.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(third).center());
        QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
        QCOMPARE(labelText(h, "Label6"), u"DVD"_s);
    }

    // A click on the entry the keyboard selected reads the disk again: its files may have
    // changed since.
    void clickAfterKeyboardSelectionRunsTheSelection()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"A"_s, u"B"_s});
        h.fixture.writeLines(u"Disks/A.dat"_s, {u"CD"_s});
        h.fixture.writeLines(u"Disks/B.dat"_s, {u"CD"_s});
        h.start();
        auto *box = h.main().findChild<QListView *>(u"DiskBox"_s);
        QVERIFY(box);
        box->doItemsLayout();
        const QModelIndex a = box->model()->index(0, 0);
        const QModelIndex b = box->model()->index(1, 0);
        // Makes A the current entry, so that the Down key then moves to B.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(a).center());
        QCOMPARE(h.main().currentDisk(), u"A"_s);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(h.main().currentDisk(), u"B"_s);
        QCOMPARE(labelText(h, "Label6"), u"CD"_s);
        QCOMPARE(h.main().toolTipText(), u"B"_s);

        // B's files change while B stays the current entry. Clicking it then changes neither the
        // current entry nor the selection, so a handler that listened only for such changes would
        // leave the old type and tooltip.
        h.fixture.writeLines(u"Disks/B.dat"_s, {u"DVD"_s});
        h.fixture.writeLines(u"Disks/B.ext"_s, {u"новая строка"_s});
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(b).center());
        QCOMPARE(labelText(h, "Label6"), u"DVD"_s);
        QCOMPARE(h.main().toolTipText(), u"B\nновая строка"_s);

        // And every later click on it reads it again too.
        h.fixture.writeLines(u"Disks/B.dat"_s, {u"CD-R"_s});
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(b).center());
        QCOMPARE(labelText(h, "Label6"), u"CD-R"_s);
    }

    void tooltipLimits_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("infoLines");
        QTest::addColumn<QString>("expected");
        // Builds the expected tooltip: the disk's name, then n numbered lines.
        auto lines = [](int n) {
            QStringList l{u"Диск"_s};
            for (int i = 1; i <= n; ++i)
                l << u"строка %1"_s.arg(i);
            return l;
        };
        QTest::newRow("limit 1: name alone") << 1 << 5 << u"Диск"_s;
        // The limit counts every line of the tooltip, the name and the dots included, so a limit
        // of 2 has no room left for the information itself.
        QTest::newRow("limit 2: name and dots") << 2 << 5 << u"Диск\n..."_s;
        QTest::newRow("limit 2, no information") << 2 << 0 << u"Диск"_s;
        QTest::newRow("limit 10, 8 lines") << 10 << 8 << lines(8).join(u'\n');
        // Name and nine lines would be exactly 10, yet the ninth gives way to the dots: the last
        // line is kept for them. A limit of 10 therefore shows at most 8 lines of information.
        QTest::newRow("limit 10, 9 lines") << 10 << 9 << (lines(8) << u"..."_s).join(u'\n');
        QTest::newRow("limit 10, 20 lines") << 10 << 20 << (lines(8) << u"..."_s).join(u'\n');
        QTest::newRow("limit 15, 3 lines") << 15 << 3 << lines(3).join(u'\n');
    }

    void tooltipLimits()
    {
        QFETCH(int, limit);
        QFETCH(int, infoLines);
        QFETCH(QString, expected);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Диск"_s});
        h.fixture.writeLines(u"Disks/Диск.dat"_s, {u"CD"_s});
        QStringList info;
        for (int i = 1; i <= infoLines; ++i)
            info << u"строка %1"_s.arg(i);
        QByteArray bytes = Fixture::crlf(info);
        // With no information lines there is nothing to cut, and chop() leaves an empty array
        // empty. In that case no file is written either, so the row tests a disk without an
        // information file.
        bytes.chop(2); // saved without a final break
        if (infoLines > 0)
            h.fixture.writeBytes(u"Disks/Диск.ext"_s, bytes);
        h.start();
        // The tooltip is built when a disk is selected, so the limit has to be set before the
        // selection.
        h.main().setMaxHintStrings(limit);
        QVERIFY(h.main().selectInList(u"Диск"_s));
        QCOMPARE(h.main().toolTipText(), expected);
        // Checks the table of expected texts itself: line breaks plus one must not exceed the
        // limit. For limit 10 with 20 lines that is 9 + 1 = 10.
        QCOMPARE(expected.count(u'\n') + 1 <= limit, true);
    }

    void tooltipLimitZeroKeepsTheOldTooltip()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"A"_s, u"B"_s});
        h.fixture.writeBytes(u"Disks/B.ext"_s, "line");
        h.start();
        QVERIFY(h.main().selectInList(u"A"_s));
        QCOMPARE(h.main().toolTipText(), u"A"_s);
        h.main().setMaxHintStrings(0);
        // The selection itself succeeds; only the tooltip stays as it was, naming A while B is
        // current.
        QVERIFY(h.main().selectInList(u"B"_s));
        QCOMPARE(h.main().toolTipText(), u"A"_s);
        // Called directly with limit 0 the function returns an empty text, so keeping the old
        // tooltip is the window's doing.
        QCOMPARE(buildDiskTooltip(u"B"_s, {u"line"_s}, 0), QString());
    }

    void menuEntriesAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("visible");
        // The trailing blanks belong to the caption and are compared too.
        QTest::newRow("N21") << u"N21"_s << u"&Добавить                    "_s << u""_s << true;
        QTest::newRow("N2") << u"N2"_s << u"&Свой"_s << u"Ctrl+A"_s << true;
        QTest::newRow("N22") << u"N22"_s << u"Чужой"_s << u"Ctrl+Alt+A"_s << true;
        QTest::newRow("N32") << u"N32"_s << u"Содержимое"_s << u""_s << false;
        QTest::newRow("N3") << u"N3"_s << u"&Удалить"_s << u"Shift+Del"_s << true;
        QTest::newRow("N31") << u"N31"_s << u"Изменить"_s << u"Ctrl+E"_s << true;
        QTest::newRow("N7") << u"N7"_s << u"&Отдать"_s << u"Ctrl+G"_s << true;
        QTest::newRow("N8") << u"N8"_s << u"&Забрать"_s << u"Ctrl+T"_s << true;
        QTest::newRow("N9") << u"N9"_s << u"&История"_s << u"Ctrl+H"_s << true;
        QTest::newRow("N25") << u"N25"_s << u"И&нформация"_s << u"Ctrl+I"_s << true;
        QTest::newRow("N11") << u"N11"_s << u"&Должники"_s << u"Ctrl+D"_s << true;
        QTest::newRow("N14") << u"N14"_s << u"&Чужие диски"_s << u"Ctrl+O"_s << true;
        QTest::newRow("N5") << u"N5"_s << u"&Поиск"_s << u"Ctrl+F"_s << true;
        QTest::newRow("N36") << u"N36"_s << u"Вручную"_s << u""_s << false;
        QTest::newRow("Debug1") << u"Debug1"_s << u"Debug"_s << u""_s << false;
        QTest::newRow("Rebuld1") << u"Rebuld1"_s << u"Rebuld"_s << u""_s << false;
        QTest::newRow("N30") << u"N30"_s << u"Звуковые схемы"_s << u""_s << false;
        QTest::newRow("N6") << u"N6"_s << u"Плагины"_s << u""_s << false;
        QTest::newRow("N10") << u"N10"_s << u"Выход"_s << u"Ctrl+Q"_s << true;
        QTest::newRow("N15") << u"N15"_s << u"Отдать"_s << u""_s << true;
        QTest::newRow("N29") << u"N29"_s << u"Удалить"_s << u""_s << true;
    }

    void menuEntriesAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, visible);
        ProgramHarness h;
        h.start();
        QAction *a = h.main().findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), text);
        // The portable form does not depend on the system or its language. An entry without a
        // shortcut gives an empty text, as in the table.
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
        QCOMPARE(a->isVisible(), visible);
    }

    void optionChecksOnAtDesign()
    {
        ProgramHarness h;
        h.start();
        for (const char *name : {"N12", "N26", "N4", "N19"}) {
            QAction *a = h.action(name);
            QVERIFY2(a && a->isCheckable() && a->isChecked(), name);
        }
    }

    void fifteenWindowsHiddenBesideTheMainWindow()
    {
        ProgramHarness h;
        h.start();
        QVERIFY(h.main().isVisible());
        QVERIFY(h.program->splashWindow == nullptr); // the splash is gone after the start-up work
        // These windows exist from the start and are only hidden, which is why their captions can
        // be read below without opening them.
        const QList<QWidget *> others = {h.program->addOwnDialog, h.program->giveDialog, h.program->historyWindow,
                                         h.program->debtorsWindow, h.program->othersWindow, h.program->addOthersDialog,
                                         h.program->transparencyWindow, h.program->searchWindow, h.program->informationWindow,
                                         h.program->skinsWindow, h.program->aboutWindow, h.program->editWindow,
                                         h.program->debugWindow};
        for (QWidget *w : others)
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QCOMPARE(h.program->addOwnDialog->windowTitle(), u"Добавление диска"_s);
        QCOMPARE(h.program->giveDialog->windowTitle(), u"Отдать Диск"_s);
        QCOMPARE(h.program->debtorsWindow->windowTitle(), u"Должники"_s);
        QCOMPARE(h.program->othersWindow->windowTitle(), u"Чужие диски"_s);
        QCOMPARE(h.program->transparencyWindow->windowTitle(), u"Настройка прозрачности"_s);
        QCOMPARE(h.program->addOthersDialog->windowTitle(), u"Добавление чужого диска"_s);
        QCOMPARE(h.program->searchWindow->windowTitle(), u"Поиск"_s);
        QCOMPARE(h.program->informationWindow->windowTitle(), u"Информация о диске"_s);
        QCOMPARE(h.program->skinsWindow->windowTitle(), u"Скины"_s);
        QCOMPARE(h.program->aboutWindow->windowTitle(), u"О программе"_s);
        QCOMPARE(h.program->editWindow->windowTitle(), u"Изменение диска"_s);
        QCOMPARE(h.program->debugWindow->windowTitle(), u"Debug"_s);
        // Measured on the central widget, so the menu bar and the window frame do not count.
        QCOMPARE(h.main().centralWidget()->size(), QSize(417, 225));
    }

    void everyWindowShowsTheProgramIcon()
    {
        ProgramHarness h;
        h.start();
        const QList<QWidget *> windows = {h.program->mainWindow, h.program->addOwnDialog, h.program->giveDialog,
                                          h.program->historyWindow, h.program->debtorsWindow, h.program->othersWindow,
                                          h.program->addOthersDialog, h.program->transparencyWindow, h.program->searchWindow,
                                          h.program->informationWindow, h.program->skinsWindow, h.program->aboutWindow,
                                          h.program->editWindow, h.program->debugWindow};
        for (QWidget *w : windows) {
            // For a window without an icon of its own, windowIcon() returns the application's, so
            // either way of setting it passes.
            const QIcon icon = w->windowIcon();
            QVERIFY2(!icon.isNull(), qPrintable(w->objectName()));
            // The title bar's size and the task bar's both come from a drawn picture.
            QVERIFY2(!icon.pixmap(16, 16).isNull() && !icon.pixmap(48, 48).isNull(),
                     qPrintable(w->objectName()));
            // pixmap() scales a larger picture down when a size is missing, so the checks above
            // cannot tell whether the small pictures exist. The number of sizes can.
            QCOMPARE(icon.availableSizes().size(), 5);
        }
    }

    void informationMenuFormPlaysTwoClicks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("clicks");
        QTest::newRow("menu И&нформация") << u"N25"_s << 2;
        QTest::newRow("popup Информация") << u"N24"_s << 1;
    }

    void informationMenuFormPlaysTwoClicks()
    {
        QFETCH(QString, entry);
        QFETCH(int, clicks);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"A"_s});
        h.start();
        QVERIFY(h.main().selectInList(u"A"_s));
        h.clearLog();
        h.main().findChild<QAction *>(entry)->trigger();
        // The parentheses matter: they make a list of that many equal clicks, while braces would
        // make a two-element list of the count and the event.
        QCOMPARE(h.sounds.played, QList<int>(clicks, EventSound::Click));
        QVERIFY(h.program->informationWindow->isVisible());
        QCOMPARE(h.program->informationWindow->windowTitle(), u"Иформация о A"_s);
    }

    void idleTimersStayOff()
    {
        ProgramHarness h;
        h.start();
        auto *timer1 = h.main().findChild<QTimer *>(u"Timer1"_s);
        auto *timer2 = h.main().findChild<QTimer *>(u"Timer2"_s);
        QVERIFY(timer1 && timer2);
        // One fade step every 20 ms, and only while the event loop runs, which the waiting check
        // below takes care of.
        QCOMPARE(timer1->interval(), 20);
        // Timer1 carries the fade-in after the splash and stops once it is done.
        QTRY_VERIFY(!timer1->isActive());
        QVERIFY(qAbs(h.main().windowOpacity() - 1.0) < 0.01);
        // Its first timeout comes after 10 seconds, later than the end of the fade-in, so it must
        // still be waiting here.
        QVERIFY(timer2->isActive());
        QCOMPARE(timer2->interval(), 10000);
    }

    // Closing the main window ends the run even with other windows up; those are destroyed
    // without being closed.
    void closingTheMainWindowEndsTheRun()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"A"_s});
        h.start();
        h.program->searchWindow->openCommand();
        h.program->debtorsWindow->show();
        QVERIFY(h.program->searchWindow->isVisible());
        // Counts the close events of the watched windows and returns false, so that the events
        // still reach them.
        struct CloseCounter : QObject {
            int closes = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Close)
                    ++closes;
                return false;
            }
        } counter;
        h.program->searchWindow->installEventFilter(&counter);
        h.program->debtorsWindow->installEventFilter(&counter);
        // With the file gone, finding it again after the run proves that closing the window wrote
        // it.
        QVERIFY(QFile::remove(h.fixture.path(u"Base.lst"_s)));

        // The close has to happen inside exec(): a request to quit made before the event loop runs
        // would be lost.
        QTimer::singleShot(0, &h.main(), [&h] { h.main().close(); });
        // Only a run that fails to end waits for this.
        QTimer guard;
        guard.setSingleShot(true);
        // The exit code 1 tells a run ended by this guard from one that ended by itself with 0.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(3000);
        // Two other windows are still visible, so Qt's own quit on the last closed window does not
        // apply: the main window's close has to end the loop.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!h.main().isVisible());
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"A"_s}));

        // Destroys the windows while the counter is still alive, so a close event sent during the
        // destruction would be counted as well.
        h.program.reset();
        QCOMPARE(counter.closes, 0);
    }

    void closingSavesTheBaseList()
    {
        ProgramHarness h;
        h.fixture.writeBytes(u"Base.lst"_s, "A\nB"); // LF only, no final break
        h.start();
        h.main().close();
        // The list is written anew, not copied: each name gets CR LF, the last one included, so
        // three bytes become six.
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), QByteArray("A\r\nB\r\n"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// "Изменение диска": clear history down to the current state, change the type, rename
// (and the names a rename refuses), and the window's subject.
#include "tests/commands/CommandsTestKit.h"

#include "base/DiskName.h"
#include "commands/EditDiskWindow.h"
#include "views/HistoryWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Caption shared by the question, the confirmation and the access error of the clear command.
const QString kClear = u"Очистка истории диска"_s;

// One loan entry as three record lines. An empty debtor and term mark a return:
// entry("05.01.2026", "", "") says the disk came back that day.
QStringList entry(const QString &given, const QString &debtor, const QString &until)
{
    return {given, debtor, until};
}

// One type line and three entries of three lines make ten. The last entry has a debtor, so the
// disk is out on loan now.
const QStringList kOwnTen = QStringList{u"CD"_s} + entry(u"01.01.2026"_s, u"Анна"_s, u"Бессрочно"_s)
                            + entry(u"05.01.2026"_s, QString(), QString())
                            + entry(u"10.02.2026"_s, u"Олег"_s, u"01.03.2026"_s);
// Another's disk has three lines ahead of its entries: the marker, the owner and the type. The
// entry that follows is blank, as the disk has not been lent on.
const QStringList kOthersSix{u"Чужой"_s, u"Библиотека"_s, u"DVD"_s, QString(), QString(), QString()};
// Six lines and two more entries make twelve, ending with a return. It is built from kOthersSix,
// which must stay above it because these constants are initialized in order of definition.
const QStringList kOthersTwelve = kOthersSix + entry(u"01.11.2026"_s, u"Петров"_s, u"Бессрочно"_s)
                                  + entry(u"15.11.2026"_s, QString(), QString());

} // namespace

// Most tests follow one path: write the catalogue, start, open() the window on a disk, press a
// button or Enter, then compare the files, prompts and sounds. The small accessors look the
// widgets up anew from the harness, so no pointers are kept here between tests.
class TestEditDisk : public QObject {
    Q_OBJECT

    static void writeCatalogue(const Fixture &f, const QStringList &record = {u"CD"_s})
    {
        // "Альбом", the usual subject, stands in the middle, so a rename that moved the disk to
        // either end of the list would show.
        f.writeLines(u"Base.lst"_s, {u"Фильм"_s, u"Альбом"_s, u"Игра"_s});
        f.writeLines(u"Type.lst"_s, {u"CD"_s, u"DVD"_s});
        // Only this record varies between tests. Its default type differs from that of the other
        // two, which makes a mixed-up or overwritten record visible.
        f.writeLines(u"Disks/Альбом.dat"_s, record);
        f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s});
        f.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s});
    }

    static EditDiskWindow *window(ProgramHarness &h) { return h.program->editWindow; }
    static QPushButton *button(ProgramHarness &h, const char *name) { return kit::child<QPushButton>(window(h), name); }
    static QLineEdit *nameField(ProgramHarness &h) { return kit::child<QLineEdit>(window(h), "Edit1"); }
    static QComboBox *typeField(ProgramHarness &h) { return kit::child<QComboBox>(window(h), "ComboBox1"); }

    // Selects the disk in the main window and opens the edit window from its menu entry.
    static void open(ProgramHarness &h, const QString &disk)
    {
        // QVERIFY returns from the function it stands in, which is why this helper is void. A
        // failure is recorded, but the calling test carries on after the call.
        QVERIFY(h.main().selectInList(disk));
        h.trigger("N31");
        QVERIFY(window(h)->isVisible());
        // Whatever starting, selecting and opening logged is dropped, so a test sees the sounds of
        // its own actions alone.
        h.clearLog();
    }

    // An overload of the rename() test slot, told apart by its arguments. Being outside the slots
    // section, it is not run as a test.
    static void rename(ProgramHarness &h, const QString &newName)
    {
        button(h, "Button3")->click();
        QVERIFY(nameField(h)->isVisible());
        // The field opens with the present name filled in, ready for a small correction.
        QCOMPARE(nameField(h)->text(), window(h)->subject());
        // The field lies over the button that opened it, two pixels lower, and keeps its own size.
        QCOMPARE(nameField(h)->geometry(), QRect(button(h, "Button3")->geometry().topLeft() + QPoint(0, 2),
                                                 nameField(h)->size()));
        nameField(h)->setText(newName);
        // Enter is what carries out the rename. Setting the text alone changes nothing.
        QTest::keyClick(nameField(h), Qt::Key_Return);
    }

private Q_SLOTS:
    void layout()
    {
        ProgramHarness h;
        h.start();
        QCOMPARE(window(h)->windowTitle(), u"Изменение диска"_s);
        // Qt::Tool shares bits with Dialog and Popup, so a plain bit test would accept those as
        // well. Masking to the window type and comparing for equality does not.
        QCOMPARE(window(h)->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!(window(h)->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(kit::child<QLabel>(window(h), "Label1")->text(), u"Тип диска :"_s);
        QStringList captions;
        for (const char *b : {"Button1", "Button2", "Button3", "Button4"})
            captions << button(h, b)->text();
        QCOMPARE(captions, (QStringList{u"Просмотр истории"_s, u"Очистка истории"_s, u"Переименовать"_s, u"Закрыть"_s}));
        // The rename field stays hidden until Button3 is pressed. isHidden() is used because the
        // window is not open, and !isVisible() would hold for any child.
        QVERIFY(nameField(h)->isHidden());
        kit::verifyCaptionsFit(window(h));
    }

    void opensOnlyWithASelection()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // The current disk and the list selection are separate states, and the menu entry goes by
        // the selection.
        h.main().setCurrentDisk(u"Игра"_s); // current, but nothing selected in the list
        h.trigger("N31");
        QVERIFY(!window(h)->isVisible());

        h.main().selectInList(u"Альбом"_s);
        h.clearLog();
        h.trigger("N31");
        QVERIFY(window(h)->isVisible());
        QCOMPARE(window(h)->subject(), u"Альбом"_s);
        QCOMPARE(kit::child<QGroupBox>(window(h), "GroupBox1")->title(), u"Альбом"_s);
        QCOMPARE(typeField(h)->currentText(), u"CD"_s);
        // Opening the window makes no sound, unlike the add command with its Click.
        QVERIFY(h.sounds.played.isEmpty());

        // Every selection moves the subject, shown or not.
        h.main().selectInList(u"Фильм"_s);
        QCOMPARE(window(h)->subject(), u"Фильм"_s);
        QCOMPARE(typeField(h)->currentText(), u"DVD"_s);
    }

    void historyAndCloseButtons()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        open(h, u"Альбом"_s);
        button(h, "Button1")->click();
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Ok}));
        QVERIFY(h.program->historyWindow->isVisible());
        // The log is not cleared in between, so the second comparison shows both sounds in order:
        // Ok for the history, Cancel for closing.
        button(h, "Button4")->click();
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Ok, EventSound::Cancel}));
        QVERIFY(!window(h)->isVisible());
    }

    // With no current disk (deleted while the window stayed open) the history window still
    // opens, for no disk.
    void historyWithoutCurrentDiskOpensForNoDisk()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        open(h, u"Альбом"_s);
        // With questions switched off, the delete command below goes through without an answer
        // being queued.
        h.session.setNoConfirm(true);
        h.trigger("N3");
        // These two checks establish the starting point: no disk is current, yet the edit window
        // is still open and its history button can be pressed.
        QVERIFY(h.main().currentDisk().isEmpty());
        QVERIFY(window(h)->isVisible());
        h.clearLog();

        button(h, "Button1")->click();
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Ok}));
        QVERIFY(h.program->historyWindow->isVisible());
        // The disk name follows the space in the title. With no disk that part is empty and the
        // space remains.
        QCOMPARE(h.program->historyWindow->windowTitle(), u"История "_s);
        auto *list = kit::child<QListWidget>(h.program->historyWindow, "ListBox1");
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        // What is left for no disk is the type heading with nothing after it, a blank line and the
        // rule of 86 dashes. No entries follow.
        QCOMPARE(lines, (QStringList{u"Тип Диска:"_s, QString(), QString(86, u'-')}));

        // The menu's history command still wants a current disk.
        h.program->historyWindow->closeClicked();
        // Dropped here so that the sounds of the button and of closing don't mix with the menu
        // command's Click.
        h.clearLog();
        h.trigger("N9");
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
        QVERIFY(!h.program->historyWindow->isVisible());
    }

    void clearHistory_data()
    {
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("recordAfter");

        const auto yes = PromptAnswer::Yes;
        // Clearing keeps the type and the last entry, so ten lines become four: "CD" and the loan
        // to Олег, who still has the disk.
        QTest::newRow("own, three entries (ten lines)")
            << kOwnTen << false << yes << (QStringList{u"CD"_s} + entry(u"10.02.2026"_s, u"Олег"_s, u"01.03.2026"_s));
        // Three leading lines and one entry are already the minimum, so the record stays as it is.
        // The command still reports success.
        QTest::newRow("another's, just added (six lines)") << kOthersSix << false << yes << kOthersSix;
        QTest::newRow("own, never lent (one line)") << QStringList{u"CD"_s} << false << yes << QStringList{u"CD"_s};
        // Twelve lines become six: the three leading ones and the return of 15.11.2026. The
        // earlier loan to Петров is dropped.
        QTest::newRow("another's, lent on and back (twelve lines)")
            << kOthersTwelve << false << yes
            << (QStringList{u"Чужой"_s, u"Библиотека"_s, u"DVD"_s} + entry(u"15.11.2026"_s, QString(), QString()));
        // The queued No would stop the command if a question were asked. That the record is
        // cleared anyway shows none was.
        QTest::newRow("no questions asked")
            << kOwnTen << true << PromptAnswer::No
            << (QStringList{u"CD"_s} + entry(u"10.02.2026"_s, u"Олег"_s, u"01.03.2026"_s));
        QTest::newRow("answered No") << kOwnTen << false << PromptAnswer::No << kOwnTen;
    }
    void clearHistory()
    {
        QFETCH(QStringList, record);
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, recordAfter);

        ProgramHarness h;
        writeCatalogue(h.fixture, record);
        h.start();
        h.session.setNoConfirm(noConfirm);
        open(h, u"Альбом"_s);
        // Queued before the click, because the question is asked and answered inside it.
        h.prompts.queueAnswer(answer);
        // The last entry decides who has a disk now and clearing keeps it, so the debtor count
        // must be the same afterwards.
        const QString debtors = h.main().debtorCountText();
        button(h, "Button2")->click();

        QStringList boxes;
        if (!noConfirm)
            boxes << kit::box(PromptIcon::None, kClear, u"Вы действительно хотите очистить историю диска Альбом ?"_s,
                              PromptButtons::YesNo);
        const bool cleared = noConfirm || answer == PromptAnswer::Yes;
        // The confirmation comes after the question, or alone when questions are off. After a No
        // there is neither a confirmation nor a sound.
        if (cleared)
            boxes << kit::box(PromptIcon::None, kClear, u"История диска очищена !!!"_s);
        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), Fixture::crlf(recordAfter));
        QCOMPARE(h.sounds.played, cleared ? QList<int>{EventSound::Ok} : QList<int>{});
        QCOMPARE(h.main().debtorCountText(), debtors);
    }

    void clearHistoryOfMissingRecord()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.session.setNoConfirm(true);
        open(h, u"Альбом"_s);
        // Removed after the window was opened, so the command itself is what meets the missing
        // file. It must report this and not write a new record in its place.
        QVERIFY(QFile::remove(h.fixture.path(u"Disks/Альбом.dat"_s)));
        button(h, "Button2")->click();
        QCOMPARE(kit::describe(h.prompts.shown),
                 QStringList{kit::box(PromptIcon::Warning, kClear, u"Ошибка доступа к истории диска !!!"_s)});
        QVERIFY(!h.fixture.exists(u"Disks/Альбом.dat"_s));
        QVERIFY(h.sounds.played.isEmpty());
    }

    void changeType_data()
    {
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("recordAfter");
        // Kept apart from the typed text because the two can differ: the panel shows the type as
        // read back from the changed record, as the row with the marker shows.
        QTest::addColumn<QString>("panelType");

        const QStringList lent{u"CD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s};
        QTest::newRow("own CD to DVD") << lent << u"DVD"_s << false << PromptAnswer::Yes
                                       << (QStringList{u"DVD"_s} + lent.mid(1)) << u"DVD"_s;
        // A type outside Type.lst is accepted here, and the list is not extended by it.
        QTest::newRow("own to a type not in the list") << lent << u"MP3"_s << false << PromptAnswer::Yes
                                                       << (QStringList{u"MP3"_s} + lent.mid(1)) << u"MP3"_s;
        // With the marker on the first line the type is the third one. Replacing the first would
        // turn the disk into an own one, so the marker and owner must come through unchanged.
        QTest::newRow("another's: line 3")
            << kOthersTwelve << u"CD"_s << false << PromptAnswer::Yes
            << (QStringList{u"Чужой"_s, u"Библиотека"_s, u"CD"_s} + kOthersTwelve.mid(3)) << u"CD"_s;
        QTest::newRow("own to the marker") << lent << u"Чужой"_s << false << PromptAnswer::Yes
                                           << (QStringList{u"Чужой"_s} + lent.mid(1)) << u"Анна"_s; // now read as owner 01.12.2026, type Анна
        QTest::newRow("no questions asked") << lent << u"DVD"_s << true << PromptAnswer::No
                                            << (QStringList{u"DVD"_s} + lent.mid(1)) << u"DVD"_s;
        // After a No both the record and the main window's panel keep the old type.
        QTest::newRow("answered No") << lent << u"DVD"_s << false << PromptAnswer::No << lent << u"CD"_s;
    }
    void changeType()
    {
        QFETCH(QStringList, record);
        QFETCH(QString, type);
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, recordAfter);
        QFETCH(QString, panelType);

        ProgramHarness h;
        writeCatalogue(h.fixture, record);
        h.start();
        h.session.setNoConfirm(noConfirm);
        open(h, u"Альбом"_s);
        h.prompts.queueAnswer(answer);
        typeField(h)->setEditText(type);
        // The key goes to the combo box's inner line edit, where typing would arrive. Enter is
        // what commits the change.
        QTest::keyClick(typeField(h)->lineEdit(), Qt::Key_Return);

        QStringList boxes;
        if (!noConfirm)
            boxes << kit::box(PromptIcon::None, u"Изменение диска"_s,
                              u"Вы действительно хотите изменить тип диска Альбом на "_s + type + u" ?"_s,
                              PromptButtons::YesNo);
        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), Fixture::crlf(recordAfter));
        // Unlike an add, a type change leaves Type.lst alone, even for "MP3", which is not in it.
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf({u"CD"_s, u"DVD"_s}));
        QCOMPARE(kit::child<QLabel>(&h.main(), "Label6")->text(), panelType);
        QVERIFY(h.sounds.played.isEmpty());
    }

    void changeTypeOfMissingRecordDoesNothing()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.session.setNoConfirm(true);
        open(h, u"Альбом"_s);
        QVERIFY(QFile::remove(h.fixture.path(u"Disks/Альбом.dat"_s)));
        typeField(h)->setEditText(u"DVD"_s);
        QTest::keyClick(typeField(h)->lineEdit(), Qt::Key_Return);
        // A missing record is passed over in silence here, whereas clearing the history shows a
        // warning. In neither case is the file created.
        QVERIFY(h.prompts.shown.isEmpty());
        QVERIFY(!h.fixture.exists(u"Disks/Альбом.dat"_s));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("withInformation");
        QTest::addColumn<bool>("noConfirm");

        QTest::newRow("with an information file") << u"Альбом 2"_s << true << false;
        QTest::newRow("without an information file") << u"Альбом 2"_s << false << false;
        // The new name equals the old one apart from case, so the check for taken names must not
        // count the disk's own entry against it.
        QTest::newRow("letter case only") << u"АЛЬБОМ"_s << true << false;
        QTest::newRow("no questions asked") << u"Лучшее"_s << true << true;
    }
    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(bool, withInformation);
        QFETCH(bool, noConfirm);

        const QStringList record{u"CD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s};
        ProgramHarness h;
        writeCatalogue(h.fixture, record);
        if (withInformation)
            h.fixture.writeLines(u"Disks/Альбом.ext"_s, {u"Песни"_s, u"2004"_s});
        h.start();
        h.session.setNoConfirm(noConfirm);
        open(h, u"Альбом"_s);
        // Picks the helper with two arguments, not this slot.
        rename(h, newName);

        QStringList boxes;
        if (!noConfirm)
            boxes << kit::box(PromptIcon::None, u"Переименование диска"_s,
                              u"Вы действительно хотите переименовать диск Альбом в "_s + newName + u" ?"_s,
                              PromptButtons::YesNo);
        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        // The new name takes the old one's place between its neighbours instead of going to the
        // end.
        const QStringList base{u"Фильм"_s, newName, u"Игра"_s};
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(base));
        QCOMPARE(h.session.baseList(), base);
        QCOMPARE(h.main().listedDisks(), base);
        // The full set of files is compared, so a leftover under the old name would fail the test.
        // Both sides are sorted, as the new name may fall elsewhere in the order.
        QStringList files{newName + u".dat"_s, u"Игра.dat"_s, u"Фильм.dat"_s};
        if (withInformation)
            files << newName + u".ext"_s;
        files.sort();
        QStringList present = kit::diskFiles(h.fixture);
        present.sort();
        QCOMPARE(present, files);
        // The content moves over unchanged, and so does the information file if there was one.
        QCOMPARE(h.fixture.bytes(u"Disks/"_s + newName + u".dat"_s), Fixture::crlf(record));
        if (withInformation)
            QCOMPARE(h.fixture.bytes(u"Disks/"_s + newName + u".ext"_s), Fixture::crlf({u"Песни"_s, u"2004"_s}));
        QVERIFY(h.sounds.played == QList<int>{EventSound::Ok});
        QVERIFY(!nameField(h)->isVisible());
        // Both follow the new name.
        QCOMPARE(window(h)->subject(), newName);
        QCOMPARE(h.main().currentDisk(), newName);
    }

    // Mended: the subject used to stay on the old name, so the next change found no record.
    void changesAfterARenameReachTheRecord()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture, kOwnTen);
        h.start();
        h.session.setNoConfirm(true);
        open(h, u"Альбом"_s);
        rename(h, u"Сборник"_s);
        h.clearLog();
        button(h, "Button2")->click();
        QCOMPARE(kit::describe(h.prompts.shown),
                 QStringList{kit::box(PromptIcon::None, kClear, u"История диска очищена !!!"_s)});
        // Ten lines had to shrink to four, the type and the last entry. That count shows the clear
        // worked on the renamed record.
        QCOMPARE(h.fixture.bytes(u"Disks/Сборник.dat"_s).count('\n'), 4);
        QVERIFY(!h.fixture.exists(u"Disks/Альбом.dat"_s));
    }

    void renameAnsweredNoKeepsTheFieldOpen()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        open(h, u"Альбом"_s);
        // One answer is queued for the first question. The second question gets no queued answer,
        // and the rename then goes through.
        h.prompts.queueAnswer(PromptAnswer::No);
        rename(h, u"Альбом 2"_s);
        QCOMPARE(h.prompts.shown.size(), 1);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Фильм"_s, u"Альбом"_s, u"Игра"_s}));
        QVERIFY(h.fixture.exists(u"Disks/Альбом.dat"_s));
        QVERIFY(nameField(h)->isVisible());
        // The typed name is kept as well, so Enter can simply be pressed again.
        QCOMPARE(nameField(h)->text(), u"Альбом 2"_s);
        // Enter asks again.
        QTest::keyClick(nameField(h), Qt::Key_Return);
        QCOMPARE(h.prompts.shown.size(), 2);
        QVERIFY(h.fixture.exists(u"Disks/Альбом 2.dat"_s));
    }

    // Another selection only moves the subject: the open field stays, and Enter renames
    // the disk selected now.
    void renameFieldStaysOpenWhenTheSubjectMoves()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        open(h, u"Альбом"_s);
        button(h, "Button3")->click();
        nameField(h)->setText(u"Альбом 2"_s);
        QVERIFY(h.main().selectInList(u"Фильм"_s));
        QCOMPARE(window(h)->subject(), u"Фильм"_s);
        QVERIFY(nameField(h)->isVisible());
        QCOMPARE(nameField(h)->text(), u"Альбом 2"_s);

        h.clearLog();
        // The question must name "Фильм", the subject at the time of Enter, not "Альбом", for
        // which the field was opened.
        nameField(h)->setText(u"Фильм 2"_s);
        QTest::keyClick(nameField(h), Qt::Key_Return);
        QCOMPARE(h.prompts.texts(), QStringList{u"Вы действительно хотите переименовать диск Фильм в Фильм 2 ?"_s});
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Фильм 2"_s, u"Альбом"_s, u"Игра"_s}));
        // "Альбом" keeps its record, although the field was opened for it.
        QCOMPARE(kit::diskFiles(h.fixture), (QStringList{u"Альбом.dat"_s, u"Игра.dat"_s, u"Фильм 2.dat"_s}));
        QVERIFY(!nameField(h)->isVisible());
    }

    void refusedRename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("shown");

        // A rename refusal shows one box, without the second request for a name that the add
        // dialog gives.
        QTest::newRow("empty") << QString() << kit::warning(u"Необходимо ввести название диска !!!"_s);
        QTest::newRow("refused character")
            << u"Альбом: лучшее"_s << kit::warning(u"Имя диска не должно содержать символы : /\\?\"*:"_s);
        QTest::newRow("taken") << u"Игра"_s << kit::warning(u"Диск с таким именем уже существует"_s);
        QTest::newRow("taken in other case") << u"фильм"_s << kit::warning(u"Диск с таким именем уже существует"_s);
        // 140 letters of two UTF-8 bytes each make 280, beyond the 255 that common Linux file
        // systems allow.
        const QString tooLong(140, u'ё');
        QTest::newRow("too long") << tooLong << kit::warning(diskname::tooLongMessage(tooLong));
        QTest::newRow("outside code page 1251")
            << u"Альбом ✈"_s << kit::warning(diskname::notEncodableMessage(u"Альбом ✈"_s));
    }
    void refusedRename()
    {
        QFETCH(QString, newName);
        QFETCH(QString, shown);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        // A second file for the disk, so a refusal that came after one of the two had been moved
        // would be noticed.
        h.fixture.writeLines(u"Disks/Альбом.ext"_s, {u"Песни"_s});
        h.start();
        open(h, u"Альбом"_s);
        rename(h, newName);

        QCOMPARE(kit::describe(h.prompts.shown), QStringList{shown});
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Фильм"_s, u"Альбом"_s, u"Игра"_s}));
        QCOMPARE(kit::diskFiles(h.fixture),
                 (QStringList{u"Альбом.dat"_s, u"Альбом.ext"_s, u"Игра.dat"_s, u"Фильм.dat"_s}));
        // These two are the targets of the "taken" rows. They hold "DVD" and the subject's record
        // holds "CD", so an overwrite would change the bytes.
        QCOMPARE(h.fixture.bytes(u"Disks/Игра.dat"_s), Fixture::crlf({u"DVD"_s}));
        QCOMPARE(h.fixture.bytes(u"Disks/Фильм.dat"_s), Fixture::crlf({u"DVD"_s}));
        QCOMPARE(window(h)->subject(), u"Альбом"_s);
        // The field stays open after a refusal, so another name can be tried.
        QVERIFY(nameField(h)->isVisible());
    }

    void renameToTheSameNameChangesNothing()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        open(h, u"Альбом"_s);
        const QByteArray base = h.fixture.bytes(u"Base.lst"_s);
        rename(h, u"Альбом"_s);
        // Questions are on in this test, so the empty prompt list means the unchanged name was
        // recognised before anything was asked. The field closes as after a completed rename.
        QVERIFY(h.prompts.shown.isEmpty());
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), base);
        QVERIFY(h.fixture.exists(u"Disks/Альбом.dat"_s));
        QVERIFY(!nameField(h)->isVisible());
    }
};

KELVARO_COMMANDS_TEST_MAIN(TestEditDisk)
#include "tst_editdisk.moc"

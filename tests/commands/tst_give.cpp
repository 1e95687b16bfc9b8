// "Отдать Диск": the give entry, the question for another's disk, the debtor list, the disk
// the dialog keeps while the main window's selection moves, and a missing record.
#include "tests/commands/CommandsTestKit.h"

#include "commands/GiveDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Lines of a disk's record file. A loan appends three lines: the date it was made, the debtor, and
// the due date or "Бессрочно".
const QStringList kOwnRecord{u"CD"_s};
const QStringList kLentRecord{u"CD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s};
// The first line marks the disk as another's and the second is the owner whom the question names.
// A loan is appended after the three empty lines, which stay in place.
const QStringList kOthersRecord{u"Чужой"_s, u"Олег"_s, u"DVD"_s, QString(), QString(), QString()};

// Expected form of the owner's question, shared by the rows that see it. It is compared as a
// whole, so icon, title, text with its line break, and buttons must all match.
QString othersQuestion()
{
    return kit::box(PromptIcon::Warning, u"Kelvaro"_s,
                    u"Вы действительно хотите отдать чужой диск ?\nХозяин этого диска: Олег"_s,
                    PromptButtons::YesNo);
}

} // namespace

// The tests drive the real dialog against files in a fixture: write the catalogue, start the
// program, select a disk, trigger the menu action, fill in the fields and press Button1. Results
// are then read from three sides: the bytes of the files, the boxes shown and the sounds played.
// Dates in the expected records come from the harness clock, which stands at 21.12.2026 unless a
// test moves it.
class TestGive : public QObject {
    Q_OBJECT

    static void writeCatalogue(const Fixture &f, const QStringList &record)
    {
        // Альбом is the disk the tests give away and takes the record under test. Фильм is the
        // bystander, there to show that a give leaves other records alone and to be selected in
        // its place.
        f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Фильм"_s});
        f.writeLines(u"Dolg.lst"_s, {u"Анна"_s, u"Иванов"_s});
        f.writeLines(u"Disks/Альбом.dat"_s, record);
        f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s});
    }

    static QComboBox *debtorField(ProgramHarness &h) { return kit::child<QComboBox>(h.program->giveDialog, "ComboBox1"); }
    static QCheckBox *openEnded(ProgramHarness &h) { return kit::child<QCheckBox>(h.program->giveDialog, "CheckBox1"); }
    static QDateEdit *picker(ProgramHarness &h) { return kit::child<QDateEdit>(h.program->giveDialog, "DateTimePicker"); }
    static void press(ProgramHarness &h) { kit::child<QPushButton>(h.program->giveDialog, "Button1")->click(); }

private Q_SLOTS:
    void layout()
    {
        ProgramHarness h;
        h.start();
        GiveDialog *dialog = h.program->giveDialog;
        QCOMPARE(dialog->windowTitle(), u"Отдать Диск"_s);
        QCOMPARE(dialog->size(), QSize(262, 170));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(kit::child<QLabel>(dialog, "Label1")->text(), u"Диск :"_s);
        QCOMPARE(kit::child<QLabel>(dialog, "Label3")->text(), u"Отдать до :"_s);
        QCOMPARE(kit::child<QLabel>(dialog, "Label4")->text(), u"Должник : "_s);
        QCOMPARE(kit::child<QLabel>(dialog, "Label5")->text(), u"Бессрочно"_s);
        QCOMPARE(kit::child<QPushButton>(dialog, "Button1")->text(), u"Отдать"_s);
        QCOMPARE(kit::child<QPushButton>(dialog, "Button2")->text(), u"Отмена"_s);
        QVERIFY(picker(h)->calendarPopup());
        QCOMPARE(picker(h)->displayFormat(), u"dd.MM.yyyy"_s);
        // isVisible() would be false for any child of a dialog that has not been shown, so
        // isHidden() is asked: it tells that these labels are themselves hidden.
        for (const char *image : {"GiveImage", "give_ok", "give_cancel"})
            QVERIFY(kit::child<QLabel>(dialog, image)->isHidden());
        kit::verifyCaptionsFit(dialog);
    }

    void openEndedBoxDisablesThePicker()
    {
        ProgramHarness h;
        h.start();
        // Open-ended is the starting state, and the picker is enabled exactly while the box is
        // unticked. The two clicks below go through both changes.
        QVERIFY(openEnded(h)->isChecked());
        QVERIFY(!picker(h)->isEnabled());
        openEnded(h)->click();
        QVERIFY(picker(h)->isEnabled());
        // The caption is a label apart from the check box, yet a click on it has to toggle the box
        // as a click on the box does.
        QTest::mouseClick(kit::child<QLabel>(h.program->giveDialog, "Label5"), Qt::LeftButton);
        QVERIFY(!picker(h)->isEnabled());
    }

    void everyRefreshSetsThePickerToToday()
    {
        ProgramHarness h;
        h.start();
        picker(h)->setDate(QDate(2027, 3, 1));
        // The clock moves after start-up, so a picker that read the date just once would fail. The
        // expected 24.12.2026 also differs from the date set by hand, which the refresh must
        // overwrite.
        h.clock.date = QDate(2026, 12, 24);
        h.main().refresh();
        QCOMPARE(picker(h)->date(), QDate(2026, 12, 24));
    }

    void give_data()
    {
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<QString>("debtor");
        QTest::addColumn<QDate>("until"); // invalid: open-ended
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("recordAfter");
        QTest::addColumn<QStringList>("debtorsAfter");
        QTest::addColumn<QList<int>>("sounds");
        // True also means that nothing was written: give() then expects Dolg.lst to keep the bytes
        // it had before the press.
        QTest::addColumn<bool>("staysOpen");

        const QStringList debtors{u"Анна"_s, u"Иванов"_s};
        // Click belongs to opening the dialog and DiskGive to a finished give, so a refused give
        // leaves Click alone.
        const QList<int> given{EventSound::Click, EventSound::DiskGive};
        const QList<int> click{EventSound::Click};
        const QList<PromptAnswer> none;

        // The record grows from one line to four: CD, then 21.12.2026, Петров, Бессрочно. A debtor
        // not yet known goes to the end of the debtor list.
        QTest::newRow("open-ended to a new debtor")
            << kOwnRecord << false << none << u"Петров"_s << QDate() << QStringList()
            << kOwnRecord + QStringList{u"21.12.2026"_s, u"Петров"_s, u"Бессрочно"_s}
            << debtors + QStringList{u"Петров"_s} << given << false;
        QTest::newRow("until a date")
            << kOwnRecord << false << none << u"Иванов"_s << QDate(2027, 1, 15) << QStringList()
            << kOwnRecord + QStringList{u"21.12.2026"_s, u"Иванов"_s, u"15.01.2027"_s}
            << debtors << given << false;
        // The due date equals the clock's today, so the warning comes up during the give itself.
        // DiskAlert stands before DiskGive because the give sounds its own success last.
        QTest::newRow("due today is warned at once")
            << kOwnRecord << false << none << u"Иванов"_s << QDate(2026, 12, 21)
            << QStringList{kit::box(PromptIcon::Warning, QString(), u"Иванов должен вернуть диск Альбом"_s)}
            << kOwnRecord + QStringList{u"21.12.2026"_s, u"Иванов"_s, u"21.12.2026"_s}
            << debtors << QList<int>{EventSound::Click, EventSound::DiskAlert, EventSound::DiskGive} << false;
        // The earlier loan is kept as history: four lines become seven, with no take-back entry
        // put between the two loans.
        QTest::newRow("already lent: passed on")
            << kLentRecord << false << none << u"Иванов"_s << QDate() << QStringList()
            << kLentRecord + QStringList{u"21.12.2026"_s, u"Иванов"_s, u"Бессрочно"_s}
            << debtors << given << false;
        // Debtors are compared with case, so "анна" does not match "Анна" and becomes a third
        // entry, spelt as typed.
        QTest::newRow("debtor known apart from case")
            << kOwnRecord << false << none << u"анна"_s << QDate() << QStringList()
            << kOwnRecord + QStringList{u"21.12.2026"_s, u"анна"_s, u"Бессрочно"_s}
            << debtors + QStringList{u"анна"_s} << given << false;
        QTest::newRow("another's disk, Yes")
            << kOthersRecord << false << QList<PromptAnswer>{PromptAnswer::Yes} << u"Петров"_s << QDate()
            << QStringList{othersQuestion()}
            << kOthersRecord + QStringList{u"21.12.2026"_s, u"Петров"_s, u"Бессрочно"_s}
            << debtors + QStringList{u"Петров"_s} << given << false;
        // A No stops the give before anything is written, and the dialog stays open with the typed
        // debtor.
        QTest::newRow("another's disk, No")
            << kOthersRecord << false << QList<PromptAnswer>{PromptAnswer::No} << u"Петров"_s << QDate()
            << QStringList{othersQuestion()} << kOthersRecord << debtors << click << true;
        // No answer is queued, as no question may come up. The outcome is the same as after a Yes.
        QTest::newRow("another's disk, no questions asked")
            << kOthersRecord << true << none << u"Петров"_s << QDate() << QStringList()
            << kOthersRecord + QStringList{u"21.12.2026"_s, u"Петров"_s, u"Бессрочно"_s}
            << debtors + QStringList{u"Петров"_s} << given << false;
        QTest::newRow("no debtor")
            << kOwnRecord << false << none << QString() << QDate()
            << QStringList{kit::box(PromptIcon::None, u"Предупреждение Kelvaro"_s, u"Необходимо ввести имя должника"_s)}
            << kOwnRecord << debtors << click << true;
        // The owner's question comes before the check for a name. A Yes therefore does not get an
        // empty debtor through, and both boxes appear in this order.
        QTest::newRow("another's disk, Yes, then no debtor")
            << kOthersRecord << false << QList<PromptAnswer>{PromptAnswer::Yes} << QString() << QDate()
            << QStringList{othersQuestion(),
                           kit::box(PromptIcon::None, u"Предупреждение Kelvaro"_s, u"Необходимо ввести имя должника"_s)}
            << kOthersRecord << debtors << click << true;
    }
    void give()
    {
        QFETCH(QStringList, record);
        QFETCH(bool, noConfirm);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(QString, debtor);
        QFETCH(QDate, until);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, recordAfter);
        QFETCH(QStringList, debtorsAfter);
        QFETCH(QList<int>, sounds);
        QFETCH(bool, staysOpen);

        ProgramHarness h;
        writeCatalogue(h.fixture, record);
        h.start();
        h.session.setNoConfirm(noConfirm);
        // The question is raised inside press(), so the answers have to be waiting before it.
        for (PromptAnswer a : answers)
            h.prompts.queueAnswer(a);
        // Taken after start(), so that it holds the file as it stood just before the give.
        const QByteArray debtorsBefore = h.fixture.bytes(u"Dolg.lst"_s);
        QVERIFY(h.main().selectInList(u"Альбом"_s));

        h.trigger("N7");
        QVERIFY(h.program->giveDialog->isVisible());
        QCOMPARE(kit::child<QLabel>(h.program->giveDialog, "Label2")->text(), u"Альбом"_s);
        debtorField(h)->setEditText(debtor);
        // An invalid date leaves the box ticked as it was at start-up, and the record then gets
        // "Бессрочно". The picker's date counts once the box is unticked.
        if (until.isValid()) {
            openEnded(h)->setChecked(false);
            picker(h)->setDate(until);
        }
        press(h);

        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        // Comparing bytes also fixes the CRLF line ends and the order of the lines, not just the
        // values.
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), Fixture::crlf(recordAfter));
        QCOMPARE(h.fixture.bytes(u"Disks/Фильм.dat"_s), Fixture::crlf({u"DVD"_s}));
        // The dialog's own list has to agree with Dolg.lst, after a refused give as well as after
        // a finished one.
        QCOMPARE(h.program->giveDialog->debtors(), debtorsAfter);
        if (staysOpen)
            QCOMPARE(h.fixture.bytes(u"Dolg.lst"_s), debtorsBefore);
        else
            QCOMPARE(h.fixture.bytes(u"Dolg.lst"_s), Fixture::crlf(debtorsAfter));
        QCOMPARE(h.sounds.played, sounds);
        QCOMPARE(h.program->giveDialog->isVisible(), staysOpen);
        // The refresh ran: the debtors table knows the new loan.
        const bool lent = recordAfter.size() > record.size() || record == kLentRecord;
        // Фильм is never lent in these rows, so the count depends on Альбом alone. A record that
        // grew from one line to four counts 1; another's disk answered No stays at six lines and
        // counts 0. The disk passed on holds two loans but still counts once.
        QCOMPARE(h.main().debtorCountText(), lent ? u"1"_s : u"0"_s);
        // The dialog keeps the debtor and the open-ended box between uses.
        QCOMPARE(debtorField(h)->currentText(), debtor);
        QCOMPARE(openEnded(h)->isChecked(), !until.isValid());
    }

    void noCurrentDiskOnlyClicks()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture, kOwnRecord);
        h.start();
        // With no disk selected the action stops after its Click; cancelHides() uses the same
        // action with a disk selected, and there the dialog opens.
        h.trigger("N15");
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
        QVERIFY(!h.program->giveDialog->isVisible());
    }

    void debtorOutsideCodePageWritesNothing()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture, kOwnRecord);
        h.start();
        h.main().selectInList(u"Альбом"_s);
        h.trigger("N7");
        debtorField(h)->setEditText(u"Пётр ☺"_s);
        press(h);
        QCOMPARE(h.prompts.shown.size(), 1);
        // The message has to show the character that cannot be stored, so that the user can tell
        // what to change.
        QVERIFY(h.prompts.shown[0].text.contains(u"☺"_s));
        // Neither the record nor the debtor list may change: the name has to be refused before the
        // first of the two writes, or one file would know a loan that the other does not.
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), Fixture::crlf(kOwnRecord));
        QCOMPARE(h.fixture.bytes(u"Dolg.lst"_s), Fixture::crlf({u"Анна"_s, u"Иванов"_s}));
        QVERIFY(h.program->giveDialog->isVisible());
    }

    // Mended: a selection made while the dialog is open used to rename the label but not
    // the disk written. Now neither moves.
    void keepsItsDiskWhileTheSelectionMoves()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture, kOwnRecord);
        h.start();
        h.main().selectInList(u"Альбом"_s);
        h.trigger("N7");
        // This moves the main window's current disk while the dialog is open. The dialog took its
        // disk when N7 was triggered and must hold on to it until the next N7.
        h.main().selectInList(u"Фильм"_s);
        QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
        QCOMPARE(kit::child<QLabel>(h.program->giveDialog, "Label2")->text(), u"Альбом"_s);

        debtorField(h)->setEditText(u"Петров"_s);
        press(h);
        // The loan goes to the disk on the label, Альбом, although Фильм is current in the main
        // window by now.
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s),
                 Fixture::crlf(kOwnRecord + QStringList{u"21.12.2026"_s, u"Петров"_s, u"Бессрочно"_s}));
        QCOMPARE(h.fixture.bytes(u"Disks/Фильм.dat"_s), Fixture::crlf({u"DVD"_s}));

        // Asked to give again, the dialog takes the disk that is current now.
        h.trigger("N7");
        QCOMPARE(kit::child<QLabel>(h.program->giveDialog, "Label2")->text(), u"Фильм"_s);
        h.main().selectInList(u"Альбом"_s);
        QCOMPARE(kit::child<QLabel>(h.program->giveDialog, "Label2")->text(), u"Фильм"_s);
        // The dialog is still open from the previous N7, so this also shows that the action gives
        // an open dialog a new disk. Label and diskToGive() are both checked because they must
        // move together.
        h.trigger("N7");
        QCOMPARE(h.program->giveDialog->diskToGive(), u"Альбом"_s);
        QCOMPARE(kit::child<QLabel>(h.program->giveDialog, "Label2")->text(), u"Альбом"_s);
    }

    // Mended: a missing record used to swallow the give and still play DiskGive.
    void missingRecordIsSaidSo()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture, kOwnRecord);
        h.start();
        h.main().selectInList(u"Альбом"_s);
        h.trigger("N7");
        // The record goes after the dialog has opened, so the give itself is what meets the
        // missing file.
        QVERIFY(QFile::remove(h.fixture.path(u"Disks/Альбом.dat"_s)));
        // Changed behind the program's back: only a refresh can see it.
        h.fixture.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"20.12.2026"_s, u"Анна"_s, u"Бессрочно"_s});
        debtorField(h)->setEditText(u"Петров"_s);
        press(h);

        QCOMPARE(h.prompts.shown.size(), 1);
        QCOMPARE(h.prompts.shown[0].icon, PromptIcon::Warning);
        QVERIFY2(h.prompts.shown[0].text.contains(u"Disks/Альбом.dat"_s), qPrintable(h.prompts.shown[0].text));
        // The give must not create the file afresh, which would leave a record holding a loan and
        // no disk data.
        QVERIFY(!h.fixture.exists(u"Disks/Альбом.dat"_s));
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
        // Альбом has no record left, so the 1 is Фильм, lent by the edit above. It shows that the
        // refresh runs even after a failed give.
        QCOMPARE(h.main().debtorCountText(), u"1"_s);
        // Петров may enter neither the file nor the dialog's list, since no loan was recorded for
        // him.
        QCOMPARE(h.fixture.bytes(u"Dolg.lst"_s), Fixture::crlf({u"Анна"_s, u"Иванов"_s}));
        QCOMPARE(h.program->giveDialog->debtors(), (QStringList{u"Анна"_s, u"Иванов"_s}));
        QVERIFY(h.program->giveDialog->isVisible());
    }

    void cancelHides()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture, kOwnRecord);
        h.start();
        h.main().selectInList(u"Альбом"_s);
        h.trigger("N15");
        debtorField(h)->setEditText(u"Петров"_s);
        kit::child<QPushButton>(h.program->giveDialog, "Button2")->click();
        QVERIFY(!h.program->giveDialog->isVisible());
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::Cancel}));
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), Fixture::crlf(kOwnRecord));
        // Cancel hides the dialog without clearing it, so the typed debtor is there at the next
        // use although nothing was written.
        QCOMPARE(debtorField(h)->currentText(), u"Петров"_s);
    }
};

KELVARO_COMMANDS_TEST_MAIN(TestGive)
#include "tst_give.moc"

// "&Забрать" and "&Удалить": the question, the take-back entry, what a delete removes, and
// that a delete leaves the views alone until the next refresh.
#include "tests/commands/CommandsTestKit.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

const QStringList kLent{u"CD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s};
// A take-back has the three lines of a loan, with the debtor and the due date left empty. It is
// appended and the loan before it stays, so a lent record of four lines grows to seven. The date
// is the harness clock's.
const QStringList kTakeBack{u"21.12.2026"_s, QString(), QString()};

} // namespace

// Both commands run through runOnDisk() and are checked against the same catalogue. What sets them
// apart is the refresh: a take-back ends with one, so the debtor count follows the files, while a
// delete leaves the count as it was. The expected counts in the tests rest on this difference.
class TestTakeBackDelete : public QObject {
    Q_OBJECT

    static void writeCatalogue(const Fixture &f)
    {
        // Альбом is the one disk that is lent and the one with an .ext file, so the debtor count
        // starts at 1 and Disks holds four files. Игра stands after Фильм on purpose for the
        // sorting test, which needs an order that is not alphabetical.
        f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Фильм"_s, u"Игра"_s});
        f.writeLines(u"Disks/Альбом.dat"_s, kLent);
        f.writeLines(u"Disks/Альбом.ext"_s, {u"Лучшие песни"_s});
        f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s});
        f.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s});
    }

    // Starts the program on the catalogue and runs the menu action on disk, the question
    // answered with answer; false when the list does not show the disk.
    static bool runOnDisk(ProgramHarness &h, const QString &disk, bool noConfirm, PromptAnswer answer,
                          const QByteArray &action)
    {
        writeCatalogue(h.fixture);
        h.start();
        h.session.setNoConfirm(noConfirm);
        // The question comes up inside trigger(), so the answer has to be queued first. It is
        // queued even when noConfirm is set and no question is expected.
        h.prompts.queueAnswer(answer);
        // The result is returned rather than checked here, because a failed QVERIFY in a helper
        // would leave the helper and not the test.
        if (!h.main().selectInList(disk))
            return false;
        h.trigger(action.constData());
        return true;
    }

private Q_SLOTS:
    void takeBack_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("recordAfter");
        QTest::addColumn<QList<int>>("sounds");
        QTest::addColumn<QString>("debtorCount");

        const QList<int> taken{EventSound::Click, EventSound::DiskGet};
        auto question = [](const QString &disk) {
            return QStringList{kit::box(PromptIcon::None, u"Возвращение диска"_s,
                                        u"Забрать диск "_s + disk + u" ?"_s, PromptButtons::YesNo)};
        };
        // After the take-back the last entry names no debtor, so the disk no longer counts as lent
        // and the count drops from 1 to 0.
        QTest::newRow("lent disk, menu") << QByteArray("N8") << u"Альбом"_s << false << PromptAnswer::Yes
                                         << question(u"Альбом"_s) << kLent + kTakeBack << taken << u"0"_s;
        QTest::newRow("lent disk, popup") << QByteArray("N16") << u"Альбом"_s << false << PromptAnswer::Yes
                                          << question(u"Альбом"_s) << kLent + kTakeBack << taken << u"0"_s;
        QTest::newRow("answered No") << QByteArray("N8") << u"Альбом"_s << false << PromptAnswer::No
                                     << question(u"Альбом"_s) << kLent << QList<int>{EventSound::Click} << u"1"_s;
        // The queued answer is No, so if the question were asked in spite of the setting, the
        // record would stay as it was and the row would fail.
        QTest::newRow("no questions asked") << QByteArray("N8") << u"Альбом"_s << true << PromptAnswer::No
                                            << QStringList() << kLent + kTakeBack << taken << u"0"_s;
        // Taking back does not ask whether the disk is lent: Фильм goes from one line to four. The
        // count stays at 1 because of Альбом, which this row does not touch.
        QTest::newRow("not lent: one more entry")
            << QByteArray("N8") << u"Фильм"_s << false << PromptAnswer::Yes << question(u"Фильм"_s)
            << QStringList{u"DVD"_s} + kTakeBack << taken << u"1"_s;
    }
    void takeBack()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, disk);
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, recordAfter);
        QFETCH(QList<int>, sounds);
        QFETCH(QString, debtorCount);

        ProgramHarness h;
        QVERIFY(runOnDisk(h, disk, noConfirm, answer, action));

        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        QCOMPARE(h.fixture.bytes(u"Disks/"_s + disk + u".dat"_s), Fixture::crlf(recordAfter));
        QCOMPARE(h.sounds.played, sounds);
        QCOMPARE(h.main().debtorCountText(), debtorCount);
        // The disk stays current through the refresh, and after a No as well.
        QCOMPARE(h.main().currentDisk(), disk);
    }

    // Mended: a missing record used to take nothing back and still play DiskGet.
    void missingRecordIsSaidSo()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.main().selectInList(u"Фильм"_s);
        QVERIFY(QFile::remove(h.fixture.path(u"Disks/Фильм.dat"_s)));
        // A loan written behind the program's back. With Альбом already lent, a refresh raises the
        // count from 1 to 2; without one it would stay at 1.
        h.fixture.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s, u"20.12.2026"_s, u"Олег"_s, u"Бессрочно"_s});
        h.trigger("N8");

        // The question comes first and the missing file is found after it, hence two boxes. No
        // answer is queued, so the test relies on the harness's own reply letting the take-back go
        // on.
        QCOMPARE(h.prompts.shown.size(), 2);
        QCOMPARE(h.prompts.shown[0].buttons, PromptButtons::YesNo);
        QCOMPARE(h.prompts.shown[1].icon, PromptIcon::Warning);
        QVERIFY2(h.prompts.shown[1].text.contains(u"Disks/Фильм.dat"_s), qPrintable(h.prompts.shown[1].text));
        // The failed take-back must not leave a new file holding nothing but its entry.
        QVERIFY(!h.fixture.exists(u"Disks/Фильм.dat"_s));
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
        // The refresh still ran.
        QCOMPARE(h.main().debtorCountText(), u"2"_s);
    }

    void noCurrentDiskOnlyClicks_data()
    {
        QTest::addColumn<QByteArray>("action");
        // The take-back and the delete, both from the menu and from the popup.
        for (const char *a : {"N8", "N16", "N3", "N29"})
            QTest::newRow(a) << QByteArray(a);
    }
    void noCurrentDiskOnlyClicks()
    {
        QFETCH(QByteArray, action);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.trigger(action.constData());
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
        QVERIFY(h.prompts.shown.isEmpty());
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s, u"Игра"_s}));
        // Three .dat files and the .ext of Альбом.
        QCOMPARE(kit::diskFiles(h.fixture).size(), 4);
    }

    void deleteDisk_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("baseAfter");
        QTest::addColumn<QStringList>("filesAfter");

        auto question = [](const QString &disk) {
            return QStringList{kit::box(PromptIcon::None, u"Удаление диска"_s,
                                        u"Вы действительно хотите удалить диск "_s + disk + u" ?"_s,
                                        PromptButtons::YesNo)};
        };
        const QStringList all{u"Альбом"_s, u"Фильм"_s, u"Игра"_s};
        // The names are compared in order, so they are listed as kit::diskFiles() returns them:
        // Игра before Фильм, unlike in Base.lst.
        const QStringList allFiles{u"Альбом.dat"_s, u"Альбом.ext"_s, u"Игра.dat"_s, u"Фильм.dat"_s};
        // A loan does not hold up a delete, and the .ext file goes together with the .dat.
        QTest::newRow("lent disk with information, menu")
            << QByteArray("N3") << u"Альбом"_s << false << PromptAnswer::Yes << true << question(u"Альбом"_s)
            << QStringList{u"Фильм"_s, u"Игра"_s} << QStringList{u"Игра.dat"_s, u"Фильм.dat"_s};
        // Фильм has no .ext file. The question is the single box expected, so the absent file must
        // not be reported as an error.
        QTest::newRow("without information, popup")
            << QByteArray("N29") << u"Фильм"_s << false << PromptAnswer::Yes << true << question(u"Фильм"_s)
            << QStringList{u"Альбом"_s, u"Игра"_s}
            << QStringList{u"Альбом.dat"_s, u"Альбом.ext"_s, u"Игра.dat"_s};
        QTest::newRow("answered No")
            << QByteArray("N3") << u"Фильм"_s << false << PromptAnswer::No << false << question(u"Фильм"_s)
            << all << allFiles;
        // As with the take-back, the queued No would keep the disk if the question were asked
        // after all.
        QTest::newRow("no questions asked")
            << QByteArray("N3") << u"Игра"_s << true << PromptAnswer::No << true << QStringList()
            << QStringList{u"Альбом"_s, u"Фильм"_s} << QStringList{u"Альбом.dat"_s, u"Альбом.ext"_s, u"Фильм.dat"_s};
    }
    void deleteDisk()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, disk);
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, deleted);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, baseAfter);
        QFETCH(QStringList, filesAfter);

        ProgramHarness h;
        QVERIFY(runOnDisk(h, disk, noConfirm, answer, action));

        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(baseAfter));
        // The list lives in three places, the file, the session and the window. All three have to
        // drop the entry at once, since no refresh follows to bring them back into step.
        QCOMPARE(h.session.baseList(), baseAfter);
        QCOMPARE(h.main().listedDisks(), baseAfter);
        QCOMPARE(kit::diskFiles(h.fixture), filesAfter);
        QCOMPARE(h.main().currentDisk(), deleted ? QString() : disk);
        // The entry goes without its neighbour being selected in its place.
        QCOMPARE(h.main().hasSelection(), !deleted);
        // The edit window goes on naming the disk even when it has just been deleted.
        QCOMPARE(h.program->editWindow->subject(), disk);
        QCOMPARE(h.sounds.played, deleted ? (QList<int>{EventSound::Click, EventSound::DiskDel})
                                          : (QList<int>{EventSound::Click}));
        // No refresh: the debtor count still counts Альбом.
        QCOMPARE(h.main().debtorCountText(), u"1"_s);
        // The first row is the one that tells: its lent disk is gone, yet the session still holds
        // the debtor row. In the other rows Альбом is still there and the 1 would be right in any
        // case.
        QCOMPARE(h.session.debtorRows().size(), 1);
    }

    void deleteInSortedListRemovesThatEntry()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.trigger("N13"); // sort the list
        // Игра is second in the sorted window but third in Base.lst. A delete that used the
        // window's row number on the file's order would take out Фильм instead.
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Альбом"_s, u"Игра"_s, u"Фильм"_s}));
        h.main().selectInList(u"Игра"_s);
        h.session.setNoConfirm(true);
        h.trigger("N3");
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s}));
    }

    void deleteOfUnlistedNameStillDeletesTheFiles()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        // This disk has a record but no line in Base.lst, so it cannot be picked from the list and
        // is made current directly below.
        h.fixture.writeLines(u"Disks/Сирота.dat"_s, {u"CD"_s});
        h.start();
        h.main().setCurrentDisk(u"Сирота"_s);
        h.session.setNoConfirm(true);
        h.trigger("N3");
        QVERIFY(!h.fixture.exists(u"Disks/Сирота.dat"_s));
        // With no entry to take out, the list keeps its three names, and the delete still counts
        // as done: no box, and DiskDel is played.
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s, u"Игра"_s}));
        QVERIFY(h.prompts.shown.isEmpty());
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::DiskDel}));
    }
};

KELVARO_COMMANDS_TEST_MAIN(TestTakeBackDelete)
#include "tst_takebackdelete.moc"

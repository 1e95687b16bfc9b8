// A data folder with broken, odd or hand-edited files: nothing the program could not read is
// overwritten, nothing half done stays behind.
#include "base/BaseScan.h"
#include "base/Catalogue.h"
#include "base/TextFile.h"
#include "tests/support/FaultKit.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Hidden and System are asked for on purpose: QDir leaves out dot files, FIFOs and links that lead
// nowhere without them, and a leftover of that sort would go unnoticed.
QStringList entriesOf(const Fixture &f, const QString &folder)
{
    return QDir(f.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
}

// Puts something that cannot be read where a file of the folder belongs.
void makeUnreadable(const Fixture &f, const QString &relative, const QString &kind)
{
    // A link to itself cannot be resolved, a folder cannot be read as a file, and opening a FIFO
    // may wait for a writer that does not come. The folder gets something inside so that it cannot
    // simply be removed as empty. A failing check here leaves this helper only; the calling test
    // goes on.
    const QString p = f.path(relative);
    if (kind == u"loop"_s)
        QVERIFY(QFile::link(p, p));
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(p + u"/inside"_s));
    else if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(p).constData(), 0644), 0);
}

// A record of an own disk lent to Ivanov, kept as raw bytes so that tests can compare the file
// byte for byte.
const QByteArray kLent("CD\r\n01.02.2004\r\nIvanov\r\n\xC1\xE5\xF1\xF1\xF0\xEE\xF7\xED\xEE\r\n");

} // namespace

// Each test works in a Fixture folder of its own and reaches it through a Catalogue, which stands
// for one run of the program. What a Catalogue failed to read it remembers, so tests that need a
// fresh start create a second one.
class TestFaultyFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unreadableListIsReportedAndKept_data();
    void unreadableListIsReportedAndKept();
    void listUnreadOnceStaysUnwrittenThisRun();
    void missingListIsCreated();
    void closeSaveKeepsWhatTheReaderSkipped_data();
    void closeSaveKeepsWhatTheReaderSkipped();

    void unreadableRecordAndInformationAreKept();
    void oddRecordNeverBlocks();
    void longestNameLivesAWholeLife();

    void deleteWithUnwritableListDeletesNothing();
    void deleteRemovesFilesAndListsTheRest();
};

void TestFaultyFolder::unreadableListIsReportedAndKept_data()
{
    // "kind" selects what makeUnreadable puts in place; "reason" is a piece of the Russian text
    // that must turn up in the reported reason and in the refusal to write.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("loop of links") << u"loop"_s << u"круг"_s;
    QTest::newRow("folder") << u"folder"_s << u"папка"_s;
    QTest::newRow("FIFO") << u"fifo"_s << u"не обычный файл"_s;
}

void TestFaultyFolder::unreadableListIsReportedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    for (const QString &list : {kBaseList, kTypeList, kDebtorList, kOwnerList}) {
        Fixture f;
        makeUnreadable(f, list, kind);
        Catalogue c(f.root());
        Status problem;
        // The read is tried through finishesInChild first, because an open of the FIFO that waits
        // would otherwise hang the test instead of failing it.
        QVERIFY(finishesInChild([&] { return !c.loadList(list); })); // fails, never blocks
        // The name is given in lower case, yet the problem must name the file by its proper
        // spelling.
        QVERIFY(!c.loadList(list.toLower(), &problem));
        QCOMPARE(problem.kind(), Status::Kind::NotReadable);
        QCOMPARE(problem.file(), list);
        QVERIFY2(problem.reason().contains(reason), qPrintable(problem.reason()));

        // What the start and the close would write is refused, naming the file and the reason.
        for (const Status &s : {c.writeList(list, {}), c.writeList(list, {u"new"_s}),
                                c.writeListIfChanged(list, {})}) {
            QCOMPARE(s.kind(), Status::Kind::NotOverwritten);
            QCOMPARE(s.file(), list);
            QVERIFY2(s.message().contains(u"«"_s + list + u"»"_s) && s.message().contains(reason),
                     qPrintable(s.message()));
        }
        // The thing put in place must still be there as a link or a folder, and the folder listing
        // below must show no temporary file beside it.
        const QFileInfo after(f.path(list));
        QCOMPARE(after.isSymLink(), kind == u"loop"_s);
        QCOMPARE(after.isDir(), kind == u"folder"_s);
        QStringList expected{list, u"Disks"_s};
        expected.sort();
        QCOMPARE(entriesOf(f, QString()), expected);
    }
}

void TestFaultyFolder::listUnreadOnceStaysUnwrittenThisRun()
{
    // A read that failed once (an I/O error that went away) leaves content the program never
    // saw: the file is not replaced by what the program holds, however readable it turns.
    Fixture f;
    makeUnreadable(f, kBaseList, u"loop"_s);
    Catalogue c(f.root());
    QVERIFY(!c.loadList(kBaseList));
    // The loop gives way to a good file, yet this Catalogue has already failed to read the list
    // and must keep refusing.
    QVERIFY(QFile::remove(f.path(kBaseList)));
    const QByteArray names = Fixture::crlf({u"Игра"_s, u"Фильм"_s});
    f.writeBytes(kBaseList, names);

    QCOMPARE(c.writeList(kBaseList, {}).kind(), Status::Kind::NotOverwritten);
    QCOMPARE(c.writeListIfChanged(kBaseList, {}).kind(), Status::Kind::NotOverwritten);
    QCOMPARE(f.bytes(kBaseList), names);
    // Other lists are not held back by it.
    QVERIFY(c.writeList(kTypeList, {u"CD"_s}).isOk());
    QCOMPARE(f.bytes(kTypeList), QByteArray("CD\r\n"));
    // A later run reads it again.
    Catalogue next(f.root());
    QCOMPARE(next.loadList(kBaseList).value_or(QStringList()).size(), 2);
    QVERIFY(next.writeList(kBaseList, {u"Игра"_s}).isOk());
}

void TestFaultyFolder::missingListIsCreated()
{
    Fixture f;
    Catalogue c(f.root());
    // Starts out as a failure so that isOk() below proves that loadList reset it. A missing file
    // gives no list but is not a problem, which is what allows the write that follows.
    Status problem = Status::failed(Status::Kind::WriteFailed, u"x"_s, u"y"_s);
    QVERIFY(!c.loadList(kTypeList, &problem));
    QVERIFY(problem.isOk());
    QVERIFY(c.writeList(kTypeList, {}).isOk());
    QVERIFY(f.exists(kTypeList));
}

void TestFaultyFolder::closeSaveKeepsWhatTheReaderSkipped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("after");
    // The reader stops at 0x1A and returns "Game" and "Film". Writing these back would lose
    // "Hidden" and "More", so an unchanged list must leave the file alone.
    QTest::newRow("names after 0x1A") << QByteArray("Game\r\nFilm\x1AHidden\r\nMore\r\n")
                                      << QByteArray("Game\r\nFilm\x1AHidden\r\nMore\r\n");
    // The name is read as "Game", without the carriage return. A save of the unchanged names would
    // drop that byte, so it must not take place.
    QTest::newRow("lone CR inside a name") << QByteArray("Ga\rme\r\nFilm\r\n") << QByteArray("Ga\rme\r\nFilm\r\n");
    QTest::newRow("lone CR at the end") << QByteArray("Game\r\nFilm\r") << QByteArray("Game\r\nFilm\r");
    QTest::newRow("as the program writes it") << QByteArray("Game\r\nFilm\r\n") << QByteArray("Game\r\nFilm\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    // Nothing is lost by giving these their CR LF breaks.
    QTest::newRow("bare LF and no final break") << QByteArray("Game\nFilm") << QByteArray("Game\r\nFilm\r\n");
}

void TestFaultyFolder::closeSaveKeepsWhatTheReaderSkipped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, after);
    Fixture f;
    f.writeBytes(kBaseList, bytes);
    Catalogue c(f.root());
    const QStringList names = c.loadList(kBaseList).value_or(QStringList{u"unread"_s});
    // The inode tells a file left alone from one replaced by another with equal bytes. A failed
    // stat gives 0.
    const auto inode = [&] {
        struct stat st;
        return ::stat(QFile::encodeName(f.path(kBaseList)).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    // Saves exactly the names that were read, as closing without an edit does.
    QVERIFY(c.writeListIfChanged(kBaseList, names).isOk());
    QCOMPARE(f.bytes(kBaseList), after);
    if (bytes == after) // not even rewritten with the same bytes: the file is the one it was
        QCOMPARE(inode(), before);
    // A list that did change is written whole.
    QVERIFY(c.writeListIfChanged(kBaseList, names + QStringList{u"Новый"_s}).isOk());
    QCOMPARE(c.loadList(kBaseList).value_or(QStringList()), names + QStringList{u"Новый"_s});
    QVERIFY(f.bytes(kBaseList).endsWith("\r\n"));
}

void TestFaultyFolder::unreadableRecordAndInformationAreKept()
{
    Fixture f;
    makeUnreadable(f, u"Disks/Игра.dat"_s, u"loop"_s);
    makeUnreadable(f, u"Disks/Игра.ext"_s, u"loop"_s);
    Catalogue c(f.root());
    QVERIFY(!c.readRecordLines(u"Игра"_s));
    // An unreadable information text looks the same as an empty one to the caller, so the caller
    // cannot know that it must not save. The refusal has to come from the write itself.
    QCOMPARE(c.readInformation(u"Игра"_s), QString());
    // What the edit and information windows would write back is refused.
    QCOMPARE(c.writeRecordLines(u"Игра"_s, {u"DVD"_s}).kind(), Status::Kind::NotOverwritten);
    QCOMPARE(c.writeInformation(u"Игра"_s, u"новый текст"_s).kind(), Status::Kind::NotOverwritten);
    // The links must still be links: replacing one with a regular file would count as overwriting.
    QVERIFY(QFileInfo(f.path(u"Disks/Игра.dat"_s)).isSymLink());
    QVERIFY(QFileInfo(f.path(u"Disks/Игра.ext"_s)).isSymLink());
}

void TestFaultyFolder::oddRecordNeverBlocks()
{
    Fixture f;
    makeUnreadable(f, u"Disks/Труба.dat"_s, u"fifo"_s);
    // /dev/zero opens at once but has no end, so a reader that waits for the end of the file would
    // run on for ever. The FIFO above tests the open, this one the reading.
    QVERIFY(QFile::link(u"/dev/zero"_s, f.path(u"Disks/Ноль.dat"_s)));
    f.writeBytes(u"Disks/Диск.dat"_s, kLent);
    Catalogue c(f.root());
    const QStringList names{u"Труба"_s, u"Ноль"_s, u"Диск"_s};
    // The whole round runs through finishesInChild, so a step that blocks fails the test. The
    // single debtor is Ivanov from the one good record; the two odd ones read as empty, and adding
    // an entry to them must fail.
    QVERIFY(finishesInChild([&] {
        const BaseScanResult scan = scanBase(c, names);
        return scan.debtors.size() == 1 && c.readRecord(u"Труба"_s).entries.isEmpty()
               && c.readRecord(u"Ноль"_s).entries.isEmpty() && c.readInformation(u"Ноль"_s).isEmpty()
               && !c.appendEntry(u"Труба"_s, {u"1"_s, u"2"_s, u"3"_s}).isOk()
               && !c.appendEntry(u"Ноль"_s, {u"1"_s, u"2"_s, u"3"_s}).isOk();
    }));
}

void TestFaultyFolder::longestNameLivesAWholeLife()
{
    // A name the add dialogs accept at the very limit: every later rewrite works too.
    const QString name = QString(125, u'ё') + u"a"_s;
    // Both names reach the limit in different ways: 125 * 2 + 1 + 4 and 251 + 4 are both 255
    // bytes. A rewrite through a temporary file therefore has no room to lengthen the name.
    const QString other = QString(251, u'x');
    Fixture f;
    Catalogue c(f.root());
    QVERIFY(c.createOwnRecord(name, u"CD"_s).isOk());
    QVERIFY(c.appendEntry(name, {u"01.02.2004"_s, u"Ivanov"_s, kOpenEnded}).isOk());
    // The list is evaluated from left to right, so the second call reads the record that the first
    // has already changed. The type stays DVD after the history is cleared.
    for (const Status &s : {c.writeRecordLines(name, withType(*c.readRecordLines(name), u"DVD"_s)),
                            c.writeRecordLines(name, withClearedHistory(*c.readRecordLines(name))),
                            c.writeInformation(name, u"первый"_s), c.writeInformation(name, u"второй"_s)})
        QVERIFY2(s.isOk(), qPrintable(s.message()));
    QCOMPARE(c.readRecord(name).type, u"DVD"_s);
    // The rename goes from one name at the limit to another, and the information written
    // afterwards must be found under the new name.
    QVERIFY(c.renameDisk(name, other).isOk());
    QVERIFY(c.writeInformation(other, u"третий"_s).isOk());
    QCOMPARE(c.readInformation(other), u"третий"_s);
    // Record and information file must both go; the empty folder shows that no temporary file of
    // the earlier steps is left either.
    QVERIFY(c.deleteDisk(other, kBaseList, {}).isOk());
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList());
}

void TestFaultyFolder::deleteWithUnwritableListDeletesNothing()
{
    Fixture f;
    const QByteArray list = Fixture::crlf({u"Игра"_s, u"Фильм"_s});
    f.writeBytes(kBaseList, list);
    f.writeBytes(u"Disks/Игра.dat"_s, kLent);
    f.writeBytes(u"Disks/Игра.ext"_s, "info");
    Catalogue c(f.root());
    Status s;
    {
        // The limit holds inside these braces only. It has to be lifted before the files are read
        // and compared below.
        FileSizeLimit full(4); // the shorter list does not fit either
        QVERIFY(full.ok());
        s = c.deleteDisk(u"Игра"_s, kBaseList, {u"Фильм"_s});
    }
    // The error names the list, not a disk file: the list is written first, and the files are
    // deleted only after that has succeeded. In the other order, a failed write would leave the
    // list naming a disk whose files are gone.
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(s.file(), kBaseList);
    QCOMPARE(f.bytes(kBaseList), list);
    QCOMPARE(f.bytes(u"Disks/Игра.dat"_s), kLent);
    QCOMPARE(f.bytes(u"Disks/Игра.ext"_s), QByteArray("info"));
    QCOMPARE(entriesOf(f, u"Disks"_s), (QStringList{u"Игра.dat"_s, u"Игра.ext"_s}));
    QCOMPARE(entriesOf(f, QString()), (QStringList{kBaseList, u"Disks"_s}));

    // A list that cannot be read is not written, so nothing is deleted either.
    Fixture g;
    makeUnreadable(g, kBaseList, u"loop"_s);
    g.writeBytes(u"Disks/Игра.dat"_s, kLent);
    Catalogue d(g.root());
    // This failed read is what blocks the deletion: the list may not be overwritten any more, so
    // deleteDisk stops before it touches the record.
    QVERIFY(!d.loadList(kBaseList));
    QCOMPARE(d.deleteDisk(u"Игра"_s, kBaseList, {}).kind(), Status::Kind::NotOverwritten);
    QCOMPARE(g.bytes(u"Disks/Игра.dat"_s), kLent);
}

void TestFaultyFolder::deleteRemovesFilesAndListsTheRest()
{
    Fixture f;
    f.writeLines(kBaseList, {u"Игра"_s, u"Фильм"_s});
    f.writeBytes(u"Disks/Игра.dat"_s, kLent);
    f.writeBytes(u"Disks/Игра.ext"_s, "info");
    f.writeBytes(u"Disks/Фильм.dat"_s, kLent);
    Catalogue c(f.root());
    // The disk is named in lower case while its files are spelt "Игра"; both must still be found
    // and removed. The list written is the one passed in, so the caller leaves the disk out of it.
    QVERIFY(c.deleteDisk(u"игра"_s, kBaseList, {u"Фильм"_s}).isOk());
    QCOMPARE(f.bytes(kBaseList), Fixture::crlf({u"Фильм"_s}));
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"Фильм.dat"_s});
    // No information file, no record: only the list changes.
    QVERIFY(c.deleteDisk(u"Нет"_s, kBaseList, {}).isOk());
    // The empty list is written as an empty file, and the record of "Фильм" stays even though the
    // list no longer names it.
    QCOMPARE(f.bytes(kBaseList), QByteArray());
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"Фильм.dat"_s});
}

QTEST_GUILESS_MAIN(TestFaultyFolder)
#include "tst_faultyfolder.moc"

// Bytes to lines and back: the line rules, plain reads, whole rewrites and appends.
#include "base/TextFile.h"
#include "tests/support/FaultKit.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Drives the textfile functions and Status through Qt Test slots: bytes to lines and back, reads
// by path or relative to an open folder, whole rewrites and appends. A slot ending in _data fills
// a table, and the slot of the same name fetches its columns by name and type, so the two must
// change together. Tests that write files make their own Fixture and compare the bytes left on
// disk as well as the returned Status. Failures are provoked by file size limits, odd kinds of
// file and text the code page cannot hold. The metatype lets Status itself be a column in the
// message table.
Q_DECLARE_METATYPE(Status)

namespace {

// Hidden and System are both needed: a leftover temporary with a leading dot would otherwise go
// unseen, and FIFOs or links that lead nowhere would not be listed. Folders are left out, and
// sorting by name makes the result comparable with a literal list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A list whose size is known: each line takes 11 bytes of text, its digits and CR LF. That is
// 11000 + 2890 + 2000 = 15890 bytes for the numbers 0 to 999, which lies between the largest limit
// of 8192 and the 16384 that shortWriteKeepsOldFile demands.
QByteArray bigList()
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names << u"Диск номер %1"_s.arg(i);
    // A refused join would give an empty array here, which the size check in
    // shortWriteKeepsOldFile then rejects.
    return textfile::joinLines(names).value_or(QByteArray());
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reReadListSharesUnchangedLines_data();
    void reReadListSharesUnchangedLines();
    // Qt Test runs this slot before the others wherever it is declared. The application object
    // comes from the main macro at the end.
    void initTestCase() { QVERIFY(QCoreApplication::instance()); }

    void parseLines_data();
    void parseLines();
    void joinLines_data();
    void joinLines();
    void joinRefusesForeignText();
    void undefinedByteSurvivesRoundTrip();

    void readBytesWholeFile();
    void readBytesRefusesMissingAndFolders();
    void readBytesOfFileWithoutSize();

    void rewriteReplacesWhole();
    void rewriteFailures_data();
    void rewriteFailures();
    void failedRewriteKeepsOldFile();
    void rewriteOfForeignTextWritesNothing();
    void shortWriteKeepsOldFile_data();
    void shortWriteKeepsOldFile();
    void longestNameCanBeRewritten();
    void rewriteKeepsModeAndFollowsLinks();

    void oddFilesNeverBlockNorFill_data();
    void oddFilesNeverBlockNorFill();
    void readAtFolderGivesTheWholeFile_data();
    void readAtFolderGivesTheWholeFile();
    void missingAndUnreadableAreTold();

    void appendAddsLinesOnly();
    void appendToMissingFileWritesNothing();
    void appendOfForeignTextWritesNothing();
    void appendCutBackOnShortWrite_data();
    void appendCutBackOnShortWrite();

    void quotedTexts_data();
    void quotedTexts();

    void statusMessages_data();
    void statusMessages();
};

void TestTextFile::parseLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty data") << QByteArray() << QStringList();
    // The final break closes the last line and opens no new one, so two breaks give two entries,
    // not three.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("bare LF") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("mixed breaks") << QByteArray("a\nb\r\nc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("last line without break") << QByteArray("a\r\nlast") << QStringList{u"a"_s, u"last"_s};
    QTest::newRow("single line, no break") << QByteArray("a") << QStringList{u"a"_s};
    // Five line feeds give five entries: the first break stands before any text, and the CR LF and
    // the bare LF after the one that ends "a" each close an empty line.
    QTest::newRow("empty lines are entries")
        << QByteArray("\r\na\r\n\r\n\nb\r\n") << QStringList{QString(), u"a"_s, QString(), QString(), u"b"_s};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{QString()};
    // A CR never splits a line by itself; it vanishes and the text on both sides of it runs
    // together.
    QTest::newRow("lone CR dropped inside") << QByteArray("a\rb\r\n") << QStringList{u"ab"_s};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("lone CR at end") << QByteArray("a\r\nb\r") << QStringList{u"a"_s, u"b"_s};
    // Once the CR is dropped there is neither text nor a line feed left, so no entry arises,
    // unlike the single CR LF above, which gives one empty line.
    QTest::newRow("only a lone CR") << QByteArray("\r") << QStringList();
    // Text before the 0x1A on the same line still counts, so "b" is kept while the break after it
    // and all of "c" are ignored.
    QTest::newRow("0x1A ends the data")
        << QByteArray("a\r\nb\x1A\r\nc\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("0x1A after a break") << QByteArray("a\r\n\x1Ajunk") << QStringList{u"a"_s};
    // The literal is split because a hex escape takes every hex digit that follows, and the "a"
    // would become part of it. The code page row splits before its "5" for the same reason.
    QTest::newRow("0x1A first") << QByteArray("\x1A" "a\r\n") << QStringList();
    QTest::newRow("no trimming") << QByteArray("  a \t\r\n\t\r\n") << QStringList{u"  a \t"_s, u"\t"_s};
    QTest::newRow("code page 1251")
        << QByteArray("\xC8\xE3\xF0\xE0\r\n\xA8\xEB\xEA\xE0 \xB9" "5\r\n")
        << QStringList{u"Игра"_s, u"Ёлка №5"_s};
    // The length is given because the constructor would otherwise stop at the NUL: a, NUL, b, CR
    // and LF make 5 bytes.
    QTest::newRow("NUL byte kept") << QByteArray("a\0b\r\n", 5) << QStringList{QString(u"a\0b"_s)};
}

void TestTextFile::parseLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(textfile::parseLines(bytes), lines);

    // Read from a file a piece at a time, whatever falls on a piece's edge (a CR, a LF, 0x1A).
    Fixture f;
    f.writeBytes(u"list.lst"_s, bytes);
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(16384)}) {
        QStringList read;
        const textfile::FileRead outcome =
            textfile::readLinesInPieces(f.path(u"list.lst"_s), [&](QString line) { read.append(line); }, piece);
        QVERIFY(outcome.isRead());
        QCOMPARE(read, lines);
    }
}

void TestTextFile::joinLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    // No lines and one empty line must differ in bytes, nothing against a single CR LF, or the way
    // back could not tell them apart.
    QTest::newRow("empty list gives empty file") << QStringList() << QByteArray();
    QTest::newRow("every line, the last one too, ends with CR LF")
        << QStringList{u"CD"_s, QString(), u"Игра"_s} << QByteArray("CD\r\n\r\n\xC8\xE3\xF0\xE0\r\n");
    QTest::newRow("one empty line") << QStringList{QString()} << QByteArray("\r\n");
}

void TestTextFile::joinLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> joined = textfile::joinLines(lines);
    // Must come before the dereference below: a failed check leaves the slot here.
    QVERIFY(joined);
    QCOMPARE(*joined, bytes);
    QCOMPARE(textfile::parseLines(*joined), lines); // and back
}

void TestTextFile::joinRefusesForeignText()
{
    // One line outside the code page refuses the whole list, so no caller gets a partial result or
    // substitute characters.
    QVERIFY(!textfile::joinLines({u"ok"_s, u"диск 😀"_s}));
    QVERIFY(!textfile::joinLines({u"中文"_s}));
    QVERIFY(textfile::joinLines({u"€‰№«»"_s})); // all in the code page
}

void TestTextFile::undefinedByteSurvivesRoundTrip()
{
    // Byte 0x98 has no character assigned in code page 1251. It is read as U+0098 and written back
    // as 0x98, so rewriting a list does not damage a line that holds it.
    const QByteArray bytes("x\x98y\r\n");
    const QStringList lines = textfile::parseLines(bytes);
    QCOMPARE(lines, QStringList{QString(u"x\u0098y"_s)});
    QCOMPARE(textfile::joinLines(lines).value_or(QByteArray()), bytes);
}

void TestTextFile::readBytesWholeFile()
{
    Fixture f;
    QByteArray big;
    // 7 shares no factor with 256, so the pattern runs through all 256 byte values before
    // repeating. NUL, CR, LF and 0x1A are among them, which shows that readBytes applies none of
    // the line rules.
    for (int i = 0; i < 200000; ++i)
        big += char(i * 7);
    f.writeBytes(u"big.bin"_s, big);
    f.writeBytes(u"empty.lst"_s, QByteArray());

    QCOMPARE(textfile::readBytes(f.path(u"big.bin"_s)).value_or(QByteArray("missing")), big);
    const std::optional<QByteArray> empty = textfile::readBytes(f.path(u"empty.lst"_s));
    QVERIFY(empty); // an empty file is there, only empty
    QVERIFY(empty->isEmpty());
}

void TestTextFile::readBytesRefusesMissingAndFolders()
{
    Fixture f;
    // readBytes and readLines answer a missing file and a folder alike, with no value; readFile is
    // the call that tells the cases apart.
    QVERIFY(!textfile::readBytes(f.path(u"nothing.lst"_s)));
    QVERIFY(!textfile::readBytes(f.path(u"Disks"_s)));
    QVERIFY(!textfile::readLines(f.path(u"nothing.lst"_s)));
    QVERIFY(!textfile::readLines(f.path(u"Disks"_s)));
}

void TestTextFile::readBytesOfFileWithoutSize()
{
    // Proc files report size 0 yet have content: read to the end, not to the size.
    const std::optional<QByteArray> bytes = textfile::readBytes(u"/proc/self/status"_s);
    // A system without /proc cannot show the case, so the test is skipped there, not failed.
    if (!bytes)
        QSKIP("no /proc here");
    QVERIFY(bytes->contains("Name:"));
}

void TestTextFile::rewriteReplacesWhole()
{
    Fixture f;
    const QString p = f.path(u"Type.lst"_s);
    // The old content is longer than the new, so a write over it in place without truncation would
    // leave a visible tail.
    f.writeBytes(u"Type.lst"_s, QByteArray("a much longer old content\r\nwith two lines\r\n"));
    QVERIFY(textfile::writeLinesAtomic(p, {u"CD"_s, u"ДВД"_s}).isOk());
    QCOMPARE(f.bytes(u"Type.lst"_s), QByteArray("CD\r\n\xC4\xC2\xC4\r\n"));
    // An empty list empties the file but does not remove it, hence the separate check that it
    // still exists.
    QVERIFY(textfile::writeLinesAtomic(p, {}).isOk());
    QCOMPARE(f.bytes(u"Type.lst"_s), QByteArray());
    QVERIFY(f.exists(u"Type.lst"_s));
    // New file in a folder, and no temporary left beside it.
    QVERIFY(textfile::writeBytesAtomic(f.path(u"Disks/new.dat"_s), QByteArray("CD\r\n")).isOk());
    QCOMPARE(f.bytes(u"Disks/new.dat"_s), QByteArray("CD\r\n"));
    QCOMPARE(filesIn(f.path(u"Disks"_s)), QStringList{u"new.dat"_s});
    QCOMPARE(filesIn(f.root()), QStringList{u"Type.lst"_s});
}

void TestTextFile::rewriteFailures_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reason");
    // Both fail for root too.
    QTest::newRow("parent is a file") << u"Base.lst/inner.lst"_s << u"не папка"_s;
    // The limit counts encoded bytes, not characters: 130 two-byte letters and ".dat" are only 134
    // characters but 264 bytes in UTF-8.
    QTest::newRow("name over 255 bytes") << QString(u"Disks/"_s + QString(130, u'ж') + u".dat"_s)
                                         << u"слишком длинное имя"_s;
    // A rewrite creates a missing file but not a missing folder.
    QTest::newRow("folder missing") << u"NoSuchFolder/x.dat"_s << u"нет такого"_s;
}

void TestTextFile::rewriteFailures()
{
    QFETCH(QString, relative);
    QFETCH(QString, reason);
    Fixture f;
    f.writeBytes(u"Base.lst"_s, QByteArray("keep\r\n"));
    const QString p = f.path(relative);
    const Status s = textfile::writeBytesAtomic(p, QByteArray("data\r\n"));
    QVERIFY(!s.isOk());
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    // The Status carries the path just as the caller passed it, and the message quotes that same
    // path.
    QCOMPARE(s.file(), p);
    QVERIFY2(s.reason().contains(reason), qPrintable(s.reason()));
    QVERIFY2(s.message().startsWith(u"Не удалось записать файл «"_s + p + u"»: "_s), qPrintable(s.message()));
    QVERIFY(!s.message().contains(u'\n'));
    QCOMPARE(f.bytes(u"Base.lst"_s), QByteArray("keep\r\n"));
    // Both folders are listed in full, so a temporary left behind by a failed write would show in
    // either place.
    QCOMPARE(filesIn(f.root()), QStringList{u"Base.lst"_s});
    QCOMPARE(filesIn(f.path(u"Disks"_s)), QStringList());
}

void TestTextFile::failedRewriteKeepsOldFile()
{
    Fixture f;
    const QByteArray old("Old\r\nlist\r\n");
    f.writeBytes(u"Base.lst"_s, old);
    // 65536 bytes against a limit of 1024, so the write breaks off after it has begun and there is
    // a partial copy to clean up.
    const QByteArray huge(64 * 1024, 'x');
    Status s;
    {
        // The limit has to end with this block, as the last write of the test puts the same 65536
        // bytes through.
        FileSizeLimit limit(1024); // the new content cannot be written, whoever we are
        QVERIFY(limit.ok());
        s = textfile::writeBytesAtomic(f.path(u"Base.lst"_s), huge);
    }
    QVERIFY(!s.isOk());
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QVERIFY2(s.reason().contains(u"слишком велик"_s), qPrintable(s.reason()));
    QCOMPARE(f.bytes(u"Base.lst"_s), old);
    QCOMPARE(filesIn(f.root()), QStringList{u"Base.lst"_s}); // the half-written copy is gone

    // Nothing else is wrong: without the limit the same write goes through.
    QVERIFY(textfile::writeBytesAtomic(f.path(u"Base.lst"_s), huge).isOk());
    QCOMPARE(f.bytes(u"Base.lst"_s), huge);
}

void TestTextFile::rewriteOfForeignTextWritesNothing()
{
    Fixture f;
    f.writeBytes(u"Dolg.lst"_s, QByteArray("Ivanov\r\n"));
    // The first name could be encoded, the second cannot. The list is refused as a whole before
    // the file is touched, so not even the first name arrives.
    const Status s = textfile::writeLinesAtomic(f.path(u"Dolg.lst"_s), {u"Petrov"_s, u"李"_s});
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    // The reason has to name the code page, so the user learns that the text is at fault and not
    // the disk.
    QVERIFY2(s.reason().contains(u"1251"_s), qPrintable(s.reason()));
    QCOMPARE(f.bytes(u"Dolg.lst"_s), QByteArray("Ivanov\r\n"));
}

void TestTextFile::appendAddsLinesOnly()
{
    Fixture f;
    // An old record without a final break: appending changes nothing that was there.
    f.writeBytes(u"Disks/a.dat"_s, QByteArray("CD\r\n01.02.2004\nIvanov\r\nБессрочно"));
    const QByteArray before = f.bytes(u"Disks/a.dat"_s);
    // Each empty string still writes its own CR LF, so three entries give 12 + 2 + 2 bytes. The
    // date follows the old last text directly, because no break is put in between.
    const Status s = textfile::appendLines(f.path(u"Disks/a.dat"_s), {u"05.02.2004"_s, QString(), QString()});
    QVERIFY(s.isOk());
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), before + "05.02.2004\r\n\r\n\r\n");
}

void TestTextFile::appendToMissingFileWritesNothing()
{
    Fixture f;
    const QString p = f.path(u"Disks/Нет.dat"_s);
    // Append differs from a rewrite here: it never creates the file, and the failure has a kind of
    // its own, so that callers can tell a missing record from a failed write.
    const Status s = textfile::appendLines(p, {u"01.01.2020"_s, u"Ivanov"_s, u"Бессрочно"_s});
    QCOMPARE(s.kind(), Status::Kind::RecordMissing);
    QCOMPARE(s.file(), p);
    QCOMPARE(s.message(), u"Запись диска не найдена: файл «"_s + p + u"» отсутствует."_s);
    QVERIFY(!f.exists(u"Disks/Нет.dat"_s));

    // The whole folder missing is the same case.
    Fixture bare(false);
    const Status s2 = textfile::appendLines(bare.path(u"Disks/x.dat"_s), {u"a"_s});
    QCOMPARE(s2.kind(), Status::Kind::RecordMissing);
    QVERIFY(!bare.exists(u"Disks"_s));
}

void TestTextFile::appendOfForeignTextWritesNothing()
{
    Fixture f;
    f.writeBytes(u"Disks/a.dat"_s, QByteArray("CD\r\n"));
    const Status s = textfile::appendLines(f.path(u"Disks/a.dat"_s), {u"01.01.2020"_s, u"🙂"_s, u"Бессрочно"_s});
    // The middle line alone is foreign, yet the date before it is not written either; a partial
    // entry would shift the lines of all later ones.
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), QByteArray("CD\r\n"));
}

void TestTextFile::shortWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("limit");
    // The new list fits the write buffer of a buffered save file: only a checked flush sees
    // that the disk is full.
    QTest::newRow("nothing can be written") << 0;
    QTest::newRow("a few bytes, then no more") << 100;
    // Here 8192 of the 15890 bytes fit, so the write fails after about half the list has been
    // accepted.
    QTest::newRow("cut at 8 KiB") << 8192;
}

void TestTextFile::shortWriteKeepsOldFile()
{
    QFETCH(int, limit);
    Fixture f;
    const QByteArray old("Old\r\nlist\r\n");
    f.writeBytes(u"Base.lst"_s, old);
    const QByteArray list = bigList();
    // Guards the table: the list must exceed the limit for the write to fail at all, and stay
    // below 16384 bytes to keep the buffered case.
    QVERIFY(list.size() > limit && list.size() < 16384);
    Status s;
    {
        // Braces are needed: with parentheses the line would declare a function taking a parameter
        // called limit, and no limit would be set.
        FileSizeLimit fileLimit{rlim_t(limit)};
        QVERIFY(fileLimit.ok());
        s = textfile::writeBytesAtomic(f.path(u"Base.lst"_s), list);
    }
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QVERIFY2(s.reason().contains(u"слишком велик"_s), qPrintable(s.reason()));
    QCOMPARE(f.bytes(u"Base.lst"_s), old);
    QCOMPARE(filesIn(f.root()), QStringList{u"Base.lst"_s});
}

void TestTextFile::longestNameCanBeRewritten()
{
    // Every name that can be created can be rewritten: the new copy is not named after it.
    Fixture f;
    // Both stems reach exactly 255 bytes with ".dat": 251 + 4, and 125 two-byte letters + 1 + 4. A
    // temporary named after the file plus a suffix would exceed the limit.
    for (const QString &stem : {QString(251, u'x'), QString(125, u'ё') + u"a"_s}) {
        const QString p = f.path(u"Disks/"_s + stem + u".dat"_s);
        QCOMPARE(QFile::encodeName(stem + u".dat"_s).size(), 255);
        QVERIFY(textfile::writeBytesAtomic(p, QByteArray("CD\r\n")).isOk());
        // The second write is the real case, as the name exists by now and its content has to be
        // replaced.
        const Status again = textfile::writeBytesAtomic(p, QByteArray("DVD\r\n"));
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        QCOMPARE(f.bytes(u"Disks/"_s + stem + u".dat"_s), QByteArray("DVD\r\n"));
    }
    // One file for each stem; more would mean that temporaries stayed behind.
    QCOMPARE(filesIn(f.path(u"Disks"_s)).size(), 2);
}

void TestTextFile::rewriteKeepsModeAndFollowsLinks()
{
    Fixture f;
    f.writeBytes(u"real.lst"_s, QByteArray("a\r\n"));
    // A mode unlike the usual default, so that a new copy put in place without taking over the old
    // mode would be noticed.
    QCOMPARE(::chmod(QFile::encodeName(f.path(u"real.lst"_s)).constData(), 0640), 0);
    QVERIFY(QFile::link(f.path(u"real.lst"_s), f.path(u"Type.lst"_s)));
    QVERIFY(textfile::writeBytesAtomic(f.path(u"Type.lst"_s), QByteArray("b\r\n")).isOk());
    // The link must stay a link and its target take the new bytes. Renaming a copy over the link
    // itself would leave real.lst with the old content.
    QVERIFY(QFileInfo(f.path(u"Type.lst"_s)).isSymLink());
    QCOMPARE(f.bytes(u"real.lst"_s), QByteArray("b\r\n"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(f.path(u"real.lst"_s)).constData(), &st), 0);
    // The mask removes the file type bits and leaves the permission, set-ID and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), 0640);
}

void TestTextFile::oddFilesNeverBlockNorFill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << u"fifo"_s << u"не обычный файл"_s;
    // A FIFO with no writer reads as ended at once, while one held open by a silent writer has no
    // end to reach, so both states need a row.
    QTest::newRow("FIFO with a writer") << u"fifo+writer"_s << u"не обычный файл"_s;
    // Reading the device to its end would never finish and would take ever more memory, so it must
    // be refused by its type before any content is read.
    QTest::newRow("link to an endless device") << u"zero"_s << u"не обычный файл"_s;
    QTest::newRow("folder") << u"folder"_s << u"папка"_s;
    QTest::newRow("loop of links") << u"loop"_s << u"круг"_s;
}

void TestTextFile::oddFilesNeverBlockNorFill()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Fixture f;
    const QString p = f.path(u"Disks/x.dat"_s);
    const QByteArray native = QFile::encodeName(p);
    int writer = -1;
    if (kind.startsWith(u"fifo"_s)) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        if (kind.endsWith(u"writer"_s))
            writer = ::open(native.constData(), O_RDWR | O_NONBLOCK); // never sends anything
    } else if (kind == u"zero"_s) {
        QVERIFY(QFile::link(u"/dev/zero"_s, p));
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(p));
    } else {
        QVERIFY(QFile::link(p, p));
    }

    QVERIFY2(finishesInChild([&] { return !textfile::readBytes(p); }), "the read blocked or did not fail");
    QVERIFY2(finishesInChild([&] { return !textfile::appendLines(p, {u"a"_s}).isOk(); }),
             "the append blocked or went through");
    const textfile::FileRead read = textfile::readFile(p);
    QVERIFY(read.failed());
    QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
    QVERIFY(read.bytes.isEmpty());
    QStringList lines;
    QVERIFY2(finishesInChild([&] { return textfile::readLinesInPieces(p, [](QString) {}).failed(); }),
             "the read in pieces blocked or did not fail");
    const textfile::FileRead inPieces = textfile::readLinesInPieces(p, [&](QString line) { lines.append(line); });
    QVERIFY(inPieces.failed());
    QCOMPARE(inPieces.reason, read.reason);

    // Read relative to the open folder, without a stat, it is refused for the same reason.
    const int folder = ::open(QFile::encodeName(f.path(u"Disks"_s)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    QVERIFY2(finishesInChild([&] { return textfile::readFileAt(folder, "x.dat").failed(); }),
             "the read at the folder blocked or did not fail");
    const textfile::FileRead at = textfile::readFileAt(folder, "x.dat");
    ::close(folder);
    QVERIFY(at.failed());
    QVERIFY2(at.reason.contains(reason), qPrintable(at.reason));
    QVERIFY(at.bytes.isEmpty());

    // A whole rewrite never puts a file in its place.
    const Status s = textfile::writeBytesAtomic(p, QByteArray("CD\r\n"));
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    const QFileInfo after(p);
    QCOMPARE(after.isSymLink(), kind == u"zero"_s || kind == u"loop"_s);
    QCOMPARE(after.isDir(), kind == u"folder"_s);
    QCOMPARE(filesIn(f.path(u"Disks"_s)).size(), kind == u"folder"_s ? 0 : 1);
    if (writer >= 0)
        ::close(writer);
}

// A file read relative to its folder gives what a read by its path gives, whatever its size
// against the one buffer the first reads fill.
void TestTextFile::readAtFolderGivesTheWholeFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("a record") << 300;
    // The three sizes around 16384 catch a read that takes a full buffer for the end of the file,
    // or loses the byte after it.
    QTest::newRow("a byte short of the buffer") << 16383;
    QTest::newRow("the buffer") << 16384;
    QTest::newRow("a byte past it") << 16385;
    // Six full buffers make 98304 bytes and leave 1697 for a last, partly filled one.
    QTest::newRow("many buffers") << 100001;
}

void TestTextFile::readAtFolderGivesTheWholeFile()
{
    QFETCH(int, size);
    Fixture f;
    QByteArray bytes(size, Qt::Uninitialized);
    // The alphabet does not divide the buffer evenly: 16384 leaves a remainder of 4 after 26, so a
    // buffer lost, repeated or out of place changes the letters that follow.
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    f.writeBytes(u"Disks/x.dat"_s, bytes);
    const int folder = ::open(QFile::encodeName(f.path(u"Disks"_s)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    const textfile::FileRead read = textfile::readFileAt(folder, "x.dat");
    // Both reads use the same descriptor, so it may be closed only after the second.
    const textfile::FileRead missing = textfile::readFileAt(folder, "y.dat");
    ::close(folder);
    QCOMPARE(read.outcome, textfile::FileRead::Outcome::Read);
    QCOMPARE(read.bytes, bytes);
    QVERIFY(!read.bytes.isNull()); // an empty file is empty data, not none
    QCOMPARE(missing.outcome, textfile::FileRead::Outcome::Missing);
}

void TestTextFile::missingAndUnreadableAreTold()
{
    Fixture f;
    // A missing file, a missing folder, a name too long to exist and a parent that is a file all
    // count as Missing. Writing to such a parent or name is a failure instead, as rewriteFailures
    // shows.
    QCOMPARE(textfile::readFile(f.path(u"none.lst"_s)).outcome, textfile::FileRead::Outcome::Missing);
    QCOMPARE(textfile::readFile(f.path(u"none/x.lst"_s)).outcome, textfile::FileRead::Outcome::Missing);
    QCOMPARE(textfile::readFile(f.path(QString(300, u'x'))).outcome, textfile::FileRead::Outcome::Missing);
    f.writeBytes(u"Base.lst"_s, QByteArray("a\r\n"));
    QCOMPARE(textfile::readFile(f.path(u"Base.lst/x"_s)).outcome, textfile::FileRead::Outcome::Missing);
    const textfile::FileRead read = textfile::readFile(f.path(u"Base.lst"_s));
    QVERIFY(read.isRead());
    QCOMPARE(read.bytes, QByteArray("a\r\n"));
}

void TestTextFile::appendCutBackOnShortWrite_data()
{
    QTest::addColumn<int>("room");
    QTest::newRow("no room at all") << 0;
    // The room is added to the present size. With 5 bytes only "06.02" of the new date fits, and
    // that fragment must be gone afterwards.
    QTest::newRow("room for a few bytes") << 5;
    QTest::newRow("room for all but the last break") << 25;
}

void TestTextFile::appendCutBackOnShortWrite()
{
    QFETCH(int, room);
    Fixture f;
    // 4 + 12 + 8 + 11 = 35 bytes: one type line, then one entry of three lines. The limits are
    // therefore 35, 40 and 60 bytes, each below the 67 that the full append needs.
    const QByteArray before("CD\r\n01.02.2004\r\nIvanov\r\n\xC1\xE5\xF1\xF1\xF0\xEE\xF7\xED\xEE\r\n");
    f.writeBytes(u"Disks/a.dat"_s, before);
    const QString p = f.path(u"Disks/a.dat"_s);
    const QStringList takeBack{u"05.02.2004"_s, QString(), QString()}; // 16 bytes
    const QStringList give{u"06.02.2004"_s, u"Petrov"_s, u"07.02.2004"_s}; // 32 bytes
    Status s;
    {
        FileSizeLimit limit(rlim_t(before.size() + room));
        QVERIFY(limit.ok());
        s = textfile::appendLines(p, give);
    }
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QVERIFY2(s.reason().contains(u"слишком велик"_s), qPrintable(s.reason()));
    // Cut back to the exact old size; a leftover piece would become part of the next entry's first
    // line.
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), before);
    // The next append lands where the failed one would have: the entries stay in threes.
    QVERIFY(textfile::appendLines(p, takeBack).isOk());
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), before + "05.02.2004\r\n\r\n\r\n");
}

void TestTextFile::quotedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << u"12.13.2026"_s << u"12.13.2026"_s;
    QTest::newRow("at the limit") << QString(100, u'д') << QString(100, u'д');
    // The limit is 100 UTF-16 units of text, and the ellipsis comes on top of them, so a shortened
    // text has 101.
    QTest::newRow("over") << QString(101, u'д') << QString(100, u'д') + u"…"_s;
    QTest::newRow("a mebibyte") << QString(1 << 20, u'x') << QString(100, u'x') + u"…"_s;
    // Each emoji takes two units, so the first one fills places 100 and 101. A cut at 100 would
    // leave half of it; the text ends at 99 instead.
    QTest::newRow("never half a character")
        << QString(99, u'x') + u"😀😀"_s << QString(99, u'x') + u"…"_s;
}

void TestTextFile::quotedTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(textfile::quoted(text), expected);
}

void TestTextFile::statusMessages_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("ok") << Status::ok() << QString();
    QTest::newRow("write failed")
        << Status::failed(Status::Kind::WriteFailed, u"Disks/Игра.dat"_s, u"на диске нет места"_s)
        << u"Не удалось записать файл «Disks/Игра.dat»: на диске нет места."_s;
    // With no reason the colon goes as well, and the sentence closes with a full stop.
    QTest::newRow("write failed, no reason")
        << Status::failed(Status::Kind::WriteFailed, u"Base.lst"_s, QString())
        << u"Не удалось записать файл «Base.lst»."_s;
    // The reason passed in does not appear, because the kind already says what happened.
    QTest::newRow("record missing")
        << Status::failed(Status::Kind::RecordMissing, u"Disks/Игра.dat"_s, u"нет такого файла или папки"_s)
        << u"Запись диска не найдена: файл «Disks/Игра.dat» отсутствует."_s;
    QTest::newRow("not readable")
        << Status::failed(Status::Kind::NotReadable, u"KV.cfg"_s, u"нет прав доступа"_s)
        << u"Не удалось прочитать файл «KV.cfg»: нет прав доступа."_s;
    QTest::newRow("not overwritten")
        << Status::failed(Status::Kind::NotOverwritten, u"Base.lst"_s, u"ошибка ввода-вывода"_s)
        << u"Не удалось прочитать файл «Base.lst»: ошибка ввода-вывода. Файл оставлен как есть, "
           "изменения в него не записаны."_s;
}

void TestTextFile::statusMessages()
{
    QFETCH(Status, status);
    QFETCH(QString, message);
    QCOMPARE(status.message(), message);
    // An empty message and success go together, so a caller may use either one as the test.
    QCOMPARE(status.isOk(), message.isEmpty());
    QCOMPARE(bool(status), status.isOk());
}

void TestTextFile::reReadListSharesUnchangedLines_data()
{
    QTest::addColumn<QStringList>("previous");
    QTest::addColumn<QStringList>("fresh");
    // One flag for each line of fresh, in its order; both lists must have the same length.
    QTest::addColumn<QList<bool>>("kept"); // line that is the previous string
    const QStringList abcd{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("unchanged") << abcd << abcd << QList<bool>{true, true, true, true};
    // The lines after the gap have moved up by one and are still expected to be shared, so
    // comparing equal positions alone is not enough.
    QTest::newRow("one removed") << abcd << QStringList{u"a"_s, u"c"_s, u"d"_s} << QList<bool>{true, true, true};
    QTest::newRow("one added") << abcd << QStringList{u"a"_s, u"b"_s, u"x"_s, u"c"_s, u"d"_s}
                               << QList<bool>{true, true, false, true, true};
    QTest::newRow("one renamed") << abcd << QStringList{u"a"_s, u"B"_s, u"c"_s, u"d"_s}
                                 << QList<bool>{true, false, true, true};
    QTest::newRow("appended") << abcd << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
                              << QList<bool>{true, true, true, true, false};
    QTest::newRow("all new") << abcd << QStringList{u"w"_s, u"x"_s} << QList<bool>{false, false};
    QTest::newRow("was empty") << QStringList{} << QStringList{u"a"_s} << QList<bool>{false};
    QTest::newRow("now empty") << abcd << QStringList{} << QList<bool>{};
    QTest::newRow("last removed") << abcd << QStringList{u"a"_s, u"b"_s, u"c"_s} << QList<bool>{true, true, true};
    QTest::newRow("first changed") << abcd << QStringList{u"x"_s, u"b"_s, u"c"_s, u"d"_s}
                                   << QList<bool>{false, true, true, true};
}

void TestTextFile::reReadListSharesUnchangedLines()
{
    QFETCH(QStringList, previous);
    QFETCH(QStringList, fresh);
    QFETCH(QList<bool>, kept);
    // The second argument offers the strings of the earlier read for reuse; the content still
    // comes from the bytes alone.
    const QStringList reloaded = textfile::parseLines(Fixture::crlf(fresh), previous);
    QCOMPARE(reloaded, fresh); // the lines themselves are those of the file
    // Nothing changed: the list read back is the previous one itself, no second array.
    QCOMPARE(reloaded.constData() == previous.constData(), !previous.isEmpty() && fresh == previous);
    for (qsizetype i = 0; i < reloaded.size(); ++i) {
        // Qt strings share their buffer when copied, so an equal address proves reuse. Equal text
        // would not, since a freshly decoded line compares equal too.
        const bool shares = std::any_of(previous.cbegin(), previous.cend(), [&](const QString &p) {
            return p.constData() == reloaded.at(i).constData();
        });
        QVERIFY2(shares == kept.at(i), qPrintable(reloaded.at(i)));
    }
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

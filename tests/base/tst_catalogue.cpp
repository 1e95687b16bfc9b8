// The data folder as the commands see it: lists, records, information files, rename, delete.
#include "base/Catalogue.h"
#include "stringlib/Cp1251.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Encodes expected file contents to code page 1251. Text that does not fit ends the whole run
// through qFatal, so a slip in the test data cannot pass for a fault in Catalogue. The constants
// below call it during static initialisation, before main starts.
QByteArray cp(const QString &text)
{
    const std::optional<QByteArray> bytes = cp1251::encode(text);
    if (!bytes)
        qFatal("test text outside code page 1251");
    return *bytes;
}

// Hidden entries are listed too, so a dot-named temporary file left in the folder makes a
// comparison fail. Sorting by name makes the order predictable. A folder that does not exist also
// gives an empty list, so an empty result alone does not prove that the folder is there.
QStringList entriesOf(const Fixture &f, const QString &folder)
{
    return QDir(f.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
}

// Someone else's disk: the marker line, the owner, the type, then three empty lines that stand for
// a blank lending entry.
const QByteArray kRecordC = cp(u"Чужой\r\nPetrov\r\nDVD\r\n\r\n\r\n\r\n"_s);
// An own disk that is out: the type line, then one entry of three lines for date, debtor and term.
// The last line is the text of kOpenEnded, which appendEntry relies on below.
const QByteArray kLent = cp(u"CD\r\n01.02.2004\r\nIvanov\r\nБессрочно\r\n"_s);

} // namespace

// Each test builds its own Fixture and a Catalogue on its root, so no state passes from one test
// to the next and they can run singly or in any order.
class TestCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listSpellingsReachOneFile();
    void listFormat();
    // Qt Test calls a slot ending in _data before its namesake and then runs the namesake once for
    // each row it added.
    void recordFoundWhateverItsCase_data();
    void recordFoundWhateverItsCase();
    void missingRecordReadsAsOwnDisk();
    void createRecords();
    void createWithoutDisksFolderIsReported();
    void appendEntry();
    void appendToMissingRecordWritesNothing();
    void foreignTextIsNeverWritten();
    void undefinedByteSurvivesRewrite();

    void renameMovesRecordAndInformation();
    void renameWithoutInformation();
    void renameOnlyLetterCase();
    void renameOnlyLetterCaseOfOneFileUnderTwoNames();
    void renameOntoAnotherSpelling();
    void renameUndoesHalfAMove();
    void renameWithoutRecord();

    void deleteDiskFiles();
    void deleteFailureIsReported();

    void ensureDisksFolder();
    void ensureDisksFolderFailure();

    void information();
    void informationWrite_data();
    void informationWrite();
    void informationRefusesForeignText();
    void informationWithoutDisksFolder();
};

void TestCatalogue::listSpellingsReachOneFile()
{
    Fixture f;
    Catalogue c(f.root());
    QVERIFY(c.writeList(u"Base.lst"_s, {u"Игра"_s}).isOk());
    QCOMPARE(c.loadList(u"base.lst"_s).value_or(QStringList()), QStringList{u"Игра"_s});
    QVERIFY(c.writeList(u"base.lst"_s, {u"Игра"_s, u"Фильм"_s}).isOk());
    // The second write asked for base.lst, yet the file keeps its first spelling. On a file system
    // that tells case apart, a careless write would show here as a third entry.
    QCOMPARE(entriesOf(f, QString()), (QStringList{u"Base.lst"_s, u"Disks"_s}));
    QCOMPARE(f.bytes(u"Base.lst"_s), cp(u"Игра\r\nФильм\r\n"_s));

    f.writeBytes(u"Kvh.lst"_s, QByteArray("Petrov\r\n"));
    QCOMPARE(c.readListOrEmpty(kOwnerList), QStringList{u"Petrov"_s});
    // path() answers with the spelling found on disk, not the one asked for.
    QCOMPARE(c.path(u"KVH.lst"_s), f.path(u"Kvh.lst"_s));
}

void TestCatalogue::listFormat()
{
    Fixture f;
    Catalogue c(f.root());
    QVERIFY(!c.loadList(kTypeList)); // missing: nothing, and no file made
    QVERIFY(!f.exists(kTypeList));
    QCOMPARE(c.readListOrEmpty(kTypeList), QStringList());

    // Last line without CR LF is an entry; an empty line is an entry; rewriting adds the CR LF.
    f.writeBytes(kBaseList, QByteArray("one\r\n\r\ntwo\nthree"));
    const QStringList names = c.loadList(u"BASE.LST"_s).value_or(QStringList());
    // A lone LF ends a line just as CR LF does, so the 16 bytes above give four entries, the
    // second of them empty.
    QCOMPARE(names, (QStringList{u"one"_s, QString(), u"two"_s, u"three"_s}));
    QVERIFY(c.writeList(kBaseList, names).isOk());
    QCOMPARE(f.bytes(kBaseList), QByteArray("one\r\n\r\ntwo\r\nthree\r\n"));
    // An empty list entry is still a disk name; its record is the file with nothing before the
    // extension.
    QCOMPARE(c.recordPath(names.at(1)), f.path(u"Disks/.dat"_s));

    QVERIFY(c.writeList(kBaseList, {}).isOk());
    QVERIFY(f.exists(kBaseList));
    QCOMPARE(f.bytes(kBaseList), QByteArray());
    // The fallback holds an entry on purpose: if loading failed, the result would be "x" and the
    // comparison would fail. That separates an empty file, which loads as an empty list, from a
    // missing one.
    QCOMPARE(c.loadList(kBaseList).value_or(QStringList{u"x"_s}), QStringList());
}

// The rows vary the case of the disk name, the folder and the extension, in Latin and Cyrillic, so
// matching that folds ASCII letters alone does not pass.
void TestCatalogue::recordFoundWhateverItsCase_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("ABC.dat for abc") << u"Disks/ABC.dat"_s << u"abc"_s;
    QTest::newRow("Ёлка.dat for ёлка") << u"Disks/Ёлка.dat"_s << u"ёлка"_s;
    QTest::newRow("disks folder") << u"disks/Игра.dat"_s << u"Игра"_s;
    QTest::newRow("all of it") << u"DISKS/Игра.DAT"_s << u"иГРА"_s;
}

void TestCatalogue::recordFoundWhateverItsCase()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    // Made without the Disks folder, because the row brings its own spelling and a second folder
    // beside it would make the lookup ambiguous.
    Fixture f(false);
    f.writeBytes(file, kLent);
    Catalogue c(f.root());
    QCOMPARE(c.recordPath(name), f.path(file));
    QVERIFY(c.recordExists(name));
    QCOMPARE(c.readRecord(name).current().debtor, u"Ivanov"_s);
    QCOMPARE(c.readRecordState(name).current.debtor, u"Ivanov"_s);
    QCOMPARE(c.readRecordLines(name).value_or(QStringList()).size(), 4);

    // Appending and rewriting reach the same file instead of making a second one.
    QVERIFY(c.appendEntry(name, LendingEntry{u"05.02.2004"_s, QString(), QString()}).isOk());
    // The last entry decides the state. The one just appended has a date but no debtor, which
    // means the disk is back, although the earlier entry still names Ivanov.
    QVERIFY(!c.readRecordState(name).isLent());
    QVERIFY(c.createOwnRecord(name, u"DVD"_s).isOk());
    QCOMPARE(f.bytes(file), QByteArray("DVD\r\n"));
    // The part before the slash is the folder as the row spells it. One entry in it means no
    // second record and no temporary file.
    QCOMPARE(entriesOf(f, file.section(u'/', 0, 0)).size(), 1);
}

void TestCatalogue::missingRecordReadsAsOwnDisk()
{
    Fixture f;
    Catalogue c(f.root());
    // A missing record reads as a default own disk with no type and no entries, not as an error. A
    // caller that needs to tell the two apart uses recordExists or readRecordLines, which returns
    // no value here.
    const DiskRecord r = c.readRecord(u"Нет"_s);
    QVERIFY(!r.others);
    QVERIFY(r.type.isEmpty());
    QVERIFY(r.entries.isEmpty());
    const RecordState s = c.readRecordState(u"Нет"_s);
    QVERIFY(!s.others && s.type.isEmpty() && !s.isLent());
    QVERIFY(!c.recordExists(u"Нет"_s));
    QVERIFY(!c.readRecordLines(u"Нет"_s));
    // A folder under the record's name is not a record either.
    QVERIFY(QDir(f.root()).mkpath(u"Disks/Папка.dat"_s));
    QVERIFY(!c.recordExists(u"Папка"_s));
    QVERIFY(!c.readRecordState(u"Папка"_s).isLent());
}

void TestCatalogue::createRecords()
{
    Fixture f;
    Catalogue c(f.root());
    QVERIFY(c.createOwnRecord(u"Игра"_s, u"CD"_s).isOk());
    QCOMPARE(f.bytes(u"Disks/Игра.dat"_s), QByteArray("CD\r\n"));
    QVERIFY(c.createOthersRecord(u"Фильм"_s, u"Petrov"_s, u"DVD"_s).isOk());
    QCOMPARE(f.bytes(u"Disks/Фильм.dat"_s), kRecordC);
    // Create overwrites.
    f.writeBytes(u"Disks/Old.dat"_s, kLent);
    QVERIFY(c.createOwnRecord(u"Old"_s, QString()).isOk());
    // An empty type still takes its line, so the record is one CR LF and not an empty file. The
    // old entries are gone.
    QCOMPARE(f.bytes(u"Disks/Old.dat"_s), QByteArray("\r\n"));
    // The file name is the disk name in UTF-8.
    QVERIFY(QFile::exists(QString::fromUtf8("%1/Disks/\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0.dat").arg(f.root())));
}

void TestCatalogue::createWithoutDisksFolderIsReported()
{
    Fixture f(false);
    Catalogue c(f.root());
    const Status s = c.createOwnRecord(u"Игра"_s, u"CD"_s);
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(s.file(), u"Disks/Игра.dat"_s);
    QCOMPARE(s.message(), u"Не удалось записать файл «Disks/Игра.dat»: нет такого файла или папки."_s);
    // The failed write neither creates the folder nor leaves a temporary file in the root.
    QCOMPARE(entriesOf(f, QString()), QStringList());
}

void TestCatalogue::appendEntry()
{
    Fixture f;
    f.writeBytes(u"Disks/Игра.dat"_s, QByteArray("CD\r\n"));
    Catalogue c(f.root());
    QVERIFY(c.appendEntry(u"Игра"_s, LendingEntry{u"01.02.2004"_s, u"Ivanov"_s, kOpenEnded}).isOk());
    QCOMPARE(f.bytes(u"Disks/Игра.dat"_s), kLent);
    QVERIFY(c.appendEntry(u"Игра"_s, LendingEntry{u"05.02.2004"_s, QString(), QString()}).isOk());
    // Appending keeps the earlier bytes and adds exactly three lines, even when debtor and term
    // are empty. Readers count on that fixed size to split entries: 1 type line plus 2 times 3
    // gives two entries.
    QCOMPARE(f.bytes(u"Disks/Игра.dat"_s), kLent + "05.02.2004\r\n\r\n\r\n");
    QCOMPARE(c.readRecord(u"Игра"_s).entries.size(), 2);
}

void TestCatalogue::appendToMissingRecordWritesNothing()
{
    Fixture f;
    Catalogue c(f.root());
    const Status s = c.appendEntry(u"Нет"_s, LendingEntry{u"01.02.2004"_s, u"Ivanov"_s, kOpenEnded});
    // Appending needs an existing record, unlike the create calls, and the separate kind lets a
    // caller tell this from a failed write.
    QCOMPARE(s.kind(), Status::Kind::RecordMissing);
    QCOMPARE(s.message(), u"Запись диска не найдена: файл «Disks/Нет.dat» отсутствует."_s);
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList());
}

void TestCatalogue::foreignTextIsNeverWritten()
{
    Fixture f;
    f.writeBytes(u"Disks/Игра.dat"_s, QByteArray("CD\r\n"));
    f.writeBytes(kDebtorList, QByteArray("Ivanov\r\n"));
    Catalogue c(f.root());
    // The list is built in full before the loop body runs, so all four writes have been tried by
    // the time the first status is checked. Each has at least one character that code page 1251
    // lacks.
    for (const Status &s : {c.writeRecordLines(u"Игра"_s, {u"CD 😀"_s}),
                            c.appendEntry(u"Игра"_s, LendingEntry{u"1"_s, u"王"_s, kOpenEnded}),
                            c.writeList(kDebtorList, {u"Ivanov"_s, u"Ἀθῆναι"_s}),
                            c.createOthersRecord(u"Новый"_s, u"😀"_s, u"CD"_s)}) {
        QCOMPARE(s.kind(), Status::Kind::WriteFailed);
        QVERIFY2(s.reason().contains(u"1251"_s), qPrintable(s.message()));
    }
    QCOMPARE(f.bytes(u"Disks/Игра.dat"_s), QByteArray("CD\r\n"));
    QCOMPARE(f.bytes(kDebtorList), QByteArray("Ivanov\r\n"));
    QVERIFY(!f.exists(u"Disks/Новый.dat"_s));
    const QByteArray all = f.bytes(u"Disks/Игра.dat"_s) + f.bytes(kDebtorList);
    QVERIFY(!all.contains('\x1A') && !all.contains('?'));
}

void TestCatalogue::undefinedByteSurvivesRewrite()
{
    Fixture f;
    // Code page 1251 assigns no character to byte 0x98. Reading must still map it to something
    // that writing turns back into the same byte, or rewriting a record would damage a name in it.
    const QByteArray bytes("CD\r\n01.02.2004\r\nIv\x98nov\r\n\xC1\xE5\xF1\xF1\xF0\xEE\xF7\xED\xEE\r\n");
    f.writeBytes(u"Disks/a.dat"_s, bytes);
    Catalogue c(f.root());
    const QStringList lines = c.readRecordLines(u"a"_s).value_or(QStringList());
    QVERIFY(c.writeRecordLines(u"a"_s, lines).isOk());
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), bytes);
}

void TestCatalogue::renameMovesRecordAndInformation()
{
    Fixture f;
    f.writeBytes(u"Disks/Альбом.dat"_s, kLent);
    f.writeBytes(u"Disks/Альбом.ext"_s, cp(u"трек 1\r\nтрек 2"_s));
    Catalogue c(f.root());
    QVERIFY(c.renameDisk(u"Альбом"_s, u"Альбом 2"_s).isOk());
    // Both files move together, and the information file keeps its missing final line break
    // because its content is not rewritten.
    QCOMPARE(entriesOf(f, u"Disks"_s), (QStringList{u"Альбом 2.dat"_s, u"Альбом 2.ext"_s}));
    QCOMPARE(f.bytes(u"Disks/Альбом 2.dat"_s), kLent);
    QCOMPARE(f.bytes(u"Disks/Альбом 2.ext"_s), cp(u"трек 1\r\nтрек 2"_s));
}

void TestCatalogue::renameWithoutInformation()
{
    Fixture f;
    f.writeBytes(u"disks/a.dat"_s, kLent);
    // The fixture made Disks and the line above added disks. Removing the first leaves one folder,
    // in lower case, for the lookup to find.
    QVERIFY(QDir(f.path(u"Disks"_s)).removeRecursively());
    Catalogue c(f.root());
    QVERIFY(c.renameDisk(u"A"_s, u"b"_s).isOk());
    QCOMPARE(entriesOf(f, QString()), QStringList{u"disks"_s}); // stays in the folder as spelled
    QCOMPARE(entriesOf(f, u"disks"_s), QStringList{u"b.dat"_s});
    QCOMPARE(f.bytes(u"disks/b.dat"_s), kLent);
}

void TestCatalogue::renameOnlyLetterCase()
{
    Fixture f;
    f.writeBytes(u"Disks/abc.dat"_s, kLent);
    f.writeBytes(u"Disks/abc.ext"_s, QByteArray("info"));
    Catalogue c(f.root());
    QVERIFY(c.renameDisk(u"abc"_s, u"ABC"_s).isOk());
    // Looked up without regard to case, the new name matches the old file itself. The rename still
    // has to change the spelling of both files and must not remove the source as if it were a
    // stray target.
    QCOMPARE(entriesOf(f, u"Disks"_s), (QStringList{u"ABC.dat"_s, u"ABC.ext"_s}));
    QCOMPARE(f.bytes(u"Disks/ABC.dat"_s), kLent);
    QCOMPARE(f.bytes(u"Disks/ABC.ext"_s), QByteArray("info"));
    QVERIFY(c.renameDisk(u"ABC"_s, u"ABC"_s).isOk()); // no change at all
    QCOMPARE(f.bytes(u"Disks/ABC.dat"_s), kLent);
    QVERIFY(c.renameDisk(u"abc"_s, u"Abc"_s).isOk()); // old name in yet another case
    QCOMPARE(entriesOf(f, u"Disks"_s), (QStringList{u"Abc.dat"_s, u"Abc.ext"_s}));
    QCOMPARE(f.bytes(u"Disks/Abc.dat"_s), kLent);
}

void TestCatalogue::renameOnlyLetterCaseOfOneFileUnderTwoNames()
{
    // Two names for one file, as a case-blind file system shows it: rename(2) alone would
    // leave both, or on such a system keep the old spelling.
    Fixture f;
    f.writeBytes(u"Disks/abc.dat"_s, kLent);
    // A hard link gives one file two directory entries. On a file system that itself ignores case
    // the second name already exists, so link fails and the test stops here.
    QCOMPARE(::link(QFile::encodeName(f.path(u"Disks/abc.dat"_s)).constData(),
                    QFile::encodeName(f.path(u"Disks/ABC.dat"_s)).constData()),
             0);
    Catalogue c(f.root());
    QVERIFY(c.renameDisk(u"abc"_s, u"ABC"_s).isOk());
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"ABC.dat"_s});
    QCOMPARE(f.bytes(u"Disks/ABC.dat"_s), kLent);
}

void TestCatalogue::renameOntoAnotherSpelling()
{
    // A stray file of the new name in another case is replaced, not joined by a second spelling.
    Fixture f;
    f.writeBytes(u"Disks/x.dat"_s, kLent);
    f.writeBytes(u"Disks/y.dat"_s, QByteArray("stray\r\n"));
    Catalogue c(f.root());
    QVERIFY(c.renameDisk(u"x"_s, u"Y"_s).isOk());
    // The replaced file's spelling wins: the request said Y and the result is y.dat. A change of
    // case alone, as tested above, takes the new spelling instead.
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"y.dat"_s});
    QCOMPARE(f.bytes(u"Disks/y.dat"_s), kLent);
    QCOMPARE(c.readRecordState(u"Y"_s).current.debtor, u"Ivanov"_s);
}

void TestCatalogue::renameUndoesHalfAMove()
{
    Fixture f;
    f.writeBytes(u"Disks/old.dat"_s, kLent);
    f.writeBytes(u"Disks/old.ext"_s, QByteArray("info"));
    f.writeBytes(u"Disks/new.ext/blocker"_s, QByteArray()); // a folder in the way of the .ext
    Catalogue c(f.root());
    const Status s = c.renameDisk(u"old"_s, u"new"_s);
    // A file cannot be renamed onto a folder, so the information file stays put and the whole
    // rename fails. The status names the file that could not move, not its target.
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(s.file(), u"Disks/old.ext"_s);
    // The reason after the colon comes from the system's error, so just the fixed beginning is
    // compared.
    QVERIFY2(s.message().startsWith(u"Не удалось записать файл «Disks/old.ext»: "_s), qPrintable(s.message()));
    QCOMPARE(f.bytes(u"Disks/old.dat"_s), kLent);
    QCOMPARE(f.bytes(u"Disks/old.ext"_s), QByteArray("info"));
    // The record is back under its old name alone; otherwise record and information would belong
    // to two different disks.
    QVERIFY(!f.exists(u"Disks/new.dat"_s));
}

void TestCatalogue::renameWithoutRecord()
{
    Fixture f;
    f.writeBytes(u"Disks/old.ext"_s, QByteArray("info"));
    Catalogue c(f.root());
    // A missing record does not stop the rename: the information file moves by itself.
    QVERIFY(c.renameDisk(u"old"_s, u"new"_s).isOk());
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"new.ext"_s});
    QVERIFY(c.renameDisk(u"none"_s, u"other"_s).isOk()); // nothing at all to move
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"new.ext"_s});
}

void TestCatalogue::deleteDiskFiles()
{
    Fixture f;
    f.writeBytes(u"Disks/ABC.dat"_s, kLent);
    f.writeBytes(u"Disks/ABC.ext"_s, QByteArray("info"));
    f.writeBytes(u"Disks/keep.dat"_s, kLent);
    f.writeBytes(u"Disks/only.dat"_s, kLent);
    Catalogue c(f.root());
    QVERIFY(c.deleteDiskFiles(u"abc"_s).isOk());
    QVERIFY(c.deleteDiskFiles(u"only"_s).isOk()); // no information file
    QVERIFY(c.deleteDiskFiles(u"never"_s).isOk()); // nothing at all
    // The listing includes hidden files, so this also shows that nothing set aside during the
    // deletions remains.
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"keep.dat"_s});
}

void TestCatalogue::deleteFailureIsReported()
{
    Fixture f;
    // Writing a file inside x.ext makes x.ext a folder, one that is not empty.
    f.writeBytes(u"Disks/x.ext/inside"_s, QByteArray()); // cannot be unlinked
    Catalogue c(f.root());
    f.writeBytes(u"Disks/x.dat"_s, kLent);
    const Status s = c.deleteDiskFiles(u"x"_s);
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(s.file(), u"Disks/x.ext"_s);
    // The disk is left whole: its record is still there, and nothing set aside lingers.
    QCOMPARE(f.bytes(u"Disks/x.dat"_s), kLent);
    QCOMPARE(entriesOf(f, u"Disks"_s), (QStringList{u"x.dat"_s, u"x.ext"_s}));
}

void TestCatalogue::ensureDisksFolder()
{
    Fixture bare(false);
    Catalogue c(bare.root());
    QVERIFY(c.ensureDisksFolder().isOk());
    QVERIFY(QFileInfo(bare.path(u"Disks"_s)).isDir());
    QVERIFY(c.ensureDisksFolder().isOk()); // already there
    QVERIFY(c.createOwnRecord(u"x"_s, u"CD"_s).isOk());

    Fixture lower(false);
    QVERIFY(QDir(lower.root()).mkdir(u"disks"_s));
    Catalogue c2(lower.root());
    QVERIFY(c2.ensureDisksFolder().isOk());
    // An existing folder in another case is accepted. Making Disks beside it would split the
    // records between two folders.
    QCOMPARE(entriesOf(lower, QString()), QStringList{u"disks"_s});
}

void TestCatalogue::ensureDisksFolderFailure()
{
    Fixture f(false);
    f.writeBytes(u"DISKS"_s, QByteArray("a file"));
    Catalogue c(f.root());
    const Status s = c.ensureDisksFolder();
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    // The plain file occupies the folder's name in another case, and the status reports it as
    // spelled on disk.
    QCOMPARE(s.file(), u"DISKS"_s);

    // A missing root is reported as a failure too.
    Catalogue gone(f.path(u"no/such/root"_s));
    QCOMPARE(gone.ensureDisksFolder().kind(), Status::Kind::WriteFailed);
}

void TestCatalogue::information()
{
    Fixture f;
    Catalogue c(f.root());
    QCOMPARE(c.readInformation(u"Нет"_s), QString());
    QCOMPARE(c.readInformationLines(u"Нет"_s), QStringList());

    f.writeBytes(u"Disks/Ёлка.ext"_s, cp(u"трек 1\r\nтрек 2\nlast"_s));
    // Line breaks come back as a bare LF, and the last line gains none.
    QCOMPARE(c.readInformation(u"ёлка"_s), u"трек 1\nтрек 2\nlast"_s);
    QCOMPARE(c.readInformationLines(u"ёлка"_s), (QStringList{u"трек 1"_s, u"трек 2"_s, u"last"_s}));

    f.writeBytes(u"Disks/b.ext"_s, QByteArray("a\r\n\r\nb\r\n\x1A" "junk"));
    // Byte 0x1A ends the text: what precedes it is kept, the rest is dropped.
    QCOMPARE(c.readInformation(u"b"_s), u"a\n\nb\n"_s);
    // The final break closes the line "b" and does not start a fourth, empty one, while the empty
    // line in the middle counts.
    QCOMPARE(c.readInformationLines(u"b"_s), (QStringList{u"a"_s, QString(), u"b"_s}));
}

void TestCatalogue::informationWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no final break") << u"a\nb"_s << QByteArray("a\r\nb");
    // Information keeps the final break exactly as given, unlike writeList, which ends the last
    // entry with CR LF in any case.
    QTest::newRow("final break kept") << u"a\nb\n"_s << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty text, empty file") << QString() << QByteArray();
    QTest::newRow("empty lines") << u"\n\na"_s << QByteArray("\r\n\r\na");
    // The existing CR must not be doubled, which a plain replacement of LF by CR LF would do.
    QTest::newRow("already CR LF") << u"a\r\nb"_s << QByteArray("a\r\nb");
    QTest::newRow("Cyrillic") << u"Ёлка №1\nдиск"_s << cp(u"Ёлка №1\r\nдиск"_s);
}

void TestCatalogue::informationWrite()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    Fixture f;
    // Longer than the rows' results, so a write that failed to shorten the file would leave a tail
    // of old text.
    f.writeBytes(u"Disks/d.ext"_s, QByteArray("old content that is longer\r\n"));
    Catalogue c(f.root());
    QVERIFY(c.writeInformation(u"D"_s, text).isOk()); // reaches d.ext whatever the case
    QCOMPARE(f.bytes(u"Disks/d.ext"_s), bytes);
    QCOMPARE(entriesOf(f, u"Disks"_s), QStringList{u"d.ext"_s});
    QString plain = text;
    // Reading yields bare LF, so the row given with CR LF is brought to that form before
    // comparing.
    plain.replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(c.readInformation(u"d"_s), plain); // reopening shows it unchanged
}

void TestCatalogue::informationRefusesForeignText()
{
    Fixture f;
    f.writeBytes(u"Disks/d.ext"_s, QByteArray("old"));
    Catalogue c(f.root());
    const Status s = c.writeInformation(u"d"_s, u"новое 😀\nещё"_s);
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(s.file(), u"Disks/d.ext"_s);
    QVERIFY2(s.reason().contains(u"1251"_s), qPrintable(s.reason()));
    // One character that does not fit refuses the whole text, including the second line that could
    // be encoded, and the old content stays.
    QCOMPARE(f.bytes(u"Disks/d.ext"_s), QByteArray("old"));
    QVERIFY(!c.writeInformation(u"new"_s, u"中"_s).isOk());
    QVERIFY(!f.exists(u"Disks/new.ext"_s));
}

void TestCatalogue::informationWithoutDisksFolder()
{
    Fixture f(false);
    Catalogue c(f.root());
    // The empty disk name is accepted, so the path is Disks/.ext and the failure comes from the
    // missing folder.
    const Status s = c.writeInformation(QString(), u"text"_s);
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(s.message(), u"Не удалось записать файл «Disks/.ext»: нет такого файла или папки."_s);
    QCOMPARE(entriesOf(f, QString()), QStringList());
}

// Supplies a main with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

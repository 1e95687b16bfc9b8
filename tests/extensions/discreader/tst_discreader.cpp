/*
 * Makes disc images, folders and small catalogues in temporary directories and checks what the
 * disc reader does with them. readImage and readFolder turn a source into a listing, formatBlock
 * turns a listing into text lines, and replaceBlock and writeBlock put such lines into a disk's
 * .ext file; the last tests run the built program as a separate process over the same steps. Most
 * expectations rest on one small tree, which initTestCase writes and kSmallTree describes. The
 * images share the working directory, so tests keep their file names apart, and rows of one test
 * may reuse what an earlier row made.
 */
#include "base/Catalogue.h"
#include "extensions/discreader/DiscListing.h"
#include "extensions/discreader/ListingBlock.h"
#include "stringlib/Cp1251.h"
#include "tests/extensions/discreader/DiscImages.h"
#include "tests/support/FaultKit.h"
#include "tests/support/Fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace discreader;

namespace {

// The listing as its lines read: "folder/" and "file  size".
QStringList shown(const DiscListing &listing)
{
    // The order of the entries is kept, so comparing the result with kSmallTree checks the sorting
    // as well as the names. A folder's line carries no size.
    QStringList lines;
    for (const DiscEntry &e : listing.entries)
        lines << (e.folder ? e.path + u'/' : e.path + QStringLiteral("  ") + QString::number(e.size));
    return lines;
}

// A small disc: Cyrillic names, letters of both cases, a folder of its own.
void putSmallTree(const QString &root)
{
    // The five sizes differ (3, 2, 1, 5 and 7 bytes), so a size given to the wrong file shows.
    // Their sum, 18, is the byte total isoFlavours expects.
    discimages::put(root, QStringLiteral("readme.txt"), "abc");
    discimages::put(root, QStringLiteral("a.txt"), "ab");
    discimages::put(root, QStringLiteral("B/c.txt"), "c");
    // This name and the next differ in the case of their first letter. By code points the capital
    // would come first; with case ignored the fifth character decides, and a space sorts before a
    // dot, so "брат 2.avi" leads.
    discimages::put(root, QStringLiteral("Фильмы/Брат.avi"), "12345");
    discimages::put(root, QStringLiteral("Фильмы/брат 2.avi"), "1234567");
}

// The order a listing must have: letter case ignored, files and folders mixed, and each folder
// followed at once by its contents. Plain code-point order would put "B/" before "a.txt".
const QStringList kSmallTree{
    QStringLiteral("a.txt  2"),       QStringLiteral("B/"),          QStringLiteral("B/c.txt  1"),
    QStringLiteral("readme.txt  3"),  QStringLiteral("Фильмы/"),     QStringLiteral("Фильмы/брат 2.avi  7"),
    QStringLiteral("Фильмы/Брат.avi  5")};

QString deepPath(int levels)
{
    // Two levels give "уровень1/уровень2", without a slash at either end.
    QStringList parts;
    for (int i = 1; i <= levels; ++i)
        parts << QStringLiteral("уровень%1").arg(i);
    return parts.join(u'/');
}

const QString kLongCyrillic = QString(100, u'ж') + QStringLiteral(".txt"); // 204 bytes of UTF-8
// 250 bytes, close to the 255 that Linux file systems commonly allow for one name.
const QString kLongLatin = QString(250, u'n');

// A file that can't be opened gives the same empty array as an empty file, so callers notice a
// failure only through their later checks.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates what was there, so writing back a shortened array leaves a shorter file. The
// cut images depend on this.
bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Wraps the body in a header written by hand, with a fixed time and a count of 0, so the tests of
// replacing and writing don't depend on formatBlock.
QStringList blockOf(const QStringList &body)
{
    return QStringList{kBlockStart + QStringLiteral("образ «x.iso»; прочитано 2026-12-21 10:00; имён с заменой символов: 0 ===")}
           + body + QStringList{kBlockEnd};
}

// The last line gets its break too. The result of encode is used without a check, so lines given
// here may hold only characters that Windows-1251 has.
QByteArray crlfBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += *cp1251::encode(l) + "\r\n";
    return out;
}

} // namespace

// Qt Test calls initTestCase first and then the other slots in the order they are declared. A slot
// with a partner ending in _data runs once for each row that partner adds.
class TestDiscReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void isoFlavours_data();
    void isoFlavours();
    void rockRidgeKeepsLongNamesAndDeepFolders();
    void udfImages();
    void emptyUdfRevisions_data();
    void emptyUdfRevisions();
    void damagedImages_data();
    void damagedImages();
    void cancelStopsTheReading_data();
    void cancelStopsTheReading();
    void folderListsLinksWithoutFollowingThem();
    void blockReplacesWhatCodePageLacks_data();
    void blockReplacesWhatCodePageLacks();
    void replaceBlock_data();
    void replaceBlock();
    void writeThatFailsLeavesTheOldFile();
    void unreadableInformationIsNotReplaced();
    void programKeepsUserTextAndReplacesEarlierListing();
    void programRefusesWithoutWriting_data();
    void programRefusesWithoutWriting();
    void programPrintsAndHelps();

private:
    // Lives as long as the test object and is removed with its contents at the end, so an image
    // made by one row is still there for the next.
    QTemporaryDir m_work;
    // Set once in initTestCase. Later tests compare listings of this tree with kSmallTree, so a
    // test that needs extra entries must build a tree of its own.
    QString m_smallTree;
};

void TestDiscReader::initTestCase()
{
    // If a tool is missing, the failure names it and Qt Test skips the remaining tests, so they
    // don't each fail for the same reason.
    for (const char *t : {"xorriso", "genisoimage", "mkudffs"})
        QVERIFY2(discimages::haveTool(QString::fromLatin1(t)), t); // tools/debian-packages.txt
    m_smallTree = m_work.filePath(QStringLiteral("small"));
    putSmallTree(m_smallTree);
}

// Each row gives xorriso other flags, and with them other name trees in the image. The small tree
// must read the same through Rock Ridge, through Joliet and with both present.
void TestDiscReader::isoFlavours_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<QStringList>("expected"); // the whole listing, in order; empty: see `some`
    QTest::addColumn<QStringList>("some");     // lines that must be there

    QTest::newRow("rock ridge and joliet") << QStringList{QStringLiteral("-joliet"), QStringLiteral("on")}
                                           << QStringLiteral("ФИЛЬМЫ 2003") << QStringLiteral("ISO 9660 (Rock Ridge, Joliet)")
                                           << kSmallTree << QStringList();
    // Without flags the image is still expected to have Rock Ridge names, as xorriso writes them
    // by default. That is why the Joliet and plain rows have to turn them off.
    QTest::newRow("rock ridge") << QStringList() << QStringLiteral("FILMS") << QStringLiteral("ISO 9660 (Rock Ridge)")
                                << kSmallTree << QStringList();
    QTest::newRow("joliet") << QStringList{QStringLiteral("-rockridge"), QStringLiteral("off"), QStringLiteral("-joliet"), QStringLiteral("on")}
                            << QStringLiteral("Мои фильмы") << QStringLiteral("ISO 9660 (Joliet)") << kSmallTree << QStringList();
    // Plain names are what the image holds: upper case folded, no Cyrillic.
    QTest::newRow("plain names") << QStringList{QStringLiteral("-rockridge"), QStringLiteral("off")} << QStringLiteral("FILMS")
                                 << QStringLiteral("ISO 9660") << QStringList()
                                 << QStringList{QStringLiteral("a.txt  2"), QStringLiteral("b/"), QStringLiteral("b/c.txt  1"),
                                                QStringLiteral("readme.txt  3")};
}

void TestDiscReader::isoFlavours()
{
    QFETCH(QStringList, flags);
    QFETCH(QString, label);
    QFETCH(QString, fileSystem);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, some);
    // The row's tag becomes the file name, "rock ridge" giving "rock_ridge.iso", so each row
    // writes an image of its own.
    const QString image = m_work.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + QStringLiteral(".iso"));
    QString why;
    QVERIFY2(discimages::makeIso(m_smallTree, image, label, flags, &why), qPrintable(why));

    const ReadResult r = readImage(image);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.listing.fileSystem, fileSystem);
    QCOMPARE(r.listing.label, label);
    // The tool rounds the file up; the volume is what the disc says.
    QVERIFY(r.listing.volumeSize <= QFileInfo(image).size() && r.listing.volumeSize > QFileInfo(image).size() - 65536);
    // The time depends on when the image was made, so only its form is checked. An empty string
    // fails.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")).match(r.listing.created).hasMatch());
    // Empty only in the row for plain names, where the Cyrillic names are changed in the image and
    // the whole listing is not spelled out. The counts are for B and Фильмы, their three files and
    // the two at the top.
    if (!expected.isEmpty()) {
        QCOMPARE(shown(r.listing), expected);
        QCOMPARE(r.listing.folders, 2);
        QCOMPARE(r.listing.files, 5);
        QCOMPARE(r.listing.fileBytes, 18);
    }
    for (const QString &line : some)
        QVERIFY2(shown(r.listing).contains(line), qPrintable(line + QStringLiteral(" not in ") + shown(r.listing).join(u',')));
}

// Checks the names and depths that plain ISO 9660 and Joliet can't hold. The image has a Joliet
// tree too, and Joliet names stop at 64 characters by the standard, so getting the 104-character
// name back whole shows that the Rock Ridge names were used.
void TestDiscReader::rockRidgeKeepsLongNamesAndDeepFolders()
{
    const QString tree = m_work.filePath(QStringLiteral("long"));
    // Plain ISO 9660 allows eight levels of folders, so thirty go well past it.
    const QString deep = deepPath(30);
    discimages::put(tree, kLongCyrillic, "1");
    discimages::put(tree, kLongLatin, "22");
    discimages::put(tree, deep + QStringLiteral("/дно.txt"), "333");
    const QString image = m_work.filePath(QStringLiteral("long.iso"));
    QString why;
    QVERIFY2(discimages::makeIso(tree, image, QStringLiteral("LONG"), {QStringLiteral("-joliet"), QStringLiteral("on")}, &why),
             qPrintable(why));
    const ReadResult r = readImage(image);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    const QStringList lines = shown(r.listing);
    QVERIFY2(lines.contains(kLongCyrillic + QStringLiteral("  1")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.contains(kLongLatin + QStringLiteral("  2")), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(deep + QStringLiteral("/дно.txt  3")));
    // Exactly the thirty nested folders: one listed twice, or one added by the image's own layout,
    // would raise the count.
    QCOMPARE(r.listing.folders, 30);
    QCOMPARE(r.listing.files, 3);
}

// The image holds the same files as UDF and as ISO 9660 with Rock Ridge and Joliet names.
// Expecting "UDF" checks which one the reader prefers when both are there.
void TestDiscReader::udfImages()
{
    const QString image = m_work.filePath(QStringLiteral("small.udf.iso"));
    QString why;
    QVERIFY2(discimages::makeUdf(m_smallTree, image, QStringLiteral("DVDFILMS"), &why), qPrintable(why));
    const ReadResult r = readImage(image);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(r.listing.fileSystem, QStringLiteral("UDF"));
    QCOMPARE(r.listing.label, QStringLiteral("DVDFILMS"));
    QCOMPARE(shown(r.listing), kSmallTree);
}

void TestDiscReader::emptyUdfRevisions_data()
{
    QTest::addColumn<QString>("revision");
    QTest::addColumn<bool>("readable");
    QTest::newRow("1.02, as DVDs") << QStringLiteral("1.02") << true;
    QTest::newRow("1.50") << QStringLiteral("1.50") << true;
    QTest::newRow("2.01: said so") << QStringLiteral("2.01") << false;
}

// An empty volume is a success with no entries, not a failure. A revision the reader doesn't
// handle must be refused with a message about the UDF version, so the user isn't shown an empty
// disc instead.
void TestDiscReader::emptyUdfRevisions()
{
    QFETCH(QString, revision);
    QFETCH(bool, readable);
    const QString image = m_work.filePath(QStringLiteral("empty-") + revision + QStringLiteral(".udf"));
    QString why;
    QVERIFY2(discimages::makeEmptyUdf(image, QStringLiteral("ЧИСТЫЙ"), revision, &why), qPrintable(why));
    const ReadResult r = readImage(image);
    QCOMPARE(r.ok(), readable);
    if (readable) {
        QCOMPARE(r.listing.label, QStringLiteral("ЧИСТЫЙ"));
        QCOMPARE(r.listing.entries.size(), 0);
    } else {
        QCOMPARE(r.failure, ReadFailure::NotAnImage);
        QVERIFY2(r.detail.contains(QStringLiteral("UDF этой версии")), qPrintable(r.detail));
    }
}

// The rows separate three outcomes: Damaged for a disc that is recognised but can't be read
// properly, NotAnImage for content that is no disc, and Unreadable for a path with nothing behind
// it.
void TestDiscReader::damagedImages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    QTest::newRow("iso cut in half") << QStringLiteral("cut-iso") << int(ReadFailure::Damaged);
    QTest::newRow("udf cut in half") << QStringLiteral("cut-udf") << int(ReadFailure::Damaged);
    QTest::newRow("iso with its folders overwritten") << QStringLiteral("trashed-folders") << int(ReadFailure::Damaged);
    QTest::newRow("udf folder with a crafted attribute length") << QStringLiteral("crafted-udf") << int(ReadFailure::Damaged);
    QTest::newRow("udf root with a crafted attribute length") << QStringLiteral("crafted-udf-root") << int(ReadFailure::Damaged);
    QTest::newRow("garbage") << QStringLiteral("garbage") << int(ReadFailure::NotAnImage);
    QTest::newRow("empty file") << QStringLiteral("empty") << int(ReadFailure::NotAnImage);
    QTest::newRow("a text") << QStringLiteral("text") << int(ReadFailure::NotAnImage);
    QTest::newRow("a folder") << QStringLiteral("folder") << int(ReadFailure::NotAnImage);
    // No branch in the test matches "missing", so nothing is created at that path.
    QTest::newRow("no such file") << QStringLiteral("missing") << int(ReadFailure::Unreadable);
}

// Builds the damaged source that the row names, reads it, and expects the matching failure with an
// explanation and no entries.
void TestDiscReader::damagedImages()
{
    QFETCH(QString, kind);
    QFETCH(int, failure);
    const QString image = m_work.filePath(kind + QStringLiteral(".img"));
    QString why;
    if (kind == QLatin1String("cut-iso") || kind == QLatin1String("trashed-folders")) {
        QVERIFY2(discimages::makeIso(m_smallTree, image, QStringLiteral("X"), {}, &why), qPrintable(why));
        QByteArray bytes = fileBytes(image);
        if (kind == QLatin1String("cut-iso")) {
            // The front half stays, so the image can still be recognised as a disc though it ends
            // before its volume does.
            bytes.truncate(bytes.size() / 2);
        } else {
            // The root folder's sector, named by the primary volume descriptor at sector 16.
            const qsizetype root = qsizetype(qFromLittleEndian<quint32>(bytes.constData() + 16 * 2048 + 156 + 2)) * 2048;
            // The volume descriptor keeps the root's directory record at byte 156, and the record
            // keeps its sector number from byte 2, so the number is read at 16 * 2048 + 158 =
            // 32,926. A value of 20, for example, gives byte 40,960. The check keeps the loop
            // below inside the array and clear of the descriptor itself.
            QVERIFY(root > 16 * 2048 && root + 2048 <= bytes.size());
            // Only the folder's records are spoiled. The descriptors stay whole, so the damage
            // comes to light when the entries are read, not when the image is recognised.
            for (qsizetype i = root; i < root + 2048; ++i)
                bytes[i] = char(0xFF);
        }
        QVERIFY(writeFileBytes(image, bytes));
    } else if (kind == QLatin1String("cut-udf")) {
        QVERIFY2(discimages::makeUdf(m_smallTree, image, QStringLiteral("X"), &why), qPrintable(why));
        QByteArray bytes = fileBytes(image);
        bytes.truncate(bytes.size() / 2);
        QVERIFY(writeFileBytes(image, bytes));
    } else if (kind.startsWith(QLatin1String("crafted-udf"))) {
        // A folder's file entry (tag 261, file type 4), the root's or the one after it, claiming
        // 55,296 bytes of extended attributes in its 2,048-byte block: the library followed it
        // off its stack.
        QVERIFY2(discimages::makeUdf(m_smallTree, image, QStringLiteral("X"), &why), qPrintable(why));
        QByteArray bytes = fileBytes(image);
        // "crafted-udf-root" takes the first folder entry found, "crafted-udf" the second.
        const int which = kind.endsWith(QLatin1String("root")) ? 1 : 2;
        int folders = 0;
        // Goes block by block from byte 524,288, as a file entry begins on a block boundary. The
        // loop condition keeps a whole block in range for the fixed offsets used below.
        for (qsizetype at = 256 * 2048; at + 2048 <= bytes.size(); at += 2048) {
            // Tag 261 is 0x0105, stored low byte first as 5 and 1. The file type is at byte 11 of
            // the structure that follows the 16-byte tag, hence 27. The counter comes last in the
            // condition, so it rises only for blocks that passed the other three tests.
            if (bytes.at(at) == 5 && bytes.at(at + 1) == 1 && bytes.at(at + 27) == 4 && ++folders == which) {
                // The length of the extended attributes is a little-endian 32-bit number at byte
                // 168. Its second byte set to 0xD8 adds 216 * 256 = 55,296.
                bytes[at + 169] = char(0xD8);
                break;
            }
        }
        // If too few folder entries were found the count stays lower, and the test stops here
        // instead of reading an image it never changed.
        QCOMPARE(folders, which);
        QVERIFY(writeFileBytes(image, bytes));
    } else if (kind == QLatin1String("garbage")) {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated. One
        // mebibyte reaches past sectors 16 and 256, where ISO 9660 and UDF keep their first
        // descriptors.
        QRandomGenerator random(23);
        QByteArray bytes(1024 * 1024, '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        QVERIFY(writeFileBytes(image, bytes));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeFileBytes(image, QByteArray()));
    } else if (kind == QLatin1String("text")) {
        // 22 bytes of UTF-8 repeated 5000 times make 110,000, well past sector 16 at byte 32,768,
        // so the file is refused for its content and not for being short.
        QVERIFY(writeFileBytes(image, QByteArray("Это не диск\r\n").repeated(5000)));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(image));
    }
    const ReadResult r = readImage(image);
    QCOMPARE(int(r.failure), failure);
    QVERIFY(!r.detail.isEmpty());
    // A failed reading must not hand back a partial listing that a caller could take for the whole
    // disc.
    QVERIFY(r.listing.entries.isEmpty());
}

void TestDiscReader::cancelStopsTheReading_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("before");
    QTest::newRow("image, before the start") << true << true;
    QTest::newRow("image, while reading") << true << false;
    QTest::newRow("folder, before the start") << false << true;
    QTest::newRow("folder, while reading") << false << false;
}

// Cancels either before the reading starts or from inside its first progress report, for an image
// and for a folder.
void TestDiscReader::cancelStopsTheReading()
{
    QFETCH(bool, image);
    QFETCH(bool, before);
    const QString tree = m_work.filePath(QStringLiteral("many"));
    const QString iso = m_work.filePath(QStringLiteral("many.iso"));
    // The first row makes the tree and the image, and the other rows reuse them. The 1500 files go
    // into ten folders by the last digit, so number 1237 becomes d7/f1237.txt.
    if (!QFileInfo::exists(iso)) {
        for (int i = 0; i < 1500; ++i)
            discimages::put(tree, QStringLiteral("d%1/f%2.txt").arg(i % 10).arg(i), "x");
        QString why;
        QVERIFY2(discimages::makeIso(tree, iso, QStringLiteral("MANY"), {}, &why), qPrintable(why));
    }
    ReadControl control;
    qint64 reports = 0;
    if (before)
        control.cancel();
    // The callback cancels the very control that is calling it, so the reader has to look at the
    // control again after a report before it goes on.
    control.onProgress = [&](qint64) {
        ++reports;
        control.cancel();
    };
    const ReadResult r = image ? readImage(iso, &control) : readFolder(tree, &control);
    QCOMPARE(r.failure, ReadFailure::Cancelled);
    // A cancel made beforehand must stop the reading before any report; one made in the first
    // report must prevent a second.
    QCOMPARE(reports, before ? 0 : 1);
    // Without the cancel the same source reads whole.
    const ReadResult whole = image ? readImage(iso) : readFolder(tree);
    QVERIFY(whole.ok());
    // Also shows that the source is large enough to give the full count when nothing stops the
    // reading.
    QCOMPARE(whole.listing.files, 1500);
}

void TestDiscReader::folderListsLinksWithoutFollowingThem()
{
    // A separate directory, so the links and the pipe don't get into the shared small tree.
    QTemporaryDir dir;
    putSmallTree(dir.path());
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("B/loop")))); // a link back to the top
    // Following this link would fill the listing with the system's own files.
    QVERIFY(QFile::link(QStringLiteral("/etc"), dir.filePath(QStringLiteral("etc"))));
    // Opening a pipe to read normally waits for a writer, and none comes here, so the reader has
    // to list it without opening it.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600) == 0);
    const ReadResult r = readFolder(dir.path());
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QStringList expected = kSmallTree;
    // Each position counts the lines inserted before it: B/loop goes after B/c.txt at 3, then etc
    // at 4 and pipe at 5, which moves readme.txt to 6. Links and the pipe are listed like files,
    // with size 0.
    expected.insert(3, QStringLiteral("B/loop  0"));
    expected.insert(4, QStringLiteral("etc  0"));
    expected.insert(5, QStringLiteral("pipe  0"));
    QCOMPARE(shown(r.listing), expected);
    // A folder has no volume label, so its own name stands in for one.
    QCOMPARE(r.listing.label, QFileInfo(dir.path()).fileName());
}

// The third column counts changed names, not changed characters: "日本.txt" gets two question marks
// but counts once.
void TestDiscReader::blockReplacesWhatCodePageLacks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("replaced");
    QTest::newRow("Cyrillic and Ё") << QStringLiteral("Ёлка «2003».txt") << QStringLiteral("Ёлка «2003».txt") << 0;
    QTest::newRow("Japanese") << QStringLiteral("日本.txt") << QStringLiteral("??.txt") << 1;
    // This character takes two UTF-16 units in a QString, so replacing unit by unit would give two
    // marks.
    QTest::newRow("emoji: one character, one mark") << QStringLiteral("\U0001F600.txt") << QStringLiteral("?.txt") << 1;
    // A break left in a name would split its line in two and could be read as another entry.
    QTest::newRow("line break in a name") << QStringLiteral("a\nb\r.txt") << QStringLiteral("a?b?.txt") << 1;
    // Windows-1251 can encode this control character, so a check of the code page alone would let
    // it through.
    QTest::newRow("end-of-data byte") << QStringLiteral("a\x1A.txt") << QStringLiteral("a?.txt") << 1;
    QTest::newRow("Greek") << QStringLiteral("Ωμέγα") << QStringLiteral("?????") << 1;
}

// Formats a listing built by hand, so it needs no image, and compares the lines with the expected
// text.
void TestDiscReader::blockReplacesWhatCodePageLacks()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(int, replaced);
    DiscListing listing;
    listing.label = QStringLiteral("ДИСК");
    listing.fileSystem = QStringLiteral("UDF");
    // The same name appears once inside a folder and once at the top, so the expected count of
    // replaced names is twice the row's number. It also checks that a folder's path stays intact
    // when the name after it is changed.
    listing.entries = {DiscEntry{QStringLiteral("Папка"), 0, true}, DiscEntry{QStringLiteral("Папка/") + name, 12, false},
                       DiscEntry{name, 3, false}};
    // The test sets no totals itself, yet the block must show 1 folder, 2 files and 12 + 3 = 15
    // bytes.
    finishListing(listing);
    const Block block = formatBlock(listing, QStringLiteral("образ «x.iso»"), QDateTime(QDate(2026, 12, 21), QTime(10, 5)));
    QCOMPARE(block.replacedNames, 2 * replaced);
    QCOMPARE(block.lines.first(),
             kBlockStart + QStringLiteral("образ «x.iso»; прочитано 2026-12-21 10:05; имён с заменой символов: %1 ===").arg(2 * replaced));
    QCOMPARE(block.lines.last(), kBlockEnd);
    QVERIFY(block.lines.contains(QStringLiteral("Папка/") + written + QStringLiteral("  12")));
    QVERIFY(block.lines.contains(written + QStringLiteral("  3")));
    QVERIFY(block.lines.contains(QStringLiteral("Метка: ДИСК")));
    QVERIFY(block.lines.contains(QStringLiteral("Папок: 1, файлов: 2, размер файлов: 15 байт")));
    // The block is stored in a Windows-1251 file, so each line has to be encodable, and a break
    // inside an element would make the line count wrong.
    for (const QString &line : block.lines)
        QVERIFY2(cp1251::canEncode(line) && !line.contains(u'\n') && !line.contains(u'\r'), qPrintable(line));
}

// Two rules are pinned down here. A file without a listing gets the block at its end, after one
// empty line, and an earlier listing is replaced where it stands. The bytes around it stay as they
// were.
void TestDiscReader::replaceBlock_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray block = crlfBytes(blockOf({QStringLiteral("новое.txt  1")}));
    const QByteArray earlier = crlfBytes(blockOf({QStringLiteral("старое.txt  9"), QStringLiteral("ещё.txt  2")}));
    const QByteArray text = *cp1251::encode(QStringLiteral("Мой текст"));

    QTest::newRow("no file yet") << QByteArray() << block;
    // This row and the two after it differ only in how the text ends and must come out the same:
    // two breaks are added, then one, then none.
    QTest::newRow("text without a final break") << text << text + "\r\n\r\n" + block;
    QTest::newRow("text with a final break") << text + "\r\n" << text + "\r\n\r\n" + block;
    QTest::newRow("text with an empty line at the end") << text + "\r\n\r\n" << text + "\r\n\r\n" + block;
    QTest::newRow("earlier listing between texts")
        << text + "\r\n\r\n" + earlier + "после\r\n" << text + "\r\n\r\n" + block + "после\r\n";
    QTest::newRow("earlier listing alone") << earlier << block;
    // Cutting after the first break leaves only the header line of the earlier listing. The new
    // block takes its place, and no empty line is added before it.
    QTest::newRow("earlier listing without its last line")
        << text + "\r\n" + earlier.left(earlier.indexOf("\r\n") + 2) << text + "\r\n" + block;
    // The marks must be found with either kind of line break. The user's own LF stays, while the
    // new block is written with CRLF.
    QTest::newRow("earlier listing with LF breaks")
        << text + "\n" + QByteArray(earlier).replace("\r\n", "\n") + "после" << text + "\n" + block + "после";
    // Byte 0x98 has no character in Windows-1251, so decoding the text and encoding it again could
    // lose it; the lone CR and LF must also survive. The literal is split because a hex escape
    // would otherwise take in the "b" that follows.
    QTest::newRow("odd bytes of the user's text kept")
        << QByteArray("a\x98" "b\rc\nd") << QByteArray("a\x98" "b\rc\nd\r\n\r\n") + block;
    // Only a line that begins with the start mark opens a listing. Here the mark follows other
    // words, so the block is added at the end.
    QTest::newRow("the header's words inside a line are no listing")
        << *cp1251::encode(QStringLiteral("см. ")) + crlfBytes({kBlockStart})
        << *cp1251::encode(QStringLiteral("см. ")) + crlfBytes({kBlockStart}) + "\r\n" + block;
}

void TestDiscReader::replaceBlock()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, expected);
    const QStringList lines = blockOf({QStringLiteral("новое.txt  1")});
    // The namespace has to be written out, as inside this class the plain name means the test
    // slot.
    const QByteArray once = discreader::replaceBlock(old, lines);
    QCOMPARE(once, expected);
    // A second reading changes nothing more.
    QCOMPARE(discreader::replaceBlock(once, lines), once);
}

// Makes a write run out of room halfway and checks that the user's file survives it, then repeats
// the write without the limit to show that the limit was the cause.
void TestDiscReader::writeThatFailsLeavesTheOldFile()
{
    Fixture fx;
    const QByteArray old = *cp1251::encode(QStringLiteral("Мой текст\r\n\r\n")) + crlfBytes(blockOf({QStringLiteral("старое.txt  9")}));
    fx.writeBytes(QStringLiteral("Disks/Фильмы.ext"), old);
    QStringList body;
    // The one argument fills both places, giving lines such as "файл 7.txt  7". Even at 15 bytes a
    // line with its break, 2000 lines make 30,000 bytes, far past the 4096 allowed below.
    for (int i = 0; i < 2000; ++i)
        body << QStringLiteral("файл %1.txt  %1").arg(i);
    const Catalogue catalogue(fx.root());
    {
        // Held in an inner scope, so that the limit has ended before the second write.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        const WriteOutcome outcome = writeBlock(catalogue, QStringLiteral("Фильмы"), blockOf(body));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("Фильмы.ext")), qPrintable(outcome.message));
    }
    QCOMPARE(fx.bytes(QStringLiteral("Disks/Фильмы.ext")), old);
    // Hidden files are included so that a half-written temporary file left beside the old one
    // would show.
    QCOMPARE(QDir(fx.path(QStringLiteral("Disks"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Фильмы.ext")});
    // The same write with room to spare goes through.
    const WriteOutcome outcome = writeBlock(catalogue, QStringLiteral("Фильмы"), blockOf(body));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QVERIFY(fx.bytes(QStringLiteral("Disks/Фильмы.ext")).contains(*cp1251::encode(QStringLiteral("файл 1999.txt  1999\r\n"))));
}

// Something stands at the path but can't be read as the user's text. Treating it like a missing
// file would replace it, so the write must be refused.
void TestDiscReader::unreadableInformationIsNotReplaced()
{
    Fixture fx;
    const QString ext = fx.path(QStringLiteral("Disks/Фильмы.ext"));
    // A pipe can't be read as an ordinary file whatever rights the test runs with, which a file
    // with its permissions taken away would not guarantee for root.
    QVERIFY(::mkfifo(QFile::encodeName(ext).constData(), 0600) == 0);
    const WriteOutcome outcome = writeBlock(Catalogue(fx.root()), QStringLiteral("Фильмы"), blockOf({}));
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(QStringLiteral("не читается")), qPrintable(outcome.message));
    struct stat st {};
    // lstat looks at the path itself. Still finding a pipe shows that no new file was put in its
    // place.
    QVERIFY(::lstat(QFile::encodeName(ext).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

namespace {

// The code stays -1 when the program doesn't start, runs out of time or crashes. No test expects
// that value, so each of these fails the comparison.
struct Run {
    int code = -1;
    QString out, err;
};

Run runProgram(const QString &folder, const QStringList &args)
{
    QProcess p;
    // The catalogue isn't among the arguments in these tests; the program gets its folder as the
    // working directory.
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(DISCREAD_PROGRAM), args);
    Run r;
    // After a minute the wait gives up with no output collected. The process object then goes out
    // of scope, which kills a program still running.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Two disks are listed but only the first gets a .dat record. The second is there for the row that
// expects a disk without a record to be refused.
void writeCatalogue(const Fixture &fx)
{
    fx.writeLines(QStringLiteral("Base.lst"), {QStringLiteral("Фильмы"), QStringLiteral("Без записи")});
    fx.writeLines(QStringLiteral("Disks/Фильмы.dat"), {QStringLiteral("DVD")});
}

} // namespace

void TestDiscReader::programKeepsUserTextAndReplacesEarlierListing()
{
    Fixture fx;
    writeCatalogue(fx);
    // The text ends with an empty line and the tail below has no final break, so trimming or
    // adding breaks on either side of the listing would show.
    const QByteArray userText = *cp1251::encode(QStringLiteral("Фильмы 2003 года\r\nвзял у Пети\r\n\r\n"));
    const QByteArray tail = *cp1251::encode(QStringLiteral("приписка после списка"));
    fx.writeBytes(QStringLiteral("Disks/Фильмы.ext"), userText + crlfBytes(blockOf({QStringLiteral("старое.txt  9")})) + tail);
    const QString image = m_work.filePath(QStringLiteral("program.iso"));
    QString why;
    QVERIFY2(discimages::makeIso(m_smallTree, image, QStringLiteral("ФИЛЬМЫ"), {QStringLiteral("-joliet"), QStringLiteral("on")}, &why),
             qPrintable(why));

    // As the program starts it: the descriptor's own arguments, then name, type and debtor;
    // the name in another letter case still means the listed disk.
    const Run run = runProgram(fx.root(), {QStringLiteral("--batch"), QStringLiteral("--image"), image, QStringLiteral("--"),
                                           QStringLiteral("фильмы"), QStringLiteral("DVD"), QString()});
    QCOMPARE(run.code, 0);
    // The disk was given in lower case, but the message must name it as the catalogue lists it.
    QVERIFY2(run.err.contains(QStringLiteral("Содержимое диска «Фильмы» записано: образ «program.iso»")) && run.err.contains(QStringLiteral("файлов 5")), qPrintable(run.err));

    const QByteArray bytes = fx.bytes(QStringLiteral("Disks/Фильмы.ext"));
    // The new header has to follow the user's text directly, so no second empty line may be added
    // where one already stands.
    QVERIFY(bytes.startsWith(userText + *cp1251::encode(kBlockStart + QStringLiteral("образ «program.iso»; прочитано "))));
    QVERIFY(bytes.endsWith(*cp1251::encode(kBlockEnd) + "\r\n" + tail));
    QVERIFY(!bytes.contains(*cp1251::encode(QStringLiteral("старое.txt"))));
    QCOMPARE(bytes.count(*cp1251::encode(kBlockStart)), 1);
    QVERIFY(bytes.contains(crlfBytes({QStringLiteral("Метка: ФИЛЬМЫ")})));
    QVERIFY(bytes.contains(crlfBytes({QStringLiteral("Фильмы/"), QStringLiteral("Фильмы/брат 2.avi  7"), QStringLiteral("Фильмы/Брат.avi  5")})));
    // Equal counts mean that each LF has a CR before it, so the file has no mixed breaks.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // What the information window and the search read.
    QVERIFY(Catalogue(fx.root()).readInformation(QStringLiteral("Фильмы")).contains(QStringLiteral("Фильмы/Брат.avi  5")));
}

// Exit code 2 goes with a wrong command or a disk that can't be used, and 1 with a source that
// can't be read. Words beginning with @ stand for images whose paths are known only when the test
// runs.
void TestDiscReader::programRefusesWithoutWriting_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("/nonexistent/x.iso");
    QTest::newRow("disk not in the list") << QStringList{QStringLiteral("--image"), QStringLiteral("@small"), QStringLiteral("--"), QStringLiteral("Другой")}
                                          << 2 << QStringLiteral("Диска «Другой» нет в каталоге");
    QTest::newRow("disk listed without a record")
        << QStringList{QStringLiteral("--image"), QStringLiteral("@small"), QStringLiteral("--"), QStringLiteral("Без записи")}
        << 2 << QStringLiteral("Диска «Без записи» нет в каталоге");
    // Name, type and debtor all arrive empty, which must be told apart from a name that isn't in
    // the catalogue.
    QTest::newRow("no disk chosen") << QStringList{QStringLiteral("--image"), QStringLiteral("@small"), QStringLiteral("--"), QString(), QString(), QString()}
                                    << 2 << QStringLiteral("Не выбран диск");
    QTest::newRow("garbage image") << QStringList{QStringLiteral("--image"), QStringLiteral("@garbage"), QStringLiteral("--disk"), QStringLiteral("Фильмы")}
                                   << 1 << QStringLiteral("Это не образ диска");
    QTest::newRow("cut image") << QStringList{QStringLiteral("--image"), QStringLiteral("@cut"), QStringLiteral("--disk"), QStringLiteral("Фильмы")}
                               << 1 << QStringLiteral("Образ диска повреждён: образ обрезан");
    QTest::newRow("missing image") << QStringList{QStringLiteral("--image"), missing, QStringLiteral("--disk"), QStringLiteral("Фильмы")}
                                   << 1 << QStringLiteral("Диск не читается");
    QTest::newRow("two sources") << QStringList{QStringLiteral("--image"), QStringLiteral("@small"), QStringLiteral("--path"), QStringLiteral("/tmp"), QStringLiteral("Фильмы")}
                                 << 2 << QStringLiteral("только одно");
    // A shortened option must be refused, not taken for --image.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--imag"), QStringLiteral("Фильмы")} << 2 << QStringLiteral("неизвестный параметр --imag");
}

void TestDiscReader::programRefusesWithoutWriting()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    Fixture fx;
    writeCatalogue(fx);
    const QByteArray old = *cp1251::encode(QStringLiteral("мой текст"));
    fx.writeBytes(QStringLiteral("Disks/Фильмы.ext"), old);

    const QString small = m_work.filePath(QStringLiteral("refuse-small.iso"));
    const QString garbage = m_work.filePath(QStringLiteral("refuse-garbage.iso"));
    const QString cut = m_work.filePath(QStringLiteral("refuse-cut.iso"));
    // The first row makes all three images and the later rows reuse them, so the presence of this
    // one stands for the others.
    if (!QFileInfo::exists(small)) {
        QVERIFY(discimages::makeIso(m_smallTree, small, QStringLiteral("S"), {}));
        QVERIFY(writeFileBytes(garbage, QByteArray("\x01\x02garbage").repeated(100000)));
        QVERIFY(writeFileBytes(cut, fileBytes(small).left(fileBytes(small).size() / 2)));
    }
    // Changes the row's fetched arguments in place. Arguments without a mark stay as they are.
    for (QString &a : args)
        a.replace(QStringLiteral("@small"), small).replace(QStringLiteral("@garbage"), garbage).replace(QStringLiteral("@cut"), cut);
    const Run run = runProgram(fx.root(), QStringList{QStringLiteral("--batch")} + args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(fx.bytes(QStringLiteral("Disks/Фильмы.ext")), old);
    // Besides the unchanged text, the folder must hold just its two first files, so a refused run
    // leaves nothing behind, hidden files included.
    QCOMPARE(QDir(fx.path(QStringLiteral("Disks"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Фильмы.dat"), QStringLiteral("Фильмы.ext")}));
}

// Covers the runs that only print: a folder, an image given as a device, the help and the version.
void TestDiscReader::programPrintsAndHelps()
{
    Fixture fx;
    writeCatalogue(fx);
    Run run = runProgram(fx.root(), {QStringLiteral("--print"), QStringLiteral("--path"), m_smallTree});
    QCOMPARE(run.code, 0);
    // The breaks on both sides make this match a whole line, not a part of a longer path.
    QVERIFY2(run.out.contains(QStringLiteral("\nФильмы/Брат.avi  5\n")), qPrintable(run.out));
    QVERIFY(run.out.startsWith(kBlockStart + QStringLiteral("папка «") + m_smallTree + u'»'));
    // Printing must not create the disk's information file.
    QVERIFY(!fx.exists(QStringLiteral("Disks/Фильмы.ext")));

    // A device the system has not mounted is read as the image it holds.
    const QString image = m_work.filePath(QStringLiteral("device.iso"));
    QVERIFY(discimages::makeIso(m_smallTree, image, QStringLiteral("DEV"), {}));
    run = runProgram(fx.root(), {QStringLiteral("--print"), QStringLiteral("--device"), image});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(kBlockStart + QStringLiteral("привод ") + image + u';'), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("\nМетка: DEV\n")));

    run = runProgram(fx.root(), {QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    for (const char *option : {"--image", "--path", "--device", "--disk", "--print", "--version"})
        QVERIFY2(run.out.contains(QString::fromLatin1(option)), option);
    run = runProgram(fx.root(), {QStringLiteral("--version")});
    QCOMPARE(run.code, 0);
    // Only the start is compared, so the version number can change without touching the test.
    QVERIFY(run.out.startsWith(QStringLiteral("kelvaro-discread ")));
}

// Runs the tests under a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestDiscReader)
#include "tst_discreader.moc"

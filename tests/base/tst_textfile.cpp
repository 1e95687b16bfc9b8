// Bytes to lines and back: the line rules, plain reads, whole rewrites and appends.
#include "Fixture.h"
#include "TextFile.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Status)

namespace {

// Lowers the largest file this process may write, so a write fails even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

    void appendAddsLinesOnly();
    void appendToMissingFileWritesNothing();
    void appendOfForeignTextWritesNothing();

    void statusMessages_data();
    void statusMessages();
};

void TestTextFile::parseLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty data") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("bare LF") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("mixed breaks") << QByteArray("a\nb\r\nc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("last line without break") << QByteArray("a\r\nlast") << QStringList{u"a"_s, u"last"_s};
    QTest::newRow("single line, no break") << QByteArray("a") << QStringList{u"a"_s};
    QTest::newRow("empty lines are entries")
        << QByteArray("\r\na\r\n\r\n\nb\r\n") << QStringList{QString(), u"a"_s, QString(), QString(), u"b"_s};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{QString()};
    QTest::newRow("lone CR dropped inside") << QByteArray("a\rb\r\n") << QStringList{u"ab"_s};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("lone CR at end") << QByteArray("a\r\nb\r") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("only a lone CR") << QByteArray("\r") << QStringList();
    QTest::newRow("0x1A ends the data")
        << QByteArray("a\r\nb\x1A\r\nc\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("0x1A after a break") << QByteArray("a\r\n\x1Ajunk") << QStringList{u"a"_s};
    QTest::newRow("0x1A first") << QByteArray("\x1A" "a\r\n") << QStringList();
    QTest::newRow("no trimming") << QByteArray("  a \t\r\n\t\r\n") << QStringList{u"  a \t"_s, u"\t"_s};
    QTest::newRow("code page 1251")
        << QByteArray("\xC8\xE3\xF0\xE0\r\n\xA8\xEB\xEA\xE0 \xB9" "5\r\n")
        << QStringList{u"Игра"_s, u"Ёлка №5"_s};
    QTest::newRow("NUL byte kept") << QByteArray("a\0b\r\n", 5) << QStringList{QString(u"a\0b"_s)};
}

void TestTextFile::parseLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(textfile::parseLines(bytes), lines);
}

void TestTextFile::joinLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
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
    QVERIFY(joined);
    QCOMPARE(*joined, bytes);
    QCOMPARE(textfile::parseLines(*joined), lines); // and back
}

void TestTextFile::joinRefusesForeignText()
{
    QVERIFY(!textfile::joinLines({u"ok"_s, u"диск 😀"_s}));
    QVERIFY(!textfile::joinLines({u"中文"_s}));
    QVERIFY(textfile::joinLines({u"€‰№«»"_s})); // all in the code page
}

void TestTextFile::undefinedByteSurvivesRoundTrip()
{
    const QByteArray bytes("x\x98y\r\n");
    const QStringList lines = textfile::parseLines(bytes);
    QCOMPARE(lines, QStringList{QString(u"x\u0098y"_s)});
    QCOMPARE(textfile::joinLines(lines).value_or(QByteArray()), bytes);
}

void TestTextFile::readBytesWholeFile()
{
    Fixture f;
    QByteArray big;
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
    QVERIFY(!textfile::readBytes(f.path(u"nothing.lst"_s)));
    QVERIFY(!textfile::readBytes(f.path(u"Disks"_s)));
    QVERIFY(!textfile::readLines(f.path(u"nothing.lst"_s)));
    QVERIFY(!textfile::readLines(f.path(u"Disks"_s)));
}

void TestTextFile::readBytesOfFileWithoutSize()
{
    // Proc files report size 0 yet have content: read to the end, not to the size.
    const std::optional<QByteArray> bytes = textfile::readBytes(u"/proc/self/status"_s);
    if (!bytes)
        QSKIP("no /proc here");
    QVERIFY(bytes->contains("Name:"));
}

void TestTextFile::rewriteReplacesWhole()
{
    Fixture f;
    const QString p = f.path(u"Type.lst"_s);
    f.writeBytes(u"Type.lst"_s, QByteArray("a much longer old content\r\nwith two lines\r\n"));
    QVERIFY(textfile::writeLinesAtomic(p, {u"CD"_s, u"ДВД"_s}).isOk());
    QCOMPARE(f.bytes(u"Type.lst"_s), QByteArray("CD\r\n\xC4\xC2\xC4\r\n"));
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
    QTest::newRow("name over 255 bytes") << QString(u"Disks/"_s + QString(130, u'ж') + u".dat"_s)
                                         << u"слишком длинное имя"_s;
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
    QCOMPARE(s.file(), p);
    QVERIFY2(s.reason().contains(reason), qPrintable(s.reason()));
    QVERIFY2(s.message().startsWith(u"Не удалось записать файл «"_s + p + u"»: "_s), qPrintable(s.message()));
    QVERIFY(!s.message().contains(u'\n'));
    QCOMPARE(f.bytes(u"Base.lst"_s), QByteArray("keep\r\n"));
    QCOMPARE(filesIn(f.root()), QStringList{u"Base.lst"_s});
    QCOMPARE(filesIn(f.path(u"Disks"_s)), QStringList());
}

void TestTextFile::failedRewriteKeepsOldFile()
{
    Fixture f;
    const QByteArray old("Old\r\nlist\r\n");
    f.writeBytes(u"Base.lst"_s, old);
    const QByteArray huge(64 * 1024, 'x');
    Status s;
    {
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
    const Status s = textfile::writeLinesAtomic(f.path(u"Dolg.lst"_s), {u"Petrov"_s, u"李"_s});
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QVERIFY2(s.reason().contains(u"1251"_s), qPrintable(s.reason()));
    QCOMPARE(f.bytes(u"Dolg.lst"_s), QByteArray("Ivanov\r\n"));
}

void TestTextFile::appendAddsLinesOnly()
{
    Fixture f;
    // An old record without a final break: appending changes nothing that was there.
    f.writeBytes(u"Disks/a.dat"_s, QByteArray("CD\r\n01.02.2004\nIvanov\r\nБессрочно"));
    const QByteArray before = f.bytes(u"Disks/a.dat"_s);
    const Status s = textfile::appendLines(f.path(u"Disks/a.dat"_s), {u"05.02.2004"_s, QString(), QString()});
    QVERIFY(s.isOk());
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), before + "05.02.2004\r\n\r\n\r\n");
}

void TestTextFile::appendToMissingFileWritesNothing()
{
    Fixture f;
    const QString p = f.path(u"Disks/Нет.dat"_s);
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
    QCOMPARE(s.kind(), Status::Kind::WriteFailed);
    QCOMPARE(f.bytes(u"Disks/a.dat"_s), QByteArray("CD\r\n"));
}

void TestTextFile::statusMessages_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("ok") << Status::ok() << QString();
    QTest::newRow("write failed")
        << Status::failed(Status::Kind::WriteFailed, u"Disks/Игра.dat"_s, u"на диске нет места"_s)
        << u"Не удалось записать файл «Disks/Игра.dat»: на диске нет места."_s;
    QTest::newRow("write failed, no reason")
        << Status::failed(Status::Kind::WriteFailed, u"Base.lst"_s, QString())
        << u"Не удалось записать файл «Base.lst»."_s;
    QTest::newRow("record missing")
        << Status::failed(Status::Kind::RecordMissing, u"Disks/Игра.dat"_s, u"нет такого файла или папки"_s)
        << u"Запись диска не найдена: файл «Disks/Игра.dat» отсутствует."_s;
    QTest::newRow("not readable")
        << Status::failed(Status::Kind::NotReadable, u"KV.cfg"_s, u"нет прав доступа"_s)
        << u"Не удалось прочитать файл «KV.cfg»: нет прав доступа."_s;
}

void TestTextFile::statusMessages()
{
    QFETCH(Status, status);
    QFETCH(QString, message);
    QCOMPARE(status.message(), message);
    QCOMPARE(status.isOk(), message.isEmpty());
    QCOMPARE(bool(status), status.isOk());
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

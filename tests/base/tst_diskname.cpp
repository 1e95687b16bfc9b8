// Which names a disk may have, and in which order their problems are found.
#include "base/DiskName.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

// addColumn<Problem> and QFETCH keep the value in a QVariant, so the enum has to be declared to
// Qt's meta-type system. The macro must stand at global scope, outside the class and any
// namespace.
Q_DECLARE_METATYPE(diskname::Problem)

using diskname::Problem;

// Qt Test pairs slots by name: a slot ending in _data fills a table, and the slot without that
// ending then runs once per row. Renaming one of a pair without the other leaves the test without
// its rows.
class TestDiskName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void firstRefused_data();
    void firstRefused();
    void fitsAtTheEdge_data();
    void fitsAtTheEdge();
    void indexIn();
    void messages();
    void nativeFileNameAsEncoded_data();
    void nativeFileNameAsEncoded();
};

void TestDiskName::check_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("except");
    QTest::addColumn<Problem>("problem");

    // The entries differ in case and script on purpose: lower-case Latin at 0, upper-case Cyrillic
    // with Ё at 1, mixed case at 2. Rows below rely on these positions when they pass an index as
    // "except"; -1 excepts none.
    const QStringList base{u"abc"_s, u"ЁЛКА"_s, u"Игра"_s};
    QTest::newRow("free") << u"Новый диск"_s << base << -1 << Problem::None;
    QTest::newRow("spaces are fine") << u"  a b  "_s << base << -1 << Problem::None;
    QTest::newRow("empty") << QString() << base << -1 << Problem::Empty;
    const QString refused = diskname::kRefused;
    // The rows come from kRefused itself, so a character added there is tested without touching
    // this file. The row name keeps only the low byte of the character, which is enough for ASCII
    // signs.
    for (const QChar c : refused)
        QTest::addRow("refused %c", char(c.unicode())) << (u"a"_s + c + u"b"_s) << base << -1
                                                       << Problem::RefusedCharacter;
    // No file name can hold NUL: a name with it would be stored under another file name.
    QTest::newRow("NUL") << QString(u"Film.dat\0junk"_s) << base << -1 << Problem::RefusedCharacter;
    QTest::newRow("taken, other case") << u"ABC"_s << base << -1 << Problem::Taken;
    QTest::newRow("taken, exact") << u"abc"_s << base << -1 << Problem::Taken;
    QTest::newRow("taken, ё and Ё") << u"ёлка"_s << base << -1 << Problem::Taken;
    QTest::newRow("taken, Cyrillic") << u"иГРА"_s << base << -1 << Problem::Taken;
    // Ignoring case joins ё with Ё, as in the row for "ёлка", but does not join the two different
    // letters е and ё.
    QTest::newRow("е is not ё") << u"елка"_s << base << -1 << Problem::None;
    QTest::newRow("prefix is not taken") << u"ab"_s << base << -1 << Problem::None;
    QTest::newRow("own entry ignored") << u"ABC"_s << base << 0 << Problem::None;
    // "ABC" matches entry 0. Excepting entry 0 frees the name, while excepting entry 1 leaves the
    // match in force.
    QTest::newRow("other entry still counts") << u"ABC"_s << base << 1 << Problem::Taken;
    // Both entries match "ABC" and just the first is excepted, so the search must go on past the
    // excepted one and find "Abc" at 1.
    QTest::newRow("duplicate entry beside the ignored one")
        << u"ABC"_s << QStringList{u"abc"_s, u"Abc"_s} << 0 << Problem::Taken;
    QTest::newRow("emoji") << u"Диск 😀"_s << base << -1 << Problem::NotEncodable;
    QTest::newRow("Chinese") << u"中文"_s << base << -1 << Problem::NotEncodable;
    // The limit counts the bytes of the file name with its four-byte suffix: 251 + 4 = 255 still
    // fits, and 252 + 4 = 256 does not.
    QTest::newRow("at 255 bytes") << QString(251, u'a') << base << -1 << Problem::None;
    QTest::newRow("at 256 bytes") << QString(252, u'a') << base << -1 << Problem::TooLong;
    // Cyrillic letters take two bytes in UTF-8: 125 * 2 + 1 + 4 = 255. In the next row 126 * 2 + 4
    // = 256 is one too many, although the name has just 126 letters.
    QTest::newRow("Cyrillic at 255 bytes") << QString(125, u'ж') + u'a' << base << -1 << Problem::None;
    QTest::newRow("Cyrillic at 256 bytes") << QString(126, u'ж') << base << -1 << Problem::TooLong;

    // The order: empty, refused, not encodable, too long, taken.
    QTest::newRow("refused before not encodable") << u"😀?"_s << base << -1 << Problem::RefusedCharacter;
    // At three bytes a sign, 200 signs also break the length limit, so this name has two problems
    // and the row fixes which one is reported.
    QTest::newRow("not encodable before too long") << QString(200, u'中') << base << -1 << Problem::NotEncodable;
    // The entry equals the name apart from case, so without the length check this would be Taken.
    QTest::newRow("too long before taken")
        << QString(300, u'a') << QStringList{QString(300, u'A')} << -1 << Problem::TooLong;
    QTest::newRow("refused before too long") << QString(300, u'*') << base << -1 << Problem::RefusedCharacter;
}

void TestDiskName::check()
{
    QFETCH(QString, name);
    QFETCH(QStringList, list);
    QFETCH(int, except);
    QFETCH(Problem, problem);
    QCOMPARE(diskname::check(name, list, except), problem);
}

void TestDiskName::firstRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("at");
    // Parentheses, a dash, a semicolon and an exclamation mark are all allowed; -1 means that
    // nothing was refused.
    QTest::newRow("none") << u"Игра (2004) — диск 1; копия!"_s << -1;
    QTest::newRow("slash") << u"a/b"_s << 1;
    QTest::newRow("backslash first") << u"\\ab"_s << 0;
    // Both ':' at 2 and '?' at 4 are refused, and the lower position is the result.
    QTest::newRow("first of several") << u"ab:c?d"_s << 2;
    QTest::newRow("quote last") << u"abc\""_s << 3;
    QTest::newRow("star") << u"*"_s << 0;
    QTest::newRow("question mark") << u"что?"_s << 3;
}

void TestDiskName::firstRefused()
{
    QFETCH(QString, name);
    QFETCH(int, at);
    QCOMPARE(diskname::firstRefused(name), qsizetype(at));
}

void TestDiskName::fitsAtTheEdge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("251 ASCII") << QString(251, u'x') << true;
    QTest::newRow("252 ASCII") << QString(252, u'x') << false;
    // The same arithmetic as in the check() rows, asked of fitsFileSystem directly: 250 + 1 + 4 =
    // 255 bytes.
    QTest::newRow("125 Cyrillic + 'a'") << QString(125, u'ё') + u"a"_s << true;
    QTest::newRow("126 Cyrillic") << QString(126, u'ё') << false;
    QTest::newRow("three-byte sign") << QString(248, u'x') + u"№"_s << true; // 248 + 3 + 4
    QTest::newRow("three-byte sign over") << QString(249, u'x') + u"№"_s << false;
    // Length is the one question here. An empty name fits, and it is check() that refuses it as
    // Empty.
    QTest::newRow("empty") << QString() << true;
}

void TestDiskName::fitsAtTheEdge()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QCOMPARE(diskname::fitsFileSystem(name), fits);
}

void TestDiskName::indexIn()
{
    // "one" and "ONE" differ in case only, which separates an exact match from a loose one. The
    // empty last entry shows that an empty name is looked up like any other.
    const QStringList list{u"one"_s, u"Ёлка"_s, u"ONE"_s, QString()};
    // "One" is spelt like no entry, so the first of the two loose matches, 0 rather than 2, is the
    // result.
    QCOMPARE(diskname::indexIn(list, u"One"_s), 0);
    QCOMPARE(diskname::indexIn(list, u"ёЛКА"_s), 1);
    QCOMPARE(diskname::indexIn(list, QString()), 3);
    QCOMPARE(diskname::indexIn(list, u"two"_s), -1);
    QCOMPARE(diskname::indexIn(list, u"елка"_s), -1);
    QCOMPARE(diskname::indexIn({}, u"x"_s), -1);
    // The entry spelt as chosen wins over an earlier one that differs in case only.
    QCOMPARE(diskname::indexIn(list, u"ONE"_s), 2);
    QCOMPARE(diskname::indexIn(list, u"one"_s), 0);
    // Index 0 matches loosely, 2 and 3 exactly: an exact match beats an earlier loose one, and
    // among equal exact ones the first is taken.
    QCOMPARE(diskname::indexIn({u"abc"_s, u"x"_s, u"ABC"_s, u"ABC"_s}, u"ABC"_s), 2);
}

void TestDiskName::messages()
{
    const QString longName = QString(300, u'д');
    const QString tooLong = diskname::tooLongMessage(longName);
    // The name is quoted whole between the guillemets, however long it is; 300 letters must not be
    // shortened.
    QVERIFY(tooLong.contains(u"«"_s + longName + u"»"_s));
    QVERIFY(tooLong.contains(u"255"_s));
    QVERIFY(!tooLong.contains(u'\n'));

    // The message must hold the full name and, quoted apart, the sign that cannot be stored. An
    // emoji is two UTF-16 units in a QString, so quoting a single QChar would show half a
    // character.
    const QString emoji = diskname::notEncodableMessage(u"Диск 😀 один"_s);
    QVERIFY2(emoji.contains(u"«Диск 😀 один»"_s), qPrintable(emoji));
    QVERIFY2(emoji.contains(u"«😀»"_s), qPrintable(emoji)); // the whole character, both halves
    QVERIFY(emoji.contains(u"1251"_s));
    // Two signs cannot be encoded here; the first of them has to be quoted alone.
    const QString chinese = diskname::notEncodableMessage(u"ab中文"_s);
    QVERIFY2(chinese.contains(u"«中»"_s), qPrintable(chinese));
}

void TestDiskName::nativeFileNameAsEncoded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<bool>("written");
    QTest::newRow("latin") << u"Movie 12"_s << 1024 << true;
    QTest::newRow("cyrillic and signs") << u"Ёлка №5 – «зима»"_s << 1024 << true;
    QTest::newRow("a slash, a backslash, a NUL") << (u"a/b\\c"_s + QChar(0) + u"d"_s) << 1024 << true;
    QTest::newRow("the private-use stand-ins themselves") << u"x\uF02Fy"_s << 1024 << true;
    // Three Cyrillic letters make 6 bytes, the suffix 4, the end mark 1: 11 in all. With a
    // capacity of 10 the call must report failure instead of leaving out the end mark.
    QTest::newRow("fits exactly") << u"абв"_s << 11 << true; // 6 + 4 bytes and the end mark
    QTest::newRow("one byte short") << u"абв"_s << 10 << false;
    // The capacity is ample, so it is the character outside the basic plane that makes the call
    // fail.
    QTest::newRow("beyond the basic plane") << u"Диск 🎵"_s << 1024 << false;
}

void TestDiskName::nativeFileNameAsEncoded()
{
    QFETCH(QString, name);
    QFETCH(int, capacity);
    QFETCH(bool, written);
    // The buffer starts full of 'z', so the '\0' looked for at position n can only have been put
    // there by the call.
    QByteArray out(capacity, 'z');
    const qsizetype n = diskname::nativeFileName(name, ".dat", out.data(), capacity);
    // A negative result means that the name was not written. Otherwise n is the length without the
    // end mark, 10 for the row that fits exactly.
    QCOMPARE(n >= 0, written);
    if (written) {
        // The expected bytes come the long way, through fileStem and QFile::encodeName. Both ways
        // must agree, or a record written under one name would be looked for under another.
        const QByteArray expected = QFile::encodeName(diskname::fileStem(name) + u".dat"_s);
        QCOMPARE(QByteArray(out.constData(), n), expected);
        QCOMPARE(out.at(n), '\0');
    }
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included after it because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDiskName)
#include "tst_diskname.moc"

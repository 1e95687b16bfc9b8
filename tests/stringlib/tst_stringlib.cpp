// The case-folding library and the short-string helpers its callers use.
#include "stringlib/Cp1251.h"
#include "stringlib/FoldedList.h"
#include "stringlib/lexfold.h"
#include "stringlib/ShortString.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the short-string layout by hand: byte 0 holds the length and the text starts at byte 1.
// The input may be at most 255 bytes, since the length has one byte to live in. Bytes after the
// text stay zero, so two buffers with the same text compare equal as whole arrays.
lexfold::ShortString shortOfBytes(const QByteArray &bytes)
{
    lexfold::ShortString s{};
    s[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(s.data() + 1, bytes.constData(), size_t(bytes.size()));
    return s;
}

// What folding must give for one byte, worked out from Unicode rather than from the table:
// Latin a..z and the small Cyrillic letters become their capitals, everything else stays.
int expectedUpper(unsigned char byte)
{
    const char16_t u = cp1251::decodeByte(byte);
    const bool latinSmall = u >= u'a' && u <= u'z';
    // The lower bound keeps out small letters that are not Cyrillic. The micro sign U+00B5 counts
    // as lower case, but its capital is the Greek U+039C, which the code page lacks, so it has to
    // stay as it is.
    const bool cyrillicSmall = u >= 0x0400 && u <= 0x04FF && QChar(u).isLower();
    if (!latinSmall && !cyrillicSmall)
        return byte;
    // The caller takes a negative result to mean that the capital has no byte in the code page,
    // and fails before comparing.
    return cp1251::encodeUnit(char16_t(QChar(u).toUpper().unicode()));
}

} // namespace

namespace lexfold {
// Names the outcome in a failed comparison.
char *toString(VersionCheck check)
{
    // QCOMPARE finds this overload by argument-dependent lookup, so it must stay in the namespace
    // of VersionCheck. QtTest releases the text with delete[], hence a qstrdup copy in each branch
    // instead of the bare literal.
    switch (check) {
    case VersionCheck::Accepted:
        return qstrdup("Accepted");
    case VersionCheck::Outdated:
        return qstrdup("Outdated");
    case VersionCheck::Unrecognised:
        return qstrdup("Unrecognised");
    }
    return qstrdup("?");
}
} // namespace lexfold

// QtTest runs the private slots in the order declared. A slot whose name ends in _data is not a
// test: it fills the table, and the slot of the same name without the suffix runs once per row.
class TestStringLib : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foldsEveryByteOfTheCodePage();
    void foldingKeepsLengthAndWorksInPlace();
    void upCaseOfLongAndForeignText();
    void sameKey_data();
    void sameKey();
    void compareStrContainment_data();
    void compareStrContainment();
    void matchesCutsBothTextsAt255();
    void toShortCutsAndMarksForeignCharacters();
    void foldedListHoldsWhatUpCaseShortGives();
    void foldedListEditsInPlace();
    void versionPassesTheCheck();
    void versionAccepted_data();
    void versionAccepted();
    void checkVersion_data();
    void checkVersion();
};

void TestStringLib::foldsEveryByteOfTheCodePage()
{
    int pairs = 0;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const lexfold::ShortString in = shortOfBytes(QByteArray(1, char(byte)));
        lexfold::ShortString out{};
        // Each byte travels as a one-character string, so a failure names the exact byte rather
        // than a place in a long text.
        UpCaseStr(out.data(), in.data());
        const int want = expectedUpper(byte);
        QVERIFY2(want >= 0, qPrintable(u"capital of byte %1 is outside the code page"_s.arg(b, 2, 16)));
        QVERIFY2(out[0] == 1, qPrintable(u"length of byte %1"_s.arg(b, 2, 16)));
        QVERIFY2(out[1] == want, qPrintable(u"byte %1 folded to %2, expected %3"_s.arg(b, 2, 16)
                                                .arg(out[1], 2, 16)
                                                .arg(want, 2, 16)));
        // Counts the bytes whose capital differs from themselves. The total checks the expectation
        // itself: if expectedUpper missed a letter that the table missed too, the byte comparisons
        // would agree but the count would fall short.
        if (want != b)
            ++pairs;
    }
    // 26 Latin, 32 main Cyrillic, 15 others (Ё, Ђ, Ѓ, Є, Ѕ, І, Ї, Ј, Љ, Њ, Ћ, Ќ, Ў, Џ, Ґ).
    QCOMPARE(pairs, 26 + 32 + 15);

    // The pair that most often goes missing, spelled out.
    QCOMPARE(lexfold::upCase(u"ёЁжЖ"_s), u"ЁЁЖЖ"_s);
    QCOMPARE(lexfold::upCase(u"0123456789 .,;:!?-+()[]{}«»№"_s), u"0123456789 .,;:!?-+()[]{}«»№"_s);
}

void TestStringLib::foldingKeepsLengthAndWorksInPlace()
{
    QByteArray bytes;
    for (int i = 0; i < 255; ++i)
        bytes += char(0x20 + i % 0xE0); // every printable byte, a full short string
    // The pattern has 224 values, 0x20 to 0xFF, and then starts again, so index 254 gives 0x20 +
    // 30 = 0x3E, a sign that does not fold. The last byte is therefore replaced by a letter, to
    // show that folding reaches the very end.
    lexfold::ShortString buf = shortOfBytes(bytes);
    buf.back() = 0xFF; // last character 'я'
    // Taken before the in-place call, so that both calls start from the same unfolded bytes.
    const lexfold::ShortString copy = buf;
    lexfold::ShortString out{};
    UpCaseStr(out.data(), copy.data());
    UpCaseStr(buf.data(), buf.data()); // result and source the same buffer
    QCOMPARE(buf, out);
    QCOMPARE(int(out[0]), 255);
    QCOMPARE(int(out[255]), 0xDF); // 'Я'

    lexfold::ShortString empty{};
    lexfold::ShortString emptyOut;
    // A filler other than zero makes a stray write visible; in a zeroed buffer a written 0 would
    // go unnoticed.
    emptyOut.fill(0xAA);
    UpCaseStr(emptyOut.data(), empty.data());
    QCOMPARE(int(emptyOut[0]), 0);
    QCOMPARE(int(emptyOut[1]), 0xAA); // nothing written past the length
}

void TestStringLib::upCaseOfLongAndForeignText()
{
    // Longer than one short string: folded chunk by chunk, nothing cut.
    const QString lower = QString(300, u'ж') + u"abc"_s;
    // The text has 303 characters, so abc lies beyond the first 255 and comes out folded only if
    // the work goes on after a full chunk.
    QCOMPARE(lexfold::upCase(lower), QString(300, u'Ж') + u"ABC"_s);
    // Characters the code page lacks are kept as they are, letters around them folded.
    QCOMPARE(lexfold::upCase(u"ёлка 😀 中文 ß"_s), u"ЁЛКА 😀 中文 ß"_s);
}

void TestStringLib::sameKey_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("latin") << u"Base.lst"_s << u"BASE.LST"_s << true;
    QTest::newRow("cyrillic") << u"Ёлка"_s << u"ёЛКА"_s << true;
    // The two letters have separate bytes, 0xE5 and 0xB8, and separate capitals, so folding must
    // not merge them.
    QTest::newRow("е is not ё") << u"елка"_s << u"ёлка"_s << false;
    QTest::newRow("prefix") << u"abc"_s << u"ab"_s << false;
    QTest::newRow("empty") << QString() << QString() << true;
    QTest::newRow("space counts") << u"a b"_s << u"ab"_s << false;
}

void TestStringLib::sameKey()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(lexfold::sameKey(a, b), same);
    // The swapped call catches a comparison that stops at the end of one text: abc against ab must
    // differ whichever comes first.
    QCOMPARE(lexfold::sameKey(b, a), same);
}

// The question put to CompareStr is whether a occurs in b as one unbroken run. The empty text
// occurs in everything, even in another empty text.
void TestStringLib::compareStrContainment_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("found");
    QTest::newRow("empty a, any b") << QByteArray() << QByteArray("ABC") << true;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("a longer than b") << QByteArray("ABCD") << QByteArray("ABC") << false;
    QTest::newRow("equal") << QByteArray("ABC") << QByteArray("ABC") << true;
    QTest::newRow("at start") << QByteArray("AB") << QByteArray("ABCDE") << true;
    QTest::newRow("in the middle") << QByteArray("CD") << QByteArray("ABCDE") << true;
    QTest::newRow("at end") << QByteArray("DE") << QByteArray("ABCDE") << true;
    QTest::newRow("no match") << QByteArray("XY") << QByteArray("ABCDE") << false;
    QTest::newRow("scattered letters") << QByteArray("AC") << QByteArray("ABCDE") << false;
    QTest::newRow("last char only") << QByteArray("E") << QByteArray("ABCDE") << true;
    // The letter F is also the filler that the test puts behind b. A search that read one byte
    // past the length of ABCDE would see E followed by F and wrongly report a match.
    QTest::newRow("past the end") << QByteArray("EF") << QByteArray("ABCDE") << false;
    // The wanted pair stands at the third and fourth bytes of b. All the bytes are above 0x7F, so
    // they would be negative where char is signed.
    QTest::newRow("cyrillic bytes") << QByteArray("\xC5\xCB") << QByteArray("\xB8\xCB\xC5\xCB\xCA\xC0") << true;
}

void TestStringLib::compareStrContainment()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, found);
    const lexfold::ShortString sa = shortOfBytes(a);
    // Junk after b's length must not be taken for text.
    lexfold::ShortString sb;
    sb.fill('F');
    sb[0] = static_cast<unsigned char>(b.size());
    std::memcpy(sb.data() + 1, b.constData(), size_t(b.size()));
    // The result is tested against zero, so the test does not depend on which nonzero value stands
    // for found.
    QCOMPARE(CompareStr(sa.data(), sb.data()) != 0, found);
}

void TestStringLib::matchesCutsBothTextsAt255()
{
    // The texts differ only past the 255th character: both are cut there, so they match.
    const QString query = QString(255, u'а') + QString(45, u'b');
    // After the cut both texts are 255 characters long, so containment comes down to equality
    // after folding: the small а of the query against the capital А here.
    const QString candidate = QString(255, u'А') + QString(45, u'c');
    QVERIFY(lexfold::matches(query, candidate));
    // A difference within the first 255 characters still counts.
    QString early = query;
    // The cut query is still as long as the cut candidate, which leaves one position to try, and
    // the comparison there fails at the 101st character.
    early[100] = u'x';
    QVERIFY(!lexfold::matches(early, candidate));
    // Case-blind containment through the helpers.
    QVERIFY(lexfold::matches(u"ёлка"_s, u"Новогодняя ЁЛКА 2004"_s));
    QVERIFY(!lexfold::matches(u"ёлки"_s, u"Новогодняя ЁЛКА 2004"_s));
    // matchesFolded takes a query that is already folded, while the candidate is passed as
    // written, in mixed case.
    QVERIFY(lexfold::matchesFolded(lexfold::upCaseShort(u"dvd"_s), u"Мой DvD диск"_s));
}

void TestStringLib::toShortCutsAndMarksForeignCharacters()
{
    const lexfold::ShortString s = lexfold::toShort(QString(300, u'я'));
    QCOMPARE(int(s[0]), 255);
    QCOMPARE(int(s[255]), 0xFF);
    // The emoji is a surrogate pair and each of its two units becomes a question mark, so one
    // visible character turns into two.
    QCOMPARE(lexfold::fromShort(lexfold::toShort(u"a😀б"_s)), u"a??б"_s);
    QCOMPARE(lexfold::fromShort(lexfold::toShort(u"Привет, мир"_s)), u"Привет, мир"_s);
    // QString equality does not tell a null string from an empty one, so either would pass here.
    QCOMPARE(lexfold::fromShort(lexfold::toShort(QString())), QString());
}

void TestStringLib::versionPassesTheCheck()
{
    lexfold::ShortString raw;
    // If GetVer left the length byte alone it would read 0xEE, that is 238, and the comparison
    // with the text's size would fail.
    raw.fill(0xEE);
    GetVer(raw.data());
    const QString text = lexfold::version();
    QCOMPARE(int(raw[0]), text.size());
    QVERIFY2(QRegularExpression(u"^\\d+\\.\\d+$"_s).match(text).hasMatch(), qPrintable(text));
    QVERIFY(lexfold::versionAccepted(text));
    QCOMPARE(lexfold::checkVersion(text), lexfold::VersionCheck::Accepted);
}

// A version is accepted when the low byte of the major number is at least 1 and the low byte of
// the minor at least 2. So 256 (0x100) counts as 0 and fails, 257 counts as 1, and 258 as 2.
void TestStringLib::versionAccepted_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1.6") << u"1.6"_s << true;
    QTest::newRow("1.2") << u"1.2"_s << true;
    QTest::newRow("1.1") << u"1.1"_s << false;
    QTest::newRow("1.0") << u"1.0"_s << false;
    QTest::newRow("0.5") << u"0.5"_s << false;
    QTest::newRow("256.5 low byte 0") << u"256.5"_s << false;
    QTest::newRow("257.5 low byte 1") << u"257.5"_s << true;
    QTest::newRow("1.257 minor low byte 1") << u"1.257"_s << false;
    QTest::newRow("1.258 minor low byte 2") << u"1.258"_s << true;
    // The minor part is a whole number, 10, not a decimal fraction, so it is well above 2.
    QTest::newRow("2.10") << u"2.10"_s << true;
    QTest::newRow("garbage") << u"garbage"_s << false;
    QTest::newRow("no minor") << u"1."_s << false;
    QTest::newRow("no major") << u".5"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestStringLib::versionAccepted()
{
    QFETCH(QString, version);
    QFETCH(bool, accepted);
    QCOMPARE(lexfold::versionAccepted(version), accepted);
}

// Text that does not yield two numbers is Unrecognised, and numbers that are too low are Outdated.
// Dots after the first are dropped from the minor part: in 1.2.5 it reads as 25, in 1.0.1 as 01,
// which is 1 and too low.
void TestStringLib::checkVersion_data()
{
    using lexfold::VersionCheck;
    QTest::addColumn<QString>("version");
    QTest::addColumn<VersionCheck>("expected");
    QTest::newRow("1.2 passes") << u"1.2"_s << VersionCheck::Accepted;
    QTest::newRow("1.1 outdated") << u"1.1"_s << VersionCheck::Outdated;
    QTest::newRow("2.0 outdated: minor below 2 whatever the major") << u"2.0"_s << VersionCheck::Outdated;
    QTest::newRow("0.5 outdated") << u"0.5"_s << VersionCheck::Outdated;
    QTest::newRow("256.5 outdated: major low byte 0") << u"256.5"_s << VersionCheck::Outdated;
    QTest::newRow("1.257 outdated: minor low byte 1") << u"1.257"_s << VersionCheck::Outdated;
    QTest::newRow("1 unrecognised: empty minor") << u"1"_s << VersionCheck::Unrecognised;
    QTest::newRow("1. unrecognised") << u"1."_s << VersionCheck::Unrecognised;
    QTest::newRow(".5 unrecognised: empty major") << u".5"_s << VersionCheck::Unrecognised;
    QTest::newRow("1.x unrecognised") << u"1.x"_s << VersionCheck::Unrecognised;
    QTest::newRow("garbage unrecognised") << u"garbage"_s << VersionCheck::Unrecognised;
    QTest::newRow("empty unrecognised") << QString() << VersionCheck::Unrecognised;
    QTest::newRow("1.2.5 passes: minor 25") << u"1.2.5"_s << VersionCheck::Accepted;
    QTest::newRow("1.0.1 outdated: minor 1") << u"1.0.1"_s << VersionCheck::Outdated;
    QTest::newRow("1.2. passes: minor 2") << u"1.2."_s << VersionCheck::Accepted;
}

void TestStringLib::checkVersion()
{
    QFETCH(QString, version);
    QFETCH(lexfold::VersionCheck, expected);
    QCOMPARE(lexfold::checkVersion(version), expected);
    // Holds the two functions together on every row: versionAccepted must be false for both kinds
    // of refusal.
    QCOMPARE(lexfold::versionAccepted(version), expected == lexfold::VersionCheck::Accepted);
}

namespace {

// Every entry, walked with first()/next() and read with at(), must be upCaseShort of its text.
void verifyFolded(const lexfold::FoldedList &list, const QStringList &texts)
{
    // QCOMPARE returns from this helper alone on a failure; the calling test runs on, though it is
    // already marked as failed.
    QCOMPARE(list.size(), texts.size());
    // An empty list has no first entry to point at. The null pointer is never read, because the
    // loop then has no turns.
    const unsigned char *p = texts.isEmpty() ? nullptr : list.first();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const lexfold::ShortString want = lexfold::upCaseShort(texts.at(i));
        // One more than the length, so that the length byte is compared along with the text.
        const QByteArray wanted(reinterpret_cast<const char *>(want.data()), want[0] + 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p), p[0] + 1), wanted);
        const lexfold::ShortString at = list.at(i);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(at.data()), at[0] + 1), wanted);
        // After the last entry this steps beyond the list, and the pointer is not read again.
        p = lexfold::FoldedList::next(p);
    }
}

} // namespace

void TestStringLib::foldedListHoldsWhatUpCaseShortGives()
{
    // The mix covers an empty entry, one cut from 300 to 255 characters and one with characters
    // the code page lacks. An entry after each of them shows that next() still lands on the right
    // byte.
    const QStringList texts{u"ёлки 77"_s, QString(), u"Abc"_s, QString(300, u'я'), u"日本 disk"_s,
                            u"x"_s};
    verifyFolded(lexfold::FoldedList(texts), texts);
    verifyFolded(lexfold::FoldedList(QStringList{}), {});
    // Packed entries: a match must not run on into the next name.
    const lexfold::FoldedList pair(QStringList{u"ab"_s, u"cd"_s});
    // The ShortString made here is a temporary that lives until the full expression ends, long
    // enough for CompareStr to read it through data().
    QVERIFY(!CompareStr(lexfold::upCaseShort(u"bc"_s).data(), pair.first()));
    QVERIFY(CompareStr(lexfold::upCaseShort(u"B"_s).data(), pair.first()));
}

void TestStringLib::foldedListEditsInPlace()
{
    // The plain string list goes through the same edits as the folded one and serves as the
    // expected contents after each step.
    QStringList texts{u"один"_s, u"два"_s, u"три"_s};
    lexfold::FoldedList list(texts);
    list.append(u"четыре"_s);
    texts << u"четыре"_s;
    verifyFolded(list, texts);
    // Growing an entry in the middle, from 3 characters to the 255 that remain of 260, must move
    // the entries behind it without damage.
    list.replace(1, QString(260, u'д'));
    texts[1] = QString(260, u'д');
    verifyFolded(list, texts);
    list.removeAt(0);
    texts.removeAt(0);
    verifyFolded(list, texts);
    list.removeAt(texts.size() - 1);
    texts.removeLast();
    verifyFolded(list, texts);
    // An edited list must equal one built afresh from the same texts, so edits may leave no trace
    // that equality can see.
    QCOMPARE(list, lexfold::FoldedList(texts));
    // Out of range: nothing changes.
    list.removeAt(5);
    list.replace(-1, u"x"_s);
    QCOMPARE(list, lexfold::FoldedList(texts));
}

// Nothing here needs a window, so the test runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TestStringLib)
#include "tst_stringlib.moc"

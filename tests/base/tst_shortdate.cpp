// Dates as text in the records' format, with the year always written in full.
#include "base/ShortDate.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestShortDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordFormatWhateverTheLocale();
    void usableFormats_data();
    void usableFormats();
    void widening_data();
    void widening();
    void toAndFromText_data();
    void toAndFromText();
    void notADate_data();
    void notADate();
};

void TestShortDate::recordFormatWhateverTheLocale()
{
    // main() runs this program under the US locale, whose short format is "M/d/yy": the
    // records keep day.month.year all the same.
    QCOMPARE(QLocale::system().dateFormat(QLocale::ShortFormat), u"M/d/yy"_s);
    // No argument and a null string must both give the record format.
    for (const ShortDate &dates : {ShortDate(), ShortDate(QString())}) {
        QCOMPARE(dates.format(), u"dd.MM.yyyy"_s);
        QCOMPARE(dates.toText(QDate(2004, 2, 1)), u"01.02.2004"_s);
        QCOMPARE(dates.fromText(u"01.02.2004"_s), QDate(2004, 2, 1));
        // Text in the locale's own order is refused, not tried as a second format.
        QVERIFY(!dates.fromText(u"2/1/2004"_s).isValid());
    }
    // A format that is given replaces the record format.
    QCOMPARE(ShortDate(u"M/d/yyyy"_s).format(), u"M/d/yyyy"_s);
}

// A usable format needs a day, a month and a year, in any order. A two-digit year counts because
// it is widened, and a month name counts as a month.
void TestShortDate::usableFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("usable");
    QTest::newRow("Russian") << u"dd.MM.yyyy"_s << true;
    QTest::newRow("ISO") << u"yyyy-MM-dd"_s << true;
    QTest::newRow("US, widened") << u"M/d/yy"_s << true;
    QTest::newRow("English month names") << u"d MMM yyyy"_s << true;
    QTest::newRow("quoted text") << u"dd.MM.yyyy' г.'"_s << true;
    QTest::newRow("no year") << u"dd.MM"_s << false;
    QTest::newRow("no day") << u"MM.yyyy"_s << false;
    // Three parts are not enough; a repeated day does not stand in for the month.
    QTest::newRow("day twice, no month") << u"dd.dd.yyyy"_s << false;
    QTest::newRow("words only") << u"'когда-нибудь'"_s << false;
    QTest::newRow("letters that mean nothing") << u"abc"_s << false;
    QTest::newRow("blanks") << u"   "_s << false;
    // Not usable as a format, even though the constructor accepts a null string and falls back to
    // the record format.
    QTest::newRow("empty") << QString() << false;
}

void TestShortDate::usableFormats()
{
    QFETCH(QString, format);
    QFETCH(bool, usable);
    QCOMPARE(ShortDate::isUsable(format), usable);
}

void TestShortDate::widening_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("used");
    QTest::newRow("dd.MM.yy") << u"dd.MM.yy"_s << u"dd.MM.yyyy"_s;
    QTest::newRow("M/d/yy") << u"M/d/yy"_s << u"M/d/yyyy"_s;
    QTest::newRow("dd.MM.yyyy unchanged") << u"dd.MM.yyyy"_s << u"dd.MM.yyyy"_s;
    QTest::newRow("year first") << u"yy-MM-dd"_s << u"yyyy-MM-dd"_s;
    // Only the yy outside the quotes is widened; the quoted one is literal text and has to come
    // out unchanged.
    QTest::newRow("quoted text left alone") << u"d 'yy' MM yy"_s << u"d 'yy' MM yyyy"_s;
    QTest::newRow("d MMM yyyy unchanged") << u"d MMM yyyy"_s << u"d MMM yyyy"_s;
}

void TestShortDate::widening()
{
    QFETCH(QString, given);
    QFETCH(QString, used);
    QCOMPARE(ShortDate(given).format(), used);
}

void TestShortDate::toAndFromText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("Russian") << u"dd.MM.yyyy"_s << QDate(2004, 2, 1) << u"01.02.2004"_s;
    QTest::newRow("last day of a leap year") << u"dd.MM.yyyy"_s << QDate(2024, 12, 31) << u"31.12.2024"_s;
    // With two digits the year would be "99" and its century lost on reading back; widened, 1999
    // survives the round trip.
    QTest::newRow("two-digit format widened") << u"dd.MM.yy"_s << QDate(1999, 5, 7) << u"07.05.1999"_s;
    QTest::newRow("far future") << u"dd.MM.yyyy"_s << QDate(2105, 1, 9) << u"09.01.2105"_s;
}

void TestShortDate::toAndFromText()
{
    QFETCH(QString, format);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    const ShortDate dates(format);
    QCOMPARE(dates.toText(date), text);
    QCOMPARE(dates.fromText(text), date);
}

void TestShortDate::notADate_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("open-ended") << u"Бессрочно"_s;
    QTest::newRow("empty") << QString();
    // A short year is refused, so the century is not guessed.
    QTest::newRow("two-digit year") << u"01.02.04"_s;
    QTest::newRow("no such day") << u"31.02.2004"_s;
    QTest::newRow("other format") << u"2004-02-01"_s;
    QTest::newRow("junk") << u"завтра"_s;
}

void TestShortDate::notADate()
{
    QFETCH(QString, text);
    // Failure shows as an invalid QDate, which callers have to test for.
    QVERIFY(!ShortDate(u"dd.MM.yyyy"_s).fromText(text).isValid());
}

// Written out in place of a QTEST macro because the locale has to be set before the application
// object exists and before QLocale::system() is first asked.
int main(int argc, char **argv)
{
    // A locale with a two-digit year, whatever the machine's is.
    qputenv("LC_ALL", "en_US.UTF-8");
    QCoreApplication app(argc, argv);
    TestShortDate test;
    // The result is the number of failed tests, so the program exits with 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shortdate.moc"

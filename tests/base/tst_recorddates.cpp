// The dates a catalogue writes: day.month.year under a locale that would write them otherwise
// (main() runs this program with LANG=C, whose short format is "d MMM yyyy"), and another
// format only when the catalogue's Options.dat names one that keeps dates.
#include "base/BaseScan.h"
#include "base/CatalogueSession.h"
#include "base/Options.h"
#include "base/ShortDate.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"

#include <QtTest>

#include <cstdlib>

using namespace Qt::StringLiterals;

// Runs loans and returns through a CatalogueSession and compares the record's bytes with dates
// spelled out by hand. main() settles the locale before the application object exists, so the
// tests see Qt's C locale. A folder's format comes from options::recordDates(); two tests hand it
// to a Catalogue, whose dates() must then write and read that one format, while the table test
// asks for the format alone. FixedClock keeps today at 21 December 2026.
class TestRecordDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cLocaleStillWritesDayMonthYear();
    void optionsFileChoosesFormat_data();
    void optionsFileChoosesFormat();
    void chosenFormatIsWrittenAndRead();
};

void TestRecordDates::cLocaleStillWritesDayMonthYear()
{
    // Guards the premise: were the system format dd.MM.yyyy already, the byte comparison below
    // would pass even if the locale chose the dates.
    QVERIFY(QLocale::system().dateFormat(QLocale::ShortFormat) != u"dd.MM.yyyy"_s);
    Fixture f;
    f.writeLines(u"Base.lst"_s, {u"Альбом"_s});
    f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    // As the program makes it: the folder's dates, with no Options.dat.
    Catalogue catalogue(f.root(), options::recordDates(f.root()));
    RecordingPrompts prompts;
    FixedClock clock{QDate(2026, 12, 21)};
    CatalogueSession session(catalogue, clock, prompts);
    QVERIFY(session.reloadBaseList().isOk());
    QVERIFY(session.give(u"Альбом"_s, u"Иванов"_s, catalogue.dates().toText(QDate(2026, 12, 20))).done());
    QVERIFY(session.takeBack(u"Альбом"_s).done());
    // After the type come two entries of three lines: date, debtor, until. The return adds today's
    // date and two empty lines.
    QCOMPARE(f.bytes(u"Disks/Альбом.dat"_s),
             QByteArray("CD\r\n21.12.2026\r\n\xc8\xe2\xe0\xed\xee\xe2\r\n20.12.2026\r\n21.12.2026\r\n\r\n\r\n"));

    // And what it wrote is read back: the loan until yesterday is overdue.
    const QList<OverdueWarning> warnings =
        overdueLoans({{u"Иванов"_s, u"Альбом"_s, u"21.12.2026"_s, u"20.12.2026"_s}}, clock.today(), catalogue.dates());
    // Until 20.12.2026 with today 21.12.2026 is one day late, so exactly one warning is due.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().kind, OverdueWarning::Kind::Overdue);
}

void TestRecordDates::optionsFileChoosesFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("format");
    QTest::newRow("no options file") << QString() << QByteArray() << u"dd.MM.yyyy"_s;
    QTest::newRow("no date key") << u"Options.dat"_s << QByteArray("NoLogo=True\r\n") << u"dd.MM.yyyy"_s;
    QTest::newRow("ISO") << u"Options.dat"_s << QByteArray("DateFormat=yyyy-MM-dd\r\n") << u"yyyy-MM-dd"_s;
    QTest::newRow("key in any case, file in any case")
        << u"options.DAT"_s << QByteArray("dateformat=M/d/yyyy\n") << u"M/d/yyyy"_s;
    QTest::newRow("two-digit year widened") << u"Options.dat"_s << QByteArray("DateFormat=dd.MM.yy\r\n") << u"dd.MM.yyyy"_s;
    // Lines are taken in turn, and an unusable one changes nothing: d/M/yyyy replaces yyyy-MM-dd
    // here, but dd.yyyy in the next row leaves it standing.
    QTest::newRow("later line wins")
        << u"Options.dat"_s << QByteArray("DateFormat=yyyy-MM-dd\r\nDateFormat=d/M/yyyy\r\n") << u"d/M/yyyy"_s;
    QTest::newRow("a format without the month is ignored")
        << u"Options.dat"_s << QByteArray("DateFormat=yyyy-MM-dd\r\nDateFormat=dd.yyyy\r\n") << u"yyyy-MM-dd"_s;
    QTest::newRow("junk is ignored") << u"Options.dat"_s << QByteArray("DateFormat=\xe4\xe0\xf2\xe0\r\n") << u"dd.MM.yyyy"_s;
    QTest::newRow("blanks around the = make another key")
        << u"Options.dat"_s << QByteArray("DateFormat = yyyy-MM-dd\r\n") << u"dd.MM.yyyy"_s;
}

void TestRecordDates::optionsFileChoosesFormat()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, options);
    QFETCH(QString, format);
    Fixture f;
    // The row without a file name leaves the folder without options, which is not the same case as
    // a file lacking the key.
    if (!fileName.isEmpty())
        f.writeBytes(fileName, options);
    QCOMPARE(options::recordDates(f.root()).format(), format);
}

void TestRecordDates::chosenFormatIsWrittenAndRead()
{
    Fixture f;
    f.writeBytes(u"Options.dat"_s, "DateFormat=yyyy-MM-dd\r\n");
    f.writeLines(u"Base.lst"_s, {u"Альбом"_s});
    f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    Catalogue catalogue(f.root(), options::recordDates(f.root()));
    RecordingPrompts prompts;
    FixedClock clock{QDate(2026, 12, 21)};
    CatalogueSession session(catalogue, clock, prompts);
    QVERIFY(session.reloadBaseList().isOk());
    QVERIFY(session.give(u"Альбом"_s, u"Иванов"_s, u"Бессрочно"_s).done());
    QVERIFY(f.bytes(u"Disks/Альбом.dat"_s).startsWith("CD\r\n2026-12-21\r\n"));
    QCOMPARE(catalogue.dates().fromText(u"2026-12-20"_s), QDate(2026, 12, 20));
    // Only the chosen format is read: the default day.month.year text is no date here.
    QVERIFY(!catalogue.dates().fromText(u"20.12.2026"_s).isValid());
}

int main(int argc, char **argv)
{
    // A machine with no locale set: Qt's C locale, which writes "21 Dec 2026".
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    unsetenv("LANGUAGE");
    // LC_ALL and LC_TIME outrank LANG for dates, so this counts only once they are gone.
    qputenv("LANG", "C");
    QCoreApplication app(argc, argv);
    TestRecordDates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recorddates.moc"

// The refresh's pass over every record, and the overdue check over its debtor rows.
#include "base/BaseScan.h"
#include "base/Catalogue.h"
#include "base/ShortDate.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Lets a test table carry the enum as a column for addColumn and QFETCH. The macro has to stand at
// global scope, ahead of those uses, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(OverdueWarning::Kind)

namespace {

// Flattens a row to one string, so that QCOMPARE can compare whole tables, order included, and
// name the first entry that differs. The row type needs no comparison operator for this.
QStringList debtorCells(const QList<DebtorRow> &rows)
{
    QStringList out;
    for (const DebtorRow &r : rows)
        out << (r.debtor + u'|' + r.disk + u'|' + r.given + u'|' + r.until);
    return out;
}

// Empty cells keep their separators: a disk that is not lent ends in "|||", the last three fields
// being blank.
QStringList othersCells(const QList<OthersRow> &rows)
{
    QStringList out;
    for (const OthersRow &r : rows)
        out << QStringList{r.disk, r.owner, r.type, r.debtor, r.given, r.until}.join(u'|');
    return out;
}

// A fixed day in place of the real one, so the results do not change with the calendar.
const QDate kToday(2026, 12, 21);
// The format asks for a four-digit year; overdue_data has a row with two digits that must not
// count as a date.
const ShortDate kDates(QStringLiteral("dd.MM.yyyy"));

} // namespace

class TestBaseScan : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void scanFillsBothTables();
    void scanFindsRecordsWhateverTheirCase();
    void emptyCatalogue();
    void scanWithoutDisksFolder();
    void manyRecordsComeOutAsReadOneByOne();

    void overdue_data();
    void overdue();
    void badDateDoesNotStopTheCheck();
    void warningTexts();
    void hugeTextsAreQuotedShort();
};

void TestBaseScan::scanFillsBothTables()
{
    Fixture f;
    // A record of one's own disk is the type, then three lines for an entry: date, person, date of
    // return. The last entry decides whether the disk is lent.
    f.writeLines(u"Disks/Свой отдан.dat"_s, {u"CD"_s, u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s});
    // The second entry has a date but no person, which means the disk came back, so the earlier
    // loan to Ivanov must not be listed.
    f.writeLines(u"Disks/Свой дома.dat"_s,
                 {u"CD"_s, u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s, u"05.02.2004"_s, QString(), QString()});
    // The word in the first line marks another's disk; the owner and the type follow, and then the
    // entries. The one entry here is blank, so the disk is listed with the others but not with the
    // debtors.
    f.writeLines(u"Disks/Чужой дома.dat"_s, {u"Чужой"_s, u"Petrov"_s, u"DVD"_s, QString(), QString(), QString()});
    // The blank entry is followed by a loan to Sidorov, so this disk belongs in both tables.
    f.writeLines(u"Disks/Чужой отдан.dat"_s, {u"Чужой"_s, u"Petrov"_s, u"DVD"_s, QString(), QString(), QString(),
                                             u"01.03.2004"_s, u"Sidorov"_s, u"10.03.2004"_s});
    f.writeLines(u"Disks/Ещё Иванову.dat"_s, {u"MP3"_s, u"02.03.2004"_s, u"Ivanov"_s, u"20.03.2004"_s});
    // An empty type must not be taken for an empty record: the loan still counts.
    f.writeLines(u"Disks/Пустой тип.dat"_s, {QString(), u"03.03.2004"_s, u"Кузнецов"_s, u"Бессрочно"_s});
    f.writeBytes(u"Disks/Оборван.dat"_s, QByteArray("CD\r\n04.03.2004\r\n")); // last entry: date only
    // This record is lent but its name is not passed to the scan. It must stay out of the result,
    // since the scan follows the list of names and not the folder.
    f.writeLines(u"Disks/Не в списке.dat"_s, {u"CD"_s, u"01.01.2004"_s, u"Nobody"_s, u"Бессрочно"_s});

    const QStringList names{u"Свой отдан"_s,  u"Нет записи"_s,   u"Чужой дома"_s,  u"Свой дома"_s,
                            u"Чужой отдан"_s, u"Ещё Иванову"_s, u"Пустой тип"_s, u"Оборван"_s};
    const BaseScanResult r = scanBase(Catalogue(f.root(), kDates), names);

    // Every lent disk once, in list order; the same person twice counts twice.
    QCOMPARE(debtorCells(r.debtors), (QStringList{
                                         u"Ivanov|Свой отдан|01.02.2004|Бессрочно"_s,
                                         u"Sidorov|Чужой отдан|01.03.2004|10.03.2004"_s,
                                         u"Ivanov|Ещё Иванову|02.03.2004|20.03.2004"_s,
                                         u"Кузнецов|Пустой тип|03.03.2004|Бессрочно"_s,
                                     }));
    // Every another's disk, lent or not, in list order; the missing record is nowhere.
    QCOMPARE(othersCells(r.others), (QStringList{
                                        u"Чужой дома|Petrov|DVD|||"_s,
                                        u"Чужой отдан|Petrov|DVD|Sidorov|01.03.2004|10.03.2004"_s,
                                    }));
}

void TestBaseScan::scanFindsRecordsWhateverTheirCase()
{
    // The folder and the files differ in letter case from what is asked for, Cyrillic letters
    // included, so on a case-sensitive file system an exact path would find only "plain".
    Fixture f(false);
    f.writeLines(u"disks/ABC.dat"_s, {u"CD"_s, u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s});
    f.writeLines(u"disks/Ёлка.dat"_s, {u"Чужой"_s, u"Дед Мороз"_s, u"DVD"_s, QString(), QString(), QString()});
    f.writeLines(u"disks/plain.dat"_s, {u"CD"_s, u"01.02.2004"_s, u"Petrov"_s, u"Бессрочно"_s});
    // The last name is in Cyrillic letters and merely resembles "plain". Ignoring case does not
    // mix alphabets, so it finds nothing and adds no row.
    const BaseScanResult r = scanBase(Catalogue(f.root(), kDates), {u"abc"_s, u"ёлка"_s, u"plain"_s, u"ПЛАИН"_s});
    QCOMPARE(debtorCells(r.debtors),
             (QStringList{u"Ivanov|abc|01.02.2004|Бессрочно"_s, u"Petrov|plain|01.02.2004|Бессрочно"_s}));
    // The rows carry the names as listed, not as spelled on disk.
    QCOMPARE(othersCells(r.others), QStringList{u"ёлка|Дед Мороз|DVD|||"_s});
}

void TestBaseScan::emptyCatalogue()
{
    Fixture f;
    const BaseScanResult r = scanBase(Catalogue(f.root(), kDates), {});
    QVERIFY(r.debtors.isEmpty());
    QVERIFY(r.others.isEmpty());
}

void TestBaseScan::scanWithoutDisksFolder()
{
    Fixture f(false);
    // Names without any record, an empty one among them, give empty tables and not an error.
    const BaseScanResult r = scanBase(Catalogue(f.root(), kDates), {u"a"_s, u"b"_s, QString()});
    QVERIFY(r.debtors.isEmpty());
    QVERIFY(r.others.isEmpty());
}

// A catalogue of disks of every kind, more than one block of the scan and many chunks of the
// parallel read: the rows, their order and the overdue warnings must be those of reading the
// records one after the other.
void TestBaseScan::manyRecordsComeOutAsReadOneByOne()
{
    Fixture f;
    QStringList names;
    for (int i = 0; i < 34000; ++i) {
        const QString name = (i % 2 ? u"Диск %1"_s : u"disk %1"_s).arg(i);
        names << name;
        const QString debtor = u"Должник %1"_s.arg(i % 37);
        // Disk 15 gets day 1 + 15 % 28 = 16, written "16.12.2026" and overdue on kToday. Disk 22
        // is divisible by 11 and open-ended; disk 78 is divisible by 13 and gets a text that is no
        // date. The width of 2 pads day 2 to "02".
        const QString until = i % 11 == 0 ? u"Бессрочно"_s : i % 13 == 0 ? u"когда-то"_s
                                                                         : u"%1.12.2026"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const QStringList lent{u"01.01.2026"_s, debtor, until};
        // An entry with a date and no person: added after a loan, it marks the disk as returned.
        const QStringList back{u"02.01.2026"_s, QString(), QString()};
        // Kinds 1, 4 and 5 are lent, and kinds 3 and 4 are another's. With 4857 disks of each of
        // these kinds, that makes 14571 debtor rows and 9714 rows of others' disks.
        switch (i % 7) {
        case 0: // no record
            break;
        case 1:
            f.writeLines(u"Disks/"_s + name + u".dat"_s, QStringList{u"CD"_s} + lent);
            break;
        case 2:
            f.writeLines(u"Disks/"_s + name + u".dat"_s, QStringList{u"CD"_s} + lent + back);
            break;
        case 3:
            f.writeLines(u"Disks/"_s + name + u".dat"_s,
                         QStringList{u"Чужой"_s, u"Хозяин %1"_s.arg(i % 5), u"DVD"_s, QString(), QString(), QString()});
            break;
        case 4:
            f.writeLines(u"Disks/"_s + name + u".dat"_s,
                         QStringList{u"Чужой"_s, u"Хозяин"_s, u"DVD-R"_s, QString(), QString(), QString()} + lent);
            break;
        case 5: // spelt in other letter case on disk: found through the case-blind look-up
            f.writeLines(u"Disks/"_s + name.toUpper() + u".dat"_s, QStringList{u"MP3"_s} + lent);
            break;
        // A type with no entry after it: the record exists, but the disk is not lent and belongs
        // in neither table.
        case 6:
            f.writeLines(u"Disks/"_s + name + u".dat"_s, {u"CD"_s});
            break;
        }
    }
    const Catalogue catalogue(f.root(), kDates);

    QList<DebtorRow> debtors;
    QList<OthersRow> others;
    // It works by staying alive, so it needs a name: an unnamed temporary would end at once. The
    // loop counter further down is a separate variable that hides this one inside the loop.
    const PathResolver::ReadRun run; // the misses list the fresh folder once
    // Builds the expected tables by plain reading, one name after another, so their order is the
    // order of the list.
    for (const QString &name : std::as_const(names)) {
        const RecordState s = catalogue.readRecordState(name);
        // For a disk at home an empty entry replaces the last one, so the date of its return does
        // not show up in the lending columns.
        const LendingEntry c = s.isLent() ? s.current : LendingEntry{};
        if (s.others)
            others.append(OthersRow{name, s.owner, s.type, c.debtor, c.given, c.until});
        if (s.isLent())
            debtors.append(DebtorRow{c.debtor, name, c.given, c.until});
    }
    // The comparisons below would also pass on two empty tables; these floors make sure there is
    // something to compare.
    QVERIFY(debtors.size() > 5000);
    QVERIFY(others.size() > 2000);

    // Scans twice with the same catalogue: whatever the first pass leaves behind must not change
    // the second result.
    for (int run = 0; run < 2; ++run) {
        const BaseScanResult r = scanBase(catalogue, names);
        QCOMPARE(debtorCells(r.debtors), debtorCells(debtors));
        QCOMPARE(othersCells(r.others), othersCells(others));
        QStringList expected, seen;
        // Warnings are compared as finished texts, which covers their number and order as well as
        // the wording.
        for (const OverdueWarning &w : overdueLoans(debtors, kToday, kDates))
            expected << w.text();
        for (const OverdueWarning &w : overdueLoans(r.debtors, kToday, kDates))
            seen << w.text();
        QCOMPARE(seen, expected);
    }
}

// The kind matters just in rows that expect a warning; for the rest the column needs some value,
// and overdue() does not look at it.
void TestBaseScan::overdue_data()
{
    QTest::addColumn<QString>("until");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<OverdueWarning::Kind>("kind");
    // The day of return itself already counts as overdue, so the limit lies between this row and
    // "due tomorrow".
    QTest::newRow("due today") << u"21.12.2026"_s << true << OverdueWarning::Kind::Overdue;
    QTest::newRow("due yesterday") << u"20.12.2026"_s << true << OverdueWarning::Kind::Overdue;
    QTest::newRow("years ago") << u"01.02.2004"_s << true << OverdueWarning::Kind::Overdue;
    QTest::newRow("due tomorrow") << u"22.12.2026"_s << false << OverdueWarning::Kind::Overdue;
    QTest::newRow("next year") << u"01.01.2027"_s << false << OverdueWarning::Kind::Overdue;
    QTest::newRow("open-ended") << u"Бессрочно"_s << false << OverdueWarning::Kind::Overdue;
    QTest::newRow("empty") << QString() << false << OverdueWarning::Kind::Overdue;
    // It has the right form, but February has no 31st day, so it is reported as not being a date.
    QTest::newRow("no such day") << u"31.02.2026"_s << true << OverdueWarning::Kind::NotADate;
    QTest::newRow("two-digit year") << u"21.12.26"_s << true << OverdueWarning::Kind::NotADate;
    QTest::newRow("junk") << u"когда-нибудь"_s << true << OverdueWarning::Kind::NotADate;
    // The word for an open-ended loan is matched with its capital letter; in lower case it is
    // treated like any other text that is no date.
    QTest::newRow("open-ended in other case") << u"бессрочно"_s << true << OverdueWarning::Kind::NotADate;
}

void TestBaseScan::overdue()
{
    QFETCH(QString, until);
    QFETCH(bool, warned);
    QFETCH(OverdueWarning::Kind, kind);
    const QList<OverdueWarning> w = overdueLoans({DebtorRow{u"Ivanov"_s, u"Игра"_s, u"01.01.2026"_s, until}}, kToday, kDates);
    QCOMPARE(w.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(w.first().kind, kind);
        QCOMPARE(w.first().debtor, u"Ivanov"_s);
        QCOMPARE(w.first().disk, u"Игра"_s);
        QCOMPARE(w.first().until, until);
    }
}

void TestBaseScan::badDateDoesNotStopTheCheck()
{
    // Five people and six disks, checked against 21.12.2026. d1, d4 and d6 are due, d2 has no
    // readable date, d3 is open-ended and d5 has one day left. A appears twice and gets a warning
    // for each disk.
    const QList<DebtorRow> rows{
        {u"A"_s, u"d1"_s, u"01.01.2026"_s, u"01.12.2026"_s},
        {u"B"_s, u"d2"_s, u"01.01.2026"_s, u"not a date"_s},
        {u"C"_s, u"d3"_s, u"01.01.2026"_s, u"Бессрочно"_s},
        {u"D"_s, u"d4"_s, u"01.01.2026"_s, u"21.12.2026"_s},
        {u"E"_s, u"d5"_s, u"01.01.2026"_s, u"22.12.2026"_s},
        {u"A"_s, u"d6"_s, u"01.01.2026"_s, u"02.01.2026"_s},
    };
    QStringList seen;
    // Shortens a warning to the disk and a sign: "?" for an unreadable date, "!" for an overdue
    // loan.
    for (const OverdueWarning &w : overdueLoans(rows, kToday, kDates))
        seen << w.disk + (w.kind == OverdueWarning::Kind::NotADate ? u"?"_s : u"!"_s);
    QCOMPARE(seen, (QStringList{u"d1!"_s, u"d2?"_s, u"d4!"_s, u"d6!"_s}));
}

void TestBaseScan::warningTexts()
{
    const OverdueWarning overdue{OverdueWarning::Kind::Overdue, u"Иван Петров"_s, u" Диск 1 "_s, u"01.12.2026"_s};
    // The name's own leading space follows the one in the sentence, which gives two spaces before
    // it and leaves one at the end.
    QCOMPARE(overdue.text(), u"Иван Петров должен вернуть диск  Диск 1 "_s); // joined as they are
    const OverdueWarning bad{OverdueWarning::Kind::NotADate, u"Ivanov"_s, u"Игра"_s, u"31.02.2026"_s};
    // This text quotes the disk and the unreadable date but leaves the debtor out, because it asks
    // for the record to be corrected, not for the disk to be returned.
    QCOMPARE(bad.text(), u"Срок возврата диска «Игра» записан не датой: «31.02.2026». Проверьте запись диска."_s);
}

void TestBaseScan::hugeTextsAreQuotedShort()
{
    // A hand-edited record with a mebibyte in its until and debtor lines: the box quotes a
    // line's worth of each, not the whole text.
    Fixture f;
    const QString huge(1 << 20, u'ж');
    f.writeLines(u"Disks/Игра.dat"_s, {u"CD"_s, u"01.01.2026"_s, u"Иван"_s, huge});
    // Here the date is valid and long past, and the debtor's name is the huge text, so the overdue
    // wording has to shorten too.
    f.writeLines(u"Disks/Фильм.dat"_s, {u"CD"_s, u"01.01.2026"_s, huge, u"01.01.2026"_s});
    Catalogue c(f.root(), kDates);
    const QList<OverdueWarning> warnings = overdueLoans(scanBase(c, {u"Игра"_s, u"Фильм"_s}).debtors, kToday, kDates);
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings.at(0).kind, OverdueWarning::Kind::NotADate);
    QCOMPARE(warnings.at(0).until, huge); // the row keeps the text, only the box cuts it
    for (const OverdueWarning &w : warnings) {
        QVERIFY2(w.text().size() < 300, qPrintable(QString::number(w.text().size())));
        // A hundred letters of the long text must survive, followed directly by the ellipsis that
        // shows the cut.
        QVERIFY(w.text().contains(QString(100, u'ж') + u"…"_s));
    }
}

// Runs with a QCoreApplication and needs no display, as nothing here uses a widget.
QTEST_GUILESS_MAIN(TestBaseScan)
#include "tst_basescan.moc"

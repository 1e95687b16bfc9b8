// Reading a disk record (header, entries, current state) and the edits made to its lines.
#include "base/DiskRecord.h"
#include "base/TextFile.h"
#include "stringlib/Cp1251.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Turns readable test text into the bytes a record file holds. Text that code page 1251 cannot
// express stops the whole program, so a slip in a row cannot pass for a result of the reader.
QByteArray cp(const QString &text)
{
    const std::optional<QByteArray> bytes = cp1251::encode(text);
    if (!bytes)
        qFatal("test text outside code page 1251");
    return *bytes;
}

// Lays the entries out as one list, three strings to an entry, so that a table column can hold
// them and QCOMPARE can name the first difference.
QStringList flatten(const QList<LendingEntry> &entries)
{
    QStringList out;
    for (const LendingEntry &e : entries)
        out << e.given << e.debtor << e.until;
    return out;
}

const QString B4 = u"CD\r\n01.02.2004\r\nIvanov\r\nБессрочно\r\n"_s;

} // namespace

// The same bytes go through several readers: parseRecord builds the whole history,
// parseRecordState gives just the header and the last entry, and parseCountedRecordState gives a
// state for some disks only. The tests hold them to the same answer, so a change to one reader's
// rules must be made in the others too.
class TestDiskRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void stateAgreesWithFullReadForEveryPrefix_data();
    void stateAgreesWithFullReadForEveryPrefix();
    void stateOfLongHistory();
    void undefinedByteInRecord();
    void newRecordLines();
    void withType_data();
    void withType();
    void withClearedHistory_data();
    void withClearedHistory();
};

void TestDiskRecord::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("others");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("entries"); // given, debtor, until of each entry
    QTest::addColumn<QString>("lentTo");      // empty when not lent

    QTest::newRow("A: own CD, one line")
        << cp(u"CD\r\n"_s) << false << QString() << u"CD"_s << QStringList() << QString();
    QTest::newRow("B up to line 4: lent open-ended")
        << cp(B4) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s} << u"Ivanov"_s;
    // Taking a disk back is itself an entry, with a date but an empty debtor and until line. The
    // last entry decides, so the disk is no longer lent while the history keeps both entries.
    QTest::newRow("B whole: taken back")
        << cp(B4 + u"05.02.2004\r\n\r\n\r\n"_s) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s, u"05.02.2004"_s, QString(), QString()}
        << QString();
    QTest::newRow("C: another's disk, fresh")
        << cp(u"Чужой\r\nPetrov\r\nDVD\r\n\r\n\r\n\r\n"_s) << true << u"Petrov"_s << u"DVD"_s
        << QStringList{QString(), QString(), QString()} << QString();
    QTest::newRow("C lent on")
        << cp(u"Чужой\r\nPetrov\r\nDVD\r\n\r\n\r\n\r\n01.03.2004\r\nSidorov\r\n10.03.2004\r\n"_s)
        << true << u"Petrov"_s << u"DVD"_s
        << QStringList{QString(), QString(), QString(), u"01.03.2004"_s, u"Sidorov"_s, u"10.03.2004"_s}
        << u"Sidorov"_s;
    // An entry cut short still counts, its missing lines read as empty. With the debtor missing,
    // the disk reads as taken back.
    QTest::newRow("ends after the date of an entry")
        << cp(B4 + u"05.02.2004\r\n"_s) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s, u"05.02.2004"_s, QString(), QString()}
        << QString();
    // Here just the until line is missing. The debtor is there, so the disk counts as lent to
    // Petrov with an empty until.
    QTest::newRow("ends after the debtor of an entry")
        << cp(B4 + u"05.02.2004\r\nPetrov\r\n"_s) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s, u"05.02.2004"_s, u"Petrov"_s, QString()}
        << u"Petrov"_s;
    // An empty first line is an empty type and keeps its place; skipping it would turn the date
    // into the type.
    QTest::newRow("empty type")
        << cp(u"\r\n01.01.2020\r\nIvanov\r\nБессрочно\r\n"_s) << false << QString() << QString()
        << QStringList{u"01.01.2020"_s, u"Ivanov"_s, u"Бессрочно"_s} << u"Ivanov"_s;
    QTest::newRow("Чужой typed as the type")
        << cp(u"Чужой\r\n01.01.2020\r\nIvanov\r\nБессрочно\r\n"_s) << true << u"01.01.2020"_s
        << u"Ivanov"_s << QStringList{u"Бессрочно"_s, QString(), QString()} << QString();
    QTest::newRow("marker is case-sensitive")
        << cp(u"чужой\r\nX\r\n"_s) << false << QString() << u"чужой"_s
        << QStringList{u"X"_s, QString(), QString()} << QString();
    // The marker is compared as a whole line, without trimming, so one trailing space makes it an
    // ordinary type.
    QTest::newRow("marker with a trailing space is a type")
        << cp(u"Чужой \r\n"_s) << false << QString() << u"Чужой "_s << QStringList() << QString();
    QTest::newRow("another's header cut short")
        << cp(u"Чужой\r\nPetrov\r\n"_s) << true << u"Petrov"_s << QString() << QStringList() << QString();
    QTest::newRow("marker alone") << cp(u"Чужой"_s) << true << QString() << QString() << QStringList() << QString();
    QTest::newRow("empty file") << QByteArray() << false << QString() << QString() << QStringList() << QString();
    // A line feed alone ends a line too, and the last line counts without a break after it.
    QTest::newRow("bare LF, no final break")
        << cp(u"CD\n01.02.2004\nIvanov\nБессрочно"_s) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s} << u"Ivanov"_s;
    // The entry that takes the disk back stands after the 0x1A byte and is not seen, so Ivanov
    // still has the disk. The literal is split after \x1A because the digits that follow would
    // otherwise belong to the escape.
    QTest::newRow("0x1A ends the record")
        << cp(B4 + u"\x1A" u"05.02.2004\r\n\r\n\r\n"_s) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s} << u"Ivanov"_s;
    QTest::newRow("lone CR dropped")
        << cp(u"CD\r\n01.02.2004\r\nIva\rnov\r\nБессрочно\r\n"_s) << false << QString() << u"CD"_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s} << u"Ivanov"_s;
    // Of the two carriage returns, one belongs to the line break and the other is dropped. The
    // marker has to be compared after that, or the disk would read as an own one.
    QTest::newRow("CR LF inside the marker line")
        << cp(u"Чужой\r\r\nPetrov\r\nDVD\r\n"_s) << true << u"Petrov"_s << u"DVD"_s << QStringList() << QString();
    QTest::newRow("lone CR inside the marker")
        << cp(u"Чу\rжой\r\nPetrov\r\nDVD\r\n"_s) << true << u"Petrov"_s << u"DVD"_s << QStringList() << QString();
    QTest::newRow("not quite the marker")
        << cp(u"Чужой \r\n01.02.2004\r\nIvanov\r\nБессрочно\r\n"_s) << false << QString() << u"Чужой "_s
        << QStringList{u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s} << u"Ivanov"_s;
    QTest::newRow("spaces kept")
        << cp(u" CD \r\n1\r\n Ivanov \r\n2\r\n"_s) << false << QString() << u" CD "_s
        << QStringList{u"1"_s, u" Ivanov "_s, u"2"_s} << u" Ivanov "_s;
}

void TestDiskRecord::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, others);
    QFETCH(QString, owner);
    QFETCH(QString, type);
    QFETCH(QStringList, entries);
    QFETCH(QString, lentTo);

    const DiskRecord record = parseRecord(textfile::parseLines(bytes));
    QCOMPARE(record.others, others);
    QCOMPARE(record.owner, owner);
    QCOMPARE(record.type, type);
    QCOMPARE(flatten(record.entries), entries);
    // A disk is lent exactly when its last entry has a debtor, so the rows need no column of their
    // own for it.
    QCOMPARE(record.isLent(), !lentTo.isEmpty());
    QCOMPARE(record.current().debtor, lentTo);

    // The last three strings of the column are the expected current entry, so a row must list its
    // entries in full threes. A record without entries is expected to give an entry with three
    // empty fields.
    const LendingEntry last = entries.isEmpty()
                                  ? LendingEntry{}
                                  : LendingEntry{entries.at(entries.size() - 3), entries.at(entries.size() - 2),
                                                 entries.last()};
    // The state can be read from raw bytes or from lines already split; both overloads must give
    // the same result.
    for (const RecordState &state : {parseRecordState(bytes.constData(), bytes.size()),
                                     parseRecordState(textfile::parseLines(bytes))}) {
        QCOMPARE(state.others, others);
        QCOMPARE(state.owner, owner);
        QCOMPARE(state.type, type);
        QCOMPARE(state.current, last);
        QCOMPARE(state.isLent(), !lentTo.isEmpty());
    }
    // The base scan's reader: only another's or a lent disk, the same state.
    const std::optional<RecordState> counted = parseCountedRecordState(bytes.constData(), bytes.size());
    QCOMPARE(counted.has_value(), others || !lentTo.isEmpty());
    if (counted) {
        QCOMPARE(counted->owner, owner);
        QCOMPARE(counted->type, type);
        QCOMPARE(counted->current, last);
    }
}

void TestDiskRecord::stateAgreesWithFullReadForEveryPrefix_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("own, CR LF")
        << cp(B4 + u"05.02.2004\r\n\r\n\r\n07.02.2004\r\nPetrov\r\n01.03.2004\r\n"_s);
    // Mixes CR LF, bare LF and stray CRs, and ends inside an entry, so the cuts below also fall
    // between a CR and its LF.
    QTest::newRow("another's, mixed breaks and CRs")
        << cp(u"Чужой\nPetrov\r\nDVD\r\n\n\r\n\r01.03.2004\r\nSi\rdorov\n10.03.2004\r\n\r\nX"_s);
}

void TestDiskRecord::stateAgreesWithFullReadForEveryPrefix()
{
    // The fast reader must see the same record as the four reading steps, wherever it is cut.
    QFETCH(QByteArray, bytes);
    // Runs from 0 to the full size inclusive, so the empty file and the uncut one are among the
    // cases. Other cuts end inside the marker, a date or a name.
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        const QByteArray part = bytes.left(n);
        const DiskRecord full = parseRecord(textfile::parseLines(part));
        const RecordState fast = parseRecordState(part.constData(), part.size());
        // The length of the prefix is the failure message; without it a failing cut could not be
        // told from the others.
        const QByteArray at = QByteArray::number(n);
        QVERIFY2(fast.others == full.others, at.constData());
        QVERIFY2(fast.owner == full.owner, at.constData());
        QVERIFY2(fast.type == full.type, at.constData());
        QVERIFY2(fast.current == full.current(), at.constData());
        const std::optional<RecordState> counted = parseCountedRecordState(part.constData(), part.size());
        QVERIFY2(counted.has_value() == (full.others || full.isLent()), at.constData());
        QVERIFY2(!counted || (counted->type == full.type && counted->current == full.current()), at.constData());
    }
}

void TestDiskRecord::stateOfLongHistory()
{
    QString text = u"Чужой\r\nPetrov\r\nDVD\r\n\r\n\r\n\r\n"_s;
    // Each round adds two entries, one that lends the disk and one that takes it back. Numbers
    // such as 4999 make no real date, which is fine because these lines are kept as text.
    for (int i = 0; i < 5000; ++i)
        text += u"%1.01.2004\r\nDebtor%1\r\nБессрочно\r\n01.02.2004\r\n\r\n\r\n"_s.arg(i);
    text += u"09.09.2009\r\nПоследний\r\n10.10.2010\r\n"_s;
    const QByteArray bytes = cp(text);
    const RecordState state = parseRecordState(bytes.constData(), bytes.size());
    QVERIFY(state.others);
    QCOMPARE(state.owner, u"Petrov"_s);
    QCOMPARE(state.type, u"DVD"_s);
    QCOMPARE(state.current, (LendingEntry{u"09.09.2009"_s, u"Последний"_s, u"10.10.2010"_s}));
    // One empty entry from the start, 2 * 5000 from the loop and the final one make 10002. The
    // full reader has to keep them all, while the state above comes from the last one alone.
    QCOMPARE(parseRecord(textfile::parseLines(bytes)).entries.size(), 1 + 2 * 5000 + 1);
}

void TestDiskRecord::undefinedByteInRecord()
{
    // Code page 1251 defines no character for 0x98. The byte must come through as U+0098 and be
    // written back as the same byte, so that rewriting a record does not damage it.
    const QByteArray bytes("CD\r\n01.02.2004\r\nIv\x98nov\r\n\xC1\xE5\xF1\xF1\xF0\xEE\xF7\xED\xEE\r\n");
    const RecordState state = parseRecordState(bytes.constData(), bytes.size());
    QCOMPARE(state.current.debtor, u"Iv\u0098nov"_s);
    QCOMPARE(state.current.until, kOpenEnded);
    // joinLines can fail to encode. value_or then gives an empty array, which differs from the
    // expected bytes and fails the test.
    QCOMPARE(textfile::joinLines(textfile::parseLines(bytes)).value_or(QByteArray()), bytes);
}

void TestDiskRecord::newRecordLines()
{
    QCOMPARE(textfile::joinLines(ownRecordLines(u"CD"_s)).value_or(QByteArray()), QByteArray("CD\r\n"));
    // An empty type still takes its line. With no line at all, the first line of a later entry
    // would be read as the type.
    QCOMPARE(textfile::joinLines(ownRecordLines(QString())).value_or(QByteArray()), QByteArray("\r\n"));
    // Exactly record C: header and one empty entry.
    QCOMPARE(textfile::joinLines(othersRecordLines(u"Petrov"_s, u"DVD"_s)).value_or(QByteArray()),
             cp(u"Чужой\r\nPetrov\r\nDVD\r\n\r\n\r\n\r\n"_s));
    // A type that merely begins with the marker word must not turn an own disk into another's.
    const DiskRecord own = parseRecord(ownRecordLines(u"Чужой диск"_s));
    QVERIFY(!own.others);
    QCOMPARE(own.type, u"Чужой диск"_s);
}

void TestDiskRecord::withType_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    const QStringList b7{u"CD"_s, u"01.02.2004"_s, u"Ivanov"_s, u"Бессрочно"_s, u"05.02.2004"_s, QString(), QString()};
    QStringList b7dvd = b7;
    b7dvd[0] = u"DVD"_s;
    QTest::newRow("own, one line") << QStringList{u"CD"_s} << QStringList{u"DVD"_s};
    QTest::newRow("own with history: only line 1") << b7 << b7dvd;
    QTest::newRow("another's: line 3")
        << QStringList{u"Чужой"_s, u"Petrov"_s, u"CD"_s, QString(), QString(), QString()}
        << QStringList{u"Чужой"_s, u"Petrov"_s, u"DVD"_s, QString(), QString(), QString()};
    QTest::newRow("empty record") << QStringList() << QStringList{u"DVD"_s};
    QTest::newRow("marker alone") << QStringList{u"Чужой"_s} << QStringList{u"Чужой"_s, QString(), u"DVD"_s};
    QTest::newRow("marker and owner")
        << QStringList{u"Чужой"_s, u"Petrov"_s} << QStringList{u"Чужой"_s, u"Petrov"_s, u"DVD"_s};
}

void TestDiskRecord::withType()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // Inside the class the slot of the same name hides the free function, hence the leading "::".
    QCOMPARE(::withType(lines, u"DVD"_s), expected);
    QCOMPARE(parseRecord(::withType(lines, u"DVD"_s)).type, u"DVD"_s);
}

void TestDiskRecord::withClearedHistory_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    // Builds a whole entry from a number: entry(2) is "02.01.2004", "D2", "U2". The parts differ,
    // so a row shows which entry was kept.
    const auto entry = [](int i) {
        return QStringList{u"0%1.01.2004"_s.arg(i), u"D%1"_s.arg(i), u"U%1"_s.arg(i)};
    };
    // One header line and three entries of three lines make ten; the header and the last entry,
    // four lines, remain.
    QTest::newRow("own, three entries (ten lines)")
        << QStringList{u"CD"_s} + entry(1) + entry(2) + entry(3) << QStringList{u"CD"_s} + entry(3);
    QTest::newRow("own, never lent") << QStringList{u"CD"_s} << QStringList{u"CD"_s};
    QTest::newRow("own, one entry") << QStringList{u"CD"_s} + entry(1) << QStringList{u"CD"_s} + entry(1);
    const QStringList head{u"Чужой"_s, u"Petrov"_s, u"DVD"_s};
    const QStringList start{QString(), QString(), QString()};
    QTest::newRow("another's right after adding") << head + start << head + start;
    // The header takes three lines here. Of the three entries after it, the empty starting one
    // included, just the last is kept: twelve lines become six.
    QTest::newRow("another's lent and taken back (twelve lines)")
        << head + start + entry(1) + entry(2) << head + entry(2);
    QTest::newRow("empty record") << QStringList() << QStringList();
    // Not a whole number of entries: the last entry as the readers count it stays whole,
    // its missing lines written out empty, so the disk stays lent as it was.
    QTest::newRow("own, last entry cut short")
        << QStringList{u"CD"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
        << QStringList{u"CD"_s, u"d"_s, u"e"_s, QString()};
    // The short entry is a lone date, so two empty lines complete it. The whole entry before it
    // goes, although that one had a debtor.
    QTest::newRow("own, last entry only a date")
        << QStringList{u"CD"_s} + entry(1) + entry(2) + QStringList{u"09.01.2004"_s}
        << QStringList{u"CD"_s, u"09.01.2004"_s, QString(), QString()};
    QTest::newRow("another's, until line missing")
        << head + start + entry(1) + QStringList{u"02.01.2026"_s, u"Пётр"_s}
        << head + QStringList{u"02.01.2026"_s, u"Пётр"_s, QString()};
    // The short entry is the only one, so there is nothing to clear and the lines stay as they
    // are, without an empty line added.
    QTest::newRow("short another's kept as it is")
        << QStringList{u"Чужой"_s, u"Petrov"_s, u"DVD"_s, u"x"_s, u"y"_s}
        << QStringList{u"Чужой"_s, u"Petrov"_s, u"DVD"_s, u"x"_s, u"y"_s};
}

void TestDiskRecord::withClearedHistory()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    const QStringList cleared = ::withClearedHistory(lines);
    QCOMPARE(cleared, expected);
    // The state never changes, whole record or not, also once written out and read back.
    const RecordState before = parseRecordState(lines);
    const QByteArray written = textfile::joinLines(cleared).value_or(QByteArray());
    // The cleared lines are read directly and again from the bytes a file would hold. The second
    // way shows that empty lines at the end survive the writing.
    for (const RecordState &after : {parseRecordState(cleared), parseRecordState(written.constData(), written.size())}) {
        QCOMPARE(after.others, before.others);
        QCOMPARE(after.owner, before.owner);
        QCOMPARE(after.type, before.type);
        QCOMPARE(after.current, before.current);
    }
}

QTEST_GUILESS_MAIN(TestDiskRecord)
#include "tst_diskrecord.moc"

// KV.cfg: the bytes written at the end of a run, and what every refresh reads back.
#include "base/Catalogue.h"
#include "base/Settings.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using Table = kvcfg::Table;

namespace {

// Ends each entry with CRLF, the last one included, so two results can be joined with + and still
// read as whole lines. An empty string in the list gives an empty line, not nothing.
QByteArray lines(std::initializer_list<const char *> list)
{
    QByteArray out;
    for (const char *line : list)
        out += QByteArray(line) + "\r\n";
    return out;
}

} // namespace

using namespace Qt::StringLiterals;

// QtTest calls the private slots in the order they are declared, and a slot ending in _data fills
// the table of rows for the slot with the same name before it. Every test builds its own Settings,
// so no value carries over from one test or row to the next. Tests of the format alone go through
// fileBytes() and applyFile(); those that touch the disk use load() and save() with a Catalogue on
// a Fixture's folder.
class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void designFileIsTwelveLines();
    void written_data();
    void written();
    void searchBlockFollowsColumnCount();

    void loaded_data();
    void loaded();
    void widthsStopAtFirstLineThatDoesNotConvert_data();
    void widthsStopAtFirstLineThatDoesNotConvert();
    void onlyColumnsTheTableHasAreRead();
    void roundTripKeepsLastColumnsAtDesign();

    void missingFileGivesValuesOfARunWithoutIt();
    void unreadableFileReportedOnceAndKept();
    void saveReplacesWholeAndReportsFailure();
    void problemsNameTheFileInTheFolderAndWhy_data();
    void problemsNameTheFileInTheFolderAndWhy();
    void settersKeepRanges();
};

void TestSettings::designFileIsTwelveLines()
{
    Settings s; // the design state: every switch on, 220, 15, design widths
    // Six switch characters and the level share the first line, the speed has the second, and then
    // come 3, 5 and 2 widths: one fewer than the 4, 6 and 3 columns of Debtors, Others and Search.
    // That makes 2 + 10 = 12 lines.
    const QByteArray expected = lines({"111111220", "15", "92", "106", "68", "60", "60", "60", "60", "60",
                                       "85", "85"});
    QCOMPARE(s.fileBytes(), expected);
    QCOMPARE(s.fileBytes().count("\r\n"), 12);
}

void TestSettings::written_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("transparency");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<bool>("icons");
    QTest::addColumn<bool>("effects");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QByteArray>("firstLines");

    // The sound switch stands at characters 1 and 4.
    QTest::newRow("all off") << false << false << false << false << false << 255 << 1 << lines({"000000255", "1"});
    QTest::newRow("sound only") << true << false << false << false << false << 255 << 1 << lines({"100100255", "1"});
    // The level is written without padding: level 0 after the six switches gives "0100000", seven
    // characters, not nine.
    QTest::newRow("transparency only") << false << true << false << false << false << 0 << 1 << lines({"0100000", "1"});
    QTest::newRow("overdue only") << false << false << true << false << false << 7 << 3 << lines({"0010007", "3"});
    // Writing keeps the level as set even with transparency off, so 100 appears here. The rule
    // that transparency off means 255 is applied on reading.
    QTest::newRow("icons only") << false << false << false << true << false << 100 << 9 << lines({"000010100", "9"});
    QTest::newRow("effects only") << false << false << false << false << true << 255 << 15 << lines({"000001255", "15"});
}

void TestSettings::written()
{
    QFETCH(bool, sound);
    QFETCH(bool, transparency);
    QFETCH(bool, overdue);
    QFETCH(bool, icons);
    QFETCH(bool, effects);
    QFETCH(int, level);
    QFETCH(int, speed);
    QFETCH(QByteArray, firstLines);

    Settings s;
    // All five switches must be set, because a new Settings starts with them on and a row with
    // false would otherwise fail.
    s.setSound(sound);
    s.setTransparency(transparency);
    s.setOverdueCheck(overdue);
    s.setMenuIcons(icons);
    s.setEffects(effects);
    s.setLevel(level);
    s.setSpeed(speed);
    s.setColumnWidth(Table::Debtors, 0, 150);
    s.setColumnWidth(Table::Debtors, 3, 999); // the last column is never stored
    // Column 4 is the last but one of six, so it is the last width stored for this table and comes
    // just before the search widths.
    s.setColumnWidth(Table::Others, 4, 33);
    // Zero is a valid width and must be written as "0"; leaving the line out would shift or end
    // the widths that follow on reading.
    s.setColumnWidth(Table::Search, 1, 0);
    QCOMPARE(s.fileBytes(), firstLines + lines({"150", "106", "68", "60", "60", "60", "60", "33", "85", "0"}));
}

void TestSettings::searchBlockFollowsColumnCount()
{
    Settings s;
    s.setColumnCount(Table::Search, 4); // after an information search
    // Column 2 is the last of three but not of four, so its 40 reaches the file only because the
    // count was raised first.
    s.setColumnWidth(Table::Search, 2, 40);
    QVERIFY(s.fileBytes().endsWith(lines({"85", "85", "40"})));
    QCOMPARE(s.fileBytes().count("\r\n"), 13);
    // Back at three columns, column 2 is the last again and its 40 drops out. The 60 in the
    // expected ending is the last Others width, which shows that exactly two search widths follow
    // it.
    s.setColumnCount(Table::Search, 3);
    QVERIFY(s.fileBytes().endsWith(lines({"60", "85", "85"})));
}

void TestSettings::loaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("transparency");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<bool>("icons");
    QTest::addColumn<bool>("effects");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("speed");

    QTest::newRow("design file") << lines({"111111220", "15"}) << true << true << true << true << true << 220 << 15;
    // The first character is never read; the sound switch comes from the fourth.
    QTest::newRow("first 0, fourth 1") << lines({"000100220", "5"}) << true << false << false << false << false << 255 << 5;
    QTest::newRow("first 1, fourth 0") << lines({"100000220", "5"}) << false << false << false << false << false << 255 << 5;
    // Transparency off always ends at 255, whatever level was saved.
    QTest::newRow("transparency off, level 10") << lines({"000000010", "3"}) << false << false << false << false << false << 255 << 3;
    QTest::newRow("transparency on, level 10") << lines({"010000010", "3"}) << false << true << false << false << false << 10 << 3;
    // The range is applied on reading too: 999 becomes 255, just as setLevel() would hold it.
    QTest::newRow("level above 255") << lines({"010000999", "3"}) << false << true << false << false << false << 255 << 3;
    QTest::newRow("speed 0 rises to 1") << lines({"010000100", "0"}) << false << true << false << false << false << 100 << 1;
    QTest::newRow("speed 99 held at 15") << lines({"010000100", "99"}) << false << true << false << false << false << 100 << 15;
    // The file ends after two characters. The switches that are not there count as off, a level
    // that is not there gives 0, and a missing speed gives 1.
    QTest::newRow("only a character 2 equal to 1") << QByteArray("x1") << false << true << false << false << false << 0 << 1;
    QTest::newRow("bare LF") << QByteArray("011111200\n7\n") << true << true << true << true << true << 200 << 7;
    // Text that is present but not a number gives 255, unlike a level that is missing altogether,
    // which gives 0. The speed on the next line is still read.
    QTest::newRow("level not a number") << lines({"010000abc", "4"}) << false << true << false << false << false << 255 << 4;
    QTest::newRow("speed not a number") << lines({"010000120", "x"}) << false << true << false << false << false << 120 << 1;
    // A character other than "1" is off.
    QTest::newRow("2 is not on") << lines({"222222100", "4"}) << false << false << false << false << false << 255 << 4;
    // The level's number ends at the blank; the speed is the next number, wherever it is.
    QTest::newRow("blank after level") << lines({"010000 80 6", "junk"}) << false << true << false << false << false << 80 << 6;
}

void TestSettings::loaded()
{
    QFETCH(QByteArray, file);
    Settings s;
    // The spy counts only signals sent after it is made, so it has to exist before applyFile().
    QSignalSpy loadedSpy(&s, &Settings::loaded);
    s.applyFile(file);
    // One signal for the whole file, however many values it changed.
    QCOMPARE(loadedSpy.count(), 1);
    // QTEST compares with the column of that name in the current row, so these strings must match
    // those given to addColumn().
    QTEST(s.sound(), "sound");
    QTEST(s.transparency(), "transparency");
    QTEST(s.overdueCheck(), "overdue");
    QTEST(s.menuIcons(), "icons");
    QTEST(s.effects(), "effects");
    QTEST(s.level(), "level");
    QTEST(s.speed(), "speed");
}

void TestSettings::widthsStopAtFirstLineThatDoesNotConvert_data()
{
    QTest::addColumn<QByteArray>("widthLines");
    QTest::addColumn<QList<int>>("debtors");
    QTest::addColumn<QList<int>>("others");
    QTest::addColumn<QList<int>>("search");

    // The last entry of each list is the column that has no line in the file, so it keeps its
    // design width in every row below, even when all ten lines are read.
    const QList<int> dDesign{92, 106, 68, 62}, oDesign(6, 60), sDesign(3, 85);
    QTest::newRow("none") << QByteArray() << dDesign << oDesign << sDesign;
    QTest::newRow("all") << lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
                         << QList<int>{1, 2, 3, 62} << QList<int>{4, 5, 6, 7, 8, 60} << QList<int>{9, 10, 85};
    // The first bad line ends the reading of widths for all tables: the 3 and 4 after it are not
    // used, and no later line is matched to a wrong column.
    QTest::newRow("empty line in debtors") << lines({"1", "", "3", "4"}) << QList<int>{1, 106, 68, 62} << oDesign << sDesign;
    QTest::newRow("text in others") << lines({"1", "2", "3", "4", "x", "6"})
                                    << QList<int>{1, 2, 3, 62} << QList<int>{4, 60, 60, 60, 60, 60} << sDesign;
    QTest::newRow("file ends in search") << lines({"1", "2", "3", "4", "5", "6", "7", "8", "9"})
                                         << QList<int>{1, 2, 3, 62} << QList<int>{4, 5, 6, 7, 8, 60} << QList<int>{9, 85, 85};
    // A line must convert as a whole; the leading 12 is not taken from "12px".
    QTest::newRow("number then text") << lines({"12px"}) << dDesign << oDesign << sDesign;
    // A negative number does convert, so it is raised to 0 instead of ending the reading. The
    // other widths stay at design here because the file has no more lines.
    QTest::newRow("negative held at 0") << lines({"-5"}) << QList<int>{0, 106, 68, 62} << oDesign << sDesign;
}

void TestSettings::widthsStopAtFirstLineThatDoesNotConvert()
{
    QFETCH(QByteArray, widthLines);
    Settings s;
    // Widths start at the third line, so the level and speed lines have to come before them.
    s.applyFile(lines({"111111220", "15"}) + widthLines);
    QTEST(s.columnWidths(Table::Debtors), "debtors");
    QTEST(s.columnWidths(Table::Others), "others");
    QTEST(s.columnWidths(Table::Search), "search");
}

void TestSettings::onlyColumnsTheTableHasAreRead()
{
    // A file written after an information search has three search widths; at start-up the
    // table has three columns, so only two are read.
    const QByteArray file = lines({"111111220", "15", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    Settings s;
    s.applyFile(file);
    QCOMPARE(s.columnWidths(Table::Search), (QList<int>{9, 10, 85}));
    // Adding a column does not bring back the 11 that was passed over earlier; the new column
    // starts at 85 until the file is applied again.
    s.setColumnCount(Table::Search, 4);
    QCOMPARE(s.columnWidths(Table::Search), (QList<int>{9, 10, 85, 85}));
    s.applyFile(file);
    QCOMPARE(s.columnWidths(Table::Search), (QList<int>{9, 10, 11, 85}));
}

void TestSettings::roundTripKeepsLastColumnsAtDesign()
{
    Settings a;
    // The last columns are set as well, to 13 here and 25 below, so that the 62 and 60 expected in
    // b prove these values were not carried over.
    for (int c = 0; c < 4; ++c)
        a.setColumnWidth(Table::Debtors, c, 10 + c);
    for (int c = 0; c < 6; ++c)
        a.setColumnWidth(Table::Others, c, 20 + c);
    a.setSpeed(4);
    Settings b;
    b.applyFile(a.fileBytes());
    QCOMPARE(b.columnWidths(Table::Debtors), (QList<int>{10, 11, 12, 62}));
    QCOMPARE(b.columnWidths(Table::Others), (QList<int>{20, 21, 22, 23, 24, 60}));
    QCOMPARE(b.speed(), 4);
    QCOMPARE(b.fileBytes(), a.fileBytes()); // the last columns were never written
}

void TestSettings::missingFileGivesValuesOfARunWithoutIt()
{
    Fixture f;
    Catalogue catalogue(f.root());
    Settings s;
    // 77 differs from the design width of 92, so a load that reset the widths would be noticed.
    s.setColumnWidth(Table::Debtors, 0, 77); // widths stay as they are
    // A missing file is not a problem to report: the status counts as success, yet the switches
    // end up off and not at their design state.
    QVERIFY(s.load(catalogue));
    QVERIFY(!s.sound() && !s.transparency() && !s.overdueCheck() && !s.menuIcons() && !s.effects());
    QCOMPARE(s.level(), 255);
    QCOMPARE(s.speed(), 1);
    QCOMPARE(s.columnWidth(Table::Debtors, 0), 77);

    // Found whatever the letter case of its name.
    f.writeBytes(QStringLiteral("kv.CFG"), lines({"011111200", "9"}));
    QVERIFY(s.load(catalogue));
    QCOMPARE(s.level(), 200);
    QVERIFY(s.save(catalogue));
    // The save went to the file under the spelling it already had. On a file system that tells
    // letter case apart, a second file would appear here if the name were not matched first.
    QVERIFY(!f.exists(QStringLiteral("KV.cfg")));
    // Eleven bytes are the nine characters of the first line and its CRLF. The first character was
    // 0 when read and is 1 now, since both sound characters are written from the one switch.
    QCOMPARE(f.bytes(QStringLiteral("kv.CFG")).left(11), QByteArray("111111200\r\n")); // the fourth character was the sound
}

void TestSettings::unreadableFileReportedOnceAndKept()
{
    // Permission bits do not stop root from reading, so the failure this test needs would not
    // occur.
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    Fixture f;
    Catalogue catalogue(f.root());
    const QByteArray original = lines({"111111220", "15"});
    f.writeBytes(QStringLiteral("KV.cfg"), original);
    // The owner may still write, so the file staying as it was must come from save() holding back
    // and not from the system refusing.
    QFile::setPermissions(f.path(QStringLiteral("KV.cfg")), QFileDevice::WriteOwner);
    Settings s;
    const Status first = s.load(catalogue);
    QCOMPARE(first.kind(), Status::Kind::NotReadable);
    QVERIFY(first.message().contains(QStringLiteral("KV.cfg")));
    QCOMPARE(s.level(), 255); // read as a missing file
    QVERIFY(s.load(catalogue)); // not reported a second time
    // After a failed read, save() reports success but writes nothing, so contents that could not
    // be read are not replaced by the values of a missing file.
    QVERIFY(s.save(catalogue));
    // Reading has to be allowed again before the test itself can compare the bytes.
    QFile::setPermissions(f.path(QStringLiteral("KV.cfg")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(f.bytes(QStringLiteral("KV.cfg")), original);
}

void TestSettings::saveReplacesWholeAndReportsFailure()
{
    Fixture f;
    Catalogue catalogue(f.root());
    // The old contents are longer than the new, so any tail left behind by writing over them in
    // place would show in the comparison.
    f.writeBytes(QStringLiteral("KV.cfg"), QByteArray(500, 'x'));
    Settings s;
    QVERIFY(s.save(catalogue));
    QCOMPARE(f.bytes(QStringLiteral("KV.cfg")), s.fileBytes());

    // A folder in the file's place: the write fails and names the file.
    Fixture g;
    QVERIFY(QDir(g.root()).mkdir(QStringLiteral("KV.cfg")));
    Catalogue blocked(g.root());
    Settings t;
    // The load has to come first: it is what makes the later save leave the folder alone. A save
    // without it gives WriteFailed, as the "write: a folder" row further down expects.
    const Status loadStatus = t.load(blocked);
    QCOMPARE(loadStatus.kind(), Status::Kind::NotReadable); // there, but not a file
    QVERIFY(t.save(blocked));                              // and left alone
    QVERIFY(QFileInfo(g.path(QStringLiteral("KV.cfg"))).isDir());

    if (::geteuid() != 0) {
        Fixture h;
        Catalogue readOnly(h.root());
        // Without write permission on the folder no new file can be created in it, and s has never
        // tried to load, so the save does attempt to write.
        QFile::setPermissions(h.root(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const Status st = s.save(readOnly);
        // Restored before the checks, because a failing check returns from the function at once
        // and would leave the folder read-only.
        QFile::setPermissions(h.root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(st.kind(), Status::Kind::WriteFailed);
        QVERIFY(st.message().contains(QStringLiteral("KV.cfg")));
    }
}

void TestSettings::problemsNameTheFileInTheFolderAndWhy_data()
{
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<bool>("reading"); // else the save of a run that never read it
    QTest::addColumn<int>("kind");
    QTest::newRow("read: a folder") << u"folder"_s << true << int(Status::Kind::NotReadable);
    // A link whose target does not exist is reported as unreadable; it is not treated like a
    // missing file, which loads without a problem.
    QTest::newRow("read: a link to nothing") << u"link"_s << true << int(Status::Kind::NotReadable);
    QTest::newRow("read: a link loop") << u"loop"_s << true << int(Status::Kind::NotReadable);
    QTest::newRow("write: a folder") << u"folder"_s << false << int(Status::Kind::WriteFailed);
}

void TestSettings::problemsNameTheFileInTheFolderAndWhy()
{
    QFETCH(QString, inTheWay);
    QFETCH(bool, reading);
    QFETCH(int, kind);
    Fixture f;
    const QString file = f.path(u"KV.cfg"_s);
    if (inTheWay == u"folder"_s)
        QVERIFY(QDir().mkpath(file));
    else if (inTheWay == u"link"_s)
        QVERIFY(QFile::link(f.path(u"nowhere"_s), file));
    else
        QVERIFY(QFile::link(file, file));
    Catalogue catalogue(f.root());
    Settings s;
    const Status st = reading ? s.load(catalogue) : s.save(catalogue);
    // The kind travels through the table as an int, so both sides are compared as int.
    QCOMPARE(int(st.kind()), kind);
    QCOMPARE(st.file(), u"KV.cfg"_s);
    QVERIFY2(!st.reason().isEmpty(), qPrintable(st.message()));
    QVERIFY(st.message().contains(u"«KV.cfg»: "_s + st.reason()));
    // The message gives the bare file name only, so the path of the folder must not slip in, for
    // example through the text of the reason.
    QVERIFY(!st.message().contains(f.root()));
}

void TestSettings::settersKeepRanges()
{
    Settings s;
    QSignalSpy changed(&s, &Settings::changed);
    s.setLevel(-4);
    QCOMPARE(s.level(), 0);
    s.setLevel(300);
    QCOMPARE(s.level(), 255);
    s.setSpeed(0);
    QCOMPARE(s.speed(), 1);
    s.setSpeed(16);
    QCOMPARE(s.speed(), 15);
    // Each call moved the value: level 220 to 0 to 255, speed 15 to 1 to 15. A value that is held
    // to its range still sends one signal, not two.
    QCOMPARE(changed.count(), 4);
    s.setSpeed(15);
    QCOMPARE(changed.count(), 4); // no change, no signal
}

// Runs under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

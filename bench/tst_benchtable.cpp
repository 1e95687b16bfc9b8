// The table's targets from synthetic results: which rows each size is held to, the limits,
// the verdicts and the ratios to the floor.
#include "bench/BenchTable.h"

#include <QTest>

namespace {

// Every pass of one operation at one size takes these milliseconds.
benchtable::Result timed(std::vector<double> passes)
{
    benchtable::Result r;
    // The copy has to come before the move below, which leaves the argument with unspecified
    // content. Processor time and elapsed time are therefore equal in each pass.
    r.cpuPasses = passes;
    r.passes = std::move(passes);
    return r;
}

// Builds the key under which a result is filed, with plain digits: AddDisk and 1000000 give
// "AddDisk/1000000". The targets printed in the table group their digits instead, as in "at
// 1,000,000".
std::string name(const char *op, int disks)
{
    return std::string(op) + '/' + std::to_string(disks);
}

// The line of the terminal table that starts with this target's name.
QString targetLine(const QString &text, const QString &target)
{
    // The space after the name makes the match end where the name ends, so a longer name with the
    // same beginning is passed over. simplified() then folds the column padding to single spaces,
    // which keeps the expected texts independent of column widths.
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(target + u' '))
            return line.simplified();
    // A null QString equals an empty one, so a target absent from the table matches a row whose
    // expected text is "".
    return QString();
}

} // namespace

// Qt Test runs targetsBySize_data() first and then targetsBySize() once for each row it added.
// Each run builds its own results, so no row sees the timings of another.
class TestBenchTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void targetsBySize_data();
    void targetsBySize();
    void launchStepsAreListed();
};

void TestBenchTable::targetsBySize_data()
{
    // QFETCH finds these columns by name and checks their type, so a change here has to be
    // repeated in targetsBySize().
    QTest::addColumn<int>("disks");
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected"); // the line, simplified; empty: no such target

    // The floor reads 2,000 ms in every pass at both sizes, 200 ms at 100,000.
    QTest::newRow("add at a million, met") << 1000000 << "AddDisk" << 900.0 << "add a disk at 1,000,000"
                                           << "add a disk at 1,000,000 900.00 ms <= 1000 ms met 0.45 x";
    // The last figure is the time divided by the floor at the same size: 1100 / 2000 = 0.55. It
    // can lie below 1 while the target is missed, since the verdict comes from the limit alone.
    QTest::newRow("add at a million, missed") << 1000000 << "AddDisk" << 1100.0 << "add a disk at 1,000,000"
                                              << "add a disk at 1,000,000 1100.00 ms <= 1000 ms MISSED 0.55 x";
    // Exactly on the limit: 1000 ms against 1000 ms still counts as met.
    QTest::newRow("give at a million") << 1000000 << "Give" << 1000.0 << "give at 1,000,000"
                                       << "give at 1,000,000 1000.00 ms <= 1000 ms met 0.50 x";
    QTest::newRow("take back at a million") << 1000000 << "TakeBack" << 400.0 << "take back at 1,000,000"
                                            << "take back at 1,000,000 400.00 ms <= 1000 ms met 0.20 x";
    QTest::newRow("delete at a million") << 1000000 << "DeleteDisk" << 3000.0 << "delete at 1,000,000"
                                         << "delete at 1,000,000 3000.00 ms <= 1000 ms MISSED 1.50 x";
    // Just under the limit. The ratio 999 / 2000 = 0.4995 is printed as 0.50.
    QTest::newRow("name search at a million") << 1000000 << "SearchWindowName" << 999.0 << "name search at 1,000,000"
                                              << "name search at 1,000,000 999.00 ms <= 1000 ms met 0.50 x";
    QTest::newRow("launch at a million") << 1000000 << "LaunchToSplash" << 1200.0
                                         << "launch to the splash at 1,000,000"
                                         << "launch to the splash at 1,000,000 1200.00 ms <= 1000 ms MISSED 0.60 x";
    // An empty expected text means that a result at this size must not produce a line for the
    // target.
    QTest::newRow("every disk found: no million target") << 1000000 << "SearchWindowEvery" << 100.0
                                                         << "search window, every disk found at 1,000,000" << "";
    // The floor of the row's own size is the divisor: 600 / 200 = 3.00. Against the floor at a
    // million it would be 0.30.
    QTest::newRow("add at 100,000 keeps its 500 ms") << 100000 << "AddDisk" << 600.0 << "add a disk at 100,000"
                                                     << "add a disk at 100,000 600.00 ms <= 500 ms MISSED 3.00 x";
    QTest::newRow("launch: no target at 100,000") << 100000 << "LaunchToSplash" << 100.0
                                                  << "launch to the splash at 100,000" << "";
}

void TestBenchTable::targetsBySize()
{
    QFETCH(int, disks);
    QFETCH(QString, op);
    QFETCH(double, ms);
    QFETCH(QString, target);
    QFETCH(QString, expected);

    std::map<std::string, benchtable::Result> results;
    results[name(benchtable::kFloor, 100000)] = timed({200, 200, 200});
    results[name(benchtable::kFloor, 1000000)] = timed({2000, 2000, 2000});
    // The three passes spread around ms, which is their median: 900 becomes 810, 900 and 990. A
    // table that took the fastest or the slowest pass would print another time and fail the
    // comparison.
    results[name(op.toLatin1().constData(), disks)] = timed({ms * 0.9, ms, ms * 1.1});
    const benchtable::Table table = benchtable::build(results, {100000, 1000000}, QStringLiteral("/nowhere"));

    const QString line = targetLine(table.text, target);
    QCOMPARE(line, expected);
    // One missed target is enough to make allMet false, whatever the others say.
    if (expected.contains(QLatin1String("MISSED")))
        QVERIFY(!table.allMet);
    // The markdown form has to carry the same target as a table cell; rows that expect no target
    // have nothing to look for.
    if (!expected.isEmpty())
        QVERIFY(table.markdown.contains(QStringLiteral("| ") + target + QStringLiteral(" |")));
}

void TestBenchTable::launchStepsAreListed()
{
    std::map<std::string, benchtable::Result> results;
    // Both floor passes take 40 ms, so the launch median of (60 + 80) / 2 = 70 ms gives the ratio
    // 70 / 40 = 1.75.
    results[name(benchtable::kFloor, 10000)] = timed({40, 40});
    benchtable::Result launch = timed({60, 80});
    launch.counters = {{"main_ms", 9}, {"windows_ms", 44}, {"scanned_ms", 55}, {"splash_shown_ms", 56},
                       {"splash_painted_ms", 70}};
    // The map receives a copy, so the counters have to be filled in before this assignment.
    results[name(benchtable::kLaunch, 10000)] = launch;
    const benchtable::Table table = benchtable::build(results, {10000}, QStringLiteral("/nowhere"));

    // The steps of the last pass, the median and its ratio to the floor.
    QCOMPARE(targetLine(table.text, QStringLiteral("10,000 disks")), QStringLiteral("10,000 disks 9 44 55 56 70 70.0 ms 1.75"));
    QVERIFY(table.markdown.contains(QStringLiteral("| 10,000 disks | 9 | 44 | 55 | 56 | 70 | 70.0 ms | 1.75 |")));
    // The same median also has to appear on the line of the launch target, not just in the list of
    // steps.
    QVERIFY(targetLine(table.text, QStringLiteral("Launch to the splash shown (process start to first paint)"))
                .contains(QStringLiteral("70.0 ms")));
}

// Runs on a QCoreApplication, so no display is needed. The class is declared in a .cpp file, which
// is why its moc output is included at the end.
QTEST_GUILESS_MAIN(TestBenchTable)
#include "tst_benchtable.moc"

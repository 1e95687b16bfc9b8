/*
 * Collects benchmark runs into one result per operation and size, then turns those results into a
 * single report, as plain text and as Markdown, with a verdict on each target.
 * CollectingReporter::ReportRuns files every run under its function name, and build later looks
 * results up through key and find, so a function name must have the form operation/disks to be
 * found. Both forms of the main tables are filled side by side from the same cells. A target whose
 * result is absent or failed has no value, and no value counts as missed, so a broken benchmark
 * cannot pass for a met target.
 */
#include "bench/BenchTable.h"

#include "base/ReadPool.h"
#include "bench/BenchCatalogue.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sched.h>
#include <thread>

namespace benchtable {

namespace {

// Takes its own copy, because sorting would otherwise disturb the order of the passes, which
// ratioOfPasses pairs by position.
double medianOf(std::vector<double> values)
{
    // Without this the even branch would read values[mid - 1] with mid at 0, before the start of
    // the vector.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // With an even count the two middle values are averaged: 4, 1, 3, 2 sorts to 1, 2, 3, 4, mid
    // is 2, and the result is (3 + 2 shared by two) 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

double Result::median() const
{
    return medianOf(passes);
}

namespace {

// Divides pass i of a by pass i of b and takes the median of the quotients, so a slow spell that
// hits both in one pass largely cancels out. It is not the ratio of the medians: 10 and 30 over 5
// and 10 gives 2 and 3, so 2.5, while the medians 20 and 7.5 would give 2.67.
std::optional<double> ratioOfPasses(bool failed, const std::vector<double> &a, const std::vector<double> &b)
{
    // Passes are paired by index, so unequal counts have no meaningful pairing and give no ratio
    // at all rather than one over the common part.
    if (failed || a.empty() || a.size() != b.size())
        return std::nullopt;
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size(); ++i) {
        // One pass without a positive divisor voids the whole ratio; leaving just that pass out
        // would quietly change what the median is taken over.
        if (b[i] <= 0)
            return std::nullopt;
        ratios.push_back(a[i] / b[i]);
    }
    return medianOf(ratios);
}

} // namespace

// Wall time of a over b; nothing when either has failed in some pass, even if its other passes
// were timed.
std::optional<double> medianRatio(const Result &a, const Result &b)
{
    return ratioOfPasses(a.failed || b.failed, a.passes, b.passes);
}

std::optional<double> medianCpuRatio(const Result &a, const Result &b)
{
    return ratioOfPasses(a.failed || b.failed, a.cpuPasses, b.cpuPasses);
}

void CollectingReporter::ReportRuns(const std::vector<Run> &runs)
{
    // An operation comes once per pass (and with aggregates when repeated).
    for (const Run &run : runs) {
        // Aggregates are means, medians and the like computed from the single runs; kept, they
        // would count as further passes and shift the median.
        if (run.run_type == Run::RT_Aggregate)
            continue;
        // The entry is created on first sight and then gains either a pass or the failed mark, so
        // an entry made here that has not failed holds at least one pass.
        Result &r = m_results[run.run_name.function_name];
        if (run.error_occurred) {
            // Nothing here clears the mark again: one failed pass makes find hide the operation at
            // that size, whatever the later passes give.
            r.failed = true;
            r.error = run.error_message;
            continue;
        }
        r.passes.push_back(run.GetAdjustedRealTime()); // every benchmark reports in milliseconds
        r.cpuPasses.push_back(run.GetAdjustedCPUTime());
        // Counters are replaced while times accumulate, so after several passes they describe the
        // last successful one only. Clearing first keeps a counter that this run did not set from
        // surviving out of an earlier run.
        r.counters.clear();
        for (const auto &[name, counter] : run.counters)
            r.counters[name] = counter.value;
    }
    // The base class still prints the usual console output, with the runs left as they came.
    ConsoleReporter::ReportRuns(runs);
}

namespace {

// One line of a table: the operation's name as used in the lookup and the words shown for it. The
// flag means "judge the growth between sizes" in kRows, but something else in kPressToShown, as
// told there.
struct Row {
    const char *op;
    const char *label;
    bool growthTarget;
};

// The rows appear in the main table in this order. Adding one also adds a condition: with two or
// more sizes, a row whose ratio cannot be formed marks the whole report as missed.
const Row kRows[] = {
    {kFloor, "Floor: open+read+close every record", false},
    {kBaseScan, "Base scan (scanBase)", true},
    {kRefresh, "Whole refresh (FormShow + events)", true},
    {kFilter1, "ApplyFilters, 1 entry", true},
    {kFilter3, "ApplyFilters, 3 entries", true},
    {kSearchName, "Search scan, name (search::run)", true},
    {kSearchType, "Search scan, type", true},
    {kSearchDebtor, "Search scan, debtor", true},
    {kSearchInformation, "Search scan, information", true},
    {kWindowName, "Search window, name (refresh+scan+table)", true},
    {kWindowType, "Search window, type", true},
    {kWindowDebtor, "Search window, debtor", true},
    {kWindowInformation, "Search window, information", true},
    {kWindowEvery, "Search window, every disk found (name \" \")", true},
    {kSelectInformed, "Selection + tooltip (information file)", true},
    {kSelectBare, "Selection + tooltip (no information)", true},
    {kAddDisk, "Add a disk (press to list updated)", true},
    {kGive, "Give (press to views updated)", true},
    {kTakeBack, "Take back (press to views updated)", true},
    {kDeleteDisk, "Delete (press to list updated)", true},
    {kLaunch, "Launch to the splash shown (process start to first paint)", true},
};

constexpr double kScanOverFloor = 0.5;     // wall time, against one thread reading in list order
constexpr double kScanCpuOverFloor = 1.3;  // processor time of all threads, against the same
constexpr double kRefreshOverFloor = 3.0;
// From this size on the refresh reads in parallel enough to beat reading one file after another.
constexpr double kRefreshOverFloorLarge = 0.5;
// Chooses the limit for the refresh and is also the size from which the growth of the peak over
// many refreshes is judged.
constexpr int kLargeFromDisks = 100000;
constexpr double kGrowthSlack = 1.2; // 12 x time for 10 x the disks
constexpr double kPeakSmallMb = 100.0;      // a start with the intro, below 100,000 disks
constexpr double kPeakMb = 120.0;           // at 100,000 disks
constexpr double kPeakMillionMb = 350.0;    // at 1,000,000 disks
constexpr double kSteadyGrowth = 1.10;      // peak after 100 refreshes over the peak after one
constexpr double kPressToShownMs = 500.0;   // at 100,000 disks
constexpr int kPressToShownDisks = 100000;
constexpr double kPressToShownMillionMs = 1000.0; // from 1,000,000 disks on
constexpr int kMillionDisks = 1000000;
constexpr double kLaunchMillionMs = 1000.0; // launch to the splash on the screen, from 1,000,000 disks on
// Smaller catalogues still show their times in the main table, but their base scan and refresh are
// not held to a multiple of the floor.
constexpr int kRatioFromDisks = 10000;
constexpr double kMenuOpenMs = 200.0;       // a filter submenu of 100,000 entries on the screen
constexpr double kMenuAddedMb = 20.0;       // the memory that opening it adds
constexpr double kLongListsStartMb = 20.0;  // start with 100,000 types and debtors over the plain start

// What a user waits for at 100,000 disks: the command rows and the name search as started
// in the search window. The third field: also held to a second from a million disks on.
const Row kPressToShown[] = {
    {kAddDisk, "add a disk", true},
    {kGive, "give", true},
    {kTakeBack, "take back", true},
    {kDeleteDisk, "delete", true},
    {kWindowName, "name search", true},
    {kWindowEvery, "search window, every disk found", false},
};

// The moments of the launch child, from its start, as the launch row's counters hold them.
const std::pair<const char *, const char *> kLaunchSteps[] = {
    {"main_ms", "main()"},
    {"windows_ms", "windows made"},
    {"scanned_ms", "base scan done"},
    {"splash_shown_ms", "splash shown"},
    {"splash_painted_ms", "splash painted"},
};

// The number is written without group separators, unlike in disksText, because the result must
// equal the recorded function name: 100000 disks ends in "/100000", not "/100,000".
QString key(const char *op, int disks)
{
    return QString::fromLatin1(op) + u'/' + QString::number(disks);
}

// Gives nullptr both for an operation that never ran and for one that failed, so callers need a
// single check. The pointer leads into the map and is good only as long as that entry stays there.
const Result *find(const std::map<std::string, Result> &results, const char *op, int disks)
{
    const auto it = results.find(key(op, disks).toStdString());
    if (it == results.end() || it->second.failed)
        return nullptr;
    return &it->second;
}

QString ms(double v)
{
    if (v < 0.01)
        return QString::number(v * 1000.0, 'f', 1) + QStringLiteral(" us");
    if (v < 1)
        return QString::number(v, 'f', 3) + QStringLiteral(" ms");
    if (v < 10)
        return QString::number(v, 'f', 2) + QStringLiteral(" ms");
    if (v < 100)
        return QString::number(v, 'f', 1) + QStringLiteral(" ms");
    return QString::number(v, 'f', 0) + QStringLiteral(" ms");
}

// The locale is fixed so that the report groups digits the same way on every machine: 100000 is
// shown as "100,000".
QString disksText(int disks)
{
    return QLocale(QLocale::English).toString(disks);
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

// Plain text columns: the first left-aligned, the others right-aligned.
class TextGrid {
public:
    void add(const QStringList &cells) { m_rows.append(cells); }
    // A rule is stored as an empty row, which render recognises by its emptiness; add with an
    // empty list therefore draws a line too.
    void rule() { m_rows.append(QStringList()); }
    // Works in two passes over the rows, since no cell can be padded before the widest one of its
    // column is known. Rows may differ in their number of cells; a short one simply ends early.
    QString render() const
    {
        QList<qsizetype> width;
        for (const QStringList &r : m_rows)
            for (qsizetype i = 0; i < r.size(); ++i) {
                // The index rises by one at a time, so appending a single column is enough to make
                // width[i] valid.
                if (width.size() <= i)
                    width.append(0);
                width[i] = std::max(width[i], r.at(i).size());
            }
        // Each column takes its width plus the two spaces that follow it, so the rule spans the
        // full padded row.
        qsizetype total = 0;
        for (qsizetype w : width)
            total += w + 2;
        QString out;
        for (const QStringList &r : m_rows) {
            if (r.isEmpty()) {
                out += QString(total, u'-') + u'\n';
                continue;
            }
            QString line;
            for (qsizetype i = 0; i < r.size(); ++i)
                line += (i == 0 ? r.at(i).leftJustified(width[i]) : r.at(i).rightJustified(width[i]))
                        + QStringLiteral("  ");
            // Trimming removes the padding after the last cell, and with it any empty cells at the
            // end of a row.
            out += line.trimmed() + u'\n';
        }
        return out;
    }

private:
    QList<QStringList> m_rows;
};

QString markdownRow(const QStringList &cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

// Counts the processors this thread may run on, which a CPU affinity mask can make fewer than the
// machine has. A result of 0 means that the mask could not be read.
int availableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// Gives the description that follows the version in a catalogue's stamp file, or an empty string
// when the file cannot be opened.
QString stampOf(const QString &folder, int disks)
{
    QFile f(benchcatalogue::folder(folder, disks) + u'/' + benchcatalogue::kStampFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString line = QString::fromUtf8(f.readAll()).trimmed();
    // The version itself contains a space, so the search starts just past its length. When no
    // space follows, indexOf gives -1, the start becomes 0 and the whole line is returned.
    return line.mid(line.indexOf(u' ', benchcatalogue::kStampVersion.size()) + 1);
}

} // namespace

// Expects sizes in ascending order: growth is judged between the last two only, earlier ones
// merely get a column. With fewer than two sizes there is no growth column and no growth verdict.
Table build(const std::map<std::string, Result> &results, const QList<int> &sizes,
            const QString &cataloguesFolder)
{
    Table table;
    const bool growth = sizes.size() >= 2;
    const int big = sizes.isEmpty() ? 0 : sizes.last();
    const int small = growth ? sizes.at(sizes.size() - 2) : 0;
    // The bound scales with the step between the sizes: from 10,000 to 100,000 disks it is 1.2 *
    // 100000 / 10000 = 12.
    const double growthBound = growth ? kGrowthSlack * double(big) / double(small) : 0;
    const QString growthHeader =
        growth ? QStringLiteral("%1/%2 (<= %3)").arg(disksText(big), disksText(small)).arg(growthBound)
               : QString();

    QStringList header{QStringLiteral("Operation")};
    for (int n : sizes)
        header << disksText(n) + QStringLiteral(" disks");
    if (growth)
        header << growthHeader << QStringLiteral("target");

    TextGrid grid;
    grid.add(header);
    grid.rule();
    table.markdown += markdownRow(header);
    QStringList align{QStringLiteral("---")};
    for (qsizetype i = 1; i < header.size(); ++i)
        align << QStringLiteral("---:");
    table.markdown += markdownRow(align);

    // Adds one operation to both forms of the table and, when there are two sizes to compare,
    // judges its growth. Passes of 10 and 12 ms at the small size and 110 and 120 ms at the big
    // one give ratios of 11 and 10, a median of 10.5, which meets a bound of 12.
    const auto timeRow = [&](const Row &row) {
        QStringList cells{QString::fromLatin1(row.label)};
        for (int n : sizes) {
            const Result *r = find(results, row.op, n);
            cells << (r ? ms(r->median()) : QStringLiteral("failed"));
        }
        if (growth) {
            const Result *a = find(results, row.op, small);
            const Result *b = find(results, row.op, big);
            const std::optional<double> ratio = a && b ? medianRatio(*b, *a) : std::nullopt;
            if (ratio) {
                const double g = *ratio;
                cells << QString::number(g, 'f', 1);
                if (row.growthTarget) {
                    const bool met = g <= growthBound;
                    // The old value stays in the conjunction, so a miss in an earlier row is never
                    // undone by a later row that meets its bound.
                    table.allMet = table.allMet && met;
                    cells << verdict(met);
                } else {
                    cells << QStringLiteral("(reference)");
                }
            } else {
                // This also applies to the reference row: without a usable floor there is nothing
                // to compare the others with.
                cells << QStringLiteral("-") << verdict(false);
                table.allMet = false;
            }
        }
        grid.add(cells);
        table.markdown += markdownRow(cells);
    };
    for (const Row &row : kRows)
        timeRow(row);

    QStringList memory{QStringLiteral("Peak memory, refreshed (VmHWM)")};
    for (int n : sizes) {
        const Result *r = find(results, kPeakMemory, n);
        memory << (r ? QString::number(r->counters.at("peak_MB"), 'f', 1) + QStringLiteral(" MB")
                     : QStringLiteral("failed"));
    }
    // Two empty cells stand in for the growth and target columns, keeping the row as wide as the
    // header; memory is judged in the targets table instead.
    if (growth)
        memory << QString() << QString();
    grid.add(memory);
    table.markdown += markdownRow(memory);

    // Only displays the figure. The verdict on the growth between first_MB and last_MB comes
    // further down, and only for large catalogues.
    const auto steadyCell = [&](int n, const char *counter) {
        const Result *r = find(results, kSteadyMemory, n);
        if (!r || !r->counters.count(counter))
            return QStringLiteral("failed");
        return QString::number(r->counters.at(counter), 'f', 1) + QStringLiteral(" MB");
    };
    QStringList steadyFirst{QStringLiteral("Peak memory after 2 refreshes (VmHWM)")};
    QStringList steadyLast{QStringLiteral("Peak memory after 100 refreshes (VmHWM)")};
    for (int n : sizes) {
        steadyFirst << steadyCell(n, "first_MB");
        steadyLast << steadyCell(n, "last_MB");
    }
    if (growth) {
        steadyFirst << QString() << QString();
        steadyLast << QString() << QString();
    }
    grid.add(steadyFirst);
    grid.add(steadyLast);
    table.markdown += markdownRow(steadyFirst) + markdownRow(steadyLast);

    // The ratios to the floor and the memory limit.
    TextGrid targets;
    const QStringList targetHead{QStringLiteral("Target"), QStringLiteral("measured"), QStringLiteral("limit"),
                                 QStringLiteral(""), QStringLiteral("/ floor")};
    targets.add(targetHead);
    targets.rule();
    QString mdTargets = markdownRow(targetHead)
                        + markdownRow({QStringLiteral("---"), QStringLiteral("---:"), QStringLiteral("---:"),
                                       QStringLiteral("---"), QStringLiteral("---:")});
    // floor: the figure over the floor's at that size (the median of the passes' ratios).
    const auto target = [&](const QString &what, std::optional<double> value, double limit,
                            const QString &unit, std::optional<double> floor = std::nullopt) {
        // The presence of a value is tested before it is read, and the limit itself still counts
        // as met. The floor figure is shown for information and has no part in the verdict.
        const bool met = value && *value <= limit;
        table.allMet = table.allMet && met;
        const QStringList cells{what, value ? QString::number(*value, 'f', 2) + unit : QStringLiteral("failed"),
                                QStringLiteral("<= ") + QString::number(limit) + unit, verdict(met),
                                floor ? QString::number(*floor, 'f', 2) + QStringLiteral(" x") : QString()};
        targets.add(cells);
        mdTargets += markdownRow(cells);
    };
    // Compares with the floor at the same number of disks, pass by pass, so the operation and the
    // floor must have run equally often.
    const auto ratio = [&](const char *op, int n) -> std::optional<double> {
        const Result *a = find(results, op, n);
        const Result *f = find(results, kFloor, n);
        if (!a || !f)
            return std::nullopt;
        return medianRatio(*a, *f);
    };
    // Returns nothing instead of 0 for a missing result, because 0 would satisfy every upper
    // limit.
    const auto median = [&](const char *op, int n) -> std::optional<double> {
        const Result *r = find(results, op, n);
        return r ? std::optional<double>(r->median()) : std::nullopt;
    };
    for (int n : sizes) {
        if (n < kRatioFromDisks)
            continue;
        target(QStringLiteral("base scan / floor at %1").arg(disksText(n)), ratio(kBaseScan, n),
               kScanOverFloor, QStringLiteral(" x"));
    }
    // Processor time is judged apart from wall time: reading on several threads can shorten the
    // wait while costing more work in total, and this ratio shows that cost.
    const auto cpuRatio = [&](const char *op, int n) -> std::optional<double> {
        const Result *a = find(results, op, n);
        const Result *f = find(results, kFloor, n);
        if (!a || !f)
            return std::nullopt;
        return medianCpuRatio(*a, *f);
    };
    for (int n : sizes) {
        if (n < kRatioFromDisks)
            continue;
        target(QStringLiteral("base scan processor time / floor's at %1").arg(disksText(n)), cpuRatio(kBaseScan, n),
               kScanCpuOverFloor, QStringLiteral(" x"));
    }
    for (int n : sizes) {
        if (n < kRatioFromDisks)
            continue;
        target(QStringLiteral("refresh / floor at %1").arg(disksText(n)), ratio(kRefresh, n),
               n >= kLargeFromDisks ? kRefreshOverFloorLarge : kRefreshOverFloor, QStringLiteral(" x"));
    }
    // These limits hold for exactly this size, so a run whose sizes do not include it gets no such
    // targets, neither met nor missed.
    if (sizes.contains(kPressToShownDisks)) {
        for (const Row &row : kPressToShown)
            target(QStringLiteral("%1 at %2").arg(QString::fromLatin1(row.label), disksText(kPressToShownDisks)),
                   median(row.op, kPressToShownDisks), kPressToShownMs, QStringLiteral(" ms"),
                   ratio(row.op, kPressToShownDisks));
    }
    for (int n : sizes) {
        if (n < kMillionDisks)
            continue;
        for (const Row &row : kPressToShown) {
            // The flag here selects the operations held to the limit for a million disks; the
            // search that finds every disk is left out.
            if (row.growthTarget)
                target(QStringLiteral("%1 at %2").arg(QString::fromLatin1(row.label), disksText(n)), median(row.op, n),
                       kPressToShownMillionMs, QStringLiteral(" ms"), ratio(row.op, n));
        }
        target(QStringLiteral("launch to the splash at %1").arg(disksText(n)), median(kLaunch, n), kLaunchMillionMs,
               QStringLiteral(" ms"), ratio(kLaunch, n));
    }
    // A pointer to the main table, added to the text form only. It bypasses target because timeRow
    // has already counted each operation's growth into allMet.
    if (growth)
        targets.add({QStringLiteral("each operation %1 / %2").arg(disksText(big), disksText(small)),
                     QStringLiteral("see table"), QStringLiteral("<= %1 x").arg(growthBound),
                     QString()});
    for (int n : sizes) {
        // The larger size must be tested first, since a million also passes the second test.
        // 10,000 disks get 100 MB, 100,000 get 120 MB and 1,000,000 get 350 MB.
        const double limit = n >= 1000000 ? kPeakMillionMb : n >= kPressToShownDisks ? kPeakMb : kPeakSmallMb;
        const Result *r = find(results, kPeakMemory, n);
        const auto counter = [r](const char *name) -> std::optional<double> {
            if (!r || !r->counters.count(name))
                return std::nullopt;
            return r->counters.at(name);
        };
        target(QStringLiteral("peak memory at %1").arg(disksText(n)), counter("peak_MB"), limit, QStringLiteral(" MB"));
        // With a limit of 0 a single player left over is a miss, and so is a run that did not
        // report the counter.
        target(QStringLiteral("media players left after the start at %1").arg(disksText(n)),
               counter("players_after_start"), 0, QString());
    }
    for (int n : sizes) {
        if (n < kLargeFromDisks)
            continue;
        const Result *r = find(results, kSteadyMemory, n);
        std::optional<double> grown;
        // All conditions must hold before dividing; otherwise the target has no value and is
        // missed. A peak going from 100 MB to 108 MB gives 1.08, within the limit of 1.10.
        if (r && r->counters.count("first_MB") && r->counters.count("last_MB") && r->counters.at("first_MB") > 0)
            grown = r->counters.at("last_MB") / r->counters.at("first_MB");
        target(QStringLiteral("peak after 100 / after 2 refreshes at %1").arg(disksText(n)), grown, kSteadyGrowth,
               QStringLiteral(" x"));
    }

    // The launch by its steps: the moments of the last pass, from the start of the process.
    QString launchText, launchMd;
    {
        TextGrid launch;
        QStringList head{QStringLiteral("Launch, ms from the start")};
        for (const auto &step : kLaunchSteps)
            head << QString::fromLatin1(step.second);
        head << QStringLiteral("median") << QStringLiteral("/ floor");
        launch.add(head);
        launch.rule();
        QStringList align{QStringLiteral("---")};
        for (qsizetype i = 1; i < head.size(); ++i)
            align << QStringLiteral("---:");
        launchMd = markdownRow(head) + markdownRow(align);
        bool any = false;
        for (int n : sizes) {
            const Result *r = find(results, kLaunch, n);
            // A size without a launch result is skipped without a verdict; this table only
            // informs.
            if (!r)
                continue;
            any = true;
            QStringList cells{QStringLiteral("%1 disks").arg(disksText(n))};
            for (const auto &step : kLaunchSteps) {
                // The steps come from the last pass while the median beside them covers all
                // passes, so the last step and the median need not agree.
                const auto it = r->counters.find(step.first);
                cells << (it == r->counters.end() ? QStringLiteral("-") : QString::number(it->second, 'f', 0));
            }
            const std::optional<double> overFloor = ratio(kLaunch, n);
            cells << ms(r->median()) << (overFloor ? QString::number(*overFloor, 'f', 2) : QStringLiteral("-"));
            launch.add(cells);
            launchMd += markdownRow(cells);
        }
        // Without a single row the headings are dropped too: launchText stays empty and the
        // Markdown begun above is cleared.
        if (any)
            launchText = launch.render();
        else
            launchMd.clear();
    }

    // The base scan by the number of threads, at the largest size: what the default rests on.
    QString threadsText, threadsMd;
    if (const Result *floorBig = find(results, kFloor, big)) {
        TextGrid threads;
        const QStringList head{QStringLiteral("Base scan at %1 on").arg(disksText(big)), QStringLiteral("wall"),
                               QStringLiteral("/ floor"), QStringLiteral("processor"), QStringLiteral("/ floor's")};
        threads.add(head);
        threads.rule();
        threadsMd = markdownRow(head) + markdownRow({QStringLiteral("---"), QStringLiteral("---:"), QStringLiteral("---:"),
                                                      QStringLiteral("---:"), QStringLiteral("---:")});
        for (int t : kThreadCounts) {
            // The thread count becomes part of the operation's name, before the slash and the size
            // that find appends.
            const std::string name = std::string(kBaseScanThreads) + std::to_string(t);
            const Result *r = find(results, name.c_str(), big);
            if (!r)
                continue;
            // A ratio that cannot be formed is shown as 0.00 here. No target depends on it, so
            // allMet is unaffected.
            const QStringList cells{
                QStringLiteral("%1 thread%2%3").arg(t).arg(t == 1 ? QString() : QStringLiteral("s"))
                    .arg(t == readpool::kDefaultThreads ? QStringLiteral(" (the default)") : QString()),
                ms(r->median()), QString::number(medianRatio(*r, *floorBig).value_or(0), 'f', 2),
                ms(medianOf(r->cpuPasses)), QString::number(medianCpuRatio(*r, *floorBig).value_or(0), 'f', 2)};
            threads.add(cells);
            threadsMd += markdownRow(cells);
        }
        threadsText = threads.render();
    }

    // The filter submenus with 100,000 entries each, and the start that reads such lists.
    if (const Result *r = find(results, kLongLists, benchcatalogue::kWideLists)) {
        // This result is filed under the length of the lists, not under a number of disks, and its
        // figures are all counters; a missing counter gives no value and so a missed target.
        const auto counter = [r](const std::string &name) -> std::optional<double> {
            const auto it = r->counters.find(name);
            return it == r->counters.end() ? std::nullopt : std::optional<double>(it->second);
        };
        for (const char *menu : {"type", "debtor"}) {
            const QString label = std::strcmp(menu, "type") == 0 ? QStringLiteral("\"Тип\"") : QStringLiteral("\"Должник\"");
            for (const char *when : {"first", "again"}) {
                // Builds the counter names from menu and opening: "type" and "first" give
                // type_first_ms and type_first_added_MB. The names must match what the benchmark
                // sets, or the target is missed.
                const std::string stem = std::string(menu) + '_' + when;
                target(QStringLiteral("%1 menu, 100,000 entries, opened %2").arg(label, QString::fromLatin1(when)),
                       counter(stem + "_ms"), kMenuOpenMs, QStringLiteral(" ms"));
                target(QStringLiteral("%1 menu opened %2: memory added").arg(label, QString::fromLatin1(when)),
                       counter(stem + "_added_MB"), kMenuAddedMb, QStringLiteral(" MB"));
            }
        }
        std::optional<double> over;
        // The difference isolates what the long lists cost, and it exists only when both peaks
        // were recorded.
        if (const auto wide = counter("peak_MB"), plain = counter("plain_peak_MB"); wide && plain)
            over = *wide - *plain;
        target(QStringLiteral("start with 100,000 types and debtors over 12 and 300 (%1 disks)")
                   .arg(disksText(benchcatalogue::kWideDisks)),
               over, kLongListsStartMb, QStringLiteral(" MB"));
    } else {
        // One missed target stands in for the whole group, so that a failed or skipped run of the
        // long lists still shows in the verdict.
        target(QStringLiteral("filter menus with 100,000 entries"), std::nullopt, kMenuOpenMs, QStringLiteral(" ms"));
    }

    // What the catalogues hold and what the operations found in them.
    QString facts;
    for (int n : sizes) {
        facts += QStringLiteral("  %1: %2").arg(disksText(n).rightJustified(7), stampOf(cataloguesFolder, n));
        QStringList seen;
        // Collects only the counters that exist, so an operation that failed leaves no gap or zero
        // in the line of facts.
        const auto counter = [&](const char *op, const char *name, const char *label) {
            if (const Result *r = find(results, op, n)) {
                const auto it = r->counters.find(name);
                if (it != r->counters.end())
                    seen << QStringLiteral("%1 %2").arg(QString::fromLatin1(label)).arg(it->second, 0, 'f', 0);
            }
        };
        counter(kRefresh, "overdue_boxes", "overdue boxes/refresh");
        counter(kLaunch, "overdue_boxes", "at the launch");
        counter(kFilter1, "listed", "kept by 1 filter");
        counter(kFilter3, "listed", "by 3");
        counter(kSearchName, "found", "found: name");
        counter(kSearchType, "found", "type");
        counter(kSearchDebtor, "found", "debtor");
        counter(kSearchInformation, "found", "information");
        counter(kWindowEvery, "found", "every disk");
        if (!seen.isEmpty())
            facts += QStringLiteral("\n           ") + seen.join(QStringLiteral(", "));
        facts += u'\n';
    }

    // Shows the highest number of passes that any result has; an operation that failed part of the
    // way may have fewer.
    size_t passes = 0;
    for (const auto &[name, r] : results)
        passes = std::max(passes, r.passes.size());
    const QString cores = QStringLiteral("Processors: %1 on the machine, %2 for this run; record reads on %3 threads\n")
                              .arg(std::thread::hardware_concurrency())
                              .arg(availableProcessors())
                              .arg(readpool::threadCount());
    // The numbered place is filled in the first literal alone, before the joining, so a percent
    // sign in a later part cannot be taken for a placeholder.
    table.text = QStringLiteral("\nKelvaro benchmark: wall time per operation, median of %1 passes, warm page "
                                "cache;\nratios: the median over the passes of the ratio within each pass\n")
                     .arg(passes)
                 + cores + u'\n' + grid.render() + u'\n' + targets.render() + u'\n' + launchText + u'\n' + threadsText + u'\n'
                 + QStringLiteral("Catalogues (%1):\n").arg(cataloguesFolder) + facts + u'\n'
                 + (table.allMet ? QStringLiteral("All targets met.\n")
                                 : QStringLiteral("Some targets MISSED.\n"));
    // The main table is already in markdown, so the processor line is put in front of it here. The
    // empty lines between the parts keep Markdown from running one table into the next, and the
    // fence preserves the spacing of the facts.
    table.markdown = cores + u'\n' + table.markdown;
    table.markdown += u'\n' + mdTargets + u'\n' + launchMd + u'\n' + threadsMd + u'\n' + QStringLiteral("```\n") + facts + QStringLiteral("```\n");
    return table;
}

} // namespace benchtable

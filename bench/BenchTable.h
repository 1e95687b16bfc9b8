// The one table that `make bench` prints: every figure, the ratios and the targets.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchtable {

// Benchmark names are "<operation>/<disks>".
inline constexpr const char *kFloor = "Floor";
inline constexpr const char *kBaseScan = "BaseScan";
inline constexpr const char *kRefresh = "Refresh";
inline constexpr const char *kFilter1 = "ApplyFilters1";
inline constexpr const char *kFilter3 = "ApplyFilters3";
inline constexpr const char *kSearchName = "SearchName";
inline constexpr const char *kSearchType = "SearchType";
inline constexpr const char *kSearchDebtor = "SearchDebtor";
inline constexpr const char *kSearchInformation = "SearchInformation";
inline constexpr const char *kWindowName = "SearchWindowName";
inline constexpr const char *kWindowType = "SearchWindowType";
inline constexpr const char *kWindowDebtor = "SearchWindowDebtor";
inline constexpr const char *kWindowInformation = "SearchWindowInformation";
inline constexpr const char *kWindowEvery = "SearchWindowEvery";
inline constexpr const char *kSelectInformed = "SelectInformed";
inline constexpr const char *kSelectBare = "SelectBare";
inline constexpr const char *kAddDisk = "AddDisk";
inline constexpr const char *kGive = "Give";
inline constexpr const char *kTakeBack = "TakeBack";
inline constexpr const char *kDeleteDisk = "DeleteDisk";
inline constexpr const char *kPeakMemory = "PeakMemory";
inline constexpr const char *kSteadyMemory = "SteadyMemory";
inline constexpr const char *kLongLists = "LongLists";
inline constexpr const char *kLaunch = "LaunchToSplash"; // a child process started, to its splash painted
// "BaseScanThreads<T>/<disks>": the base scan with the pool limited to T threads.
inline constexpr const char *kBaseScanThreads = "BaseScanThreads";
inline const int kThreadCounts[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15};

// One operation at one size over all passes.
struct Result {
    std::vector<double> passes; // milliseconds per operation, one figure per pass, in order
    std::vector<double> cpuPasses; // processor time of the whole process, the same way
    bool failed = false;        // in any pass
    std::string error;
    std::map<std::string, double> counters; // of the last pass
    double median() const;
};

// The median over the passes of a's time divided by b's in the same pass; none when either
// failed or they ran in different numbers of passes.
std::optional<double> medianRatio(const Result &a, const Result &b);
// The same for their processor times.
std::optional<double> medianCpuRatio(const Result &a, const Result &b);

// Shows the runs on the console and keeps every pass of each operation.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(bool colour)
        : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override;
    const std::map<std::string, Result> &results() const { return m_results; }

private:
    std::map<std::string, Result> m_results;
};

struct Table {
    QString text;     // for the terminal
    QString markdown; // for the performance notes
    bool allMet = true;
};

Table build(const std::map<std::string, Result> &results, const QList<int> &sizes,
            const QString &cataloguesFolder);

} // namespace benchtable

// How the refresh, the filters, the search and the selection grow with the catalogue.
//
//   kelvaro_bench --catalogues=<folder> [--sizes=1000,10000,100000] [--passes=5]
//                 [--table-out=<file>] [Google Benchmark flags]
//
// <folder> holds disks-<N>/ catalogues written by kelvaro_bench_catalogue. Every operation
// runs the program's own code on the real windows under the offscreen platform; only the
// floor is ours: opening, reading and closing every record file, nothing parsed.
#include "bench/BenchCatalogue.h"
#include "bench/BenchTable.h"

#include "app/Program.h"
#include "base/BaseScan.h"
#include "base/Catalogue.h"
#include "base/Heap.h"
#include "base/ReadPool.h"
#include "base/Search.h"
#include "base/ShortDate.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/GiveDialog.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/ServicesKit.h"
#include "views/SearchWindow.h"
#include "widgets/Services.h"

#include <QAction>
#include <QEvent>
#include <QLocale>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMap>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The filters and queries the benchmarks use; all of them are values the catalogue holds.
const QString kFilterType1 = QStringLiteral("CD");
const QString kFilterType2 = QStringLiteral("CD-R");
const QString kFilterDebtorSurname = QStringLiteral("Петров");
const QString kNameQuery = QStringLiteral("ёлки 77");
const QString kTypeQuery = QStringLiteral("dvd-r");
const QString kDebtorQuery = QStringLiteral("петров");
const QString kInformationQuery = QStringLiteral("легенда кукушка");
const QString kEveryNameQuery = QStringLiteral(" "); // every generated name has a space

QString g_catalogues;
int g_passes = 5;

// CLOCK_MONOTONIC is one clock for every process of the machine: a child's moments can be
// set against the moment its parent started it.
qint64 monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// When main() of this process began (the launch child reports it).
qint64 g_mainEnteredNs = 0;

// Pushes the processor caches out with a buffer several times the last-level cache, so the
// next operation starts as a user's does: files in the page cache, but nothing of the same
// operation a moment ago still in the processor's caches.
void evictProcessorCaches()
{
    static std::vector<unsigned char> buffer = [] {
        qint64 bytes = 0;
        QFile size(QStringLiteral("/sys/devices/system/cpu/cpu0/cache/index3/size"));
        if (size.open(QIODevice::ReadOnly)) {
            const QByteArray text = size.readAll().trimmed();
            bytes = text.left(text.size() - 1).toLongLong() * (text.endsWith('M') ? 1 << 20 : 1 << 10);
        }
        return std::vector<unsigned char>(size_t(std::max<qint64>(64 << 20, 3 * bytes)));
    }();
    static unsigned char stamp = 0;
    ++stamp;
    for (size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = stamp;
    benchmark::ClobberMemory();
}

// One catalogue opened by the whole program, as a user would have it: the fifteen windows,
// the first refresh (with the start-up work) done, the boxes it showed answered.
struct Session : FolderServices {
    explicit Session(int disks)
        : FolderServices(benchcatalogue::folder(g_catalogues, disks), benchcatalogue::dates()), disks(disks), root(catalogue.root())
    {
        clock.date = benchcatalogue::today();
        QDir::setCurrent(root);
        program = std::make_unique<Program>(services);
        program->mainWindow->show();
        QApplication::processEvents();
        forget();

        names = catalogue.readListOrEmpty(kBaseList);
        for (const QString &name : std::as_const(names))
            recordPaths.push_back(QFile::encodeName(root + QStringLiteral("/Disks/") + name
                                                    + QStringLiteral(".dat"))
                                      .toStdString());
        // Every row runs on a warm page cache: the first refresh read the records, this reads
        // the information files, which only the information search and the tooltips open.
        QDir disksFolder(root + QStringLiteral("/Disks"));
        for (const QString &file : disksFolder.entryList({QStringLiteral("*.ext")}, QDir::Files)) {
            QFile ext(disksFolder.filePath(file));
            if (ext.open(QIODevice::ReadOnly))
                ext.readAll();
        }

        // An own disk at home from the last quarter, for the give and take-back rows.
        for (qsizetype i = names.size() * 3 / 4; i < names.size() && atHome.isEmpty(); ++i) {
            const RecordState state = catalogue.readRecordState(names.at(i));
            if (!state.others && !state.isLent())
                atHome = names.at(i);
        }

        // Two disks with information and two without, from the last quarter of the list.
        for (qsizetype i = names.size() * 3 / 4; i < names.size(); ++i) {
            const bool informed = QFile::exists(root + QStringLiteral("/Disks/") + names.at(i)
                                                + QStringLiteral(".ext"));
            QStringList &pick = informed ? withInformation : withoutInformation;
            if (pick.size() < 2)
                pick.append(names.at(i));
            if (withInformation.size() == 2 && withoutInformation.size() == 2)
                break;
        }
    }

    MainWindow &main() { return *program->mainWindow; }

    // The recording ports keep every box and sound; a refresh with overdue loans adds more.
    void forget()
    {
        prompts.shown.clear();
        sounds.played.clear();
    }

    void trigger(const QString &actionName)
    {
        if (QAction *a = main().findChild<QAction *>(actionName))
            a->trigger();
    }

    // A filter as the user chooses it: the item of the "Тип" or "Должник" submenu.
    bool chooseFilter(const QString &menuName, const QString &value)
    {
        QMenu *menu = main().findChild<QMenu *>(menuName);
        if (!menu)
            return false;
        Q_EMIT menu->aboutToShow(); // the entries are made when the menu opens
        for (QAction *a : menu->actions()) {
            if (a->data().toString() == value) {
                a->trigger();
                return true;
            }
        }
        return false;
    }

    int disks;
    QString root;
    std::unique_ptr<Program> program;

    QStringList names;
    std::vector<std::string> recordPaths;
    QStringList withInformation, withoutInformation;
    QString atHome;
};

// The bytes of the files a command row changes, written back when it ends, so that the
// catalogue stays the one the generator wrote for the next rows and the next run.
class KeptFiles {
public:
    explicit KeptFiles(const QStringList &paths)
    {
        for (const QString &path : paths) {
            QFile f(path);
            m_files.append({path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()});
        }
    }
    ~KeptFiles()
    {
        for (const auto &[path, bytes] : m_files) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        }
    }

private:
    QList<std::pair<QString, QByteArray>> m_files;
};

// One program per catalogue, all kept for the whole run, so that the passes can go over
// every size in turn.
std::map<int, std::unique_ptr<Session>> g_sessions;

Session &session(int disks)
{
    std::unique_ptr<Session> &s = g_sessions[disks];
    if (!s)
        s = std::make_unique<Session>(disks);
    QDir::setCurrent(s->root);
    return *s;
}

void fail(benchmark::State &state, const char *why)
{
    state.SkipWithError(why);
    for (auto _ : state) {
    }
}

// --- the operations ---------------------------------------------------------------------

void floorRead(benchmark::State &state, int disks)
{
    Session &s = session(disks);
    static char buffer[1 << 16];
    qint64 bytes = 0;
    qint64 files = 0;
    for (auto _ : state) {
        for (const std::string &path : s.recordPaths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                bytes += n;
            ::close(fd);
            ++files;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = double(files) / double(state.iterations());
    state.counters["bytes"] = double(bytes) / double(state.iterations());
}

void baseScan(benchmark::State &state, int disks)
{
    Session &s = session(disks);
    qsizetype debtors = 0;
    for (auto _ : state) {
        const BaseScanResult result = scanBase(s.catalogue, s.names);
        debtors = result.debtors.size();
        benchmark::DoNotOptimize(debtors);
    }
    state.counters["debtors"] = double(debtors);
}

void refresh(benchmark::State &state, int disks)
{
    Session &s = session(disks);
    qsizetype boxes = 0;
    for (auto _ : state) {
        s.main().refresh();
        QApplication::processEvents(); // the list and the labels as the user sees them
        boxes = s.prompts.shown.size();
        s.forget();
    }
    state.counters["listed"] = double(s.main().listedDisks().size());
    state.counters["debtors"] = s.main().debtorCountText().toDouble();
    state.counters["overdue_boxes"] = double(boxes);
}

void applyFilters(benchmark::State &state, int disks, int entries)
{
    Session &s = session(disks);
    s.trigger(QStringLiteral("N37")); // "Очистить"
    bool chosen = s.chooseFilter(QStringLiteral("N38Menu"), kFilterType1);
    if (entries == 3) {
        chosen = chosen && s.chooseFilter(QStringLiteral("N38Menu"), kFilterType2);
        QString debtor;
        for (const QString &d : s.catalogue.readListOrEmpty(kDebtorList)) {
            if (d.startsWith(kFilterDebtorSurname)) {
                debtor = d;
                break;
            }
        }
        chosen = chosen && s.chooseFilter(QStringLiteral("N39Menu"), debtor);
    }
    if (!chosen || s.session.filterList().size() != entries) {
        fail(state, "the filter items are not in the menus");
        return;
    }
    for (auto _ : state) {
        s.main().showFilteredList();
        QApplication::processEvents();
    }
    state.counters["listed"] = double(s.main().listedDisks().size());
    s.trigger(QStringLiteral("N37"));
    QApplication::processEvents();
}

// cold: each search starts with the processor caches pushed out (see the registration).
void searchMode(benchmark::State &state, int disks, search::Mode mode, const QString &query, bool cold)
{
    Session &s = session(disks);
    s.trigger(QStringLiteral("N37"));
    // A search works on the main list and the debtors table as the refresh leaves them.
    s.main().refresh();
    QApplication::processEvents();
    s.forget();
    const search::Candidates candidates{s.main().listedDisks(), s.session.baseList().size(),
                                        s.session.debtorRows(), s.main().listedKeys()};
    QList<search::ResultRow> rows;
    search::Hooks hooks;
    hooks.query = [&query] { return query; };
    hooks.found = [&rows](const search::ResultRow &row) { rows.append(row); };
    hooks.progress = [](int position) { benchmark::DoNotOptimize(position); };
    int found = 0;
    for (auto _ : state) {
        rows.clear();
        if (cold) {
            state.PauseTiming();
            evictProcessorCaches();
            state.ResumeTiming();
        }
        found = search::run(s.catalogue, mode, candidates, hooks).found;
    }
    state.counters["found"] = double(found);
}

// The whole search as the user starts it in the search window: its refresh, the scan, the
// result table; "Ничего не найдено" is answered by the recording prompts.
void searchWindow(benchmark::State &state, int disks, int modeButton, const QString &query)
{
    Session &s = session(disks);
    s.trigger(QStringLiteral("N37"));
    SearchWindow *searchWindow = s.program->searchWindow;
    searchWindow->openCommand();
    auto *radio = searchWindow->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(modeButton));
    auto *combo = searchWindow->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    auto *start = searchWindow->findChild<QPushButton *>(QStringLiteral("Button1"));
    if (!radio || !combo || !start) {
        fail(state, "the search window has no such controls");
        return;
    }
    radio->click();
    combo->setEditText(query);
    QApplication::processEvents();
    s.forget();
    for (auto _ : state) {
        start->click();
        QApplication::processEvents();
        s.forget();
    }
    state.counters["found"] = double(searchWindow->foundCount());
    searchWindow->hide();
    QApplication::processEvents();
}

void selection(benchmark::State &state, int disks, bool informed)
{
    Session &s = session(disks);
    s.trigger(QStringLiteral("N37"));
    const QStringList &pair = informed ? s.withInformation : s.withoutInformation;
    if (pair.size() < 2) {
        fail(state, "no two such disks in the catalogue");
        return;
    }
    int turn = 0;
    qsizetype tooltipLines = 0;
    for (auto _ : state) {
        const QString &name = pair.at(turn);
        turn ^= 1;
        if (!s.main().selectInList(name)) {
            state.SkipWithError("the disk is not listed");
            break;
        }
        QApplication::processEvents();
        tooltipLines = s.main().toolTipText().count(u'\n') + 1;
    }
    state.counters["tooltip_lines"] = double(tooltipLines);
}

// --- what a user waits for: a command from its press to the list updated ---------------

template <typename T>
T *childOf(QObject *window, const char *name)
{
    return window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// The name of the k-th disk a command row adds; no catalogue disk is named so.
QString addedName(int k)
{
    return QStringLiteral("Стенд %1").arg(k);
}

// The add dialog filled in and its "Добавить" pressed: the record, Base.lst, the refresh.
bool addThroughDialog(Session &s, const QString &name)
{
    QWidget *addOwnDialog = s.program->addOwnDialog;
    auto *edit = childOf<QLineEdit>(addOwnDialog, "Edit1");
    auto *type = childOf<QComboBox>(addOwnDialog, "ComboBox1");
    auto *information = childOf<QCheckBox>(addOwnDialog, "CheckBox1");
    auto *ok = childOf<QPushButton>(addOwnDialog, "Button1");
    if (!edit || !type || !ok)
        return false;
    if (information)
        information->setChecked(false);
    edit->setText(name);
    type->setEditText(QStringLiteral("CD"));
    ok->click();
    QApplication::processEvents();
    return true;
}

// "&Удалить" on the disk, which the list has selected.
bool deleteThroughMenu(Session &s, const QString &name)
{
    if (!s.main().selectInList(name))
        return false;
    s.trigger(QStringLiteral("N3"));
    QApplication::processEvents();
    return true;
}

void addDisk(benchmark::State &state, int disks, bool timeTheAdd)
{
    Session &s = session(disks);
    s.trigger(QStringLiteral("N37"));
    QApplication::processEvents();
    const KeptFiles kept({s.root + QStringLiteral("/Base.lst"), s.root + QStringLiteral("/Type.lst")});
    int k = 0;
    bool done = true;
    for (auto _ : state) {
        const QString name = addedName(k++);
        if (!timeTheAdd)
            state.PauseTiming();
        done = addThroughDialog(s, name) && s.main().listedDisks().constLast() == name;
        if (timeTheAdd)
            state.PauseTiming();
        else
            state.ResumeTiming();
        done = done && deleteThroughMenu(s, name);
        if (!timeTheAdd)
            state.PauseTiming();
        done = done && s.main().listedDisks().size() == s.names.size();
        s.forget();
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the disk was not added and deleted");
            break;
        }
    }
    state.counters["listed"] = double(s.main().listedDisks().size());
}

// Gives the disk at home through the give dialog ("Бессрочно", a known debtor) and takes it
// back through "&Забрать"; one of the two is timed from its press to the refreshed views.
void giveAndTakeBack(benchmark::State &state, int disks, bool timeTheGive)
{
    Session &s = session(disks);
    s.trigger(QStringLiteral("N37"));
    QApplication::processEvents();
    QWidget *giveDialog = s.program->giveDialog;
    auto *debtor = childOf<QComboBox>(giveDialog, "ComboBox1");
    auto *openEnded = childOf<QCheckBox>(giveDialog, "CheckBox1");
    auto *ok = childOf<QPushButton>(giveDialog, "Button1");
    const QStringList debtors = s.catalogue.readListOrEmpty(kDebtorList);
    if (s.atHome.isEmpty() || !debtor || !openEnded || !ok || debtors.isEmpty()) {
        fail(state, "no disk at home or no give dialog");
        return;
    }
    const KeptFiles kept({s.root + QStringLiteral("/Disks/") + s.atHome + QStringLiteral(".dat"),
                          s.root + QStringLiteral("/Dolg.lst")});
    const QString lentCount = QString::number(s.main().debtorCountText().toInt() + 1);
    bool done = true;
    for (auto _ : state) {
        state.PauseTiming();
        s.main().selectInList(s.atHome);
        s.trigger(QStringLiteral("N7")); // the dialog opens for the current disk
        QApplication::processEvents();
        debtor->setEditText(debtors.first());
        openEnded->setChecked(true);
        if (timeTheGive)
            state.ResumeTiming();
        ok->click();
        QApplication::processEvents();
        if (timeTheGive)
            state.PauseTiming();
        done = s.main().debtorCountText() == lentCount;
        if (!timeTheGive)
            state.ResumeTiming();
        s.trigger(QStringLiteral("N8"));
        QApplication::processEvents();
        if (!timeTheGive)
            state.PauseTiming();
        done = done && s.main().debtorCountText().toInt() + 1 == lentCount.toInt();
        s.forget();
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the disk was not given and taken back");
            break;
        }
    }
}

// A program of its own loads the catalogue and refreshes twice; its high-water mark of
// resident memory is the peak.
void peakMemory(benchmark::State &state, int disks)
{
    double peakMb = 0, startMb = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak-memory-child=%1").arg(benchcatalogue::folder(g_catalogues, disks))});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring child failed");
            break;
        }
        QTextStream out(child.readAllStandardOutput());
        while (!out.atEnd()) {
            const QStringList kv = out.readLine().split(u'=');
            if (kv.size() != 2)
                continue;
            if (kv.at(0) == QStringLiteral("peak_kB"))
                peakMb = kv.at(1).toDouble() / 1024.0;
            else if (kv.at(0) == QStringLiteral("start_kB"))
                startMb = kv.at(1).toDouble() / 1024.0;
            else if (kv.at(0) == QStringLiteral("started_peak_kB"))
                state.counters["started_peak_MB"] = kv.at(1).toDouble() / 1024.0;
            else if (kv.at(0) == QStringLiteral("started_rss_kB"))
                state.counters["started_rss_MB"] = kv.at(1).toDouble() / 1024.0;
            else if (kv.at(0) == QStringLiteral("players_after_start"))
                state.counters["players_after_start"] = kv.at(1).toDouble();
        }
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["before_refresh_MB"] = startMb;
}

QMap<QString, double> runChildOn(const QString &option, const QString &folder, bool &ok)
{
    QMap<QString, double> values;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--%1=%2").arg(option, folder)});
    ok = child.waitForFinished(1800000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    QTextStream out(child.readAllStandardOutput());
    while (!out.atEnd()) {
        const QStringList kv = out.readLine().split(u'=');
        if (kv.size() == 2)
            values.insert(kv.at(0), kv.at(1).toDouble());
    }
    return values;
}

QMap<QString, double> runChild(const QString &option, int disks, bool &ok)
{
    return runChildOn(option, benchcatalogue::folder(g_catalogues, disks), ok);
}

// The program started in a process of its own on the catalogue, timed from the moment before
// it is started to its splash painted on the screen; one start per pass.
void launchToSplash(benchmark::State &state, int disks)
{
    QMap<QString, double> v;
    qint64 startedNs = 0;
    for (auto _ : state) {
        startedNs = monotonicNs();
        bool ok = false;
        v = runChild(QStringLiteral("launch-child"), disks, ok);
        if (!ok || !v.contains(QStringLiteral("splash_painted_ns"))) {
            state.SkipWithError("the measuring child failed");
            return;
        }
        state.SetIterationTime((v.value(QStringLiteral("splash_painted_ns")) - double(startedNs)) / 1e9);
    }
    // Each step's moment, from the start, in milliseconds.
    for (const char *step : {"main", "windows", "scanned", "splash_shown", "splash_painted"}) {
        const QString name = QString::fromLatin1(step) + QStringLiteral("_ns");
        if (v.contains(name))
            state.counters[std::string(step) + "_ms"] = (v.value(name) - double(startedNs)) / 1e6;
    }
    state.counters["overdue_boxes"] = v.value(QStringLiteral("overdue_boxes"));
}

// The filter submenus at 100,000 entries and the start with such lists, beside the start
// of the plain catalogue of as many disks.
void longLists(benchmark::State &state)
{
    QMap<QString, double> wide;
    QMap<QString, double> plain;
    for (auto _ : state) {
        bool ok = false;
        wide = runChildOn(QStringLiteral("long-lists-child"), benchcatalogue::wideFolder(g_catalogues), ok);
        if (!ok || !wide.contains(QStringLiteral("debtor_again_ms"))) {
            state.SkipWithError("the measuring child failed");
            return;
        }
        plain = runChildOn(QStringLiteral("long-lists-child"),
                           benchcatalogue::folder(g_catalogues, benchcatalogue::kWideDisks), ok);
        if (!ok || !plain.contains(QStringLiteral("peak_kB"))) {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    for (auto it = wide.cbegin(); it != wide.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("_kB")))
            state.counters[(it.key().chopped(3) + QStringLiteral("_MB")).toStdString()] = it.value() / 1024.0;
        else
            state.counters[it.key().toStdString()] = it.value();
    }
    state.counters["plain_peak_MB"] = plain.value(QStringLiteral("peak_kB")) / 1024.0;
}

void steadyMemory(benchmark::State &state, int disks)
{
    QMap<QString, double> v;
    for (auto _ : state) {
        bool ok = false;
        v = runChild(QStringLiteral("steady-memory-child"), disks, ok);
        if (!ok || !v.contains(QStringLiteral("first_kB")) || !v.contains(QStringLiteral("last_kB"))) {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    state.counters["first_MB"] = v.value(QStringLiteral("first_kB")) / 1024.0;
    state.counters["last_MB"] = v.value(QStringLiteral("last_kB")) / 1024.0;
    state.counters["rss_MB"] = v.value(QStringLiteral("rss_kB")) / 1024.0;
}

qint64 statusKb(const char *key);

qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The whole program on one catalogue with the tests' recording ports, in a process of its own
// (the memory rows measure a process that did nothing else).
struct ChildProgram : FolderServices {
    explicit ChildProgram(const QString &root) : FolderServices(root, benchcatalogue::dates()), ready(prepare(root)) {}

    // The first call shows the main window (the first refresh), later ones refresh again; with
    // their events, and the boxes and sounds they raised forgotten.
    void refresh()
    {
        if (program.mainWindow->isVisible())
            program.mainWindow->refresh();
        else
            program.mainWindow->show();
        QApplication::processEvents();
        prompts.shown.clear();
        sounds.played.clear();
    }

    // Before the program is made: it runs in its catalogue's folder, as a user starts it, on
    // the benchmarks' day.
    bool prepare(const QString &root)
    {
        clock.date = benchcatalogue::today();
        return QDir::setCurrent(root);
    }

    const bool ready;
    Program program{services};
};

// Loads the catalogue, refreshes twice, then 98 times more: the peak after the second refresh
// and after the hundredth. The first refresh's peak is lower than any later one's: Disks is
// listed ahead just after its scan (35 MB at a million disks) and kept, which is the start's
// memory, not growth.
int steadyMemoryChild(int argc, char **argv, const QString &root)
{
    QApplication app(argc, argv);
    ChildProgram child(root);
    child.refresh();
    child.session.waitForListingAhead();
    child.refresh();
    std::printf("first_kB=%lld\n", statusKb("VmHWM"));
    for (int i = 2; i < 100; ++i)
        child.refresh();
    std::printf("last_kB=%lld\n", statusKb("VmHWM"));
    std::printf("rss_kB=%lld\n", statusKb("VmRSS"));
    return 0;
}

// The media players still alive: the splash's and the logo clip's (which lets its player go
// once it holds its frames).
int livePlayers()
{
    int players = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        players += int(w->findChildren<QMediaPlayer *>().size());
    return players;
}

int peakMemoryChild(int argc, char **argv, const QString &root)
{
    QApplication app(argc, argv);
    ChildProgram child(root);
    std::printf("start_kB=%lld\n", statusKb("VmHWM"));
    // The first refresh is the real start: the splash with the intro, the start-up work.
    child.refresh();
    std::printf("started_peak_kB=%lld\n", statusKb("VmHWM"));
    // The logo clip decodes its frames in a moment and lets its player go.
    QElapsedTimer logo;
    logo.start();
    while (livePlayers() > 0 && logo.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    std::printf("players_after_start=%d\n", livePlayers());
    std::printf("started_rss_kB=%lld\n", statusKb("VmRSS"));
    child.refresh();
    std::printf("peak_kB=%lld\n", statusKb("VmHWM"));
    return 0;
}

// The program as main() starts it: its catalogue folder taken (the lock, what a killed run
// left), the Russian buttons and the font, then the fifteen windows.
struct LaunchedProgram : FolderServices {
    explicit LaunchedProgram(const QString &root) : FolderServices(root, benchcatalogue::dates()), ready(open(root)) {}

    bool open(const QString &root)
    {
        clock.date = benchcatalogue::today();
        if (!QDir::setCurrent(root) || !openCatalogueFolder(services))
            return false;
        services.reportWrite(catalogue.ensureDisksFolder());
        return true;
    }

    const bool ready;
    Program program{services};
};

// Reports the moments of the start up to the splash's first paint on stdout, then ends the
// splash, as a quit request during the intro would, and lets the first refresh finish.
int launchChild(int argc, char **argv, const QString &root)
{
    QApplication app(argc, argv);
    setUpLanguageAndFont();

    LaunchedProgram child(root);
    if (!child.ready || !child.program.splashWindow)
        return 1;
    const qint64 windowsNs = monotonicNs();

    // The splash's first paint event: what it draws goes to the screen once that paint and its
    // children's are through, which is when the event loop takes the next posted event.
    struct FirstPaint : QObject {
        SplashWindow *splash = nullptr;
        qint64 shownNs = 0, paintedNs = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == splash && event->type() == QEvent::Show && !shownNs)
                shownNs = monotonicNs();
            if (watched == splash && event->type() == QEvent::Paint && !paintedNs) {
                paintedNs = -1;
                QMetaObject::invokeMethod(this, [this] {
                    paintedNs = monotonicNs();
                    splash->endNow();
                }, Qt::QueuedConnection);
            }
            return false;
        }
    } watch;
    watch.splash = child.program.splashWindow;
    watch.splash->installEventFilter(&watch);
    // The refresh announces the scan's rows last before the splash.
    qint64 scannedNs = 0;
    QObject::connect(&child.session, &CatalogueSession::scanned, [&scannedNs, &watch] {
        if (!watch.shownNs)
            scannedNs = monotonicNs();
    });

    child.program.mainWindow->show();
    QApplication::processEvents();
    if (watch.paintedNs <= 0)
        return 1;
    std::printf("main_ns=%lld\n", (long long)g_mainEnteredNs);
    std::printf("windows_ns=%lld\n", (long long)windowsNs);
    std::printf("scanned_ns=%lld\n", (long long)scannedNs);
    std::printf("splash_shown_ns=%lld\n", (long long)watch.shownNs);
    std::printf("splash_painted_ns=%lld\n", (long long)watch.paintedNs);
    std::printf("overdue_boxes=%lld\n", (long long)child.prompts.shown.size());
    return 0;
}

// The program on the catalogue with 100,000 types and debtors: the peak of its start (two
// refreshes), then each filter submenu opened as the user opens it, twice, with the time to
// the menu on the screen and the memory it added.
int longListsChild(int argc, char **argv, const QString &root)
{
    QApplication app(argc, argv);
    ChildProgram child(root);
    child.refresh();
    child.refresh();
    std::printf("peak_kB=%lld\n", statusKb("VmHWM"));
    const std::pair<const char *, const char *> menus[] = {{"N38Menu", "type"}, {"N39Menu", "debtor"}};
    for (const auto &[name, prefix] : menus) {
        QMenu *menu = child.program.mainWindow->findChild<QMenu *>(QString::fromLatin1(name));
        if (!menu)
            return 1;
        for (const char *when : {"first", "again"}) {
            const qint64 before = statusKb("VmRSS");
            QElapsedTimer clock;
            clock.start();
            menu->popup(child.program.mainWindow->geometry().center());
            QApplication::processEvents();
            QApplication::processEvents();
            const double elapsed = double(clock.nsecsElapsed()) / 1e6;
            std::printf("%s_%s_ms=%f\n", prefix, when, elapsed);
            std::printf("%s_%s_added_kB=%lld\n", prefix, when, statusKb("VmRSS") - before);
            qsizetype entries = menu->actions().size();
            if (auto *list = menu->findChild<QListView *>())
                entries = list->model()->rowCount();
            std::printf("%s_entries=%lld\n", prefix, (long long)entries);
            menu->close();
            QApplication::processEvents();
        }
    }
    return 0;
}

// --- the run ------------------------------------------------------------------------------

// Every operation once per pass, its sizes one right after the other, and the passes one
// after another. A shared machine's speed drifts over minutes and can change by a third from
// one stretch to the next; so each ratio is taken within a pass, between figures measured
// seconds apart, and the table gives the median over the passes (of the figures and of the
// ratios), which one unusually slow or fast stretch does not move. Peak memory comes last.
void registerAll(const QList<int> &sizes)
{
    using benchmark::RegisterBenchmark;
    using benchmark::internal::Benchmark;
    const auto named = [](const char *op, int n) { return std::string(op) + '/' + std::to_string(n); };
    const auto timed = [](Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5); };
    // The name and debtor scans touch so little at 10,000 disks (a few hundred kilobytes of
    // names and the records of two hundred matches) that, repeated back to back, they would
    // run from the processor caches, which no search of a user does; at 100,000 they do not
    // fit. So each of their runs starts with the caches pushed out, and a fixed number of
    // runs keeps the time spent pushing bounded.
    const auto cold = [](Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40); };
    const auto scan = [](search::Mode mode, const QString &query, bool coldStart) {
        return [=](benchmark::State &state, int n) { searchMode(state, n, mode, query, coldStart); };
    };
    const auto window = [](int button, const QString &query) {
        return [=](benchmark::State &state, int n) { searchWindow(state, n, button, query); };
    };
    using Run = std::function<void(benchmark::State &, int)>;
    struct Operation {
        const char *name;
        Run run;
        bool cold;
    };
    const Operation operations[] = {
        {benchtable::kFloor, floorRead, false},
        {benchtable::kBaseScan, baseScan, false},
        {benchtable::kRefresh, refresh, false},
        {benchtable::kFilter1, [](benchmark::State &st, int n) { applyFilters(st, n, 1); }, false},
        {benchtable::kFilter3, [](benchmark::State &st, int n) { applyFilters(st, n, 3); }, false},
        {benchtable::kSearchName, scan(search::Mode::Name, kNameQuery, true), true},
        {benchtable::kSearchType, scan(search::Mode::Type, kTypeQuery, false), false},
        {benchtable::kSearchDebtor, scan(search::Mode::Debtor, kDebtorQuery, true), true},
        {benchtable::kSearchInformation, scan(search::Mode::Information, kInformationQuery, false), false},
        {benchtable::kWindowName, window(1, kNameQuery), false},
        {benchtable::kWindowType, window(2, kTypeQuery), false},
        {benchtable::kWindowDebtor, window(3, kDebtorQuery), false},
        {benchtable::kWindowInformation, window(4, kInformationQuery), false},
        {benchtable::kWindowEvery, window(1, kEveryNameQuery), false},
        {benchtable::kSelectInformed, [](benchmark::State &st, int n) { selection(st, n, true); }, false},
        {benchtable::kSelectBare, [](benchmark::State &st, int n) { selection(st, n, false); }, false},
        {benchtable::kAddDisk, [](benchmark::State &st, int n) { addDisk(st, n, true); }, false},
        {benchtable::kDeleteDisk, [](benchmark::State &st, int n) { addDisk(st, n, false); }, false},
        {benchtable::kGive, [](benchmark::State &st, int n) { giveAndTakeBack(st, n, true); }, false},
        {benchtable::kTakeBack, [](benchmark::State &st, int n) { giveAndTakeBack(st, n, false); }, false},
    };
    const int largest = sizes.isEmpty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    for (int pass = 0; pass < g_passes; ++pass) {
        for (const Operation &op : operations) {
            for (int n : sizes) {
                Benchmark *b = RegisterBenchmark(named(op.name, n).c_str(),
                                                 [run = op.run, n](benchmark::State &st) { run(st, n); });
                op.cold ? cold(b) : timed(b);
                // The processor time of every thread, for the ratio of the scan to the floor.
                if (std::strcmp(op.name, benchtable::kBaseScan) == 0 || std::strcmp(op.name, benchtable::kFloor) == 0)
                    b->MeasureProcessCPUTime();
            }
        }
        for (int threads : benchtable::kThreadCounts) {
            const std::string name = std::string(benchtable::kBaseScanThreads) + std::to_string(threads);
            Benchmark *b = RegisterBenchmark(named(name.c_str(), largest).c_str(), [threads, largest](benchmark::State &st) {
                readpool::limitThreads(threads);
                baseScan(st, largest);
                readpool::limitThreads(readpool::kDefaultThreads);
            });
            timed(b);
            b->MeasureProcessCPUTime();
        }
        // One start of the program per pass and size.
        for (int n : sizes)
            RegisterBenchmark(named(benchtable::kLaunch, n).c_str(), launchToSplash, n)
                ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    }
    for (int n : sizes)
        RegisterBenchmark(named(benchtable::kPeakMemory, n).c_str(), peakMemory, n)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    for (int n : sizes)
        RegisterBenchmark(named(benchtable::kSteadyMemory, n).c_str(), steadyMemory, n)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    RegisterBenchmark(named(benchtable::kLongLists, benchcatalogue::kWideLists).c_str(), longLists)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

QString option(int &argc, char **argv, const char *name)
{
    const std::string prefix = std::string("--") + name + '=';
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            const QString value = QString::fromLocal8Bit(argv[i] + prefix.size());
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    g_mainEnteredNs = monotonicNs();
    heap::keepLargeBlocksApart(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const QString launch = option(argc, argv, "launch-child");
    if (!launch.isEmpty())
        return launchChild(argc, argv, launch);
    const QString child = option(argc, argv, "peak-memory-child");
    if (!child.isEmpty())
        return peakMemoryChild(argc, argv, child);
    const QString lists = option(argc, argv, "long-lists-child");
    if (!lists.isEmpty())
        return longListsChild(argc, argv, lists);
    const QString steady = option(argc, argv, "steady-memory-child");
    if (!steady.isEmpty())
        return steadyMemoryChild(argc, argv, steady);

    g_catalogues = option(argc, argv, "catalogues");
    const QString sizesText = option(argc, argv, "sizes");
    const QString tableOut = option(argc, argv, "table-out");
    if (const QString p = option(argc, argv, "passes"); !p.isEmpty())
        g_passes = std::max(1, p.toInt());
    if (g_catalogues.isEmpty()) {
        std::fprintf(stderr, "usage: %s --catalogues=<folder> [--sizes=1000,10000,100000] "
                             "[--table-out=<file>] [benchmark flags]\n", argv[0]);
        return 1;
    }
    g_catalogues = QDir(g_catalogues).absolutePath();
    QList<int> sizes;
    for (const QString &s : (sizesText.isEmpty() ? QStringLiteral("1000,10000,100000") : sizesText)
                                .split(u',', Qt::SkipEmptyParts))
        sizes.append(s.toInt());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);

    registerAll(sizes);
    benchtable::CollectingReporter reporter(::isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_sessions.clear();

    const benchtable::Table table = benchtable::build(reporter.results(), sizes, g_catalogues);
    std::fputs(table.text.toUtf8().constData(), stdout);
    if (!tableOut.isEmpty()) {
        QFile out(tableOut);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(table.markdown.toUtf8());
    }
    benchmark::Shutdown();
    return table.allMet ? 0 : 3;
}

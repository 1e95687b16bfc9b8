// The disc reader on a DVD's worth of names: a 100,000-file image listed, and its listing
// written into a disk's information file. `make bench-disc`; the image is made once with
// xorriso in the given folder and kept.
#include "base/Catalogue.h"
#include "extensions/discreader/DiscListing.h"
#include "extensions/discreader/ListingBlock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Should stay a multiple of 1000: the folder count is kFiles / 1000, so 100,500 would still give
// 100 folders and 100,000 files. The benchmark names in main spell the number out separately.
constexpr int kFiles = 100000;
// Set once in main, before makeImage and the benchmarks build their paths from it.
QString g_folder;

QString imagePath()
{
    return g_folder + QStringLiteral("/disc-%1.iso").arg(kFiles);
}

// 100 folders of 1,000 files, Cyrillic names of some length, a few bytes each.
bool makeImage()
{
    // Existence is the whole test. The name carries kFiles, so a new count gets a new image, but
    // after a change to the names or contents below the old image has to be deleted by hand.
    if (QFileInfo::exists(imagePath()))
        return true;
    const QString tree = g_folder + QStringLiteral("/disc-tree");
    for (int d = 0; d < kFiles / 1000; ++d) {
        const QString folder = tree + QStringLiteral("/Папка %1").arg(d, 3, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder))
            return false;
        for (int f = 0; f < 1000; ++f) {
            // The number runs on across folders, so no two names repeat: d = 7, f = 5 gives 007005
            // in folder 007.
            QFile file(folder + QStringLiteral("/Фотография %1.jpg").arg(d * 1000 + f, 6, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
                return false;
        }
    }
    QProcess xorriso;
    // The output goes to a .part name, so a run broken off midway leaves nothing that the
    // existence test above would accept as a finished image.
    xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-report_about"), QStringLiteral("FAILURE"), QStringLiteral("-outdev"),
                                               imagePath() + QStringLiteral(".part"), QStringLiteral("-joliet"), QStringLiteral("on"),
                                               QStringLiteral("-volid"), QStringLiteral("PHOTOS"), QStringLiteral("-map"), tree,
                                               QStringLiteral("/")});
    // -1 lifts the default 30-second limit. The wait also returns false when xorriso cannot be
    // started.
    if (!xorriso.waitForFinished(-1) || xorriso.exitCode() != 0)
        return false;
    QDir(tree).removeRecursively();
    return QFile::rename(imagePath() + QStringLiteral(".part"), imagePath());
}

void listImage(benchmark::State &state)
{
    qint64 files = 0;
    for (auto _ : state) {
        const discreader::ReadResult r = discreader::readImage(imagePath());
        if (!r.ok()) {
            state.SkipWithError("the image does not read");
            return;
        }
        // Assigned, not summed, so the counter shows the files of one listing however many
        // iterations run.
        files = r.listing.files;
    }
    state.counters["files"] = double(files);
}

void listAndWrite(benchmark::State &state)
{
    const QString root = g_folder + QStringLiteral("/disc-catalogue");
    QDir().mkpath(root + QStringLiteral("/Disks"));
    const Catalogue catalogue(root);
    qint64 bytes = 0;
    for (auto _ : state) {
        const discreader::ReadResult r = discreader::readImage(imagePath());
        const discreader::Block block =
            discreader::formatBlock(r.listing, QStringLiteral("образ «disc.iso»"), QDateTime::currentDateTime());
        const discreader::WriteOutcome written = discreader::writeBlock(catalogue, QStringLiteral("Фото"), block.lines);
        if (!r.ok() || !written.ok) {
            state.SkipWithError("the listing was not written");
            return;
        }
        // This size lookup is inside the timed loop; the last iteration's value is reported.
        bytes = QFileInfo(catalogue.informationPath(QStringLiteral("Фото"))).size();
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A leading dash means a benchmark flag came first and the folder was left out.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <folder for the image> [benchmark flags]\n", argv[0]);
        return 1;
    }
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    QElapsedTimer made;
    made.start();
    if (!makeImage()) {
        std::fprintf(stderr, "could not make the image (xorriso)\n");
        return 1;
    }
    std::fprintf(stderr, "image %s ready (%lld ms)\n", imagePath().toLocal8Bit().constData(), made.elapsed());
    // Drops the folder before the library parses the flags: {prog, dir, --flag} with argc 3
    // becomes {prog, --flag} with argc 2.
    argv[1] = argv[0];
    --argc;
    ++argv;
    // Real time makes waiting on the disk count, which CPU time would miss.
    benchmark::RegisterBenchmark("DiscListImage/100000", listImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    benchmark::RegisterBenchmark("DiscListAndWrite/100000", listAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

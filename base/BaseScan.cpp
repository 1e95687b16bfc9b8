#include "base/BaseScan.h"

#include "base/Catalogue.h"
#include "base/DiskName.h"
#include "base/ReadPool.h"
#include "base/ShortDate.h"
#include "base/TextFile.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

// A thread of the scan reads this many records at least: each one costs processor time of its
// own (its caches filled again). At 10,000 records one thread takes 1.04 times the processor
// time of reading alone, 4 threads 1.23, 8 threads 1.29 for no gain in time at all. The
// searches, which the user waits for block after block, take every thread.
constexpr qsizetype kLeastRecordsPerThread = 2500;

} // namespace

BaseScanResult scanBase(const Catalogue &catalogue, const QStringList &names)
{
    BaseScanResult result;
    // One lookup of the folder per scan; each record is opened by its direct path, and only
    // a miss asks the case-blind lookup, which lists the folder at most once per scan.
    const PathResolver::ReadRun run;
    const QString folder = catalogue.path(kDisksFolder) + u'/';
    const QByteArray nativeFolder = QFile::encodeName(folder);

    // Debtors, dates, owners and types repeat from row to row: each distinct text is kept
    // once for the whole scan, so the tables hold a few hundred strings instead of one per
    // cell, and the rows' texts stay together in memory for the scans that read them later.
    QSet<QString> texts;
    const auto shared = [&texts](const QString &text) {
        if (text.isEmpty())
            return text;
        const auto it = texts.constFind(text);
        if (it != texts.cend())
            return *it;
        texts.insert(text);
        return text;
    };

    // The records are read and parsed by several threads at once, each chunk of names into
    // its own list of the disks that count (lent or another's). A finished chunk is handed in,
    // and whoever hands in the chunk next in list order turns it and every finished one after
    // it into rows. So the rows come out as a scan of one name after the other gives them, in
    // one pass over the whole list (every pass waits for its slowest thread), and only the
    // few chunks finished ahead of their turn wait in memory.
    struct Counted {
        qsizetype index;
        RecordState state;
    };
    const auto appendRows = [&](const std::vector<Counted> &counted) {
        for (const Counted &c : counted) {
            const RecordState &state = c.state;
            const QString &name = names.at(c.index);
            QString debtor, given, until;
            if (state.isLent()) {
                debtor = shared(state.current.debtor);
                given = shared(state.current.given);
                until = shared(state.current.until);
            }
            if (state.others)
                result.others.append(OthersRow{name, shared(state.owner), shared(state.type), debtor, given, until});
            if (state.isLent())
                result.debtors.append(DebtorRow{debtor, name, given, until});
        }
    };

    const qsizetype chunkSize = readpool::chunkSizeFor(names.size());
    const size_t chunkCount = size_t(readpool::chunkCount(names.size(), chunkSize));
    std::mutex handIn; // guards the three below, `texts` and `result`
    std::vector<std::vector<Counted>> waiting(chunkCount);
    std::vector<bool> finished(chunkCount, false);
    size_t nextInTurn = 0;
    // A thread that ran far ahead of the chunk in turn (another one lost its processor for a
    // while) waits for it before it reads more, so what waits to be merged stays a few chunks.
    std::condition_variable turnMoved;
    const size_t mostAhead = 2 * size_t(readpool::threadCount());
    readpool::forEachChunk(names.size(), chunkSize, [&](qsizetype chunk, qsizetype begin, qsizetype end) {
        std::vector<Counted> counted;
        {
            // The records are opened relative to the open folder: the kernel walks the
            // folder's own path once per chunk instead of once per record. Each chunk opens
            // the folder itself, since the pool's threads do not share open files.
            const int folderFd = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const auto closeFolder = qScopeGuard([folderFd] {
                if (folderFd >= 0)
                    ::close(folderFd);
            });
            // A record is read into this buffer and parsed from it: its file name and bytes
            // cost no allocation, which a million records notice.
            char nativeName[1024];
            char buffer[16384];
            for (qsizetype i = begin; i < end; ++i) {
                // Only the disks that count (another's, or lent) are decoded.
                std::optional<RecordState> state;
                bool read = false;
                const bool direct = folderFd >= 0
                                    && diskname::nativeFileName(names.at(i), kRecordExtension, nativeName, sizeof nativeName) >= 0;
                if (direct) {
                    const textfile::BufferRead got = textfile::readFileAtInto(folderFd, nativeName, buffer, sizeof buffer);
                    read = got.outcome == textfile::FileRead::Outcome::Read;
                    if (read)
                        state = got.large ? parseCountedRecordState(got.whole.bytes.constData(), got.whole.bytes.size())
                                          : parseCountedRecordState(buffer, got.size);
                }
                if (!read) {
                    // Not there by that spelling (or not read): the usual way, by the whole path
                    // and the case-blind look-up.
                    const QString fileName = Catalogue::recordFileName(names.at(i));
                    std::optional<QByteArray> bytes;
                    if (!direct)
                        bytes = textfile::readBytes(folder + fileName);
                    if (!bytes) {
                        const QString onDisk = catalogue.path(kDisksFolder + u'/' + fileName);
                        if (onDisk != folder + fileName)
                            bytes = textfile::readBytes(onDisk);
                    }
                    if (bytes)
                        state = parseCountedRecordState(bytes->constData(), bytes->size());
                }
                // A missing record is an own disk that is not lent: it counts nowhere either.
                if (state)
                    counted.push_back(Counted{i, std::move(*state)});
            }
        }
        std::unique_lock<std::mutex> lock(handIn);
        waiting[size_t(chunk)] = std::move(counted);
        finished[size_t(chunk)] = true;
        const size_t inTurnBefore = nextInTurn;
        for (; nextInTurn < chunkCount && finished[nextInTurn]; ++nextInTurn) {
            appendRows(waiting[nextInTurn]);
            std::vector<Counted>().swap(waiting[nextInTurn]);
        }
        if (nextInTurn != inTurnBefore)
            turnMoved.notify_all();
        // The chunk in turn is being read by a thread that does not wait: it comes.
        turnMoved.wait(lock, [&] { return size_t(chunk) < nextInTurn + mostAhead; });
    }, kLeastRecordsPerThread);
    return result;
}

QString OverdueWarning::text() const
{
    // Texts from hand-edited files may be any length: a box quotes a line's worth of each.
    if (kind == Kind::Overdue)
        return textfile::quoted(debtor) + QStringLiteral(" должен вернуть диск ") + textfile::quoted(disk);
    return QStringLiteral("Срок возврата диска «%1» записан не датой: «%2». Проверьте запись диска.")
        .arg(textfile::quoted(disk), textfile::quoted(until));
}

QString unreadableDatesText(const QList<OverdueWarning> &warnings, const QDate &today,
                            const ShortDate &dates)
{
    constexpr qsizetype kListed = 10;
    QStringList lines;
    qsizetype count = 0;
    for (const OverdueWarning &w : warnings) {
        if (w.kind != OverdueWarning::Kind::NotADate)
            continue;
        if (++count <= kListed)
            lines.append(QStringLiteral("«%1»: «%2»").arg(textfile::quoted(w.disk), textfile::quoted(w.until)));
    }
    if (count == 0)
        return QString();
    // "у 1 диска", "у 21 диска", but "у 11 дисков", "у 3 дисков".
    const bool one = count % 10 == 1 && count % 100 != 11;
    QString text = QStringLiteral("Срок возврата записан не датой у %1 %2, их просрочка не проверена:\n")
                       .arg(count)
                       .arg(one ? QStringLiteral("диска") : QStringLiteral("дисков"));
    text += lines.join(u'\n');
    if (count > kListed)
        text += QStringLiteral("\nи ещё %1.").arg(count - kListed);
    text += QStringLiteral("\n\nДаты записей читаются в таком виде: %1 (сегодня). Проверьте записи этих дисков "
                           "или задайте их формат строкой DateFormat= в Options.dat (справка: F1).")
                .arg(dates.toText(today));
    return text;
}

QList<OverdueWarning> overdueLoans(const QList<DebtorRow> &rows, const QDate &today,
                                   const ShortDate &dates)
{
    QList<OverdueWarning> warnings;
    // The same due dates come back row after row, and converting a text by a format is slow:
    // each distinct text is converted once per check.
    QHash<QString, QDate> seen;
    for (const DebtorRow &row : rows) {
        if (row.until.isEmpty() || row.until == kOpenEnded)
            continue;
        auto known = seen.constFind(row.until);
        if (known == seen.cend())
            known = seen.insert(row.until, dates.fromText(row.until));
        const QDate until = *known;
        if (!until.isValid())
            warnings.append(OverdueWarning{OverdueWarning::Kind::NotADate, row.debtor, row.disk, row.until});
        else if (until <= today)
            warnings.append(OverdueWarning{OverdueWarning::Kind::Overdue, row.debtor, row.disk, row.until});
    }
    return warnings;
}

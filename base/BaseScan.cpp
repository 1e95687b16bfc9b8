#include "BaseScan.h"

#include "Catalogue.h"
#include "ReadPool.h"
#include "ShortDate.h"
#include "TextFile.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Names read per block of the scan: a few megabytes wait for the merge, and few hand-overs,
// each of which waits for the slowest thread of its block (on a busy machine, one that lost
// its processor for a while).
constexpr qsizetype kScanBlock = 32768;

} // namespace

BaseScanResult scanBase(const Catalogue &catalogue, const QStringList &names)
{
    BaseScanResult result;
    // One lookup of the folder per scan; each record is opened by its direct path, and only
    // a miss asks the case-blind lookup, which lists the folder at most once per scan.
    const PathResolver::ReadRun run;
    const QString folder = catalogue.path(kDisksFolder) + u'/';

    // The records are read and parsed by several threads at once, a block of names at a
    // time, each chunk of the block into its own list of the disks that count (lent or
    // another's) in list order; the rows are then made from the chunks in order, so they come
    // out as a scan of one name after the other gives them. A block at a time keeps what
    // waits to be merged to a few megabytes, however long the list.
    struct Counted {
        qsizetype index;
        RecordState state;
    };
    const auto readBlock = [&](qsizetype from, qsizetype to) {
        const qsizetype chunkSize = readpool::chunkSizeFor(to - from);
        std::vector<std::vector<Counted>> chunks(size_t(readpool::chunkCount(to - from, chunkSize)));
        readpool::forEachChunk(to - from, chunkSize, [&](qsizetype chunk, qsizetype begin, qsizetype end) {
            std::vector<Counted> &counted = chunks[size_t(chunk)];
            for (qsizetype i = from + begin; i < from + end; ++i) {
                const QString fileName = Catalogue::recordFileName(names.at(i));
                std::optional<QByteArray> bytes = textfile::readBytes(folder + fileName);
                if (!bytes) {
                    const QString onDisk = catalogue.path(kDisksFolder + u'/' + fileName);
                    if (onDisk != folder + fileName)
                        bytes = textfile::readBytes(onDisk);
                }
                if (!bytes)
                    continue; // a missing record is an own disk that is not lent: nothing to count
                RecordState state = parseRecordState(bytes->constData(), bytes->size());
                if (state.others || state.isLent())
                    counted.push_back(Counted{i, std::move(state)});
            }
        });
        return chunks;
    };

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

    for (qsizetype from = 0; from < names.size(); from += kScanBlock) {
        const std::vector<std::vector<Counted>> chunks = readBlock(from, std::min(names.size(), from + kScanBlock));
        for (const std::vector<Counted> &counted : chunks) {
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
                    result.others.append(
                        OthersRow{name, shared(state.owner), shared(state.type), debtor, given, until});
                if (state.isLent())
                    result.debtors.append(DebtorRow{debtor, name, given, until});
            }
        }
    }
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

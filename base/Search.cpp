#include "base/Search.h"

#include "base/Catalogue.h"
#include "base/ReadPool.h"
#include "stringlib/lexfold.h"

#include <algorithm>
#include <vector>

namespace search {

QString queryCaption(Mode mode)
{
    switch (mode) {
    case Mode::Name:
        return QStringLiteral("Название:");
    case Mode::Type:
        return QStringLiteral("Тип:");
    case Mode::Debtor:
        return QStringLiteral("Должник:");
    case Mode::Information:
        return QStringLiteral("Запись:");
    case Mode::None:
        break;
    }
    return QString();
}

QString listFile(Mode mode)
{
    switch (mode) {
    case Mode::Name:
        return QStringLiteral("Base.lst");
    case Mode::Type:
        return QStringLiteral("Type.lst");
    case Mode::Debtor:
        return QStringLiteral("dolg.lst");
    case Mode::Information:
    case Mode::None:
        break;
    }
    return QString();
}

QStringList headers(bool information)
{
    QStringList h{QStringLiteral("Диск"), QStringLiteral("Тип"), QStringLiteral("Должник")};
    if (information)
        h << QStringLiteral("Найдено:");
    return h;
}

QStringList ResultRow::cells(bool information) const
{
    QStringList c{disk, type, debtor};
    if (information)
        c << found;
    return c;
}

DiskFacts readFacts(const Catalogue &catalogue, const QString &disk)
{
    const RecordState state = catalogue.readRecordState(disk);
    return DiskFacts{state.type, state.current.debtor};
}

int progressMaximum(Mode mode, const Candidates &candidates)
{
    switch (mode) {
    case Mode::Name:
        return int(candidates.baseCount) - 1;
    case Mode::Type:
    case Mode::Information:
        return int(candidates.listed.size()) - 1;
    case Mode::Debtor:
        return int(candidates.debtors.size()) + 1; // the header row counts
    case Mode::None:
        break;
    }
    return 0;
}

bool showsProgress(int maximum)
{
    return maximum > 15;
}

void Matcher::fold(const QString &query)
{
    if (!m_valid || query != m_query) {
        m_query = query;
        m_folded = lexfold::upCaseShort(query);
        m_valid = true;
    }
}

bool Matcher::matches(const QString &query, const QString &candidate)
{
    fold(query);
    return lexfold::matchesFolded(m_folded, candidate);
}

bool Matcher::matchesFolded(const QString &query, const unsigned char *foldedCandidate)
{
    fold(query);
    return CompareStr(m_folded.data(), foldedCandidate) != 0;
}

namespace {

void report(const Hooks &hooks, int position)
{
    if (hooks.progress)
        hooks.progress(position);
}

// visit(i) for every candidate index, events let through after each; false when the
// window stopped the search.
template <typename Visit>
bool eachCandidate(qsizetype count, const Hooks &hooks, Visit visit)
{
    for (qsizetype i = 0; i < count; ++i) {
        visit(i);
        if (hooks.step && !hooks.step())
            return false;
    }
    return true;
}

// How many records the type search reads ahead of the candidate it matches.
constexpr qsizetype kReadAhead = 4096;

// The facts of listed[from, to), read by several threads.
std::vector<DiskFacts> readFactsOf(const Catalogue &catalogue, const QStringList &listed, qsizetype from,
                                   qsizetype to)
{
    std::vector<DiskFacts> facts(size_t(to - from));
    readpool::forEachChunk(to - from, readpool::chunkSizeFor(to - from),
                           [&](qsizetype, qsizetype begin, qsizetype end) {
                               for (qsizetype k = begin; k < end; ++k)
                                   facts[size_t(k)] = readFacts(catalogue, listed.at(from + k));
                           });
    return facts;
}

// The facts of listed[at[k]] for every k, read by several threads.
std::vector<DiskFacts> readFactsAt(const Catalogue &catalogue, const QStringList &listed,
                                   const std::vector<qsizetype> &at)
{
    std::vector<DiskFacts> facts(at.size());
    const qsizetype count = qsizetype(at.size());
    readpool::forEachChunk(count, readpool::chunkSizeFor(count), [&](qsizetype, qsizetype begin, qsizetype end) {
        for (qsizetype k = begin; k < end; ++k)
            facts[size_t(k)] = readFacts(catalogue, listed.at(at[size_t(k)]));
    });
    return facts;
}

} // namespace

Outcome run(const Catalogue &catalogue, Mode mode, const Candidates &candidates, const Hooks &hooks)
{
    Outcome out;
    Matcher matcher;
    // A miss (a disk without an information file) lists Disks at most once per search. Events
    // let through meanwhile may run commands that write there; their changes to the folder's
    // times still make it listed again.
    const PathResolver::ReadRun run;
    const auto query = [&hooks] { return hooks.query ? hooks.query() : QString(); };
    const auto add = [&](const ResultRow &row) {
        ++out.found;
        if (hooks.found)
            hooks.found(row);
    };

    switch (mode) {
    case Mode::None:
        break;
    case Mode::Name: {
        // The list's upper-cased names, or made here for a caller that has none.
        const lexfold::FoldedList keys = candidates.listedKeys.size() == candidates.listed.size()
                                             ? candidates.listedKeys
                                             : lexfold::FoldedList(candidates.listed);
        // The records of the matches are read ahead on several threads: those of the next
        // candidates that match the query as it stands. A match the block did not foresee (the
        // query changed meanwhile), or a change the program made, reads a new block from there,
        // so every record is read as it is when its turn comes.
        const QStringList &listed = candidates.listed;
        const unsigned char *key = keys.first();
        std::vector<qsizetype> aheadAt; // candidate i's facts are ahead[aheadAt[i - aheadFrom]]
        std::vector<DiskFacts> ahead;
        qsizetype aheadFrom = 0, aheadTo = 0;
        quint64 readAt = 0;
        out.stopped = !eachCandidate(listed.size(), hooks, [&](qsizetype i) {
            const unsigned char *here = key;
            key = lexfold::FoldedList::next(key);
            if (!matcher.matchesFolded(query(), here))
                return;
            if (i >= aheadTo || PathResolver::changeCount() != readAt || aheadAt[size_t(i - aheadFrom)] < 0) {
                aheadFrom = i;
                aheadTo = std::min(listed.size(), i + kReadAhead);
                readAt = PathResolver::changeCount();
                aheadAt.assign(size_t(aheadTo - aheadFrom), -1);
                std::vector<qsizetype> matches;
                const QString now = query();
                const unsigned char *k = here;
                for (qsizetype j = aheadFrom; j < aheadTo; ++j, k = lexfold::FoldedList::next(k)) {
                    if (matcher.matchesFolded(now, k)) {
                        aheadAt[size_t(j - aheadFrom)] = qsizetype(matches.size());
                        matches.push_back(j);
                    }
                }
                ahead = readFactsAt(catalogue, listed, matches);
            }
            const QString &name = listed.at(i);
            const DiskFacts &facts = ahead[size_t(aheadAt[size_t(i - aheadFrom)])];
            add(ResultRow{name, facts.type, facts.debtor, QString()});
            report(hooks, int(i));
        });
        break;
    }
    case Mode::Type: {
        // The records are read ahead a block at a time by several threads; the match with the
        // query as it stands and the events after each candidate stay here, in list order. A
        // change the program makes meanwhile (a command run from those events) has the rest
        // of the block read again, so every record is read as it is when its turn comes.
        const QStringList &listed = candidates.listed;
        std::vector<DiskFacts> ahead;
        qsizetype aheadFrom = 0, aheadTo = 0;
        quint64 readAt = 0;
        out.stopped = !eachCandidate(listed.size(), hooks, [&](qsizetype i) {
            if (i >= aheadTo || PathResolver::changeCount() != readAt) {
                aheadFrom = i;
                aheadTo = std::min(listed.size(), i + kReadAhead);
                readAt = PathResolver::changeCount();
                ahead = readFactsOf(catalogue, listed, aheadFrom, aheadTo);
            }
            const QString &name = listed.at(i);
            const DiskFacts &facts = ahead[size_t(i - aheadFrom)];
            if (matcher.matches(query(), facts.type))
                add(ResultRow{name, facts.type, facts.debtor, QString()});
            report(hooks, int(i));
        });
        break;
    }
    case Mode::Debtor:
        out.stopped = !eachCandidate(candidates.debtors.size(), hooks, [&](qsizetype i) {
            const DebtorRow &row = candidates.debtors.at(i);
            if (!matcher.matches(query(), row.debtor))
                return;
            add(ResultRow{row.disk, readFacts(catalogue, row.disk).type, row.debtor, QString()});
            report(hooks, int(i) + 1); // row numbers start below the header
        });
        break;
    case Mode::Information: {
        // No events are let through here, so the query box cannot change while the scan runs:
        // the query is read once. Several threads read the information files and match their
        // lines, each chunk of the list into its own hits; the rows then come out disk by disk
        // in list order, as one disk after the other would give them.
        const QString text = query();
        const QStringList &listed = candidates.listed;
        struct Hit {
            qsizetype index;
            QStringList lines;
            DiskFacts facts;
        };
        const qsizetype chunkSize = readpool::chunkSizeFor(listed.size());
        std::vector<std::vector<Hit>> chunks(size_t(readpool::chunkCount(listed.size(), chunkSize)));
        readpool::forEachChunk(listed.size(), chunkSize, [&](qsizetype chunk, qsizetype begin, qsizetype end) {
            Matcher own;
            for (qsizetype i = begin; i < end; ++i) {
                const QStringList lines = catalogue.readInformationLines(listed.at(i));
                QStringList matched;
                for (const QString &line : lines) {
                    if (own.matches(text, line))
                        matched.append(line);
                }
                if (!matched.isEmpty())
                    chunks[size_t(chunk)].push_back(Hit{i, matched, readFacts(catalogue, listed.at(i))});
            }
        });
        qsizetype i = 0;
        for (const std::vector<Hit> &hits : chunks) {
            for (const Hit &hit : hits) {
                for (; i < hit.index; ++i)
                    report(hooks, int(i));
                for (const QString &line : hit.lines)
                    add(ResultRow{listed.at(hit.index), hit.facts.type, hit.facts.debtor, line});
                out.lastMatchedDisk = listed.at(hit.index);
                report(hooks, int(i));
                ++i;
            }
        }
        for (; i < listed.size(); ++i)
            report(hooks, int(i));
        break;
    }
    }
    return out;
}

} // namespace search

/*
 * Builds and parses filter entries, applies them to lists of disk names and sorts such lists.
 * applyAll hands the names left by one applyPass to the next, so a disk has to pass every entry,
 * while inside one entry a match on either type or debtor is enough. Each pass reads the records
 * of its input again, so an entry that keeps few names makes the later passes cheaper.
 */
#include "base/Filters.h"

#include "base/Catalogue.h"
#include "base/ReadPool.h"
#include "stringlib/ShortString.h"

#include <QCollator>

#include <algorithm>
#include <cstring>
#include <vector>

namespace filters {
namespace {

enum class Key { None, Dolg, Kind };

// Both sides upper-cased by the library and compared byte for byte, length byte included.
bool keywordIs(const QString &token, const char *keyword)
{
    const lexfold::ShortString a = lexfold::upCaseShort(token);
    const lexfold::ShortString b = lexfold::upCaseShort(QString::fromLatin1(keyword));
    // The lengths are compared first, so the a[0] bytes compared after them are the whole text of
    // both.
    return a[0] == b[0] && std::memcmp(a.data() + 1, b.data() + 1, a[0]) == 0;
}

} // namespace

QString kindEntry(const QString &type)
{
    return QStringLiteral("+|Kind=") + type + u'|';
}

QString debtorEntry(const QString &debtor)
{
    return QStringLiteral("+|Dolg=") + debtor + u'|';
}

EntryValues parseEntry(const QString &entry)
{
    EntryValues values;
    Key key = Key::None;
    QString token;
    // In "+|Kind=CD|" the "+" is dropped at the first bar, as no key is set yet; "Kind" sets the
    // key at "=", and "CD" is stored at the last bar. A value with no closing bar is never stored.
    for (const QChar c : entry) {
        if (c == u'=') {
            if (keywordIs(token, "Dolg"))
                key = Key::Dolg;
            else if (keywordIs(token, "Kind"))
                key = Key::Kind;
            token.clear();
        } else if (c == u'|') {
            if (key == Key::Dolg)
                values.debtor = token;
            else if (key == Key::Kind)
                values.type = token;
            token.clear();
        } else {
            token.append(c);
        }
    }
    return values;
}

bool keeps(const EntryValues &values, const QString &diskType, const QString &diskDebtor)
{
    // contains() finds an empty text in any string, so without the isEmpty tests an entry naming
    // only a type would keep every disk through its empty debtor. An entry with neither value
    // keeps nothing.
    return (!values.type.isEmpty() && diskType.contains(values.type))
           || (!values.debtor.isEmpty() && diskDebtor.contains(values.debtor));
}

QStringList applyPass(const Catalogue &catalogue, const QStringList &input, const EntryValues &values)
{
    // Several threads read the records at once, each marking the names of its chunk; the
    // kept names are then taken in input order.
    std::vector<char> keep(size_t(input.size()), 0);
    // The lambda works on locals by reference, and keep is read right after: this relies on
    // forEachChunk returning only when all chunks are done.
    readpool::forEachChunk(input.size(), readpool::chunkSizeFor(input.size()),
                           [&](qsizetype, qsizetype begin, qsizetype end) {
                               for (qsizetype i = begin; i < end; ++i) {
                                   const RecordState state = catalogue.readRecordState(input.at(i));
                                   // One char per name, not vector<bool>, whose packed bits would
                                   // let two threads write to the same byte.
                                   keep[size_t(i)] = keeps(values, state.type, state.current.debtor);
                               }
                           });
    QStringList kept;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (keep[size_t(i)])
            kept.append(input.at(i));
    }
    return kept;
}

QStringList applyAll(const Catalogue &catalogue, const QStringList &names, const QStringList &entries)
{
    const PathResolver::ReadRun run; // a miss lists Disks once for all the passes
    QStringList shown = names;
    for (const QString &entry : entries)
        shown = applyPass(catalogue, shown, parseEntry(entry));
    return shown;
}

void sortNames(QStringList &names)
{
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // Sort keys once per name instead of collating pairs over and over.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names.at(i)), i);
    // Stable, so names with equal keys stay in the order they came in. The index beside each key
    // leads back to its name, which is why names is replaced only at the end.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto &k : keys)
        sorted.append(names.at(k.second));
    names = std::move(sorted);
}

} // namespace filters

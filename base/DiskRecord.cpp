#include "base/DiskRecord.h"

#include "base/TextFile.h"
#include "stringlib/Cp1251.h"

#include <cstring>

namespace {

struct Span {
    const char *p = nullptr;
    qsizetype n = 0;
};

QString decodeSpan(Span s)
{
    // The CR of CR LF ends nearly every line: drop it here so that such a line takes the
    // fast path below.
    while (s.n > 0 && s.p[s.n - 1] == '\r')
        --s.n;
    if (!s.p || s.n == 0)
        return QString();
    return textfile::decodeLine(s.p, s.n);
}

} // namespace

DiskRecord parseRecord(const QStringList &lines)
{
    DiskRecord record;
    if (lines.isEmpty())
        return record;
    qsizetype i = 1;
    if (lines.at(0) == kOthersMarker) {
        record.others = true;
        record.owner = lines.value(1);
        record.type = lines.value(2);
        i = 3;
    } else {
        record.type = lines.at(0);
    }
    for (; i < lines.size(); i += 3)
        record.entries.append(LendingEntry{lines.at(i), lines.value(i + 1), lines.value(i + 2)});
    return record;
}

RecordState parseRecordState(const QStringList &lines)
{
    const DiskRecord record = parseRecord(lines);
    return RecordState{record.others, record.owner, record.type, record.current()};
}

namespace {

// Whether a line holds nothing once its CRs are dropped.
bool blank(Span s)
{
    for (qsizetype i = 0; i < s.n; ++i) {
        if (s.p[i] != '\r')
            return false;
    }
    return true;
}

// Whether the first line is the marker of another's disk, decoding it only when it holds a CR
// before its end (which the decoding drops).
bool othersMarker(Span s)
{
    static const QByteArray marker = cp1251::encode(kOthersMarker).value_or(QByteArray());
    while (s.n > 0 && s.p[s.n - 1] == '\r')
        --s.n;
    if (std::memchr(s.p, '\r', size_t(s.n)))
        return decodeSpan(s) == kOthersMarker;
    return s.n == marker.size() && std::memcmp(s.p, marker.constData(), size_t(s.n)) == 0;
}

std::optional<RecordState> parseState(const char *data, qsizetype size, bool countedOnly)
{
    // One pass over the bytes: the first three lines and the last three are kept as spans,
    // the rest only counted. The last entry always lies within the last three lines.
    RecordState state;
    if (!data || size <= 0)
        return countedOnly ? std::nullopt : std::optional<RecordState>(state);
    if (const void *eot = std::memchr(data, 0x1A, size_t(size)))
        size = static_cast<const char *>(eot) - data;

    Span head[3];
    Span tail[3]; // ring: line k is at tail[k % 3]
    qsizetype count = 0;
    const auto add = [&](const char *p, qsizetype n) {
        if (count < 3)
            head[count] = Span{p, n};
        tail[count % 3] = Span{p, n};
        ++count;
    };

    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            if (!blank(Span{p, end - p}))
                add(p, end - p);
            break;
        }
        add(p, lf - p);
        p = lf + 1;
    }
    if (count == 0)
        return countedOnly ? std::nullopt : std::optional<RecordState>(state);

    state.others = othersMarker(head[0]);
    const qsizetype header = state.others ? 3 : 1;
    const qsizetype entryLines = count - header;
    const qsizetype last = header + (entryLines - 1) / 3 * 3;
    // An own disk at home counts nowhere in the base scan: nothing of it is decoded there.
    // (The debtor is the entry's second line.)
    if (countedOnly && !state.others && (entryLines <= 1 || last + 1 >= count || blank(tail[(last + 1) % 3])))
        return std::nullopt;
    if (state.others) {
        state.owner = count > 1 ? decodeSpan(head[1]) : QString();
        state.type = count > 2 ? decodeSpan(head[2]) : QString();
    } else {
        state.type = decodeSpan(head[0]);
    }
    if (entryLines > 0) {
        const auto line = [&](qsizetype k) { return k < count ? decodeSpan(tail[k % 3]) : QString(); };
        state.current = LendingEntry{line(last), line(last + 1), line(last + 2)};
    }
    return state;
}

} // namespace

RecordState parseRecordState(const char *data, qsizetype size)
{
    return *parseState(data, size, false);
}

std::optional<RecordState> parseCountedRecordState(const char *data, qsizetype size)
{
    return parseState(data, size, true);
}

QStringList ownRecordLines(const QString &type)
{
    return {type};
}

QStringList othersRecordLines(const QString &owner, const QString &type)
{
    // The header and one empty entry: the start of another's disk.
    return {kOthersMarker, owner, type, QString(), QString(), QString()};
}

QStringList withType(QStringList lines, const QString &type)
{
    const qsizetype at = !lines.isEmpty() && lines.at(0) == kOthersMarker ? 2 : 0;
    while (lines.size() <= at)
        lines.append(QString());
    lines[at] = type;
    return lines;
}

QStringList withClearedHistory(QStringList lines)
{
    const bool others = !lines.isEmpty() && lines.at(0) == kOthersMarker;
    const qsizetype header = others ? 3 : 1;
    const qsizetype keep = header + 3;
    if (lines.size() <= keep)
        return lines;
    // The last entry as the readers see it: entries are counted in threes from the header, so
    // a record cut short in its last entry keeps that whole entry, not its last three lines,
    // and the missing lines are written out empty, as they read.
    const qsizetype last = header + (lines.size() - header - 1) / 3 * 3;
    QStringList kept = lines.mid(0, header);
    kept += lines.mid(last);
    while (kept.size() < keep)
        kept.append(QString());
    return kept;
}

// Records: the state scanner of the base scan reads what the line reader reads; clearing the
// history and changing the type keep what they must.
#include "base/DiskRecord.h"
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"

namespace {

void checkSameState(const RecordState &a, const RecordState &b)
{
    FUZZ_CHECK(a.others == b.others);
    FUZZ_CHECK(a.owner == b.owner);
    FUZZ_CHECK(a.type == b.type);
    FUZZ_CHECK(a.current == b.current);
    FUZZ_CHECK(a.isLent() == b.isLent());
}

RecordState scanned(const QByteArray &bytes)
{
    return parseRecordState(bytes.constData(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList lines = textfile::parseLines(input);
    const DiskRecord record = parseRecord(lines);
    const RecordState state = scanned(input);

    checkSameState(state, parseRecordState(lines));
    FUZZ_CHECK(record.others == state.others && record.type == state.type && record.owner == state.owner);
    FUZZ_CHECK(record.current() == state.current);
    FUZZ_CHECK(record.entries.size() == (lines.size() - (record.others ? 3 : 1) + 2) / 3
               || lines.size() <= (record.others ? 3 : 1));

    // Clearing the history keeps the lending state, also once written and read back.
    const QStringList cleared = withClearedHistory(lines);
    FUZZ_CHECK(cleared.size() <= qMax(lines.size(), qsizetype(record.others ? 6 : 4)));
    checkSameState(parseRecordState(cleared), state);
    const std::optional<QByteArray> written = textfile::joinLines(cleared);
    FUZZ_CHECK(written.has_value());
    checkSameState(scanned(*written), state);
    FUZZ_CHECK(withClearedHistory(cleared) == cleared);

    // A type change touches the type line only.
    const QString type = QStringLiteral("DVD");
    const DiskRecord typed = parseRecord(withType(lines, type));
    FUZZ_CHECK(typed.type == type);
    FUZZ_CHECK(typed.others == record.others);
    FUZZ_CHECK(typed.owner == record.owner);
    if (!lines.isEmpty())
        FUZZ_CHECK(typed.entries == record.entries);
    return 0;
}

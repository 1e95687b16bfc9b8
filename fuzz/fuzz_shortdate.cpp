// Short dates in records: a text that reads as a date writes back as a text that reads as the
// same date, under the records' format and under one a catalogue might choose.
#include "base/ShortDate.h"
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = textfile::parseLines(fuzz::bytes(data, size));
    const QString text = lines.value(0);
    for (const ShortDate &dates : {ShortDate(QStringLiteral("dd.MM.yyyy")), ShortDate(QStringLiteral("d MMM yy"))}) {
        const QDate date = dates.fromText(text);
        if (!date.isValid())
            continue;
        const QString again = dates.toText(date);
        FUZZ_CHECK(dates.fromText(again) == date);
        FUZZ_CHECK(dates.toText(dates.fromText(again)) == again);
    }
    return 0;
}

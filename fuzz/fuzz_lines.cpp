// The lines of a list file: what is read is written back byte for byte the same way and
// reads back the same.
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList lines = textfile::parseLines(input);

    qsizetype end = input.indexOf('\x1A');
    if (end < 0)
        end = input.size();
    FUZZ_CHECK(lines.size() <= input.left(end).count('\n') + 1);
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r') && !line.contains(QChar(0x1A)));

    // Every byte of the code page reads as a character it can write again.
    const std::optional<QByteArray> written = textfile::joinLines(lines);
    FUZZ_CHECK(written.has_value());
    FUZZ_CHECK(written->size() == [&] {
        qsizetype n = 0;
        for (const QString &line : lines)
            n += line.size() + 2;
        return n;
    }());
    FUZZ_CHECK(textfile::parseLines(*written) == lines);
    // Once written, a list is stable: the close save finds it unchanged.
    FUZZ_CHECK(textfile::joinLines(textfile::parseLines(*written)) == written);
    // Only what comes before 0x1A counts.
    FUZZ_CHECK(textfile::parseLines(input.left(end)) == lines);
    return 0;
}

// Options.dat: any file reads without harm; keys and values are split at the last "=" signs,
// and the numbers stay within their ranges.
#include "base/Options.h"
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const options::Values values = options::parse(input);
    FUZZ_CHECK(values.panelAnimateDelay >= 0 && values.panelAnimateDelay <= 255);
    FUZZ_CHECK(values.maxHintStrings >= 0 && values.maxHintStrings <= 255);
    for (const QString &line : textfile::parseLines(input)) {
        const auto [key, value] = options::splitLine(line);
        FUZZ_CHECK(!value.contains(u'='));
        FUZZ_CHECK(!key.contains(u'='));
        FUZZ_CHECK(line.endsWith(value));
    }
    const options::Values again = options::parse(textfile::parseLines(input));
    FUZZ_CHECK(again.rootDirs == values.rootDirs);
    FUZZ_CHECK(again.menus == values.menus);
    return 0;
}

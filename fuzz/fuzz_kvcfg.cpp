// KV.cfg: any file reads without harm, and what is written from it reads back the same.
#include "base/Settings.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    kvcfg::ColumnCounts counts = kvcfg::designColumnCounts();
    const kvcfg::FileValues read = kvcfg::parse(input, counts);
    for (int t = 0; t < kvcfg::kTableCount; ++t)
        FUZZ_CHECK(read.widths[size_t(t)].size() <= counts[size_t(t)]);

    const QByteArray written = kvcfg::write(read);
    FUZZ_CHECK(written.endsWith("\r\n"));
    const kvcfg::FileValues again = kvcfg::parse(written, counts);
    FUZZ_CHECK(kvcfg::write(again) == written);

    // The settings object keeps its ranges whatever the file says.
    Settings settings;
    settings.applyFile(input);
    FUZZ_CHECK(settings.level() >= 0 && settings.level() <= 255);
    FUZZ_CHECK(settings.speed() >= 1 && settings.speed() <= 15);
    return 0;
}

// The string library's folding and match test, against a plain model of them: upper case of
// Latin and Cyrillic letters, and "contains" on the first 255 characters.
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"
#include "stringlib/ShortString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [first, second] = fuzz::halves(fuzz::bytes(data, size));
    // Texts as a file holds them: every byte a character of the code page.
    const QString a = textfile::decodeLine(first.constData(), first.size());
    const QString b = textfile::decodeLine(second.constData(), second.size());

    const QString upA = lexfold::upCase(a);
    FUZZ_CHECK(upA.size() == a.size());
    FUZZ_CHECK(lexfold::upCase(upA) == upA);
    FUZZ_CHECK(lexfold::sameKey(a, b) == (upA == lexfold::upCase(b)));
    FUZZ_CHECK(lexfold::sameKey(a, upA));

    FUZZ_CHECK(lexfold::fromShort(lexfold::toShort(a)) == a.left(lexfold::kShortMax));
    FUZZ_CHECK(lexfold::fromShort(lexfold::upCaseShort(a)) == upA.left(lexfold::kShortMax));

    const bool match = lexfold::matches(a, b);
    FUZZ_CHECK(match == lexfold::upCase(b.left(lexfold::kShortMax)).contains(upA.left(lexfold::kShortMax)));
    FUZZ_CHECK(match == lexfold::matchesFolded(lexfold::upCaseShort(a), b));
    FUZZ_CHECK(lexfold::matches(a, a) && lexfold::matches(QString(), b));
    return 0;
}

// What every fuzz target shares: a property that does not hold stops the run like a crash,
// so libFuzzer keeps the input that broke it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__,    \
                         #condition);                                                           \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input cut in two at its first byte 0xFF (all of it, and nothing, when there is none).
inline std::pair<QByteArray, QByteArray> halves(const QByteArray &input)
{
    const qsizetype cut = input.indexOf('\xFF');
    if (cut < 0)
        return {input, QByteArray()};
    return {input.left(cut), input.mid(cut + 1)};
}

} // namespace fuzz

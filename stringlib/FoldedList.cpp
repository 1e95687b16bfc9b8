/*
 * Keeps texts as folded short strings packed end to end in one byte array, each a length byte
 * followed by its characters. No offsets are stored, so reaching an entry means walking over those
 * before it.
 */
#include "stringlib/FoldedList.h"

#include "stringlib/lexfold.h"

#include <cstring>

namespace lexfold {

namespace {

// Writes the folded short string of text at out (room for 256 bytes); returns its size.
qsizetype writeFolded(unsigned char *out, const QString &text)
{
    const qsizetype n = writeShort(out, text);
    // Folds in place; the returned size counts the length byte.
    UpCaseStr(out, out);
    return n;
}

} // namespace

FoldedList::FoldedList(const QStringList &texts)
{
    // Sized in advance for the writes below: three characters take 4 bytes, and longer texts count
    // only up to kShortMax.
    qsizetype total = 0;
    for (const QString &text : texts)
        total += qMin<qsizetype>(text.size(), kShortMax) + 1;
    m_bytes.resize(total);
    auto *out = reinterpret_cast<unsigned char *>(m_bytes.data());
    for (const QString &text : texts)
        out += writeFolded(out, text);
    m_count = texts.size();
}

void FoldedList::append(const QString &text)
{
    ShortString s;
    const qsizetype n = writeFolded(s.data(), text);
    m_bytes.append(reinterpret_cast<const char *>(s.data()), n);
    ++m_count;
}

qsizetype FoldedList::offsetOf(qsizetype i) const
{
    const unsigned char *p = first();
    for (qsizetype k = 0; k < i; ++k)
        p = next(p);
    return p - first();
}

void FoldedList::removeAt(qsizetype i)
{
    if (i < 0 || i >= m_count)
        return;
    const qsizetype at = offsetOf(i);
    // The extra 1 is the length byte. With entries of 2 and 1 characters, entry 1 starts at 3 and
    // removing it takes 2 bytes.
    m_bytes.remove(at, qsizetype(first()[at]) + 1);
    --m_count;
}

void FoldedList::replace(qsizetype i, const QString &text)
{
    if (i < 0 || i >= m_count)
        return;
    const qsizetype at = offsetOf(i);
    ShortString s;
    const qsizetype n = writeFolded(s.data(), text);
    m_bytes.replace(at, qsizetype(first()[at]) + 1,
                    QByteArray(reinterpret_cast<const char *>(s.data()), n));
}

ShortString FoldedList::at(qsizetype i) const
{
    // Zeroed, so an index out of range gives an empty string.
    ShortString s{};
    if (i < 0 || i >= m_count)
        return s;
    const unsigned char *p = first() + offsetOf(i);
    std::memcpy(s.data(), p, size_t(p[0]) + 1);
    return s;
}

} // namespace lexfold

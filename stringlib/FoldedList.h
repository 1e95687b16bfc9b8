// The upper-cased short strings of a list of texts, packed one after another. A scan over a
// hundred thousand names then reads a few contiguous bytes per name instead of folding each
// name's QString again.
#pragma once

#include "stringlib/ShortString.h"

#include <QByteArray>
#include <QStringList>

namespace lexfold {

class FoldedList {
public:
    FoldedList() = default;
    explicit FoldedList(const QStringList &texts);

    qsizetype size() const { return m_count; }

    void append(const QString &text);
    void removeAt(qsizetype i);
    void replace(qsizetype i, const QString &text);

    // The entries in order: first() is the first short string (undefined when empty), and
    // next() steps over one.
    const unsigned char *first() const
    {
        return reinterpret_cast<const unsigned char *>(m_bytes.constData());
    }
    static const unsigned char *next(const unsigned char *entry) { return entry + entry[0] + 1; }

    // The entry as a short string: what upCaseShort gives for the text it was made from.
    ShortString at(qsizetype i) const;

    bool operator==(const FoldedList &o) const { return m_count == o.m_count && m_bytes == o.m_bytes; }
    bool operator!=(const FoldedList &o) const { return !(*this == o); }

private:
    qsizetype offsetOf(qsizetype i) const;

    QByteArray m_bytes; // implicitly shared: copying the list for a search costs nothing
    qsizetype m_count = 0;
};

} // namespace lexfold

/*
 * Turns dates into text and back through one format string, fixed and widened in the constructor
 * so that both directions agree; isUsable builds such an object to try a format out.
 */
#include "base/ShortDate.h"


namespace {

// A two-digit year ("yy", not part of "yyyy") becomes "yyyy"; quoted text is left alone.
QString widenYear(const QString &format)
{
    QString out;
    out.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // A doubled quote flips this twice, so the state after it is unchanged.
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            qsizetype run = 0;
            while (i + run < format.size() && format.at(i + run) == u'y')
                ++run;
            // Only a run of exactly two grows: "dd.MM.yy" becomes "dd.MM.yyyy", while one, three
            // or four letters are copied as they stand.
            out += run == 2 ? QStringLiteral("yyyy") : QString(run, u'y');
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

const QString &ShortDate::recordFormat()
{
    static const QString format = QStringLiteral("dd.MM.yyyy");
    return format;
}

bool ShortDate::isUsable(const QString &format)
{
    // Must come before the constructor, which would replace an empty format with the records' own
    // and let it pass.
    if (format.trimmed().isEmpty())
        return false;
    const ShortDate dates(format);
    // Days and months of one and two digits, a leap day, both centuries: each must come back.
    for (const QDate &date : {QDate(2026, 12, 21), QDate(2003, 1, 5), QDate(1999, 10, 13),
                              QDate(2024, 2, 29), QDate(2105, 7, 31)}) {
        const QString text = dates.toText(date);
        // "dd.MM" fails here, for example: the year is not in the text, so another date comes
        // back.
        if (text.isEmpty() || text.contains(u'\r') || text.contains(u'\n') || dates.fromText(text) != date)
            return false;
    }
    return true;
}

ShortDate::ShortDate(const QString &format)
    : m_format(format.isEmpty() ? recordFormat() : widenYear(format))
{
}

QString ShortDate::toText(const QDate &date) const
{
    return date.toString(m_format);
}

QDate ShortDate::fromText(const QString &text) const
{
    return QDate::fromString(text, m_format);
}

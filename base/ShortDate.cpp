#include "ShortDate.h"

#include <QLocale>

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
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            qsizetype run = 0;
            while (i + run < format.size() && format.at(i + run) == u'y')
                ++run;
            out += run == 2 ? QStringLiteral("yyyy") : QString(run, u'y');
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

const QString &localeFormat()
{
    static const QString format = widenYear(QLocale::system().dateFormat(QLocale::ShortFormat));
    return format;
}

} // namespace

ShortDate ShortDate::ofLocale()
{
    return ShortDate(QString());
}

ShortDate::ShortDate(const QString &format)
    : m_format(format.isEmpty() ? localeFormat() : widenYear(format))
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

#include "ShortDate.h"

#include <QLocale>

namespace shortdate {
namespace {

QString &overrideFormat()
{
    static QString format;
    return format;
}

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
    // The locale does not change while the program runs; the records are read in one format.
    static const QString format = widenYear(QLocale::system().dateFormat(QLocale::ShortFormat));
    return format;
}

} // namespace

QString format()
{
    const QString &fixed = overrideFormat();
    return fixed.isEmpty() ? localeFormat() : fixed;
}

void setFormat(const QString &format)
{
    // A fixed format stands in for the locale's and is widened the same way.
    overrideFormat() = widenYear(format);
}

QString toText(const QDate &date)
{
    return date.toString(format());
}

QDate fromText(const QString &text)
{
    return QDate::fromString(text, format());
}

} // namespace shortdate

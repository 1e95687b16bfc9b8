// Dates as the records store them: the short date format of the user's locale.
#pragma once

#include <QDate>
#include <QString>

class ShortDate {
public:
    // The locale's short date format with a two-digit year widened to four digits. The locale
    // does not change while the program runs: the records are read in one format.
    static ShortDate ofLocale();
    // A fixed format (tests, a catalogue written elsewhere), widened the same way; an empty
    // one stands for the locale's.
    explicit ShortDate(const QString &format);

    const QString &format() const { return m_format; }
    QString toText(const QDate &date) const;
    // An invalid date when the text is not a date in the format.
    QDate fromText(const QString &text) const;

private:
    QString m_format;
};

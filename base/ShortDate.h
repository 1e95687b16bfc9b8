// Dates as the records store them: day.month.four-digit year, as a Russian Windows writes
// them, whatever the locale of this machine. A catalogue may choose another format.
#pragma once

#include <QDate>
#include <QString>

class ShortDate {
public:
    // "dd.MM.yyyy": what a catalogue copied from a Windows machine holds.
    static const QString &recordFormat();
    // Whether every date written in `format` (widened) reads back as the same date: a format
    // that loses the day, the month or the year cannot keep records.
    static bool isUsable(const QString &format);

    ShortDate() : ShortDate(QString()) {}
    // A fixed format with a two-digit year widened to four digits, so dates survive the
    // century; an empty one stands for the records' own.
    explicit ShortDate(const QString &format);

    const QString &format() const { return m_format; }
    QString toText(const QDate &date) const;
    // An invalid date when the text is not a date in the format.
    QDate fromText(const QString &text) const;

private:
    QString m_format;
};

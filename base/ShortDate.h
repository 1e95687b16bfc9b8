// Dates as the records store them: the short date format of the user's locale.
#pragma once

#include <QDate>
#include <QString>

namespace shortdate {

// The locale's short date format with a two-digit year widened to four digits.
QString format();

// Tests fix the format instead of taking the machine's; an empty text goes back to the locale.
void setFormat(const QString &format);

QString toText(const QDate &date);
// An invalid date when the text is not a date in the format.
QDate fromText(const QString &text);

} // namespace shortdate

// The export plug-in's report: every disk (or one) as CSV and as one HTML page.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Catalogue;
class ShortDate;

namespace catalogueexport {

struct Row {
    QString disk, type, owner, debtor, given, until;
    QString givenIso, untilIso; // the two dates as yyyy-MM-dd; empty when not a date
    bool overdue = false; // lent until a date that is today or past
    QString information;  // lines joined by CR LF
};

// The disks of Base.lst in its order, or only the named one (any letter case) when disk is
// given; read with the program's own readers, nothing written.
QList<Row> collect(const Catalogue &catalogue, const QDate &today, const QString &disk = QString());

// A cell a spreadsheet would take for a formula (it begins with "=", "+", "-", "@", a tab or
// a CR) gets a "'" in front, so it is shown as the text it is.
QString neutralised(const QString &cell);

// RFC 4180: a header line, CR LF after every record, a field quoted when it holds a comma, a
// double quote, CR or LF, double quotes doubled. UTF-8 without a byte order mark.
QByteArray toCsv(const QList<Row> &rows);

// One page that needs nothing else: the table sorts by a click on a column's header, and
// overdue loans are marked.
QByteArray toHtml(const QList<Row> &rows, const QDate &today, const ShortDate &dates);

// Writes the CSV and the page into `folder` under a name of `prefix` and the time `when`
// ("catalogue_2026-12-21_18-05-09"), never over a file already there: a name taken gets
// "-2", "-3"... A file that cannot be written whole is removed. Returns the page's path, or
// an empty text with the reason in `error`.
QString writeReport(const QString &folder, const QString &prefix, const QDateTime &when, const QByteArray &csv,
                    const QByteArray &html, QString *error);

} // namespace catalogueexport

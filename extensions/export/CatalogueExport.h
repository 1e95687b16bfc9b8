// The export plug-in's report: every disk (or one) as CSV and as one HTML page.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Catalogue;
class ShortDate;

namespace catalogueexport {

struct Row {
    QString disk, type, owner, debtor, given, until;
    bool overdue = false; // lent until a date that is today or past
    QString information;  // lines joined by CR LF
};

// The disks of Base.lst in its order, or only the named one (any letter case) when disk is
// given; read with the program's own readers, nothing written.
QList<Row> collect(const Catalogue &catalogue, const QDate &today, const QString &disk = QString());

// RFC 4180: a header line, CR LF after every record, a field quoted when it holds a comma, a
// double quote, CR or LF, double quotes doubled. UTF-8 without a byte order mark.
QByteArray toCsv(const QList<Row> &rows);

// One page that needs nothing else: the table sorts by a click on a column's header, and
// overdue loans are marked.
QByteArray toHtml(const QList<Row> &rows, const QDate &today, const ShortDate &dates);

} // namespace catalogueexport

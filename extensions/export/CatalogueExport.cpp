/*
 * Turns catalogue records into flat rows, renders those rows as CSV and as an HTML page, and
 * stores the two as a pair. collect() reads the disks and works out the dates and the overdue mark
 * once, so both renderers show the same facts. toCsv() and toHtml() take their columns from
 * headers() and fields(), and pass each row's cells through neutralised() before quoting or
 * escaping them. writeReport() gets finished bytes and deals only with names and files.
 */
#include "extensions/export/CatalogueExport.h"

#include "base/Catalogue.h"
#include "base/DiskName.h"
#include "base/ShortDate.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace catalogueexport {
namespace {

// The order here must match fields() position by position: a title added or moved in one list
// alone shifts the columns in both outputs.
const QStringList &headers()
{
    static const QStringList h{
        QStringLiteral("Диск"),    QStringLiteral("Тип"),   QStringLiteral("Хозяин"),
        QStringLiteral("Должник"), QStringLiteral("Отдан"), QStringLiteral("Отдан (ISO)"),
        QStringLiteral("До"),      QStringLiteral("До (ISO)"), QStringLiteral("Просрочен"),
        QStringLiteral("Информация"),
    };
    return h;
}

// A change of order here also moves the column numbers below, which toHtml() uses to pick out
// cells: given is 4, until 6, overdue 8.
QStringList fields(const Row &r)
{
    return {r.disk,     r.type,     r.owner, r.debtor, r.given, r.givenIso, r.until, r.untilIso,
            r.overdue ? QStringLiteral("да") : QStringLiteral("нет"), r.information};
}

// Columns of fields() that hold a date in the catalogue's format.
constexpr qsizetype kGivenColumn = 4;
constexpr qsizetype kUntilColumn = 6;
constexpr qsizetype kOverdueColumn = 8;

// An invalid date gives an empty text, so a hand-typed date that cannot be read leaves its ISO
// column blank while the original text stays in the column before it.
QString isoDate(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString csvField(const QString &cell)
{
    // The guard comes before the quoting, so the apostrophe lands inside the quotes: =a,b becomes
    // '=a,b and then "'=a,b".
    const QString value = neutralised(cell);
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString html(const QString &text)
{
    // Escaping comes first; done after the replacement, it would turn the inserted <br> into
    // visible text.
    return text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
}

} // namespace

// Only the first character decides: -5 becomes '-5, while a=1 stays as it is.
QString neutralised(const QString &cell)
{
    // front() must not be called on an empty string.
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.front();
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
        return u'\'' + cell;
    return cell;
}

QList<Row> collect(const Catalogue &catalogue, const QDate &today, const QString &disk)
{
    QStringList names = catalogue.readListOrEmpty(kBaseList);
    if (!disk.isEmpty()) {
        const qsizetype at = diskname::indexIn(names, disk);
        // The row takes the spelling from the list, not the one asked for. A name not found leaves
        // no names and so no rows, which main() reports as a missing disk.
        names = at >= 0 ? QStringList{names.at(at)} : QStringList();
    }
    QList<Row> rows;
    for (const QString &name : names) {
        const DiskRecord record = catalogue.readRecord(name);
        const LendingEntry current = record.current();
        Row r;
        r.disk = name;
        r.type = record.type;
        r.owner = record.owner;
        // Without a debtor the disk is not lent: the four date texts stay empty and overdue stays
        // false.
        if (!current.debtor.isEmpty()) {
            r.debtor = current.debtor;
            r.given = current.given;
            r.until = current.until;
            r.givenIso = isoDate(catalogue.dates().fromText(current.given));
            const QDate until = catalogue.dates().fromText(current.until);
            r.untilIso = isoDate(until);
            // A loan due today already counts as overdue. An unreadable date never does, hence the
            // isValid() test before the comparison.
            r.overdue = until.isValid() && until <= today;
        }
        r.information = catalogue.readInformationLines(name).join(QStringLiteral("\r\n"));
        rows.append(r);
    }
    return rows;
}

QByteArray toCsv(const QList<Row> &rows)
{
    QString out;
    const auto line = [&out](const QStringList &values) {
        QStringList quoted;
        for (const QString &v : values)
            quoted.append(csvField(v));
        out += quoted.join(u',') + QStringLiteral("\r\n");
    };
    // The header goes out even when there are no rows, so an empty catalogue still gives a
    // one-line CSV.
    line(headers());
    for (const Row &r : rows)
        line(fields(r));
    return out.toUtf8();
}

QByteArray toHtml(const QList<Row> &rows, const QDate &today, const ShortDate &dates)
{
    QString out;
    out += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Kelvaro: каталог дисков</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1.5em; }\n"
        "table { border-collapse: collapse; width: 100%; }\n"
        "th, td { border: 1px solid #999; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }\n"
        "th { background: #dde4ee; cursor: pointer; user-select: none; }\n"
        "th.up::after { content: \" \\25B2\"; } th.down::after { content: \" \\25BC\"; }\n"
        "tr.overdue td { background: #f8d0d0; }\n"
        "tr.overdue td.overdue { font-weight: bold; color: #a00000; }\n"
        "</style>\n</head>\n<body>\n");
    out += QStringLiteral("<h1>Каталог дисков</h1>\n<p>Дисков: %1. Просрочено: %2. Дата: %3.</p>\n")
               .arg(rows.size())
               .arg(std::count_if(rows.begin(), rows.end(), [](const Row &r) { return r.overdue; }))
               .arg(html(dates.toText(today)));
    out += QStringLiteral("<table id=\"disks\">\n<thead><tr>");
    for (const QString &h : headers())
        out += QStringLiteral("<th>") + html(h) + QStringLiteral("</th>");
    out += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const Row &r : rows) {
        out += r.overdue ? QStringLiteral("<tr class=\"overdue\">") : QStringLiteral("<tr>");
        const QStringList values = fields(r);
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The tag is left open here so that a date cell can still receive its data-key
            // attribute; the closing bracket follows below.
            QString cell = i == kOverdueColumn && r.overdue ? QStringLiteral("<td class=\"overdue\"") : QStringLiteral("<td");
            // Dates sort by their calendar order, not as text.
            const QDate date = i == kGivenColumn || i == kUntilColumn ? dates.fromText(values.at(i)) : QDate();
            // A cell without a valid date gets no key, and the page's script then sorts it by its
            // visible text.
            if (date.isValid())
                cell += QStringLiteral(" data-key=\"%1\"").arg(date.toString(Qt::ISODate));
            out += cell + u'>';
            // A spreadsheet opens such a page as a table too.
            out += html(neutralised(values.at(i))) + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    // A first click on a column sorts upwards, a second one downwards; moving to another column
    // starts upwards again. The old direction is read before the marks are cleared. Appending a
    // row that is already in the table moves it, so nothing is duplicated.
    out += QStringLiteral(
        "</tbody>\n</table>\n<script>\n"
        "(function () {\n"
        "  var table = document.getElementById('disks');\n"
        "  var heads = table.tHead.rows[0].cells;\n"
        "  var collator = new Intl.Collator('ru', {numeric: true, sensitivity: 'base'});\n"
        "  function key(cell) { return cell.getAttribute('data-key') || cell.textContent; }\n"
        "  Array.prototype.forEach.call(heads, function (th, column) {\n"
        "    th.addEventListener('click', function () {\n"
        "      var down = th.classList.contains('up');\n"
        "      Array.prototype.forEach.call(heads, function (h) { h.classList.remove('up', 'down'); });\n"
        "      th.classList.add(down ? 'down' : 'up');\n"
        "      var body = table.tBodies[0];\n"
        "      var rows = Array.prototype.slice.call(body.rows);\n"
        "      rows.sort(function (a, b) {\n"
        "        var r = collator.compare(key(a.cells[column]), key(b.cells[column]));\n"
        "        return down ? -r : r;\n"
        "      });\n"
        "      rows.forEach(function (row) { body.appendChild(row); });\n"
        "    });\n"
        "  });\n"
        "})();\n"
        "</script>\n</body>\n</html>\n");
    return out.toUtf8();
}

namespace {

// Creates `path` for this report alone: false, and nothing touched, when it is already there.
bool writeNew(const QString &path, const QByteArray &bytes, bool *taken, QString *error)
{
    QFile file(path);
    // NewOnly makes the check for an existing file and its creation one step, so no other process
    // can slip a file in between.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *taken = file.exists();
        if (!*taken)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // write() may only fill QFile's buffer, so a full disk can first show at flush(). The error
    // text is taken before remove(), which resets it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.remove();
        return false;
    }
    return true;
}

} // namespace

QString writeReport(const QString &folder, const QString &prefix, const QDateTime &when, const QByteArray &csv,
                    const QByteArray &html, QString *error)
{
    const QString base = QDir(folder).filePath(prefix + u'_' + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    for (int n = 1; n < 1000; ++n) {
        // The first try has no number, the second ends in -2, and the last possible one in -999.
        const QString stem = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        bool taken = false;
        if (!writeNew(stem + QStringLiteral(".csv"), csv, &taken, error)) {
            if (taken)
                continue;
            return QString();
        }
        const QString page = stem + QStringLiteral(".html");
        if (!writeNew(page, html, &taken, error)) {
            // The CSV was created in this same pass, so removing it cannot hit an older report.
            // Without this, a taken or failed page would leave a CSV with no page beside it, and
            // the next number would write a second copy.
            QFile::remove(stem + QStringLiteral(".csv"));
            if (taken)
                continue;
            return QString();
        }
        return page;
    }
    *error = QStringLiteral("no free name for %1 in %2").arg(base, folder);
    return QString();
}

} // namespace catalogueexport

// The export plug-in: writes the catalogue of the working directory as CSV and as an HTML page,
// then opens the page. Started by the program with its own arguments followed by the current
// disk's name, type and debtor.
//
//   kelvaro-export --all  [name type debtor]   every disk
//   kelvaro-export --disk name [type debtor]   the named disk only
//   --output DIR   where the report goes (default: the documents folder, "Kelvaro")
//   --no-open      do not open the page
#include "base/Catalogue.h"
#include "base/Options.h"
#include "extensions/export/CatalogueExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

void complain(const QString &text)
{
    std::fputs((QStringLiteral("kelvaro-export: ") + text + u'\n').toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);

    bool oneDisk = false;
    bool open = true;
    QString output;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--all"))
            oneDisk = false;
        else if (a == QLatin1String("--disk"))
            oneDisk = true;
        else if (a == QLatin1String("--no-open"))
            open = false;
        else if (a == QLatin1String("--output") && i + 1 < args.size())
            output = args.at(++i);
        else
            rest.append(a);
    }
    // The program's three arguments follow ours: the disk's name comes first.
    const QString disk = oneDisk ? rest.value(0) : QString();
    if (oneDisk && disk.isEmpty()) {
        complain(QStringLiteral("no disk chosen"));
        return 2;
    }

    if (output.isEmpty())
        output = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kelvaro");
    if (!QDir().mkpath(output)) {
        complain(QStringLiteral("cannot create %1").arg(output));
        return 1;
    }

    // The dates as the catalogue writes them, not as this machine's locale would.
    const Catalogue catalogue(QDir::currentPath(), options::recordDates(QDir::currentPath()));
    const QDate today = QDate::currentDate();
    const QList<catalogueexport::Row> rows = catalogueexport::collect(catalogue, today, disk);
    if (oneDisk && rows.isEmpty()) {
        complain(QStringLiteral("no disk %1 in Base.lst").arg(disk));
        return 2;
    }

    // Each export keeps its own files: named by its date and time, never over an earlier one.
    QString error;
    const QString page = catalogueexport::writeReport(
        output, oneDisk ? QStringLiteral("disk") : QStringLiteral("catalogue"), QDateTime::currentDateTime(),
        catalogueexport::toCsv(rows), catalogueexport::toHtml(rows, today, catalogue.dates()), &error);
    if (page.isEmpty()) {
        complain(error);
        return 1;
    }

    // The desktop's own opener, given the page as one argument.
    if (open && !QProcess::startDetached(QStringLiteral("xdg-open"), {page})) {
        complain(QStringLiteral("cannot open %1").arg(page));
        return 1;
    }
    return 0;
}

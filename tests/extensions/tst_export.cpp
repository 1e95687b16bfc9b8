/*
 * Checks the catalogue export at two levels: the functions of catalogueexport called in this
 * process, and the export program run as a child process. writeCatalogue fills a Fixture's folder,
 * collect turns that catalogue into rows, and toCsv and toHtml render the rows; kCsv is the
 * expected text for both the direct call and the program's full export. The direct calls are given
 * a fixed day and, where dates are parsed, an explicit format. Tests that need files make their
 * own folders, so none relies on another having run first.
 */
#include "base/Catalogue.h"
#include "base/ShortDate.h"
#include "extensions/export/CatalogueExport.h"
#include "tests/support/Fixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The choice of day matters: the loan due on 21.12.2026 is expected to be overdue already, while
// the one due on 22.12.2026 is not yet.
const QDate kToday(2026, 12, 21);
const ShortDate kDates(QStringLiteral("dd.MM.yyyy"));

// Four disks: lent and overdue, another's with an awkward information text, lent open-ended,
// lent until a later date; and one listed disk without a record.
void writeCatalogue(const Fixture &fx)
{
    fx.writeLines(QStringLiteral("Base.lst"),
                  {QStringLiteral("Брат (фильм)"), QStringLiteral("Queen, Live"), QStringLiteral("Linux \"Debian\" 12"),
                   QStringLiteral("Фото 2003"), QStringLiteral("Пропавший")});
    fx.writeLines(QStringLiteral("Disks/Брат (фильм).dat"),
                  {QStringLiteral("DVD"), QStringLiteral("01.12.2026"), QStringLiteral("Анна"), QStringLiteral("21.12.2026")});
    // When the first line is "Чужой", the owner and then the type follow, so here the type is the
    // third line instead of the first.
    fx.writeLines(QStringLiteral("Disks/Queen, Live.dat"),
                  {QStringLiteral("Чужой"), QStringLiteral("Пётр"), QStringLiteral("CD")});
    fx.writeLines(QStringLiteral("Disks/Queen, Live.ext"), {QStringLiteral("Концерт, 1986"), QStringLiteral("\"лучший\" <b>")});
    // The file name differs from the entry in Base.lst in letter case, extension included. On a
    // case-sensitive file system the row gets its data only if the lookup ignores case.
    fx.writeLines(QStringLiteral("Disks/linux \"debian\" 12.DAT"),
                  {QStringLiteral("CD"), QStringLiteral("02.12.2026"), QStringLiteral("Иван"), QStringLiteral("Бессрочно")});
    // Two loans in one record: Анна's from 01.11.2026, then Олег's from 10.12.2026. The export is
    // expected to show only the later one, so changing the number or order of these lines changes
    // which loan is read.
    fx.writeLines(QStringLiteral("Disks/Фото 2003.dat"),
                  {QStringLiteral("DVD"), QStringLiteral("01.11.2026"), QStringLiteral("Анна"), QStringLiteral("01.12.2026"),
                   QStringLiteral("05.12.2026"), QString(), QString(), QStringLiteral("10.12.2026"), QStringLiteral("Олег"),
                   QStringLiteral("22.12.2026")});
}

// Ten columns with CRLF after every row. Cells holding a comma or a quote are quoted and their
// inner quotes doubled, and the two information lines are joined by a CRLF inside one cell. An
// open-ended loan keeps its word but has an empty ISO column, and the disk without a record still
// gets a row with its name and "нет".
const char kCsv[] =
    "Диск,Тип,Хозяин,Должник,Отдан,Отдан (ISO),До,До (ISO),Просрочен,Информация\r\n"
    "Брат (фильм),DVD,,Анна,01.12.2026,2026-12-01,21.12.2026,2026-12-21,да,\r\n"
    "\"Queen, Live\",CD,Пётр,,,,,,нет,\"Концерт, 1986\r\n\"\"лучший\"\" <b>\"\r\n"
    "\"Linux \"\"Debian\"\" 12\",CD,,Иван,02.12.2026,2026-12-02,Бессрочно,,нет,\r\n"
    "Фото 2003,DVD,,Олег,10.12.2026,2026-12-10,22.12.2026,2026-12-22,нет,\r\n"
    "Пропавший,,,,,,,,нет,\r\n";

// The files of a report folder whose names begin with `prefix`, in name order.
QStringList reportFiles(const QString &folder, const QString &prefix)
{
    // Name order puts the .csv before the .html of the same stem, which lets callers take first()
    // as the CSV and last() as the page when there is one pair.
    return QDir(folder).entryList({prefix + QStringLiteral("_*")}, QDir::Files, QDir::Name);
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvByteForByte();
    void oneDisk();
    void html();
    void programWritesReportAndLeavesCatalogueAlone();
    void isoDatesFollowTheCatalogueFormat();
    void formulaCells_data();
    void formulaCells();
    void reportsNeverOverwrite();
    void reportThatCannotBeWrittenLeavesNothing();
};

void TestExport::csvByteForByte()
{
    Fixture fx;
    writeCatalogue(fx);
    // The day is an argument, so the overdue column does not depend on when the test runs.
    const QList<catalogueexport::Row> rows = catalogueexport::collect(Catalogue(fx.root(), kDates), kToday);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(catalogueexport::toCsv(rows), QByteArray(kCsv));
}

void TestExport::oneDisk()
{
    Fixture fx;
    writeCatalogue(fx);
    const Catalogue catalogue(fx.root(), kDates);
    // The name is given in lower case on purpose: the match ignores case, and the row carries the
    // spelling of Base.lst, not that of the request.
    const QList<catalogueexport::Row> rows = catalogueexport::collect(catalogue, kToday, QStringLiteral("фото 2003"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().disk, QStringLiteral("Фото 2003"));
    QCOMPARE(rows.first().debtor, QStringLiteral("Олег"));
    // An unknown name gives no rows at all, unlike a listed disk without a record, which gives a
    // nearly empty one.
    QVERIFY(catalogueexport::collect(catalogue, kToday, QStringLiteral("Нет такого")).isEmpty());
}

void TestExport::html()
{
    Fixture fx;
    writeCatalogue(fx);
    const QString page = QString::fromUtf8(
        catalogueexport::toHtml(catalogueexport::collect(Catalogue(fx.root(), kDates), kToday), kToday, kDates));
    // These are checks on the text of the page; its script is looked for but not run.
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Nothing from outside the page.
    QVERIFY(!page.contains(QStringLiteral("src=")));
    QVERIFY(!page.contains(QStringLiteral("href=")));
    // Exactly one loan is overdue, and its row is marked.
    QCOMPARE(page.count(QStringLiteral("<tr class=\"overdue\">")), 1);
    // Ties the mark to the right loan: the count alone would also pass if another row had been
    // marked.
    QVERIFY(page.contains(QStringLiteral("<tr class=\"overdue\"><td>Брат (фильм)</td>")));
    QVERIFY(page.contains(QStringLiteral("Просрочено: 1.")));
    // Text is escaped, lines kept apart.
    QVERIFY(page.contains(QStringLiteral("Концерт, 1986<br>&quot;лучший&quot; &lt;b&gt;")));
    QVERIFY(page.contains(QStringLiteral("<td>Linux &quot;Debian&quot; 12</td>")));
    QVERIFY(!page.contains(QStringLiteral("<b>")));
    // Dates sort as dates.
    QVERIFY(page.contains(QStringLiteral("<td data-key=\"2026-12-22\">22.12.2026</td><td>2026-12-22</td>")));
    QVERIFY(page.contains(QStringLiteral("<th>Отдан</th><th>Отдан (ISO)</th><th>До</th><th>До (ISO)</th>")));
    QVERIFY(page.contains(QStringLiteral("addEventListener('click'")));
}

void TestExport::programWritesReportAndLeavesCatalogueAlone()
{
    Fixture fx;
    writeCatalogue(fx);
    // Holds the content of the files before the first run, keyed by full path, to be compared
    // after the last run.
    QMap<QString, QByteArray> before;
    for (QDirIterator it(fx.root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        before.insert(f, fx.bytes(QDir(fx.root()).relativeFilePath(f)));
    }
    // The reports go to a folder outside the catalogue, so whatever turns up inside the catalogue
    // later was not asked for.
    QTemporaryDir out;
    QProcess p;
    // No argument names the catalogue; the program is started in its root. This setting and the
    // environment stay with the QProcess object and so apply to the later runs too.
    p.setWorkingDirectory(fx.root());
    // Starts from the full environment and changes only the locale. The C locale does not write
    // dates as dd.MM.yyyy, so a program taking its format from there would fail the comparison
    // with kCsv. LC_ALL overrides LC_TIME.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_TIME"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    // As the program starts it: its own arguments, then name, type and debtor.
    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--all"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QStringLiteral("$(x)"), QStringLiteral("DVD"), QString()});
    // False if the program did not start or ran longer than 20 seconds. The exit code means
    // something only after this, and the same object can be started again only once the run has
    // ended.
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QStringList written = reportFiles(out.path(), QStringLiteral("catalogue"));
    QCOMPARE(written.size(), 2);
    // Named by the date and time of the export.
    QVERIFY2(QRegularExpression(QStringLiteral("^catalogue_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.csv$"))
                 .match(written.first())
                 .hasMatch(),
             qPrintable(written.first()));
    // Both files of one export must share the stem, time included; a page stamped a second after
    // its CSV would fail here.
    QCOMPARE(written.last(), QString(written.first()).replace(QStringLiteral(".csv"), QStringLiteral(".html")));
    QFile csvFile(out.filePath(written.first()));
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csv = csvFile.readAll();
    // The dates of the catalogue, not of the locale the export ran under. The program judges
    // overdue loans by the real date: the one due on 22.12.2026 is overdue from that day on.
    QByteArray expected(kCsv);
    if (QDate::currentDate() >= QDate(2026, 12, 22))
        expected.replace("2026-12-22,\xd0\xbd\xd0\xb5\xd1\x82", "2026-12-22,\xd0\xb4\xd0\xb0");
    QCOMPARE(csv, expected);

    // A second export beside the first: both are kept.
    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--all"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QString(), QString(), QString()});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    written = reportFiles(out.path(), QStringLiteral("catalogue"));
    // Two runs of two files each. The count must hold even if both runs fall within the same
    // second.
    QCOMPARE(written.size(), 4);
    for (const QString &name : std::as_const(written))
        QVERIFY(QFileInfo(out.filePath(name)).size() > 0);

    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--disk"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QStringLiteral("Брат (фильм)"), QStringLiteral("DVD"),
                                             QStringLiteral("Анна")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList diskFiles = reportFiles(out.path(), QStringLiteral("disk"));
    QCOMPARE(diskFiles.size(), 2);
    QFile disk(out.filePath(diskFiles.first()));
    QVERIFY(disk.open(QIODevice::ReadOnly));
    // One line end for the header and one for the row. This works because the disk has no
    // information text; "Queen, Live" would give three, as its cell holds a CRLF of its own.
    QCOMPARE(disk.readAll().count("\r\n"), 2);

    // No disk chosen: nothing written, a reason on the error stream.
    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--disk"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QString(), QString(), QString()});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("no disk"));

    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(fx.bytes(QDir(fx.root()).relativeFilePath(it.key())), it.value());
    // Hidden entries and folders are listed as well, though the first listing took plain files
    // only, so a leftover hidden file or a new folder would raise the count.
    QDirIterator after(fx.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (after.hasNext()) {
        after.next();
        ++count;
    }
    QCOMPARE(count, before.size() + 1); // the files and the Disks folder, nothing new
}

void TestExport::isoDatesFollowTheCatalogueFormat()
{
    Fixture fx;
    fx.writeLines(QStringLiteral("Base.lst"), {QStringLiteral("A"), QStringLiteral("B")});
    fx.writeLines(QStringLiteral("Disks/A.dat"),
                  {QStringLiteral("CD"), QStringLiteral("2026-12-01"), QStringLiteral("Анна"), QStringLiteral("2026-12-20")});
    // Written under another format: no ISO date, and not taken as overdue.
    fx.writeLines(QStringLiteral("Disks/B.dat"),
                  {QStringLiteral("CD"), QStringLiteral("01.12.2026"), QStringLiteral("Анна"), QStringLiteral("20.12.2026")});
    // With yyyy-MM-dd, disk A's end date 2026-12-20 parses and lies before kToday. Disk B's
    // 20.12.2026 is the same day but does not parse, so its ISO fields stay empty and it must not
    // count as overdue.
    const QList<catalogueexport::Row> rows =
        catalogueexport::collect(Catalogue(fx.root(), ShortDate(QStringLiteral("yyyy-MM-dd"))), kToday);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].givenIso, QStringLiteral("2026-12-01"));
    QCOMPARE(rows[0].untilIso, QStringLiteral("2026-12-20"));
    QVERIFY(rows[0].overdue);
    QCOMPARE(rows[1].givenIso, QString());
    QCOMPARE(rows[1].untilIso, QString());
    QVERIFY(!rows[1].overdue);
}

// Each row gives a text and the form it must take in the reports. Spreadsheets may read a cell
// beginning with one of these characters as a formula, so an apostrophe is put in front. Only the
// first character decides: a phone number with a leading plus is changed as well, "a=b" is not.
void TestExport::formulaCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("equals") << QStringLiteral("=HYPERLINK(\"http://x\";\"y\")") << QStringLiteral("'=HYPERLINK(\"http://x\";\"y\")");
    QTest::newRow("plus") << QStringLiteral("+7 999 123") << QStringLiteral("'+7 999 123");
    QTest::newRow("minus") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::newRow("inside is harmless") << QStringLiteral("a=b") << QStringLiteral("a=b");
    QTest::newRow("plain") << QStringLiteral("Брат") << QStringLiteral("Брат");
    QTest::newRow("empty") << QString() << QString();
}

// Runs once for each row of formulaCells_data, first on neutralised alone, then through both
// renderers to show that they apply it.
void TestExport::formulaCells()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(catalogueexport::neutralised(text), shown);

    // Every text column of the CSV and of the page.
    catalogueexport::Row row;
    // The same text goes into all six text columns, while the loan's start, the ISO dates and the
    // overdue flag keep their defaults. That is where the empty cells and the "нет" of the
    // expected line come from.
    row.disk = row.type = row.owner = row.debtor = row.until = row.information = text;
    const QString csv = QString::fromUtf8(catalogueexport::toCsv({row}));
    // Section 1 is the line after the header. This holds as long as no text in the data has a
    // CRLF, which would split the row.
    const QString csvLine = csv.section(QStringLiteral("\r\n"), 1, 1);
    const bool quoted = shown.contains(u'"') || shown.contains(u',');
    // The apostrophe is added before the CSV quoting, so it stands inside the quotes. The doubling
    // is done on a copy because replace works in place and shown is needed unchanged for the page
    // below.
    const QString csvCell = quoted ? u'"' + QString(shown).replace(u'"', QStringLiteral("\"\"")) + u'"' : shown;
    QCOMPARE(csvLine, QStringList({csvCell, csvCell, csvCell, csvCell, QString(), QString(), csvCell, QString(),
                                   QStringLiteral("нет"), csvCell})
                          .join(u','));
    const QString page = QString::fromUtf8(catalogueexport::toHtml({row}, kToday, kDates));
    const QString htmlCell = QStringLiteral("<td>") + shown.toHtmlEscaped() + QStringLiteral("</td>");
    // Six cells hold the text. When it is empty, the start date and the two ISO dates look the
    // same as well, which makes 6 + 3 = 9 of the ten columns; the tenth holds the overdue mark.
    QCOMPARE(page.count(htmlCell), text.isEmpty() ? 9 : 6); // all but the dates and the overdue mark
}

void TestExport::reportsNeverOverwrite()
{
    QTemporaryDir out;
    // One fixed moment for all calls makes them compete for the same file name.
    const QDateTime when(QDate(2026, 12, 21), QTime(18, 5, 9));
    QString error;
    QStringList pages;
    for (int i = 0; i < 3; ++i)
        pages << catalogueexport::writeReport(out.path(), QStringLiteral("catalogue"), when,
                                              QByteArray::number(i) + ",csv", QByteArray::number(i) + " page", &error);
    // The value returned is the path of the page, not of the CSV. The first report has no number
    // and the second starts at -2.
    QCOMPARE(pages, (QStringList{out.filePath(QStringLiteral("catalogue_2026-12-21_18-05-09.html")),
                                 out.filePath(QStringLiteral("catalogue_2026-12-21_18-05-09-2.html")),
                                 out.filePath(QStringLiteral("catalogue_2026-12-21_18-05-09-3.html"))}));
    for (int i = 0; i < 3; ++i) {
        // Follows the same numbering: i = 0 gives the bare stem, i = 1 gives "-2" and i = 2 gives
        // "-3". The distinct contents show that each pair kept its own text.
        const QString stem = out.filePath(QStringLiteral("catalogue_2026-12-21_18-05-09")) + (i ? QStringLiteral("-%1").arg(i + 1) : QString());
        QFile csv(stem + QStringLiteral(".csv")), html(stem + QStringLiteral(".html"));
        QVERIFY(csv.open(QIODevice::ReadOnly) && html.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(), QByteArray::number(i) + ",csv");
        QCOMPARE(html.readAll(), QByteArray::number(i) + " page");
    }

    // A page of that name left alone, without its CSV: the name is taken as a whole.
    QTemporaryDir other;
    QFile stale(other.filePath(QStringLiteral("disk_2026-12-21_18-05-09.html")));
    QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("mine") == 4);
    // Closed so that the four bytes are on disk before writeReport looks at the folder, and so
    // that the file can be opened again for reading below.
    stale.close();
    QCOMPARE(catalogueexport::writeReport(other.path(), QStringLiteral("disk"), when, "c", "h", &error),
             other.filePath(QStringLiteral("disk_2026-12-21_18-05-09-2.html")));
    // "-" sorts before ".", so the numbered pair precedes the older page. The full listing also
    // shows that no CSV was left under the bare name.
    QCOMPARE(QDir(other.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("disk_2026-12-21_18-05-09-2.csv"), QStringLiteral("disk_2026-12-21_18-05-09-2.html"),
                          QStringLiteral("disk_2026-12-21_18-05-09.html")}));
    QVERIFY(stale.open(QIODevice::ReadOnly));
    QCOMPARE(stale.readAll(), QByteArray("mine"));
}

void TestExport::reportThatCannotBeWrittenLeavesNothing()
{
    QTemporaryDir out;
    QString error;
    // A folder that is not there: the reason names it, and nothing is made.
    const QString missing = out.filePath(QStringLiteral("gone"));
    // Failure is told by an empty path, with the reason in error. The folder must not be created
    // to make the write succeed.
    QCOMPARE(catalogueexport::writeReport(missing, QStringLiteral("catalogue"), QDateTime(QDate(2026, 12, 21), QTime(1, 2, 3)),
                                          "c", "h", &error),
             QString());
    QVERIFY(error.contains(missing));
    QVERIFY(!QFileInfo::exists(missing));
}

// No widgets are used, so a core application without a display is enough. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"

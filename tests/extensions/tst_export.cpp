#include "Catalogue.h"
#include "CatalogueExport.h"
#include "Fixture.h"
#include "ShortDate.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

namespace {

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
    fx.writeLines(QStringLiteral("Disks/Queen, Live.dat"),
                  {QStringLiteral("Чужой"), QStringLiteral("Пётр"), QStringLiteral("CD")});
    fx.writeLines(QStringLiteral("Disks/Queen, Live.ext"), {QStringLiteral("Концерт, 1986"), QStringLiteral("\"лучший\" <b>")});
    fx.writeLines(QStringLiteral("Disks/linux \"debian\" 12.DAT"),
                  {QStringLiteral("CD"), QStringLiteral("02.12.2026"), QStringLiteral("Иван"), QStringLiteral("Бессрочно")});
    fx.writeLines(QStringLiteral("Disks/Фото 2003.dat"),
                  {QStringLiteral("DVD"), QStringLiteral("01.11.2026"), QStringLiteral("Анна"), QStringLiteral("01.12.2026"),
                   QStringLiteral("05.12.2026"), QString(), QString(), QStringLiteral("10.12.2026"), QStringLiteral("Олег"),
                   QStringLiteral("22.12.2026")});
}

const char kCsv[] =
    "Диск,Тип,Хозяин,Должник,Отдан,До,Просрочен,Информация\r\n"
    "Брат (фильм),DVD,,Анна,01.12.2026,21.12.2026,да,\r\n"
    "\"Queen, Live\",CD,Пётр,,,,нет,\"Концерт, 1986\r\n\"\"лучший\"\" <b>\"\r\n"
    "\"Linux \"\"Debian\"\" 12\",CD,,Иван,02.12.2026,Бессрочно,нет,\r\n"
    "Фото 2003,DVD,,Олег,10.12.2026,22.12.2026,нет,\r\n"
    "Пропавший,,,,,,нет,\r\n";

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvByteForByte();
    void oneDisk();
    void html();
    void programWritesReportAndLeavesCatalogueAlone();
};

void TestExport::csvByteForByte()
{
    Fixture fx;
    writeCatalogue(fx);
    const QList<catalogueexport::Row> rows = catalogueexport::collect(Catalogue(fx.root(), kDates), kToday);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(catalogueexport::toCsv(rows), QByteArray(kCsv));
}

void TestExport::oneDisk()
{
    Fixture fx;
    writeCatalogue(fx);
    const Catalogue catalogue(fx.root(), kDates);
    const QList<catalogueexport::Row> rows = catalogueexport::collect(catalogue, kToday, QStringLiteral("фото 2003"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().disk, QStringLiteral("Фото 2003"));
    QCOMPARE(rows.first().debtor, QStringLiteral("Олег"));
    QVERIFY(catalogueexport::collect(catalogue, kToday, QStringLiteral("Нет такого")).isEmpty());
}

void TestExport::html()
{
    Fixture fx;
    writeCatalogue(fx);
    const QString page = QString::fromUtf8(
        catalogueexport::toHtml(catalogueexport::collect(Catalogue(fx.root(), kDates), kToday), kToday, kDates));
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Nothing from outside the page.
    QVERIFY(!page.contains(QStringLiteral("src=")));
    QVERIFY(!page.contains(QStringLiteral("href=")));
    // Exactly one loan is overdue, and its row is marked.
    QCOMPARE(page.count(QStringLiteral("<tr class=\"overdue\">")), 1);
    QVERIFY(page.contains(QStringLiteral("<tr class=\"overdue\"><td>Брат (фильм)</td>")));
    QVERIFY(page.contains(QStringLiteral("Просрочено: 1.")));
    // Text is escaped, lines kept apart.
    QVERIFY(page.contains(QStringLiteral("Концерт, 1986<br>&quot;лучший&quot; &lt;b&gt;")));
    QVERIFY(page.contains(QStringLiteral("<td>Linux &quot;Debian&quot; 12</td>")));
    QVERIFY(!page.contains(QStringLiteral("<b>")));
    // Dates sort as dates.
    QVERIFY(page.contains(QStringLiteral("<td data-key=\"2026-12-22\">22.12.2026</td>")));
    QVERIFY(page.contains(QStringLiteral("addEventListener('click'")));
}

void TestExport::programWritesReportAndLeavesCatalogueAlone()
{
    Fixture fx;
    writeCatalogue(fx);
    QMap<QString, QByteArray> before;
    for (QDirIterator it(fx.root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        before.insert(f, fx.bytes(QDir(fx.root()).relativeFilePath(f)));
    }
    QTemporaryDir out;
    QProcess p;
    p.setWorkingDirectory(fx.root());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_TIME"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    // As the program starts it: its own arguments, then name, type and debtor.
    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--all"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QStringLiteral("$(x)"), QStringLiteral("DVD"), QString()});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QFile csvFile(out.filePath(QStringLiteral("catalogue.csv")));
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csv = csvFile.readAll();
    QVERIFY(csv.startsWith("Диск,Тип,Хозяин"));
    QCOMPARE(csv.count("\r\n"), QByteArray(kCsv).count("\r\n"));
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("catalogue.html"))));

    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--disk"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QStringLiteral("Брат (фильм)"), QStringLiteral("DVD"),
                                             QStringLiteral("Анна")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QFile disk(out.filePath(QStringLiteral("disk.csv")));
    QVERIFY(disk.open(QIODevice::ReadOnly));
    QCOMPARE(disk.readAll().count("\r\n"), 2);

    // No disk chosen: nothing written, a reason on the error stream.
    p.start(QStringLiteral(EXPORT_PROGRAM), {QStringLiteral("--disk"), QStringLiteral("--no-open"), QStringLiteral("--output"),
                                             out.path(), QString(), QString(), QString()});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("no disk"));

    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(fx.bytes(QDir(fx.root()).relativeFilePath(it.key())), it.value());
    QDirIterator after(fx.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (after.hasNext()) {
        after.next();
        ++count;
    }
    QCOMPARE(count, before.size() + 1); // the files and the Disks folder, nothing new
}

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"

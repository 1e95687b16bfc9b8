// A start folder whose Options.dat names the catalogue with RootDir: the whole program works on
// that catalogue from its first refresh to its close save, and the start folder gets nothing.
#include "app/Program.h"
#include "base/CatalogueFolder.h"
#include "base/FolderLock.h"
#include "base/Settings.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/ServicesKit.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Hidden and system entries are listed too, so a stray dot file such as a lock shows up in the
// comparisons. Sorting by name makes two listings of an unchanged folder equal. Subfolders are
// named but not entered, and a path that is no folder gives an empty list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The program's start as main() runs it, on the start folder given.
struct Run : FolderServices {
    // The folder is handed to the base first and also kept here, because show() needs it again for
    // the options folder.
    explicit Run(const QString &start) : FolderServices(start), start(start) {}
    ~Run()
    {
        // The program goes first, while the services it was built on still exist and the working
        // directory is still the one it ran in. Only then is the directory from before the run
        // restored, so the next test does not start inside this one's catalogue.
        program.reset();
        QDir::setCurrent(before);
    }

    // Has to come before show(): it settles which folder the catalogue is, and on false the tests
    // build no Program.
    bool open() { return openCatalogueFolder(services); }
    void show()
    {
        // The Disks folder is made before the Program exists, and the outcome goes through
        // reportWrite, so a failure there would reach the services instead of being dropped.
        services.reportWrite(catalogue.ensureDisksFolder());
        program = std::make_unique<Program>(services);
        // The startup setup is filled in before the window is shown. The argument list is emptied
        // so that nothing from the test's own command line counts as a start argument.
        program->startupSetup.arguments = {};
        program->startupSetup.programMedia = false;
        program->startupSetup.splash.fallbackClose = 0;
        program->startupSetup.runOutMs = 0;
        // The options folder stays the start folder even when open() has moved the catalogue
        // elsewhere.
        program->startupSetup.optionsFolder = start;
        program->mainWindow->show();
    }

    QString start;
    // Taken while the Run is being built, so before open() can change the working directory.
    QString before = QDir::currentPath();
    std::unique_ptr<Program> program;
};

// A catalogue as a user keeps it: two disks, one lent, the chooser lists and settings of its own.
void writeCatalogue(const QString &folder)
{
    // QFile creates no folders, so Disks must exist before the two disk files are written below.
    QDir().mkpath(folder + u"/Disks"_s);
    const auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder + u'/' + name);
        // A failed check returns from the lambda only: the test is marked as failed, but the
        // remaining files are still written.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    write(u"Base.lst"_s, Fixture::crlf({u"Игра"_s, u"Фильм"_s}));
    write(u"Type.lst"_s, Fixture::crlf({u"CD"_s, u"DVD"_s}));
    write(u"Dolg.lst"_s, Fixture::crlf({u"Анна"_s}));
    write(u"KVH.lst"_s, Fixture::crlf({u"Олег"_s}));
    write(u"Disks/Игра.dat"_s, Fixture::crlf({u"CD"_s}));
    // The lent disk: its third line is the debtor, the same name as in Dolg.lst, and its last line
    // holds a word where a dated loan has a date. The first test expects one debtor from this and
    // no prompt.
    write(u"Disks/Фильм.dat"_s, Fixture::crlf({u"DVD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s}));
    kvcfg::FileValues settings;
    settings.sound = true;
    settings.menuIcons = true;
    settings.transparency = true;
    settings.level = 200;
    settings.speed = 7;
    const kvcfg::ColumnCounts counts = kvcfg::designColumnCounts();
    // Each table stores one width fewer than it has columns: a table counted as 5 columns would
    // get the first 4 design widths.
    for (int t = 0; t < kvcfg::kTableCount; ++t)
        settings.widths[size_t(t)] = kvcfg::designWidths(kvcfg::Table(t)).mid(0, counts[size_t(t)] - 1);
    write(u"KV.cfg"_s, kvcfg::write(settings));
}

QByteArray bytesOf(const QString &path)
{
    // A file that cannot be opened reads as empty, the same as a file with nothing in it.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRootDir : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theNamedCatalogueIsTheOneWorkedOn_data();
    void theNamedCatalogueIsTheOneWorkedOn();
    void aFolderThatCannotBeTheCatalogueIsRefused_data();
    void aFolderThatCannotBeTheCatalogueIsRefused();
    void anEmptyFolderStartsANewCatalogue();
    void theNamedCatalogueKeepsItsOwnDates();
};

void TestRootDir::theNamedCatalogueIsTheOneWorkedOn_data()
{
    QTest::addColumn<bool>("inside"); // the catalogue in a folder of the start folder
    QTest::addColumn<QString>("rootDir");
    // The path is left empty because the temporary folder is not known yet; the test puts the
    // catalogue's own path in its place.
    QTest::newRow("absolute path") << false << QString();
    // The folder on disk is Katalog/main, so this row passes only if both the backslash and the
    // letter case are resolved against the start folder.
    QTest::newRow("relative, backslashes, other letter case") << true << u"KATALOG\\Main"_s;
}

void TestRootDir::theNamedCatalogueIsTheOneWorkedOn()
{
    QFETCH(bool, inside);
    QFETCH(QString, rootDir);
    Fixture start(false);
    Fixture elsewhere(false);
    const QString catalogue = inside ? start.path(u"Katalog/main"_s) : elsewhere.path(u"Каталог"_s);
    writeCatalogue(catalogue);
    start.writeLines(u"Options.dat"_s, {u"RootDir="_s + (inside ? rootDir : catalogue)});
    // Taken after Options.dat is written, so the listing holds that file and, in the relative row,
    // the Katalog folder. Anything the run adds beside them breaks the comparison after the close.
    const QStringList startBefore = entriesOf(start.root());
    const QByteArray baseBefore = bytesOf(catalogue + u"/Base.lst"_s);
    const QByteArray settingsBefore = bytesOf(catalogue + u"/KV.cfg"_s);

    // Declared after both fixtures, so it is destroyed before them: the program is gone and the
    // working directory restored while the fixtures still exist.
    Run run(start.root());
    QVERIFY(run.open());
    run.show();

    // Its list, its settings and its choosers, from the first refresh on.
    MainWindow &main = *run.program->mainWindow;
    QCOMPARE(main.listedDisks(), (QStringList{u"Игра"_s, u"Фильм"_s}));
    QCOMPARE(run.session.baseList(), (QStringList{u"Игра"_s, u"Фильм"_s}));
    QCOMPARE(main.debtorCountText(), u"1"_s);
    QVERIFY(run.program->settings.sound());
    QCOMPARE(run.program->settings.speed(), 7);
    QCOMPARE(run.session.types(), (QStringList{u"CD"_s, u"DVD"_s}));
    QCOMPARE(run.session.owners(), (QStringList{u"Олег"_s}));
    QCOMPARE(run.session.debtors(), (QStringList{u"Анна"_s}));
    QVERIFY(run.prompts.shown.isEmpty());

    main.close();
    // Closing has to go through without a question, since the saved files are read next.
    QVERIFY(!main.isVisible());
    QCOMPARE(bytesOf(catalogue + u"/Base.lst"_s), baseBefore);
    const kvcfg::ColumnCounts counts = kvcfg::designColumnCounts();
    // The settings are compared as parsed values, not as bytes, so the close save may write the
    // file anew as long as these values survive.
    const kvcfg::FileValues saved = kvcfg::parse(bytesOf(catalogue + u"/KV.cfg"_s), counts);
    const kvcfg::FileValues expected = kvcfg::parse(settingsBefore, counts);
    QCOMPARE(saved.sound, expected.sound);
    QCOMPARE(saved.transparency, expected.transparency);
    QCOMPARE(saved.menuIcons, expected.menuIcons);
    QCOMPARE(saved.level, expected.level);
    QCOMPARE(saved.speed, expected.speed);
    QCOMPARE(bytesOf(catalogue + u"/Disks/Фильм.dat"_s),
             Fixture::crlf({u"DVD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s}));
    QCOMPARE(entriesOf(start.root()), startBefore);
    QVERIFY(run.prompts.shown.isEmpty());
    // The run stood in the catalogue and held it, not the start folder.
    QCOMPARE(run.catalogue.root(), QDir::cleanPath(catalogue));
    // The expected path has the spelling on disk, so in the relative row the lock must name
    // Katalog/main and not the KATALOG\Main of Options.dat.
    QCOMPARE(run.catalogue.folderLock().folder(), QDir::cleanPath(catalogue));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which the working directory reports resolved.
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(catalogue).canonicalFilePath());
}

void TestRootDir::aFolderThatCannotBeTheCatalogueIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("a file, not a folder") << u"file"_s;
    QTest::newRow("a folder of other things") << u"other"_s;
    QTest::newRow("held by another copy") << u"held"_s;
}

void TestRootDir::aFolderThatCannotBeTheCatalogueIsRefused()
{
    QFETCH(QString, kind);
    Fixture start(false);
    Fixture elsewhere(false);
    QString target = elsewhere.path(u"Каталог"_s);
    QString expected;
    // Declared outside the branches so that in the "held" row the lock lasts through run.open() to
    // the end of the test.
    FolderLock another;
    if (kind == u"missing"_s) {
        expected = cataloguefolder::unreachableMessage(target);
    } else if (kind == u"file"_s) {
        elsewhere.writeLines(u"Каталог"_s, {u"не папка"_s});
        expected = cataloguefolder::unreachableMessage(target);
    } else if (kind == u"other"_s) {
        // Like "/" or a home folder: things of the user's, no catalogue.
        QVERIFY(QDir().mkpath(target + u"/Документы"_s));
        elsewhere.writeLines(u"Каталог/заметки.txt"_s, {u"список дел"_s});
        // Worked out before the run, while the folder is as the user left it.
        expected = cataloguefolder::refusedMessage(target, cataloguefolder::refusal(target));
        // The expected text comes from the program's own functions, so this pins the reason: the
        // folder is refused for not being empty.
        QVERIFY(expected.contains(u"не пуста"_s));
    } else {
        writeCatalogue(target);
        QCOMPARE(another.take(target), FolderLock::Outcome::Taken);
        expected = FolderLock::heldMessage(target);
    }
    start.writeLines(u"Options.dat"_s, {u"RootDir="_s + target});
    const QStringList startBefore = entriesOf(start.root());
    // Empty for a missing folder and for a file. In the "held" row the lock is already taken, so
    // its file belongs to the listing that must stay the same.
    const QStringList targetBefore = entriesOf(target);

    Run run(start.root());
    QVERIFY(!run.open());
    // Comparing the whole list also proves that a single box was shown, with no second question
    // after it.
    QCOMPARE(run.prompts.shown,
             (QList<Prompt>{{PromptIcon::Warning, u"Kelvaro"_s, expected, PromptButtons::Ok}}));
    QVERIFY(run.prompts.shown.at(0).text.contains(QDir::toNativeSeparators(target)));
    QCOMPARE(entriesOf(start.root()), startBefore);
    QCOMPARE(entriesOf(target), targetBefore);
    // An empty folder name means no lock is held: a refused start must not keep one, on the start
    // folder either.
    QCOMPARE(run.catalogue.folderLock().folder(), QString());
}

// The counterpart of the "other things" refusal: a folder with nothing in it is accepted without a
// prompt.
void TestRootDir::anEmptyFolderStartsANewCatalogue()
{
    Fixture start(false);
    Fixture elsewhere(false);
    const QString target = elsewhere.path(u"Новый"_s);
    QVERIFY(QDir().mkpath(target));
    start.writeLines(u"Options.dat"_s, {u"RootDir="_s + target});

    Run run(start.root());
    QVERIFY(run.open());
    run.show();
    run.program->mainWindow->close();
    QVERIFY(run.prompts.shown.isEmpty());
    QCOMPARE(entriesOf(start.root()), QStringList{u"Options.dat"_s});
    // Listed after the close, so files made at the start and files made by the close save both
    // count.
    const QStringList made = entriesOf(target);
    QVERIFY2(made.contains(u"Base.lst"_s) && made.contains(u"Disks"_s), qPrintable(made.join(u' ')));
}


// The named folder's records are read and written in the dates its own Options.dat names, from
// the first refresh on.
void TestRootDir::theNamedCatalogueKeepsItsOwnDates()
{
    Fixture start(false);
    // The two Options.dat files have separate jobs here: the outer one names the folder, the inner
    // one sets the date format. The outer one has no DateFormat, so the format checked below can
    // come only from the inner one.
    start.writeBytes(u"Options.dat"_s, "RootDir=moved\r\n");
    start.writeBytes(u"moved/Options.dat"_s, "DateFormat=yyyy-MM-dd\r\n");
    start.writeLines(u"moved/Base.lst"_s, {u"Альбом"_s});
    start.writeLines(u"moved/Disks/Альбом.dat"_s, {u"CD"_s, u"2026-12-01"_s, u"Анна"_s, u"2026-12-20"_s});
    kvcfg::FileValues settings;
    // Turns on the check that leads to the reminder expected at the end.
    settings.overdueCheck = true;
    start.writeBytes(u"moved/KV.cfg"_s, kvcfg::write(settings));

    Run run(start.root());
    QVERIFY(run.open());
    QCOMPARE(run.catalogue.root(), start.path(u"moved"_s));
    QCOMPARE(run.catalogue.dates().format(), u"yyyy-MM-dd"_s);
    run.show();
    // The label shows the day after the loan's last date, 2026-12-20, so the loan is one day
    // overdue. The reminder below appears only if that date was read as yyyy-MM-dd.
    QCOMPARE(run.program->mainWindow->findChild<QLabel *>(u"Label14"_s)->text(), u"2026-12-21"_s);
    QCOMPARE(run.prompts.texts(), QStringList{u"Анна должен вернуть диск Альбом"_s});
}

QTEST_MAIN(TestRootDir)
#include "tst_rootdir.moc"

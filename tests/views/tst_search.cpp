// The search: candidates and rows of each mode as plain functions, then the window: modes,
// the message for no match, the progress bar, the popup menu, and searches that meet a
// second press, a closed window or a destroyed one.
#include "base/Catalogue.h"
#include "base/Search.h"
#include "stringlib/ShortString.h"
#include "tests/support/ProgramHarness.h"
#include "views/SearchWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;
using search::Mode;
using Rows = QList<QStringList>;

// Runs the search in two ways against a catalogue of small text files written for the test. The
// first tests call search::run or search::progressMaximum directly and watch the hooks: query
// supplies the text, found receives a row, step lets events through, progress gets a position. The
// later ones start the program through ProgramHarness and drive the search window by its widget
// names, reading back its grid, sounds and prompts. A search runs inside the button's click(), so
// whatever must happen in the middle of it is queued before the click.
Q_DECLARE_METATYPE(search::Mode)

namespace {

// The order matters: expected rows follow it in the name, type and information searches. "Чужая
// игра" holds "игра", so a query for Игра finds two disks.
const QStringList kBase{u"Альбом"_s, u"Игра"_s, u"Чужая игра"_s, u"Фильм"_s, u"Энциклопедия"_s};

// Today is 21.12.2026. Фильм is overdue, so every refresh plays one DiskAlert.
void writeCatalogue(const Fixture &f)
{
    // Base.lst decides which disks exist and in what order; the record and information files under
    // Disks are found by the disk's name, so a name changed here must change there too.
    f.writeLines(u"Base.lst"_s, kBase);
    f.writeLines(u"Type.lst"_s, {u"CD"_s, u"DVD"_s, u"DVD-R"_s});
    f.writeLines(u"Dolg.lst"_s, {u"Иванов"_s, u"Петров"_s, u"Анна"_s});
    // A disk of one's own has its type on the first line, then the date it was lent, the debtor
    // and the term. A record that stops after the type, as for Игра, is a disk with no debtor.
    f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"Бессрочно"_s});
    f.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s});
    f.writeLines(u"Disks/Чужая игра.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD-R"_s, u""_s, u""_s, u""_s,
                                            u"10.12.2026"_s, u"Петров"_s, u"Бессрочно"_s});
    f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.11.2026"_s, u"Анна"_s, u"01.12.2026"_s});
    // Another's disk that was never lent on: the record ends after the three empty lines, and its
    // row has an empty debtor.
    f.writeLines(u"Disks/Энциклопедия.dat"_s, {u"Чужой"_s, u"Библиотека"_s, u"CD"_s, u""_s, u""_s, u""_s});
    // Two of the three lines hold "песни", so an information search for it gives two rows for this
    // one disk.
    f.writeLines(u"Disks/Альбом.ext"_s, {u"Треки"_s, u"Лучшие песни"_s, u"Бонус: песни"_s});
    f.writeLines(u"Disks/Чужая игра.ext"_s, {u"Песни из игры"_s});
    f.writeLines(u"Disks/Фильм.ext"_s, {u"Режиссёр"_s});
}

// Keeps the harness and not the window: w() reads the program's pointer anew at each call. Once
// that pointer is null, as in the test that destroys the window, none of the helpers may be
// called.
struct Window {
    ProgramHarness &h;
    SearchWindow *w() const { return h.program->searchWindow; }
    // Never returns null, so callers use the result without a check. A missing widget ends the
    // whole test program through qFatal, because QVERIFY returns without a value and can't stand
    // in a function that returns a pointer.
    template <typename T> T *child(const QString &name) const
    {
        T *c = w()->findChild<T *>(name);
        if (!c)
            qFatal("no child %s", qPrintable(name));
        return c;
    }
    QComboBox *query() const { return child<QComboBox>(u"ComboBox1"_s); }
    QTableView *grid() const { return child<QTableView>(u"StringGrid1"_s); }
    QProgressBar *bar() const { return child<QProgressBar>(u"ProgressBar1"_s); }
    // The buttons count from 1: name, type, debtor, information.
    void choose(int radio) const { child<QRadioButton>(u"RadioButton%1"_s.arg(radio))->click(); }
    // Returns when the search has ended or was stopped, since the search runs within click(). Text
    // set here can still be replaced during the search by a call queued beforehand.
    void find(const QString &text) const
    {
        query()->setEditText(text);
        child<QPushButton>(u"Button1"_s)->click();
    }
    // Reads the model and not the painted cells, so it works whether or not the window is visible.
    // The number of cells follows the columns: three, or four after an information search.
    Rows rows() const
    {
        Rows out;
        QAbstractItemModel *m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells;
        }
        return out;
    }
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            out << grid()->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Triggers the action without opening the menu. If the action is missing, QVERIFY2 leaves just
    // this helper: the test is marked as failed, but its next lines still run.
    void popup(const char *name) const
    {
        auto *a = w()->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(a, name);
        a->trigger();
    }
};

// Runs f once the search lets events through for the first time.
template <typename F> void duringTheSearch(QObject *context, F f)
{
    // The call is posted as an event to context, so it waits until events are next processed,
    // which after find() is inside the search. It must be queued before find() is called. Qt drops
    // it if context is destroyed first.
    QMetaObject::invokeMethod(context, f, Qt::QueuedConnection);
}

// Numbers are padded to two digits: names(20) gives "Диск 00" to "Диск 19". The padding decides
// what a containment search finds: "Диск 1" is in the ten names 10 to 19, but not in "Диск 01".
QStringList names(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << u"Диск %1"_s.arg(i, 2, 10, QChar(u'0'));
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once for each
// row of the _data slot of the same name. The class has no fields: a test that needs files or the
// program makes its own Fixture or ProgramHarness, so no test relies on what another left behind.
class TestSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // From here to the name search the tests need no window: they call the functions of search
    // directly.
    void rowsOfEachMode_data();
    void rowsOfEachMode();
    void queryAndCandidateAreCutAt255_data();
    void queryAndCandidateAreCutAt255();
    void progressMaximum_data();
    void progressMaximum();
    void manyCandidatesAsReadOneByOne_data();
    void manyCandidatesAsReadOneByOne();
    void typeSearchReadsARecordChangedDuringIt();
    void nameSearchReadsMatchesAsTheyAreWhenReached_data();
    void nameSearchReadsMatchesAsTheyAreWhenReached();

    // From here on each test starts the program with its own harness and works through the window.
    void modesSetCaptionAndList();
    void unreadableListKeepsTheOldOne();
    void noModeRefreshesAndFindsNothing();
    void filteredOutDiskFoundByDebtorOnly();
    void informationSearchAddsAColumnAndSelects();
    void queryIsReadForEveryCandidate();
    void enterStartsOneSearch();
    void typedQueryIsNotCompleted_data();
    void typedQueryIsNotCompleted();
    void progressBarShowsAboveFifteen_data();
    void progressBarShowsAboveFifteen();
    void secondSearchWaitsForTheFirst();
    void closingStopsTheSearch();
    void destroyingTheWindowStopsTheSearch();
    void closeKeepsTheRows();
    void popupActsOnTheRow();
    void listKeysFollowTheList();
};

// An expected row is disk, type, debtor and, in the information search, the matching line. The
// data is tied to writeCatalogue: changing a record there changes the rows here.
void TestSearch::rowsOfEachMode_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("query");
    QTest::addColumn<Rows>("expected");

    QTest::newRow("name, other letter case")
        << Mode::Name << u"альБОМ"_s << Rows{{u"Альбом"_s, u"CD"_s, u"Иванов"_s}};
    QTest::newRow("name of a disk never lent") << Mode::Name << u"Энциклопедия"_s
                                               << Rows{{u"Энциклопедия"_s, u"CD"_s, u""_s}};
    // The library's test is containment: both names holding "игра" match.
    QTest::newRow("name, two matches")
        << Mode::Name << u"ИГРА"_s
        << Rows{{u"Игра"_s, u"DVD"_s, u""_s}, {u"Чужая игра"_s, u"DVD-R"_s, u"Петров"_s}};
    QTest::newRow("name, no match") << Mode::Name << u"Кино"_s << Rows{};
    // Containment goes one way, the query within the type: "dvd-r" is not in "DVD", so Игра and
    // Фильм stay out, while the query "DVD" in the next case finds all three.
    QTest::newRow("type of another's disk is line 3")
        << Mode::Type << u"dvd-r"_s << Rows{{u"Чужая игра"_s, u"DVD-R"_s, u"Петров"_s}};
    QTest::newRow("type, list order")
        << Mode::Type << u"DVD"_s
        << Rows{{u"Игра"_s, u"DVD"_s, u""_s}, {u"Чужая игра"_s, u"DVD-R"_s, u"Петров"_s},
                {u"Фильм"_s, u"DVD"_s, u"Анна"_s}};
    QTest::newRow("type is not the owner") << Mode::Type << u"Олег"_s << Rows{};
    QTest::newRow("type is not the marker") << Mode::Type << u"Чужой"_s << Rows{};
    QTest::newRow("debtor") << Mode::Debtor << u"анна"_s << Rows{{u"Фильм"_s, u"DVD"_s, u"Анна"_s}};
    // The empty query is contained in any text, so each row of the debtor table is found. Игра and
    // Энциклопедия have no debtor and so no row in that table: three rows, not five.
    QTest::newRow("every debtor, table order")
        << Mode::Debtor << u""_s
        << Rows{{u"Альбом"_s, u"CD"_s, u"Иванов"_s}, {u"Чужая игра"_s, u"DVD-R"_s, u"Петров"_s},
                {u"Фильм"_s, u"DVD"_s, u"Анна"_s}};
    QTest::newRow("information, two lines of one disk")
        << Mode::Information << u"ПЕСНИ"_s
        << Rows{{u"Альбом"_s, u"CD"_s, u"Иванов"_s, u"Лучшие песни"_s},
                {u"Альбом"_s, u"CD"_s, u"Иванов"_s, u"Бонус: песни"_s},
                {u"Чужая игра"_s, u"DVD-R"_s, u"Петров"_s, u"Песни из игры"_s}};
    // An empty query would match everything in another mode; without a mode nothing is compared,
    // so the result is still empty.
    QTest::newRow("no mode") << Mode::None << u""_s << Rows{};
}

void TestSearch::rowsOfEachMode()
{
    QFETCH(Mode, mode);
    QFETCH(QString, query);
    QFETCH(Rows, expected);
    Fixture f;
    writeCatalogue(f);
    Catalogue catalogue(f.root());
    // With the list's upper-cased names and without them, the same rows.
    const search::Candidates plain{kBase, kBase.size(), scanBase(catalogue, kBase).debtors, {}};
    search::Candidates folded = plain;
    // The folded names must be made from the same list as listed, otherwise a name would be
    // compared by another disk's key.
    folded.listedKeys = lexfold::FoldedList(kBase);
    // The cast gives both pointers one type. plain is const and folded is not, and the braces of a
    // range-for accept just a single element type.
    for (const search::Candidates *c : {&plain, const_cast<const search::Candidates *>(&folded)}) {
        Rows rows;
        int steps = 0;
        search::Hooks hooks;
        hooks.query = [&] { return query; };
        // cells(true) adds the line that matched as a fourth text, which the information rows of
        // the data expect.
        hooks.found = [&](const search::ResultRow &r) { rows << r.cells(mode == Mode::Information); };
        // Returning true lets the search go on to the next candidate.
        hooks.step = [&] { ++steps; return true; };
        const search::Outcome out = search::run(catalogue, mode, *c, hooks);
        QCOMPARE(rows, expected);
        QCOMPARE(out.found, int(expected.size()));
        // Events go through once per candidate, except in the information search.
        const int candidates = mode == Mode::Debtor ? 3 : mode == Mode::None || mode == Mode::Information ? 0 : 5;
        // Five names in the name and type searches, three rows of the debtor table in the debtor
        // search, and none without a mode or in the information search.
        QCOMPARE(steps, candidates);
        // The information search alone reports the disk of its last match, and an empty string if
        // there was none. The window test of that mode expects this disk to become the current
        // one.
        QCOMPARE(out.lastMatchedDisk, mode == Mode::Information && !expected.isEmpty() ? expected.last().first()
                                                                                      : QString());
    }
}

void TestSearch::queryAndCandidateAreCutAt255_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("found");
    // Exactly as long as the limit, so whatever is appended to it falls away in the cut.
    const QString x255(255, u'x');
    // After the cut both are the same 255 letters x, so they match although the full texts differ.
    QTest::newRow("both cut, tails differ") << x255 + u"хвост"_s << x255 + u"другой"_s << true;
    // The line keeps 254 Latin x and then the first letter of хвост, a Cyrillic letter that merely
    // looks alike. The query is 255 Latin x, so there is no match.
    QTest::newRow("query cut, line shorter") << x255 + u"хвост"_s << QString(254, u'x') + u"хвост"_s << false;
    // The searched word starts at the 256th character of the line, the first one that is cut away.
    QTest::newRow("line cut before the query") << u"конец"_s << x255 + u"конец"_s << false;
    // 250 + 5 = 255: the word ends on the last character that is kept, so it is still found.
    QTest::newRow("within 255") << u"конец"_s << QString(250, u'x') + u"конец"_s << true;
}

void TestSearch::queryAndCandidateAreCutAt255()
{
    QFETCH(QString, query);
    QFETCH(QString, line);
    QFETCH(bool, found);
    Fixture f;
    f.writeLines(u"Disks/Длинный.dat"_s, {u"CD"_s});
    f.writeLines(u"Disks/Длинный.ext"_s, {line});
    Catalogue catalogue(f.root());
    search::Hooks hooks;
    hooks.query = [&] { return query; };
    // One listed disk, no debtors and no upper-cased names. The query hook is the only one set:
    // found, step and progress may stay empty, and the matches are still counted in the outcome.
    const search::Outcome out =
        search::run(catalogue, Mode::Information, {{u"Длинный"_s}, 1, {}, {}}, hooks);
    QCOMPARE(out.found, found ? 1 : 0);
}

// More disks than one read-ahead block, read by several threads: the rows, their order and
// the progress positions are those of reading one disk after the other.
void TestSearch::manyCandidatesAsReadOneByOne_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("query");
    QTest::newRow("type") << Mode::Type << u"dvd"_s;
    QTest::newRow("information") << Mode::Information << u"песня 7"_s;
}

void TestSearch::manyCandidatesAsReadOneByOne()
{
    QFETCH(Mode, mode);
    QFETCH(QString, query);
    Fixture f;
    QStringList names;
    // The remainders mix the kinds of disk. Disk 4 has no files at all; disk 5 is another's DVD-R
    // lent to Петров and has information lines, as 5 % 4 is 1; disk 3 is a plain CD. Neighbours
    // thus differ, and a row built from the wrong record shows up.
    for (int i = 0; i < 9000; ++i) {
        const QString name = u"Диск %1"_s.arg(i);
        names << name;
        if (i % 9 == 4)
            continue; // no record, no information
        if (i % 5 == 0)
            f.writeLines(u"Disks/"_s + name + u".dat"_s,
                         {u"Чужой"_s, u"Олег"_s, i % 2 ? u"DVD-R"_s : u"CD"_s, QString(), QString(), QString(),
                          u"01.12.2026"_s, u"Петров"_s, u"Бессрочно"_s});
        else
            f.writeLines(u"Disks/"_s + name + u".dat"_s, {i % 3 ? u"DVD"_s : u"CD"_s});
        // The query "песня 7" also matches inside longer numbers. Disk 77 gets "Песня 77" and "Ещё
        // песня 7", so it gives two rows, which must come out in the order of its lines.
        if (i % 4 == 1)
            f.writeLines(u"Disks/"_s + name + u".ext"_s,
                         {u"Песня %1"_s.arg(i % 100), u"Ещё песня %1"_s.arg(i % 70), u"Конец"_s});
    }
    Catalogue catalogue(f.root());

    // The yardstick: the same disks read in a plain loop, with the same match function, and
    // collected in list order.
    Rows expected;
    QList<int> expectedProgress;
    // Lives to the end of the function, so it spans both the loop below and the search itself. The
    // search has to be called as search::run, because this variable hides the bare name.
    const PathResolver::ReadRun run;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const RecordState state = catalogue.readRecordState(names.at(i));
        if (mode == Mode::Type && lexfold::matches(query, state.type))
            expected << QStringList{names.at(i), state.type, state.current.debtor};
        if (mode == Mode::Information) {
            for (const QString &line : catalogue.readInformationLines(names.at(i))) {
                if (lexfold::matches(query, line))
                    expected << QStringList{names.at(i), state.type, state.current.debtor, line};
            }
        }
        // A position is due for each candidate, matching or not and with or without a file: 0 to
        // 8999.
        expectedProgress << int(i);
    }
    // Two empty lists would compare as equal and prove nothing. This also makes expected.last()
    // valid further down.
    QVERIFY(expected.size() > 100);

    Rows rows;
    QList<int> progress;
    search::Hooks hooks;
    hooks.query = [&] { return query; };
    hooks.found = [&](const search::ResultRow &r) { rows << r.cells(mode == Mode::Information); };
    hooks.progress = [&](int position) { progress << position; };
    const search::Outcome out = search::run(catalogue, mode, {names, names.size(), {}, {}}, hooks);
    QCOMPARE(rows, expected);
    QCOMPARE(out.found, int(expected.size()));
    QCOMPARE(progress, expectedProgress);
    QCOMPARE(out.lastMatchedDisk, mode == Mode::Information ? expected.last().first() : QString());
}

// The type search reads records ahead of the candidate it matches; a record that a command
// run from the events of the search changes is read as it is when its turn comes.
void TestSearch::typeSearchReadsARecordChangedDuringIt()
{
    Fixture f;
    QStringList names;
    for (int i = 0; i < 6000; ++i) {
        names << u"Диск %1"_s.arg(i);
        f.writeLines(u"Disks/"_s + names.last() + u".dat"_s, {u"CD"_s});
    }
    Catalogue catalogue(f.root());
    // The first candidate that can still be changed, one in the middle, two neighbours and the
    // very last. 0 can't be here, since step first runs after candidate 0. The order must rise,
    // because the expected names are taken from this list as it stands.
    const QList<qsizetype> changed{1, 2500, 4095, 4096, 5999};
    qsizetype candidate = 0;
    QStringList found;
    search::Hooks hooks;
    // No record holds DVD at the start, so a found disk proves that the changed record was read. A
    // record kept from the earlier reading would still say CD and be missed.
    hooks.query = [] { return u"DVD"_s; };
    hooks.found = [&](const search::ResultRow &r) { found << r.disk; };
    hooks.step = [&] {
        // After candidate k the record of candidate k + 1 becomes a DVD.
        if (changed.contains(candidate + 1))
            catalogue.writeRecordLines(names.at(candidate + 1), {u"DVD"_s});
        // Counts after the check, so during step it is the index of the candidate just done. First
        // call: candidate is 0, 1 is in the list, disk 1 is rewritten, and then candidate becomes
        // 1. After the last disk the lookup for 6000 fails, so names.at() is not reached.
        ++candidate;
        return true;
    };
    search::run(catalogue, Mode::Type, {names, names.size(), {}, {}}, hooks);
    QStringList expected;
    for (qsizetype k : changed)
        expected << names.at(k);
    QCOMPARE(found, expected);
}

// The name search reads the records of its matches ahead; a record changed by a command run
// from the search's events, and a match of a query typed meanwhile, are read as they are when
// their candidate's turn comes.
void TestSearch::nameSearchReadsMatchesAsTheyAreWhenReached_data()
{
    QTest::addColumn<bool>("changeRecords");
    QTest::addColumn<bool>("changeQuery");
    QTest::newRow("records change") << true << false;
    QTest::newRow("query changes") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSearch::nameSearchReadsMatchesAsTheyAreWhenReached()
{
    QFETCH(bool, changeRecords);
    QFETCH(bool, changeQuery);
    Fixture f;
    QStringList names;
    for (int i = 0; i < 9000; ++i) {
        // Odd numbers are Альфа and even ones Бета, so exactly half of the names match at any
        // time, and a change of query swaps the halves.
        names << (i % 2 ? u"Альфа %1"_s : u"Бета %1"_s).arg(i);
        f.writeLines(u"Disks/"_s + names.last() + u".dat"_s, {u"CD"_s});
    }
    Catalogue catalogue(f.root());
    // All odd, so these are matches of the first query. When the query changes too, only 1, 3 and
    // 2501 are reached while it still holds, and those three alone appear as DVD.
    const QList<qsizetype> changed{1, 3, 2501, 4095, 4097, 8999};
    const qsizetype queryChangesAfter = 3000;
    QString query = u"альфа"_s;
    qsizetype candidate = 0;
    QStringList found, types;
    search::Hooks hooks;
    hooks.query = [&] { return query; };
    hooks.found = [&](const search::ResultRow &r) {
        found << r.disk;
        types << r.type;
    };
    hooks.step = [&] {
        // After candidate k the record of candidate k + 1 becomes a DVD.
        if (changeRecords && changed.contains(candidate + 1))
            catalogue.writeRecordLines(names.at(candidate + 1), {u"DVD"_s});
        // Candidate 3000 itself is still compared with "альфа" and, being Бета, not found. The new
        // query counts from 3001, so the first match after the change is "Бета 3002".
        if (changeQuery && candidate == queryChangesAfter)
            query = u"бета"_s;
        ++candidate;
        return true;
    };
    search::run(catalogue, Mode::Name, {names, names.size(), {}, {}}, hooks);
    QStringList expectedFound, expectedTypes;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool beta = changeQuery && i > queryChangesAfter;
        // Keeps odd numbers before the change and even ones after it. For 1 both sides are false,
        // so it stays; for 3001 they are false and true, so it is skipped; for 3002 both are true
        // and it stays.
        if ((i % 2 == 0) != beta)
            continue;
        expectedFound << names.at(i);
        // The types tell a fresh record from an old one: a changed record read too early would
        // leave the names right and show CD instead of DVD.
        expectedTypes << (changeRecords && changed.contains(i) ? u"DVD"_s : u"CD"_s);
    }
    QCOMPARE(found, expectedFound);
    QCOMPARE(types, expectedTypes);
}

void TestSearch::progressMaximum_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("debtors");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("shown");
    // The maximum is the position of the last candidate, counted from 0: 17 names give 16. The bar
    // is shown when the maximum is above 15, so 16 and 17 names lie on either side of the limit.
    QTest::newRow("name, 17 in BaseList") << Mode::Name << 17 << 17 << 0 << 16 << true;
    QTest::newRow("name, 16 in BaseList") << Mode::Name << 16 << 16 << 0 << 15 << false;
    QTest::newRow("name counts BaseList, not the list") << Mode::Name << 17 << 3 << 0 << 16 << true;
    // Base and listed counts differ on purpose: the type search goes by the listed disks, and the
    // 40 must have no effect.
    QTest::newRow("type, 17 listed") << Mode::Type << 40 << 17 << 0 << 16 << true;
    QTest::newRow("type, 16 listed") << Mode::Type << 40 << 16 << 0 << 15 << false;
    QTest::newRow("information, 17 listed") << Mode::Information << 17 << 17 << 0 << 16 << true;
    QTest::newRow("information, 16 listed") << Mode::Information << 17 << 16 << 0 << 15 << false;
    // The header counts as a position here, so the maximum is one more than the number of debtors:
    // 15 rows give 16 and 14 give 15.
    QTest::newRow("debtor, 15 rows and the header") << Mode::Debtor << 2 << 2 << 15 << 16 << true;
    QTest::newRow("debtor, 14 rows and the header") << Mode::Debtor << 40 << 40 << 14 << 15 << false;
}

void TestSearch::progressMaximum()
{
    QFETCH(Mode, mode);
    QFETCH(int, base);
    QFETCH(int, listed);
    QFETCH(int, debtors);
    QFETCH(int, maximum);
    QFETCH(bool, shown);
    search::Candidates c;
    c.listed = names(listed);
    c.baseCount = base;
    // Only the number of rows matters for the maximum; their texts are fillers.
    for (int i = 0; i < debtors; ++i)
        c.debtors.append({u"Д"_s, u"Диск"_s, QString(), QString()});
    QCOMPARE(search::progressMaximum(mode, c), maximum);
    QCOMPARE(search::showsProgress(maximum), shown);
}

void TestSearch::modesSetCaptionAndList()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N5");
    Window s{h};
    QVERIFY(s.w()->isVisible());
    QCOMPARE(s.w()->windowTitle(), u"Поиск"_s);
    QCOMPARE(s.child<QGroupBox>(u"GroupBox1"_s)->title(), u"Искать по  "_s);
    // There is nothing to search by until a mode is chosen; the loop below checks that each mode
    // enables the field.
    QVERIFY(!s.query()->isEnabled());
    QCOMPARE(s.w()->mode(), Mode::None);
    QCOMPARE(s.headers(), (QStringList{u"Диск"_s, u"Тип"_s, u"Должник"_s}));
    QCOMPARE(s.grid()->columnWidth(2), 85);
    QCOMPARE(s.grid()->verticalHeader()->defaultSectionSize(), 15);

    const auto items = [&] {
        QStringList out;
        for (int i = 0; i < s.query()->count(); ++i)
            out << s.query()->itemText(i);
        return out;
    };
    // Set before any mode is chosen, so that the loop can show that replacing the drop-down list
    // leaves the text of the field alone.
    s.query()->setEditText(u"мой запрос"_s);
    const QLabel *caption = s.child<QLabel>(u"Label1"_s);
    // The information mode has no list to offer, so the five names, three types or three debtors
    // of the modes before it must be cleared away.
    const struct {
        int radio;
        QString text, caption;
        QStringList list;
    } cases[] = {
        {1, u"Названию"_s, u"Название:"_s, kBase},
        {2, u"Типу"_s, u"Тип:"_s, {u"CD"_s, u"DVD"_s, u"DVD-R"_s}},
        {3, u"Должнику"_s, u"Должник:"_s, {u"Иванов"_s, u"Петров"_s, u"Анна"_s}},
        {4, u"Информации"_s, u"Запись:"_s, {}},
    };
    for (const auto &c : cases) {
        QCOMPARE(s.child<QRadioButton>(u"RadioButton%1"_s.arg(c.radio))->text(), c.text);
        s.choose(c.radio);
        QCOMPARE(caption->text(), c.caption);
        QCOMPARE(items(), c.list);
        QVERIFY(s.query()->isEnabled());
        QCOMPARE(s.query()->currentText(), u"мой запрос"_s); // the query itself stays
    }
    QVERIFY(h.prompts.shown.isEmpty());
}

void TestSearch::unreadableListKeepsTheOldOne()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    Window s{h};
    s.choose(1);
    // The start-up creates a missing list file; this one goes afterwards.
    QVERIFY(QFile::remove(h.fixture.path(u"Dolg.lst"_s)));
    // Forgets the prompts of the start, so the one counted below can come from nothing but the
    // missing list.
    h.clearLog();
    s.choose(3);
    QCOMPARE(h.prompts.shown.size(), 1);
    QVERIFY(h.prompts.shown[0].text.contains(u"dolg.lst"_s, Qt::CaseInsensitive));
    // Five entries are the disk names of the mode before; the debtor list would have had three.
    // The caption has changed all the same, so the mode is switched even though its list could not
    // be read.
    QCOMPARE(s.query()->count(), int(kBase.size()));
    QCOMPARE(s.child<QLabel>(u"Label1"_s)->text(), u"Должник:"_s);
}

void TestSearch::noModeRefreshesAndFindsNothing()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    Window s{h};
    s.w()->show();
    // The start has already played the alert for the overdue disk; without clearing, its sounds
    // and prompts would be counted too.
    h.clearLog();
    s.child<QPushButton>(u"Button1"_s)->click();
    // The order is part of the check: the press sounds first, then the refresh that precedes the
    // search reports the overdue disk.
    QCOMPARE(h.sounds.played, (QList<int>{EventSound::Ok, EventSound::DiskAlert}));
    QCOMPARE(h.prompts.shown.size(), 2);
    // Index 1, because the prompt at index 0 comes from the refresh, before the search has a
    // result.
    QCOMPARE(h.prompts.shown[1], (Prompt{PromptIcon::None, u"Результаты поиска"_s, u"Ничего не найдено"_s,
                                         PromptButtons::Ok}));
    QVERIFY(s.rows().isEmpty());
    QCOMPARE(s.w()->foundCount(), 0);
}

void TestSearch::filteredOutDiskFoundByDebtorOnly()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    // The type filter "CD" hides Фильм (a DVD) in the main list.
    QAction *cd = nullptr;
    QMenu *types = h.main().findChild<QMenu *>(u"N38Menu"_s);
    Q_EMIT types->aboutToShow(); // its entries are made when it opens
    for (QAction *a : types->actions()) {
        if (a->text() == u"CD"_s)
            cd = a;
    }
    QVERIFY(cd);
    cd->trigger();
    QVERIFY(!h.main().listedDisks().contains(u"Фильм"_s));

    Window s{h};
    s.w()->show();
    s.choose(1);
    h.clearLog();
    // The name search goes through the disks the main list shows, so a filter there hides a disk
    // here as well. The debtor search below uses the table of debtors, which the filter does not
    // touch.
    s.find(u"Фильм"_s);
    QVERIFY(s.rows().isEmpty());
    // The last prompt, since the refresh may have put its overdue message in front of it.
    QCOMPARE(h.prompts.texts().last(), u"Ничего не найдено"_s);

    s.choose(3);
    s.find(u"Анна"_s);
    QCOMPARE(s.rows(), (Rows{{u"Фильм"_s, u"DVD"_s, u"Анна"_s}}));
    QCOMPARE(s.w()->foundCount(), 1);
}

void TestSearch::informationSearchAddsAColumnAndSelects()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(4);
    s.find(u"песни"_s);
    QCOMPARE(s.headers(), (QStringList{u"Диск"_s, u"Тип"_s, u"Должник"_s, u"Найдено:"_s}));
    QCOMPARE(s.rows(), (Rows{{u"Альбом"_s, u"CD"_s, u"Иванов"_s, u"Лучшие песни"_s},
                             {u"Альбом"_s, u"CD"_s, u"Иванов"_s, u"Бонус: песни"_s},
                             {u"Чужая игра"_s, u"DVD-R"_s, u"Петров"_s, u"Песни из игры"_s}}));
    // Counts rows and not disks: two disks give three rows, as Альбом matches with two lines.
    QCOMPARE(s.w()->foundCount(), 3);
    QCOMPARE(s.grid()->columnWidth(3), 85);
    // The last matching disk is selected in the main list and current.
    QCOMPARE(h.main().selectedName(), u"Чужая игра"_s);
    QCOMPARE(h.main().currentDisk(), u"Чужая игра"_s);

    // A name search drops the fourth column; a user's width of the others stays.
    s.grid()->horizontalHeader()->resizeSection(0, 120);
    s.choose(1);
    s.find(u"Игра"_s);
    QCOMPARE(s.headers(), (QStringList{u"Диск"_s, u"Тип"_s, u"Должник"_s}));
    QCOMPARE(s.rows().size(), 2);
    QCOMPARE(s.grid()->columnWidth(0), 120);
    // And a new information search brings it back.
    s.choose(4);
    s.find(u"режиссёр"_s);
    QCOMPARE(s.rows(), (Rows{{u"Фильм"_s, u"DVD"_s, u"Анна"_s, u"Режиссёр"_s}}));
    QCOMPARE(h.main().currentDisk(), u"Фильм"_s);
}

void TestSearch::queryIsReadForEveryCandidate()
{
    ProgramHarness h;
    // These disks have no record files, so type and debtor stay empty and the rows depend on the
    // names alone.
    h.fixture.writeLines(u"Base.lst"_s, {u"Альбом 1"_s, u"Игра 1"_s, u"Альбом 2"_s, u"Игра 2"_s});
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(1);
    // After the first candidate the user types another query.
    duringTheSearch(s.w(), [&] { s.query()->setEditText(u"Игра"_s); });
    s.find(u"Альбом"_s);
    // "Альбом 1" matches before the change. From the second candidate on "Игра" is the query:
    // "Альбом 2" is passed over, and both games are found. The row found earlier stays.
    QCOMPARE(s.rows(), (Rows{{u"Альбом 1"_s, u""_s, u""_s}, {u"Игра 1"_s, u""_s, u""_s},
                             {u"Игра 2"_s, u""_s, u""_s}}));
}

void TestSearch::enterStartsOneSearch()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(1);
    s.query()->setEditText(u"Альбом"_s);
    h.clearLog();
    QTest::keyClick(s.query()->lineEdit(), Qt::Key_Return);
    // The Ok sound is played once for a search that starts, so its count tells whether Enter
    // started a second one.
    QCOMPARE(h.sounds.played.count(EventSound::Ok), 1);
    QCOMPARE(s.rows(), (Rows{{u"Альбом"_s, u"CD"_s, u"Иванов"_s}}));
    QCOMPARE(s.query()->count(), int(kBase.size())); // Enter added nothing to the list
}

void TestSearch::typedQueryIsNotCompleted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter"); // Enter or the button
    QTest::addColumn<QStringList>("found");
    const QStringList both{u"Брат (фильм)"_s, u"Брат 2 (фильм)"_s};
    // An editable QComboBox completes what is typed by default. "брат" would become "Брат
    // (фильм)", which "Брат 2 (фильм)" does not contain, and one of the two disks would be lost.
    QTest::newRow("start of two names") << u"брат"_s << false << both;
    QTest::newRow("start of two names, Enter") << u"брат"_s << true << both;
    // Text from the middle of the names is no start of any list entry, yet it must find all three
    // films; "Бумер" is the one left out.
    QTest::newRow("inside the names") << u"(фил"_s << false << (QStringList{u"Брат (фильм)"_s, u"Брат 2 (фильм)"_s, u"Ёлки (фильм)"_s});
    QTest::newRow("one name") << u"Брат 2"_s << true << QStringList{u"Брат 2 (фильм)"_s};
}

// Typed key by key, as a user does: the field keeps the text, and the search finds every
// name that holds it.
void TestSearch::typedQueryIsNotCompleted()
{
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QStringList, found);
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, {u"Брат (фильм)"_s, u"Брат 2 (фильм)"_s, u"Бумер"_s, u"Ёлки (фильм)"_s});
    for (const QString &name : {u"Брат (фильм)"_s, u"Брат 2 (фильм)"_s, u"Бумер"_s, u"Ёлки (фильм)"_s})
        h.fixture.writeLines(u"Disks/"_s + name + u".dat"_s, {u"DVD"_s});
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(1);
    QLineEdit *field = s.query()->lineEdit();
    // The field must have the focus, as under the user's hands: only then does its list
    // reach what is typed.
    s.w()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w()));
    field->setFocus();
    QVERIFY(field->hasFocus());
    // QTest::keyClicks sends Latin-1 only; a Cyrillic key's code is its capital letter.
    for (const QChar c : typed) {
        const int key = c.toUpper().unicode();
        // The key code is the capital letter, while the text argument carries the character as
        // typed, and that text is what the field inserts.
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key(key), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key(key), QString(c), Qt::NoModifier);
    }
    QCOMPARE(s.query()->currentText(), typed);
    // Inline completion leaves the part it added selected, so an empty selection shows that
    // nothing was appended.
    QCOMPARE(field->selectedText(), QString());
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        s.child<QPushButton>(u"Button1"_s)->click();
    QStringList names;
    for (const QStringList &row : s.rows())
        names << row.first();
    QCOMPARE(names, found);
    // Checked again after the search, as Enter or the refresh could also have replaced the text.
    QCOMPARE(s.query()->currentText(), typed);
}

void TestSearch::progressBarShowsAboveFifteen_data()
{
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("disks");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("shown");
    QTest::newRow("name, 17 disks") << 1 << 17 << 16 << true;
    QTest::newRow("name, 16 disks") << 1 << 16 << 15 << false;
    QTest::newRow("type, 17 disks") << 2 << 17 << 16 << true;
    QTest::newRow("type, 16 disks") << 2 << 16 << 15 << false;
    QTest::newRow("debtor, 15 debtors") << 3 << 15 << 16 << true;
    QTest::newRow("debtor, 14 debtors") << 3 << 14 << 15 << false;
}

void TestSearch::progressBarShowsAboveFifteen()
{
    QFETCH(int, radio);
    QFETCH(int, disks);
    QFETCH(int, maximum);
    QFETCH(bool, shown);
    ProgramHarness h;
    const QStringList base = names(disks);
    h.fixture.writeLines(u"Base.lst"_s, base);
    // Every disk is lent to the same person, so the number of debtor rows equals the number of
    // disks, and one number serves all three modes.
    for (const QString &n : base)
        h.fixture.writeLines(u"Disks/"_s + n + u".dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Иванов"_s, u"Бессрочно"_s});
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(radio);
    bool seen = false, visible = false, running = false;
    // A value the bar can't have by chance: if the queued call never ran, the comparison below
    // would not pass.
    int max = -1;
    // The state has to be caught during the search, because the bar is hidden again by the time
    // find() returns. The values are only stored here and compared afterwards, in the test itself.
    duringTheSearch(s.w(), [&] {
        seen = true;
        running = s.w()->searching();
        visible = s.bar()->isVisible();
        max = s.bar()->maximum();
    });
    // Each query matches all the disks, so the number found must equal disks in any mode.
    s.find(radio == 2 ? u"CD"_s : radio == 3 ? u"Иванов"_s : u"Диск"_s);
    QVERIFY(seen);
    // Shows that the queued call ran inside the search and not before it began.
    QVERIFY(running);
    QCOMPARE(max, maximum);
    QCOMPARE(visible, shown);
    QCOMPARE(s.w()->foundCount(), disks);
    QVERIFY(!s.bar()->isVisible());
    QVERIFY(!s.w()->searching());
    QVERIFY(s.bar()->height() <= 6);
}

void TestSearch::secondSearchWaitsForTheFirst()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, names(20));
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(1);
    h.clearLog();
    duringTheSearch(s.w(), [&] {
        // Both ways of starting are tried while the first search runs. Neither may begin another
        // or wait to run later: one Ok sound and 20 rows are all that may result.
        s.child<QPushButton>(u"Button1"_s)->click();
        QTest::keyClick(s.query()->lineEdit(), Qt::Key_Return);
    });
    s.find(u"Диск"_s);
    QCOMPARE(h.sounds.played.count(EventSound::Ok), 1);
    QCOMPARE(s.rows().size(), 20);
    // Once it has ended, the button works again.
    s.find(u"Диск 1"_s);
    // The log was not cleared in between, so 2 is the first search plus this one.
    QCOMPARE(h.sounds.played.count(EventSound::Ok), 2);
    // Ten of the twenty, "Диск 10" to "Диск 19", thanks to the padded numbers.
    QCOMPARE(s.rows().size(), 10);
}

void TestSearch::closingStopsTheSearch()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, names(20));
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(1);
    h.clearLog();
    // Button2 closes the window. The click arrives through the events the search lets through, so
    // the search is still on the stack and has to end by itself.
    duringTheSearch(s.w(), [&] { s.child<QPushButton>(u"Button2"_s)->click(); });
    s.find(u"Диск"_s);
    QVERIFY(!s.w()->isVisible());
    QVERIFY(!s.w()->searching());
    // All 20 names hold "Диск", so fewer than 20 proves that the search stopped early. The rows
    // found until then stay in the grid.
    QVERIFY(s.w()->foundCount() < 20);
    QCOMPARE(s.rows().size(), s.w()->foundCount());
    QVERIFY(!s.bar()->isVisible());
    // A stopped search has no result to report, even if it had found nothing yet.
    QVERIFY(!h.prompts.texts().contains(u"Ничего не найдено"_s));
    QCOMPARE(h.sounds.played, (QList<int>{EventSound::Ok, EventSound::Cancel}));
}

void TestSearch::destroyingTheWindowStopsTheSearch()
{
    ProgramHarness h;
    h.fixture.writeLines(u"Base.lst"_s, names(20));
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(2);
    SearchWindow *w = s.w();
    // Becomes null when the window is deleted, so it can be asked afterwards, unlike w and find,
    // which point to deleted objects by then.
    QPointer<SearchWindow> watch(w);
    QPushButton *find = s.child<QPushButton>(u"Button1"_s);
    s.query()->setEditText(u""_s);
    // The main window is the context, so the call is not delivered as an event to the very window
    // it deletes.
    duringTheSearch(h.program.get()->mainWindow, [&] {
        // Cleared first, so that nothing can reach the deleted window through the program's
        // pointer. From here on s must not be used, as its helpers start from that pointer.
        h.program->searchWindow = nullptr;
        delete w;
    });
    find->click(); // returns once the window is gone, touching nothing of it
    QVERIFY(watch.isNull());
    QVERIFY(!h.prompts.texts().contains(u"Ничего не найдено"_s));
}

void TestSearch::closeKeepsTheRows()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    h.trigger("N5");
    Window s{h};
    s.choose(1);
    s.find(u"игра"_s);
    h.clearLog();
    s.child<QPushButton>(u"Button2"_s)->click();
    QVERIFY(!s.w()->isVisible());
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Cancel});
    h.trigger("N5");
    // Closing only hides the window: opened again by the same menu item, it still shows the two
    // rows of the search before.
    QCOMPARE(s.rows().size(), 2);
}

void TestSearch::popupActsOnTheRow()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    Window s{h};
    s.w()->show();
    s.choose(1);
    s.find(u"игра"_s);
    QCOMPARE(s.rows().size(), 2);
    // Row 1 is Чужая игра. The cell is in the debtor column, so the action has to take the disk's
    // name from the row and not from the current cell.
    s.grid()->setCurrentIndex(s.grid()->model()->index(1, 2));

    h.clearLog();
    // The answer must be queued before the action asks. With No the disk stays with its debtor,
    // and the check is left with the question and the disk it names.
    h.prompts.queueAnswer(PromptAnswer::No);
    s.popup("Zabrat");
    // The row's disk has become the main window's current one, which is how the action knows what
    // to work on.
    QCOMPARE(h.main().currentDisk(), u"Чужая игра"_s);
    QCOMPARE(h.prompts.texts(), QStringList{u"Забрать диск Чужая игра ?"_s});

    s.grid()->setCurrentIndex(s.grid()->model()->index(0, 0));
    s.popup("Otdat");
    QCOMPARE(h.main().currentDisk(), u"Игра"_s);
    QVERIFY(h.program->giveDialog->isVisible());

    // The grid's row has not changed since the last action, so the information is that of Игра
    // again.
    s.popup("Informaciya");
    QVERIFY(h.program->informationWindow->isVisible());
    QCOMPARE(h.program->informationWindow->windowTitle(), u"Иформация о Игра"_s);
}

void TestSearch::listKeysFollowTheList()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    MainWindow &m = h.main();
    // Compares the upper-cased names the main window keeps with ones made afresh from its list.
    // The searches match by these keys, so one left behind by a change of the list would find the
    // wrong disk or none. after names the step in the message; a failure leaves this lambda, not
    // the test.
    const auto inStep = [&m](const char *after) {
        QVERIFY2(m.listedKeys() == lexfold::FoldedList(m.listedDisks()), after);
    };
    inStep("the first refresh");
    // Switches the confirmation questions off, so the calls below carry out their changes without
    // an answer.
    h.session.setNoConfirm(true);
    QVERIFY(h.session.addOwn(u"Новый диск"_s, u"CD"_s).done());
    inStep("an added disk");
    // The name is given in another letter case than in the list, and so is the one deleted below;
    // both must still reach their disk.
    QVERIFY(h.session.rename(u"игра"_s, u"Игра 2"_s).done());
    inStep("a rename");
    QVERIFY(h.session.deleteDisk(u"альбом"_s).done());
    inStep("a delete");
    QMenu *types = m.findChild<QMenu *>(u"N38Menu"_s);
    Q_EMIT types->aboutToShow(); // its entries are made when it opens
    for (QAction *a : types->actions()) {
        if (a->data().toString() == u"DVD"_s)
            a->trigger();
    }
    // Without this the check after it would mean little: a filter that hides nothing leaves the
    // list, and so its keys, as they were.
    QVERIFY(m.listedDisks().size() < kBase.size()); // the filter hid some
    inStep("a filter");
    h.trigger("N13");
    inStep("sorting");
    h.trigger("N37");
    inStep("clearing the filters");

    // A disk written into Base.lst behind the program's back is found after the search's refresh.
    h.fixture.writeLines(u"Disks/Игра 2.dat"_s, {u"DVD"_s});
    // Writes the first five names again plus a new one, undoing the add, rename and delete above.
    // The copy is needed because kBase is const and << would change it.
    h.fixture.writeLines(u"Base.lst"_s, QStringList(kBase) << u"Игра 2"_s);
    Window s{h};
    s.w()->show();
    s.choose(1);
    s.find(u"игра 2"_s);
    // "Чужая игра" does not hold "игра 2", so there is one row. It is found only if the refresh
    // renews the list and its keys before the names are compared.
    QCOMPARE(s.rows(), (Rows{{u"Игра 2"_s, u"DVD"_s, u""_s}}));
    inStep("the search's refresh");
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"

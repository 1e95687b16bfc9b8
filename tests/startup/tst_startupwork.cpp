// The switches and the start-up work: what runs, in which order, and what a switch changes.
#include "startup/QuitRequests.h"
#include "startup/StartupWork.h"
#include "startup/Switches.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using switches::Switch;

// Checks the parsing of switches, the rebuilding of the disk list from a folder, and the life of a
// StartupWork. The work tests share LoggedWork, which turns the signals into one list of strings,
// so order and repetition are compared together. run() announces due, startRunOut() counts its
// steps from the event loop, and finish() ends the work. The caller has to make these calls one by
// one, but a quit request during the run-out finishes the work by itself.
Q_DECLARE_METATYPE(QList<Switch>)

namespace {

// A work whose run-out steps and signals are written into one log.
struct LoggedWork {
    QStringList log;
    // Declared before work so that it outlives it: the work is given a pointer to it.
    QuitRequests quit;
    StartupWork work;

    LoggedWork()
    {
        work.setRunOutInterval(0);
        work.setQuitRequests(&quit);
        QObject::connect(&work, &StartupWork::due, [this] { log << u"due"_s; });
        QObject::connect(&work, &StartupWork::runOutStep, [this] {
            // Steps in a row share one entry. The first adds progress 0, which is raised to 1 at
            // once, so forty steps leave progress 40.
            if (log.isEmpty() || !log.last().startsWith(u"progress"_s))
                log << u"progress 0"_s;
            // mid(9) skips the nine characters of the word and its space, leaving the number.
            const int n = log.last().mid(9).toInt() + 1;
            log.last() = u"progress "_s + QString::number(n);
        });
        QObject::connect(&work, &StartupWork::runOutDone, [this] { log << u"run-out done"_s; });
        QObject::connect(&work, &StartupWork::finished, [this] { log << u"finished"_s; });
    }
};

} // namespace

class TestStartupWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void recoverBaseList();
    void recoverBaseListOfMissingOrEmptyFolder();

    void runsOnce();
    void runOutOfFortySteps();
    void quitDuringRunOutStops();
    void finishesOnce();
};

void TestStartupWork::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<Switch>>("expected");

    const auto &table = switches::table();
    // Makes a change in the number of switches fail here until this count is adapted.
    QCOMPARE(table.size(), 12);
    for (const auto &[text, which] : table)
        QTest::addRow("%s", qPrintable(text)) << QStringList{text} << QList<Switch>{which};

    // Texts must match exactly. Anything else is skipped without an error, as is the plain word
    // file in a row below.
    QTest::newRow("letter case differs") << QStringList{u"-NoSkins"_s, u"-NOWARN"_s} << QList<Switch>{};
    QTest::newRow("other prefix") << QStringList{u"/noskins"_s, u"--noskins"_s, u"noskins"_s} << QList<Switch>{};
    QTest::newRow("partial or padded") << QStringList{u"-noskin"_s, u"-noskins "_s, u"-noskinsx"_s} << QList<Switch>{};
    QTest::newRow("twice") << QStringList{u"-hideexit"_s, u"file"_s, u"-hideexit"_s}
                           << QList<Switch>{Switch::HideExit, Switch::HideExit};
    QTest::newRow("argument order, not table order")
        << QStringList{u"-nowarn"_s, u"-noskins"_s} << QList<Switch>{Switch::NoWarn, Switch::NoSkins};
}

void TestStartupWork::parse()
{
    QFETCH(QStringList, arguments);
    QTEST(switches::parse(arguments), "expected");
}

void TestStartupWork::recoverBaseList()
{
    Fixture f;
    f.writeBytes(u"Disks/A.dat"_s, "x");
    f.writeBytes(u"Disks/b.DAT"_s, "x");
    // The extension is cut off whatever its case, giving b. The two names starting with a dot
    // yield no entry, and c.dat.bak does not end in the extension.
    f.writeBytes(u"Disks/.dat"_s, "x");
    f.writeBytes(u"Disks/.hidden.dat"_s, "x");
    f.writeBytes(u"Disks/A.ext"_s, "x");
    f.writeBytes(u"Disks/c.dat.bak"_s, "x");
    f.writeBytes(u"Disks/Фото 2020.Dat"_s, "x");
    QVERIFY(QDir(f.root()).mkpath(u"Disks/folder.dat"_s)); // entries of every kind
    QStringList names = switches::recoverBaseList(f.path(u"Disks"_s));
    // Sorted so that the order in which the folder is listed does not matter.
    names.sort();
    QCOMPARE(names, (QStringList{u"A"_s, u"b"_s, u"folder"_s, u"Фото 2020"_s}));
}

void TestStartupWork::recoverBaseListOfMissingOrEmptyFolder()
{
    Fixture f;
    QVERIFY(switches::recoverBaseList(f.path(u"Disks"_s)).isEmpty());
    QVERIFY(switches::recoverBaseList(f.path(u"Nowhere"_s)).isEmpty());
}

void TestStartupWork::runsOnce()
{
    LoggedWork w;
    QVERIFY(!w.work.started());
    w.work.run();
    // The second call must not announce due again; the signal is sent within run(), so no wait is
    // needed.
    w.work.run();
    QVERIFY(w.work.started());
    QVERIFY(!w.work.finishedWork());
    QCOMPARE(w.log, QStringList{u"due"_s});
}

void TestStartupWork::runOutOfFortySteps()
{
    LoggedWork w;
    w.work.startRunOut();
    QVERIFY(w.log.isEmpty()); // the run-out goes on from the event loop
    QTRY_COMPARE(w.log, (QStringList{u"progress 40"_s, u"run-out done"_s}));
    QTest::qWait(0);
    QCOMPARE(w.log.size(), 2); // stopped after its last step, and finishing is the program's
    QVERIFY(!w.work.finishedWork());
}

void TestStartupWork::quitDuringRunOutStops()
{
    LoggedWork w;
    w.work.setRunOutInterval(2);
    // Connected after the logging slot. Qt calls slots in the order of connection, so the log
    // already shows the current step here.
    QObject::connect(&w.work, &StartupWork::runOutStep, [&w] {
        if (w.log.last() == u"progress 3"_s)
            w.quit.request(); // seen at the next step
    });
    w.work.startRunOut();
    QTRY_VERIFY_WITH_TIMEOUT(w.work.finishedWork(), 2000);
    QCOMPARE(w.log, (QStringList{u"progress 3"_s, u"finished"_s})); // no run-out done
    // Several intervals of 2, enough for a timer that was still running to add an entry.
    QTest::qWait(10);
    QCOMPARE(w.log.size(), 2);
}

void TestStartupWork::finishesOnce()
{
    LoggedWork w;
    // Finishing is allowed without run(); the second call sends no signal.
    w.work.finish();
    w.work.finish();
    QVERIFY(w.work.finishedWork());
    QCOMPARE(w.log, QStringList{u"finished"_s});
}

QTEST_MAIN(TestStartupWork)
#include "tst_startupwork.moc"

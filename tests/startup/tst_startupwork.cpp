// The switches and the start-up work: what runs, in which order, and what a switch changes.
#include "base/Catalogue.h"
#include "startup/StartupSteps.h"
#include "startup/Switches.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using switches::Switch;

Q_DECLARE_METATYPE(QList<Switch>)

namespace {

// A work whose hooks write what they were asked into one log.
struct LoggedWork {
    Fixture fixture;
    Catalogue catalogue{fixture.root()};
    QStringList log;
    QString caption = u"Starting Kelvaro"_s;
    bool anySkin = true;
    bool quit = false;
    std::unique_ptr<StartupWork> work;

    void make(const QStringList &arguments)
    {
        StartupHooks h;
        h.quitRequested = [this] { return quit; };
        h.showSkinsRefresh = [this] { log << u"debugskins"_s; };
        h.removeLogo = [this] { log << u"nologo"_s; };
        h.hideMenuEntry = [this](const QString &entry) { log << u"hide "_s + entry; };
        h.terminate = [this] { log << u"terminate"_s; };
        h.setNoConfirm = [this] { log << u"noconfirm"_s; };
        h.showWindows = [this] { log << u"windows"_s; };
        h.replaceBaseList = [this](const QStringList &names) {
            QStringList sorted = names;
            sorted.sort();
            log << u"base "_s + sorted.join(u',');
        };
        h.soundThemes = [this] { log << u"themes"_s; };
        h.loadSkins = [this] {
            log << u"skins"_s;
            return anySkin;
        };
        h.advanceProgress = [this] {
            if (log.isEmpty() || !log.last().startsWith(u"progress"_s))
                log << u"progress 0"_s;
            const int n = log.last().mid(9).toInt() + 1;
            log.last() = u"progress "_s + QString::number(n);
        };
        h.mainCaption = [this] { return caption; };
        h.svClose = [this] { log << u"svclose"_s; };
        h.writeTableHeaders = [this] { log << u"headers"_s; };
        h.readOptions = [this] { log << u"options"_s; };
        h.scanPlugins = [this] { log << u"plugins"_s; };
        h.closeSplash = [this] { log << u"close"_s; };
        work = std::make_unique<StartupWork>(catalogue, arguments, h);
        work->setRunOutInterval(0);
    }

    bool runToEnd()
    {
        QSignalSpy finished(work.get(), &StartupWork::finished);
        work->run();
        return finished.count() == 1 || finished.wait(5000);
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

    void stepsInOrder();
    void switchesActInArgumentOrder();
    void skinsSkippedOrEmptyHideTheEntry_data();
    void skinsSkippedOrEmptyHideTheEntry();
    void lateStartSavesBeforeOptions();
    void quitBeforeTheWorkDoesNothing();
    void quitDuringRunOutStops();
    void runsOnce();
};

void TestStartupWork::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<Switch>>("expected");

    const auto &table = switches::table();
    QCOMPARE(table.size(), 12);
    for (const auto &[text, which] : table)
        QTest::addRow("%s", qPrintable(text)) << QStringList{text} << QList<Switch>{which};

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
    f.writeBytes(u"Disks/.dat"_s, "x");
    f.writeBytes(u"Disks/.hidden.dat"_s, "x");
    f.writeBytes(u"Disks/A.ext"_s, "x");
    f.writeBytes(u"Disks/c.dat.bak"_s, "x");
    f.writeBytes(u"Disks/Фото 2020.Dat"_s, "x");
    QVERIFY(QDir(f.root()).mkpath(u"Disks/folder.dat"_s)); // entries of every kind
    QStringList names = switches::recoverBaseList(f.path(u"Disks"_s));
    names.sort();
    QCOMPARE(names, (QStringList{u"A"_s, u"b"_s, u"folder"_s, u"Фото 2020"_s}));
}

void TestStartupWork::recoverBaseListOfMissingOrEmptyFolder()
{
    Fixture f;
    QVERIFY(switches::recoverBaseList(f.path(u"Disks"_s)).isEmpty());
    QVERIFY(switches::recoverBaseList(f.path(u"Nowhere"_s)).isEmpty());
}

void TestStartupWork::stepsInOrder()
{
    LoggedWork w;
    w.make({});
    QVERIFY(w.runToEnd());
    QCOMPARE(w.log, (QStringList{u"themes"_s, u"skins"_s, u"progress 40"_s, u"headers"_s, u"options"_s,
                                 u"plugins"_s, u"close"_s}));
    QVERIFY(!w.work->noWarn() && !w.work->skipSkins() && !w.work->skipPlugins());
}

void TestStartupWork::switchesActInArgumentOrder()
{
    LoggedWork w;
    w.fixture.writeBytes(u"Disks/A.dat"_s, "x");
    w.fixture.writeBytes(u"Disks/b.DAT"_s, "x");
    w.fixture.writeBytes(u"Disks/.dat"_s, "x");
    w.make({u"-recoverbase"_s, u"-multiwindows"_s, u"-hideexit"_s, u"-nologo"_s, u"-terminate"_s,
            u"-noconfirm"_s, u"-debugskins"_s, u"-hideoptions"_s, u"-hideabout"_s, u"-nowarn"_s,
            u"-noplugins"_s, u"-multiwindows"_s, u"-Terminate"_s});
    QVERIFY(w.runToEnd());
    QCOMPARE(w.log, (QStringList{u"base A,b"_s, u"windows"_s, u"hide N10"_s, u"nologo"_s, u"terminate"_s,
                                 u"noconfirm"_s, u"debugskins"_s, u"hide N20"_s, u"hide N28"_s, u"windows"_s,
                                 u"themes"_s, u"skins"_s, u"progress 40"_s, u"headers"_s, u"options"_s,
                                 u"close"_s}));
    QVERIFY(w.work->noWarn());
    QVERIFY(w.work->skipPlugins());
    QVERIFY(!w.work->skipSkins());
}

void TestStartupWork::skinsSkippedOrEmptyHideTheEntry_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("anySkin");
    QTest::addColumn<QStringList>("expectedStart");
    QTest::newRow("skins found") << QStringList{} << true << QStringList{u"themes"_s, u"skins"_s};
    QTest::newRow("no skin found") << QStringList{} << false << QStringList{u"themes"_s, u"skins"_s, u"hide N27"_s};
    QTest::newRow("-noskins with skins there") << QStringList{u"-noskins"_s} << true
                                               << QStringList{u"themes"_s, u"hide N27"_s};
}

void TestStartupWork::skinsSkippedOrEmptyHideTheEntry()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, anySkin);
    QFETCH(QStringList, expectedStart);
    LoggedWork w;
    w.anySkin = anySkin;
    w.make(arguments);
    QVERIFY(w.runToEnd());
    QCOMPARE(w.log.mid(0, expectedStart.size()), expectedStart);
    QCOMPARE(w.log.at(expectedStart.size()), u"progress 40"_s);
}

void TestStartupWork::lateStartSavesBeforeOptions()
{
    LoggedWork w;
    w.make({});
    w.caption = u"Kelvaro by Norvale ver. 1.6"_s; // the caption timer has run meanwhile
    QVERIFY(w.runToEnd());
    QCOMPARE(w.log.mid(2), (QStringList{u"progress 40"_s, u"svclose"_s, u"headers"_s, u"options"_s,
                                        u"plugins"_s, u"close"_s}));
}

void TestStartupWork::quitBeforeTheWorkDoesNothing()
{
    LoggedWork w;
    w.make({u"-nologo"_s});
    w.quit = true;
    QVERIFY(w.runToEnd());
    QVERIFY(w.log.isEmpty());
    QVERIFY(w.work->finishedWork());
}

void TestStartupWork::quitDuringRunOutStops()
{
    LoggedWork w;
    w.make({});
    w.work->setRunOutInterval(2);
    QSignalSpy finished(w.work.get(), &StartupWork::finished);
    w.work->run();
    QCOMPARE(w.log, (QStringList{u"themes"_s, u"skins"_s})); // the run-out goes on from the event loop
    // The third step of the run-out brings the quit request.
    QTRY_VERIFY_WITH_TIMEOUT(w.log.size() == 3, 2000);
    w.quit = true;
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    QCOMPARE(w.log.size(), 3); // no options, no plug-ins, no close
    QVERIFY(w.log.last().startsWith(u"progress"_s));
    QVERIFY(w.log.last() != u"progress 40"_s);
}

void TestStartupWork::runsOnce()
{
    LoggedWork w;
    w.make({u"-nologo"_s});
    QVERIFY(w.runToEnd());
    const QStringList first = w.log;
    w.work->run();
    QCOMPARE(w.log, first);
}

QTEST_MAIN(TestStartupWork)
#include "tst_startupwork.moc"

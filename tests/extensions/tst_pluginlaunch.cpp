#include "Catalogue.h"
#include "Fixture.h"
#include "PluginLaunch.h"
#include "QtPorts.h"
#include "RecordingPorts.h"

#include <QFile>
#include <QtTest>

namespace {

QStringList recorded(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) // every argument ends with a NUL
        args.append(QString::fromUtf8(parts.at(i)));
    return args;
}

void installRecorder(const Fixture &fx, const QString &relative)
{
    QDir().mkpath(QFileInfo(fx.path(relative)).path());
    QVERIFY(QFile::copy(QStringLiteral(ARGV_RECORDER), fx.path(relative)));
}

} // namespace

class TestPluginLaunch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolve_data();
    void resolve();
    void entryAppendsDiskArguments();
    void autoLaunchAddsNothing();
    void argumentsArriveIntact_data();
    void argumentsArriveIntact();
    void folderPlugin();
    void failureChangesNothing();
};

void TestPluginLaunch::resolve_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program"); // as spelt on disk where the file is there
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << "conv.exe" << "plugins/conv.exe" << QStringList();
    QTest::newRow("own arguments") << "tool.exe -q" << "plugins/tool.exe" << QStringList{QStringLiteral("-q")};
    QTest::newRow("backslashes") << "Export\\kelvaro-export --all" << "plugins/Export/kelvaro-export"
                                 << QStringList{QStringLiteral("--all")};
    QTest::newRow("letter case of the files") << "EXPORT\\Kelvaro-Export" << "plugins/Export/kelvaro-export"
                                              << QStringList();
    QTest::newRow("quoted program") << "\"my tool\\go\" \"a b\" c" << "plugins/my tool/go"
                                    << QStringList{QStringLiteral("a b"), QStringLiteral("c")};
    QTest::newRow("empty") << "" << "" << QStringList();
    QTest::newRow("blanks only") << "   " << "" << QStringList();
}

void TestPluginLaunch::resolve()
{
    QFETCH(QString, command);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    Fixture fx;
    fx.writeBytes(QStringLiteral("plugins/Export/kelvaro-export"), "x");
    fx.writeBytes(QStringLiteral("plugins/my tool/go"), "x");
    const pluginlaunch::Command c = pluginlaunch::resolve(Catalogue(fx.root()), command);
    QCOMPARE(c.program, program.isEmpty() ? QString() : fx.path(program));
    QCOMPARE(c.arguments, arguments);
}

void TestPluginLaunch::entryAppendsDiskArguments()
{
    Fixture fx;
    RecordingLauncher launcher;
    const Catalogue catalogue(fx.root());
    pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("tool.exe -q"), QStringLiteral("Photos 2003"),
                              QStringLiteral("DVD"), QString());
    pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("conv.exe"), QString(), QString(), QString());
    QCOMPARE(launcher.started.size(), 2);
    QCOMPARE(launcher.started.at(0).program, fx.path(QStringLiteral("Plugins/tool.exe")));
    QCOMPARE(launcher.started.at(0).arguments,
             (QStringList{QStringLiteral("-q"), QStringLiteral("Photos 2003"), QStringLiteral("DVD"), QString()}));
    QCOMPARE(launcher.started.at(0).workingDirectory, fx.root());
    // No disk chosen: three empty arguments.
    QCOMPARE(launcher.started.at(1).arguments, (QStringList{QString(), QString(), QString()}));
    QVERIFY(launcher.opened.isEmpty());
}

void TestPluginLaunch::autoLaunchAddsNothing()
{
    Fixture fx;
    RecordingLauncher launcher;
    pluginlaunch::autoLaunch(launcher, Catalogue(fx.root()), QStringLiteral("agent.exe --quiet"));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.at(0).program, fx.path(QStringLiteral("Plugins/agent.exe")));
    QCOMPARE(launcher.started.at(0).arguments, QStringList{QStringLiteral("--quiet")});
}

void TestPluginLaunch::argumentsArriveIntact_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("debtor");
    QTest::newRow("blanks") << "Photos 2003" << "DVD R" << "Анна Петрова";
    QTest::newRow("not lent") << "Диск" << "CD" << "";
    QTest::newRow("command substitution") << "$(touch pwned)" << "`touch pwned`" << "${HOME}";
    QTest::newRow("separators") << "a; touch pwned" << "b && touch pwned" << "c | touch pwned";
    QTest::newRow("quotes") << "it's" << "\"DVD\"" << "\" ; touch pwned ; \"";
    QTest::newRow("redirection and globs") << "> pwned" << "*" << "~";
}

// The real launcher with a plug-in that writes down what it got.
void TestPluginLaunch::argumentsArriveIntact()
{
    QFETCH(QString, disk);
    QFETCH(QString, type);
    QFETCH(QString, debtor);
    Fixture fx;
    installRecorder(fx, QStringLiteral("Plugins/Rec/record"));
    ProcessLauncher launcher;
    QVERIFY(pluginlaunch::launchEntry(launcher, Catalogue(fx.root()), QStringLiteral("rec\\RECORD --from-menu"),
                                      disk, type, debtor));
    QTRY_VERIFY(fx.exists(QStringLiteral("argv.out")));
    QCOMPARE(recorded(fx.path(QStringLiteral("argv.out"))),
             (QStringList{QStringLiteral("--from-menu"), disk, type, debtor}));
    QVERIFY(!fx.exists(QStringLiteral("pwned")));
}

void TestPluginLaunch::folderPlugin()
{
    Fixture fx;
    installRecorder(fx, QStringLiteral("Plugins/Tools/run"));
    fx.writeBytes(QStringLiteral("Plugins/Docs/RUN"), "a page, not a program");
    const Catalogue catalogue(fx.root());
    RecordingLauncher launcher;
    QVERIFY(pluginlaunch::launchFolderPlugin(launcher, catalogue, QStringLiteral("Tools")));
    QVERIFY(pluginlaunch::launchFolderPlugin(launcher, catalogue, QStringLiteral("Docs")));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.at(0).program, fx.path(QStringLiteral("Plugins/Tools/run")));
    QVERIFY(launcher.started.at(0).arguments.isEmpty());
    QCOMPARE(launcher.opened, QStringList{fx.path(QStringLiteral("Plugins/Docs/RUN"))});

    // And for real: the program starts in the data folder.
    ProcessLauncher real;
    QVERIFY(pluginlaunch::launchFolderPlugin(real, catalogue, QStringLiteral("Tools")));
    QTRY_VERIFY(fx.exists(QStringLiteral("argv.out")));
    QVERIFY(recorded(fx.path(QStringLiteral("argv.out"))).isEmpty());
}

void TestPluginLaunch::failureChangesNothing()
{
    Fixture fx;
    fx.writeBytes(QStringLiteral("Plugins/data.txt"), "not a program");
    const Catalogue catalogue(fx.root());
    ProcessLauncher launcher;
    QVERIFY(!pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("missing.exe"), QStringLiteral("D"),
                                       QString(), QString()));
    QVERIFY(!pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("data.txt"), QStringLiteral("D"),
                                       QString(), QString()));
    QVERIFY(!pluginlaunch::autoLaunch(launcher, catalogue, QString()));
    RecordingLauncher recording;
    QVERIFY(!pluginlaunch::launchFolderPlugin(recording, catalogue, QStringLiteral("Nothing")));
    QVERIFY(recording.started.isEmpty());
    QVERIFY(recording.opened.isEmpty());
}

QTEST_GUILESS_MAIN(TestPluginLaunch)
#include "tst_pluginlaunch.moc"

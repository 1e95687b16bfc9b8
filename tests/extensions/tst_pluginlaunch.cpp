/*
 * Checks how a plug-in command becomes a program and its arguments, which programs may start, and
 * why others are refused. A test lays out files with Fixture, puts a Catalogue on them, passes a
 * launcher to the pluginlaunch functions and looks at what reached it. RecordingLauncher only
 * notes started programs and opened files, while ProcessLauncher starts real processes whose
 * arguments come back through argv.out. Files and links have to be in place before the launch
 * call, because the outcome depends on what is on disk.
 */
#include "base/Catalogue.h"
#include "extensions/PluginDescriptor.h"
#include "extensions/PluginLaunch.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "widgets/QtPorts.h"

#include <QFile>
#include <QtTest>

namespace {

// Reads the arguments a recorder wrote. A file that cannot be opened and one without arguments
// both give an empty list, so callers first wait for the file to exist.
QStringList recorded(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    // The bytes f, NUL, NUL split into "f", "" and "", and the loop keeps the first two. An empty
    // last argument therefore survives, while the piece after the final NUL is dropped.
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) // every argument ends with a NUL
        args.append(QString::fromUtf8(parts.at(i)));
    return args;
}

// The folder is made first because QFile::copy does not create it. The copy takes over the
// permissions of the recorder and so stays executable. A failed QVERIFY leaves only this helper,
// but the test is already marked as failed.
void installRecorder(const Fixture &fx, const QString &relative)
{
    QDir().mkpath(QFileInfo(fx.path(relative)).path());
    QVERIFY(QFile::copy(QStringLiteral(ARGV_RECORDER), fx.path(relative)));
}

// The target is stored as given, so a relative one counts from the folder of the link, not from
// the working directory. The link's own folder must exist before it can be made.
void link(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QFile::link(target, path));
}

} // namespace

// Slots with a _data partner run once for each of its rows, the others once. Launchers and
// fixtures are local to a test, so nothing recorded carries over to the next row.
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
    void programStaysInsidePlugins_data();
    void programStaysInsidePlugins();
    void folderPluginStaysInsidePlugins_data();
    void folderPluginStaysInsidePlugins();
    void backslashedArgumentsArrive();
    void shippedProgramOfAShippedCommand_data();
    void shippedProgramOfAShippedCommand();
    void refusalNamesDescriptorAndCommand();
    void pluginsLinkedOutOfTheCatalogue();
};

void TestPluginLaunch::resolve_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program"); // as spelt on disk where the file is there
    QTest::addColumn<QStringList>("arguments");
    // No conv.exe is written by the test, yet a full path is expected: resolving only works out
    // the place, and a missing file is refused at launch.
    QTest::newRow("plain") << "conv.exe" << "plugins/conv.exe" << QStringList();
    // The first blank outside quotes ends the program, and the rest is split into arguments.
    QTest::newRow("own arguments") << "tool.exe -q" << "plugins/tool.exe" << QStringList{QStringLiteral("-q")};
    // Backslashes in the program part act as folder separators.
    QTest::newRow("backslashes") << "Export\\kelvaro-export --all" << "plugins/Export/kelvaro-export"
                                 << QStringList{QStringLiteral("--all")};
    // Names are matched to the disk without regard to letter case, and the result carries the
    // spelling found there.
    QTest::newRow("letter case of the files") << "EXPORT\\Kelvaro-Export" << "plugins/Export/kelvaro-export"
                                              << QStringList();
    // Double quotes hold blanks together and are dropped: the command gives the program my tool/go
    // and the arguments a b and c.
    QTest::newRow("quoted program") << "\"my tool\\go\" \"a b\" c" << "plugins/my tool/go"
                                    << QStringList{QStringLiteral("a b"), QStringLiteral("c")};
    // Single quotes have no meaning here, so 'a b' falls into two arguments that keep their quote
    // marks. The backslash in C:\x stays, since only the program is converted.
    QTest::newRow("backslashes in arguments")
        << "Export\\kelvaro-export f 'a b' C:\\x" << "plugins/Export/kelvaro-export"
        << QStringList{QStringLiteral("f"), QStringLiteral("'a"), QStringLiteral("b'"), QStringLiteral("C:\\x")};
    // A backslash does not escape anything, inside double quotes or outside: the two that open
    // \\srv\share both arrive.
    QTest::newRow("quoted argument with backslashes")
        << "\"my tool\\go\" \"C:\\Program Files\\x\" \\\\srv\\share" << "plugins/my tool/go"
        << QStringList{QStringLiteral("C:\\Program Files\\x"), QStringLiteral("\\\\srv\\share")};
    // A command without a program is no error at this stage; it gives an empty program and no
    // arguments.
    QTest::newRow("empty") << "" << "" << QStringList();
    QTest::newRow("blanks only") << "   " << "" << QStringList();
}

void TestPluginLaunch::resolve()
{
    QFETCH(QString, command);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    Fixture fx;
    // Plain files are enough, because resolving does not ask whether a file can be executed.
    fx.writeBytes(QStringLiteral("plugins/Export/kelvaro-export"), "x");
    fx.writeBytes(QStringLiteral("plugins/my tool/go"), "x");
    const pluginlaunch::Command c = pluginlaunch::resolve(Catalogue(fx.root()), command);
    // An empty column means no program at all, so it is compared as an empty string and not as a
    // path below the fixture.
    QCOMPARE(c.program, program.isEmpty() ? QString() : fx.path(program));
    QCOMPARE(c.arguments, arguments);
}

void TestPluginLaunch::entryAppendsDiskArguments()
{
    Fixture fx;
    Fixture::writeProgram(fx.path(QStringLiteral("Plugins/tool.exe")));
    Fixture::writeProgram(fx.path(QStringLiteral("Plugins/conv.exe")));
    RecordingLauncher launcher;
    const Catalogue catalogue(fx.root());
    // The three values after the command are the disk, its type and the debtor; they follow the
    // command's own -q in that order.
    pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("tool.exe -q"), QStringLiteral("Photos 2003"),
                              QStringLiteral("DVD"), QString());
    pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("conv.exe"), QString(), QString(), QString());
    QCOMPARE(launcher.started.size(), 2);
    QCOMPARE(launcher.started.at(0).program, fx.path(QStringLiteral("Plugins/tool.exe")));
    QCOMPARE(launcher.started.at(0).arguments,
             (QStringList{QStringLiteral("-q"), QStringLiteral("Photos 2003"), QStringLiteral("DVD"), QString()}));
    // The program works in the catalogue's root, not in the Plugins folder it was started from.
    QCOMPARE(launcher.started.at(0).workingDirectory, fx.root());
    // No disk chosen: three empty arguments.
    QCOMPARE(launcher.started.at(1).arguments, (QStringList{QString(), QString(), QString()}));
    // The opened list is for files handed over to be shown, which a command entry does not do.
    QVERIFY(launcher.opened.isEmpty());
}

void TestPluginLaunch::autoLaunchAddsNothing()
{
    Fixture fx;
    Fixture::writeProgram(fx.path(QStringLiteral("Plugins/agent.exe")));
    RecordingLauncher launcher;
    // A start without a menu entry has no disk to tell about, so only the command's own argument
    // is passed on, without three empty ones.
    pluginlaunch::autoLaunch(launcher, Catalogue(fx.root()), QStringLiteral("agent.exe --quiet"));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.at(0).program, fx.path(QStringLiteral("Plugins/agent.exe")));
    QCOMPARE(launcher.started.at(0).arguments, QStringList{QStringLiteral("--quiet")});
}

// The rows hold blanks and shell syntax. Passed as a list, each value must stay exactly one
// argument; if a shell saw them, several rows would create a file named pwned.
void TestPluginLaunch::argumentsArriveIntact_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("debtor");
    QTest::newRow("blanks") << "Photos 2003" << "DVD R" << "Анна Петрова";
    // The empty debtor must still arrive as the last argument, or a plug-in reading by position
    // would miscount.
    QTest::newRow("not lent") << "Диск" << "CD" << "";
    QTest::newRow("command substitution") << "$(touch pwned)" << "`touch pwned`" << "${HOME}";
    QTest::newRow("separators") << "a; touch pwned" << "b && touch pwned" << "c | touch pwned";
    QTest::newRow("quotes") << "it's" << "\"DVD\"" << "\" ; touch pwned ; \"";
    // A shell would turn the first value into a new file, the star into file names and the tilde
    // into a home folder.
    QTest::newRow("redirection and globs") << "> pwned" << "*" << "~";
}

// The real launcher with a plug-in that writes down what it got.
void TestPluginLaunch::argumentsArriveIntact()
{
    QFETCH(QString, disk);
    QFETCH(QString, type);
    QFETCH(QString, debtor);
    Fixture fx;
    // The folder and file are spelt differently from the command below, so the letter case and
    // backslash rules are tried with a real process too.
    installRecorder(fx, QStringLiteral("Plugins/Rec/record"));
    ProcessLauncher launcher;
    QVERIFY(pluginlaunch::launchEntry(launcher, Catalogue(fx.root()), QStringLiteral("rec\\RECORD --from-menu"),
                                      disk, type, debtor));
    // The launch does not wait for the program to finish, so the test polls for its output. The
    // file is looked for in the root because that is the working directory.
    QTRY_VERIFY(fx.exists(QStringLiteral("argv.out")));
    QCOMPARE(recorded(fx.path(QStringLiteral("argv.out"))),
             (QStringList{QStringLiteral("--from-menu"), disk, type, debtor}));
    // Any file made by a shell command in the values would land in this same working directory.
    QVERIFY(!fx.exists(QStringLiteral("pwned")));
}

void TestPluginLaunch::folderPlugin()
{
    Fixture fx;
    installRecorder(fx, QStringLiteral("Plugins/Tools/run"));
    // This run file is not executable, and its name in capitals must still be found.
    fx.writeBytes(QStringLiteral("Plugins/Docs/RUN"), "a page, not a program");
    const Catalogue catalogue(fx.root());
    RecordingLauncher launcher;
    // A folder plug-in is named by its folder, and its run file decides what happens: an
    // executable one is started, another one is opened. Both count as success.
    QVERIFY(pluginlaunch::launchFolderPlugin(launcher, catalogue, QStringLiteral("Tools")));
    QVERIFY(pluginlaunch::launchFolderPlugin(launcher, catalogue, QStringLiteral("Docs")));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.at(0).program, fx.path(QStringLiteral("Plugins/Tools/run")));
    // Neither the disk nor other values are added for a folder plug-in.
    QVERIFY(launcher.started.at(0).arguments.isEmpty());
    QCOMPARE(launcher.opened, QStringList{fx.path(QStringLiteral("Plugins/Docs/RUN"))});

    // And for real: the program starts in the data folder.
    ProcessLauncher real;
    QVERIFY(pluginlaunch::launchFolderPlugin(real, catalogue, QStringLiteral("Tools")));
    // Finding argv.out in the root shows the working directory. The wait also gives the empty list
    // below its meaning, since a missing file would read as empty too.
    QTRY_VERIFY(fx.exists(QStringLiteral("argv.out")));
    QVERIFY(recorded(fx.path(QStringLiteral("argv.out"))).isEmpty());
}

// A missing file, a file that is not executable and an empty command all come back as false.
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
    // A folder that does not exist leads neither to a start nor to an opened file.
    QVERIFY(!pluginlaunch::launchFolderPlugin(recording, catalogue, QStringLiteral("Nothing")));
    QVERIFY(recording.started.isEmpty());
    QVERIFY(recording.opened.isEmpty());
}

void TestPluginLaunch::programStaysInsidePlugins_data()
{
    QTest::addColumn<QString>("command");
    // The refusal travels as an int, so the enum needs no registration as a column type.
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("program"); // started, relative to the folder; empty: none
    using R = pluginlaunch::Refusal;
    // The many steps up are meant to pass the root from any fixture depth; further ones at the
    // root stay there.
    QTest::newRow("climbs to the system shell") << "../../../../../../../../bin/sh -c \"id > out\"" << int(R::Outside)
                                                << "";
    QTest::newRow("climbs with backslashes") << "..\\outside.sh" << int(R::Outside) << "";
    // The link itself lies in Plugins, but its target does not, and the target counts.
    QTest::newRow("link to a program outside") << "out-link" << int(R::Outside) << "";
    // The link far leads to the catalogue's root. Being inside the catalogue is not enough:
    // outside.sh lies beside Plugins, not in it.
    QTest::newRow("folder link leading outside") << "far\\outside.sh --x" << int(R::Outside) << "";
    // A leading slash does not leave the folder: the path looked for is Plugins/bin/sh, which is
    // missing.
    QTest::newRow("absolute path stays below Plugins") << "/bin/sh -c id" << int(R::Missing) << "";
    // The path is judged by where it ends, so stepping through sub and back is allowed.
    QTest::newRow("climbs and comes back") << "sub/../tool" << int(R::None) << "Plugins/tool";
    // The program handed to the launcher is the link's target, not the link.
    QTest::newRow("link inside") << "in-link --x" << int(R::None) << "Plugins/tool";
    QTest::newRow("missing") << "nothing.exe" << int(R::Missing) << "";
    QTest::newRow("not executable") << "data.txt" << int(R::NotExecutable) << "";
    // A folder has its own refusal, apart from that for a file that cannot be executed.
    QTest::newRow("a folder") << "sub" << int(R::Folder) << "";
    QTest::newRow("no program") << "  " << int(R::NoProgram) << "";
}

// The program started is the one the command names once `..` and links are resolved, and only
// when that lies inside Plugins.
void TestPluginLaunch::programStaysInsidePlugins()
{
    QFETCH(QString, command);
    QFETCH(int, refusal);
    QFETCH(QString, program);
    Fixture fx;
    Fixture::writeProgram(fx.path(QStringLiteral("Plugins/tool")));
    Fixture::writeProgram(fx.path(QStringLiteral("outside.sh")));
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("Plugins/sub"))));
    fx.writeBytes(QStringLiteral("Plugins/data.txt"), "x");
    link(fx.path(QStringLiteral("outside.sh")), fx.path(QStringLiteral("Plugins/out-link")));
    link(fx.path(QStringLiteral("Plugins/tool")), fx.path(QStringLiteral("Plugins/in-link")));
    // Points back at the whole fixture, which gives the rows a way out of Plugins through a folder
    // instead of a file.
    link(fx.root(), fx.path(QStringLiteral("Plugins/far")));
    const Catalogue catalogue(fx.root());

    RecordingLauncher launcher;
    // The same command goes through a menu entry and through an automatic start, since both must
    // come to the same decision.
    const pluginlaunch::Outcome entry =
        pluginlaunch::launchEntry(launcher, catalogue, command, QStringLiteral("D"), QString(), QString());
    const pluginlaunch::Outcome start = pluginlaunch::autoLaunch(launcher, catalogue, command);
    QCOMPARE(int(entry.refusal), refusal);
    QCOMPARE(int(start.refusal), refusal);
    // For a refused row the launcher must have stayed untouched by both calls.
    if (program.isEmpty()) {
        QVERIFY(launcher.started.isEmpty());
        return;
    }
    // The expected path is resolved in the same way, so links in the fixture's own location do not
    // upset the comparison.
    const QString real = QFileInfo(fx.path(program)).canonicalFilePath();
    QCOMPARE(launcher.started.size(), 2);
    QCOMPARE(launcher.started.at(0).program, real);
    QCOMPARE(launcher.started.at(1).program, real);
}

void TestPluginLaunch::folderPluginStaysInsidePlugins_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("refusal");
    using R = pluginlaunch::Refusal;
    // The run file behind this link is a working program, so only its place can be the reason for
    // refusing it.
    QTest::newRow("folder linked from outside") << "Away" << int(R::Outside);
    QTest::newRow("run linked to the shell") << "Shell" << int(R::Outside);
    // The check covers files that would be opened as well as programs that would be started.
    QTest::newRow("page linked from outside") << "Page" << int(R::Outside);
    // The folder exists, but there is no run file in it.
    QTest::newRow("no run") << "Empty" << int(R::Missing);
    QTest::newRow("a program inside") << "Tools" << int(R::None);
}

void TestPluginLaunch::folderPluginStaysInsidePlugins()
{
    QFETCH(QString, item);
    QFETCH(int, refusal);
    Fixture fx;
    Fixture::writeProgram(fx.path(QStringLiteral("elsewhere/run")));
    // Written without the right to execute, so its row would end in an opened file if the place
    // were not checked.
    fx.writeBytes(QStringLiteral("secret.txt"), "x");
    Fixture::writeProgram(fx.path(QStringLiteral("Plugins/Tools/run")));
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("Plugins/Empty"))));
    link(fx.path(QStringLiteral("elsewhere")), fx.path(QStringLiteral("Plugins/Away")));
    link(QStringLiteral("/bin/sh"), fx.path(QStringLiteral("Plugins/Shell/run")));
    // The relative target counts from Plugins/Page: two steps up is the fixture's root, where
    // secret.txt lies.
    link(QStringLiteral("../../secret.txt"), fx.path(QStringLiteral("Plugins/Page/run")));
    RecordingLauncher launcher;
    const pluginlaunch::Outcome outcome =
        pluginlaunch::launchFolderPlugin(launcher, Catalogue(fx.root()), item);
    QCOMPARE(int(outcome.refusal), refusal);
    // Holds for the accepted row too, because Tools/run is a program and is started, not opened.
    QVERIFY(launcher.opened.isEmpty());
    // An Outcome converts to true when the launch went through, so just the accepted row expects
    // one start.
    QCOMPARE(launcher.started.size(), outcome ? 1 : 0);
}

// Only the program's path is written the Windows way; its arguments arrive as written.
void TestPluginLaunch::backslashedArgumentsArrive()
{
    Fixture fx;
    installRecorder(fx, QStringLiteral("Plugins/sub/rec.sh"));
    ProcessLauncher launcher;
    // Four arguments come from the command and three are added. The backslash in the disk name D\1
    // must stay as well, although the one in sub\rec.sh becomes a separator.
    QVERIFY(pluginlaunch::launchEntry(launcher, Catalogue(fx.root()), QStringLiteral("sub\\rec.sh f 'a b' C:\\x"),
                                      QStringLiteral("D\\1"), QStringLiteral("CD"), QString()));
    QTRY_VERIFY(fx.exists(QStringLiteral("argv.out")));
    QCOMPARE(recorded(fx.path(QStringLiteral("argv.out"))),
             (QStringList{QStringLiteral("f"), QStringLiteral("'a"), QStringLiteral("b'"), QStringLiteral("C:\\x"),
                          QStringLiteral("D\\1"), QStringLiteral("CD"), QString()}));
}

void TestPluginLaunch::shippedProgramOfAShippedCommand_data()
{
    QTest::addColumn<bool>("ownProgram");      // the catalogue's Plugins holds the program
    QTest::addColumn<bool>("shippedCommand");  // the shipped descriptor holds the command
    QTest::addColumn<bool>("shippedOutside");  // the package's program is a link out of it
    QTest::addColumn<QString>("started");      // "own", "shipped" or ""
    // The catalogue's Plugins is empty here, so the program is taken from the package the command
    // came with.
    QTest::newRow("copied descriptor, no program") << false << true << false << "shipped";
    // Both places hold the program, and the catalogue is preferred.
    QTest::newRow("the catalogue's own program wins") << true << true << false << "own";
    // The package does have the program, but without the shipped command it must not be used.
    QTest::newRow("a command the package does not hold") << false << false << false << "";
    // The fallback keeps the same rule as the catalogue: a link leading out of the package is
    // refused.
    QTest::newRow("the package's program must stay in it too") << false << true << true << "";
}

void TestPluginLaunch::shippedProgramOfAShippedCommand()
{
    QFETCH(bool, ownProgram);
    QFETCH(bool, shippedCommand);
    QFETCH(bool, shippedOutside);
    QFETCH(QString, started);
    Fixture fx;
    const QString package = fx.path(QStringLiteral("package/plugins"));
    // Either way something called kelvaro-export is in the package; the row decides whether it is
    // a real file there or a link to a program outside.
    if (shippedOutside) {
        Fixture::writeProgram(fx.path(QStringLiteral("elsewhere")));
        link(fx.path(QStringLiteral("elsewhere")), package + QStringLiteral("/Export/kelvaro-export"));
    } else {
        Fixture::writeProgram(package + QStringLiteral("/Export/kelvaro-export"));
    }
    if (ownProgram)
        Fixture::writeProgram(fx.path(QStringLiteral("catalogue/Plugins/Export/kelvaro-export")));
    // Plugins exists in every row, so a missing program is the only reason to look further.
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("catalogue/Plugins"))));
    const Catalogue catalogue(fx.path(QStringLiteral("catalogue")));
    // The source says where the descriptor was read and to which catalogue it belongs. The last
    // field is the package's folder, and leaving it empty rules the fallback out.
    PluginSource source{QStringLiteral("Export.kvp"), catalogue.path(kPluginsFolder), catalogue.root(),
                        shippedCommand ? package : QString()};
    RecordingLauncher launcher;
    const pluginlaunch::Outcome outcome = pluginlaunch::launchEntry(
        launcher, catalogue, source, QStringLiteral("Export\\kelvaro-export --all"), QStringLiteral("D"), QString(),
        QString());
    if (started.isEmpty()) {
        QVERIFY(!outcome);
        QVERIFY(launcher.started.isEmpty());
        return;
    }
    QVERIFY(outcome);
    QCOMPARE(launcher.started.size(), 1);
    const QString expected = started == QLatin1String("own")
                                 ? fx.path(QStringLiteral("catalogue/Plugins/Export/kelvaro-export"))
                                 : package + QStringLiteral("/Export/kelvaro-export");
    // The launcher gets the resolved path, so the expected one is resolved before comparing.
    QCOMPARE(launcher.started.at(0).program, QFileInfo(expected).canonicalFilePath());
    QCOMPARE(launcher.started.at(0).arguments,
             (QStringList{QStringLiteral("--all"), QStringLiteral("D"), QString(), QString()}));
    // A program from the package still works in the catalogue's root, not in the package.
    QCOMPARE(launcher.started.at(0).workingDirectory, catalogue.root());
}

void TestPluginLaunch::refusalNamesDescriptorAndCommand()
{
    // The outcome is put together by hand, so the wording is tested without files or a launch.
    const pluginlaunch::Outcome outside{pluginlaunch::Refusal::Outside, QStringLiteral("/bin/sh")};
    const QString text = pluginlaunch::refusalText(QStringLiteral("evil.kvp"),
                                                   QStringLiteral("../../bin/sh -c \"id > out\""), outside);
    // The whole text is printed if a part is missing from it.
    QVERIFY2(text.contains(QStringLiteral("«evil.kvp»")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("../../bin/sh -c \"id > out\"")), qPrintable(text));
    // The phrase means outside the plug-ins folder and belongs to the reason Outside.
    QVERIFY2(text.contains(QStringLiteral("вне папки плагинов")), qPrintable(text));
    // Each reason words itself.
    QStringList reasons;
    // None is left out, as it is not a refusal. A new reason should be added to this list and to
    // the count below.
    for (auto r : {pluginlaunch::Refusal::NoProgram, pluginlaunch::Refusal::Missing, pluginlaunch::Refusal::Outside,
                   pluginlaunch::Refusal::Folder, pluginlaunch::Refusal::NotExecutable,
                   pluginlaunch::Refusal::StartFailed})
        reasons.append(pluginlaunch::refusalText(QStringLiteral("a.kvp"), QStringLiteral("a"), {r, QString()}));
    // Two reasons with the same wording would merge here and bring the count below six.
    reasons.removeDuplicates();
    QCOMPARE(reasons.size(), 6);
}

// A copied catalogue whose Plugins is itself a link to a folder of programs elsewhere starts
// none of them, by a descriptor's command or as a folder plug-in.
void TestPluginLaunch::pluginsLinkedOutOfTheCatalogue()
{
    Fixture fx;
    Fixture::writeProgram(fx.path(QStringLiteral("system/tool")));
    Fixture::writeProgram(fx.path(QStringLiteral("system/Tools/run")));
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("catalogue"))));
    // The programs do lie inside the folder that Plugins leads to, so a check against the resolved
    // Plugins alone would let them pass. The folder itself must also lie in the catalogue.
    link(fx.path(QStringLiteral("system")), fx.path(QStringLiteral("catalogue/Plugins")));
    const Catalogue catalogue(fx.path(QStringLiteral("catalogue")));
    RecordingLauncher launcher;
    // All three ways to start something are tried, since each must refuse.
    QCOMPARE(int(pluginlaunch::autoLaunch(launcher, catalogue, QStringLiteral("tool")).refusal),
             int(pluginlaunch::Refusal::Outside));
    QCOMPARE(int(pluginlaunch::launchEntry(launcher, catalogue, QStringLiteral("tool"), QString(), QString(), QString())
                     .refusal),
             int(pluginlaunch::Refusal::Outside));
    QCOMPARE(int(pluginlaunch::launchFolderPlugin(launcher, catalogue, QStringLiteral("Tools")).refusal),
             int(pluginlaunch::Refusal::Outside));
    QVERIFY(launcher.started.isEmpty());
    QVERIFY(launcher.opened.isEmpty());

    // A folder inside the catalogue linked as Plugins is the catalogue's own.
    QVERIFY(QFile::remove(fx.path(QStringLiteral("catalogue/Plugins"))));
    Fixture::writeProgram(fx.path(QStringLiteral("catalogue/kept/tool")));
    link(fx.path(QStringLiteral("catalogue/kept")), fx.path(QStringLiteral("catalogue/Plugins")));
    // A new Catalogue is made after the link has been replaced, so the result does not hang on
    // what the first one saw.
    QVERIFY(pluginlaunch::autoLaunch(launcher, Catalogue(fx.path(QStringLiteral("catalogue"))), QStringLiteral("tool")));
    // The launcher is the one used above and was still empty there, so the single start is this
    // one.
    QCOMPARE(launcher.started.size(), 1);
}

// Real processes and polling need an application object, but no display.
QTEST_GUILESS_MAIN(TestPluginLaunch)
#include "tst_pluginlaunch.moc"

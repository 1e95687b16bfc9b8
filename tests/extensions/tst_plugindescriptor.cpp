/*
 * Checks how the lines of a plug-in descriptor become entries, and how a plug-ins folder is
 * scanned into entries, commands to start and folder items. The walk rows hand line lists straight
 * to readPluginDescriptor; the other tests write files through a Fixture and read them through a
 * Catalogue on its root. A data function names and types its columns, and the test it serves must
 * fetch them under the same names and types.
 */
#include "base/Catalogue.h"
#include "extensions/PluginDescriptor.h"
#include "tests/support/Fixture.h"

#include <QtTest>

// Makes QList<PluginEntry> usable as a test column, since Qt handles a list of a type once that
// type is declared.
Q_DECLARE_METATYPE(PluginEntry)

namespace {

using P = PluginPlace;

// Captions and commands are decoded as UTF-8, so Cyrillic literals here compare equal to text
// decoded by the reader. An empty literal also equals a null QString.
PluginEntry e(P place, const char *caption, const char *command)
{
    return PluginEntry{place, QString::fromUtf8(caption), QString::fromUtf8(command)};
}

// One item is one line without its line end; blanks inside an item are kept, which the verbatim
// rows rely on.
QStringList lines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out.append(QString::fromUtf8(s));
    return out;
}

// The enum value is the index, so the names must stand in the order of PluginPlace, and a new
// place needs a name here.
char *placeName(P p)
{
    static const char *names[] = {"DiskContext", "Plugins", "Main", "DiskMenu", "WindowMenu", "OptionsMenu"};
    return qstrdup(names[int(p)]);
}

} // namespace

// Qt Test picks this overload up when a comparison fails and prints, say, Main "Convert"
// "conv.exe". The quotes make trailing blanks in a caption visible.
char *toString(const PluginEntry &entry)
{
    const QByteArray text = QByteArray(placeName(entry.place)) + " \"" + entry.caption.toUtf8() + "\" \""
        + entry.command.toUtf8() + '"';
    // Qt Test frees the returned text with delete[], so it has to be a qstrdup copy.
    return qstrdup(text.constData());
}

// Qt Test pairs slots by name: a slot ending in _data runs first and its rows drive the slot
// without that ending, so rename both together.
class TestPluginDescriptor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk_data();
    void walk();
    void readsFileInCodePage1251();
    void scan_data();
    void scan();
    void betweenEntriesRunsForEveryEntry();
};

void TestPluginDescriptor::walk_data()
{
    QTest::addColumn<QStringList>("descriptor");
    QTest::addColumn<QList<PluginEntry>>("entries");
    QTest::addColumn<QStringList>("autoLaunches");
    QTest::addColumn<QString>("name");

    // After the marker, Main takes the next two lines as caption and command, and End stops the
    // walk.
    QTest::newRow("five-line Main")
        << lines({"Plugin For Kelvaro", "Main", "Convert", "conv.exe", "End"})
        << QList<PluginEntry>{e(P::Main, "Convert", "conv.exe")} << QStringList() << QString();
    // The marker is compared with letter case; without it no later line is read as an entry.
    QTest::newRow("marker in small letters")
        << lines({"plugin for kelvaro", "Main", "Convert", "conv.exe", "End"})
        << QList<PluginEntry>() << QStringList() << QString();
    QTest::newRow("marker with a blank")
        << lines({"Plugin For Kelvaro ", "Main", "Convert", "conv.exe", "End"})
        << QList<PluginEntry>() << QStringList() << QString();
    QTest::newRow("empty") << QStringList() << QList<PluginEntry>() << QStringList() << QString();
    // Entries keep the order of the file, not that of the enum. Name takes one line and fills the
    // name instead of adding an entry.
    QTest::newRow("every place in order")
        << lines({"Plugin For Kelvaro", "Name", "Все", "OptionsMenu", "O", "o.exe", "DiskContext", "C", "c.exe",
                  "Plugins", "P", "p.exe", "WindowMenu", "W", "w.exe", "DiskMenu", "D", "d.exe", "End"})
        << QList<PluginEntry>{e(P::OptionsMenu, "O", "o.exe"), e(P::DiskContext, "C", "c.exe"),
                              e(P::Plugins, "P", "p.exe"), e(P::WindowMenu, "W", "w.exe"),
                              e(P::DiskMenu, "D", "d.exe")}
        << QStringList() << QStringLiteral("Все");
    // AutoLaunch takes one line and does two things with it: agent.exe replaces scan.exe in the
    // entry before it and is also listed for starting.
    QTest::newRow("AutoLaunch takes over the last entry")
        << lines({"Plugin For Kelvaro", "DiskContext", "Scan", "scan.exe", "AutoLaunch", "agent.exe", "End"})
        << QList<PluginEntry>{e(P::DiskContext, "Scan", "agent.exe")} << lines({"agent.exe"}) << QString();
    // With no entry before it there is nothing to replace, and the later entry keeps its own
    // p.exe.
    QTest::newRow("AutoLaunch first only starts")
        << lines({"Plugin For Kelvaro", "AutoLaunch", "agent.exe", "Plugins", "P", "p.exe", "End"})
        << QList<PluginEntry>{e(P::Plugins, "P", "p.exe")} << lines({"agent.exe"}) << QString();
    // The command line is looked at again as a keyword: Main is the command of Scan and then opens
    // an entry with Top and top.exe.
    QTest::newRow("command line Main counts as a keyword")
        << lines({"Plugin For Kelvaro", "DiskContext", "Scan", "Main", "Top", "top.exe", "End"})
        << QList<PluginEntry>{e(P::DiskContext, "Scan", "Main"), e(P::Main, "Top", "top.exe")}
        << QStringList() << QString();
    // Only the first keyword differs from the row above, yet Main stays a mere command here and
    // Top and top.exe are skipped. The two rows together pin the order in which keywords are
    // tested.
    QTest::newRow("Main is tested before DiskMenu")
        << lines({"Plugin For Kelvaro", "DiskMenu", "Scan", "Main", "Top", "top.exe", "End"})
        << QList<PluginEntry>{e(P::DiskMenu, "Scan", "Main")} << QStringList() << QString();
    // End is kept as the command of P and still stops the walk, so the entry for M is not read.
    QTest::newRow("value End ends early")
        << lines({"Plugin For Kelvaro", "Plugins", "P", "End", "Main", "M", "m.exe", "End"})
        << QList<PluginEntry>{e(P::Plugins, "P", "End")} << QStringList() << QString();
    // Keywords are case-sensitive as well: plugins in small letters is skipped like any unknown
    // line.
    QTest::newRow("junk lines skipped")
        << lines({"Plugin For Kelvaro", "", "plugins", "Hello", "Plugins", "P", "p.exe", "End"})
        << QList<PluginEntry>{e(P::Plugins, "P", "p.exe")} << QStringList() << QString();
    QTest::newRow("no End: to the end of the file")
        << lines({"Plugin For Kelvaro", "Main", "M", "m.exe", "DiskMenu", "D", "d.exe"})
        << QList<PluginEntry>{e(P::Main, "M", "m.exe"), e(P::DiskMenu, "D", "d.exe")} << QStringList() << QString();
    // The entry is still added when the list stops after its caption; its command is then empty.
    QTest::newRow("cut short: missing lines read empty")
        << lines({"Plugin For Kelvaro", "Main", "M"})
        << QList<PluginEntry>{e(P::Main, "M", "")} << QStringList() << QString();
    QTest::newRow("nothing after End")
        << lines({"Plugin For Kelvaro", "End", "Main", "M", "m.exe"})
        << QList<PluginEntry>() << QStringList() << QString();
    // The ampersand, the trailing blanks and the backslash all survive; splitting the command is
    // not done at this stage.
    QTest::newRow("caption taken verbatim")
        << lines({"Plugin For Kelvaro", "Plugins", "&Экспорт  ", "Export\\kelvaro-export --all", "End"})
        << QList<PluginEntry>{e(P::Plugins, "&Экспорт  ", "Export\\kelvaro-export --all")}
        << QStringList() << QString();
}

void TestPluginDescriptor::walk()
{
    QFETCH(QStringList, descriptor);
    QFETCH(QList<PluginEntry>, entries);
    QFETCH(QStringList, autoLaunches);
    QFETCH(QString, name);
    const PluginDescriptor d = readPluginDescriptor(descriptor);
    QCOMPARE(d.entries, entries);
    QCOMPARE(d.autoLaunches, autoLaunches);
    QCOMPARE(d.name, name);
}

void TestPluginDescriptor::readsFileInCodePage1251()
{
    // The bytes are written raw so that no text encoding comes between test and reader. In the
    // literal, the \n after the last hex escape also keeps the e of export.exe from being read as
    // another hex digit.
    Fixture fx;
    // Bare LF line ends are read too; the caption is code page 1251.
    fx.writeBytes(QStringLiteral("plugins/Export.kvp"),
                  "Plugin For Kelvaro\nPlugins\n\xdd\xea\xf1\xef\xee\xf0\xf2\nexport.exe\nEnd\n");
    const PluginDescriptor d = readPluginDescriptor(Catalogue(fx.root()), QStringLiteral("Export.kvp"));
    QCOMPARE(d.entries, (QList<PluginEntry>{e(P::Plugins, "Экспорт", "export.exe")}));
    // A file that is not there gives a descriptor without entries.
    QVERIFY(readPluginDescriptor(Catalogue(fx.root()), QStringLiteral("Missing.kvp")).entries.isEmpty());
}

void TestPluginDescriptor::scan_data()
{
    QTest::addColumn<bool>("noPlugins");
    QTest::addColumn<bool>("useNew");
    QTest::addColumn<bool>("useOld");
    QTest::addColumn<QList<PluginEntry>>("entries");
    QTest::addColumn<QStringList>("autoLaunches");
    QTest::addColumn<QStringList>("folderItems");

    // The entry of a.KVP comes before that of conv.kvp, and conv.exe has already given way to
    // agent.exe through AutoLaunch.
    const QList<PluginEntry> both{e(P::Main, "A", "a.exe"), e(P::Plugins, "Conv", "agent.exe")};
    QTest::newRow("defaults") << false << true << false << both << lines({"agent.exe"}) << QStringList();
    // noPlugins wins even with both other flags on.
    QTest::newRow("-noplugins") << true << true << true << QList<PluginEntry>() << QStringList() << QStringList();
    QTest::newRow("UseNewPlugins off") << false << false << false << QList<PluginEntry>() << QStringList()
                                       << QStringList();
    // The old style lists the folder's items, descriptors and plain files included, beside the
    // entries of the new style.
    QTest::newRow("UseOldPlugins on") << false << true << true << both << lines({"agent.exe"})
                                      << lines({"Tools", "a.KVP", "conv.kvp", "notes.txt"});
}

void TestPluginDescriptor::scan()
{
    QFETCH(bool, noPlugins);
    QFETCH(bool, useNew);
    QFETCH(bool, useOld);
    QFETCH(QList<PluginEntry>, entries);
    QFETCH(QStringList, autoLaunches);
    QFETCH(QStringList, folderItems);

    Fixture fx;
    fx.writeLines(QStringLiteral("Plugins/conv.kvp"),
                  lines({"Plugin For Kelvaro", "Plugins", "Conv", "conv.exe", "AutoLaunch", "agent.exe", "End"}));
    // Any letter case of the extension is a descriptor, as on the system the files come from.
    fx.writeLines(QStringLiteral("Plugins/a.KVP"), lines({"Plugin For Kelvaro", "Main", "A", "a.exe", "End"}));
    // A hidden descriptor must show up neither among the entries nor among the folder items.
    fx.writeLines(QStringLiteral("Plugins/.hidden.kvp"), lines({"Plugin For Kelvaro", "Main", "H", "h.exe", "End"}));
    fx.writeBytes(QStringLiteral("Plugins/Tools/run"), "#!/bin/sh\n");
    fx.writeBytes(QStringLiteral("Plugins/notes.txt"), "x");

    PluginFlags flags;
    flags.noPlugins = noPlugins;
    flags.useNewPlugins = useNew;
    flags.useOldPlugins = useOld;
    const PluginScan scan = scanPlugins(Catalogue(fx.root()), flags);
    QCOMPARE(scan.entries, entries);
    // Only the commands of the start records are compared here.
    QStringList started;
    for (const PluginStart &s : scan.autoLaunches)
        started.append(s.command);
    QCOMPARE(started, autoLaunches);
    QCOMPARE(scan.folderItems, folderItems);
}

void TestPluginDescriptor::betweenEntriesRunsForEveryEntry()
{
    Fixture fx;
    fx.writeLines(QStringLiteral("PLUGINS/one.kvp"), lines({"Plugin For Kelvaro", "End"}));
    fx.writeLines(QStringLiteral("PLUGINS/two.kvp"), lines({"not a descriptor"}));
    int calls = 0;
    PluginFlags flags;
    flags.useOldPlugins = true;
    // useNewPlugins keeps its default, and the count below needs it to be on. The callback also
    // runs for two.kvp, which has no marker.
    scanPlugins(Catalogue(fx.root()), flags, [&calls] { ++calls; });
    QCOMPARE(calls, 4); // two descriptors, then the same two as folder items
    // A catalogue folder that does not exist yields an empty list.
    QVERIFY(scanPlugins(Catalogue(fx.path(QStringLiteral("nowhere"))), flags).folderItems.isEmpty());
}

// These tests need an event loop at most, so no GUI application is created.
QTEST_GUILESS_MAIN(TestPluginDescriptor)
#include "tst_plugindescriptor.moc"

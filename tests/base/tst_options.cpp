// Options.dat: the split of a line, every key, the order of lines, RootDir.
#include "base/Catalogue.h"
#include "base/Options.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using options::MenuState;
using options::Values;

// Feeds lines of Options.dat to options::splitLine and options::parse, then whole files to
// Options::load, and checks the settings that come out. The tables need no disk: a row gives
// lines, and parse returns a Values to compare with the expected one. The last two tests write a
// real file in a Fixture, load it through a Catalogue, and follow what changes outside the values:
// the loaded signal, the folders entered and the working directory. Lines take effect in file
// order, so many rows give two lines and expect the later one to count.
Q_DECLARE_METATYPE(MenuState)

namespace {

// One row of expectations: the settings a file leaves, compared field by field.
struct Expect {
    // The initial values are the settings that a file with no known key leaves. A row changes just
    // the fields its lines should affect, so a line that disturbs some other setting is caught
    // too.
    bool useFlatPanel = false;
    int panelAnimateDelay = 50;
    int maxHintStrings = 15;
    bool descriptorPlugins = true;
    bool folderPlugins = false;
    bool showFlatPanelOnStart = false;
    bool noBlend = false;
    bool noLogo = false;
};

} // namespace

// The declaration has to stand at global scope and after the whole struct, which is why it comes
// outside the unnamed namespace. It lets Expect be a column of a test table.
Q_DECLARE_METATYPE(Expect)

class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slot ending in _data first, then calls its namesake once for each row. The
    // two are tied by name alone, so they must be renamed together.
    void splitLine_data();
    void splitLine();
    void settings_data();
    void settings();
    void menuKeys_data();
    void menuKeys();
    void everyMenuKeyGovernsItsEntry();
    void fileReadFromFolder();
    void rootDir();
};

// The value is what follows the last "=", and the key is what stands between that "=" and the one
// before it. So "A=UseFlatPanel=True" loses its "A", and "RootDir=C:\a=b" gives the key "C:\a". A
// line with no "=" is all value with an empty key.
void TestOptions::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << u"UseFlatPanel=True"_s << u"UseFlatPanel"_s << u"True"_s;
    // Neither part is trimmed. The key keeps its trailing blank and so matches no known key, as
    // the "blanks around =" row of the settings shows.
    QTest::newRow("blanks kept") << u"UseFlatPanel = True"_s << u"UseFlatPanel "_s << u" True"_s;
    QTest::newRow("three parts") << u"A=UseFlatPanel=True"_s << u"UseFlatPanel"_s << u"True"_s;
    QTest::newRow("RootDir with =") << u"RootDir=C:\\a=b"_s << u"C:\\a"_s << u"b"_s;
    QTest::newRow("no =") << u"UseFlatPanel"_s << u""_s << u"UseFlatPanel"_s;
    QTest::newRow("ends with =") << u"Exit="_s << u"Exit"_s << u""_s;
    QTest::newRow("empty") << u""_s << u""_s << u""_s;
}

void TestOptions::splitLine()
{
    QFETCH(QString, line);
    const auto [key, value] = options::splitLine(line);
    QTEST(key, "key");
    QTEST(value, "value");
}

void TestOptions::settings_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Expect>("expect");

    // Every row starts from fresh defaults. The change is an auto parameter because each lambda
    // passed in has a type of its own.
    auto row = [](const char *name, QStringList lines, auto change) {
        Expect e;
        change(e);
        QTest::newRow(name) << lines << e;
    };
    row("no lines", {}, [](Expect &) {});
    // This setting is on by default, so False is the one value that shows an effect. The small
    // letters of the key and the capitals of the value show that case is ignored in both.
    row("usenewplugins=FALSE", {u"usenewplugins=FALSE"_s}, [](Expect &e) { e.descriptorPlugins = false; });
    row("blanks around =", {u"UseFlatPanel = True"_s}, [](Expect &) {});
    row("A=UseFlatPanel=True", {u"A=UseFlatPanel=True"_s}, [](Expect &e) { e.useFlatPanel = true; });
    row("UseNewPlugins=True does nothing", {u"UseNewPlugins=True"_s}, [](Expect &) {});
    row("UseOldPlugins=true", {u"UseOldPlugins=true"_s}, [](Expect &e) { e.folderPlugins = true; });
    row("UseOldPlugins=False", {u"UseOldPlugins=False"_s}, [](Expect &) {});
    row("ShowFlatPanelOnStart", {u"SHOWFLATPANELONSTART=TRUE"_s}, [](Expect &e) { e.showFlatPanelOnStart = true; });
    row("UseOldFace", {u"UseOldFace=True"_s}, [](Expect &) {});
    // The delay is kept in one byte, so a number that fits an int wraps: 300 - 256 = 44, and -1
    // becomes 255 in the next row.
    row("delay 300 -> 44", {u"PanelAnimateDelay=300"_s}, [](Expect &e) { e.panelAnimateDelay = 44; });
    row("delay -1 -> 255", {u"PanelAnimateDelay=-1"_s}, [](Expect &e) { e.panelAnimateDelay = 255; });
    // The first line sets 20 so that two outcomes can be told apart: text that is no number keeps
    // the value reached so far, and does not bring back the default 50.
    row("delay abc unchanged", {u"PanelAnimateDelay=20"_s, u"PanelAnimateDelay=abc"_s},
        [](Expect &e) { e.panelAnimateDelay = 20; });
    row("delay with blank unchanged", {u"PanelAnimateDelay= 20"_s}, [](Expect &) {});
    // A number too large for an int is treated as no number at all. It is not wrapped as 300 is.
    row("delay beyond an int unchanged", {u"PanelAnimateDelay=99999999999"_s}, [](Expect &) {});
    row("delay +7", {u"PanelAnimateDelay=+7"_s}, [](Expect &e) { e.panelAnimateDelay = 7; });
    // The hint count wraps in the same way: 256 - 256 = 0.
    row("hints 256 -> 0", {u"MaxHintStrings=256"_s}, [](Expect &e) { e.maxHintStrings = 0; });
    row("hints 3", {u"maxhintstrings=3"_s}, [](Expect &e) { e.maxHintStrings = 3; });
    // AnimateFlatPanel=False works by setting the delay to 0, so a delay line after it turns the
    // animation on again. The next row has the two lines the other way round and ends at 0.
    row("Animate False then delay 20", {u"AnimateFlatPanel=False"_s, u"PanelAnimateDelay=20"_s},
        [](Expect &e) { e.panelAnimateDelay = 20; });
    row("delay 20 then Animate False", {u"PanelAnimateDelay=20"_s, u"AnimateFlatPanel=False"_s},
        [](Expect &e) { e.panelAnimateDelay = 0; });
    // True leaves the delay alone, so the 0 from the line before stays.
    row("Animate True never restores 50", {u"AnimateFlatPanel=False"_s, u"AnimateFlatPanel=True"_s},
        [](Expect &e) { e.panelAnimateDelay = 0; });
    row("NoBlend", {u"NoBlend=True"_s}, [](Expect &e) { e.noBlend = true; });
    row("NoBlend False", {u"NoBlend=False"_s}, [](Expect &) {});
    row("NoLogo", {u"nologo=TRUE"_s}, [](Expect &e) { e.noLogo = true; });
    row("unknown key and no =", {u"Colour=Blue"_s, u"just text"_s, u"=True"_s}, [](Expect &) {});
    // The first letter is the Cyrillic Т, which looks like the Latin one but does not compare
    // equal to it.
    row("Cyrillic value is no True", {u"NoLogo=Тrue"_s}, [](Expect &) {});
    row("later line wins", {u"MaxHintStrings=3"_s, u"MaxHintStrings=9"_s}, [](Expect &e) { e.maxHintStrings = 9; });
}

void TestOptions::settings()
{
    QFETCH(QStringList, lines);
    QFETCH(Expect, expect);
    const Values v = options::parse(lines);
    QCOMPARE(v.useFlatPanel, expect.useFlatPanel);
    QCOMPARE(v.panelAnimateDelay, expect.panelAnimateDelay);
    QCOMPARE(v.maxHintStrings, expect.maxHintStrings);
    QCOMPARE(v.descriptorPlugins, expect.descriptorPlugins);
    QCOMPARE(v.folderPlugins, expect.folderPlugins);
    QCOMPARE(v.showFlatPanelOnStart, expect.showFlatPanelOnStart);
    QCOMPARE(v.noBlend, expect.noBlend);
    QCOMPARE(v.noLogo, expect.noLogo);
    // No row has a RootDir line, so a folder found here would mean that another key was taken for
    // it.
    QVERIFY(v.rootDirs.isEmpty());
}

void TestOptions::menuKeys_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("disabled");
    // Hide and Disable are separate flags that add up over the lines of one key; the second line
    // does not clear the first.
    QTest::newRow("Exit hidden and disabled") << QStringList{u"Exit=Hide"_s, u"Exit=Disable"_s} << u"N10"_s << true << true;
    QTest::newRow("small letters") << QStringList{u"exit=hide"_s} << u"N10"_s << true << false;
    QTest::newRow("Disable only") << QStringList{u"WindowFind=Disable"_s} << u"N5"_s << false << true;
    QTest::newRow("other value ignored") << QStringList{u"Exit=Show"_s} << u"N10"_s << false << false;
    // Keys are compared whole: the beginning of a known key does not count as that key.
    QTest::newRow("Disk is not DiskAdd") << QStringList{u"Disk=Hide"_s} << u"N21"_s << false << false;
    QTest::newRow("DiskAdd") << QStringList{u"DiskAdd=Hide"_s} << u"N21"_s << true << false;
}

void TestOptions::menuKeys()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, entry);
    // The entry is asked for even when no line named it, and both flags must then be false.
    const MenuState state = options::parse(lines).menu(entry);
    QTEST(state.hidden, "hidden");
    QTEST(state.disabled, "disabled");
}

void TestOptions::everyMenuKeyGovernsItsEntry()
{
    QCOMPARE(options::menuKeys().size(), 21);
    QStringList entries;
    for (const options::MenuKey &k : options::menuKeys()) {
        const Values v = options::parse(QStringList{k.key + QStringLiteral("=Hide")});
        // One line must leave exactly one entry, so a key that reached a second menu item would be
        // caught here.
        QCOMPARE(v.menus.size(), 1);
        QCOMPARE(v.menus.first().first, k.entry);
        QVERIFY(v.menus.first().second.hidden);
        entries << k.entry;
    }
    // Twenty-one keys still give twenty-one entries once duplicates are dropped, so no two keys
    // govern the same entry.
    entries.removeDuplicates();
    QCOMPARE(entries.size(), 21);
}

void TestOptions::fileReadFromFolder()
{
    Fixture f;
    Catalogue catalogue(f.root());
    Options o;
    // The spy has to be listening before the first load, because that load's signal is counted.
    QSignalSpy loaded(&o, &Options::loaded);
    o.load(catalogue, [](const QString &) { return true; });
    // The signal is sent even when there is no file to read.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(o.maxHintStrings(), 15); // no file: the defaults

    // Code page 1251, any letter case of the name, a bare LF and a later line winning.
    f.writeBytes(QStringLiteral("OPTIONS.DAT"), QByteArray("MaxHintStrings=4\nUseFlatPanel=True\r\nMaxHintStrings=6\r\n"));
    o.load(catalogue, [](const QString &) { return true; });
    QCOMPARE(o.maxHintStrings(), 6);
    QVERIFY(o.useFlatPanel());

    // Read again from scratch: the defaults come back first.
    f.writeBytes(QStringLiteral("OPTIONS.DAT"), QByteArray("NoLogo=True\r\n"));
    o.load(catalogue, [](const QString &) { return true; });
    // The load before left 6 here. Getting 15 shows that values do not carry over from one load to
    // the next.
    QCOMPARE(o.maxHintStrings(), 15);
    QVERIFY(!o.useFlatPanel());
    QVERIFY(o.noLogo());
}

void TestOptions::rootDir()
{
    Fixture f;
    QDir root(f.root());
    QVERIFY(root.mkpath(QStringLiteral("Cat/Inner")));
    Catalogue catalogue(f.root());
    // The lines are followed in turn, each from the folder reached so far. "cat" leads to Cat, and
    // from there "inner\..\Inner" goes down, up and down again to Cat/Inner. The empty value at
    // the end enters nothing.
    f.writeLines(QStringLiteral("Options.dat"),
                 {QStringLiteral("RootDir=C:\\a=b"),        // key C:\a: ignored
                  QStringLiteral("RootDir=missing"),        // cannot be entered: stays
                  QStringLiteral("RootDir=cat"),            // any letter case, relative
                  QStringLiteral("RootDir=inner\\..\\Inner"), // backslashes, from Cat
                  QStringLiteral("RootDir=")});
    QStringList entered;
    Options o;
    // The function given here takes the place of the default way in: it notes each folder and
    // accepts it, while the catalogue itself stays at the root. "missing" must not reach it at
    // all.
    o.load(catalogue, [&entered](const QString &folder) {
        entered << folder;
        return true;
    });
    QCOMPARE(entered, (QStringList{QDir::cleanPath(f.root() + QStringLiteral("/Cat")),
                                   QDir::cleanPath(f.root() + QStringLiteral("/Cat/Inner"))}));

    // The default way in: the process's working directory and the catalogue's folder.
    const QString before = QDir::currentPath();
    // The catalogue still stands at the root, so this second load reads the new Options.dat from
    // there.
    f.writeLines(QStringLiteral("Options.dat"), {QStringLiteral("RootDir=Cat")});
    o.load(catalogue);
    const QString now = QDir::currentPath();
    QDir::setCurrent(before);
    QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(f.path(QStringLiteral("Cat"))).canonicalFilePath());
    QCOMPARE(catalogue.root(), QDir::cleanPath(f.root() + QStringLiteral("/Cat")));
}

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"

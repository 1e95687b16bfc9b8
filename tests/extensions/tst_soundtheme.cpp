/*
 * Checks how a sound theme is read from Sound/Theme.dat, listed, switched, saved and turned into
 * the path of a sound. Except for the pure name mapping of eventFile, the tests build small folder
 * trees through a Fixture and call the soundtheme functions on a Catalogue rooted there. A
 * SoundTheme value, a folder name plus a file ending, travels from load through switched to save
 * and back into eventFile. The later tests add a second Sound folder belonging to a package, which
 * supplies themes the catalogue itself lacks.
 */
#include "base/Catalogue.h"
#include "extensions/SoundTheme.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

class TestSoundTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its data slot by the _data suffix and runs the test once per row,
    // so both names must change together.
    void eventFile_data();
    void eventFile();
    void load_data();
    void load();
    void listing();
    void listingSkipsDotsAndThemeFile();
    void switching_data();
    void switching();
    void switchRewritesThemeFile();
    void failedSaveNamesTheFileInTheFolderAndWhy();
    void packageThemesAfterOwn_data();
    void packageThemesAfterOwn();
    void themeFolderPrefersOwn_data();
    void themeFolderPrefersOwn();
    void packageThemeChosenInABareCatalogue();
};

void TestSoundTheme::eventFile_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("file");
    // The event number picks the base name, and the theme supplies folder and ending: 12 with
    // Classic and .wav gives Sound/Classic/Click.wav. Numbers 10, 11 and 14 sit in or beside the
    // used range but have no sound, and 0, 255 and -1 check that values outside it give an empty
    // path too.
    const struct { int n; const char *file; } cases[] = {
        {0, ""}, {1, "Sound/Classic/Run.wav"}, {2, "Sound/Classic/Exit.wav"},
        {3, "Sound/Classic/Ok.wav"}, {4, "Sound/Classic/Cancel.wav"},
        {5, "Sound/Classic/DiskAdd.wav"}, {6, "Sound/Classic/DiskGive.wav"},
        {7, "Sound/Classic/DiskGet.wav"}, {8, "Sound/Classic/DiskDel.wav"},
        {9, "Sound/Classic/DiskAlert.wav"}, {10, ""}, {11, ""}, {12, "Sound/Classic/Click.wav"},
        {13, "Sound/Classic/Credits.wav"}, {14, ""}, {255, ""}, {-1, ""},
    };
    // Rows are named after the event number, so a failure report shows which event broke.
    for (const auto &c : cases)
        QTest::addRow("%d", c.n) << c.n << QString::fromLatin1(c.file);
}

void TestSoundTheme::eventFile()
{
    QFETCH(int, event);
    QFETCH(QString, file);
    QCOMPARE(soundtheme::eventFile({QStringLiteral("Classic"), QStringLiteral(".wav")}, event), file);
}

void TestSoundTheme::load_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::newRow("two lines") << QByteArray("Classic\r\n.wav\r\n") << "Classic" << ".wav";
    QTest::newRow("bare LF") << QByteArray("Modern\n.ogg\n") << "Modern" << ".ogg";
    // A missing second line leaves the extension empty; no default is filled in.
    QTest::newRow("name only") << QByteArray("Modern\r\n") << "Modern" << "";
    QTest::newRow("empty file") << QByteArray("") << "" << "";
    // These bytes are not valid UTF-8, so a loader that decoded the file as UTF-8 would fail this
    // row.
    QTest::newRow("code page 1251") << QByteArray("\xcc\xee\xff\r\n.wav\r\n") << "Моя" << ".wav";
}

void TestSoundTheme::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, ext);
    Fixture fx;
    // Written in another letter case than the program spells it: found all the same.
    if (!bytes.isEmpty())
        fx.writeBytes(QStringLiteral("sound/theme.DAT"), bytes);
    const SoundTheme theme = soundtheme::load(Catalogue(fx.root()));
    QCOMPARE(theme.name, name);
    QCOMPARE(theme.extension, ext);
}

void TestSoundTheme::listing()
{
    Fixture fx;
    // One catalogue object serves all three listings while folders appear beneath it, so a result
    // kept from the first call would fail the later checks.
    const Catalogue catalogue(fx.root());
    QVERIFY(soundtheme::list(catalogue).isEmpty()); // no Sound folder

    fx.writeBytes(QStringLiteral("Sound/Classic/Click.wav"), "x");
    QCOMPARE(soundtheme::list(catalogue), QStringList{QStringLiteral("Classic")});

    fx.writeBytes(QStringLiteral("Sound/Modern/Click.ogg"), "x");
    fx.writeLines(QStringLiteral("Sound/Theme.dat"), {QStringLiteral("Classic"), QStringLiteral(".wav")});
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    QCOMPARE(soundtheme::list(catalogue), (QStringList{QStringLiteral("Classic"), QStringLiteral("Modern")}));
}

void TestSoundTheme::listingSkipsDotsAndThemeFile()
{
    Fixture fx;
    fx.writeBytes(QStringLiteral("Sound/Theme.dat"), "Classic\r\n.wav\r\n");
    fx.writeBytes(QStringLiteral("Sound/.hidden/Click.wav"), "x");
    fx.writeBytes(QStringLiteral("Sound/Classic/Click.wav"), "x");
    // Compared with case: another spelling of the theme file is an item like any file.
    fx.writeBytes(QStringLiteral("Sound/theme.dat"), "x");
    fx.writeBytes(QStringLiteral("Sound/Readme.txt"), "x");
    // Plain files stay in the catalogue's own listing, so Readme.txt is offered beside Classic;
    // .hidden and the exactly spelled Theme.dat are left out.
    QCOMPARE(soundtheme::list(Catalogue(fx.root())),
             (QStringList{QStringLiteral("Classic"), QStringLiteral("Readme.txt"), QStringLiteral("theme.dat")}));
}

// The new extension is the last four characters of the first file's name in the chosen folder:
// Click.mp3 gives .mp3, while Click.flac gives flac without its dot. With no file, a name shorter
// than four characters such as abc, or an item that is no folder, the previous .wav stays.
void TestSoundTheme::switching_data()
{
    QTest::addColumn<QStringList>("files"); // under Sound/
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("ext");
    QTest::newRow("first file decides") << QStringList{QStringLiteral("Modern/Cancel.mp3"), QStringLiteral("Modern/Click.mp3")}
                                        << "Modern" << ".mp3";
    QTest::newRow("last four characters") << QStringList{QStringLiteral("Modern/Click.flac")} << "Modern" << "flac";
    QTest::newRow("empty folder keeps") << QStringList{QStringLiteral("Modern/")} << "Modern" << ".wav";
    QTest::newRow("short name keeps") << QStringList{QStringLiteral("Modern/abc")} << "Modern" << ".wav";
    QTest::newRow("plain file keeps") << QStringList{QStringLiteral("Readme.txt")} << "Readme.txt" << ".wav";
    QTest::newRow("folder in other case") << QStringList{QStringLiteral("MODERN/Ok.ogg")} << "Modern" << ".ogg";
}

void TestSoundTheme::switching()
{
    QFETCH(QStringList, files);
    QFETCH(QString, item);
    QFETCH(QString, ext);
    Fixture fx;
    // A trailing slash marks an entry to be created as an empty folder instead of a file.
    for (const QString &f : files) {
        if (f.endsWith(u'/'))
            QDir().mkpath(fx.path(QStringLiteral("Sound/") + f));
        else
            fx.writeBytes(QStringLiteral("Sound/") + f, "x");
    }
    const SoundTheme after = soundtheme::switched(Catalogue(fx.root()),
                                                  {QStringLiteral("Classic"), QStringLiteral(".wav")}, item);
    // The name is taken as chosen, even where the folder on disk is spelled MODERN.
    QCOMPARE(after.name, item);
    QCOMPARE(after.extension, ext);
}

void TestSoundTheme::switchRewritesThemeFile()
{
    Fixture fx;
    fx.writeBytes(QStringLiteral("Sound/Theme.dat"), "Classic\r\n.wav\r\n");
    fx.writeBytes(QStringLiteral("Sound/Modern/Cancel.mp3"), "x");
    const Catalogue catalogue(fx.root());
    const SoundTheme after = soundtheme::switched(catalogue, soundtheme::load(catalogue), QStringLiteral("Modern"));
    QVERIFY(soundtheme::save(catalogue, after).isOk());
    QCOMPARE(fx.bytes(QStringLiteral("Sound/Theme.dat")), QByteArray("Modern\r\n.mp3\r\n"));
    // Modern holds just Cancel.mp3 here, yet event 12 still yields Click.mp3: eventFile composes
    // the path without asking whether the file exists.
    QCOMPARE(soundtheme::eventFile(soundtheme::load(catalogue), 12), QStringLiteral("Sound/Modern/Click.mp3"));
}

void TestSoundTheme::failedSaveNamesTheFileInTheFolderAndWhy()
{
    Fixture fx;
    // A folder with content stands where the theme file belongs, so the save can neither open it
    // for writing nor replace it with a file.
    QVERIFY(QDir(fx.root()).mkpath(QStringLiteral("Sound/Theme.dat/inside")));
    const Catalogue catalogue(fx.root());
    const Status st = soundtheme::save(catalogue, {QStringLiteral("Modern"), QStringLiteral(".mp3")});
    QCOMPARE(st.kind(), Status::Kind::WriteFailed);
    // The status names the file relative to the catalogue, and the message must not reveal the
    // absolute root.
    QCOMPARE(st.file(), QStringLiteral("Sound/Theme.dat"));
    QVERIFY(!st.reason().isEmpty());
    QVERIFY(!st.message().contains(fx.root()));
    // The failed save must leave what stood in its way untouched.
    QVERIFY(QFileInfo(fx.path(QStringLiteral("Sound/Theme.dat/inside"))).isDir());
}

namespace {

// A catalogue with the theme Classic; a package folder shipping classic (another letter
// case), Modern and Pop, a hidden folder and a plain file.
void writeBoth(const Fixture &fx)
{
    fx.writeLines(QStringLiteral("cat/Sound/Theme.dat"), {QStringLiteral("Classic"), QStringLiteral(".wav")});
    fx.writeBytes(QStringLiteral("cat/Sound/Classic/Click.wav"), "own");
    fx.writeBytes(QStringLiteral("pkg/Sound/classic/Click.wav"), "shipped");
    fx.writeBytes(QStringLiteral("pkg/Sound/Modern/Click.ogg"), "shipped");
    fx.writeBytes(QStringLiteral("pkg/Sound/Pop/Click.mp3"), "shipped");
    fx.writeBytes(QStringLiteral("pkg/Sound/.cache/x"), "");
    fx.writeBytes(QStringLiteral("pkg/Sound/notes.txt"), "");
}

} // namespace

void TestSoundTheme::packageThemesAfterOwn_data()
{
    QTest::addColumn<bool>("withPackage");
    QTest::addColumn<QStringList>("themes");
    QTest::newRow("catalogue only") << false << QStringList{QStringLiteral("Classic")};
    QTest::newRow("own first, then the package's not clashing")
        << true << QStringList{QStringLiteral("Classic"), QStringLiteral("Modern"), QStringLiteral("Pop")};
}

// Clashes are judged without regard to letter case, so the package's classic disappears behind the
// catalogue's Classic. Hidden entries and plain files of the package are skipped, unlike plain
// files in the catalogue's own folder. In the bare catalogue nothing clashes, and classic comes
// last because capitals sort before small letters.
void TestSoundTheme::packageThemesAfterOwn()
{
    QFETCH(bool, withPackage);
    QFETCH(QStringList, themes);
    Fixture fx;
    writeBoth(fx);
    const Catalogue catalogue(fx.path(QStringLiteral("cat")));
    QCOMPARE(soundtheme::list(catalogue, withPackage ? fx.path(QStringLiteral("pkg/Sound")) : QString()), themes);
    // A catalogue without Sound still lists what the package ships.
    if (withPackage)
        QCOMPARE(soundtheme::list(Catalogue(fx.path(QStringLiteral("bare"))), fx.path(QStringLiteral("pkg/Sound"))),
                 (QStringList{QStringLiteral("Modern"), QStringLiteral("Pop"), QStringLiteral("classic")}));
}

void TestSoundTheme::themeFolderPrefersOwn_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("played"); // relative to the fixture
    QTest::newRow("own wins a clash") << "Classic" << "cat/Sound/Classic/Click.wav";
    // The returned path carries the folder's spelling on disk, not the one asked for.
    QTest::newRow("own in any letter case") << "CLASSIC" << "cat/Sound/Classic/Click.wav";
    // The package ships Click.ogg for Modern, but the path ends in .wav: the theme's folder
    // decides between catalogue and package, and the extension comes from the theme passed in.
    QTest::newRow("shipped") << "Modern" << "pkg/Sound/Modern/Click.wav";
    // A theme found in neither place falls back to a path in the catalogue.
    QTest::newRow("neither") << "Gone" << "cat/Sound/Gone/Click.wav";
    // Joined to pkg/Sound this name would reach the existing pkg/Sound/Modern, so the row shows
    // that the name itself is refused for the package, not that a folder is missing.
    QTest::newRow("no way out of the package") << "../Sound/Modern" << "cat/Sound/../Sound/Modern/Click.wav";
}

void TestSoundTheme::themeFolderPrefersOwn()
{
    QFETCH(QString, theme);
    QFETCH(QString, played);
    Fixture fx;
    writeBoth(fx);
    const Catalogue catalogue(fx.path(QStringLiteral("cat")));
    QCOMPARE(soundtheme::eventPath(catalogue, {theme, QStringLiteral(".wav")}, 12, fx.path(QStringLiteral("pkg/Sound"))),
             fx.path(played));
    // Event 10 has no sound, so the path is empty even for a theme that exists.
    QCOMPARE(soundtheme::eventPath(catalogue, {theme, QStringLiteral(".wav")}, 10, fx.path(QStringLiteral("pkg/Sound"))),
             QString());
}

// The menu-entry catalogue starts with no Sound folder: choosing a shipped theme takes its
// extension from the package's folder and makes Sound/Theme.dat.
void TestSoundTheme::packageThemeChosenInABareCatalogue()
{
    Fixture fx;
    writeBoth(fx);
    const Catalogue catalogue(fx.path(QStringLiteral("bare")));
    // Creates just the catalogue's root; Sound is left for save to make.
    QVERIFY(QDir().mkpath(catalogue.root()));
    // The starting extension is .wav, so the .mp3 expected below can come just from Pop/Click.mp3
    // in the package.
    const SoundTheme pop = soundtheme::switched(catalogue, {QString(), QStringLiteral(".wav")}, QStringLiteral("Pop"),
                                                fx.path(QStringLiteral("pkg/Sound")));
    QCOMPARE(pop, (SoundTheme{QStringLiteral("Pop"), QStringLiteral(".mp3")}));
    QVERIFY(soundtheme::save(catalogue, pop).isOk());
    QCOMPARE(fx.bytes(QStringLiteral("bare/Sound/Theme.dat")), QByteArray("Pop\r\n.mp3\r\n"));
    QCOMPARE(soundtheme::eventPath(catalogue, pop, 12, fx.path(QStringLiteral("pkg/Sound"))),
             fx.path(QStringLiteral("pkg/Sound/Pop/Click.mp3")));
}

// The guiless main creates a QCoreApplication, so these tests need no display. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSoundTheme)
#include "tst_soundtheme.moc"

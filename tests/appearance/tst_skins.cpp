// Skins: the picture table, the scan of Skins, Skin.cfg, picture loading, and applying a skin over
// windows that carry the picture places under their names.
#include "appearance/Skins.h"
#include "base/Catalogue.h"
#include "tests/appearance/SkinTestKit.h"
#include "tests/support/Fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Every window of the picture table with its places and buttons, as the program has them.
struct Windows {
    // Owns the windows; their labels and buttons are Qt children and go with them. The list holds
    // plain pointers to the same windows, valid as long as this object lives and in the order in
    // which the table first names each window.
    std::vector<std::unique_ptr<QWidget>> owned;
    QList<QWidget *> list;

    // Builds the windows from the picture table itself, so a new table row gets its place here
    // without further work. Every label starts out shown and every button 25 high; whatever
    // shown() and flatButtons() report differently later is the effect of applying a skin.
    Windows()
    {
        for (const skins::Picture &p : skins::pictures()) {
            QWidget *w = find(p.window);
            // A window named by several rows is made once and then found again, since it is added
            // to the list as soon as it exists.
            if (!w) {
                owned.push_back(std::make_unique<QWidget>());
                w = owned.back().get();
                w->setObjectName(p.window);
                list.append(w);
            }
            auto *label = new QLabel(w);
            label->setObjectName(p.control);
            if (!p.button.isEmpty() && !w->findChild<QPushButton *>(p.button)) {
                auto *b = new QPushButton(w);
                b->setObjectName(p.button);
                b->setGeometry(10, 10, 75, 25);
            }
        }
        // An extra button that the tests expect to keep its height of 25, to show that a skin
        // flattens only buttons with a picture. It needs Form12 to be in the table, as that window
        // becomes its parent.
        auto *refresh = new QPushButton(find(u"Form12"_s));
        refresh->setObjectName(u"Button1"_s);
        refresh->setGeometry(10, 50, 75, 25);
        for (QWidget *w : std::as_const(list))
            w->show(); // so that isVisible() tells what applying the skin left shown
    }
    // Returns null for an unknown name. The constructor relies on this to know when to create a
    // window; place() and buttonHeight() don't check for it and must be given names that exist.
    QWidget *find(const QString &name) const
    {
        for (QWidget *w : list)
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
    QLabel *place(const skins::Picture &p) const { return find(p.window)->findChild<QLabel *>(p.control); }
    int buttonHeight(const QString &window, const QString &button) const
    {
        return find(window)->findChild<QPushButton *>(button)->height();
    }
    // "Form3/give_ok" for each place that shows a picture.
    QStringList shown() const
    {
        // The result follows the order of the table, and so must the expected lists in the tests.
        // As every place is visible before a skin is applied, a short list also proves that the
        // other places were hidden.
        QStringList out;
        for (const skins::Picture &p : skins::pictures())
            if (place(p)->isVisible())
                out.append(p.window + u'/' + p.control);
        return out;
    }
    // Lists the buttons squeezed to height 0 as "window/button", again in table order.
    QStringList flatButtons() const
    {
        QStringList out;
        for (const skins::Picture &p : skins::pictures())
            if (!p.button.isEmpty() && buttonHeight(p.window, p.button) == 0)
                out.append(p.window + u'/' + p.button);
        return out;
    }
};

} // namespace

// Tests the skin functions directly on small folders and bare windows, without starting the
// program. Each test or data row has a Fixture of its own, so files written by one are not seen by
// another.
class TestSkins : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thirtyPicturesUnderTheirNames()
    {
        const QList<skins::Picture> &table = skins::pictures();
        QCOMPARE(table.size(), 30);
        // A set drops duplicates, so its size of 30 proves that no file name is used twice. The 14
        // backgrounds leave 16 rows with a button, the number that completeSkinThenAnotherOne
        // expects to be flat.
        QSet<QString> files;
        int backgrounds = 0;
        for (const skins::Picture &p : table) {
            files.insert(p.file);
            if (p.button.isEmpty()) {
                QVERIFY2(p.file.endsWith(u".jpg"_s), qPrintable(p.file));
                ++backgrounds;
            } else {
                QVERIFY2(p.file.endsWith(u".gif"_s), qPrintable(p.file));
            }
        }
        QCOMPARE(files.size(), 30);
        QCOMPARE(backgrounds, 14);
        // Backgrounds first, in table order.
        QCOMPARE(table.first().file, u"info.jpg"_s);
        // Index 13 is the last of the 14 backgrounds; the rows from 14 on are picture buttons.
        QCOMPARE(table.at(13).file, u"skins.jpg"_s);
        QVERIFY(files.contains(u"skins.deactive.gif"_s));
        QVERIFY(!files.contains(u"skins_deactive.gif"_s));
        QVERIFY(files.contains(u"Add_ok.gif"_s));
        QVERIFY(files.contains(u"Diskbox.jpg"_s));
    }

    void scan()
    {
        Fixture f;
        Catalogue c(f.root());
        // Scanned before anything is created: a catalogue without a Skins folder gives an empty
        // list and no error.
        QCOMPARE(skins::scanSkins(c), QStringList());
        QVERIFY(QDir(f.root()).mkpath(u"Skins/Осень"_s));
        QVERIFY(QDir(f.root()).mkpath(u"Skins/aqua"_s));
        QVERIFY(QDir(f.root()).mkpath(u"Skins/.git"_s));
        f.writeBytes(u"Skins/readme.txt"_s, "not a skin");
        f.writeBytes(u"Skins/.hidden"_s, "x");
        // A named pipe is an entry that is neither a folder nor a plain file, so it must be left
        // out of the list.
        QVERIFY(::mkfifo(QFile::encodeName(f.path(u"Skins/pipe"_s)).constData(), 0600) == 0);
        // Folders and plain files alike; nothing hidden, nothing special.
        QCOMPARE(skins::scanSkins(c), (QStringList{u"aqua"_s, u"readme.txt"_s, u"Осень"_s}));
    }

    // The package's skins come after the catalogue's own; a name the catalogue holds in any
    // letter case is the catalogue's. Only folders of the package are skins.
    void scanWithPackage_data()
    {
        QTest::addColumn<QStringList>("own");     // entries made under the catalogue's Skins
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no Skins of its own")
            << QStringList() << QStringList{u"Аква"_s, u"Осень"_s};
        // The own "аКВА" hides the package's "Аква", which shows that case is ignored for Cyrillic
        // too, and the catalogue's spelling is the one listed. "Осень" comes last because package
        // skins follow all the own ones.
        QTest::newRow("own first, a clash is the catalogue's")
            << QStringList{u"аКВА"_s, u"Zebra"_s} << QStringList{u"Zebra"_s, u"аКВА"_s, u"Осень"_s};
    }
    void scanWithPackage()
    {
        QFETCH(QStringList, own);
        QFETCH(QStringList, listed);
        Fixture f;
        for (const QString &name : std::as_const(own))
            QVERIFY(QDir(f.root()).mkpath(u"cat/Skins/"_s + name));
        // Needed for the row without own skins, where the loop above creates nothing; that
        // catalogue then exists but has no Skins folder.
        QVERIFY(QDir(f.root()).mkpath(u"cat"_s));
        QVERIFY(QDir(f.root()).mkpath(u"pkg/Аква"_s));
        QVERIFY(QDir(f.root()).mkpath(u"pkg/Осень"_s));
        QVERIFY(QDir(f.root()).mkpath(u"pkg/.hidden"_s));
        // A plain file in the package is not listed, although one in the catalogue's own Skins
        // would be, as scan() shows.
        f.writeBytes(u"pkg/notes.txt"_s, "x");
        QCOMPARE(skins::scanSkins(Catalogue(f.path(u"cat"_s)), f.path(u"pkg"_s)), listed);
    }

    // When neither place has the skin, the answer is still the path in the catalogue, even though
    // no such folder exists. Callers therefore cannot take the returned path as proof that the
    // skin is there.
    void skinFolderPrefersOwn_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("folder"); // relative to the fixture
        QTest::newRow("own") << u"Аква"_s << u"cat/Skins/Аква"_s;
        QTest::newRow("shipped") << u"Осень"_s << u"pkg/Осень"_s;
        QTest::newRow("neither") << u"Gone"_s << u"cat/Skins/Gone"_s;
        QTest::newRow("no name: Skins itself") << QString() << u"cat/Skins"_s;
        // Looked up naively, pkg/../pkg/Осень would exist and match. The expected result is the
        // catalogue path instead, with the name left as it was given.
        QTest::newRow("no way out of the package") << u"../pkg/Осень"_s << u"cat/Skins/../pkg/Осень"_s;
    }
    void skinFolderPrefersOwn()
    {
        QFETCH(QString, skin);
        QFETCH(QString, folder);
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"cat/Skins/Аква"_s));
        QVERIFY(QDir(f.root()).mkpath(u"pkg/Аква"_s));
        QVERIFY(QDir(f.root()).mkpath(u"pkg/Осень"_s));
        QCOMPARE(skins::skinFolder(Catalogue(f.path(u"cat"_s)), skin, f.path(u"pkg"_s)), f.path(folder));
    }

    void scanFindsTheFolderInAnyCase()
    {
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"skins/Один"_s));
        QCOMPARE(skins::scanSkins(Catalogue(f.root())), QStringList{u"Один"_s});
    }

    // A missing and an empty file carry the same bytes, so the present column tells them apart;
    // both must give an empty name.
    void activeSkin_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("skin");
        QTest::newRow("missing") << QByteArray() << false << QString();
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("Default") << "Default\r\n"_ba << true << u"Default"_s;
        QTest::newRow("first line only") << "Aqua\r\nOther\r\n"_ba << true << u"Aqua"_s;
        QTest::newRow("code page 1251, bare LF") << "\xce\xf1\xe5\xed\xfc\n"_ba << true << u"Осень"_s;
    }
    void activeSkin()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, present);
        QFETCH(QString, skin);
        Fixture f;
        if (present)
            f.writeBytes(u"skin.cfg"_s, file); // found whatever its letter case
        QCOMPARE(skins::activeSkin(Catalogue(f.root())), skin);
    }

    void loadPicture()
    {
        Fixture f;
        f.writeBytes(u"a.jpg"_s, skinkit::jpeg(8, 6));
        f.writeBytes(u"b.gif"_s, skinkit::gif());
        // Valid GIF data under a .jpg name, to show that the content is not used to guess the
        // format.
        f.writeBytes(u"gif-as.jpg"_s, skinkit::gif());
        f.writeBytes(u"junk.gif"_s, "GIF89a but not really");
        // The extension in capitals must still select the JPEG format.
        f.writeBytes(u"c.JPG"_s, skinkit::jpeg(3, 3));
        QVERIFY(QDir(f.root()).mkpath(u"folder.jpg"_s));
        // Opening a pipe that has no writer blocks the reader, so loadPicture() has to recognise
        // it before opening it.
        QVERIFY(::mkfifo(QFile::encodeName(f.path(u"pipe.gif"_s)).constData(), 0600) == 0);

        QCOMPARE(skins::loadPicture(f.path(u"a.jpg"_s)).size(), QSize(8, 6));
        QCOMPARE(skins::loadPicture(f.path(u"c.JPG"_s)).size(), QSize(3, 3));
        const QImage gif = skins::loadPicture(f.path(u"b.gif"_s));
        QCOMPARE(gif.size(), QSize(2, 1));
        QCOMPARE(qAlpha(gif.pixel(0, 0)), 255);
        QCOMPARE(qAlpha(gif.pixel(1, 0)), 0); // the background shows through
        QVERIFY(skins::loadPicture(f.path(u"gif-as.jpg"_s)).isNull()); // the extension decides
        QVERIFY(skins::loadPicture(f.path(u"junk.gif"_s)).isNull());
        QVERIFY(skins::loadPicture(f.path(u"missing.jpg"_s)).isNull());
        QVERIFY(skins::loadPicture(f.path(u"folder.jpg"_s)).isNull());
        QVERIFY(skins::loadPicture(f.path(u"pipe.gif"_s)).isNull()); // not opened, so no hang
    }

    // Each row states which places still show a picture and which buttons are flat after one call
    // on fresh windows. File names are relative to Skins.
    void applySkin_data()
    {
        QTest::addColumn<QByteArray>("skinCfg"); // empty: no Skin.cfg
        QTest::addColumn<QStringList>("files");  // written under Skins/
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("flat");

        QTest::newRow("only Main.jpg") << "Aqua\r\n"_ba << QStringList{u"Aqua/Main.jpg"_s}
                                       << QStringList{u"Form1/MainImage"_s} << QStringList();
        QTest::newRow("only give_ok.gif")
            << "Aqua\r\n"_ba << QStringList{u"Aqua/give_ok.gif"_s} << QStringList{u"Form3/give_ok"_s}
            << QStringList{u"Form3/Button1"_s};
        QTest::newRow("skins_deactive.gif is not a skin file")
            << "Aqua\r\n"_ba << QStringList{u"Aqua/skins_deactive.gif"_s} << QStringList() << QStringList();
        // The place is called "skins_deactiv" while the file is "skins.deactive.gif", so the
        // table's control and file names cannot be derived from each other.
        QTest::newRow("skins.deactive.gif")
            << "Aqua\r\n"_ba << QStringList{u"Aqua/skins.deactive.gif"_s}
            << QStringList{u"Form12/skins_deactiv"_s} << QStringList{u"Form12/Button3"_s};
        // At this level "Default" is a folder name like any other. No such folder exists here, so
        // no picture is found and every place is hidden.
        QTest::newRow("Default without such a folder") << "Default\r\n"_ba
                                                       << QStringList{u"Aqua/Main.jpg"_s} << QStringList()
                                                       << QStringList();
        // Without Skin.cfg the skin name is empty and stands for Skins itself. Main.jpg lying
        // there is used, while Aqua/give.jpg one folder down is not.
        QTest::newRow("no Skin.cfg: pictures straight in Skins")
            << QByteArray() << QStringList{u"Main.jpg"_s, u"Aqua/give.jpg"_s}
            << QStringList{u"Form1/MainImage"_s} << QStringList();
        QTest::newRow("names in another letter case")
            << "aqua\r\n"_ba << QStringList{u"Aqua/MAIN.JPG"_s, u"Aqua/Find_Close.gif"_s}
            << QStringList{u"Form1/MainImage"_s, u"Form10/find_close"_s} << QStringList{u"Form10/Button2"_s};
        QTest::newRow("a plain file as a skin")
            << "readme.txt\r\n"_ba << QStringList{u"readme.txt"_s} << QStringList() << QStringList();
        // The picture really exists, at "outside" next to Skins, so the empty result shows that
        // the name was refused and not merely that nothing was found.
        QTest::newRow("a skin name leaving Skins")
            << "../outside\r\n"_ba << QStringList{u"../outside/Main.jpg"_s} << QStringList() << QStringList();
    }
    void applySkin()
    {
        QFETCH(QByteArray, skinCfg);
        QFETCH(QStringList, files);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, flat);
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"Skins"_s));
        if (!skinCfg.isEmpty())
            f.writeBytes(u"Skin.cfg"_s, skinCfg);
        for (const QString &file : std::as_const(files)) {
            // Creates the parent folder of each file, which for the "../outside" row lies beside
            // Skins.
            QVERIFY(QDir(f.root()).mkpath(QFileInfo(f.path(u"Skins/"_s + file)).path()));
            // Only the name handed to pictureFor() is lowered, to get matching content; the file
            // on disk keeps the letter case of the row.
            f.writeBytes(u"Skins/"_s + file, skinkit::pictureFor(file.toLower()));
        }
        Windows w;
        skins::applySkin(Catalogue(f.root()), w.list);
        QCOMPARE(w.shown(), shown);
        QCOMPARE(w.flatButtons(), flat);
        QCOMPARE(w.buttonHeight(u"Form12"_s, u"Button1"_s), 25);
    }

    // Applies two skins in turn to the same windows, so anything left over from the complete one
    // would show under the sparse one.
    void completeSkinThenAnotherOne()
    {
        Fixture f;
        for (const skins::Picture &p : skins::pictures())
            f.writeBytes(u"Skins/Full/"_s + p.file, skinkit::pictureFor(p.file));
        f.writeBytes(u"Skins/Half/Main.jpg"_s, skinkit::jpeg(4, 4, Qt::red));
        f.writeBytes(u"Skins/Half/give_ok.gif"_s, "broken");
        f.writeLines(u"Skin.cfg"_s, {u"Full"_s});
        Catalogue c(f.root());
        Windows w;
        skins::applySkin(c, w.list);
        QCOMPARE(w.shown().size(), 30);
        QCOMPARE(w.flatButtons().size(), 16);
        // Row 1 is the place of Main.jpg: under the second skin its red picture is read back from
        // here.
        const skins::Picture &background = skins::pictures().at(1);
        QCOMPARE(w.place(background)->pixmap().size(), QSize(8, 6)); // unscaled
        QVERIFY(w.place(background)->alignment() & Qt::AlignTop);
        QVERIFY(w.place(skins::pictures().at(20))->alignment() & Qt::AlignHCenter);

        f.writeLines(u"Skin.cfg"_s, {u"Half"_s});
        // Going from 30 pictures to one must hide the other 29 places, and all 16 flat buttons
        // must get their height back. The unreadable give_ok.gif counts as absent.
        skins::applySkin(c, w.list);
        QCOMPARE(w.shown(), QStringList{u"Form1/MainImage"_s});
        QCOMPARE(w.flatButtons(), QStringList()); // the broken picture leaves its button alone
        QCOMPARE(w.place(background)->pixmap().toImage().pixelColor(0, 0).red() > 200, true);
        QVERIFY(w.place(skins::pictures().at(16))->pixmap().isNull()); // nothing kept from before
    }

    void windowsNotGivenAreLeftAlone()
    {
        Fixture f;
        f.writeBytes(u"Skins/A/Main.jpg"_s, skinkit::jpeg());
        f.writeLines(u"Skin.cfg"_s, {u"A"_s});
        Windows w;
        skins::applySkin(Catalogue(f.root()), {w.find(u"Form3"_s)});
        QVERIFY(!w.find(u"Form1"_s)->findChild<QLabel *>(u"MainImage"_s)->isHidden());
    }
};

// Provides the main function together with the QApplication that the widgets and pixmaps of these
// tests need.
QTEST_MAIN(TestSkins)
#include "tst_skins.moc"

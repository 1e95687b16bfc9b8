// Case-blind lookup of data files on a file system that tells letter case apart.
#include "base/FolderChange.h"
#include "base/PathResolver.h"
#include "base/TextFile.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks that PathResolver turns a path in any letter case into the spelling on disk, one
// component after another, and gives back the spelling asked for where nothing matches. The table
// covers single lookups, each in a folder made for its row. The last test holds a ReadRun, under
// which a folder's listing may be kept, and changes the folder through textfile and FolderChange
// to show that a kept listing does not go stale. The rows with two spellings of one name need a
// file system that tells letter case apart.
class TestPathResolver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
    void emptyRootIsTheWorkingDirectory();
    void readRunAnswersFromOneListing();
};

void TestPathResolver::resolve_data()
{
    QTest::addColumn<QStringList>("onDisk"); // files to create (folders follow from them)
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    const QStringList usual{u"Base.lst"_s, u"Disks/ABC.dat"_s, u"Disks/Ёлка.dat"_s, u"Disks/x.ext"_s};
    QTest::newRow("as given") << usual << u"Base.lst"_s << u"Base.lst"_s;
    QTest::newRow("base.lst is Base.lst") << usual << u"base.lst"_s << u"Base.lst"_s;
    QTest::newRow("BASE.LST is Base.lst") << usual << u"BASE.LST"_s << u"Base.lst"_s;
    QTest::newRow("disks is Disks") << usual << u"disks/x.ext"_s << u"Disks/x.ext"_s;
    QTest::newRow("folder alone") << usual << u"disks"_s << u"Disks"_s;
    QTest::newRow("abc finds ABC.dat") << usual << u"Disks/abc.dat"_s << u"Disks/ABC.dat"_s;
    QTest::newRow("every component folded") << usual << u"DISKS/Abc.DAT"_s << u"Disks/ABC.dat"_s;
    QTest::newRow("cyrillic ёлка finds Ёлка") << usual << u"Disks/ёлка.dat"_s << u"Disks/Ёлка.dat"_s;
    QTest::newRow("cyrillic upper") << usual << u"disks/ЁЛКА.DAT"_s << u"Disks/Ёлка.dat"_s;
    // Folding joins upper and lower case but not these two letters, so the name counts as missing
    // and comes back as given.
    QTest::newRow("е is not ё") << usual << u"Disks/елка.dat"_s << u"Disks/елка.dat"_s;
    QTest::newRow("backslash") << usual << u"disks\\abc.dat"_s << u"Disks/ABC.dat"_s;
    // The folder is found and takes its disk spelling, while the missing last part keeps its own.
    // A file about to be created thus lands in the existing folder.
    QTest::newRow("missing file keeps its spelling") << usual << u"disks/New.dat"_s << u"Disks/New.dat"_s;
    // Once a component is missing there is nothing to list below it, so the rest is passed on
    // unchanged.
    QTest::newRow("missing folder keeps the rest") << usual << u"Sub/Deep/x.dat"_s << u"Sub/Deep/x.dat"_s;
    // Base.lst is a file and cannot be listed, yet its own spelling is still put right before the
    // rest is added.
    QTest::newRow("below a file") << usual << u"base.lst/x"_s << u"Base.lst/x"_s;
    QTest::newRow("hidden name") << QStringList{u"Disks/.dat"_s} << u"disks/.DAT"_s << u"Disks/.dat"_s;

    const QStringList twice{u"abc.lst"_s, u"ABC.lst"_s};
    QTest::newRow("exact spelling wins") << twice << u"abc.lst"_s << u"abc.lst"_s;
    QTest::newRow("exact spelling wins, upper") << twice << u"ABC.lst"_s << u"ABC.lst"_s;
    // Neither file is spelt as asked, so the smaller name is chosen: "A" (0x41) comes before "a"
    // (0x61). A fixed choice keeps the answer from depending on the order in which the folder is
    // listed.
    QTest::newRow("two spellings: always the same one") << twice << u"Abc.lst"_s << u"ABC.lst"_s;
}

void TestPathResolver::resolve()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    Fixture f(false);
    for (const QString &file : onDisk)
        f.writeBytes(file, QByteArray("x"));
    const PathResolver resolver(f.root());
    QCOMPARE(resolver.resolve(given), f.path(expected));
    // A root given with a final slash changes nothing.
    QCOMPARE(PathResolver(f.root() + u'/').resolve(given), f.path(expected));
}

void TestPathResolver::emptyRootIsTheWorkingDirectory()
{
    Fixture f;
    f.writeBytes(u"Base.lst"_s, QByteArray());
    const QString before = QDir::currentPath();
    // The resolver below is given no root, so the working directory has to be the fixture's folder
    // while it resolves.
    QVERIFY(QDir::setCurrent(f.root()));
    const QString resolved = PathResolver().resolve(u"base.lst"_s);
    QDir::setCurrent(before);
    // The working directory is already put back here, so a relative result would point to the
    // wrong folder. The path returned must be a full one.
    QCOMPARE(QFileInfo(resolved).canonicalFilePath(), QFileInfo(f.path(u"Base.lst"_s)).canonicalFilePath());
    QCOMPARE(QFileInfo(resolved).fileName(), u"Base.lst"_s);
}

void TestPathResolver::readRunAnswersFromOneListing()
{
    Fixture f;
    for (const QString &file : {u"Disks/ABC.dat"_s, u"Disks/Ёлка.dat"_s, u"Disks/.dat"_s, u"Disks/b.ext"_s})
        f.writeBytes(file, QByteArray());
    // The folder changed a moment ago: only a read run may keep what it listed.
    const PathResolver resolver(f.root());
    const QString disks = f.path(u"Disks"_s) + u'/';
    const auto find = [&](const QString &name) { return resolver.resolve(u"Disks/"_s + name); };
    // The object is not used again by name: the run lasts as long as it lives, here to the end of
    // the function, so every lookup and change below falls within it.
    const PathResolver::ReadRun run;
    QCOMPARE(find(u"abc.dat"_s), disks + u"ABC.dat"_s);
    QCOMPARE(find(u"ABC.dat"_s), disks + u"ABC.dat"_s);
    QCOMPARE(find(u"ёЛКА.DAT"_s), disks + u"Ёлка.dat"_s);
    QCOMPARE(find(u".DAT"_s), disks + u".dat"_s);
    // Missing: the spelling given.
    QCOMPARE(find(u"b.dat"_s), disks + u"b.dat"_s);
    // A miss answered from the kept listing follows the same rule as one read from disk: е does
    // not find Ёлка.dat.
    QCOMPARE(find(u"елка.dat"_s), disks + u"елка.dat"_s);
    QCOMPARE(resolver.resolve(u"NoSuch/abc.dat"_s), f.root() + u"/NoSuch/abc.dat"_s);

    // What the program changes during the run is seen at once: each change of a folder
    // tells the resolver first. A file written...
    const quint64 changes = PathResolver::changeCount();
    // The name was not there when the folder was first listed, so finding it in another letter
    // case on the next line means that the old listing was dropped.
    QVERIFY(textfile::writeBytesAtomic(disks + u"Новый.dat"_s, QByteArray("x")).isOk());
    QCOMPARE(find(u"НОВЫЙ.dat"_s), disks + u"Новый.dat"_s);
    // ...renamed to another letter case...
    QCOMPARE(FolderChange::rename(QFile::encodeName(disks + u"Новый.dat"_s).constData(),
                                  QFile::encodeName(disks + u"НОВЫЙ.dat"_s).constData()), 0);
    // The listing from before the rename would still answer "Новый.dat".
    QCOMPARE(find(u"новый.dat"_s), disks + u"НОВЫЙ.dat"_s);
    // ...removed...
    QCOMPARE(FolderChange::unlink(QFile::encodeName(disks + u"ABC.dat"_s).constData()), 0);
    // With ABC.dat gone, the name comes back as asked. An old listing would still give the
    // capitals.
    QCOMPARE(find(u"abc.dat"_s), disks + u"abc.dat"_s);
    // ...and a folder made.
    QCOMPARE(FolderChange::mkdir(QFile::encodeName(disks + u"Вложенная"_s).constData(), 0777), 0);
    QCOMPARE(find(u"вложенная"_s), disks + u"Вложенная"_s);
    // The count is just required to have grown, so the test does not depend on how many notices
    // one change sends.
    QVERIFY(PathResolver::changeCount() > changes);
}

QTEST_GUILESS_MAIN(TestPathResolver)
#include "tst_pathresolver.moc"

// The folder lock follows the catalogue when Options.dat moves it, and a folder another copy
// holds is not entered.
#include "Catalogue.h"
#include "Fixture.h"
#include "FolderLock.h"
#include "Options.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFolderLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lockMovesWithTheCatalogue()
    {
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"Cat"_s));
        f.writeLines(u"Options.dat"_s, {u"RootDir=Cat"_s});
        Catalogue catalogue(f.root());
        QCOMPARE(catalogue.folderLock().take(f.root()), FolderLock::Outcome::Taken);

        const QString before = QDir::currentPath();
        Options options;
        options.load(catalogue);
        QDir::setCurrent(before);
        const QString cat = QDir::cleanPath(f.root() + u"/Cat"_s);
        QCOMPARE(catalogue.root(), cat);
        QCOMPARE(catalogue.folderLock().folder(), cat);
        // The start folder is free again; the new one is held.
        FolderLock other;
        QCOMPARE(other.take(f.root()), FolderLock::Outcome::Taken);
        QCOMPARE(other.take(cat), FolderLock::Outcome::HeldByAnother);
        QCOMPARE(other.folder(), QDir::cleanPath(f.root())); // a refused move keeps the old lock
    }

    void folderHeldByAnotherCopyIsNotEntered()
    {
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"Cat"_s));
        f.writeLines(u"Options.dat"_s, {u"RootDir=Cat"_s});
        FolderLock another;
        QCOMPARE(another.take(f.path(u"Cat"_s)), FolderLock::Outcome::Taken);
        Catalogue catalogue(f.root());
        QCOMPARE(catalogue.folderLock().take(f.root()), FolderLock::Outcome::Taken);

        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.root()));
        Options options;
        options.load(catalogue);
        const QString now = QDir::currentPath();
        QDir::setCurrent(before);
        QCOMPARE(catalogue.root(), f.root());
        QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(f.root()).canonicalFilePath());
        QCOMPARE(catalogue.folderLock().folder(), QDir::cleanPath(f.root()));
    }
};

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"

// Case-blind look-ups in a folder on a local file system, changed a moment ago by another
// program: the resolver keeps the folder's listing and the kernel's reports bring it up to
// date, so a look-up neither lists the folder again nor misses a change.
#include "base/FolderChange.h"
#include "base/FolderWatch.h"
#include "base/PathResolver.h"
#include "base/ReadPool.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Changes made as another program makes them: plain calls, the resolver is not told.
void create(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
}

} // namespace

class TestWatchedFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        if (!folderwatch::reportsEveryChange(native(m_fixture->root())))
            QSKIP("the temporary folder is not on a local file system the kernel watches");
        m_disks = m_fixture->path(u"Disks"_s) + u'/';
        for (const QString &file : {u"ABC.dat"_s, u"abc.dat"_s, u"Альбом.dat"_s, u"Other.dat"_s})
            create(m_disks + file);
    }

    void cleanup() { m_fixture.reset(); }

    void changesFromOutsideAreSeenWithoutAListing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found"); // the name on disk; the spelling asked when none is
        QTest::newRow("a file made") << u"create Новый.dat"_s << u"НОВЫЙ.dat"_s << u"Новый.dat"_s;
        QTest::newRow("one of two spellings removed") << u"unlink ABC.dat"_s << u"Abc.DAT"_s << u"abc.dat"_s;
        QTest::newRow("both spellings removed") << u"unlink ABC.dat;unlink abc.dat"_s << u"Abc.dat"_s << u"Abc.dat"_s;
        QTest::newRow("renamed to another case") << u"rename Альбом.dat АЛЬБОМ.dat"_s << u"альбом.dat"_s
                                                 << u"АЛЬБОМ.dat"_s;
        QTest::newRow("renamed over another") << u"rename Other.dat Альбом.dat"_s << u"other.dat"_s << u"other.dat"_s;
        QTest::newRow("moved out of the folder") << u"moveout Other.dat"_s << u"OTHER.dat"_s << u"OTHER.dat"_s;
        QTest::newRow("made and removed again") << u"create Миг.dat;unlink Миг.dat"_s << u"миг.dat"_s << u"миг.dat"_s;
        QTest::newRow("a link made") << u"link Other.dat Связь.dat"_s << u"СВЯЗЬ.dat"_s << u"Связь.dat"_s;
        QTest::newRow("a folder made") << u"mkdir Вложенная"_s << u"вложенная"_s << u"Вложенная"_s;
    }

    void changesFromOutsideAreSeenWithoutAListing()
    {
        QFETCH(QString, change);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        const PathResolver resolver(m_fixture->root());
        // The first look-up lists the folder, a moment after it was made.
        QCOMPARE(resolver.resolve(u"Disks/other.DAT"_s), m_disks + u"Other.dat"_s);
        const quint64 listings = PathResolver::listingCount();

        for (const QString &step : change.split(u';')) {
            const QStringList words = step.split(u' ');
            const QString &what = words.at(0);
            if (what == u"create"_s) {
                create(m_disks + words.at(1));
            } else if (what == u"unlink"_s) {
                QCOMPARE(::unlink(native(m_disks + words.at(1)).constData()), 0);
            } else if (what == u"rename"_s) {
                QCOMPARE(::rename(native(m_disks + words.at(1)).constData(), native(m_disks + words.at(2)).constData()), 0);
            } else if (what == u"moveout"_s) {
                QCOMPARE(::rename(native(m_disks + words.at(1)).constData(),
                                  native(m_fixture->path(words.at(1))).constData()), 0);
            } else if (what == u"link"_s) {
                QCOMPARE(::link(native(m_disks + words.at(1)).constData(), native(m_disks + words.at(2)).constData()), 0);
            } else if (what == u"mkdir"_s) {
                QCOMPARE(::mkdir(native(m_disks + words.at(1)).constData(), 0755), 0);
            }
        }
        QCOMPARE(resolver.resolve(u"Disks/"_s + asked), m_disks + found);
        // What did not change is found as before.
        QCOMPARE(resolver.resolve(u"Disks/НЕТ ТАКОГО.dat"_s), m_disks + u"НЕТ ТАКОГО.dat"_s);
        QCOMPARE(PathResolver::listingCount(), listings);
    }

    void aFolderPutInThePlaceOfTheOldOneIsListedAgain()
    {
        const PathResolver resolver(m_fixture->root());
        QCOMPARE(resolver.resolve(u"Disks/abc.DAT"_s), m_disks + u"ABC.dat"_s);
        const quint64 listings = PathResolver::listingCount();
        const QString old = m_fixture->path(u"Disks.old"_s);
        QCOMPARE(::rename(native(m_fixture->path(u"Disks"_s)).constData(), native(old).constData()), 0);
        QCOMPARE(::mkdir(native(m_fixture->path(u"Disks"_s)).constData(), 0755), 0);
        create(m_disks + u"Abc.dat"_s);
        QCOMPARE(resolver.resolve(u"Disks/ABC.dat"_s), m_disks + u"Abc.dat"_s);
        QCOMPARE(resolver.resolve(u"Disks/альбом.dat"_s), m_disks + u"альбом.dat"_s);
        QVERIFY(PathResolver::listingCount() > listings);
    }

    void aPassSeesAChangeMadeAfterItsRunBegan()
    {
        // The pass's threads cannot read the reports: a change after the run began is found
        // by listing again, once for all of them.
        const PathResolver resolver(m_fixture->root());
        QCOMPARE(resolver.resolve(u"Disks/other.dat"_s), m_disks + u"Other.dat"_s);
        const PathResolver::ReadRun run;
        QCOMPARE(::unlink(native(m_disks + u"Other.dat"_s).constData()), 0);
        create(m_disks + u"ДРУГОЙ.dat"_s);
        std::mutex guard;
        QStringList seen;
        readpool::forEachChunk(64 * 256, 256, [&](qsizetype chunk, qsizetype, qsizetype) {
            const QString name = chunk % 2 ? u"Disks/другой.dat"_s : u"Disks/OTHER.dat"_s;
            const QString resolved = resolver.resolve(name);
            std::lock_guard<std::mutex> lock(guard);
            seen.append(resolved);
        });
        QCOMPARE(seen.size(), 64);
        QCOMPARE(seen.count(m_disks + u"ДРУГОЙ.dat"_s), 32);
        QCOMPARE(seen.count(m_disks + u"OTHER.dat"_s), 32);
    }

    void aLookUpRightAfterTheProgramsOwnChangeListsNothing()
    {
        // The program's own changes come in the reports too: a command's look-up right after
        // the one before it answers from the listing kept.
        const PathResolver resolver(m_fixture->root());
        QCOMPARE(resolver.resolve(u"Disks/новый.dat"_s), m_disks + u"новый.dat"_s);
        const quint64 listings = PathResolver::listingCount();
        for (int k = 0; k < 20; ++k) {
            const QString name = u"Диск %1.dat"_s.arg(k);
            const int fd = FolderChange::createNew(native(m_disks + name).constData(), O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
            QCOMPARE(resolver.resolve(u"Disks/"_s + name.toUpper()), m_disks + name);
            QCOMPARE(FolderChange::unlink(native(m_disks + name).constData()), 0);
            QCOMPARE(resolver.resolve(u"Disks/"_s + name), m_disks + name);
            QVERIFY(!QFile::exists(m_disks + name));
        }
        QCOMPARE(PathResolver::listingCount(), listings);
    }

    void aFolderListedAheadAnswersTheFirstLookUp()
    {
        PathResolver::listAhead(m_fixture->path(u"Disks"_s));
        const quint64 listings = PathResolver::listingCount();
        const PathResolver resolver(m_fixture->root());
        QCOMPARE(resolver.resolve(u"Disks/НОВЫЙ.dat"_s), m_disks + u"НОВЫЙ.dat"_s);
        QCOMPARE(resolver.resolve(u"Disks/abc.DAT"_s), m_disks + u"ABC.dat"_s);
        PathResolver::listAhead(m_fixture->path(u"Disks"_s)); // kept already: not listed again
        QCOMPARE(PathResolver::listingCount(), listings);
    }

private:
    std::unique_ptr<Fixture> m_fixture;
    QString m_disks;
};

QTEST_GUILESS_MAIN(TestWatchedFolder)
#include "tst_watchedfolder.moc"

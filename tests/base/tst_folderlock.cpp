// The folder lock follows the catalogue when Options.dat moves it, and a folder another copy
// holds is not entered. A lock nobody holds is taken over; one of another computer is not.
#include "base/Catalogue.h"
#include "base/FolderLock.h"
#include "base/Options.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QSysInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What QLockFile writes: the process, the program, the computer.
QByteArray lockNaming(qint64 pid, const QString &host)
{
    // The fields stand one to a line, each closed by a newline: lockNaming(4242, "faraway-pc")
    // gives "4242\nkelvaro\nfaraway-pc\n". The program name is fixed, so a test varies just the
    // process and the computer.
    return QByteArray::number(pid) + "\nkelvaro\n" + host.toUtf8() + '\n';
}

// The lock file names this process, as a lock this copy made does.
bool namesThisProcess(const QString &path)
{
    // A missing or unreadable file counts as not naming this process. Just the first line is read,
    // and its line end is trimmed before the numbers are compared as text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
           && file.readLine().trimmed() == QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

// Checks who may hold a catalogue folder, and what becomes of the lock file when the lock is
// taken, refused, moved or released. Separate FolderLock objects in this one process play the part
// of separate copies of the program, so a refusal has to work between two holders with the same
// process number. Each case works in a Fixture of its own, plants or takes a lock there, and then
// compares the outcome with folder(), tookOverLeftLock() or the bytes on disk. Two of the cases go
// through Options::load, which moves the catalogue and its lock together.
class TestFolderLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lockMovesWithTheCatalogue()
    {
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"Cat"_s));
        f.writeLines(u"Options.dat"_s, {u"RootDir=Cat"_s});
        Catalogue catalogue(f.root());
        // The start folder has to be held before the options are loaded, or there would be no lock
        // to move.
        QCOMPARE(catalogue.folderLock().take(f.root()), FolderLock::Outcome::Taken);

        // Loading changes the working directory of the whole process. It is put back before the
        // first comparison, because a failed QCOMPARE returns at once and would leave the later
        // tests in this fixture's folder.
        const QString before = QDir::currentPath();
        Options options;
        options.load(catalogue);
        QDir::setCurrent(before);
        const QString cat = QDir::cleanPath(f.root() + u"/Cat"_s);
        QCOMPARE(catalogue.root(), cat);
        QCOMPARE(catalogue.folderLock().folder(), cat);
        // The start folder is free again; the new one is held.
        FolderLock other;
        // This succeeds just because the move let the start folder go. It also gives the other
        // lock something to keep when the next line is refused.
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
        // Cat is held before the options are read, so RootDir names a folder that exists but may
        // not be entered.
        QCOMPARE(another.take(f.path(u"Cat"_s)), FolderLock::Outcome::Taken);
        Catalogue catalogue(f.root());
        QCOMPARE(catalogue.folderLock().take(f.root()), FolderLock::Outcome::Taken);

        const QString before = QDir::currentPath();
        // The test starts inside the root so that the directory after loading can be compared with
        // it: a refused move must leave both the working directory and the catalogue where they
        // were.
        QVERIFY(QDir::setCurrent(f.root()));
        Options options;
        options.load(catalogue);
        const QString now = QDir::currentPath();
        QDir::setCurrent(before);
        QCOMPARE(catalogue.root(), f.root());
        // Canonical paths are compared because the working directory may come back with symbolic
        // links resolved while the fixture's path still has them.
        QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(f.root()).canonicalFilePath());
        QCOMPARE(catalogue.folderLock().folder(), QDir::cleanPath(f.root()));
    }

    void lockNobodyHoldsIsTakenOver_data()
    {
        QTest::addColumn<QString>("left"); // what a stopped copy left under the lock's name
        QTest::newRow("empty file") << u"empty"_s;
        QTest::newRow("unreadable bytes") << u"garbage"_s;
        QTest::newRow("a process gone") << u"gone"_s;
        QTest::newRow("a link to nothing") << u"link"_s;
        QTest::newRow("an empty folder") << u"folder"_s;
    }
    void lockNobodyHoldsIsTakenOver()
    {
        QFETCH(QString, left);
        Fixture f;
        // A data file beside the lock, compared again below to show that clearing away the old
        // lock touches nothing else.
        f.writeLines(kBaseList, {u"Игра"_s});
        const QString lockPath = f.path(FolderLock::lockFileName());
        // Each row puts something different under the lock's name. The "gone" row names this
        // computer, so its process can be looked for here, and 2147483000 lies far above the
        // highest process number Linux gives out (4194304), so none can be running under it.
        if (left == u"empty"_s)
            f.writeBytes(FolderLock::lockFileName(), QByteArray());
        else if (left == u"garbage"_s)
            f.writeBytes(FolderLock::lockFileName(), QByteArray("\x01\xff\x00 not a lock"));
        else if (left == u"gone"_s)
            f.writeBytes(FolderLock::lockFileName(), lockNaming(2147483000, QSysInfo::machineHostName()));
        else if (left == u"link"_s)
            QVERIFY(QFile::link(f.path(u"nowhere"_s), lockPath));
        else
            QVERIFY(QDir().mkpath(lockPath));

        FolderLock lock;
        QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
        QCOMPARE(lock.folder(), QDir::cleanPath(f.root()));
        QVERIFY(lock.tookOverLeftLock());
        // isFile() follows links, so a link to a file would pass it. The second check makes sure
        // that the link itself was replaced by a real file.
        QVERIFY(QFileInfo(lockPath).isFile() && !QFileInfo(lockPath).isSymLink());
        QVERIFY(namesThisProcess(lockPath));
        QCOMPARE(f.bytes(kBaseList), Fixture::crlf({u"Игра"_s}));
        // Held now: another copy is refused.
        FolderLock other;
        QCOMPARE(other.take(f.root()), FolderLock::Outcome::HeldByAnother);
        lock.release();
        // Releasing removes the file as well, so the next copy finds a free folder and not a left
        // lock.
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    // An empty lock that a process holds locked is one a copy is writing at this moment.
    void lockBeingMadeIsNotTakenOver()
    {
        Fixture f;
        f.writeBytes(FolderLock::lockFileName(), QByteArray());
        // The file is opened without O_CREAT, so it must have been written just above. A flock
        // belongs to the opening of the file and not to the process, which lets this descriptor
        // stand for another copy.
        const int fd = ::open(QFile::encodeName(f.path(FolderLock::lockFileName())).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        // LOCK_NB makes the test fail at once, where a plain LOCK_EX could wait without end.
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        FolderLock lock;
        QCOMPARE(lock.take(f.root()), FolderLock::Outcome::HeldByAnother);
        // The refused take must leave the file in place, since its maker is still about to write
        // into it.
        QVERIFY(f.exists(FolderLock::lockFileName()));
        ::close(fd);
        // Closing the sole descriptor drops the flock. The same empty file, refused a moment ago,
        // now counts as left behind.
        QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
        QVERIFY(lock.tookOverLeftLock()); // its maker stopped before it wrote who it is
    }

    void lockOfAnotherComputerIsTakenOnlyWhenAsked()
    {
        Fixture f;
        // The computer's name decides here: process 4242 of another machine cannot be looked up on
        // this one, so whether it still runs is unknown. The bytes are kept to show that the
        // refusal changes nothing.
        const QByteArray left = lockNaming(4242, u"faraway-pc"_s);
        f.writeBytes(FolderLock::lockFileName(), left);
        FolderLock lock;
        QCOMPARE(lock.take(f.root()), FolderLock::Outcome::HeldElsewhere);
        QCOMPARE(lock.holderHost(), u"faraway-pc"_s);
        QCOMPARE(lock.folder(), QString());
        QVERIFY(!lock.tookOverLeftLock());
        QCOMPARE(f.bytes(FolderLock::lockFileName()), left);

        // The same folder that take() refused is given to takeOver(), and the result then counts
        // as a left lock taken over.
        QCOMPARE(lock.takeOver(f.root()), FolderLock::Outcome::Taken);
        QCOMPARE(lock.folder(), QDir::cleanPath(f.root()));
        QVERIFY(lock.tookOverLeftLock());
        QVERIFY(namesThisProcess(f.path(FolderLock::lockFileName())));
    }

    void whetherALeftLockWasTakenOver_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("tookOver"); // of the lock held at the end
        QTest::newRow("a folder never locked") << u"free"_s << false;
        QTest::newRow("released by another copy") << u"released"_s << false;
        QTest::newRow("taken over, released, taken again") << u"retaken"_s << false;
        QTest::newRow("taken over, then moved to a free folder") << u"moved to free"_s << false;
        QTest::newRow("moved to a folder a dead copy left") << u"moved to left"_s << true;
        // A refused move keeps the lock taken over, and what is known of it.
        QTest::newRow("taken over, a move refused") << u"move refused"_s << true;
    }
    void whetherALeftLockWasTakenOver()
    {
        QFETCH(QString, steps);
        QFETCH(bool, tookOver);
        Fixture f;
        QVERIFY(QDir(f.root()).mkpath(u"Cat"_s));
        const QString cat = f.path(u"Cat"_s);
        const QByteArray dead = lockNaming(2147483000, QSysInfo::machineHostName());
        FolderLock lock;
        // The first three kinds of steps begin with a root that has no left lock. The rest share a
        // beginning in the last branch, where a dead lock in the root is taken over, and part ways
        // after it.
        if (steps == u"free"_s) {
            QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
        } else if (steps == u"released"_s) {
            FolderLock previous;
            QCOMPARE(previous.take(f.root()), FolderLock::Outcome::Taken);
            previous.release();
            QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
        } else if (steps == u"moved to left"_s) {
            QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
            // The dead lock waits in Cat while the root was taken without one, so the true
            // expected at the end can come from the move alone.
            f.writeBytes(u"Cat/"_s + FolderLock::lockFileName(), dead);
            QCOMPARE(lock.take(cat), FolderLock::Outcome::Taken);
        } else {
            f.writeBytes(FolderLock::lockFileName(), dead);
            QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
            QVERIFY(lock.tookOverLeftLock());
            if (steps == u"retaken"_s) {
                lock.release();
                QVERIFY(!lock.tookOverLeftLock()); // nothing held
                QCOMPARE(lock.take(f.root()), FolderLock::Outcome::Taken);
            } else if (steps == u"moved to free"_s) {
                // The lock taken over in the root is given up for a folder that had none, so the
                // answer turns from true to false.
                QCOMPARE(lock.take(cat), FolderLock::Outcome::Taken);
            } else {
                FolderLock another;
                QCOMPARE(another.take(cat), FolderLock::Outcome::Taken);
                QCOMPARE(lock.take(cat), FolderLock::Outcome::HeldByAnother);
                QCOMPARE(lock.folder(), QDir::cleanPath(f.root()));
            }
        }
        QCOMPARE(lock.tookOverLeftLock(), tookOver);
    }

    void folderWithThingsInItIsLeftAlone()
    {
        Fixture f;
        const QString lockPath = f.path(FolderLock::lockFileName());
        // An empty folder under the lock's name is replaced, as an earlier row shows. With a file
        // inside, it must be refused and its contents kept.
        QVERIFY(QDir().mkpath(lockPath));
        f.writeLines(FolderLock::lockFileName() + u"/заметки.txt"_s, {u"моё"_s});
        FolderLock lock;
        QCOMPARE(lock.take(f.root()), FolderLock::Outcome::FolderInTheWay);
        QCOMPARE(lock.folder(), QString());
        QCOMPARE(f.bytes(FolderLock::lockFileName() + u"/заметки.txt"_s), Fixture::crlf({u"моё"_s}));
    }
};

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"

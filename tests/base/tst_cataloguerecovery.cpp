// The start after a killed run: a change note finished or taken back, the writer's abandoned
// temporary files removed (in Disks only when the run left its lock or a note), and nothing a
// note names reaching outside the folder it speaks of.
#include "base/Catalogue.h"
#include "base/CatalogueRecovery.h"
#include "base/FolderLock.h"
#include "base/TextFile.h"
#include "tests/support/Fixture.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The number of a process that has ended.
qint64 endedProcess()
{
    // The child ends at once and the parent then waits for it, so the number returned belonged to
    // a real process that is now gone. A made-up number could happen to match a running one.
    const pid_t pid = ::fork();
    // Leaves without running exit handlers or flushing buffers copied from the parent, so the
    // child cannot repeat test output.
    if (pid == 0)
        ::_exit(0);
    // Waiting also reaps the child. Until then it would linger as a zombie, and its number would
    // still count as a process in use.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The kernel may hand this number out again later, so the tests use it soon after it is made.
    return pid;
}

// A note spells file names as the hex of their encoded bytes. Fields in a step are parted by
// spaces and steps by line breaks, so a name such as "Игра 2.dat" could not stand there plainly.
QString hex(const QString &name)
{
    return QString::fromLatin1(QFile::encodeName(name).toHex());
}

// What QLockFile writes: the process, the program, the computer.
QByteArray lockNaming(qint64 pid, const QString &host)
{
    return QByteArray::number(pid) + "\nkelvaro\n" + host.toUtf8() + '\n';
}

// The lock a killed copy of this computer leaves.
void leaveLockOfADeadCopy(const Fixture &f)
{
    f.writeBytes(FolderLock::lockFileName(), lockNaming(endedProcess(), QSysInfo::machineHostName()));
}

} // namespace

class TestCatalogueRecovery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leftoverFiles_data();
    void leftoverFiles();
    void disksLookedThroughOnlyAfterADeadCopy_data();
    void disksLookedThroughOnlyAfterADeadCopy();
    void noteDecidedByTheList_data();
    void noteDecidedByTheList();
    void noteReachesNothingOutside_data();
    void noteReachesNothingOutside();
    void noteWaitsForAListThatCannotBeRead();
    void nothingWithoutTheFolderLock();
};

void TestCatalogueRecovery::leftoverFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("removed");
    // Three numbers give the three cases that matter: a process that is gone, this process itself,
    // and the parent, which is still running while the test does.
    const QString ended = QString::number(endedProcess());
    const QString self = QString::number(::getpid());
    const QString living = QString::number(::getppid());
    QTest::newRow("writer's, run ended") << u".kelvaro-%1-3"_s.arg(ended) << true;
    QTest::newRow("writer's in Disks") << u"Disks/.kelvaro-%1-1"_s.arg(ended) << true;
    QTest::newRow("writer's in Sound") << u"Sound/.kelvaro-%1-1"_s.arg(ended) << true;
    // This run has written nothing yet: a file under its number is from an earlier one.
    QTest::newRow("writer's, this number") << u".kelvaro-%1-9"_s.arg(self) << true;
    // The parent is alive, so its file may be a list being written right now and has to stay.
    QTest::newRow("writer's, run still going") << u".kelvaro-%1-1"_s.arg(living) << false;
    // Without a note there is no telling whose record it is.
    QTest::newRow("set aside, no note") << u"Disks/.kelvaro-delete-%1-0"_s.arg(ended) << false;
    // A kill in the middle of a rename can leave the record under this name alone. Removing it by
    // its pattern, as is done with the writer's files, could lose the disk's data.
    QTest::newRow("passing name, no note") << u"Disks/.kelvaro-rename-%1-0"_s.arg(ended) << false;
    QTest::newRow("not a number") << u".kelvaro-x-1"_s << false;
    // A lenient number parser would read "+123" as 123 and take this for the writer's file. The
    // name has to match the pattern exactly, digits only.
    QTest::newRow("a signed number") << u".kelvaro-+%1-1"_s.arg(ended) << false;
    // The leading dot is missing, so the name is not one of the program's own even though the rest
    // of it fits.
    QTest::newRow("a user's file") << u"Disks/kelvaro-%1-1"_s.arg(ended) << false;
    // The folder itself, Disks and Sound are cleaned, but not the folders below them.
    QTest::newRow("deeper down") << u"Sound/Лес/.kelvaro-%1-1"_s.arg(ended) << false;
}

void TestCatalogueRecovery::leftoverFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, removed);
    Fixture f;
    QDir(f.root()).mkpath(u"Sound/Лес"_s);
    f.writeLines(kBaseList, {u"Игра"_s});
    f.writeBytes(file, "half a list");
    leaveLockOfADeadCopy(f); // the run that made the file was killed
    Catalogue c(f.root());
    QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::Taken);
    QVERIFY(CatalogueRecovery::run(c).isOk());
    QCOMPARE(f.exists(file), !removed);
    QCOMPARE(f.bytes(kBaseList), Fixture::crlf({u"Игра"_s}));
    QVERIFY(f.exists(FolderLock::lockFileName()));
}

void TestCatalogueRecovery::disksLookedThroughOnlyAfterADeadCopy_data()
{
    QTest::addColumn<QString>("before"); // how the copy before this one ended
    QTest::addColumn<bool>("disksLookedThrough");
    QTest::newRow("killed, its lock left") << u"killed"_s << true;
    QTest::newRow("on another computer, lock taken over") << u"elsewhere"_s << true;
    QTest::newRow("killed mid-change, lock released since") << u"note"_s << true;
    QTest::newRow("ended normally") << u"released"_s << false;
    QTest::newRow("never opened here") << u"none"_s << false;
}

// A copy that ended normally left no temporary files in Disks, so its million names are not
// listed; the small folders are looked through at every start.
void TestCatalogueRecovery::disksLookedThroughOnlyAfterADeadCopy()
{
    QFETCH(QString, before);
    QFETCH(bool, disksLookedThrough);
    Fixture f;
    QDir(f.root()).mkpath(u"Sound"_s);
    f.writeLines(kBaseList, {u"Игра"_s});
    const QString ended = QString::number(endedProcess());
    const QString inRoot = u".kelvaro-%1-1"_s.arg(ended);
    const QString inDisks = u"Disks/.kelvaro-%1-2"_s.arg(ended);
    const QString inSound = u"Sound/.kelvaro-%1-3"_s.arg(ended);
    for (const QString &file : {inRoot, inDisks, inSound})
        f.writeBytes(file, "half a file");
    Catalogue c(f.root());
    if (before == u"killed") {
        leaveLockOfADeadCopy(f);
    } else if (before == u"elsewhere") {
        f.writeBytes(FolderLock::lockFileName(), lockNaming(4242, u"faraway-pc"_s));
    } else if (before != u"none") {
        FolderLock previous;
        QCOMPARE(previous.take(f.root()), FolderLock::Outcome::Taken);
        if (before == u"note") {
            // A change that moves nothing, decided by the list as it stands.
            ChangeNote note(c);
            note.decidedBy(kBaseList, Fixture::crlf({u"Игра"_s}));
            QVERIFY(note.write().isOk());
        }
        previous.release();
    }
    if (before == u"elsewhere") {
        QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::HeldElsewhere);
        QCOMPARE(c.folderLock().takeOver(f.root()), FolderLock::Outcome::Taken);
    } else {
        QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::Taken);
    }

    QVERIFY(CatalogueRecovery::run(c).isOk());
    QVERIFY(!f.exists(inRoot));
    QVERIFY(!f.exists(inSound));
    QCOMPARE(f.exists(inDisks), !disksLookedThrough);
    QVERIFY(!f.exists(ChangeNote::fileName()));
    QCOMPARE(f.bytes(kBaseList), Fixture::crlf({u"Игра"_s}));
}

void TestCatalogueRecovery::noteDecidedByTheList_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("listWritten");
    QTest::addColumn<bool>("sha256Note"); // as earlier versions wrote it
    for (const char *change : {"delete", "rename", "rename half-way", "add"}) {
        QTest::addRow("%s, list old", change) << QString::fromLatin1(change) << false << false;
        QTest::addRow("%s, list new", change) << QString::fromLatin1(change) << true << false;
    }
    QTest::addRow("add, list old, SHA-256 note") << u"add"_s << false << true;
    QTest::addRow("add, list new, SHA-256 note") << u"add"_s << true << true;
}

// The files as a kill leaves them after the note and the moves, with or without the list.
// The lock is a fresh one: a note is mended whatever the lock says.
void TestCatalogueRecovery::noteDecidedByTheList()
{
    QFETCH(QString, change);
    QFETCH(bool, listWritten);
    QFETCH(bool, sha256Note);
    Fixture f;
    const QStringList oldList{u"Игра"_s, u"Фильм"_s};
    f.writeLines(kBaseList, oldList);
    f.writeBytes(u"Disks/Игра.dat"_s, "CD\r\n");
    f.writeBytes(u"Disks/Игра.ext"_s, "info\r\n");
    Catalogue c(f.root());
    QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::Taken);
    const QString disks = f.path(u"Disks"_s);
    const auto move = [&](const QString &from, const QString &to) {
        QVERIFY(QFile::rename(disks + u'/' + from, disks + u'/' + to));
    };

    QStringList newList;
    QMap<QString, QByteArray> oldState{{u"Disks/Игра.dat"_s, "CD\r\n"}, {u"Disks/Игра.ext"_s, "info\r\n"}};
    QMap<QString, QByteArray> newState;
    ChangeNote note(c);
    if (change == u"delete") {
        newList = {u"Фильм"_s};
        note.setAside(disks + u"/Игра.dat"_s, disks + u"/.kelvaro-delete-1-0"_s);
        note.setAside(disks + u"/Игра.ext"_s, disks + u"/.kelvaro-delete-1-1"_s);
    } else if (change.startsWith(u"rename")) {
        newList = {u"Игра 2"_s, u"Фильм"_s};
        note.move(disks + u"/Игра.dat"_s, disks + u"/Игра 2.dat"_s, disks + u"/.kelvaro-rename-1-0"_s);
        note.move(disks + u"/Игра.ext"_s, disks + u"/Игра 2.ext"_s, disks + u"/.kelvaro-rename-1-1"_s);
        newState = {{u"Disks/Игра 2.dat"_s, "CD\r\n"}, {u"Disks/Игра 2.ext"_s, "info\r\n"}};
    } else {
        newList = oldList + QStringList{u"Новый"_s};
        note.made(disks + u"/Новый.dat"_s);
        newState = oldState;
        newState.insert(u"Disks/Новый.dat"_s, "DVD\r\n");
    }
    note.decidedBy(kBaseList, Fixture::crlf(newList));
    QVERIFY(note.write().isOk());
    if (sha256Note) {
        const QByteArray written = f.bytes(ChangeNote::fileName());
        const QByteArray sha1 = QCryptographicHash::hash(Fixture::crlf(newList), QCryptographicHash::Sha1).toHex();
        QVERIFY(written.contains(' ' + sha1 + '\n'));
        QByteArray older = written;
        older.replace(sha1, QCryptographicHash::hash(Fixture::crlf(newList), QCryptographicHash::Sha256).toHex());
        f.writeBytes(ChangeNote::fileName(), older);
    }

    if (change == u"delete") {
        move(u"Игра.dat"_s, u".kelvaro-delete-1-0"_s);
        move(u"Игра.ext"_s, u".kelvaro-delete-1-1"_s);
    } else if (change == u"rename") {
        move(u"Игра.dat"_s, u"Игра 2.dat"_s);
        move(u"Игра.ext"_s, u"Игра 2.ext"_s);
    } else if (change == u"rename half-way") {
        move(u"Игра.dat"_s, u"Игра 2.dat"_s);
        move(u"Игра.ext"_s, u".kelvaro-rename-1-1"_s); // on its way through the passing name
    } else {
        f.writeBytes(u"Disks/Новый.dat"_s, "DVD\r\n");
    }
    if (listWritten)
        f.writeLines(kBaseList, newList);

    QVERIFY(CatalogueRecovery::run(c).isOk());
    QVERIFY(!f.exists(ChangeNote::fileName()));
    QCOMPARE(f.bytes(kBaseList), Fixture::crlf(listWritten ? newList : oldList));
    const QMap<QString, QByteArray> expected = listWritten ? newState : oldState;
    QMap<QString, QByteArray> found;
    for (const QString &name : QDir(disks).entryList(QDir::Files | QDir::Hidden))
        found.insert(u"Disks/"_s + name, f.bytes(u"Disks/"_s + name));
    QCOMPARE(found, expected);
}

void TestCatalogueRecovery::noteReachesNothingOutside_data()
{
    QTest::addColumn<QString>("step");
    // Seen from Disks, this name climbs one level to outside.dat in the data folder, which the
    // test fills with "keep".
    const QString outside = u"../outside.dat"_s;
    // The dash stands where a step has no passing name.
    QTest::newRow("move from outside") << u"move %1 %2 -"_s.arg(hex(outside), hex(u"Игра.dat"_s));
    QTest::newRow("move to outside") << u"move %1 %2 -"_s.arg(hex(u"Игра.dat"_s), hex(outside));
    // The second name should be one of the program's own set-aside names. Here it is a user's
    // record, and acting on the step could move or delete it.
    QTest::newRow("set aside under a user's name")
        << u"aside %1 %2"_s.arg(hex(u"Фильм.dat"_s), hex(u"Игра.dat"_s));
    QTest::newRow("made, climbing out") << u"made %1"_s.arg(hex(u".."_s));
    QTest::newRow("made, outside") << u"made %1"_s.arg(hex(outside));
    // Both ends of the move lie within Disks, so the passing name alone is what has to get this
    // step refused.
    QTest::newRow("a passing name of a user's") << u"move %1 %2 %3"_s.arg(hex(u"Игра.dat"_s), hex(u"x.dat"_s), hex(u"Фильм.dat"_s));
}

// A note is a file like any other: one edited by hand or copied in moves nothing.
void TestCatalogueRecovery::noteReachesNothingOutside()
{
    QFETCH(QString, step);
    Fixture f;
    f.writeLines(kBaseList, {u"Игра"_s});
    f.writeBytes(u"Disks/Игра.dat"_s, "CD\r\n");
    f.writeBytes(u"Disks/Фильм.dat"_s, "DVD\r\n");
    f.writeBytes(u"outside.dat"_s, "keep");
    // Decided by a list the folder does not hold: a valid note would take its steps back.
    const QByteArray digest = QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex();
    // A whole note by hand: the heading, the list's name in hex with its digest, one step, and the
    // closing line. Only the step is at fault, so a refusal cannot come from a broken frame.
    f.writeBytes(ChangeNote::fileName(), "Kelvaro change note 1\nlist " + QFile::encodeName(kBaseList).toHex()
                                             + ' ' + digest + '\n' + step.toLatin1() + "\nend\n");
    Catalogue c(f.root());
    QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::Taken);
    // A refused note is not an error of the start: recovery still reports success.
    QVERIFY(CatalogueRecovery::run(c).isOk());
    QCOMPARE(f.bytes(u"outside.dat"_s), QByteArray("keep"));
    QCOMPARE(f.bytes(u"Disks/Игра.dat"_s), QByteArray("CD\r\n"));
    QCOMPARE(f.bytes(u"Disks/Фильм.dat"_s), QByteArray("DVD\r\n"));
    // The two records and nothing more, so no step left a file under a new name such as x.dat.
    QCOMPARE(QDir(f.path(u"Disks"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The refused note is removed, so the next start does not meet it again.
    QVERIFY(!f.exists(ChangeNote::fileName()));
}

void TestCatalogueRecovery::noteWaitsForAListThatCannotBeRead()
{
    Fixture f;
    // A link that points to itself fails to open for any user, root included, which a file without
    // read permission would not.
    QVERIFY(QFile::link(f.path(kBaseList), f.path(kBaseList))); // a loop: never readable
    // The record now exists under its set-aside name alone. Taking the wrong direction here would
    // delete the last copy.
    f.writeBytes(u"Disks/.kelvaro-delete-1-0"_s, "CD\r\n");
    Catalogue c(f.root());
    QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::Taken);
    ChangeNote note(c);
    // The digest is that of an empty list. An unreadable list must not be taken for an empty one,
    // or the delete would count as finished and the record would go.
    note.decidedBy(kBaseList, QByteArray());
    note.setAside(f.path(u"Disks/Игра.dat"_s), f.path(u"Disks/.kelvaro-delete-1-0"_s));
    QVERIFY(note.write().isOk());

    const Status s = CatalogueRecovery::run(c);
    QCOMPARE(s.kind(), Status::Kind::NotReadable);
    QCOMPARE(s.file(), kBaseList);
    // Which way it went cannot be told: everything waits for a start that can read the list.
    QVERIFY(f.exists(ChangeNote::fileName()));
    // Neither direction was taken: the record was not deleted, and the next check shows it was not
    // given its name back either.
    QCOMPARE(f.bytes(u"Disks/.kelvaro-delete-1-0"_s), QByteArray("CD\r\n"));
    QVERIFY(!f.exists(u"Disks/Игра.dat"_s));
}

// Another copy may be writing in a folder this one does not hold.
void TestCatalogueRecovery::nothingWithoutTheFolderLock()
{
    Fixture f;
    const QString leftover = u".kelvaro-%1-1"_s.arg(endedProcess());
    f.writeBytes(leftover, "x");
    Catalogue c(f.root());
    ChangeNote note(c);
    // No list with this content exists, so once recovery may act it takes the change back, and the
    // file named as made is removed.
    note.decidedBy(kBaseList, "other");
    note.made(f.path(u"Disks/Игра.dat"_s));
    QVERIFY(note.write().isOk());
    f.writeBytes(u"Disks/Игра.dat"_s, "CD\r\n");

    // Lacking the lock is not reported as a failure; the run just changes nothing.
    QVERIFY(CatalogueRecovery::run(c).isOk());
    QVERIFY(f.exists(leftover));
    QVERIFY(f.exists(ChangeNote::fileName()));
    QVERIFY(f.exists(u"Disks/Игра.dat"_s));

    // The same folder and the same Catalogue, now with the lock: the leftover, the note and the
    // made file all go. This proves that the lock alone held the first run back.
    QCOMPARE(c.folderLock().take(f.root()), FolderLock::Outcome::Taken);
    QVERIFY(CatalogueRecovery::run(c).isOk());
    QVERIFY(!f.exists(leftover));
    QVERIFY(!f.exists(ChangeNote::fileName()));
    QVERIFY(!f.exists(u"Disks/Игра.dat"_s));
}

// Runs with a core application and no display. The moc file included below is needed because the
// class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCatalogueRecovery)
#include "tst_cataloguerecovery.moc"

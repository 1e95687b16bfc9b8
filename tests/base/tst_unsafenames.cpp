// Names edited into Base.lst by hand never reach files outside the Disks folder.
#include "base/BaseScan.h"
#include "base/Catalogue.h"
#include "tests/support/Fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Gives Catalogue disk names that hold separators or NUL characters and checks that no call
// reaches a file belonging to something else. The first test plants files where such a name would
// lead if used as a path; the second gives a similar name a real record and information file. In
// both, reads come back empty, an append reports RecordMissing, and delete and rename succeed with
// nothing to do. The planted bytes are compared at the end.
class TestUnsafeNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void separatorsStayInsideDisks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << u"../Base"_s;
        QTest::newRow("Windows parent folder") << u"..\\Base"_s;
        QTest::newRow("sub folder") << u"sub/Base"_s;
    }

    void separatorsStayInsideDisks()
    {
        QFETCH(QString, name);
        Fixture f;
        const QByteArray outside = Fixture::crlf({u"Чужой"_s, u"Кто-то"_s, u"CD"_s});
        // Bait: "../Base" taken as a path from Disks leads to this file, and "sub/Base" to the one
        // planted in Disks/sub.
        f.writeBytes(u"Base.dat"_s, outside);
        f.writeBytes(u"Base.ext"_s, "info");
        f.writeBytes(u"Disks/sub/Base.dat"_s, outside);
        Catalogue catalogue(f.root());

        QCOMPARE(catalogue.readRecordState(name).others, false);
        const BaseScanResult scan = scanBase(catalogue, {name});
        QVERIFY(scan.others.isEmpty());
        QVERIFY(scan.debtors.isEmpty());
        QCOMPARE(catalogue.readRecord(name).type, QString());
        QCOMPARE(catalogue.readInformation(name), QString());
        QVERIFY(!catalogue.recordExists(name));
        QCOMPARE(catalogue.appendEntry(name, {u"01.01.2026"_s, u"X"_s, u"Бессрочно"_s}).kind(),
                 Status::Kind::RecordMissing);
        // Deleting or renaming a disk that has no files counts as success, so only the byte
        // comparisons below can show that something was touched.
        QVERIFY(catalogue.deleteDiskFiles(name).isOk());
        QVERIFY(catalogue.renameDisk(name, u"Новое"_s).isOk());

        QCOMPARE(f.bytes(u"Base.dat"_s), outside);
        QCOMPARE(f.bytes(u"Base.ext"_s), QByteArray("info"));
        QCOMPARE(f.bytes(u"Disks/sub/Base.dat"_s), outside);
        QVERIFY(!f.exists(u"Disks/Новое.dat"_s));
        QVERIFY(catalogue.recordPath(name).startsWith(f.root() + u"/Disks/"_s));
        // "/Disks/" is 7 characters long, so this is the part after the folder. A slash in it
        // would mean one more folder level.
        QVERIFY(!catalogue.recordPath(name).mid(f.root().size() + 7).contains(u'/'));
    }

    // A name holding what no file name can must not act on the files of another disk.
    void impossibleCharactersReachNoOtherDisk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("other");
        // A path handed to the system ends at the first NUL, so this name used unchanged would
        // open Film.dat, the record of the other disk.
        QTest::newRow("NUL after a record's file name") << QString(u"Film.dat\0junk"_s) << u"Film"_s;
        QTest::newRow("NUL at the end") << QString(u"Film\0"_s) << u"Film"_s;
        QTest::newRow("NUL first") << QString(u"\0"_s) << QString();
        // Each separator needs a substitute of its own. If NUL and slash were replaced by the same
        // character, both names would share one file; the last row tests the pair the other way
        // round.
        QTest::newRow("NUL against a slash") << QString(u"a\0b"_s) << u"a/b"_s;
        QTest::newRow("backslash against a slash") << u"a\\b"_s << u"a/b"_s;
        QTest::newRow("slash against NUL") << u"a/b"_s << QString(u"a\0b"_s);
    }

    void impossibleCharactersReachNoOtherDisk()
    {
        QFETCH(QString, name);
        QFETCH(QString, other);
        Fixture f;
        Catalogue catalogue(f.root());
        QVERIFY(catalogue.createOthersRecord(other, u"Кто-то"_s, u"CD"_s).isOk());
        QVERIFY(catalogue.appendEntry(other, {u"01.01.2026"_s, u"Иван"_s, u"Бессрочно"_s}).isOk());
        QVERIFY(catalogue.writeInformation(other, u"info"_s).isOk());
        const QStringList files = QDir(f.path(u"Disks"_s)).entryList(QDir::Files | QDir::Hidden);
        // One record and one information file. The list is kept to read the same files in the same
        // order afterwards.
        QCOMPARE(files.size(), 2);
        QByteArray before;
        for (const QString &file : files)
            before += f.bytes(u"Disks/"_s + file);

        QVERIFY(catalogue.recordPath(name) != catalogue.recordPath(other));
        QVERIFY(!catalogue.recordExists(name));
        QVERIFY(!catalogue.readRecordState(name).others);
        QCOMPARE(scanBase(catalogue, {name}).debtors.size(), 0);
        QCOMPARE(catalogue.readInformation(name), QString());
        QCOMPARE(catalogue.appendEntry(name, {u"02.01.2026"_s, u"X"_s, u"Бессрочно"_s}).kind(),
                 Status::Kind::RecordMissing);
        QVERIFY(catalogue.deleteDiskFiles(name).isOk());
        QVERIFY(catalogue.renameDisk(name, u"Новое"_s).isOk());
        // Its own files are its own.
        QVERIFY(catalogue.createOwnRecord(name, u"DVD"_s).isOk());
        QVERIFY(catalogue.writeInformation(name, u"mine"_s).isOk());
        QCOMPARE(catalogue.readRecord(name).type, u"DVD"_s);
        // Removes the two files just made for this name, so that the folder listing must again
        // equal the first one.
        QVERIFY(catalogue.deleteDisk(name, kBaseList, {other}).isOk());

        QCOMPARE(QDir(f.path(u"Disks"_s)).entryList(QDir::Files | QDir::Hidden), files);
        QByteArray after;
        for (const QString &file : files)
            after += f.bytes(u"Disks/"_s + file);
        QCOMPARE(after, before);
        // The entry added at the start still counts as an open loan.
        QVERIFY(catalogue.readRecordState(other).isLent());
    }
};

QTEST_MAIN(TestUnsafeNames)
#include "tst_unsafenames.moc"

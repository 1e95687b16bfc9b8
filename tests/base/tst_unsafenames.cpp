// Names edited into Base.lst by hand never reach files outside the Disks folder.
#include "BaseScan.h"
#include "Catalogue.h"
#include "Fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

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
        QVERIFY(catalogue.deleteDiskFiles(name).isOk());
        QVERIFY(catalogue.renameDisk(name, u"Новое"_s).isOk());

        QCOMPARE(f.bytes(u"Base.dat"_s), outside);
        QCOMPARE(f.bytes(u"Base.ext"_s), QByteArray("info"));
        QCOMPARE(f.bytes(u"Disks/sub/Base.dat"_s), outside);
        QVERIFY(!f.exists(u"Disks/Новое.dat"_s));
        QVERIFY(catalogue.recordPath(name).startsWith(f.root() + u"/Disks/"_s));
        QVERIFY(!catalogue.recordPath(name).mid(f.root().size() + 7).contains(u'/'));
    }
};

QTEST_MAIN(TestUnsafeNames)
#include "tst_unsafenames.moc"

// Case-blind look-ups in a folder that has not changed for a while: the listing the resolver
// remembers must never hide a file that appeared, went or was renamed since.
#include "base/PathResolver.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestSettledFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesAreSeenAfterTheFolderSettled()
    {
        Fixture f;
        f.writeBytes(u"Disks/Альбом.dat"_s, "CD\r\n");
        f.writeBytes(u"Disks/Other.dat"_s, "CD\r\n");
        // Old enough that the resolver trusts what it listed.
        QTest::qSleep(2300);
        PathResolver resolver(f.root());
        const QString disks = f.root() + u"/Disks/"_s;

        QCOMPARE(resolver.resolve(u"Disks/альбом.dat"_s), disks + u"Альбом.dat"_s);
        QCOMPARE(resolver.resolve(u"Disks/НОВЫЙ.dat"_s), disks + u"НОВЫЙ.dat"_s); // missing: canonical
        QCOMPARE(resolver.resolve(u"Disks/other.DAT"_s), disks + u"Other.dat"_s);

        // A file that appears after the listing is found at once.
        f.writeBytes(u"Disks/Новый.dat"_s, "DVD\r\n");
        QCOMPARE(resolver.resolve(u"Disks/НОВЫЙ.dat"_s), disks + u"Новый.dat"_s);

        // A rename in the folder is seen too.
        QVERIFY(QFile::rename(disks + u"Альбом.dat"_s, disks + u"АЛЬБОМ 2.dat"_s));
        QCOMPARE(resolver.resolve(u"Disks/альбом 2.dat"_s), disks + u"АЛЬБОМ 2.dat"_s);
        QCOMPARE(resolver.resolve(u"Disks/альбом.dat"_s), disks + u"альбом.dat"_s);
    }
};

QTEST_MAIN(TestSettledFolder)
#include "tst_settledfolder.moc"

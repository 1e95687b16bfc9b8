// The names of a folder kept small (code page 1251 where it can hold them) and found by their
// folded form: every name comes back spelt as on disk, byte for byte.
#include "base/FolderNames.h"
#include "stringlib/Cp1251.h"
#include "stringlib/ShortString.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString found(const FolderNames &names, const QByteArray &native)
{
    return names.find(lexfold::upCase(QFile::decodeName(native)));
}

} // namespace

class TestFolderNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesComeBackAsOnDisk_data()
    {
        QTest::addColumn<QByteArray>("native");
        QTest::newRow("latin") << QByteArray("Movie 12.dat");
        QTest::newRow("cyrillic") << u"Драйверы Щука 1000000.dat"_s.toUtf8();
        QTest::newRow("ё and №") << u"Ёлка №5 – «зима».ext"_s.toUtf8();
        QTest::newRow("not in the code page") << u"Café ☕.dat"_s.toUtf8();
        QTest::newRow("beyond the basic plane") << u"Диск 🎵.dat"_s.toUtf8();
        QTest::newRow("not UTF-8") << QByteArray("\xC0\xFE\xE8\xED.dat"); // a name from a Windows copy
        QTest::newRow("an overlong slash") << QByteArray("a\xC0\xAF" "b.dat");
        QTest::newRow("a lone surrogate") << QByteArray("x\xED\xA0\x80.dat");
        QTest::newRow("the undefined byte's character") << QByteArray("a\xC2\x98" "b.dat");
    }

    void namesComeBackAsOnDisk()
    {
        QFETCH(QByteArray, native);
        FolderNames names;
        QVERIFY(names.append("other.dat"));
        QVERIFY(names.append(native.constData()));
        names.index();
        // As the rest of the program reads the name; a name that is plain UTF-8 gives back
        // its very bytes (what is not cannot be opened by its decoded name anyway).
        const QString asRead = QFile::decodeName(native);
        const bool plain = QFile::encodeName(asRead) == native;
        const QString listed = found(names, native);
        QCOMPARE(listed, asRead);
        if (plain)
            QCOMPARE(QFile::encodeName(listed), native);

        // The same through a report of the kernel.
        FolderNames reported;
        reported.index();
        QVERIFY(reported.add(native.constData()));
        QCOMPARE(found(reported, native), asRead);
        reported.remove(native.constData());
        QCOMPARE(found(reported, native), QString());
    }

    void everyCodePageCharacterRoundTrips()
    {
        FolderNames names;
        names.index();
        QList<QByteArray> natives;
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            const QString name = u"Диск %1 "_s.arg(byte) + QChar(cp1251::decodeByte(uchar(byte))) + u".dat"_s;
            if (name.contains(u'/'))
                continue;
            natives.append(QFile::encodeName(name));
            QVERIFY(names.add(natives.constLast().constData()));
        }
        for (const QByteArray &native : std::as_const(natives))
            QCOMPARE(QFile::encodeName(found(names, native)), native);
    }

    void spellingsThatDifferInCaseGoOneByOne()
    {
        FolderNames names;
        for (const char *n : {"abc.dat", "ABC.dat", "Abc.dat", "Другое.dat"})
            QVERIFY(names.append(n));
        QVERIFY(names.append("ABC.dat")); // a listing made while the folder changed
        names.index();
        const QString key = u"ABC.DAT"_s;
        QCOMPARE(names.find(key), u"ABC.dat"_s); // the smallest
        names.remove("ABC.dat");
        QCOMPARE(names.find(key), u"Abc.dat"_s);
        QVERIFY(names.add("Abc.dat")); // there already
        names.remove("Abc.dat");
        QCOMPARE(names.find(key), u"abc.dat"_s);
        names.remove("abc.dat");
        QCOMPARE(names.find(key), QString());
        QCOMPARE(names.find(u"ДРУГОЕ.DAT"_s), u"Другое.dat"_s);
        QCOMPARE(names.size(), 1);
    }

    void manyChangesAfterTheListing()
    {
        // Far more made and removed than were listed: the slots grow and the removed ones go.
        FolderNames names;
        QVERIFY(names.append("Первый.dat"));
        names.index();
        const auto name = [](int k) { return u"Диск %1.dat"_s.arg(k).toUtf8(); };
        for (int k = 0; k < 20000; ++k)
            QVERIFY(names.add(name(k).constData()));
        for (int k = 0; k < 20000; k += 2)
            names.remove(name(k).constData());
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < 20000; k += 2) {
                QVERIFY(names.add(name(k).constData()));
                names.remove(name(k).constData());
            }
        }
        QCOMPARE(names.size(), 10001);
        for (int k = 0; k < 20000; ++k)
            QCOMPARE(found(names, name(k)).isEmpty(), k % 2 == 0);
        QCOMPARE(found(names, u"первый.DAT"_s.toUtf8()), u"Первый.dat"_s);
    }
};

QTEST_GUILESS_MAIN(TestFolderNames)
#include "tst_foldernames.moc"

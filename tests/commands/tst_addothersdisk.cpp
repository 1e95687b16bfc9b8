// "Добавление чужого диска": its own boxes in their order, the owner and type lists that learn
// even from a refused press, the record of another's disk, and the kept fields.
#include "tests/commands/CommandsTestKit.h"

#include "base/DiskName.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The expected box as one string. kit::describe gives the prompts that were shown in the same
// form, so a wrong icon, title or text each makes the comparison fail.
QString plain(const QString &title, const QString &text)
{
    return kit::box(PromptIcon::None, title, text);
}
// These four boxes carry no icon, unlike the kit::warning ones expected for an overlong or
// unencodable name. They are compared letter for letter, so a change of wording in the dialog has
// to be made here as well.
const QString kCharacters = plain(u"Информация"_s, u"Имя диска на должно содержать символы : /\\?\"*:"_s);
const QString kTaken = plain(u"Информация"_s, u"Диск с таким именем уже существует"_s);
const QString kNoOwner = plain(u"Предупреженние"_s, u"Не обходимо ввести имя хозяина дика !"_s);
const QString kNoName = plain(u"Предупреждение"_s, u"Необходимо ввести название диска !"_s);

// The lists the catalogue starts with. Expectations are built by appending to them, as kTypes plus
// BD gives CD, DVD, BD, so the tests also fix that a learnt entry goes to the end.
const QStringList kBase{u"Альбом"_s, u"Энциклопедия"_s};
const QStringList kTypes{u"CD"_s, u"DVD"_s};
const QStringList kOwners{u"Библиотека"_s};

} // namespace

class TestAddOthersDisk : public QObject {
    Q_OBJECT

    static void writeCatalogue(const Fixture &f)
    {
        // The catalogue has to be on disk before start(), and Base.lst has to agree with the
        // records under Disks, as the tests compare the two separately.
        f.writeLines(u"Base.lst"_s, kBase);
        f.writeLines(u"Type.lst"_s, kTypes);
        f.writeLines(u"Kvh.lst"_s, kOwners); // the dialog's own spelling
        // An own disk that was never lent is a single line, its type.
        f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        // Another's disk has three heading lines, the marker, the owner and the type, followed by
        // one entry of three lines that is still empty: six lines in all.
        f.writeLines(u"Disks/Энциклопедия.dat"_s,
                     {u"Чужой"_s, u"Библиотека"_s, u"CD"_s, QString(), QString(), QString()});
    }

    static AddOthersDiskDialog *dialog(ProgramHarness &h) { return h.program->addOthersDialog; }
    static QLineEdit *nameField(ProgramHarness &h) { return kit::child<QLineEdit>(dialog(h), "Edit1"); }
    static QComboBox *ownerField(ProgramHarness &h) { return kit::child<QComboBox>(dialog(h), "ComboBox1"); }
    static QComboBox *typeField(ProgramHarness &h) { return kit::child<QComboBox>(dialog(h), "ComboBox2"); }

    // Opens the dialog, fills it and presses the add button. The fields are set after the menu
    // command, so text kept from an earlier add is overwritten. setEditText lets a type or owner
    // be typed that its list does not hold.
    static void add(ProgramHarness &h, const QString &name, const QString &owner, const QString &type)
    {
        h.trigger("N22");
        nameField(h)->setText(name);
        ownerField(h)->setEditText(owner);
        typeField(h)->setEditText(type);
        kit::child<QPushButton>(dialog(h), "Button1")->click();
    }

private Q_SLOTS:
    void layout()
    {
        ProgramHarness h;
        h.start();
        QCOMPARE(dialog(h)->windowTitle(), u"Добавление чужого диска"_s);
        // With no close button in the frame, the dialog is left through its own two buttons.
        QVERIFY(!(dialog(h)->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(kit::child<QLabel>(dialog(h), "Label1")->text(), u"Название диска : "_s);
        QCOMPARE(kit::child<QLabel>(dialog(h), "Label2")->text(), u"Хозяин диска : "_s);
        QCOMPARE(kit::child<QLabel>(dialog(h), "Label3")->text(), u"Тип диска :"_s);
        QCOMPARE(kit::child<QPushButton>(dialog(h), "Button1")->text(), u"Добавить"_s);
        QCOMPARE(kit::child<QPushButton>(dialog(h), "Button2")->text(), u"Отмена"_s);
        // These picture labels stay hidden here, where no skin has been applied.
        for (const char *image : {"ADDOtherImage", "other_add", "Other_cancel"})
            QVERIFY(kit::child<QLabel>(dialog(h), image)->isHidden());
        kit::verifyCaptionsFit(dialog(h));
    }

    void refusedPresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("typesAfter");
        QTest::addColumn<QStringList>("ownersAfter");

        QTest::newRow("slash, new owner and type")
            << u"Игра/2"_s << u"Петров"_s << u"BD"_s << QStringList{kCharacters, kNoName}
            << kTypes + QStringList{u"BD"_s} << kOwners + QStringList{u"Петров"_s};
        QTest::newRow("listed name")
            << u"Альбом"_s << u"Библиотека"_s << u"CD"_s << QStringList{kTaken, kNoName} << kTypes << kOwners;
        QTest::newRow("listed in other case")
            << u"энциклопедия"_s << u"Библиотека"_s << u"CD"_s << QStringList{kTaken, kNoName} << kTypes << kOwners;
        QTest::newRow("no owner: an empty owner is learnt")
            << u"Игра"_s << QString() << u"DVD"_s << QStringList{kNoOwner} << kTypes << kOwners + QStringList{QString()};
        QTest::newRow("no name")
            << QString() << u"Петров"_s << u"CD"_s << QStringList{kNoName} << kTypes << kOwners + QStringList{u"Петров"_s};
        QTest::newRow("no name, no owner")
            << QString() << QString() << u"CD"_s << QStringList{kNoName} << kTypes << kOwners + QStringList{QString()};
        const QString tooLong(130, u'ж');
        QTest::newRow("too long for a file name")
            << tooLong << u"Библиотека"_s << u"CD"_s
            << QStringList{kit::warning(diskname::tooLongMessage(tooLong)), kNoName} << kTypes << kOwners;
        QTest::newRow("outside code page 1251")
            << u"Игра ♫"_s << u"Библиотека"_s << u"CD"_s
            << QStringList{kit::warning(diskname::notEncodableMessage(u"Игра ♫"_s)), kNoName} << kTypes << kOwners;
    }
    void refusedPresses()
    {
        QFETCH(QString, name);
        QFETCH(QString, owner);
        QFETCH(QString, type);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, typesAfter);
        QFETCH(QStringList, ownersAfter);

        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        add(h, name, owner, type);

        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        QCOMPARE(kit::diskFiles(h.fixture), (QStringList{u"Альбом.dat"_s, u"Энциклопедия.dat"_s}));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(kBase));
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf(typesAfter));
        QCOMPARE(h.fixture.bytes(u"Kvh.lst"_s), Fixture::crlf(ownersAfter));
        QVERIFY(!h.fixture.exists(u"KVH.lst"_s));
        QCOMPARE(dialog(h)->types(), typesAfter);
        QCOMPARE(h.program->addOwnDialog->types(), typesAfter);
        QCOMPARE(dialog(h)->owners(), ownersAfter);
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::DiskAdd}));
        QVERIFY(!dialog(h)->isVisible());
        // Only a refusal of the name empties the name field.
        QCOMPARE(nameField(h)->text(), boxes.first() == kNoOwner ? name : QString());
        QCOMPARE(ownerField(h)->currentText(), owner);
        QCOMPARE(typeField(h)->currentText(), type);
    }

    void addRecordsAnothersDisk()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        add(h, u"Игра"_s, u"Петров"_s, u"BD"_s);

        QVERIFY(h.prompts.shown.isEmpty());
        QCOMPARE(h.fixture.bytes(u"Disks/Игра.dat"_s),
                 Fixture::crlf({u"Чужой"_s, u"Петров"_s, u"BD"_s, QString(), QString(), QString()}));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(kBase + QStringList{u"Игра"_s}));
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf(kTypes + QStringList{u"BD"_s}));
        QCOMPARE(h.fixture.bytes(u"Kvh.lst"_s), Fixture::crlf(kOwners + QStringList{u"Петров"_s}));
        QCOMPARE(h.program->addOwnDialog->types(), kTypes + QStringList{u"BD"_s});
        QCOMPARE(h.main().listedDisks(), kBase + QStringList{u"Игра"_s});
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::DiskAdd}));
        QVERIFY(!dialog(h)->isVisible());
        // The fields keep their text, so the same press again is refused as a listed name.
        QCOMPARE(nameField(h)->text(), u"Игра"_s);
        h.clearLog();
        kit::child<QPushButton>(dialog(h), "Button1")->click();
        QCOMPARE(kit::describe(h.prompts.shown), (QStringList{kTaken, kNoName}));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(kBase + QStringList{u"Игра"_s}));

        // A second disk of a known owner leaves the owner list alone.
        const QByteArray owners = h.fixture.bytes(u"Kvh.lst"_s);
        add(h, u"Игра 2"_s, u"Петров"_s, u"BD"_s);
        QCOMPARE(h.fixture.bytes(u"Kvh.lst"_s), owners);
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf(kTypes + QStringList{u"BD"_s}));
    }

    void cancelClearsNameAndTypeOnly()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.trigger("N22");
        nameField(h)->setText(u"Игра"_s);
        ownerField(h)->setEditText(u"Петров"_s);
        typeField(h)->setEditText(u"CD"_s);
        kit::child<QPushButton>(dialog(h), "Button2")->click();
        QVERIFY(!dialog(h)->isVisible());
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::Cancel}));
        // The fields are read after a second opening, so the checks cover what cancelling clears
        // and also that opening refills nothing.
        h.trigger("N22");
        QCOMPARE(nameField(h)->text(), QString());
        QCOMPARE(typeField(h)->currentText(), QString());
        QCOMPARE(ownerField(h)->currentText(), u"Петров"_s);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(kBase));
    }

    void ownerOrTypeOutsideCodePageStopsThePress_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        // In each row one field holds a character code page 1251 lacks and the other is fine. In
        // the second row Петров is new but must not be learnt, which shows that both fields are
        // checked before either list is changed.
        QTest::newRow("owner") << u"Петров ☎"_s << u"CD"_s << u"☎"_s;
        QTest::newRow("type") << u"Петров"_s << u"DVD ☆"_s << u"☆"_s;
    }
    void ownerOrTypeOutsideCodePageStopsThePress()
    {
        QFETCH(QString, owner);
        QFETCH(QString, type);
        QFETCH(QString, shown);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // The slash would get this name refused too. A single box about the other field shows that
        // the encoding check comes first and ends the press, leaving the name in place.
        add(h, u"Игра/2"_s, owner, type);

        QCOMPARE(h.prompts.shown.size(), 1);
        QVERIFY(h.prompts.shown[0].text.contains(shown));
        QCOMPARE(kit::diskFiles(h.fixture), (QStringList{u"Альбом.dat"_s, u"Энциклопедия.dat"_s}));
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf(kTypes));
        QCOMPARE(h.fixture.bytes(u"Kvh.lst"_s), Fixture::crlf(kOwners));
        QCOMPARE(dialog(h)->owners(), kOwners);
        QVERIFY(dialog(h)->isVisible());
        QCOMPARE(nameField(h)->text(), u"Игра/2"_s);
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
    }

    // Mended: a record that cannot be created used to leave the name listed without it.
    void recordThatCannotBeCreatedIsNotListed()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        // A plain file now sits where the folder belongs, so creating any record below it fails.
        // This is done before start() so that the program meets it from the beginning.
        QVERIFY(QDir(h.fixture.path(u"Disks"_s)).removeRecursively());
        h.fixture.writeBytes(u"Disks"_s, "not a folder");
        h.start();
        add(h, u"Игра"_s, u"Петров"_s, u"BD"_s);

        QCOMPARE(h.prompts.shown.size(), 1);
        QVERIFY2(h.prompts.shown[0].text.contains(u"Disks/Игра.dat"_s), qPrintable(h.prompts.shown[0].text));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf(kBase));
        QCOMPARE(h.main().listedDisks(), kBase);
        // Unlike a refused name, a failed record teaches the lists nothing: BD and Петров are both
        // new and both stay out.
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf(kTypes));
        QCOMPARE(h.fixture.bytes(u"Kvh.lst"_s), Fixture::crlf(kOwners));
        QVERIFY(dialog(h)->isVisible());
        QVERIFY(!h.sounds.played.contains(EventSound::DiskAdd));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it, as the next line does.
KELVARO_COMMANDS_TEST_MAIN(TestAddOthersDisk)
#include "tst_addothersdisk.moc"

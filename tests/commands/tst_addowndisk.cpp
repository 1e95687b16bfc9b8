// "Добавление диска": refused names and their boxes, the files an add writes, the type list
// shared with the other add dialog, and the adds that must not half-happen.
#include "tests/commands/CommandsTestKit.h"

#include "base/DiskName.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "views/InformationWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The spaced exclamation marks are part of the match. The dialog for another's disk ends its
// version of this text with a single mark, so the two strings can't be shared.
const QString kNeedName = u"Необходимо ввести название диска !!!"_s;
const QString kTaken = u"Диск с таким именем уже существует"_s;
// The escapes stand for one backslash and one quote, and the colon appears both first and last in
// the text. A prompt must match this character for character.
const QString kCharacters = u"Имя диска не должно содержать символы : /\\?\"*:"_s;

} // namespace

// A test here builds its own harness, so files, prompts and sounds don't carry over between tests
// or data rows. Where the catalogue matters, writeCatalogue() runs before start(), so that the
// program starts with these files in place.
class TestAddOwnDisk : public QObject {
    Q_OBJECT

    static void writeCatalogue(const Fixture &f)
    {
        // The order counts: later checks compare the main window's list with these names in
        // sequence and expect a new disk after them.
        f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Фильм"_s});
        f.writeLines(u"Type.lst"_s, {u"CD"_s, u"DVD"_s});
        f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        // A record starts with the type. This one goes on with a loan entry of three lines (date,
        // debtor, term), while the other record has the type alone.
        f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s});
    }

    // Opens the dialog from its menu entry, types, and presses "Добавить".
    static AddOwnDiskDialog *add(ProgramHarness &h, const QString &name, const QString &type)
    {
        // This command accounts for the Click that heads the expected sound lists.
        h.trigger("N2");
        AddOwnDiskDialog *dialog = h.program->addOwnDialog;
        kit::child<QLineEdit>(dialog, "Edit1")->setText(name);
        // Setting the edit text neither picks nor adds a list item, so a listed type, an unlisted
        // one and an empty one all reach the dialog the same way, as typed text.
        kit::child<QComboBox>(dialog, "ComboBox1")->setEditText(type);
        kit::child<QPushButton>(dialog, "Button1")->click();
        return dialog;
    }

private Q_SLOTS:
    // The dialog is examined without being opened: it exists once start() has run, and its
    // captions, flags and size are already set.
    void layout()
    {
        ProgramHarness h;
        h.start();
        AddOwnDiskDialog *dialog = h.program->addOwnDialog;
        QCOMPARE(dialog->windowTitle(), u"Добавление диска"_s);
        QCOMPARE(dialog->size(), QSize(217, 153));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(kit::child<QLabel>(dialog, "Label1")->text(), u"Название диска :"_s);
        QCOMPARE(kit::child<QLabel>(dialog, "Label2")->text(), u"Тип диска :"_s);
        QCOMPARE(kit::child<QLabel>(dialog, "Label3")->text(), u"Расширенная информация"_s);
        QCOMPARE(kit::child<QPushButton>(dialog, "Button1")->text(), u"Добавить"_s);
        QCOMPARE(kit::child<QPushButton>(dialog, "Button2")->text(), u"Отмена"_s);
        QVERIFY(kit::child<QComboBox>(dialog, "ComboBox1")->isEditable());
        // isHidden() rather than !isVisible(): the dialog itself is not on screen, so no child
        // would count as visible. isHidden() is true just for a widget that was hidden in its own
        // right.
        for (const char *image : {"ADDImage", "add_ok", "Add_cancel"})
            QVERIFY(kit::child<QLabel>(dialog, image)->isHidden());
        kit::verifyCaptionsFit(dialog);
    }

    // The boxes are listed in the order they appear. A refused name gives two, the reason first
    // and then the request for a name, because by the second one the field is empty.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("boxes");

        QTest::newRow("colon at the end") << u"Игра:"_s << QStringList{kit::warning(kCharacters), kit::warning(kNeedName)};
        QTest::newRow("slash inside") << u"Музыка/2004"_s << QStringList{kit::warning(kCharacters), kit::warning(kNeedName)};
        QTest::newRow("listed name") << u"Фильм"_s << QStringList{kit::warning(kTaken), kit::warning(kNeedName)};
        // Names are matched without regard to case, Cyrillic letters included, so this spelling
        // collides with the listed "Фильм".
        QTest::newRow("listed in other case") << u"фИЛЬМ"_s << QStringList{kit::warning(kTaken), kit::warning(kNeedName)};
        // With nothing typed there is no reason to give, so the request for a name comes alone.
        QTest::newRow("empty") << QString() << QStringList{kit::warning(kNeedName)};
        // 130 of these letters take 260 bytes in UTF-8 before any file ending, more than the 255
        // that common Linux file systems accept for one name.
        const QString tooLong(130, u'я');
        QTest::newRow("too long for a file name")
            << tooLong << QStringList{kit::warning(diskname::tooLongMessage(tooLong)), kit::warning(kNeedName)};
        // The expected text comes from diskname itself, so this row checks which message is shown
        // and in what order, not its wording.
        QTest::newRow("outside code page 1251")
            << u"Диск ✓"_s << QStringList{kit::warning(diskname::notEncodableMessage(u"Диск ✓"_s)), kit::warning(kNeedName)};
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, boxes);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // Both snapshots are taken after start(), so anything the start writes is not mistaken for
        // an effect of the refused add.
        const QByteArray baseBefore = h.fixture.bytes(u"Base.lst"_s);
        const QByteArray typesBefore = h.fixture.bytes(u"Type.lst"_s);

        // The type is deliberately one that is not in Type.lst. If a refused add remembered it,
        // the file or one of the two dialogs' lists would give it away.
        AddOwnDiskDialog *dialog = add(h, name, u"Новый тип"_s);

        QCOMPARE(kit::describe(h.prompts.shown), boxes);
        QCOMPARE(kit::diskFiles(h.fixture), (QStringList{u"Альбом.dat"_s, u"Фильм.dat"_s}));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), baseBefore);
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), typesBefore);
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Альбом"_s, u"Фильм"_s}));
        // The type is remembered only with a disk.
        QCOMPARE(dialog->types(), (QStringList{u"CD"_s, u"DVD"_s}));
        QCOMPARE(h.program->addOthersDialog->types(), (QStringList{u"CD"_s, u"DVD"_s}));
        // A refused name still ends with the DiskAdd sound, although nothing was added. A record
        // that cannot be created does not get that far and leaves Click alone.
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::DiskAdd}));
        QVERIFY(dialog->isVisible());
        // The name is gone after any of these refusals, but the type stays for the next attempt.
        QCOMPARE(kit::child<QLineEdit>(dialog, "Edit1")->text(), QString());
        QCOMPARE(kit::child<QComboBox>(dialog, "ComboBox1")->currentText(), u"Новый тип"_s);
    }

    void addWritesRecordAndLists_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("typesAfter");

        // An unknown type goes to the end of the list and keeps the existing order.
        QTest::newRow("new type") << u"CD-R"_s << QStringList{u"CD"_s, u"DVD"_s, u"CD-R"_s};
        QTest::newRow("known type") << u"DVD"_s << QStringList{u"CD"_s, u"DVD"_s};
        // Types, unlike disk names, are compared with case, so "dvd" joins the list beside "DVD".
        QTest::newRow("known apart from case") << u"dvd"_s << QStringList{u"CD"_s, u"DVD"_s, u"dvd"_s};
        // An empty type counts as a new one too: it is accepted without a box and becomes a third,
        // blank entry.
        QTest::newRow("empty type") << QString() << QStringList{u"CD"_s, u"DVD"_s, QString()};
    }
    void addWritesRecordAndLists()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, typesAfter);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // Kept to show that adding a disk leaves the record of a neighbour byte for byte as it
        // was.
        const QByteArray album = h.fixture.bytes(u"Disks/Альбом.dat"_s);

        AddOwnDiskDialog *dialog = add(h, u"Игра 2"_s, type);

        QCOMPARE(kit::describe(h.prompts.shown), QStringList());
        // A new own disk gets a record of the type alone, with no loan entry after it.
        QCOMPARE(h.fixture.bytes(u"Disks/Игра 2.dat"_s), Fixture::crlf({type}));
        QCOMPARE(h.fixture.bytes(u"Disks/Альбом.dat"_s), album);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s, u"Игра 2"_s}));
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf(typesAfter));
        QCOMPARE(dialog->types(), typesAfter);
        // The other add dialog was not opened in this test, yet its list has to follow at once,
        // since both offer the same types.
        QCOMPARE(h.program->addOthersDialog->types(), typesAfter);
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Альбом"_s, u"Фильм"_s, u"Игра 2"_s}));
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::DiskAdd}));
        // A successful add closes the dialog and empties the name but keeps the type, which suits
        // adding several disks of one kind.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(kit::child<QLineEdit>(dialog, "Edit1")->text(), QString());
        QCOMPARE(kit::child<QComboBox>(dialog, "ComboBox1")->currentText(), type);

        // The same type again leaves Type.lst as it is.
        const QByteArray typesFile = h.fixture.bytes(u"Type.lst"_s);
        // A second name is needed because "Игра 2" is taken by now. The type is known in each row
        // this time: "dvd" or the blank one, added a moment ago, must not be appended twice.
        add(h, u"Игра 3"_s, type);
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), typesFile);
        QCOMPARE(dialog->types(), typesAfter);
    }

    void informationBoxOpensTheNewDisk()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // Another disk is made current first, so the checks below can pass only if the add itself
        // moves the selection to the new disk.
        h.main().selectInList(u"Фильм"_s);
        h.trigger("N2");
        // The tick has to be in place before Button1 is pressed, because it decides what follows
        // the add.
        kit::child<QCheckBox>(h.program->addOwnDialog, "CheckBox1")->setChecked(true);
        kit::child<QLineEdit>(h.program->addOwnDialog, "Edit1")->setText(u"Сборник"_s);
        kit::child<QComboBox>(h.program->addOwnDialog, "ComboBox1")->setEditText(u"MP3"_s);
        kit::child<QPushButton>(h.program->addOwnDialog, "Button1")->click();

        QCOMPARE(h.main().currentDisk(), u"Сборник"_s);
        QCOMPARE(kit::child<QLabel>(&h.main(), "Label6")->text(), u"MP3"_s);
        QVERIFY(h.program->informationWindow->isVisible());
        QCOMPARE(h.program->informationWindow->windowTitle(), u"Иформация о Сборник"_s);
        // The box stays ticked for the next add.
        QVERIFY(kit::child<QCheckBox>(h.program->addOwnDialog, "CheckBox1")->isChecked());
    }

    void captionLabelTogglesTheBox()
    {
        ProgramHarness h;
        h.start();
        auto *box = kit::child<QCheckBox>(h.program->addOwnDialog, "CheckBox1");
        h.trigger("N2");
        // A real mouse click goes to the label, not to the box, so this passes only if the label
        // hands it on. One click is enough to tick, which also shows that the box starts unticked.
        QTest::mouseClick(kit::child<QLabel>(h.program->addOwnDialog, "Label3"), Qt::LeftButton);
        QVERIFY(box->isChecked());
    }

    void cancelKeepsTheFields()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.trigger("N2");
        AddOwnDiskDialog *dialog = h.program->addOwnDialog;
        kit::child<QLineEdit>(dialog, "Edit1")->setText(u"Черновик"_s);
        kit::child<QComboBox>(dialog, "ComboBox1")->setEditText(u"CD"_s);
        kit::child<QPushButton>(dialog, "Button2")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click, EventSound::Cancel}));
        // Cancel leaves the draft name in place, whereas a completed add empties the field.
        QCOMPARE(kit::child<QLineEdit>(dialog, "Edit1")->text(), u"Черновик"_s);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s}));
    }

    void pictureButtonsPressTheButtons()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        h.trigger("N2");
        AddOwnDiskDialog *dialog = h.program->addOwnDialog;
        auto *ok = kit::child<QLabel>(dialog, "add_ok");
        auto *cancel = kit::child<QLabel>(dialog, "Add_cancel");
        // The layout test finds these pictures hidden, so they are shown by hand before a click
        // can be aimed at them.
        ok->show(); // as a skin shows them
        cancel->show();
        kit::child<QLineEdit>(dialog, "Edit1")->setText(u"По картинке"_s);
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(h.fixture.exists(u"Disks/По картинке.dat"_s));
        // The add that just succeeded closed the dialog, so it must be opened again before the
        // cancel picture can be tried.
        h.trigger("N2");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        // The log holds plain ints and QCOMPARE wants both sides of one type, hence the cast.
        QCOMPARE(h.sounds.played.last(), int(EventSound::Cancel));
    }

    // Mended: a record that cannot be created used to leave the name listed without it.
    void recordThatCannotBeCreatedIsNotListed()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        // A file where the Disks folder should be: no record can be made.
        QVERIFY(QDir(h.fixture.path(u"Disks"_s)).removeRecursively());
        // A plain file under this name blocks the path: neither a record below it nor a folder of
        // that name can be created.
        h.fixture.writeBytes(u"Disks"_s, "not a folder");
        h.start();
        const QByteArray typesBefore = h.fixture.bytes(u"Type.lst"_s);

        AddOwnDiskDialog *dialog = add(h, u"Новый"_s, u"BD"_s);

        QCOMPARE(h.prompts.shown.size(), 1);
        QCOMPARE(h.prompts.shown[0].icon, PromptIcon::Warning);
        QVERIFY2(h.prompts.shown[0].text.contains(u"Disks/Новый.dat"_s), qPrintable(h.prompts.shown[0].text));
        // The list is checked in three places, the file, the session's copy and the main window,
        // because a half-finished add could change one and not the others.
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(h.session.baseList(), (QStringList{u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), typesBefore);
        QCOMPARE(dialog->types(), (QStringList{u"CD"_s, u"DVD"_s}));
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
        // Open with the name still typed, for another try.
        QVERIFY(dialog->isVisible());
        QCOMPARE(kit::child<QLineEdit>(dialog, "Edit1")->text(), u"Новый"_s);
    }

    void baseListThatCannotBeWrittenTakesTheDiskOut()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // Base.lst turns into a folder: it can be neither replaced nor read.
        QVERIFY(QFile::remove(h.fixture.path(u"Base.lst"_s)));
        // The swap comes after start(), when both names have been read. The lists expected below
        // therefore can't come from reading the file again.
        QVERIFY(QDir(h.fixture.root()).mkdir(u"Base.lst"_s));

        AddOwnDiskDialog *dialog = add(h, u"Новый"_s, u"BD"_s);

        QCOMPARE(h.prompts.shown.size(), 1);
        QVERIFY2(h.prompts.shown[0].text.contains(u"Base.lst"_s), qPrintable(h.prompts.shown[0].text));
        // No record may remain for a disk that Base.lst could not take, or the folder would hold
        // one that no list mentions.
        QVERIFY(!h.fixture.exists(u"Disks/Новый.dat"_s));
        QCOMPARE(h.session.baseList(), (QStringList{u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(dialog->types(), (QStringList{u"CD"_s, u"DVD"_s}));
        QVERIFY(!h.sounds.played.contains(EventSound::DiskAdd));
    }

    void typeOutsideCodePageWritesNothing()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // The name is acceptable here and the star is in the type alone, so the refusal has to
        // come from checking the type before anything is written.
        AddOwnDiskDialog *dialog = add(h, u"Новый"_s, u"Blu-ray ★"_s);

        QCOMPARE(h.prompts.shown.size(), 1);
        QVERIFY(h.prompts.shown[0].text.contains(u"★"_s));
        QCOMPARE(kit::diskFiles(h.fixture), (QStringList{u"Альбом.dat"_s, u"Фильм.dat"_s}));
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), Fixture::crlf({u"Альбом"_s, u"Фильм"_s}));
        QCOMPARE(h.fixture.bytes(u"Type.lst"_s), Fixture::crlf({u"CD"_s, u"DVD"_s}));
        QVERIFY(dialog->isVisible());
        // The name survives, unlike after a refused name, since it was not the cause.
        QCOMPARE(kit::child<QLineEdit>(dialog, "Edit1")->text(), u"Новый"_s);
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output is included below, after the class it refers
// to.
KELVARO_COMMANDS_TEST_MAIN(TestAddOwnDisk)
#include "tst_addowndisk.moc"

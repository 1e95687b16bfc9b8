// What the add, add-another's and give dialogs share: the name field as each box finds it,
// the focus at every show, and the skin's picture buttons over OK and cancel.
#include "tests/commands/CommandsTestKit.h"

#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/GiveDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The tests are driven by a "which" tag in their data rows. dialog() turns the tag into a menu
// entry and a window, and the test body then works through the shared base class and the widget
// names the dialogs have in common.
class TestDiskDialog : public QObject {
    Q_OBJECT

    struct Dialog {
        // Object name of the menu entry that opens the window. It points at a string literal, so
        // the struct can be copied freely.
        const char *menu;
        DiskDialog *window;
    };
    // Called after start(), when the program's dialogs are there to be picked.
    static Dialog dialog(ProgramHarness &h, const QByteArray &which)
    {
        if (which == "add own")
            return {"N2", h.program->addOwnDialog};
        if (which == "give")
            return {"N7", h.program->giveDialog};
        // Any tag other than the two above ends here, so a misspelt one in a data row would
        // quietly test this dialog.
        return {"N22", h.program->addOthersDialog};
    }

    static void writeCatalogue(const Fixture &f)
    {
        f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Фильм"_s});
        f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s});
    }

private Q_SLOTS:
    // A refused character or no name empties the field before its box, a taken name after
    // it; the common boxes leave it.
    void nameFieldAsEachBoxFindsIt_data()
    {
        QTest::addColumn<QByteArray>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("owner");
        // One element for each expected box, holding the name field's text while that box is up.
        // The number of elements therefore fixes the number of boxes as well.
        QTest::addColumn<QStringList>("fieldAtBoxes");

        // The field is empty at both boxes: it was cleared before the first one, which names the
        // refused characters.
        QTest::newRow("add own, refused character") << QByteArray("add own") << u"Игра:"_s << QString()
                                                    << QStringList{QString(), QString()};
        // The first box still finds "фильм" in the field and the second finds it empty, so the
        // clearing happens between the two.
        QTest::newRow("add own, taken") << QByteArray("add own") << u"фильм"_s << QString()
                                        << QStringList{u"фильм"_s, QString()};
        QTest::newRow("add own, too long") << QByteArray("add own") << QString(130, u'я') << QString()
                                           << QStringList{QString(130, u'я'), QString()};
        QTest::newRow("add own, empty") << QByteArray("add own") << QString() << QString() << QStringList{QString()};
        QTest::newRow("add another's, refused character")
            << QByteArray("add another's") << u"Игра/2"_s << u"Петров"_s << QStringList{QString(), QString()};
        QTest::newRow("add another's, taken")
            << QByteArray("add another's") << u"АЛЬБОМ"_s << u"Петров"_s << QStringList{u"АЛЬБОМ"_s, QString()};
        // The missing owner gives a single box and the name stays, so no request for a name
        // follows.
        QTest::newRow("add another's, no owner")
            << QByteArray("add another's") << u"Игра"_s << QString() << QStringList{u"Игра"_s};
        QTest::newRow("add another's, outside code page 1251")
            << QByteArray("add another's") << u"Игра ♫"_s << u"Петров"_s << QStringList{u"Игра ♫"_s, QString()};
    }
    void nameFieldAsEachBoxFindsIt()
    {
        QFETCH(QByteArray, which);
        QFETCH(QString, name);
        QFETCH(QString, owner);
        QFETCH(QStringList, fieldAtBoxes);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        const Dialog d = dialog(h, which);
        h.trigger(d.menu);
        auto *field = kit::child<QLineEdit>(d.window, "Edit1");
        field->setText(name);
        // ComboBox1 takes the owner in this dialog but the type in the add own dialog, so it is
        // filled for this tag alone.
        if (which == "add another's")
            kit::child<QComboBox>(d.window, "ComboBox1")->setEditText(owner);
        QStringList seen;
        // The field has to be read while a box is up, since afterwards only its final state is
        // left. The lambda runs inside click() below, so the locals it captures by reference are
        // still alive.
        h.prompts.whileShown = [&](const Prompt &) { seen << field->text(); };
        kit::child<QPushButton>(d.window, "Button1")->click();
        QCOMPARE(seen, fieldAtBoxes);
    }

    void nameFieldTakesTheFocusAtEveryShow_data()
    {
        QTest::addColumn<QByteArray>("which");
        QTest::newRow("add own") << QByteArray("add own");
        QTest::newRow("add another's") << QByteArray("add another's");
    }
    void nameFieldTakesTheFocusAtEveryShow()
    {
        QFETCH(QByteArray, which);
        ProgramHarness h;
        h.start();
        const Dialog d = dialog(h, which);
        auto *field = kit::child<QLineEdit>(d.window, "Edit1");
        auto *cancel = kit::child<QPushButton>(d.window, "Button2");
        // The second pass is the telling one. The first leaves the focus on Cancel, and a dialog
        // that did not set it again would reopen with it there.
        for (int show = 0; show < 2; ++show) {
            h.trigger(d.menu);
            QVERIFY(d.window->isVisible());
            // focusWidget() gives the child that holds the focus within this window even if the
            // window is not the active one, so the check does not depend on the desktop.
            QCOMPARE(d.window->focusWidget(), field);
            cancel->setFocus();
            cancel->click();
            QVERIFY(!d.window->isVisible());
        }
    }

    void pictureButtonsPressTheButtons_data()
    {
        QTest::addColumn<QByteArray>("which");
        QTest::addColumn<QByteArray>("okPicture");
        QTest::addColumn<QByteArray>("cancelPicture");
        QTest::addColumn<QString>("okBox"); // what OK with empty fields says

        QTest::newRow("add own") << QByteArray("add own") << QByteArray("add_ok") << QByteArray("Add_cancel")
                                 << u"Необходимо ввести название диска !!!"_s;
        // This text ends with one exclamation mark where the row above has three. The picture
        // names also differ in letter case from dialog to dialog.
        QTest::newRow("add another's") << QByteArray("add another's") << QByteArray("other_add")
                                       << QByteArray("Other_cancel") << u"Необходимо ввести название диска !"_s;
        QTest::newRow("give") << QByteArray("give") << QByteArray("give_ok") << QByteArray("give_cancel")
                              << u"Необходимо ввести имя должника"_s;
    }
    void pictureButtonsPressTheButtons()
    {
        QFETCH(QByteArray, which);
        QFETCH(QByteArray, okPicture);
        QFETCH(QByteArray, cancelPicture);
        QFETCH(QString, okBox);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        // The chosen disk's record is the type alone, so it is not on loan when the give dialog is
        // opened for it.
        h.main().selectInList(u"Альбом"_s);
        const Dialog d = dialog(h, which);
        auto *ok = kit::child<QLabel>(d.window, okPicture.constData());
        auto *cancel = kit::child<QLabel>(d.window, cancelPicture.constData());
        ok->show(); // as a skin shows them
        cancel->show();

        h.trigger(d.menu);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(h.prompts.texts(), QStringList{okBox});
        // Opening again makes the cancel step independent of what the OK press did to the window.
        h.trigger(d.menu);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!d.window->isVisible());
        QCOMPARE(h.sounds.played.last(), int(EventSound::Cancel));
    }
};

KELVARO_COMMANDS_TEST_MAIN(TestDiskDialog)
#include "tst_diskdialog.moc"

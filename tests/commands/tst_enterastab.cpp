// Enter in the add and give dialogs: a field passes the focus on as Tab does, a button is
// pressed, the check box presses the default button.
#include "tests/commands/CommandsTestKit.h"

#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/GiveDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Each test builds its own harness, opens one dialog with openDialog() and sends Return to
// whatever holds the focus there. The data rows name dialogs by string, which dialog() and
// openDialog() both have to read the same way.
class TestEnterAsTab : public QObject {
    Q_OBJECT

    static QWidget *dialog(ProgramHarness &h, const QByteArray &which)
    {
        if (which == "add own")
            return h.program->addOwnDialog;
        if (which == "give")
            return h.program->giveDialog;
        // Every name but the two above ends here, "add another's" included.
        return h.program->addOthersDialog;
    }

    // The control that holds the focus, seen from outside: an editable drop-down, not its edit.
    static QString focused(QWidget *window)
    {
        QWidget *w = window->focusWidget();
        // The order lists below name the drop-down or the date field itself, so an inner edit is
        // traded for its parent when that parent is one of these.
        if (w && qobject_cast<QComboBox *>(w->parentWidget()))
            w = w->parentWidget();
        if (w && qobject_cast<QDateEdit *>(w->parentWidget()))
            w = w->parentWidget();
        return w ? w->objectName() : u"<none>"_s;
    }

    static void openDialog(ProgramHarness &h, const QByteArray &which)
    {
        // The give dialog opens for a current disk, so the catalogue holds one disk and it is
        // selected before the action is triggered.
        h.fixture.writeLines(u"Base.lst"_s, {u"Альбом"_s});
        h.fixture.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        h.start();
        h.main().selectInList(u"Альбом"_s);
        h.trigger(which == "add own" ? "N2" : which == "give" ? "N7" : "N22");
        QWidget *w = dialog(h, which);
        // QVERIFY expands to a plain return, so this helper has to be void; callers fetch the
        // widget again through dialog().
        QVERIFY(w->isVisible());
        w->activateWindow();
        // Activation is asynchronous. Until the window is active, setFocus() merely records the
        // child that would take the focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    static void enter(QWidget *window)
    {
        // The focus is looked up anew at each call, so repeated calls follow it from control to
        // control. Some child must hold it already.
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    }

private Q_SLOTS:
    void fieldsPassTheFocusOn_data()
    {
        QTest::addColumn<QByteArray>("which");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("add own") << QByteArray("add own") << QStringList{u"Edit1"_s, u"ComboBox1"_s, u"CheckBox1"_s};
        QTest::newRow("add another's") << QByteArray("add another's")
                                       << QStringList{u"Edit1"_s, u"ComboBox1"_s, u"ComboBox2"_s, u"Button1"_s};
        // The give dialog needs two rows: Return on CheckBox1 presses the default button, so a
        // walk from the date field has to end there and the next one starts at ComboBox1.
        QTest::newRow("give, date") << QByteArray("give") << QStringList{u"DateTimePicker"_s, u"CheckBox1"_s};
        QTest::newRow("give, debtor") << QByteArray("give") << QStringList{u"ComboBox1"_s, u"Button1"_s};
    }
    void fieldsPassTheFocusOn()
    {
        QFETCH(QByteArray, which);
        QFETCH(QStringList, order);
        ProgramHarness h;
        openDialog(h, which);
        QWidget *w = dialog(h, which);
        if (which == "give") {
            // Unticked, so the date field takes part.
            kit::child<QCheckBox>(w, "CheckBox1")->setChecked(false);
        }
        kit::child<QWidget>(w, order.first().toLatin1().constData())->setFocus();
        QStringList visited{focused(w)};
        // The starting field is already in visited, so a list of four names takes three presses.
        // The last control is reached but gets no Return, which is why a button or the check box
        // may end a list.
        for (qsizetype i = 1; i < order.size(); ++i) {
            enter(w);
            visited << focused(w);
        }
        QCOMPARE(visited, order);
        // Passing the focus on pressed nothing.
        QVERIFY(w->isVisible());
        // The single Click comes from the menu action in openDialog(); a pressed button would have
        // added its own sound.
        QCOMPARE(h.sounds.played, (QList<int>{EventSound::Click}));
    }

    void checkBoxPressesTheDefaultButton()
    {
        ProgramHarness h;
        openDialog(h, "add own");
        QWidget *w = dialog(h, "add own");
        kit::child<QLineEdit>(w, "Edit1")->setText(u"С клавиатуры"_s);
        kit::child<QCheckBox>(w, "CheckBox1")->setFocus();
        enter(w);
        // The new record file shows that Return ran the add, though the focus was on the check box
        // and not on the button.
        QVERIFY(h.fixture.exists(u"Disks/С клавиатуры.dat"_s));
        QVERIFY(!kit::child<QCheckBox>(w, "CheckBox1")->isChecked());
    }

    void buttonsArePressed_data()
    {
        QTest::addColumn<QByteArray>("which");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("sound");
        QTest::newRow("add own, Отмена") << QByteArray("add own") << QByteArray("Button2") << int(EventSound::Cancel);
        QTest::newRow("add another's, Отмена") << QByteArray("add another's") << QByteArray("Button2") << int(EventSound::Cancel);
        QTest::newRow("give, Отмена") << QByteArray("give") << QByteArray("Button2") << int(EventSound::Cancel);
        QTest::newRow("add own, Добавить") << QByteArray("add own") << QByteArray("Button1") << int(EventSound::DiskAdd);
    }
    void buttonsArePressed()
    {
        QFETCH(QByteArray, which);
        QFETCH(QByteArray, button);
        QFETCH(int, sound);
        ProgramHarness h;
        openDialog(h, which);
        QWidget *w = dialog(h, which);
        kit::child<QPushButton>(w, button.constData())->setFocus();
        enter(w);
        // Opening the dialog has already played Click, so last() has an element even when the
        // button does nothing, and the comparison then fails on Click.
        QCOMPARE(h.sounds.played.last(), sound);
    }

    void typedEnterInADropDownAddsNoEntry()
    {
        ProgramHarness h;
        openDialog(h, "add another's");
        QWidget *w = dialog(h, "add another's");
        auto *owner = kit::child<QComboBox>(w, "ComboBox1");
        owner->setFocus();
        owner->setEditText(u"Петров"_s);
        enter(w);
        // An editable QComboBox by default inserts the typed text as an item on Return. The
        // catalogue gives no owners, so a count of 0 shows that nothing was inserted, while the
        // text stays and the focus moves on.
        QCOMPARE(owner->count(), 0);
        QCOMPARE(owner->currentText(), u"Петров"_s);
        QCOMPARE(focused(w), u"ComboBox2"_s);
    }
};

KELVARO_COMMANDS_TEST_MAIN(TestEnterAsTab)
#include "tst_enterastab.moc"

// What the windows' forms hold: the fixed client size, an accessible name on every control,
// and the Tab order from control to control.
#include "tests/support/ProgramHarness.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Looks a window up by its object name, shown or not, because Qt's list of top-level widgets holds
// hidden ones too. Gives null when no window has the name, so the caller must check before using
// it.
QWidget *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The controls the form placed: descendants reached through the window, its client area,
// group boxes and plain panels only, so the parts inside a drop-down or a list are left out.
QList<QWidget *> formControls(QWidget *window)
{
    // The search below is recursive and brings in inner parts as well, such as the viewport of a
    // list. What decides whether a widget stays is its chain of parents, not its own class.
    QList<QWidget *> controls;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // Windows and menus can be children of this window without being controls on its form, so
        // they are passed over before their parents are looked at.
        if (w->isWindow() || qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w))
            continue;
        bool placed = true;
        // Ends at the window because every widget here descends from it. For a direct child the
        // loop does not run at all, and the widget counts as placed.
        for (QWidget *p = w->parentWidget(); p != window; p = p->parentWidget()) {
            // The class name is compared exactly, as a cast to QWidget would accept every widget.
            // A list's viewport is therefore dropped: its parent is the list, which is neither a
            // group box nor a plain QWidget.
            const bool container = qobject_cast<QGroupBox *>(p)
                                   || QByteArray(p->metaObject()->className()) == "QWidget";
            if (!container) {
                placed = false;
                break;
            }
        }
        if (placed)
            controls.append(w);
    }
    return controls;
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row for each window, looked up by object name. The tab order names neighbours in
    // sequence, and the hidden column must name every control that is hidden before the first
    // refresh, since any other control is expected to be shown. Edit1 of Form14 stands in both
    // columns: a hidden field keeps its place in the focus chain.
    void formsAsDrawn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::addColumn<QStringList>("hidden"); // drawn hidden, shown later
        QTest::newRow("add own") << u"Form2"_s << QSize(217, 153)
                                 << QStringList{u"Edit1"_s, u"ComboBox1"_s, u"CheckBox1"_s, u"Button1"_s,
                                                u"Button2"_s}
                                 << QStringList{u"ADDImage"_s, u"add_ok"_s, u"Add_cancel"_s};
        QTest::newRow("give") << u"Form3"_s << QSize(262, 170)
                              << QStringList{u"DateTimePicker"_s, u"CheckBox1"_s, u"ComboBox1"_s,
                                             u"Button1"_s, u"Button2"_s}
                              << QStringList{u"GiveImage"_s, u"give_ok"_s, u"give_cancel"_s};
        QTest::newRow("history") << u"Form4"_s << QSize(281, 225)
                                 << QStringList{u"ListBox1"_s, u"Button1"_s}
                                 << QStringList{u"HistoryImage"_s, u"History_close"_s};
        QTest::newRow("add another's") << u"Form7"_s << QSize(201, 177)
                                       << QStringList{u"Edit1"_s, u"ComboBox1"_s, u"ComboBox2"_s,
                                                      u"Button1"_s, u"Button2"_s}
                                       << QStringList{u"ADDOtherImage"_s, u"other_add"_s, u"Other_cancel"_s};
        QTest::newRow("information") << u"Form11"_s << QSize(225, 185)
                                     << QStringList{u"Listbox1"_s, u"Button1"_s, u"Button2"_s}
                                     << QStringList{u"ExtImage"_s, u"info_save"_s, u"info_cancel"_s};
        // The new name's field comes last, as it was placed last over the rename button.
        QTest::newRow("edit") << u"Form14"_s << QSize(185, 196)
                              << QStringList{u"ComboBox1"_s, u"Button1"_s, u"Button2"_s, u"Button3"_s,
                                             u"Button4"_s, u"Edit1"_s}
                              << QStringList{u"Edit1"_s};
        // With an empty tab order the loop over neighbours has nothing to compare, so this row
        // checks sizes, names and visibility only.
        QTest::newRow("main window") << u"Form1"_s << QSize(417, 225) << QStringList{}
                                     << QStringList{u"DiskBoxImage"_s, u"InfoImage"_s, u"Image1"_s,
                                                    u"Panel1"_s, u"Button1"_s, u"Button2"_s, u"Button3"_s,
                                                    u"Button4"_s, u"Button5"_s, u"Button6"_s};
        QTest::newRow("debtors") << u"Form5"_s << QSize(369, 193)
                                 << QStringList{u"StringGrid1"_s, u"Button1"_s}
                                 << QStringList{u"DolgImage"_s, u"dolg_close"_s};
        QTest::newRow("others' disks") << u"Form6"_s << QSize(401, 169)
                                       << QStringList{u"StringGrid1"_s, u"Button1"_s}
                                       << QStringList{u"OtherImage"_s, u"Other_close"_s};
        QTest::newRow("search") << u"Form10"_s << QSize(409, 169)
                                << QStringList{u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s,
                                               u"RadioButton4"_s, u"ComboBox1"_s, u"Button1"_s, u"Button2"_s,
                                               u"StringGrid1"_s}
                                << QStringList{u"FindImage"_s, u"FindOnImageImage"_s, u"find_find"_s,
                                               u"find_close"_s, u"ProgressBar1"_s};
        QTest::newRow("transparency") << u"Form8"_s << QSize(425, 185)
                                      << QStringList{u"CheckBox1"_s, u"TrackBar1"_s, u"CheckBox2"_s,
                                                     u"TrackBar2"_s, u"Button1"_s}
                                      << QStringList{};
        QTest::newRow("skins") << u"Form12"_s << QSize(249, 177)
                               << QStringList{u"ListBox1"_s, u"Button2"_s, u"Button3"_s}
                               << QStringList{u"Button1"_s};
        QTest::newRow("about") << u"Form13"_s << QSize(568, 340) << QStringList{u"Button1"_s}
                               << QStringList{};
    }

    void formsAsDrawn()
    {
        QFETCH(QString, window);
        QFETCH(QSize, clientSize);
        QFETCH(QStringList, tabOrder);
        QFETCH(QStringList, hidden);
        // As built, before the first refresh: the start-up work hides empty skin pictures.
        ProgramHarness h;
        // Builds the program directly instead of through the harness's start, so that the windows
        // are seen in the state their constructors left them.
        h.program = std::make_unique<Program>(h.services);
        QWidget *w = topLevel(window);
        QVERIFY2(w, qPrintable(window));
        auto *main = qobject_cast<QMainWindow *>(w);
        // A main window also has a menu bar above its client area, so the size is taken from the
        // central widget. The other windows are their own client area.
        QWidget *client = main ? main->centralWidget() : w;
        QCOMPARE(client->size(), clientSize);
        // Equal minimum and maximum are what make the size fixed; the current size alone would
        // also match a window that can be stretched.
        QCOMPARE(client->minimumSize(), clientSize);
        QCOMPARE(client->maximumSize(), clientSize);

        const QList<QWidget *> controls = formControls(w);
        QVERIFY(!controls.isEmpty());
        // Hidden ones too: picture places and panels are shown later, and then they speak.
        for (QWidget *c : controls) {
            // The hidden list and the Tab check both find controls by object name, so a nameless
            // one could not be matched.
            QVERIFY2(!c->objectName().isEmpty(), c->metaObject()->className());
            const bool panel = QByteArray(c->metaObject()->className()) == "QWidget";
            if (!panel)
                QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
            // Panels' buttons count as shown: the panel decides.
            const bool shown = c->isVisibleTo(c->parentWidget());
            // Holds in both directions: a listed control must be hidden and an unlisted one shown.
            // For Button1 of Form12 shown is false and the list contains it, so false != true
            // passes; if it were visible, true != true would fail.
            QVERIFY2(shown != hidden.contains(c->objectName()), qPrintable(c->objectName()));
        }

        // Tab from each control reaches the next one of the list before any other control.
        QStringList tabbable;
        for (QWidget *c : controls)
            if (c->focusPolicy() & Qt::TabFocus)
                tabbable.append(c->objectName());
        // Compares pairs of neighbours, so five names give four checks and the step from the last
        // name back to the first is not tested. Adding to i, not subtracting from the size, reads
        // the same for lists of none or one.
        for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) {
            auto *from = w->findChild<QWidget *>(tabOrder.at(i));
            QVERIFY2(from, qPrintable(tabOrder.at(i)));
            QWidget *next = from->nextInFocusChain();
            // The focus chain is a ring that also holds labels and inner parts, which are skipped
            // by name. If no other control takes Tab, the walk comes back to its start and the
            // comparison below fails instead of looping forever.
            while (next != from && !tabbable.contains(next->objectName()))
                next = next->nextInFocusChain();
            QCOMPARE(next->objectName(), tabOrder.at(i + 1));
        }
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"

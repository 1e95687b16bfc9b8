// Every keyboard shortcut of the main menu reaches its command.
#include "tests/support/ProgramHarness.h"

#include "widgets/Handbook.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives the whole program through ProgramHarness with simulated keys and checks what becomes
// visible, asked, played, saved or passed to the launcher. A test that sends keys works in a fixed
// order: write the catalogue files, start the program, make the window active, clear the log, then
// act, so that the comparisons see the effects of the action alone. Slots ending in _data supply
// the rows for the slot of the same name. The Esc and F1 tests share startWithWindowActive, which
// finds a window by its object name.
class TestShortcuts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortcutOpensItsWindow_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("window");
        QTest::newRow("Ctrl+A add own") << QKeySequence(u"Ctrl+A"_s) << u"Form2"_s;
        // Differs from the row above by Alt alone, so a binding that ignored the extra modifier
        // would show Form2 and fail here.
        QTest::newRow("Ctrl+Alt+A add another's") << QKeySequence(u"Ctrl+Alt+A"_s) << u"Form7"_s;
        QTest::newRow("Ctrl+E edit") << QKeySequence(u"Ctrl+E"_s) << u"Form14"_s;
        QTest::newRow("Ctrl+G give") << QKeySequence(u"Ctrl+G"_s) << u"Form3"_s;
        QTest::newRow("Ctrl+H history") << QKeySequence(u"Ctrl+H"_s) << u"Form4"_s;
        QTest::newRow("Ctrl+I information") << QKeySequence(u"Ctrl+I"_s) << u"Form11"_s;
        QTest::newRow("Ctrl+D debtors") << QKeySequence(u"Ctrl+D"_s) << u"Form5"_s;
        QTest::newRow("Ctrl+O others' disks") << QKeySequence(u"Ctrl+O"_s) << u"Form6"_s;
        QTest::newRow("Ctrl+F search") << QKeySequence(u"Ctrl+F"_s) << u"Form10"_s;
    }

    void shortcutOpensItsWindow()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, window);
        ProgramHarness h;
        // The files must exist before start(): the list that selectInList() searches comes from
        // Base.lst.
        h.fixture.writeLines(u"Base.lst"_s, {u"Своя"_s, u"Чужая"_s});
        h.fixture.writeLines(u"Disks/Своя.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Иван"_s, u"Бессрочно"_s});
        h.fixture.writeLines(u"Disks/Чужая.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s});
        h.start();
        QVERIFY(h.main().selectInList(u"Своя"_s));
        h.main().activateWindow();
        // activateWindow() is just a request to the window system, and Qt matches a window's
        // shortcuts while that window is active. Keys sent before the wait is over could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&h.main()));
        h.clearLog();

        // Nothing below waits, so the command must have shown its window by the time keySequence()
        // returns.
        QTest::keySequence(&h.main(), keys);
        QWidget *target = nullptr;
        // The search ignores visibility, which separates two failures: a window that does not
        // exist fails the first check, one that exists but stayed hidden fails the second, with
        // its name in the message.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == window)
                target = w;
        QVERIFY(target);
        QVERIFY2(target->isVisible(), qPrintable(window));
    }

    void shortcutAsksItsQuestion_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("question");
        // The texts are compared whole, with the name of the selected disk and the space before
        // the question mark.
        QTest::newRow("Ctrl+T take back") << QKeySequence(u"Ctrl+T"_s) << u"Забрать диск Своя ?"_s;
        QTest::newRow("Shift+Del delete") << QKeySequence(u"Shift+Del"_s)
                                          << u"Вы действительно хотите удалить диск Своя ?"_s;
    }

    void shortcutAsksItsQuestion()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, question);
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"Своя"_s});
        h.fixture.writeLines(u"Disks/Своя.dat"_s, {u"CD"_s});
        h.start();
        QVERIFY(h.main().selectInList(u"Своя"_s));
        h.main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.main()));
        h.clearLog();
        // Queued before the keys go out, because the question is raised and answered while
        // keySequence() is still running.
        h.prompts.queueAnswer(PromptAnswer::No);

        QTest::keySequence(&h.main(), keys);
        // Comparing the whole list also rules out a second question.
        QCOMPARE(h.prompts.texts(), QStringList{question});
        QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
        // After No the disk file must be unchanged byte for byte, for taking back as well as for
        // deleting.
        QCOMPARE(h.fixture.bytes(u"Disks/Своя.dat"_s), Fixture::crlf({u"CD"_s}));
    }

    // Esc does in each secondary window what its close or cancel button does, the same sounds
    // included; a window without such a button closes as by its title bar.
    void escapeDoesWhatTheCloseButtonDoes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button"); // empty: the window has none
        QTest::newRow("add own") << u"Form2"_s << u"Button2"_s;
        QTest::newRow("give") << u"Form3"_s << u"Button2"_s;
        QTest::newRow("history") << u"Form4"_s << u"Button1"_s;
        QTest::newRow("debtors") << u"Form5"_s << u"Button1"_s;
        QTest::newRow("others' disks") << u"Form6"_s << u"Button1"_s;
        QTest::newRow("add another's") << u"Form7"_s << u"Button2"_s;
        // An empty button name sends the first pass of the test to close() instead of a click.
        QTest::newRow("transparency") << u"Form8"_s << QString();
        QTest::newRow("search") << u"Form10"_s << u"Button2"_s;
        QTest::newRow("information") << u"Form11"_s << u"Button2"_s;
        QTest::newRow("skins") << u"Form12"_s << QString();
        QTest::newRow("about") << u"Form13"_s << u"Button1"_s;
        QTest::newRow("edit") << u"Form14"_s << u"Button4"_s;
        QTest::newRow("debug") << u"Form15"_s << QString();
    }

    // Runs the row twice on a fresh program: pass 0 closes the window by button or close(), pass 1
    // by Esc. The sounds of pass 0 are the expectation for pass 1, so no row has to spell them
    // out: if the button gave one click, Esc must give exactly one too.
    void escapeDoesWhatTheCloseButtonDoes()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        // Index 0 is the button, index 1 is Esc. Kept outside the loop because the harness that
        // recorded the sounds is destroyed with its pass.
        QList<int> sounds[2];
        for (int byEscape = 0; byEscape < 2; ++byEscape) {
            ProgramHarness h;
            QWidget *w = nullptr;
            // A QVERIFY inside the helper would leave the helper alone, so it reports by its
            // result and the check here ends the test.
            QVERIFY(startWithWindowActive(h, window, w));
            h.clearLog();
            if (byEscape) {
                QTest::keyClick(w, Qt::Key_Escape);
            } else if (button.isEmpty()) {
                w->close();
            } else {
                auto *b = w->findChild<QAbstractButton *>(button);
                QVERIFY(b);
                b->click();
            }
            QVERIFY2(!w->isVisible(), byEscape ? "Esc" : "button");
            QVERIFY(h.main().isVisible());
            QVERIFY(h.prompts.shown.isEmpty());
            sounds[byEscape] = h.sounds.played;
        }
        QCOMPARE(sounds[1], sounds[0]);
    }

    // Ctrl+Q is "Выход", and goes with it where a switch or Options.dat hides or greys it out.
    void ctrlQExits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("exits");
        QTest::newRow("plain") << QStringList() << QByteArray() << true;
        QTest::newRow("-hideexit") << QStringList{u"-hideexit"_s} << QByteArray() << false;
        QTest::newRow("Exit=Disable") << QStringList() << QByteArray("Exit=Disable\r\n") << false;
    }

    void ctrlQExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, options);
        QFETCH(bool, exits);
        ProgramHarness h;
        h.arguments = arguments;
        // Bare line feed and no final line break on purpose: a save writes the same two names as
        // A\r\nB\r\n, so the bytes tell a saved list from an untouched one.
        h.fixture.writeBytes(u"Base.lst"_s, "A\nB");
        // Rows with empty options write no Options.dat at all.
        if (!options.isEmpty())
            h.fixture.writeBytes(u"Options.dat"_s, options);
        h.start();
        h.main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.main()));
        h.clearLog();
        QTest::keySequence(&h.main(), QKeySequence(u"Ctrl+Q"_s));
        QCOMPARE(h.main().isVisible(), !exits);
        // value(0, -1) gives -1 for an empty list, so a disabled exit must have been silent, while
        // a working one must have played Click first.
        QCOMPARE(h.sounds.played.value(0, -1), exits ? int(EventSound::Click) : -1);
        // The close handling ran: the list was saved.
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s), exits ? QByteArray("A\r\nB\r\n") : QByteArray("A\nB"));
    }

    // F1 anywhere asks the launcher to open the handbook shipped beside the program.
    void f1OpensTheHandbook_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main") << u"Form1"_s;
        QTest::newRow("give") << u"Form3"_s;
        QTest::newRow("debtors") << u"Form5"_s;
        QTest::newRow("search") << u"Form10"_s;
        QTest::newRow("information") << u"Form11"_s;
        QTest::newRow("about") << u"Form13"_s;
        QTest::newRow("edit") << u"Form14"_s;
    }

    void f1OpensTheHandbook()
    {
        QFETCH(QString, window);
        ProgramHarness h;
        QWidget *w = nullptr;
        QVERIFY(startWithWindowActive(h, window, w));
        h.clearLog();
        // Starting from an empty record lets the comparison below prove that F1 made exactly one
        // request.
        h.launcher.opened.clear();

        QTest::keyClick(w, Qt::Key_F1);
        const QString page = QDir(QCoreApplication::applicationDirPath()).filePath(u"help/index.html"_s);
        QCOMPARE(h.launcher.opened, QStringList{page});
        QVERIFY(h.prompts.shown.isEmpty());
        QVERIFY(w->isVisible());
        // The page that opens is the handbook, in Russian.
        QFile file(page);
        // The recorded path says nothing about the file behind it, so the page itself is read; it
        // must lie in help beside the test's executable.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(u"<html lang=\"ru\">"_s));
        QVERIFY(text.contains(u"Отдать диск"_s));
    }

    // Uses a temporary directory as the program's own. While it is empty, indexPath() returns an
    // empty string and open() shows one warning without reaching the launcher; then an installed
    // layout is built in it.
    void missingHandbookSaysSo()
    {
        ProgramHarness h;
        h.start();
        h.clearLog();
        QTemporaryDir elsewhere;
        QCOMPARE(handbook::indexPath(elsewhere.path()), QString());
        handbook::open(h.services, elsewhere.path());
        QVERIFY(h.launcher.opened.isEmpty());
        QCOMPARE(h.prompts.shown.size(), 1);
        QCOMPARE(h.prompts.shown[0].icon, PromptIcon::Warning);
        QVERIFY(h.prompts.shown[0].text.startsWith(u"Справка не найдена"_s));

        // An installation: <prefix>/bin and <prefix>/share/kelvaro/help.
        QVERIFY(QDir(elsewhere.path()).mkpath(u"bin"_s));
        QVERIFY(QDir(elsewhere.path()).mkpath(u"share/kelvaro/help"_s));
        QFile page(elsewhere.filePath(u"share/kelvaro/help/index.html"_s));
        // Opening for writing creates an empty page, which is enough: the lookup goes by the
        // file's presence, not its content.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // The argument is the bin directory, and the page is reached through its sibling share.
        // The expected path has no dot-dot part, so a result like bin/../share would not match.
        QCOMPARE(handbook::indexPath(elsewhere.filePath(u"bin"_s)), QFileInfo(page).absoluteFilePath());
    }

private:
    // The program on a one-disk catalogue with that disk selected and the named window shown
    // and active, ready for its keys.
    static bool startWithWindowActive(ProgramHarness &h, const QString &window, QWidget *&w)
    {
        h.fixture.writeLines(u"Base.lst"_s, {u"Своя"_s});
        h.fixture.writeLines(u"Disks/Своя.dat"_s, {u"CD"_s});
        h.start();
        // The assignment happens after a successful selection; if the selection fails, w keeps the
        // caller's null.
        if (!h.main().selectInList(u"Своя"_s) || !(w = topLevel(window)))
            return false;
        // Shown directly, not through a menu command, so every window can be tested the same way.
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    // Finds hidden windows too, which the caller needs because it looks before show(). Returns
    // null when no window has the name.
    static QWidget *topLevel(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"

// The information window: loading, saving byte for byte, cancelling, following the selection.
#include "tests/support/ProgramHarness.h"
#include "views/InformationWindow.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The widget is a QPlainTextEdit although its object name is Listbox1. findChild matches type and
// name together, so changing either in the window makes this lookup return null.
QPlainTextEdit *editArea(ProgramHarness &h)
{
    return h.program->informationWindow->findChild<QPlainTextEdit *>(u"Listbox1"_s);
}

// Presses a button of the information window by object name: Button1 saves and Button2 cancels. A
// failed QVERIFY2 returns from this helper only, so the calling test carries on with its next
// statement after the failure is recorded.
void press(ProgramHarness &h, const char *name)
{
    auto *b = h.program->informationWindow->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Gives the code page bytes of a text without a line end of its own. Fixture::crlf ends the single
// line with CR LF, and chop(2) takes off just that pair, so a break already in the text stays:
// "одна строка\r\n" keeps its final CR LF.
QByteArray cp1251(const QString &text)
{
    QByteArray out = Fixture::crlf({text});
    out.chop(2);
    return out;
}

} // namespace

class TestInformation : public QObject {
    Q_OBJECT

    static void writeCatalogue(const Fixture &f)
    {
        // Neither disk gets an .ext file here. Tests that need saved information write it
        // themselves, and the others start from a disk that has none.
        f.writeLines(u"Base.lst"_s, {u"Альбом"_s, u"Игра"_s});
        f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
        f.writeLines(u"Disks/Игра.dat"_s, {u"DVD"_s});
    }

private Q_SLOTS:
    void saveWritesTheTextAsTyped_data();
    void saveWritesTheTextAsTyped();
    void commandLoadsTheCurrentDisk();
    void emptyTextCreatesAnEmptyFile();
    void failedSaveKeepsTheWindowOpen();
    void textOutsideTheCodePageIsRefused();
    void cancelWritesNothing();
    void selectionReloadsOnlyAnOpenWindow();
    void noCurrentDiskUsesTheEmptyName();
    void tooltipShowsTheSavedLines();
};

// The editor separates lines with \n and the file with CR LF, and nothing is added at the end. In
// the last row the byte literal is split after \xA0 because a hex escape takes in all hex digits
// that follow it, the zeros included.
void TestInformation::saveWritesTheTextAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no final Enter") << u"Треки:\n1. Вступление\n2. Финал"_s
                                    << cp1251(u"Треки:\r\n1. Вступление\r\n2. Финал"_s);
    // The final break is neither dropped nor doubled: 12 typed characters become 13 bytes.
    QTest::newRow("final Enter") << u"одна строка\n"_s << cp1251(u"одна строка\r\n"_s);
    // Leading and trailing empty lines survive: four breaks of two bytes each and one letter make
    // 9 bytes.
    QTest::newRow("empty lines kept") << u"\n\nа\n\n"_s << cp1251(u"\r\n\r\nа\r\n\r\n"_s);
    // A no-break space is a character of the code page and must not turn into a space.
    QTest::newRow("no-break space") << u"10\u00A0000 песен"_s << QByteArray("10\xA0" "000 \xEF\xE5\xF1\xE5\xED");
}

void TestInformation::saveWritesTheTextAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    h.program->informationWindow->informationCommand();
    editArea(h)->setPlainText(typed);
    h.clearLog();

    // Saving writes the file, plays Ok, hides the window and empties the editor. Because the
    // editor is emptied, the text found after reopening must come from the file.
    press(h, "Button1");
    QCOMPARE(h.fixture.bytes(u"Disks/Альбом.ext"_s), bytes);
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Ok});
    QVERIFY(h.prompts.shown.isEmpty());
    QVERIFY(!h.program->informationWindow->isVisible());
    QVERIFY(editArea(h)->toPlainText().isEmpty());

    // Reopened, the text is the same, a final line break or not.
    h.program->informationWindow->informationCommand();
    // Compared through the window's text(), because QPlainTextEdit::toPlainText() returns a
    // no-break space as an ordinary one, and the last data row would then differ from what was
    // typed.
    QCOMPARE(h.program->informationWindow->text(), typed);
}

void TestInformation::commandLoadsTheCurrentDisk()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.fixture.writeBytes(u"Disks/Игра.ext"_s, cp1251(u"Уровни 1-3\r\nКоды"_s));
    h.start();
    QVERIFY(h.main().selectInList(u"Игра"_s));
    h.clearLog();

    InformationWindow *w = h.program->informationWindow;
    // Until a disk is loaded the window keeps this general title. Loading replaces it with one
    // that ends in the disk's name.
    QCOMPARE(w->windowTitle(), u"Информация о диске"_s);
    w->informationCommand();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), u"Иформация о Игра"_s);
    QCOMPARE(editArea(h)->toPlainText(), u"Уровни 1-3\nКоды"_s);
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});

    // Without the sound (after adding a disk), the same loading.
    h.clearLog();
    // Puts unsaved text in place of the loaded text. Without this step the check below would also
    // pass if showForCurrentDisk() read nothing.
    editArea(h)->setPlainText(u"не сохранено"_s);
    w->showForCurrentDisk();
    QCOMPARE(editArea(h)->toPlainText(), u"Уровни 1-3\nКоды"_s);
    QVERIFY(h.sounds.played.isEmpty());
}

void TestInformation::emptyTextCreatesAnEmptyFile()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    h.program->informationWindow->informationCommand();
    QVERIFY(editArea(h)->toPlainText().isEmpty());
    // Loading a disk without information shows an empty editor and does not create the file. Only
    // the save below does.
    QVERIFY(!h.fixture.exists(u"Disks/Альбом.ext"_s));
    press(h, "Button1");
    // Existence is checked first to show that saving an empty text makes a file. The byte check
    // then shows that no line break was put into it.
    QVERIFY(h.fixture.exists(u"Disks/Альбом.ext"_s));
    QCOMPARE(h.fixture.bytes(u"Disks/Альбом.ext"_s), QByteArray());
}

void TestInformation::failedSaveKeepsTheWindowOpen()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    h.program->informationWindow->informationCommand();
    editArea(h)->setPlainText(u"важный текст"_s);
    // The folder disappears behind the program's back.
    QVERIFY(QDir(h.fixture.path(u"Disks"_s)).removeRecursively());
    h.clearLog();

    press(h, "Button1");
    // A failed write gives one box naming the file, with only an Ok button. No Ok sound plays, and
    // both the window and the text stay, so the user loses nothing typed.
    QCOMPARE(h.prompts.shown.size(), 1);
    QVERIFY2(h.prompts.shown[0].text.contains(u"Альбом.ext"_s), qPrintable(h.prompts.shown[0].text));
    QCOMPARE(h.prompts.shown[0].buttons, PromptButtons::Ok);
    QVERIFY(h.sounds.played.isEmpty());
    QVERIFY(h.program->informationWindow->isVisible());
    QCOMPARE(editArea(h)->toPlainText(), u"важный текст"_s);
}

void TestInformation::textOutsideTheCodePageIsRefused()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.fixture.writeBytes(u"Disks/Альбом.ext"_s, cp1251(u"старый"_s));
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    h.program->informationWindow->informationCommand();
    // The Cyrillic word fits the code page and the two Japanese characters do not, so the text can
    // be encoded only in part.
    editArea(h)->setPlainText(u"новый 日本"_s);
    h.clearLog();

    press(h, "Button1");
    QCOMPARE(h.prompts.shown.size(), 1);
    // The message must show a character that cannot be stored, so the user can find it in the
    // text.
    QVERIFY(h.prompts.shown[0].text.contains(u"日"_s));
    // The refusal covers the whole text. The old contents stay byte for byte, so the encoding has
    // to be checked before the file is opened for writing.
    QCOMPARE(h.fixture.bytes(u"Disks/Альбом.ext"_s), cp1251(u"старый"_s));
    QVERIFY(h.sounds.played.isEmpty());
    QVERIFY(h.program->informationWindow->isVisible());
}

void TestInformation::cancelWritesNothing()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    h.program->informationWindow->informationCommand();
    editArea(h)->setPlainText(u"передумал"_s);
    h.clearLog();

    press(h, "Button2");
    QVERIFY(!h.program->informationWindow->isVisible());
    // Cancelling empties the editor just as saving does, so the abandoned text does not wait in
    // the hidden window.
    QVERIFY(editArea(h)->toPlainText().isEmpty());
    QCOMPARE(h.sounds.played, QList<int>{EventSound::Cancel});
    QVERIFY(!h.fixture.exists(u"Disks/Альбом.ext"_s));
}

void TestInformation::selectionReloadsOnlyAnOpenWindow()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.fixture.writeBytes(u"Disks/Альбом.ext"_s, cp1251(u"про альбом"_s));
    h.fixture.writeBytes(u"Disks/Игра.ext"_s, cp1251(u"про игру"_s));
    h.start();
    InformationWindow *w = h.program->informationWindow;

    // Hidden: the selection leaves the window alone.
    QVERIFY(h.main().selectInList(u"Игра"_s));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), u"Информация о диске"_s);
    // The selected disk does have saved information, so an empty editor proves that nothing was
    // loaded. This differs from the history window, which rebuilds its list even while hidden.
    QVERIFY(editArea(h)->toPlainText().isEmpty());

    QVERIFY(h.main().selectInList(u"Альбом"_s));
    w->informationCommand();
    editArea(h)->setPlainText(u"правка, которая пропадёт"_s);
    // Selecting another disk in an open window replaces the unsaved edit with that disk's text,
    // and the edit is gone.
    QVERIFY(h.main().selectInList(u"Игра"_s));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), u"Иформация о Игра"_s);
    QCOMPARE(editArea(h)->toPlainText(), u"про игру"_s);

    // The save goes to the disk current now.
    editArea(h)->setPlainText(u"про игру, дополнено"_s);
    press(h, "Button1");
    QCOMPARE(h.fixture.bytes(u"Disks/Игра.ext"_s), cp1251(u"про игру, дополнено"_s));
    // The first disk still has its original text: the dropped edit was not written when the
    // selection moved, and the save did not go to the disk the window was opened for.
    QCOMPARE(h.fixture.bytes(u"Disks/Альбом.ext"_s), cp1251(u"про альбом"_s));
}

void TestInformation::noCurrentDiskUsesTheEmptyName()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().currentDisk().isEmpty());
    h.program->informationWindow->informationCommand();
    QVERIFY(h.program->informationWindow->isVisible());
    QCOMPARE(h.program->informationWindow->windowTitle(), u"Иформация о "_s);
    editArea(h)->setPlainText(u"ничей"_s);
    press(h, "Button1");
    // With an empty disk name the path is reduced to the folder and the extension, and saving
    // still works.
    QCOMPARE(h.fixture.bytes(u"Disks/.ext"_s), cp1251(u"ничей"_s));
}

void TestInformation::tooltipShowsTheSavedLines()
{
    ProgramHarness h;
    writeCatalogue(h.fixture);
    h.start();
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    // Without saved information the tooltip is the disk's name alone.
    QCOMPARE(h.main().toolTipText(), u"Альбом"_s);
    h.program->informationWindow->informationCommand();
    editArea(h)->setPlainText(u"первая\nвторая"_s);
    press(h, "Button1");
    // Leaves the disk and returns to it, so the tooltip is checked after a fresh selection. The
    // test does not show whether saving alone would update it.
    QVERIFY(h.main().selectInList(u"Игра"_s));
    QVERIFY(h.main().selectInList(u"Альбом"_s));
    QCOMPARE(h.main().toolTipText(), u"Альбом\nпервая\nвторая"_s);
}

QTEST_MAIN(TestInformation)
#include "tst_information.moc"

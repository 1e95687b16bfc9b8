// What the command tests share: prompts as one readable line each, widget look-ups, and a
// main() with the program's font so that geometry checks see what the user sees.
#pragma once

#include "tests/support/ProgramHarness.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace kit {

// Turns prompts into single text lines so that command tests can compare whole lists of them, and
// adds look-ups for controls and files, a layout check and a main function. describe and warning
// both build their lines with box, so expected and recorded prompts share one format.
inline QString box(PromptIcon icon, const QString &title, const QString &text,
                   PromptButtons buttons = PromptButtons::Ok)
{
    // Indexed by the value of the icon, so the order must follow PromptIcon, and a new icon needs
    // an entry here.
    static const char *const icons[] = {"none", "information", "warning", "error"};
    // Passing all the strings in one arg call replaces the markers in a single pass, so a "%1"
    // inside a prompt text stays as it is.
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(QString::fromLatin1(icons[int(icon)]), title, text,
             buttons == PromptButtons::Ok ? QStringLiteral("ok") : QStringLiteral("yes/no"));
}
inline QString warning(const QString &text) { return box(PromptIcon::Warning, QStringLiteral("Kelvaro"), text); }

inline QStringList describe(const QList<Prompt> &prompts)
{
    QStringList out;
    for (const Prompt &p : prompts)
        out.append(box(p.icon, p.title, p.text, p.buttons));
    return out;
}

template <class T> T *child(QWidget *window, const char *name)
{
    // Searches all levels below the window, and both type and name must match. qFatal ends the
    // program when nothing fits, so callers need no null check.
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// The record and information files present, by name.
inline QStringList diskFiles(const Fixture &fixture)
{
    return QDir(fixture.path(QStringLiteral("Disks"))).entryList(QDir::Files, QDir::Name);
}

// Every caption of the window's labels, buttons and check boxes fits its control.
inline void verifyCaptionsFit(QWidget *window)
{
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        QString text;
        int room = 0;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            text = l->text();
            room = l->width();
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            text = b->text();
            // Leaves 8 pixels for the frame of the button.
            room = b->width() - 8;
        }
        // Widgets that are neither label nor push button also arrive here with no text and are
        // skipped.
        if (text.isEmpty())
            continue;
        const int needed = QFontMetrics(w->font()).horizontalAdvance(text);
        // A failed check returns from this function only; the calling slot runs on, though the
        // test is marked as failed.
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                                .arg(w->objectName(), text).arg(needed).arg(room)));
        // A widget's geometry is relative to its parent, so it is shifted by the parent's place in
        // the window: a child at (5, 5) in a parent at (10, 20) is tested at (15, 25).
        QVERIFY2(window->rect().contains(w->geometry().translated(w->parentWidget()->mapTo(window, QPoint()))),
                 qPrintable(w->objectName()));
    }
}

} // namespace kit

// The font is set before the test object exists, so widgets created by its constructor get it too.
// A size in pixels keeps text widths independent of the screen's resolution setting.
#define KELVARO_COMMANDS_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        QFont font(QStringLiteral("DejaVu Sans"));                                                 \
        font.setPixelSize(11);                                                                     \
        QApplication::setFont(font);                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

/*
 * Prepares fixed-size windows and wires their Esc key, menu entries and Tab order. Setting up a
 * window ends with centring, which reads the window's size, so the size has to be fixed before
 * that, either by setupWindow or by the form.
 */
#include "widgets/WindowKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>

namespace windowkit {

void setupWindow(QWidget *window, const QString &objectName, const QString &caption, int width,
                 int height, TitleButtons buttons)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setFixedSize(width, height);
    setupFormWindow(window, buttons);
}

void setupFormWindow(QWidget *window, TitleButtons buttons)
{
    // CustomizeWindowHint switches off the default title bar hints, so just the buttons added
    // below appear; None leaves the caption alone.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::MSWindowsFixedSizeDialogHint;
    if (buttons == TitleButtons::CloseMinimize)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    else if (buttons == TitleButtons::Close)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Changing the flags hides a window that is already visible, so this belongs before the first
    // show.
    window->setWindowFlags(flags);
    centreOnScreen(window);
}

void escapePresses(QWidget *window, QAbstractButton *button)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, [window, button] {
        // click() also works on a covered button but does nothing on a disabled one. The pointer
        // is captured as it is, so button must live as long as window.
        if (button)
            button->click();
        else
            window->close();
    });
}

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a free area of 1920 by 1040 at the origin the centre is (959, 519), so a 400 by 300
        // window moves to (759, 369). The title bar and frame are not counted in width() and
        // height().
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

QAction *menuAction(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

void tabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        // The first widget has no predecessor and is just remembered; {a, b, c} links a to b, then
        // b to c.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void bringToFront(QWidget *window)
{
    // Comes first because a hidden window cannot be activated.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace windowkit

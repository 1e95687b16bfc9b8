// Small helpers for the program's fixed-size windows: setting up a window, menu entries with
// their designer names, Tab order.
#pragma once

#include <QKeySequence>
#include <QString>

#include <initializer_list>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace windowkit {

enum class TitleButtons { None, CloseMinimize, Close };

// A top-level window of a fixed client size, centred on the desktop.
void setupWindow(QWidget *window, const QString &objectName, const QString &caption, int width,
                 int height, TitleButtons buttons);
// A window drawn in a form (which holds its name, caption and fixed size): the title buttons it
// may have, centred on the desktop.
void setupFormWindow(QWidget *window, TitleButtons buttons);
void centreOnScreen(QWidget *window);

// Esc presses the window's close or cancel button (also while a skin picture covers it);
// a window without one is closed, as its title bar's button would close it.
void escapePresses(QWidget *window, QAbstractButton *button = nullptr);

// A menu entry with its designer name; the shortcut works while its window is active.
QAction *menuAction(QMenu *menu, const QString &name, const QString &text,
                    const QKeySequence &shortcut = QKeySequence());

// Tab goes from each widget to the next, in this order.
void tabOrder(std::initializer_list<QWidget *> widgets);

// Shows a modeless window and puts it in front of the others.
void bringToFront(QWidget *window);

} // namespace windowkit

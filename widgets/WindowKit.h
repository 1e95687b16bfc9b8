// Small helpers for the fixed-size windows of the program: every control is placed in
// pixels and carries its designer name as object name and an accessible name.
#pragma once

#include <QKeySequence>
#include <QString>

#include <initializer_list>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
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

QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h);
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w,
                    int h);
QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &accessibleName, int x,
                    int y, int w, int h);
QComboBox *comboBox(QWidget *parent, const QString &name, const QString &accessibleName, int x,
                    int y, int w, int h, bool editable = true);
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, int x, int y, int w,
                    int h);
QGroupBox *groupBox(QWidget *parent, const QString &name, const QString &title, int x, int y, int w,
                    int h);

// A menu entry with its designer name; the shortcut works while its window is active.
QAction *menuAction(QMenu *menu, const QString &name, const QString &text,
                    const QKeySequence &shortcut = QKeySequence());

// Tab goes from each widget to the next, in this order.
void tabOrder(std::initializer_list<QWidget *> widgets);

// Shows a modeless window and puts it in front of the others.
void bringToFront(QWidget *window);

} // namespace windowkit

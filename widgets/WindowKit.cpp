#include "WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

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
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::MSWindowsFixedSizeDialogHint;
    if (buttons == TitleButtons::CloseMinimize)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    else if (buttons == TitleButtons::Close)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    centreOnScreen(window);
}

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    l->setAccessibleName(text.isEmpty() ? name : text);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w,
                    int h)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    b->setAccessibleName(QString(text).remove(u'&'));
    return b;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &accessibleName, int x,
                    int y, int w, int h)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, h);
    e->setAccessibleName(accessibleName);
    return e;
}

QComboBox *comboBox(QWidget *parent, const QString &name, const QString &accessibleName, int x,
                    int y, int w, int h, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert); // the lists learn entries only by the rules
    c->setAccessibleName(accessibleName);
    return c;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, int x, int y, int w,
                    int h)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    c->setAccessibleName(text.isEmpty() ? name : text);
    return c;
}

QGroupBox *groupBox(QWidget *parent, const QString &name, const QString &title, int x, int y, int w,
                    int h)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setGeometry(x, y, w, h);
    g->setAccessibleName(title.isEmpty() ? name : title);
    return g;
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
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace windowkit

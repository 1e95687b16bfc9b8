#include "widgets/EnterAsTab.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

EnterAsTab::EnterAsTab(QWidget *window, QPushButton *defaultButton)
    : QObject(window), m_window(window), m_defaultButton(defaultButton)
{
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)
            || qobject_cast<QAbstractSpinBox *>(child) || qobject_cast<QAbstractButton *>(child))
            watch(child);
    }
}

// The fields move on as Tab does, through the window's focus chain; a date field's own Tab
// would only step from day to month.
void EnterAsTab::focusNextControl(QWidget *widget)
{
    // The edit inside a drop-down or a date field belongs to it.
    QWidget *control = widget;
    while (control->parentWidget() && control->parentWidget() != m_window
           && (qobject_cast<QComboBox *>(control->parentWidget())
               || qobject_cast<QAbstractSpinBox *>(control->parentWidget())))
        control = control->parentWidget();

    for (QWidget *next = control->nextInFocusChain(); next && next != control;
         next = next->nextInFocusChain()) {
        if (next->window() != m_window || control->isAncestorOf(next))
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(m_window)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void EnterAsTab::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;

    // A drop-down with its list open takes Enter as the choice of an entry.
    for (QWidget *w = widget; w && w != m_window; w = w->parentWidget()) {
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->view() && combo->view()->isVisible())
                return false;
        }
    }

    if (auto *push = qobject_cast<QPushButton *>(widget)) {
        push->click();
        return true;
    }
    if (qobject_cast<QAbstractButton *>(widget)) {
        if (m_defaultButton && m_defaultButton->isEnabled())
            m_defaultButton->click();
        return true;
    }
    focusNextControl(widget);
    return true;
}

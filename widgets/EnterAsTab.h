// Enter moves on to the next control as Tab does, so a dialog can be filled in from the
// keyboard without reaching for Tab; on a button Enter presses it, on a check box it presses
// the dialog's default button.
#pragma once

#include <QObject>

class QPushButton;
class QWidget;

class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Watches every edit field, drop-down, date field and button of window.
    EnterAsTab(QWidget *window, QPushButton *defaultButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    void focusNextControl(QWidget *widget);

    QWidget *m_window;
    QPushButton *m_defaultButton;
};

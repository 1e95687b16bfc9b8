// "Иформация о <disk>": the free-text information of a disk.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class InformationWindow;
}
struct Services;
class Hub;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class InformationWindow : public QWidget {
    Q_OBJECT
public:
    InformationWindow(Services &services, QWidget *parent = nullptr);
    ~InformationWindow() override;
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "И&нформация", popup "Информация", double click: Click sound, load, show.
    void informationCommand();
    // Load the current disk's file and show, without a sound (after adding a disk).
    void showForCurrentDisk();
    // The main window's selection: when visible, load the newly current disk's text.
    void selectionChanged(const QString &disk);

    // The edit area's text as it will be saved: lines joined by "\n", nothing changed.
    QString text() const;

    // "Сохранить" / "Отмена" and the skin pictures over them.
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The show logic: the one place the fade-in is set up.
    void FormShow();
    void load(const QString &disk);

    Services &m_services;
    Hub *m_hub = nullptr;
    std::unique_ptr<Ui::InformationWindow> ui;
    QPlainTextEdit *Listbox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *ExtImage = nullptr;
    QLabel *info_save = nullptr; // the skin's pictures, over the buttons
    QLabel *info_cancel = nullptr;
};

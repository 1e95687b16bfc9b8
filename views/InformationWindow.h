// "Иформация о <disk>": the free-text information of a disk.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class InformationWindow;
}
struct Services;
class Hub;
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
    void save();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // On showing: where the fade-in starts once windows blend; nothing yet.
    void startFadeIn();
    void load(const QString &disk);

    Services &m_services;
    Hub *m_hub = nullptr;
    std::unique_ptr<Ui::InformationWindow> ui;
    QPlainTextEdit *m_textEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

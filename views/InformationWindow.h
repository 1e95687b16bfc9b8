// "Иформация о <disk>": the free-text information of a disk.
#pragma once

#include <QWidget>

struct Services;
class Hub;

class TForm11 : public QWidget {
    Q_OBJECT
public:
    TForm11(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "И&нформация", popup "Информация", double click: Click sound, load, show.
    void informationCommand();
    // Load the current disk's file and show, without a sound (after adding a disk).
    void showForCurrentDisk();
    // The main window's selection: when visible, load the newly current disk's text.
    void selectionChanged(const QString &disk);

private:
    Services &m_services;
    Hub *m_hub = nullptr;
};

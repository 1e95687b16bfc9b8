// "Поиск": finds disks by name, type, debtor or information.
#pragma once

#include <QWidget>

struct Services;
class Hub;

class TForm10 : public QWidget {
    Q_OBJECT
public:
    TForm10(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Поиск".
    void openCommand();

private:
    Services &m_services;
    Hub *m_hub = nullptr;
};

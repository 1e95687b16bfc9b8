// "Чужие диски": disks borrowed from other people.
#pragma once

#include "BaseScan.h"

#include <QWidget>

struct Services;
class Hub;

class TForm6 : public QWidget {
    Q_OBJECT
public:
    TForm6(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Чужие диски".
    void openCommand();
    // The base scan's rows (the others' disks table).
    void setRows(const QList<OthersRow> &rows);

private:
    Services &m_services;
    Hub *m_hub = nullptr;
};

// "Должники": every disk lent at the moment.
#pragma once

#include "BaseScan.h"

#include <QWidget>

struct Services;
class Hub;

class TForm5 : public QWidget {
    Q_OBJECT
public:
    TForm5(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Должники".
    void openCommand();
    // The base scan's rows (the debtors table).
    void setRows(const QList<DebtorRow> &rows);

private:
    Services &m_services;
    Hub *m_hub = nullptr;
};

// "Должники": every disk lent at the moment.
#pragma once

#include "BaseScan.h"
#include "GridWindow.h"

#include <memory>

namespace Ui {
class TForm5;
}

class TForm5 : public GridWindow {
    Q_OBJECT
public:
    TForm5(Services &services, QWidget *parent = nullptr);
    ~TForm5() override;

    // Menu "&Должники".
    void openCommand();
    // The base scan's rows (the debtors table).
    void setRows(const QList<DebtorRow> &rows);

    // The popup menu's entries.
    void ZabratClick();
    void PerepisatClick();
    void IstoriyaClick();

private:
    std::unique_ptr<Ui::TForm5> ui;
    QList<DebtorRow> m_rows; // what the table shows, as the refresh left it
};

// "Должники": every disk lent at the moment.
#pragma once

#include "base/BaseScan.h"
#include "widgets/GridWindow.h"

#include <memory>

namespace Ui {
class DebtorsWindow;
}

class DebtorsWindow : public GridWindow {
    Q_OBJECT
public:
    DebtorsWindow(Services &services, QWidget *parent = nullptr);
    ~DebtorsWindow() override;

    // Menu "&Должники".
    void openCommand();
    // The base scan's rows (the debtors table).
    void setRows(const QList<DebtorRow> &rows);

    // The popup menu's entries.
    void takeBackSelected();
    void giveSelectedAgain();
    void showSelectedHistory();

private:
    std::unique_ptr<Ui::DebtorsWindow> ui;
    QList<DebtorRow> m_rows; // what the table shows, as the refresh left it
};

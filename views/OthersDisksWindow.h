// "Чужие диски": disks borrowed from other people.
#pragma once

#include "base/BaseScan.h"
#include "widgets/GridWindow.h"

#include <memory>

namespace Ui {
class OthersDisksWindow;
}

class OthersDisksWindow : public GridWindow {
    Q_OBJECT
public:
    OthersDisksWindow(Services &services, QWidget *parent = nullptr);
    ~OthersDisksWindow() override;

    // Menu "&Чужие диски".
    void openCommand();
    // The base scan's rows (the others' disks table).
    void setRows(const QList<OthersRow> &rows);

    // The popup menu's entries.
    void takeBackSelected();
    void giveSelected();
    void returnSelectedToOwner();

    // The box shown when "Вернуть" meets a disk that the main list does not show.
    static QString hiddenByFilterText(const QString &disk);

private:
    std::unique_ptr<Ui::OthersDisksWindow> ui;
    QList<OthersRow> m_rows; // what the table shows, as the refresh left it
};

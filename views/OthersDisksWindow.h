// "Чужие диски": disks borrowed from other people.
#pragma once

#include "BaseScan.h"
#include "GridWindow.h"

#include <memory>

namespace Ui {
class TForm6;
}

class TForm6 : public GridWindow {
    Q_OBJECT
public:
    TForm6(Services &services, QWidget *parent = nullptr);
    ~TForm6() override;

    // Menu "&Чужие диски".
    void openCommand();
    // The base scan's rows (the others' disks table).
    void setRows(const QList<OthersRow> &rows);

    // The popup menu's entries.
    void ZabratClick();
    void OtdatClick();
    void VernutClick();

    // The box shown when "Вернуть" meets a disk that the main list does not show.
    static QString hiddenByFilterText(const QString &disk);

private:
    std::unique_ptr<Ui::TForm6> ui;
    QList<OthersRow> m_rows; // what the table shows, as the refresh left it
};

// "Чужие диски": disks borrowed from other people.
#pragma once

#include "BaseScan.h"

#include <QPoint>
#include <QWidget>

struct Services;
class GridModel;
class Hub;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

class TForm6 : public QWidget {
    Q_OBJECT
public:
    TForm6(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Чужие диски".
    void openCommand();
    // The base scan's rows (the others' disks table).
    void setRows(const QList<OthersRow> &rows);

    // The disk of the row of the table's current cell ("Диск" column); empty without one.
    QString selectedDisk() const;

    // "Закрыть" and the skin's close picture.
    void Button1Click();
    // The popup menu's entries.
    void ZabratClick();
    void OtdatClick();
    void VernutClick();

    // The box shown when "Вернуть" meets a disk that the main list does not show.
    static QString hiddenByFilterText(const QString &disk);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The show logic: the one place the fade-in is set up.
    void FormShow();
    // Makes the selected row's disk current; false when the table has no row.
    bool takeSelectedDisk();

    Services &m_services;
    Hub *m_hub = nullptr;
    GridModel *m_model = nullptr;
    QList<OthersRow> m_rows; // what the table shows, as the refresh left it
    QPoint m_keptCell{-1, -1}; // column and row, while a refresh has the table emptied
    QTableView *StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *OtherImage = nullptr;
    QLabel *Other_close = nullptr;
    QMenu *PopupMenu1 = nullptr;
};

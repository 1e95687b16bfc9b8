// "Должники": every disk lent at the moment.
#pragma once

#include "BaseScan.h"

#include <QPoint>
#include <QWidget>

struct Services;
class GridModel;
class Hub;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

class TForm5 : public QWidget {
    Q_OBJECT
public:
    TForm5(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Должники".
    void openCommand();
    // The base scan's rows (the debtors table).
    void setRows(const QList<DebtorRow> &rows);

    // The disk of the row of the table's current cell ("Диск" column); empty without one.
    QString selectedDisk() const;

    // "Закрыть" and the skin's close picture.
    void Button1Click();
    // The popup menu's entries.
    void ZabratClick();
    void PerepisatClick();
    void IstoriyaClick();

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
    QList<DebtorRow> m_rows; // what the table shows, as the refresh left it
    QPoint m_keptCell{-1, -1}; // column and row, while a refresh has the table emptied
    QTableView *StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *DolgImage = nullptr;
    QLabel *dolg_close = nullptr;
    QMenu *PopupMenu1 = nullptr;
};

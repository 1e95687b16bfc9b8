// The list windows' table of disks: the popup menu whose entries make the disk of the row of
// the table's current cell the current disk before they run a main-window command, and the
// window around such a table ("Должники", "Чужие диски") with its close button.
#pragma once

#include "widgets/Hub.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>

struct Services;
class GridModel;
class QMenu;
class QPushButton;
class QTableView;

class GridPopup {
public:
    // The view comes from the window's form; the model is made here and given to it.
    GridPopup(Services &services, QWidget *window, QTableView *view, const QStringList &headers,
              int rowHeight, const QList<int> &columnWidths, int diskColumn);

    void setHub(Hub *hub) { m_hub = hub; }
    Hub *hub() const { return m_hub; }
    GridModel *model() const { return m_model; }
    QMenu *menu() const { return m_menu; }
    QTableView *view() const { return m_view; }

    // An entry of the popup menu, by designer name.
    void addEntry(const char *name, const QString &text, std::function<void()> handler);

    // The disk of the row of the table's current cell; empty without one.
    QString selectedDisk() const;
    // Makes that disk current; false when the table has no row (or no hub is set).
    bool takeSelectedDisk();
    // takeSelectedDisk, then the command.
    void runOnSelectedDisk(Command command);

    // Replaces the rows; the current cell stays on its row number where it can.
    void setRows(QList<QStringList> rows);
    // The same with rows kept elsewhere (see GridModel::setRowSource). A refresh empties the
    // table first and fills it at its end: the current cell of before the emptying is kept.
    void setRowSource(int count, std::function<QString(int row, int column)> text);

private:
    Services &m_services;
    Hub *m_hub = nullptr;
    QTableView *m_view;
    GridModel *m_model;
    QMenu *m_menu;
    int m_diskColumn;
    QPoint m_keptCell{-1, -1}; // column and row, while the table is emptied for a refresh
};

// A window of one table and a close button; Enter closes it as the button does.
class GridWindow : public QWidget {
    Q_OBJECT
public:
    void setHub(Hub *hub) { m_grid->setHub(hub); }
    QString selectedDisk() const { return m_grid->selectedDisk(); }
    // The table, whose column widths the settings keep.
    QTableView *table() const { return m_grid->view(); }

    // "Закрыть" and the skin's close picture.
    void closeWindow();

protected:
    explicit GridWindow(Services &services, QWidget *parent = nullptr);
    ~GridWindow() override;

    // After the form is set up: its table and close button.
    void setUpGrid(QTableView *grid, QPushButton *close, const QStringList &headers, int rowHeight,
                   const QList<int> &columnWidths, int diskColumn);

    void keyPressEvent(QKeyEvent *event) override;

    Services &m_services;
    std::unique_ptr<GridPopup> m_grid;
    QPushButton *m_close = nullptr;
};

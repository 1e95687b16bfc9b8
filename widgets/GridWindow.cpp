/*
 * Ties a table to a popup menu whose commands act on the disk of the current row. A command first
 * makes that disk the session's current one, then goes to the hub. New rows reset the model, so
 * the current cell is read before the change and put back after it. The window around the table
 * hides when closed and keeps its contents.
 */
#include "widgets/GridWindow.h"

#include "widgets/GridModel.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

GridPopup::GridPopup(Services &services, QWidget *window, QTableView *view, const QStringList &headers,
                     int rowHeight, const QList<int> &columnWidths, int diskColumn)
    : m_services(services), m_view(view), m_model(new GridModel(headers, window)),
      m_menu(new QMenu(window)), m_diskColumn(diskColumn)
{
    grid::setUpView(view, m_model, rowHeight, columnWidths);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    grid::popupOnClick(view, m_menu);
}

void GridPopup::addEntry(const char *name, const QString &text, std::function<void()> handler)
{
    QObject::connect(windowkit::menuAction(m_menu, QString::fromLatin1(name), text), &QAction::triggered,
                     m_menu, std::move(handler));
}

QString GridPopup::selectedDisk() const
{
    return m_model->cell(grid::currentRow(m_view), m_diskColumn);
}

bool GridPopup::takeSelectedDisk()
{
    // Without a current row selectedDisk() is empty, and that empty text would become the current
    // disk.
    if (!m_hub || grid::currentRow(m_view) < 0)
        return false;
    m_services.session.setCurrentDisk(selectedDisk());
    return true;
}

void GridPopup::runOnSelectedDisk(Command command)
{
    if (takeSelectedDisk())
        m_hub->run(command);
}

void GridPopup::setRows(QList<QStringList> rows)
{
    const QModelIndex current = m_view->currentIndex();
    m_model->setRows(std::move(rows));
    grid::keepCurrentRow(m_view, current.row(), current.column());
}

void GridPopup::setRowSource(int count, std::function<QString(int, int)> text)
{
    const QModelIndex current = m_view->currentIndex();
    const QPoint cell = current.isValid() ? QPoint(current.column(), current.row()) : m_keptCell;
    // With row 5 current, a call with count 0 stores row 5; the filling call finds no current
    // cell, returns to row 5 and forgets it. Emptying twice in a row keeps the stored cell.
    m_keptCell = count == 0 ? cell : QPoint(-1, -1);
    m_model->setRowSource(count, std::move(text));
    grid::keepCurrentRow(m_view, cell.y(), cell.x());
}

GridWindow::GridWindow(Services &services, QWidget *parent) : QWidget(parent), m_services(services) {}

GridWindow::~GridWindow() = default;

void GridWindow::setUpGrid(QTableView *grid, QPushButton *close, const QStringList &headers, int rowHeight,
                           const QList<int> &columnWidths, int diskColumn)
{
    // Must run before setHub, selectedDisk or table is called, as they go straight through m_grid.
    m_grid = std::make_unique<GridPopup>(m_services, this, grid, headers, rowHeight, columnWidths, diskColumn);
    m_close = close;
    windowkit::escapePresses(this, close);
    connect(close, &QPushButton::clicked, this, &GridWindow::closeWindow);
}

void GridWindow::closeWindow()
{
    m_services.playEventSound(EventSound::Ok);
    hide();
}

void GridWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button, so Enter follows the same path as a mouse click.
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

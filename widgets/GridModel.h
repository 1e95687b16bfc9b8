// The string grids of the list windows: rows of texts under a header row, model/view so
// that a table of 100,000 rows fills in one go.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class QMenu;
class QTableView;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(const QStringList &headers, QObject *parent = nullptr);

    // Changes the number of columns; columns that stay keep their width in the view.
    void setHeaders(const QStringList &headers);
    QStringList headers() const { return m_headers; }

    // Replaces every row at once.
    void setRows(QList<QStringList> rows);
    void clearRows();
    // Adds rows below the last one, in one insertion.
    void appendRows(const QList<QStringList> &rows);

    // The text of a cell; empty outside the table.
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};

namespace grid {

// A read-only table of whole-row selection over model, with fixed row heights, columns the
// user may drag wider or narrower, and the header row on top.
QTableView *makeView(QWidget *parent, const QString &name, const QString &accessibleName,
                     GridModel *model, int rowHeight, const QList<int> &columnWidths);

// The same for a view drawn in a form.
void setUpView(QTableView *view, GridModel *model, int rowHeight, const QList<int> &columnWidths);

// The row of the table's current cell, or -1.
int currentRow(const QTableView *view);

// After the rows were replaced: the current cell stays on the same row number when the
// table still has it, else on the last row, so the actions always have a row to act on.
void keepCurrentRow(QTableView *view, int previousRow, int previousColumn);

// A click on a cell opens the menu at the mouse pointer; so does the right button on a cell.
void popupOnClick(QTableView *view, QMenu *menu);

} // namespace grid

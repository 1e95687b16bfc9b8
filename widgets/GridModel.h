// The string grids of the list windows: rows of texts under a header row, model/view so
// that a table of 100,000 rows fills in one go.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <functional>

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
    // Replaces every row with count rows kept elsewhere: the text of a cell is asked of text
    // when it is shown. The owner keeps those rows as they are until the next replacement, so
    // a table of the refresh's rows costs no copy of its cells.
    using CellText = std::function<QString(int row, int column)>;
    void setRowSource(int count, CellText text);
    void clearRows();
    // Empties the table and follows rows kept elsewhere that only grow at their end (a
    // search's results): rowsGrewTo shows the first count of them, inserted below the last.
    void followRows(CellText text);
    void rowsGrewTo(int count);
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
    // Rows kept elsewhere become the model's own before rows are added to them.
    void takeSourceRows();

    QStringList m_headers;
    QList<QStringList> m_rows;
    int m_sourceCount = 0;
    CellText m_source; // while set, the rows are its, and m_rows is empty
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

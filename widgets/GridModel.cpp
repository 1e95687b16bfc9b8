/*
 * Feeds a table of texts to a view from one of two stores: rows the model owns, or a callback
 * asked for each cell as it is needed. Whether the callback is set decides which store counts the
 * rows and answers for the cells, so a method that changes the rows settles both stores together.
 * Changes the view must notice run between a begin and an end call, while a change of store alone
 * goes unannounced. The grid functions then dress a view for such a model, restore its current
 * cell after a reset and open its menu.
 */
#include "widgets/GridModel.h"

#include <QCursor>
#include <QMenu>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

GridModel::GridModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

void GridModel::setHeaders(const QStringList &headers)
{
    const int oldCount = int(m_headers.size());
    const int newCount = int(headers.size());
    // Inserting or removing only the columns that change keeps the widths of the others.
    if (newCount > oldCount) {
        // Both ends of the range are included: growing from 3 headers to 5 announces columns 3 and
        // 4.
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
        m_headers = headers;
        endInsertColumns();
    } else if (newCount < oldCount) {
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
        m_headers = headers;
        endRemoveColumns();
    } else {
        m_headers = headers;
    }
    // Texts of the columns that stay may differ too, and the insertion or removal above doesn't
    // cover them. With no headers left the range would end at -1, so nothing is sent.
    if (newCount > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, newCount - 1);
}

// The reset makes the view forget its current cell and selection; a caller that wants them back
// reads the position first and passes it to grid::keepCurrentRow.
void GridModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_source = nullptr;
    m_sourceCount = 0;
    m_rows = std::move(rows);
    endResetModel();
}

void GridModel::setRowSource(int count, CellText text)
{
    beginResetModel();
    m_rows.clear();
    // The callback is tested before the move below, which leaves text unspecified. Without a
    // callback, or with a negative count, the table has no rows.
    m_sourceCount = text ? qMax(0, count) : 0;
    m_source = std::move(text);
    endResetModel();
}

// Asks the callback for each cell, rows times columns calls, so this is the costly step that a
// source otherwise avoids. The copy has as many columns as there are headers now.
void GridModel::takeSourceRows()
{
    if (!m_source)
        return;
    QList<QStringList> rows;
    rows.reserve(m_sourceCount);
    for (int r = 0; r < m_sourceCount; ++r) {
        QStringList cells;
        for (int c = 0; c < int(m_headers.size()); ++c)
            cells.append(m_source(r, c));
        rows.append(cells);
    }
    m_source = nullptr;
    m_sourceCount = 0;
    m_rows = std::move(rows); // the same texts: the view sees no change
}

void GridModel::clearRows()
{
    // An empty table has no range to announce: it would run from 0 to -1.
    if (rowCount() == 0)
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_source = nullptr;
    m_sourceCount = 0;
    m_rows.clear();
    endRemoveRows();
}

void GridModel::followRows(CellText text)
{
    // The old rows are announced as removed first. The table then counts zero rows under either
    // store, so the new source can be put in without a signal.
    clearRows();
    m_rows.clear();
    m_sourceCount = 0;
    m_source = std::move(text);
}

// count is the new total, not the number added: going from 100 to 150 inserts rows 100 to 149. An
// equal or smaller total is ignored. The source must already answer for the new rows, since the
// view may ask for them as soon as the insertion ends.
void GridModel::rowsGrewTo(int count)
{
    if (!m_source || count <= m_sourceCount)
        return;
    beginInsertRows(QModelIndex(), m_sourceCount, count - 1);
    m_sourceCount = count;
    endInsertRows();
}

void GridModel::appendRows(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    // Must come before first is read: m_rows is empty while a source is set, so the new rows would
    // otherwise be numbered from 0.
    takeSourceRows();
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

QString GridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    if (m_source)
        return column >= 0 && column < m_headers.size() ? m_source(row, column) : QString();
    // value() gives an empty text where a row has fewer cells than there are headers.
    return m_rows.at(row).value(column);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    if (parent.isValid())
        return 0;
    return m_source ? m_sourceCount : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole
                             && role != Qt::AccessibleTextRole))
        return QVariant();
    const QString text = cell(index.row(), index.column());
    // No value rather than an empty text, so an empty cell offers no tooltip. Other cells show
    // their whole text there, even when the column cuts it.
    if (role == Qt::ToolTipRole && text.isEmpty())
        return QVariant();
    return text;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

namespace {

// Cells are drawn as a string grid draws them: two pixels from the left border and cut at
// the right one, never shortened with "…", so a date still fits a narrow column.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text taken out, the style draws only the rest of the cell, such as the
        // selection; the text is drawn once, below.
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                  : QPalette::Inactive;
        const QPalette::ColorRole role =
            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The painter is shared between cells, so the clip, font and pen set here are undone
        // afterwards.
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, role));
        // In a cell 50 pixels wide the text gets 47, starting at pixel 2.
        painter->drawText(opt.rect.adjusted(2, 0, -1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

} // namespace

namespace grid {

QTableView *makeView(QWidget *parent, const QString &name, const QString &accessibleName,
                     GridModel *model, int rowHeight, const QList<int> &columnWidths)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    setUpView(view, model, rowHeight, columnWidths);
    return view;
}

void setUpView(QTableView *view, GridModel *model, int rowHeight, const QList<int> &columnWidths)
{
    // The model comes first, with its headers in place: resizeSection below has no effect on a
    // column that doesn't exist yet.
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setTextElideMode(Qt::ElideNone);
    // The view doesn't take ownership of a delegate, so the delegate is made its child.
    view->setItemDelegate(new GridCellDelegate(view));

    // Fixed row heights keep the view from measuring 100,000 rows.
    QHeaderView *rows = view->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *columns = view->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(8);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setFixedHeight(rowHeight + 4);
    // Columns past the end of the list take its last width: 60 and 100 over four columns give 60,
    // 100, 100, 100. This resizes the existing columns as well, so it precedes the loop.
    if (!columnWidths.isEmpty())
        columns->setDefaultSectionSize(columnWidths.constLast());
    for (int i = 0; i < columnWidths.size(); ++i)
        columns->resizeSection(i, columnWidths.at(i));
}

int currentRow(const QTableView *view)
{
    const QModelIndex index = view->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void keepCurrentRow(QTableView *view, int previousRow, int previousColumn)
{
    QAbstractItemModel *model = view->model();
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    // Row 7 of a table now 5 rows long becomes row 4; -1, meaning no cell before, becomes row 0.
    const int row = qBound(0, previousRow, rows - 1);
    const int column = qBound(0, previousColumn, model->columnCount() - 1);
    view->selectionModel()->setCurrentIndex(model->index(row, column),
                                            QItemSelectionModel::ClearAndSelect
                                                | QItemSelectionModel::Rows);
}

void popupOnClick(QTableView *view, QMenu *menu)
{
    // The menu is the context of both connections, so they end when it is destroyed.
    QObject::connect(view, &QTableView::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    QObject::connect(view, &QWidget::customContextMenuRequested, menu, [view, menu](const QPoint &pos) {
        // pos is in viewport coordinates, as indexAt expects. The area below the last row has no
        // index and opens no menu.
        if (view->indexAt(pos).isValid())
            menu->popup(view->viewport()->mapToGlobal(pos));
    });
}

} // namespace grid

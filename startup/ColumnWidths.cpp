#include "startup/ColumnWidths.h"

#include <QHeaderView>
#include <QTableView>

namespace startup {

void bindColumnWidths(QTableView *view, Settings &settings, Settings::Table table)
{
    // The model must be set before binding; otherwise nothing is connected.
    if (!view || !view->model())
        return;
    QHeaderView *header = view->horizontalHeader();
    const auto followCount = [view, &settings, table] {
        settings.setColumnCount(table, view->model()->columnCount());
    };
    const auto showWidths = [view, &settings, table](Settings::Table changed) {
        if (changed != table)
            return;
        const QList<int> widths = settings.columnWidths(table);
        // Stops at the shorter of the stored widths and the model's columns.
        for (int c = 0; c < widths.size() && c < view->model()->columnCount(); ++c)
            if (view->columnWidth(c) != widths.at(c))
                view->setColumnWidth(c, widths.at(c));
    };
    followCount();
    // The view's own widths are the design ones; what the settings hold now goes in.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        settings.setColumnWidth(table, c, view->columnWidth(c));
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, followCount);
    QObject::connect(view->model(), &QAbstractItemModel::columnsInserted, view, followCount);
    QObject::connect(view->model(), &QAbstractItemModel::columnsRemoved, view, followCount);
    QObject::connect(view->model(), &QAbstractItemModel::headerDataChanged, view, followCount);
    QObject::connect(&settings, &Settings::columnWidthsChanged, view, showWidths);
    QObject::connect(header, &QHeaderView::sectionResized, view, [&settings, table](int column, int, int width) {
        settings.setColumnWidth(table, column, width);
    });
}

} // namespace startup

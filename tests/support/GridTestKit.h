// Reading and driving a window's string grid and popup menu in tests.
#pragma once

#include <QAbstractItemModel>
#include <QAction>
#include <QTableView>
#include <QTest>

namespace gridkit {

inline QTableView *grid(QWidget *window)
{
    return window->findChild<QTableView *>(QStringLiteral("StringGrid1"));
}

// The texts of one data row, column by column.
inline QStringList row(QWidget *window, int r)
{
    QStringList out;
    QAbstractItemModel *m = grid(window)->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->index(r, c).data().toString();
    return out;
}

inline void selectRow(QWidget *window, int r)
{
    QTableView *g = grid(window);
    g->setCurrentIndex(g->model()->index(r, 0));
}

inline void trigger(QWidget *window, const char *name)
{
    auto *a = window->findChild<QAction *>(QString::fromLatin1(name));
    QVERIFY2(a, name);
    a->trigger();
}

} // namespace gridkit

// The grids' model: rows of its own, or rows kept elsewhere and asked for cell by cell.
#include "widgets/GridModel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestGridModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsKeptElsewhereAreShownAsTheirOwn()
    {
        GridModel model({u"A"_s, u"B"_s});
        const QList<QStringList> elsewhere{{u"a1"_s, u"b1"_s}, {u"a2"_s, u"b2"_s}, {u"a3"_s, u"b3"_s}};
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The lambda refers to the local list and copies nothing, so the list has to outlive every
        // read through the model. The call must announce itself as exactly one reset, which the
        // spy made just before it counts.
        model.setRowSource(int(elsewhere.size()), [&](int r, int c) { return elsewhere.at(r).at(c); });
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.cell(2, 1), u"b3"_s);
        QCOMPARE(model.data(model.index(1, 0)).toString(), u"a2"_s);
        // Outside the table: nothing, and the source is never asked for it.
        QCOMPARE(model.cell(3, 0), QString());
        // Two headings make columns 0 and 1 the valid ones, so column 2 is outside even though row
        // 0 exists.
        QCOMPARE(model.cell(0, 2), QString());
        QCOMPARE(model.cell(-1, 0), QString());
    }

    void addingRowsKeepsTheRowsFromElsewhere()
    {
        GridModel model({u"A"_s, u"B"_s});
        QList<QStringList> elsewhere{{u"a1"_s, u"b1"_s}};
        model.setRowSource(1, [&](int r, int c) { return elsewhere.at(r).at(c); });
        model.appendRows({{u"a2"_s, u"b2"_s}});
        // Emptied on purpose: a model that still called the source would now index into an empty
        // list, so the checks below pass only if appending took the source's rows over.
        elsewhere.clear(); // the model holds its rows now
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.cell(0, 1), u"b1"_s);
        QCOMPARE(model.cell(1, 0), u"a2"_s);
    }

    void ownRowsReplaceTheSourceAndClearingEmptiesIt()
    {
        GridModel model({u"A"_s});
        model.setRowSource(5, [](int r, int) { return QString::number(r); });
        // The five source rows must go completely: one row remains, and its cell reads x where the
        // source would have given 0.
        model.setRows({{u"x"_s}});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.cell(0, 0), u"x"_s);
        model.setRowSource(4, [](int r, int) { return QString::number(r); });
        // Made after the source is set, so it counts only what clearing reports: one removal
        // covering all four rows.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.clearRows();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowCount(), 0);
        // The count of 3 is ignored when there is no function to ask.
        model.setRowSource(3, nullptr); // no source: no rows
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"

#include "widgets/Chooser.h"

#include <QComboBox>
#include <QStringListModel>

namespace chooser {
namespace {

// The drop-down's rows: a string list shared with the list it was given, not an item object
// per entry (a list file of 100,000 lines would cost a hundred megabytes in items).
QStringListModel *listModel(QComboBox *combo)
{
    if (auto *model = qobject_cast<QStringListModel *>(combo->model()))
        return model;
    auto *model = new QStringListModel(combo);
    combo->setModel(model);
    return model;
}

} // namespace

void setItems(QComboBox *combo, const QStringList &list)
{
    const QString text = combo->currentText();
    listModel(combo)->setStringList(list);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

QStringList items(const QComboBox *combo)
{
    if (const auto *model = qobject_cast<const QStringListModel *>(combo->model()))
        return model->stringList();
    QStringList out;
    out.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

void addItem(QComboBox *combo, const QString &item)
{
    const QString text = combo->currentText();
    QStringListModel *model = listModel(combo);
    const int row = model->rowCount();
    if (model->insertRows(row, 1))
        model->setData(model->index(row), item);
    if (combo->currentText() != text)
        combo->setEditText(text);
}

bool holds(const QComboBox *combo, const QString &text)
{
    if (const auto *model = qobject_cast<const QStringListModel *>(combo->model()))
        return model->stringList().contains(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return true;
    }
    return false;
}

} // namespace chooser

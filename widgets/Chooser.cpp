#include "Chooser.h"

#include <QComboBox>

namespace chooser {

void setItems(QComboBox *combo, const QStringList &list)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(list);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

QStringList items(const QComboBox *combo)
{
    QStringList out;
    out.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

void addItem(QComboBox *combo, const QString &item)
{
    const QString text = combo->currentText();
    combo->addItem(item);
    if (combo->currentText() != text)
        combo->setEditText(text);
}

bool holds(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return true;
    }
    return false;
}

} // namespace chooser

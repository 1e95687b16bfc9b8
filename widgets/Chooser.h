// The lists behind the editable drop-downs: they learn entries only by the dialogs' rules,
// and loading or growing a list never changes the text the user typed.
#pragma once

#include <QStringList>

class QComboBox;

namespace chooser {

void setItems(QComboBox *combo, const QStringList &items);
QStringList items(const QComboBox *combo);
// Appends item to the list; the edit text stays as it is.
void addItem(QComboBox *combo, const QString &item);
// True when an entry equals text exactly (letter case counts).
bool holds(const QComboBox *combo, const QString &text);

} // namespace chooser

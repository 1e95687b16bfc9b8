// What a screen reader hears: values read with their captions, decoration kept out of the
// way, windows announced as dialogs. Applied from outside the windows, so a window's form
// only needs its captions tied to their values as buddies.
#pragma once

#include <QString>

class QWidget;

namespace a11y {

// Installs the program's accessible interfaces; call once before any window is shown.
void install();

// Reads a built window: a label that is the buddy of a caption label becomes a value read
// as "caption: value" (the caption itself is then not read twice), and every label is
// announced again when its text changes.
void describeWindow(QWidget *window);

// "Всего дисков :" and "20/20" read as "Всего дисков: 20/20"; a value that already starts
// with its caption ("Чужой диск !!!") is read as it stands.
QString valueName(const QString &caption, const QString &value);

} // namespace a11y

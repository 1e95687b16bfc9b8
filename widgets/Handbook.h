// The handbook: a Russian HTML page that comes with the program, shown in the user's browser.
#pragma once

#include <QString>

class QWidget;
struct Services;

namespace handbook {

// The handbook's page beside the program (the build tree: <bin>/help) or in the data folder of
// an installation (<prefix>/share/kelvaro/help); empty when neither has it.
QString indexPath(const QString &programDir);

// Opens the page through the launcher; a box says so when it is missing or cannot be opened.
void open(Services &services, const QString &programDir);
void open(Services &services);

// F1 in `window` opens the handbook.
void openOnF1(QWidget *window, Services &services);

} // namespace handbook

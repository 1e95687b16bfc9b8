// The picture places of a dialog: a background behind the controls and picture buttons over
// the push buttons. They stay hidden and empty until a skin fills them.
#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace skinimage {

// A hidden picture place; a click on it clicks `clicks` (when given).
QLabel *place(QWidget *parent, const QString &name, int x, int y, int w, int h,
              QAbstractButton *clicks = nullptr);

// A click on `label` clicks `button` (a check box's caption label toggles the box). A label
// passes its clicks to one button: asked again, it passes them to the button named last, so
// the skin and the window may both ask without a click counting twice.
void forwardClicks(QLabel *label, QAbstractButton *button);

} // namespace skinimage

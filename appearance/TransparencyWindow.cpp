#include "TransparencyWindow.h"

#include "WindowKit.h"

TForm8::TForm8(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form8"), QStringLiteral("Настройка прозрачности"), 425, 185,
                           windowkit::TitleButtons::Close); // closable until its buttons exist
}

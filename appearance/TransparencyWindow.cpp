#include "TransparencyWindow.h"

#include "WindowKit.h"

TForm8::TForm8(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form8"), QStringLiteral("Настройка прозрачности"), 250, 150,
                           windowkit::TitleButtons::Close);
}

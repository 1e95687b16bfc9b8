#include "SkinsWindow.h"

#include "WindowKit.h"

TForm12::TForm12(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form12"), QStringLiteral("Скины"), 249, 177,
                           windowkit::TitleButtons::Close);
}

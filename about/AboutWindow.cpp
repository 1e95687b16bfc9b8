#include "AboutWindow.h"

#include "WindowKit.h"

TForm13::TForm13(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form13"), QStringLiteral("О программе"), 300, 200,
                           windowkit::TitleButtons::Close);
}

TForm15::TForm15(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form15"), QStringLiteral("Debug"), 300, 200,
                           windowkit::TitleButtons::Close);
}

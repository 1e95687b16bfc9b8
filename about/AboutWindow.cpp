#include "AboutWindow.h"

#include "WindowKit.h"

TForm13::TForm13(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form13"), QStringLiteral("О программе"), 568, 340,
                           windowkit::TitleButtons::Close); // closable until its buttons exist
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

TForm15::TForm15(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form15"), QStringLiteral("Debug"), 300, 200,
                           windowkit::TitleButtons::Close);
}

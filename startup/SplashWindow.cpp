#include "SplashWindow.h"

#include "WindowKit.h"

TForm9::TForm9(QWidget *parent) : QWidget(parent)
{
    windowkit::setupWindow(this, QStringLiteral("Form9"), QString(), 256, 198, windowkit::TitleButtons::None);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

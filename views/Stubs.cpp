// Placeholder bodies until the windows are built.
#include "DebtorsWindow.h"
#include "HistoryWindow.h"
#include "InformationWindow.h"
#include "OthersDisksWindow.h"
#include "SearchWindow.h"

#include "Services.h"
#include "WindowKit.h"

using windowkit::TitleButtons;

// p goes to QWidget, so a window given a parent is deleted together with it; with a null p,
// whoever creates the window has to delete it.
TForm4::TForm4(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form4"), QString(), 281, 225, TitleButtons::None);
}
// These empty bodies let code that calls the members link and run: a call returns at once, shows
// nothing and changes no state.
void TForm4::historyCommand() {}
void TForm4::showForCurrentDisk() {}
void TForm4::rebuild(const QString &) {}

TForm11::TForm11(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form11"), QStringLiteral("Информация о диске"), 225, 185, TitleButtons::None);
}
void TForm11::informationCommand() {}
void TForm11::showForCurrentDisk() {}
void TForm11::selectionChanged(const QString &) {}

TForm5::TForm5(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form5"), QStringLiteral("Должники"), 360, 240, TitleButtons::None);
}
void TForm5::openCommand() {}
// The parameter stays unnamed since the body reads nothing from it; the list is not kept, so
// nothing of it can be asked for later.
void TForm5::setRows(const QList<DebtorRow> &) {}

TForm6::TForm6(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form6"), QStringLiteral("Чужие диски"), 400, 240, TitleButtons::None);
}
void TForm6::openCommand() {}
void TForm6::setRows(const QList<OthersRow> &) {}

TForm10::TForm10(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form10"), QStringLiteral("Поиск"), 360, 300, TitleButtons::None);
}
void TForm10::openCommand() {}

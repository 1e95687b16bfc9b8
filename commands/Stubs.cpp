// Placeholder bodies until the dialogs are built.
#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "DiskCommands.h"
#include "EditDiskWindow.h"
#include "GiveDialog.h"

#include "Services.h"
#include "WindowKit.h"

#include <QStringList>

using windowkit::TitleButtons;

// This body sets up the bare window and stores the services reference. It creates no fields or
// buttons and connects to no session signal.
TForm2::TForm2(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form2"), QStringLiteral("Добавление диска"), 217, 153, TitleButtons::None);
}
void TForm2::openCommand() {}
void TForm2::setTypes(const QStringList &) {}
// The list is empty whatever was passed to setTypes or addType, as both drop their argument.
QStringList TForm2::types() const { return {}; }
void TForm2::addType(const QString &) {}

TForm7::TForm7(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form7"), QStringLiteral("Добавление чужого диска"), 260, 150, TitleButtons::None);
}
void TForm7::openCommand() {}
void TForm7::setTypes(const QStringList &) {}
QStringList TForm7::types() const { return {}; }
void TForm7::addType(const QString &) {}
void TForm7::setOwners(const QStringList &) {}
// As with types(), owners handed to setOwners are not kept, so callers get an empty list.
QStringList TForm7::owners() const { return {}; }

TForm3::TForm3(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form3"), QStringLiteral("Отдать Диск"), 262, 170, TitleButtons::None);
}
// No sound is played and no window appears, whether or not a disk is current.
void TForm3::giveCommand() {}
void TForm3::selectionChanged(const QString &) {}
void TForm3::setPickerDate(const QDate &) {}
void TForm3::setDebtors(const QStringList &) {}
QStringList TForm3::debtors() const { return {}; }

TForm14::TForm14(Services &s, QWidget *p) : QWidget(p), m_services(s)
{
    windowkit::setupWindow(this, QStringLiteral("Form14"), QStringLiteral("Изменение диска"), 200, 180, TitleButtons::None);
}
void TForm14::openCommand() {}
void TForm14::setSubject(const QString &) {}
// setSubject discards the name it is given, so an empty string comes back even straight after a
// call to it.
QString TForm14::subject() const { return {}; }
void TForm14::setTypeText(const QString &) {}
void TForm14::setTypes(const QStringList &) {}

namespace diskcommands {
// The parameters are unnamed because neither body uses them: the session, the sounds and the hub
// stay untouched.
void takeBack(Services &, Hub &) {}
void deleteDisk(Services &, Hub &) {}
}

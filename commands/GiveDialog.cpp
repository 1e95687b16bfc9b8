#include "GiveDialog.h"

#include "Chooser.h"
#include "EnterAsTab.h"
#include "Hub.h"
#include "Services.h"
#include "ShortDate.h"
#include "SkinImage.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TForm3::TForm3(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    setupWindow(this, QStringLiteral("Form3"), QStringLiteral("Отдать Диск"), 262, 170,
                TitleButtons::None);

    QLabel *background = skinimage::place(this, QStringLiteral("GiveImage"), 0, 0, 265, 169);
    background->lower();

    QLabel *label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Диск :"), 12, 14, 76, 16);
    Label2 = label(this, QStringLiteral("Label2"), QString(), 92, 14, 162, 16);
    Label2->setAccessibleName(QStringLiteral("Диск"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    label1->setBuddy(Label2);

    QLabel *label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Отдать до :"), 12, 44, 76, 16);
    DateTimePicker = new QDateEdit(this);
    DateTimePicker->setObjectName(QStringLiteral("DateTimePicker"));
    DateTimePicker->setAccessibleName(QStringLiteral("Отдать до"));
    DateTimePicker->setGeometry(92, 41, 162, 21);
    DateTimePicker->setCalendarPopup(true);
    DateTimePicker->setDisplayFormat(shortdate::format());
    DateTimePicker->setDate(m_services.clock.today());
    label3->setBuddy(DateTimePicker);

    CheckBox1 = checkBox(this, QStringLiteral("CheckBox1"), QString(), 92, 70, 16, 17);
    CheckBox1->setAccessibleName(QStringLiteral("Бессрочно"));
    QLabel *label5 = label(this, QStringLiteral("Label5"), QStringLiteral("Бессрочно"), 110, 70, 144, 17);
    label5->setBuddy(CheckBox1);
    skinimage::forwardClicks(label5, CheckBox1);

    QLabel *label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Должник : "), 12, 100, 76, 16);
    ComboBox1 = comboBox(this, QStringLiteral("ComboBox1"), QStringLiteral("Должник"), 92, 97, 162, 21);
    label4->setBuddy(ComboBox1);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Отдать"), 92, 136, 75, 25);
    Button1->setDefault(true);
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Отмена"), 179, 136, 75, 25);
    skinimage::place(this, QStringLiteral("give_ok"), 93, 136, 73, 25, Button1);
    skinimage::place(this, QStringLiteral("give_cancel"), 180, 136, 73, 25, Button2);

    tabOrder({DateTimePicker, CheckBox1, ComboBox1, Button1, Button2});
    new EnterAsTab(this, Button1);

    // Ticked at design: an open-ended loan, so the date waits.
    CheckBox1->setChecked(true);
    CheckBox1Click();
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm3::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);

    CatalogueSession &session = m_services.session;
    connect(&session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(ComboBox1, m_services.session.debtors()); });
    connect(&session, &CatalogueSession::debtorAdded, this,
            [this](const QString &debtor) { chooser::addItem(ComboBox1, debtor); });
}

void TForm3::giveCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (!m_hub || m_services.session.currentDisk().isEmpty())
        return;
    // Asked again while open, the dialog turns to the disk the user now asks to give.
    if (isVisible())
        takeCurrentDisk();
    windowkit::bringToFront(this);
}

void TForm3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm3::FormShow()
{
    takeCurrentDisk();
}

void TForm3::takeCurrentDisk()
{
    m_disk = m_services.session.currentDisk();
    Label2->setText(m_disk);
}

void TForm3::selectionChanged(const QString &disk)
{
    // While open the dialog stays with its disk: the label names the disk that is written.
    if (!isVisible())
        Label2->setText(disk);
}

void TForm3::setPickerDate(const QDate &date)
{
    DateTimePicker->setDate(date);
}

QStringList TForm3::debtors() const
{
    return chooser::items(ComboBox1);
}

void TForm3::CheckBox1Click()
{
    DateTimePicker->setEnabled(!CheckBox1->isChecked());
}

void TForm3::Button1Click()
{
    if (!m_hub)
        return;
    const QString debtor = ComboBox1->currentText();
    const QString until = CheckBox1->isChecked() ? kOpenEnded : shortdate::toText(DateTimePicker->date());
    const CatalogueSession::Outcome given = m_services.session.give(m_disk, debtor, until);
    m_services.report(given.problems, [this](const CatalogueSession::Problem &p) {
        if (p.kind == CatalogueSession::Problem::Kind::DebtorMissing)
            m_services.prompts.message(PromptIcon::None, QStringLiteral("Предупреждение Kelvaro"),
                                       QStringLiteral("Необходимо ввести имя должника"));
    });
    // Answered No, or refused: the dialog stays open with its entries.
    if (given.state == CatalogueSession::Outcome::State::Cancelled
        || given.state == CatalogueSession::Outcome::State::Refused)
        return;
    m_hub->refresh();
    // A record that is missing (or cannot take the entry): the dialog stays open, and the
    // debtor is not learnt from a give that did not happen.
    if (!given.done())
        return;

    m_services.report(m_services.session.learnDebtor(debtor), [](const CatalogueSession::Problem &) {});
    m_services.playEventSound(EventSound::DiskGive);
    hide();
}

void TForm3::Button2Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

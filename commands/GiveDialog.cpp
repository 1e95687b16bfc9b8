#include "commands/GiveDialog.h"

#include "base/ShortDate.h"
#include "ui_GiveDialog.h"
#include "widgets/Chooser.h"
#include "widgets/EnterAsTab.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"
#include "widgets/WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

GiveDialog::GiveDialog(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::GiveDialog>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);

    Label2 = ui->Label2;
    DateTimePicker = ui->DateTimePicker;
    CheckBox1 = ui->CheckBox1;
    ComboBox1 = ui->ComboBox1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    windowkit::escapePresses(this, Button2);
    DateTimePicker->setDisplayFormat(m_services.session.catalogue().dates().format());
    DateTimePicker->setDate(m_services.clock.today());
    skinimage::forwardClicks(ui->Label5, CheckBox1);
    skinimage::forwardClicks(ui->give_ok, Button1);
    skinimage::forwardClicks(ui->give_cancel, Button2);
    new EnterAsTab(this, Button1);

    // The box comes ticked (an open-ended loan), so the date waits.
    CheckBox1Click();
    connect(CheckBox1, &QCheckBox::toggled, this, &GiveDialog::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &GiveDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &GiveDialog::Button2Click);

    CatalogueSession &session = m_services.session;
    connect(&session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(ComboBox1, m_services.session.debtors()); });
    connect(&session, &CatalogueSession::debtorAdded, this,
            [this](const QString &debtor) { chooser::addItem(ComboBox1, debtor); });
    connect(&session, &CatalogueSession::diskShown, this, [this](const QString &disk) { selectionChanged(disk); });
    connect(&session, &CatalogueSession::refreshedOn, this, &GiveDialog::setPickerDate);
}

GiveDialog::~GiveDialog() = default;

void GiveDialog::giveCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (!m_hub || m_services.session.currentDisk().isEmpty())
        return;
    // The catalogue may have moved to a folder with dates of its own since the last showing.
    DateTimePicker->setDisplayFormat(m_services.session.catalogue().dates().format());
    // Asked again while open, the dialog turns to the disk the user now asks to give.
    if (isVisible())
        takeCurrentDisk();
    windowkit::bringToFront(this);
}

void GiveDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void GiveDialog::FormShow()
{
    takeCurrentDisk();
}

void GiveDialog::takeCurrentDisk()
{
    m_disk = m_services.session.currentDisk();
    Label2->setText(m_disk);
}

void GiveDialog::selectionChanged(const QString &disk)
{
    // While open the dialog stays with its disk: the label names the disk that is written.
    if (!isVisible())
        Label2->setText(disk);
}

void GiveDialog::setPickerDate(const QDate &date)
{
    DateTimePicker->setDate(date);
}

QStringList GiveDialog::debtors() const
{
    return chooser::items(ComboBox1);
}

void GiveDialog::CheckBox1Click()
{
    DateTimePicker->setEnabled(!CheckBox1->isChecked());
}

void GiveDialog::Button1Click()
{
    if (!m_hub)
        return;
    const QString debtor = ComboBox1->currentText();
    const QString until = CheckBox1->isChecked() ? kOpenEnded : m_services.session.catalogue().dates().toText(DateTimePicker->date());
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

    m_services.report(m_services.session.learnDebtor(debtor));
    m_services.playEventSound(EventSound::DiskGive);
    hide();
}

void GiveDialog::Button2Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

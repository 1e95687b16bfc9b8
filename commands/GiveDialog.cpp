#include "commands/GiveDialog.h"

#include "base/ShortDate.h"
#include "ui_GiveDialog.h"
#include "widgets/Chooser.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

GiveDialog::GiveDialog(Services &services, QWidget *parent) : DiskDialog(services, parent)
{
    Ui::GiveDialog form;
    form.setupUi(this);
    m_diskLabel = form.Label2;
    m_untilPicker = form.DateTimePicker;
    m_openEndedCheck = form.CheckBox1;
    m_debtorChooser = form.ComboBox1;
    setUpForm({form.Button1, form.Button2, form.give_ok, form.give_cancel});
    m_untilPicker->setDisplayFormat(m_services.session.catalogue().dates().format());
    m_untilPicker->setDate(m_services.clock.today());
    skinimage::forwardClicks(form.Label5, m_openEndedCheck);

    // The box comes ticked (an open-ended loan), so the date waits.
    updatePickerEnabled();
    connect(m_openEndedCheck, &QCheckBox::toggled, this, &GiveDialog::updatePickerEnabled);

    followList(m_debtorChooser, &CatalogueSession::debtors, &CatalogueSession::debtorAdded);
}

bool GiveDialog::prepareToOpen()
{
    if (!m_hub || m_services.session.currentDisk().isEmpty())
        return false;
    // The catalogue may have moved to a folder with dates of its own since the last showing.
    m_untilPicker->setDisplayFormat(m_services.session.catalogue().dates().format());
    // Asked again while open, the dialog turns to the disk the user now asks to give.
    if (isVisible())
        takeCurrentDisk();
    return true;
}

void GiveDialog::onShown()
{
    takeCurrentDisk();
}

void GiveDialog::takeCurrentDisk()
{
    m_disk = m_services.session.currentDisk();
    m_diskLabel->setText(m_disk);
}

void GiveDialog::selectionChanged(const QString &disk)
{
    // While open the dialog stays with its disk: the label names the disk that is written.
    if (!isVisible())
        m_diskLabel->setText(disk);
}

void GiveDialog::setPickerDate(const QDate &date)
{
    m_untilPicker->setDate(date);
}

QStringList GiveDialog::debtors() const
{
    return chooser::items(m_debtorChooser);
}

void GiveDialog::updatePickerEnabled()
{
    m_untilPicker->setEnabled(!m_openEndedCheck->isChecked());
}

void GiveDialog::submit()
{
    const QString debtor = m_debtorChooser->currentText();
    const QString until = m_openEndedCheck->isChecked()
                              ? kOpenEnded
                              : m_services.session.catalogue().dates().toText(m_untilPicker->date());
    const CatalogueSession::Outcome given = m_services.session.give(m_disk, debtor, until);
    report(given.problems, {{CatalogueSession::Problem::Kind::DebtorMissing, PromptIcon::None,
                             QStringLiteral("Предупреждение Kelvaro"),
                             QStringLiteral("Необходимо ввести имя должника")}});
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

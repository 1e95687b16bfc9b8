/*
 * Enters a disk of the user's own from a name and a type, and on request goes straight on to its
 * information window. The base class supplies the button wiring, the list updates and the problem
 * boxes, and calls submit() on OK. After a stopped attempt the window is left open for another
 * try; otherwise the name is emptied and the hub refreshed.
 */
#include "commands/AddOwnDiskDialog.h"

#include "commands/DiskCommands.h"
#include "ui_AddOwnDiskDialog.h"
#include "widgets/Chooser.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddOwnDiskDialog::AddOwnDiskDialog(Services &services, QWidget *parent) : DiskDialog(services, parent)
{
    Ui::AddOwnDiskDialog form;
    form.setupUi(this);
    m_nameEdit = form.Edit1;
    m_typeChooser = form.ComboBox1;
    m_openInformationCheck = form.CheckBox1;
    setUpForm({form.Button1, form.Button2, form.add_ok, form.Add_cancel, m_nameEdit});
    // This adds one hint and keeps the other flags. Changing window flags hides a visible window,
    // so it is done before the first show.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    skinimage::forwardClicks(form.Label3, m_openInformationCheck);

    followList(m_typeChooser, &CatalogueSession::types, &CatalogueSession::typeAdded);
}

QStringList AddOwnDiskDialog::types() const
{
    return chooser::items(m_typeChooser);
}

void AddOwnDiskDialog::submit()
{
    // Kept as a copy, since report() may empty the field and the name is needed again to select
    // the new disk.
    const QString name = m_nameEdit->text();
    const CatalogueSession::Outcome added = m_services.session.addOwn(name, m_typeChooser->currentText());
    using Kind = CatalogueSession::Problem::Kind;
    const QString kelvaro = QStringLiteral("Kelvaro");
    report(added.problems,
           {{Kind::RefusedCharacter, PromptIcon::Warning, kelvaro, diskcommands::refusedCharactersText()},
            {Kind::Taken, PromptIcon::Warning, kelvaro, QStringLiteral("Диск с таким именем уже существует")},
            {Kind::NameMissing, PromptIcon::Warning, kelvaro,
             QStringLiteral("Необходимо ввести название диска !!!")}});
    // A type that cannot be stored, or a record or list that would not take the disk: the
    // fields stay for a retry.
    if (added.state == CatalogueSession::Outcome::State::Stopped)
        return;

    if (added.done()) {
        hide();
        if (m_openInformationCheck->isChecked()) {
            // The hub has not been refreshed yet at this point. If it cannot select the name in
            // its list, the session's current disk is set directly, so that it is the new disk
            // before the information window opens.
            if (!m_hub->selectInList(name))
                m_services.session.setCurrentDisk(name);
            m_hub->openInformationWindow();
        }
    }
    // Reached for any state but Stopped, while hiding the window above needs done().
    m_nameEdit->clear();
    m_hub->refresh();
    m_services.playEventSound(EventSound::DiskAdd);
}

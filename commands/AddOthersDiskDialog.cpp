/*
 * Takes a name, an owner and a type from the form and has the session record a disk that belongs
 * to someone else. The base class drives the window: its OK handler calls submit(), and its list
 * connections keep both choosers in step with the session. submit() reports problems first, then
 * either leaves the window open for a retry or refreshes the hub and hides.
 */
#include "commands/AddOthersDiskDialog.h"

#include "base/DiskName.h"
#include "ui_AddOthersDiskDialog.h"
#include "widgets/Chooser.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddOthersDiskDialog::AddOthersDiskDialog(Services &services, QWidget *parent) : DiskDialog(services, parent)
{
    // The form object only holds pointers and may end with the constructor; the widgets themselves
    // are owned by this window.
    Ui::AddOthersDiskDialog form;
    form.setupUi(this);
    m_nameEdit = form.Edit1;
    m_ownerChooser = form.ComboBox1;
    m_typeChooser = form.ComboBox2;
    // m_nameEdit has to be set by now, because the base class keeps the pointer passed here for
    // focusing and clearing the name.
    setUpForm({form.Button1, form.Button2, form.other_add, form.Other_cancel, m_nameEdit});

    followList(m_typeChooser, &CatalogueSession::types, &CatalogueSession::typeAdded);
    followList(m_ownerChooser, &CatalogueSession::owners, &CatalogueSession::ownerAdded);
}

QStringList AddOthersDiskDialog::types() const
{
    return chooser::items(m_typeChooser);
}

QStringList AddOthersDiskDialog::owners() const
{
    return chooser::items(m_ownerChooser);
}

void AddOthersDiskDialog::submit()
{
    const CatalogueSession::Outcome added = m_services.session.addOthers(
        m_nameEdit->text(), m_ownerChooser->currentText(), m_typeChooser->currentText());
    using Kind = CatalogueSession::Problem::Kind;
    const QString info = QStringLiteral("Информация");
    // Boxes are looked up by kind, so their order here does not matter; the boxes appear in the
    // order of the reported problems.
    report(added.problems,
           {{Kind::RefusedCharacter, PromptIcon::None, info,
             QStringLiteral("Имя диска на должно содержать символы : ") + diskname::kRefused},
            {Kind::Taken, PromptIcon::None, info, QStringLiteral("Диск с таким именем уже существует")},
            {Kind::OwnerMissing, PromptIcon::None, QStringLiteral("Предупреженние"),
             QStringLiteral("Не обходимо ввести имя хозяина дика !")},
            {Kind::NameMissing, PromptIcon::None, QStringLiteral("Предупреждение"),
             QStringLiteral("Необходимо ввести название диска !")}});
    // Text that cannot be stored, or a record or Base.lst that would not take the disk: the
    // fields stay for a retry.
    if (added.state == CatalogueSession::Outcome::State::Stopped)
        return;

    // Any state except Stopped gets this far, so this part does not depend on the problem list
    // being empty.
    m_hub->refresh();
    hide();
    m_services.playEventSound(EventSound::DiskAdd);
}

void AddOthersDiskDialog::onCancelClicked()
{
    m_nameEdit->clear();
    m_typeChooser->setCurrentIndex(-1);
    // Typed text that matches no entry can leave the index at -1 already, and then
    // setCurrentIndex(-1) changes nothing. The edit text is therefore emptied separately.
    m_typeChooser->setEditText(QString());
    DiskDialog::onCancelClicked();
}

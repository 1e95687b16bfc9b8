/*
 * Holds the behaviour the disk dialogs share: form wiring, choosers that follow the session,
 * opening, focus and problem boxes. A derived constructor calls setUpForm() and followList();
 * later an OK click leads to submit(), which passes the session's problems to report().
 */
#include "commands/DiskDialog.h"

#include "widgets/Chooser.h"
#include "widgets/EnterAsTab.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"
#include "widgets/WindowKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

DiskDialog::DiskDialog(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
}

void DiskDialog::setUpForm(const Form &form)
{
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    m_nameField = form.nameField;
    windowkit::escapePresses(this, form.cancel);
    skinimage::forwardClicks(form.okPicture, form.ok);
    skinimage::forwardClicks(form.cancelPicture, form.cancel);
    new EnterAsTab(this, form.ok);

    connect(form.ok, &QPushButton::clicked, this, &DiskDialog::onOkClicked);
    // onCancelClicked() is virtual, so the click reaches a derived override, which calls this
    // version to play the sound and hide.
    connect(form.cancel, &QPushButton::clicked, this, &DiskDialog::onCancelClicked);
}

void DiskDialog::followList(QComboBox *combo, const QStringList &(CatalogueSession::*list)() const,
                            void (CatalogueSession::*learnt)(const QString &))
{
    CatalogueSession &session = m_services.session;
    // Connecting fills nothing: the chooser gets its items when chooserListsLoaded is next
    // emitted, so this has to be set up before then. The list is read anew at each emission.
    connect(&session, &CatalogueSession::chooserListsLoaded, this,
            [this, combo, list] { chooser::setItems(combo, (m_services.session.*list)()); });
    connect(&session, learnt, this, [combo](const QString &entry) { chooser::addItem(combo, entry); });
}

void DiskDialog::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    // The click has sounded by now, even if opening is refused.
    if (!prepareToOpen())
        return;
    windowkit::bringToFront(this);
}

void DiskDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them leaves the focus where the user had it.
    if (!event->spontaneous())
        onShown();
}

void DiskDialog::onShown()
{
    if (m_nameField)
        m_nameField->setFocus(Qt::OtherFocusReason);
}

void DiskDialog::onOkClicked()
{
    // submit() uses m_hub without a check of its own, so this test is what guards it.
    if (m_hub)
        submit();
}

void DiskDialog::onCancelClicked()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

void DiskDialog::report(const QList<CatalogueSession::Problem> &problems, const QList<OwnBox> &ownBoxes)
{
    using Kind = CatalogueSession::Problem::Kind;
    m_services.report(problems, [this, &ownBoxes](const CatalogueSession::Problem &p) {
        // The first box of the matching kind wins. A kind without a box here shows nothing from
        // this handler and leaves the name field alone.
        for (const OwnBox &box : ownBoxes) {
            if (box.kind != p.kind)
                continue;
            // The name field is emptied where the checks empty it, so each box sees it as it
            // is then.
            if (m_nameField && (p.kind == Kind::RefusedCharacter || p.kind == Kind::NameMissing))
                m_nameField->clear();
            m_services.prompts.message(box.icon, box.title, box.text);
            if (m_nameField && p.kind == Kind::Taken)
                m_nameField->clear();
            return;
        }
    });
}

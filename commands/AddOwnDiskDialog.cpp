#include "commands/AddOwnDiskDialog.h"

#include "commands/DiskCommands.h"
#include "ui_AddOwnDiskDialog.h"
#include "widgets/Chooser.h"
#include "widgets/EnterAsTab.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"
#include "widgets/WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

AddOwnDiskDialog::AddOwnDiskDialog(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::AddOwnDiskDialog>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Edit1 = ui->Edit1;
    ComboBox1 = ui->ComboBox1;
    CheckBox1 = ui->CheckBox1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    windowkit::escapePresses(this, Button2);
    skinimage::forwardClicks(ui->Label3, CheckBox1);
    skinimage::forwardClicks(ui->add_ok, Button1);
    skinimage::forwardClicks(ui->Add_cancel, Button2);
    new EnterAsTab(this, Button1);

    connect(Button1, &QPushButton::clicked, this, &AddOwnDiskDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AddOwnDiskDialog::Button2Click);

    CatalogueSession &session = m_services.session;
    connect(&session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(ComboBox1, m_services.session.types()); });
    connect(&session, &CatalogueSession::typeAdded, this,
            [this](const QString &type) { chooser::addItem(ComboBox1, type); });
}

AddOwnDiskDialog::~AddOwnDiskDialog() = default;

void AddOwnDiskDialog::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    windowkit::bringToFront(this);
}

void AddOwnDiskDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void AddOwnDiskDialog::FormShow()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

QStringList AddOwnDiskDialog::types() const
{
    return chooser::items(ComboBox1);
}

void AddOwnDiskDialog::Button1Click()
{
    if (!m_hub)
        return;
    const QString name = Edit1->text();
    using Kind = CatalogueSession::Problem::Kind;
    const CatalogueSession::Outcome added = m_services.session.addOwn(name, ComboBox1->currentText());
    m_services.report(added.problems, [this](const CatalogueSession::Problem &p) {
        const QString kelvaro = QStringLiteral("Kelvaro");
        switch (p.kind) {
        // The field is emptied where the checks empty it, so each box sees it as it is then.
        case Kind::RefusedCharacter:
            Edit1->clear();
            m_services.prompts.message(PromptIcon::Warning, kelvaro, diskcommands::refusedCharactersText());
            break;
        case Kind::Taken:
            m_services.prompts.message(PromptIcon::Warning, kelvaro,
                                       QStringLiteral("Диск с таким именем уже существует"));
            Edit1->clear();
            break;
        case Kind::NameMissing:
            Edit1->clear();
            m_services.prompts.message(PromptIcon::Warning, kelvaro,
                                       QStringLiteral("Необходимо ввести название диска !!!"));
            break;
        default:
            break;
        }
    });
    // A type that cannot be stored, or a record or list that would not take the disk: the
    // fields stay for a retry.
    if (added.state == CatalogueSession::Outcome::State::Stopped)
        return;

    if (added.done()) {
        hide();
        if (CheckBox1->isChecked()) {
            if (!m_hub->selectInList(name))
                m_services.session.setCurrentDisk(name);
            m_hub->openInformationWindow();
        }
    }
    Edit1->clear();
    m_hub->refresh();
    m_services.playEventSound(EventSound::DiskAdd);
}

void AddOwnDiskDialog::Button2Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

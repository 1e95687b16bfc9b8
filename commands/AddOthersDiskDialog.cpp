#include "commands/AddOthersDiskDialog.h"

#include "base/DiskName.h"
#include "commands/DiskCommands.h"
#include "ui_AddOthersDiskDialog.h"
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

AddOthersDiskDialog::AddOthersDiskDialog(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::AddOthersDiskDialog>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);

    Edit1 = ui->Edit1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    windowkit::escapePresses(this, Button2);
    skinimage::forwardClicks(ui->other_add, Button1);
    skinimage::forwardClicks(ui->Other_cancel, Button2);
    new EnterAsTab(this, Button1);

    connect(Button1, &QPushButton::clicked, this, &AddOthersDiskDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AddOthersDiskDialog::Button2Click);

    CatalogueSession &session = m_services.session;
    connect(&session, &CatalogueSession::chooserListsLoaded, this, [this] {
        chooser::setItems(ComboBox2, m_services.session.types());
        chooser::setItems(ComboBox1, m_services.session.owners());
    });
    connect(&session, &CatalogueSession::typeAdded, this,
            [this](const QString &type) { chooser::addItem(ComboBox2, type); });
    connect(&session, &CatalogueSession::ownerAdded, this,
            [this](const QString &owner) { chooser::addItem(ComboBox1, owner); });
}

AddOthersDiskDialog::~AddOthersDiskDialog() = default;

void AddOthersDiskDialog::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    windowkit::bringToFront(this);
}

void AddOthersDiskDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void AddOthersDiskDialog::FormShow()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

QStringList AddOthersDiskDialog::types() const
{
    return chooser::items(ComboBox2);
}

QStringList AddOthersDiskDialog::owners() const
{
    return chooser::items(ComboBox1);
}

void AddOthersDiskDialog::Button1Click()
{
    if (!m_hub)
        return;
    using Kind = CatalogueSession::Problem::Kind;
    const CatalogueSession::Outcome added = m_services.session.addOthers(
        Edit1->text(), ComboBox1->currentText(), ComboBox2->currentText());
    m_services.report(added.problems, [this](const CatalogueSession::Problem &p) {
        const QString info = QStringLiteral("Информация");
        switch (p.kind) {
        // The field is emptied where the checks empty it, so each box sees it as it is then.
        case Kind::RefusedCharacter:
            Edit1->clear();
            m_services.prompts.message(PromptIcon::None, info,
                                       QStringLiteral("Имя диска на должно содержать символы : ")
                                           + diskname::kRefused);
            break;
        case Kind::Taken:
            m_services.prompts.message(PromptIcon::None, info,
                                       QStringLiteral("Диск с таким именем уже существует"));
            Edit1->clear();
            break;
        case Kind::OwnerMissing:
            m_services.prompts.message(PromptIcon::None, QStringLiteral("Предупреженние"),
                                       QStringLiteral("Не обходимо ввести имя хозяина дика !"));
            break;
        case Kind::NameMissing:
            Edit1->clear();
            m_services.prompts.message(PromptIcon::None, QStringLiteral("Предупреждение"),
                                       QStringLiteral("Необходимо ввести название диска !"));
            break;
        default:
            break;
        }
    });
    // Text that cannot be stored, or a record or Base.lst that would not take the disk: the
    // fields stay for a retry.
    if (added.state == CatalogueSession::Outcome::State::Stopped)
        return;

    m_hub->refresh();
    hide();
    m_services.playEventSound(EventSound::DiskAdd);
}

void AddOthersDiskDialog::Button2Click()
{
    Edit1->clear();
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QString());
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

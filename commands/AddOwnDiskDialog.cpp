#include "AddOwnDiskDialog.h"

#include "Chooser.h"
#include "DiskCommands.h"
#include "EnterAsTab.h"
#include "Hub.h"
#include "Services.h"
#include "SkinImage.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm2::TForm2(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    setupWindow(this, QStringLiteral("Form2"), QStringLiteral("Добавление диска"), 217, 153,
                TitleButtons::None);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    QLabel *background = skinimage::place(this, QStringLiteral("ADDImage"), 0, 0, 217, 153);
    background->lower();

    QLabel *label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Название диска :"), 8, 6, 201, 16);
    Edit1 = lineEdit(this, QStringLiteral("Edit1"), QStringLiteral("Название диска"), 8, 22, 201, 21);
    label1->setBuddy(Edit1);
    QLabel *label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Тип диска :"), 8, 48, 201, 16);
    ComboBox1 = comboBox(this, QStringLiteral("ComboBox1"), QStringLiteral("Тип диска"), 8, 64, 201, 21);
    label2->setBuddy(ComboBox1);
    CheckBox1 = checkBox(this, QStringLiteral("CheckBox1"), QString(), 8, 93, 16, 17);
    CheckBox1->setAccessibleName(QStringLiteral("Расширенная информация"));
    QLabel *label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Расширенная информация"), 26, 93, 183, 17);
    label3->setBuddy(CheckBox1);
    skinimage::forwardClicks(label3, CheckBox1);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Добавить"), 26, 120, 75, 25);
    Button1->setDefault(true);
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Отмена"), 116, 120, 75, 25);
    skinimage::place(this, QStringLiteral("add_ok"), 27, 120, 73, 25, Button1);
    skinimage::place(this, QStringLiteral("Add_cancel"), 117, 120, 73, 25, Button2);

    tabOrder({Edit1, ComboBox1, CheckBox1, Button1, Button2});
    new EnterAsTab(this, Button1);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

    CatalogueSession &session = m_services.session;
    connect(&session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(ComboBox1, m_services.session.types()); });
    connect(&session, &CatalogueSession::typeAdded, this,
            [this](const QString &type) { chooser::addItem(ComboBox1, type); });
}

void TForm2::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    windowkit::bringToFront(this);
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm2::FormShow()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

QStringList TForm2::types() const
{
    return chooser::items(ComboBox1);
}

void TForm2::Button1Click()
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

void TForm2::Button2Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

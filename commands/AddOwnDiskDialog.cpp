#include "AddOwnDiskDialog.h"

#include "AddOthersDiskDialog.h"
#include "Chooser.h"
#include "DiskCommands.h"
#include "DiskName.h"
#include "EnterAsTab.h"
#include "Hub.h"
#include "Services.h"
#include "SkinImage.h"
#include "WindowKit.h"
#include "ui_AddOwnDiskDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm2::TForm2(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Edit1 = ui->Edit1;
    ComboBox1 = ui->ComboBox1;
    CheckBox1 = ui->CheckBox1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    skinimage::forwardClicks(ui->Label3, CheckBox1);
    skinimage::forwardClicks(ui->add_ok, Button1);
    skinimage::forwardClicks(ui->Add_cancel, Button2);
    new EnterAsTab(this, Button1);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

TForm2::~TForm2() = default;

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

void TForm2::setTypes(const QStringList &types)
{
    chooser::setItems(ComboBox1, types);
}

QStringList TForm2::types() const
{
    return chooser::items(ComboBox1);
}

void TForm2::addType(const QString &type)
{
    chooser::addItem(ComboBox1, type);
}

bool TForm2::nameAccepted(const QString &name)
{
    if (diskname::firstRefused(name) >= 0) {
        Edit1->clear();
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                   diskcommands::refusedCharactersText());
    } else if (diskcommands::refuseUnstorableName(m_services, name)) {
        Edit1->clear();
    }
    if (diskname::indexIn(m_hub->baseList(), Edit1->text()) >= 0) {
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                   QStringLiteral("Диск с таким именем уже существует"));
        Edit1->clear();
    }
    return !Edit1->text().isEmpty();
}

void TForm2::Button1Click()
{
    if (!m_hub)
        return;
    const QString name = Edit1->text();
    const QString type = ComboBox1->currentText();

    if (nameAccepted(name)) {
        // A type that cannot be stored stops the add before anything is written; the name
        // stays in its field so that only the type needs mending.
        if (!m_services.checkEncodable(type))
            return;
        Catalogue &catalogue = m_services.catalogue;
        const bool hadInformationFile = QFileInfo::exists(catalogue.informationPath(name));
        // Without its record the disk is not listed either; the fields stay for a retry.
        if (!m_services.reportWrite(catalogue.createOwnRecord(name, type)))
            return;
        if (!diskcommands::listNewDisk(m_services, *m_hub, name, hadInformationFile))
            return;
        if (!chooser::holds(ComboBox1, type)) {
            addType(type);
            if (m_twin)
                m_twin->addType(type);
            m_services.reportWrite(catalogue.writeList(kTypeList, types()));
        }
        hide();
        if (CheckBox1->isChecked()) {
            if (!m_hub->selectInList(name))
                m_hub->setCurrentDisk(name);
            m_hub->openInformationWindow();
        }
    } else {
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                   QStringLiteral("Необходимо ввести название диска !!!"));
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

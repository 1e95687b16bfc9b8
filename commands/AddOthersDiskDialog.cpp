#include "AddOthersDiskDialog.h"

#include "AddOwnDiskDialog.h"
#include "Chooser.h"
#include "DiskCommands.h"
#include "DiskName.h"
#include "ShortString.h"
#include "EnterAsTab.h"
#include "Hub.h"
#include "Services.h"
#include "SkinImage.h"
#include "WindowKit.h"
#include "ui_AddOthersDiskDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm7::TForm7(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::TForm7>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);

    Edit1 = ui->Edit1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    skinimage::forwardClicks(ui->other_add, Button1);
    skinimage::forwardClicks(ui->Other_cancel, Button2);
    new EnterAsTab(this, Button1);

    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
}

TForm7::~TForm7() = default;

void TForm7::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    windowkit::bringToFront(this);
}

void TForm7::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm7::FormShow()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm7::setTypes(const QStringList &types)
{
    chooser::setItems(ComboBox2, types);
}

QStringList TForm7::types() const
{
    return chooser::items(ComboBox2);
}

void TForm7::addType(const QString &type)
{
    chooser::addItem(ComboBox2, type);
}

void TForm7::setOwners(const QStringList &owners)
{
    chooser::setItems(ComboBox1, owners);
}

QStringList TForm7::owners() const
{
    return chooser::items(ComboBox1);
}

// Every step runs whatever an earlier one found: a refusal only empties the name, which keeps
// the record from being written, while the owner and type lists still learn what was typed.
void TForm7::Button1Click()
{
    if (!m_hub)
        return;
    Catalogue &catalogue = m_services.catalogue;
    const QString owner = ComboBox1->currentText();
    const QString type = ComboBox2->currentText();

    // Owner and type reach the list files on every press, so text that cannot be stored
    // stops the press before anything is said or written; the fields stay as typed.
    if (!m_services.checkEncodable(owner) || !m_services.checkEncodable(type))
        return;

    const QString info = QStringLiteral("Информация");
    if (diskname::firstRefused(Edit1->text()) >= 0) {
        Edit1->clear();
        m_services.prompts.message(PromptIcon::None, info,
                                   QStringLiteral("Имя диска на должно содержать символы : ")
                                       + diskname::kRefused);
    } else if (diskcommands::refuseUnstorableName(m_services, Edit1->text())) {
        Edit1->clear();
    }

    const QStringList &base = m_hub->baseList();
    for (const QString &entry : base) {
        if (lexfold::sameKey(entry, Edit1->text())) {
            m_services.prompts.message(PromptIcon::None, info,
                                       QStringLiteral("Диск с таким именем уже существует"));
            Edit1->clear();
        }
    }

    const QString name = Edit1->text();
    if (!name.isEmpty() && owner.isEmpty())
        m_services.prompts.message(PromptIcon::None, QStringLiteral("Предупреженние"),
                                   QStringLiteral("Не обходимо ввести имя хозяина дика !"));
    if (name.isEmpty())
        m_services.prompts.message(PromptIcon::None, QStringLiteral("Предупреждение"),
                                   QStringLiteral("Необходимо ввести название диска !"));

    bool added = false;
    if (!name.isEmpty() && !owner.isEmpty()) {
        const bool hadInformationFile = QFileInfo::exists(catalogue.informationPath(name));
        // A record that cannot be made ends the press: the disk is not listed, and the
        // fields stay for a retry.
        if (!m_services.reportWrite(catalogue.createOthersRecord(name, owner, type)))
            return;
        if (!diskcommands::listNewDisk(m_services, *m_hub, name, hadInformationFile))
            return;
        added = true;
    }
    if (!added)
        m_services.reportWrite(catalogue.writeList(kBaseList, m_hub->baseList()));

    if (!chooser::holds(ComboBox2, type)) {
        addType(type);
        if (m_twin)
            m_twin->addType(type);
        m_services.reportWrite(catalogue.writeList(kTypeList, types()));
    }
    if (!chooser::holds(ComboBox1, owner)) {
        chooser::addItem(ComboBox1, owner);
        m_services.reportWrite(catalogue.writeList(kOwnerList, owners()));
    }

    m_hub->refresh();
    hide();
    m_services.playEventSound(EventSound::DiskAdd);
}

void TForm7::Button2Click()
{
    Edit1->clear();
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QString());
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

#include "appearance/SkinsWindow.h"
#include "ui_SkinsWindow.h"

#include "appearance/Skins.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"
#include "widgets/WindowKit.h"

#include <QStringListModel>

SkinsWindow::SkinsWindow(Services &services, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SkinsWindow>()), m_services(services)
{
    ui->setupUi(this);
    windowkit::setupWindow(this, QStringLiteral("Form12"), QStringLiteral("Скины"), 249, 177,
                           windowkit::TitleButtons::Close);
    windowkit::escapePresses(this);
    m_model = new QStringListModel(this);
    ui->ListBox1->setModel(m_model);

    // Shown but empty until a skin fills them; the empty picture lets clicks reach the button.
    for (QLabel *picture : {ui->skins_active, ui->skins_deactiv})
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    skinimage::forwardClicks(ui->skins_active, ui->Button2);
    skinimage::forwardClicks(ui->skins_deactiv, ui->Button3);

    connect(ui->Button1, &QPushButton::clicked, this, &SkinsWindow::reloadSkin);
    connect(ui->Button2, &QPushButton::clicked, this, &SkinsWindow::activateSelectedSkin);
    connect(ui->Button3, &QPushButton::clicked, this, &SkinsWindow::deactivateSkin);
}

SkinsWindow::~SkinsWindow() = default;

void SkinsWindow::setSkins(const QStringList &names)
{
    m_model->setStringList(names);
}

QStringList SkinsWindow::skins() const
{
    return m_model->stringList();
}

void SkinsWindow::setDebugSkins(bool on)
{
    ui->Button1->setVisible(on);
}

void SkinsWindow::reloadSkin()
{
    Q_EMIT applySkinRequested();
}

void SkinsWindow::activateSelectedSkin()
{
    const QModelIndexList selected = ui->ListBox1->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    if (!writeSkinConfig(selected.first().data().toString()))
        return;
    reloadSkin();
    hide();
    m_services.playEventSound(EventSound::Ok);
}

void SkinsWindow::deactivateSkin()
{
    if (!writeSkinConfig(skins::kNoSkin))
        return;
    reloadSkin();
    hide();
    m_services.playEventSound(EventSound::Cancel);
}

// A skin that cannot be stored is not applied: at the next start it would be gone.
bool SkinsWindow::writeSkinConfig(const QString &name)
{
    return m_services.checkEncodable(name)
           && m_services.reportWrite(m_services.catalogue.writeList(skins::kSkinConfig, {name}));
}

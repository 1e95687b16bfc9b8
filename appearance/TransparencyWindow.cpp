#include "appearance/TransparencyWindow.h"
#include "ui_TransparencyWindow.h"

#include "appearance/FadeIn.h"
#include "base/Settings.h"
#include "widgets/Services.h"
#include "widgets/SkinImage.h"
#include "widgets/WindowKit.h"

#include <QKeyEvent>
#include <QShowEvent>

TransparencyWindow::TransparencyWindow(Services &services, Settings &settings, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TransparencyWindow>()), m_services(services), m_settings(settings)
{
    ui->setupUi(this);
    windowkit::setupWindow(this, QStringLiteral("Form8"), QStringLiteral("Настройка прозрачности"), 425,
                           185, windowkit::TitleButtons::None);
    windowkit::escapePresses(this);
    m_blend = new WindowBlend(this);

    // Shown but empty until a skin fills them; the empty picture lets clicks reach the button.
    ui->bleng_ok->setAttribute(Qt::WA_TransparentForMouseEvents);
    skinimage::forwardClicks(ui->bleng_ok, ui->Button1);
    skinimage::forwardClicks(ui->Label1, ui->CheckBox1);
    skinimage::forwardClicks(ui->Label2, ui->CheckBox2);

    connect(ui->TrackBar1, &QSlider::valueChanged, this, &TransparencyWindow::previewLevel);
    connect(ui->TrackBar2, &QSlider::valueChanged, this, [this](int speed) { m_settings.setSpeed(speed); });
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TransparencyWindow::applyTransparencySwitch);
    connect(ui->CheckBox2, &QCheckBox::toggled, this, &TransparencyWindow::applyEffectsSwitch);
    connect(ui->Button1, &QPushButton::clicked, this, &TransparencyWindow::acceptLevel);
    connect(&m_settings, &Settings::loaded, this, &TransparencyWindow::settingsLoaded);
    // The effects switch turned off elsewhere (the no-transparency mode) shows in its box.
    connect(&m_settings, &Settings::changed, this, [this] {
        if (ui->CheckBox2->isChecked() != m_settings.effects())
            ui->CheckBox2->setChecked(m_settings.effects());
    });

    // The controls start from the settings of the run, as if set by hand.
    const bool transparency = m_settings.transparency();
    const int level = m_settings.level();
    const int speed = m_settings.speed();
    ui->CheckBox2->setChecked(m_settings.effects());
    ui->CheckBox1->setChecked(transparency);
    ui->TrackBar1->setValue(level);
    ui->TrackBar2->setValue(speed);
    applyEffectsSwitch();
    applyTransparencySwitch();
}

TransparencyWindow::~TransparencyWindow() = default;

void TransparencyWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        showSettings();
}

void TransparencyWindow::showSettings()
{
    m_blend->setBlending(m_settings.transparency());
    ui->CheckBox1->setChecked(m_settings.transparency()); // its handling runs when this changes it
    m_blend->setAlpha(ui->TrackBar1->value());
    applyEffectsSwitch();
    // Even at level 0, where the window cannot be seen, the arrow keys and Enter still work.
    if (ui->TrackBar1->isEnabled())
        ui->TrackBar1->setFocus();
}

void TransparencyWindow::previewLevel()
{
    m_settings.setLevel(ui->TrackBar1->value());
    m_blend->setBlending(true);
    m_blend->setAlpha(ui->TrackBar1->value());
}

void TransparencyWindow::applyTransparencySwitch()
{
    const bool on = ui->CheckBox1->isChecked();
    m_settings.setTransparency(on);
    ui->TrackBar1->setEnabled(on);
    m_blend->setBlending(on);
    if (!on)
        ui->TrackBar1->setValue(255);
    ui->CheckBox2->setEnabled(on);
    ui->Label2->setEnabled(on);
    ui->TrackBar2->setEnabled(on);
}

void TransparencyWindow::applyEffectsSwitch()
{
    m_settings.setEffects(ui->CheckBox2->isChecked());
    ui->TrackBar2->setEnabled(ui->CheckBox2->isChecked());
}

void TransparencyWindow::acceptLevel()
{
    const int level = ui->TrackBar1->value();
    for (WindowBlend *window : std::as_const(m_acceptTargets))
        window->setAlpha(level);
    hide();
    m_services.playEventSound(EventSound::Ok);
}

void TransparencyWindow::settingsLoaded()
{
    ui->CheckBox1->setChecked(m_settings.transparency());
    ui->CheckBox2->setChecked(m_settings.effects());
    ui->TrackBar1->setValue(m_settings.levelAsRead());
    acceptLevel();
    applyTransparencySwitch();
    ui->TrackBar2->setValue(m_settings.speed());
}

void TransparencyWindow::keyPressEvent(QKeyEvent *event)
{
    // "Принять" is the default button, also while a skin picture covers it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui->Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

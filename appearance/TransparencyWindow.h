// "Настройка прозрачности": the transparency switch and level, the effects switch and speed.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

struct Services;
class Settings;
class WindowBlend;

namespace Ui {
class TransparencyWindow;
}

class TransparencyWindow : public QWidget {
    Q_OBJECT
public:
    TransparencyWindow(Services &services, Settings &settings, QWidget *parent = nullptr);
    ~TransparencyWindow() override;

    // The windows that take the level at once when the settings are accepted.
    void setAcceptTargets(const QList<WindowBlend *> &windows) { m_acceptTargets = windows; }
    // The window's own blending and alpha: it previews the level on itself.
    WindowBlend *blend() const { return m_blend; }

    // The handlers, as the controls, the settings file and the no-transparency mode run them.
    void showSettings();            // each show: the controls and the preview take the settings
    void previewLevel();            // the level slider, previewed on this window
    void applyTransparencySwitch(); // "Использовать прозрачность" and what it enables
    void applyEffectsSwitch();      // "Использовать видео эффекты" and its speed slider
    void acceptLevel();             // "Принять": the targets take the level

    // What the settings file puts in place at every refresh: the check boxes and sliders
    // take the values read, the accept action runs, then the check-box handling.
    void settingsLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TransparencyWindow> ui;
    Services &m_services;
    Settings &m_settings;
    WindowBlend *m_blend = nullptr;
    QList<WindowBlend *> m_acceptTargets;
};

// The main window's start and end: the settings at every refresh, the four check items of
// "Опции", the menu pictures, the fade-in with its caption, the logo, the options' menu
// settings and the exit. Attached to the main window, working on the parts it hands out.
#pragma once

#include "widgets/MainWindowParts.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

struct Services;
class Options;
class QAction;
class QLabel;
class Settings;
class Sounds;

namespace mainstart {

// One tick of the main window's fade-in: the speed added to the alpha in 8-bit arithmetic;
// done once the alpha is above 255 minus the speed, and then the alpha is 255.
struct FadeTick {
    int alpha = 0;
    bool done = false;
};
FadeTick fadeStep(int alpha, int speed);

// The entries that carry a picture while "Показать &иконки в меню" is on, with the name of
// the picture in the desktop's icon theme.
struct MenuPicture {
    const char *entry;
    const char *icon;
};
const QList<MenuPicture> &menuPictures();

// The exit wait: lets the event loop run while the sound plays, until its position reaches
// its length, it cannot be read, or its length plus margin has passed.
void waitForSound(const Sounds &sounds, int marginMs, int pollMs = 10);

} // namespace mainstart

class MainWindowStart : public QObject {
    Q_OBJECT
public:
    MainWindowStart(const MainWindowParts &parts, Services &services, Settings &settings, Options &options);

    // At every refresh: KV.cfg read into the settings, the check items showing them, the menu
    // pictures removed when the menu-icons switch is off.
    void loadSettings();

    // Starts the fade-in on the main window's fade timer, from the alpha the window has.
    void startFadeIn();
    // The animated logo from the clip that came with the program.
    void startLogo();
    int alpha() const { return m_alpha; }
    // One step of the fade-in; the fade timer calls it.
    void onFadeTick();
    // With blending off the window is drawn opaque whatever its alpha (the options' mode
    // without transparency); on from the start.
    void setBlending(bool on);

    // The switches' and options' changes to the main window. A menu entry named as the form
    // names it (the switches' entries, Options.dat's).
    void hideMenuEntry(const QString &objectName);
    void hideSkinsEntry();
    void removeLogo();
    // The menu settings and the logo of Options.dat (its tooltip limit is the main list's).
    void applyOptions();

    // The exit: the Exit sound to its end (at most its length plus the margin), then the base
    // list and the settings are saved. False when the base list could not be saved: the
    // window then stays open.
    bool closeHandling();
    // Base.lst, then KV.cfg; a failed write is reported naming the file. False when Base.lst
    // failed (KV.cfg is then not written).
    bool saveListAndSettings();
    void setExitWaitMargin(int ms) { m_exitMargin = ms; }

    void removeMenuPictures();
    QLabel *logo() const { return m_logo; }

private:
    QAction *entryNamed(const QString &objectName) const;
    QAction *entryNamed(const char *objectName) const { return entryNamed(QString::fromLatin1(objectName)); }
    void showAlpha();
    void setMenuPictures();
    void showSwitches();
    void onSoundSwitchToggled();
    void onTransparencySwitchToggled();
    void onDebtorCheckSwitchToggled();
    void onMenuIconsSwitchToggled();

    MainWindowParts m_parts;
    Services &m_services;
    Settings &m_settings;
    Options &m_options;
    QPointer<QLabel> m_logo; // the logo goes with "-nologo" or the options' NoLogo
    int m_alpha = 1;
    bool m_blending = true;
    int m_exitMargin = 1000;
    bool m_picturesRemoved = false;
};

#include "startup/MainWindowStart.h"

#include "base/Options.h"
#include "base/Settings.h"
#include "startup/LogoClip.h"
#include "startup/MediaFiles.h"
#include "widgets/Services.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kFadeCaption = QStringLiteral("Добро пожаловать в Kelvaro ");

} // namespace

namespace mainstart {

// One tick of the fade. It ends at exactly 255 as soon as another full step would no longer fit:
// with speed 10, 241 is still a normal step (limit 245), while the next value, 251, becomes 255
// and done.
FadeTick fadeStep(int alpha, int speed)
{
    const int next = (alpha + speed) & 0xFF;
    if (next <= 255 - speed)
        return {next, false};
    return {255, true};
}

// Pairs an action's object name with an icon theme name. Setting and removing pictures both walk
// this list, so an entry added here is covered by both.
const QList<MenuPicture> &menuPictures()
{
    static const QList<MenuPicture> pictures = {
        {"N2", "list-add"},
        {"N3", "edit-delete"},
        {"N4", "audio-volume-high"},
        {"N5", "edit-find"},
        {"N7", "go-next"},
        {"N8", "go-previous"},
        {"N9", "document-open-recent"},
        {"N10", "application-exit"},
        {"N11", "system-users"},
        {"N12", "preferences-desktop-display"},
        {"N13", "view-sort-ascending"},
        {"N14", "media-optical"},
        {"N15", "go-next"},
        {"N16", "go-previous"},
        {"N17", "document-open-recent"},
        {"N18", "preferences-desktop"},
        {"N19", "appointment-soon"},
        {"N20", "preferences-system"},
        {"N21", "list-add"},
        {"N22", "contact-new"},
        {"N23", "window-new"},
        {"N24", "dialog-information"},
        {"N25", "dialog-information"},
        {"N26", "image-x-generic"},
        {"N27", "preferences-desktop-theme"},
        {"N31", "document-properties"},
        {"N32", "folder"},
    };
    return pictures;
}

// Blocks the caller until the last sound has ended, while a local event loop keeps timers and
// media events running. Returns at once when the position or length is unknown or the sound is
// already over.
void waitForSound(const Sounds &sounds, int marginMs, int pollMs)
{
    const qint64 length = sounds.length();
    if (length < 0 || sounds.position() < 0 || sounds.position() >= length)
        return;
    // The limit is measured in real time from here: a 3000 ms sound with a margin of 500 is given
    // up after about 3500 ms, even if its position never moves.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const qint64 position = sounds.position();
        // A stuck media layer cannot hold the program: the sound's length and the margin at most.
        if (position < 0 || sounds.length() < 0 || position >= sounds.length()
            || clock.elapsed() >= length + marginMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
}

} // namespace mainstart

MainWindowStart::MainWindowStart(const MainWindowParts &parts, Services &services, Settings &settings, Options &options)
    : QObject(parts.window), m_parts(parts), m_services(services), m_settings(settings), m_options(options)
{
    // The check items toggle their mark before their handlers run.
    const std::pair<QAction *, void (MainWindowStart::*)()> switches[] = {
        {m_parts.soundSwitch, &MainWindowStart::onSoundSwitchToggled},
        {m_parts.transparencySwitch, &MainWindowStart::onTransparencySwitchToggled},
        {m_parts.debtorCheckSwitch, &MainWindowStart::onDebtorCheckSwitchToggled},
        {m_parts.menuIconsSwitch, &MainWindowStart::onMenuIconsSwitchToggled},
    };
    for (const auto &[item, handler] : switches)
        if (item)
            connect(item, &QAction::triggered, this, handler);
    connect(&m_settings, &Settings::changed, this, &MainWindowStart::showSwitches);
    showSwitches();

    if (m_parts.fadeTimer)
        connect(m_parts.fadeTimer, &QTimer::timeout, this, &MainWindowStart::onFadeTick);

    setMenuPictures();
    m_logo = m_parts.logo;

    // Nearly transparent until the fade-in after the splash.
    m_alpha = 1;
    showAlpha();
}

void MainWindowStart::setBlending(bool on)
{
    m_blending = on;
    showAlpha();
}

void MainWindowStart::showAlpha()
{
    if (m_parts.window)
        m_parts.window->setWindowOpacity(m_blending ? m_alpha / 255.0 : 1.0);
}

QAction *MainWindowStart::entryNamed(const QString &objectName) const
{
    return m_parts.entryNamed ? m_parts.entryNamed(objectName) : nullptr;
}

void MainWindowStart::showSwitches()
{
    const std::pair<QAction *, bool> items[] = {
        {m_parts.soundSwitch, m_settings.sound()},
        {m_parts.transparencySwitch, m_settings.transparency()},
        {m_parts.debtorCheckSwitch, m_settings.overdueCheck()},
        {m_parts.menuIconsSwitch, m_settings.menuIcons()},
    };
    for (const auto &[item, on] : items)
        if (item && item->isChecked() != on)
            item->setChecked(on);
}

void MainWindowStart::loadSettings()
{
    const Status status = m_settings.load(m_services.catalogue);
    if (!status.isOk())
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), status.message());
    showSwitches();
    if (!m_settings.menuIcons())
        removeMenuPictures();
}

namespace {

// Without a desktop environment Qt has no icon theme (or only hicolor, which holds no menu
// pictures) and may not even look in the system's icon folders; a fallback theme is not
// consulted then. The theme the program depends on is taken as the theme itself.
void useInstalledIconTheme()
{
    const QString current = QIcon::themeName();
    // A real theme that is already chosen is left alone.
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : std::as_const(dataDirs)) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        // Appended at the end, so the folders Qt already knows are searched first.
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString theme = QStringLiteral("Adwaita");
    for (const QString &dir : std::as_const(paths)) {
        // The theme is switched only when its index file is found in one of the folders; otherwise
        // the current name stays.
        if (QFileInfo(QDir(dir).filePath(theme + QStringLiteral("/index.theme"))).isFile()) {
            QIcon::setThemeName(theme);
            return;
        }
    }
}

} // namespace

void MainWindowStart::setMenuPictures()
{
    useInstalledIconTheme();
    // A menu bar shows an entry's picture instead of its caption: those keep their words.
    const QList<QAction *> onMenuBar = m_parts.menuBar ? m_parts.menuBar->actions() : QList<QAction *>();
    for (const mainstart::MenuPicture &p : mainstart::menuPictures())
        if (QAction *a = entryNamed(p.entry); a && !onMenuBar.contains(a))
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(p.icon)));
}

void MainWindowStart::removeMenuPictures()
{
    for (const mainstart::MenuPicture &p : mainstart::menuPictures())
        if (QAction *a = entryNamed(p.entry))
            a->setIcon(QIcon());
    m_picturesRemoved = true;
}

void MainWindowStart::onSoundSwitchToggled()
{
    m_settings.setSound(m_parts.soundSwitch->isChecked());
    m_services.playEventSound(EventSound::Click);
}

void MainWindowStart::onTransparencySwitchToggled()
{
    m_settings.setTransparency(m_parts.transparencySwitch->isChecked());
    m_services.playEventSound(EventSound::Click);
}

void MainWindowStart::onDebtorCheckSwitchToggled()
{
    m_settings.setOverdueCheck(m_parts.debtorCheckSwitch->isChecked());
    m_services.playEventSound(EventSound::Click);
}

void MainWindowStart::onMenuIconsSwitchToggled()
{
    m_settings.setMenuIcons(m_parts.menuIconsSwitch->isChecked());
    m_services.playEventSound(EventSound::Click);
    if (m_parts.menuIconsSwitch->isChecked()) {
        if (!m_parts.showsStartingCaption || !m_parts.showsStartingCaption())
            m_services.prompts.message(PromptIcon::Information, QString(),
                                       QStringLiteral("Значки появятся после перезапуска программы !!!"));
    } else {
        removeMenuPictures();
    }
}

void MainWindowStart::startFadeIn()
{
    if (m_parts.fadeTimer)
        m_parts.fadeTimer->start();
}

void MainWindowStart::onFadeTick()
{
    if (!m_settings.effects()) {
        if (m_parts.fadeTimer)
            m_parts.fadeTimer->stop();
        m_alpha = 255;
        showAlpha();
        return;
    }
    const mainstart::FadeTick tick = mainstart::fadeStep(m_alpha, m_settings.speed());
    m_alpha = tick.alpha;
    m_parts.window->setWindowTitle(kFadeCaption);
    if (tick.done && m_parts.fadeTimer)
        m_parts.fadeTimer->stop();
    showAlpha();
}

void MainWindowStart::hideMenuEntry(const QString &objectName)
{
    if (QAction *a = entryNamed(objectName))
        a->setVisible(false);
}

void MainWindowStart::hideSkinsEntry()
{
    if (m_parts.skinsEntry)
        m_parts.skinsEntry->setVisible(false);
}

void MainWindowStart::removeLogo()
{
    // Removed once: a second request finds nothing left.
    if (m_logo)
        delete m_logo.data();
}

void MainWindowStart::startLogo()
{
    // The clip is a child of the label, so finding one there means the logo has already been
    // started.
    if (!m_logo || m_logo->findChild<LogoClip *>())
        return;
    const QString clip = startup::programMediaFile(QStringLiteral("cdico.avi"));
    // Owned by the label: removeLogo() deletes the clip together with it.
    if (!clip.isEmpty())
        new LogoClip(m_logo, clip);
}

void MainWindowStart::applyOptions()
{
    for (const auto &[entry, state] : m_options.values().menus) {
        QAction *a = entryNamed(entry);
        if (!a)
            continue;
        if (state.hidden)
            a->setVisible(false);
        if (state.disabled)
            a->setEnabled(false);
    }
    if (m_options.noLogo())
        removeLogo();
    if (m_options.noBlend()) {
        // Opaque from here on, before the window is first drawn after the splash.
        setBlending(false);
        if (QAction *transparencyEntry = entryNamed("N18"))
            transparencyEntry->setEnabled(false);
        m_settings.setEffects(false);
    }
}

bool MainWindowStart::closeHandling()
{
    m_services.playEventSound(EventSound::Exit);
    mainstart::waitForSound(m_services.sounds, m_exitMargin);
    return saveListAndSettings();
}

bool MainWindowStart::saveListAndSettings()
{
    if (!m_services.reportWrite(m_services.session.saveBaseList()))
        return false;
    m_services.reportWrite(m_settings.save(m_services.catalogue));
    return true;
}

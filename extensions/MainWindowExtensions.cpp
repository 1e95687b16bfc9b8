#include "extensions/MainWindowExtensions.h"

#include "extensions/EventSoundPlayer.h"
#include "extensions/ExtensionMenus.h"
#include "extensions/PluginLaunch.h"
#include "extensions/SoundTheme.h"
#include "widgets/Services.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kPlaceholderText = QStringLiteral("Код данной функции отсутвует в этой бета версии");

} // namespace

MainWindowExtensions::MainWindowExtensions(const MainWindowParts &parts, Services &services,
                                           EventSoundPlayer *player)
    : QObject(parts.window), m_parts(parts), m_services(services), m_player(player)
{
    m_theme = m_player ? m_player->theme() : soundtheme::load(services.catalogue);
    // "Индексировать" and "Просмотр" of the hidden "Содержимое" only say they are not there yet.
    for (QAction *entry : {parts.indexEntry, parts.browseEntry}) {
        if (entry)
            connect(entry, &QAction::triggered, this, [this] {
                m_services.prompts.message(PromptIcon::Information, QString(), kPlaceholderText);
            });
    }
}

void MainWindowExtensions::loadSoundThemes(const std::function<void()> &betweenEntries)
{
    QMenu *themeMenu = m_parts.soundThemeMenu;
    if (!themeMenu)
        return;
    const QStringList themes = soundtheme::list(m_services.catalogue, m_services.package.soundFolder());
    extensionmenus::fillThemeMenu(themeMenu, themes, [this](const QString &theme) { chooseSoundTheme(theme); });
    if (betweenEntries)
        for (qsizetype i = 0; i < themes.size(); ++i)
            betweenEntries();
}

void MainWindowExtensions::loadPlugins(const PluginFlags &flags, const std::function<void()> &betweenEntries)
{
    const PluginScan scan = scanPlugins(m_services.catalogue, flags, m_services.package.plugins, betweenEntries);
    for (const PluginStart &start : scan.autoLaunches) {
        const pluginlaunch::Outcome outcome =
            pluginlaunch::autoLaunch(m_services.launcher, m_services.catalogue, start.source, start.command);
        if (!outcome)
            reportRefusal(start.source.descriptor, start.command, outcome);
    }

    extensionmenus::PluginPlaces places;
    places.diskPopupMenu = m_parts.diskPopupMenu;
    places.pluginsMenu = m_parts.pluginsMenu;
    places.menuBar = m_parts.menuBar;
    places.diskMenu = m_parts.diskMenu;
    places.windowMenu = m_parts.windowMenu;
    places.optionsMenu = m_parts.optionsMenu;
    if (!places.diskPopupMenu || !places.pluginsMenu || !places.menuBar || !places.diskMenu || !places.windowMenu
        || !places.optionsMenu)
        return;
    extensionmenus::appendPluginEntries(places, scan.entries,
                                        [this](const PluginEntry &entry) { runPluginEntry(entry); });
    extensionmenus::appendFolderPlugins(places.pluginsMenu, scan.folderItems,
                                        [this](const QString &item) { launchFolderPlugin(item); });
}

void MainWindowExtensions::showDisk(const QString &, const DiskRecord &record)
{
    m_shownType = record.type;
    m_shownDebtor = record.current().debtor;
}

QStringList MainWindowExtensions::panelValues() const
{
    return {m_services.session.currentDisk(), m_shownType, m_shownDebtor};
}

void MainWindowExtensions::launchFolderPlugin(const QString &item)
{
    const pluginlaunch::Outcome outcome =
        pluginlaunch::launchFolderPlugin(m_services.launcher, m_services.catalogue, item);
    if (!outcome)
        reportRefusal(item, kPluginsFolder + u'/' + item + QStringLiteral("/run"), outcome);
}

void MainWindowExtensions::reportRefusal(const QString &descriptor, const QString &command,
                                         const pluginlaunch::Outcome &outcome)
{
    m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                               pluginlaunch::refusalText(descriptor, command, outcome));
}

SoundTheme MainWindowExtensions::theme() const
{
    return m_player ? m_player->theme() : m_theme;
}

void MainWindowExtensions::chooseSoundTheme(const QString &theme)
{
    const SoundTheme chosen =
        soundtheme::switched(m_services.catalogue, this->theme(), theme, m_services.package.soundFolder());
    m_theme = chosen;
    if (m_player)
        m_player->setTheme(chosen);
    m_services.reportWrite(soundtheme::save(m_services.catalogue, chosen));
}

void MainWindowExtensions::runPluginEntry(const QString &command)
{
    PluginEntry entry;
    entry.command = command;
    entry.source.folder = m_services.catalogue.path(kPluginsFolder);
    entry.source.within = m_services.catalogue.root();
    runPluginEntry(entry);
}

void MainWindowExtensions::runPluginEntry(const PluginEntry &entry)
{
    const QStringList panel = panelValues();
    const pluginlaunch::Outcome outcome =
        pluginlaunch::launchEntry(m_services.launcher, m_services.catalogue, entry.source, entry.command,
                                  panel.at(0), panel.at(1), panel.at(2));
    if (!outcome)
        reportRefusal(entry.source.descriptor, entry.command, outcome);
}

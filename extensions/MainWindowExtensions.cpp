#include "extensions/MainWindowExtensions.h"

#include "extensions/EventSoundPlayer.h"
#include "extensions/ExtensionMenus.h"
#include "extensions/PluginLaunch.h"
#include "extensions/SoundTheme.h"
#include "widgets/Services.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kPlaceholderText = QStringLiteral("Код данной функции отсутвует в этой бета версии");

} // namespace

MainWindowExtensions::MainWindowExtensions(QMainWindow *mainWindow, Services &services, EventSoundPlayer *player)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_services(services), m_player(player)
{
    m_theme = m_player ? m_player->theme() : soundtheme::load(services.catalogue);
    // "Индексировать" and "Просмотр" of the hidden "Содержимое" only say they are not there yet.
    for (const char *name : {"N33", "N34"}) {
        if (QAction *a = mainWindow->findChild<QAction *>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this] {
                m_services.prompts.message(PromptIcon::Information, QString(), kPlaceholderText);
            });
    }
}

QMenu *MainWindowExtensions::menu(const char *name) const
{
    const QString n = QString::fromLatin1(name);
    if (QMenu *m = m_mainWindow->findChild<QMenu *>(n))
        return m;
    if (QMenu *m = m_mainWindow->findChild<QMenu *>(n + QStringLiteral("Menu")))
        return m;
    const QAction *a = m_mainWindow->findChild<QAction *>(n);
    return a ? a->menu() : nullptr;
}

void MainWindowExtensions::loadSoundThemes(const std::function<void()> &betweenEntries)
{
    QMenu *N30 = menu("N30");
    if (!N30)
        return;
    const QStringList themes = soundtheme::list(m_services.catalogue, m_services.package.soundFolder());
    extensionmenus::fillThemeMenu(N30, themes, [this](const QString &theme) { Button2Click(theme); });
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
    places.DiskPopupMenu = m_mainWindow->findChild<QMenu *>(QStringLiteral("DiskPopupMenu"));
    places.N6 = menu("N6");
    places.bar = m_mainWindow->menuBar();
    places.N1 = menu("N1");
    places.N23 = menu("N23");
    places.N20 = menu("N20");
    if (!places.DiskPopupMenu || !places.N6 || !places.N1 || !places.N23 || !places.N20)
        return;
    extensionmenus::appendPluginEntries(places, scan.entries,
                                        [this](const PluginEntry &entry) { Button6Click(entry); });
    extensionmenus::appendFolderPlugins(places.N6, scan.folderItems,
                                        [this](const QString &item) { Button1Click(item); });
}

QStringList MainWindowExtensions::panelValues() const
{
    const auto *GroupBox2 = m_mainWindow->findChild<QGroupBox *>(QStringLiteral("GroupBox2"));
    const auto *Label6 = m_mainWindow->findChild<QLabel *>(QStringLiteral("Label6"));
    const auto *Label4 = m_mainWindow->findChild<QLabel *>(QStringLiteral("Label4"));
    return {GroupBox2 ? GroupBox2->title() : QString(), Label6 ? Label6->text() : QString(),
            Label4 ? Label4->text() : QString()};
}

void MainWindowExtensions::Button1Click(const QString &item)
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

void MainWindowExtensions::Button2Click(const QString &theme)
{
    const SoundTheme chosen =
        soundtheme::switched(m_services.catalogue, this->theme(), theme, m_services.package.soundFolder());
    m_theme = chosen;
    if (m_player)
        m_player->setTheme(chosen);
    m_services.reportWrite(soundtheme::save(m_services.catalogue, chosen));
}

void MainWindowExtensions::Button6Click(const QString &command)
{
    PluginEntry entry;
    entry.command = command;
    entry.source.folder = m_services.catalogue.path(kPluginsFolder);
    entry.source.within = m_services.catalogue.root();
    Button6Click(entry);
}

void MainWindowExtensions::Button6Click(const PluginEntry &entry)
{
    const QStringList panel = panelValues();
    const pluginlaunch::Outcome outcome =
        pluginlaunch::launchEntry(m_services.launcher, m_services.catalogue, entry.source, entry.command,
                                  panel.at(0), panel.at(1), panel.at(2));
    if (!outcome)
        reportRefusal(entry.source.descriptor, entry.command, outcome);
}

// The start of a run and its end: the splash and the start-up work inside the first refresh,
// the settings at every refresh, the options, quit requests, the close handling.
#include "app/Program.h"

#include "about/AboutWindow.h"
#include "appearance/FadeIn.h"
#include "appearance/SkinsWindow.h"
#include "appearance/TransparencyWindow.h"
#include "base/Heap.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/EditDiskWindow.h"
#include "commands/GiveDialog.h"
#include "extensions/EventSoundPlayer.h"
#include "extensions/MainWindowExtensions.h"
#include "mainwindow/MainWindow.h"
#include "startup/ColumnWidths.h"
#include "startup/GradientProgressBar.h"
#include "startup/MainWindowStart.h"
#include "startup/MediaFiles.h"
#include "startup/QuitRequests.h"
#include "startup/SplashWindow.h"
#include "startup/StartupSteps.h"
#include "startup/StartupWork.h"
#include "views/DebtorsWindow.h"
#include "views/HistoryWindow.h"
#include "views/InformationWindow.h"
#include "views/OthersDisksWindow.h"
#include "views/SearchWindow.h"
#include "widgets/Services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTableView>

namespace {

// The scans let the splash paint between their entries.
void pumpEvents()
{
    QCoreApplication::processEvents();
}

// The splash's modal display, until the splash itself is done: a quit left over from an
// earlier window (the last one closed) would end a nested event loop at once.
void showSplashModally(SplashWindow *splash)
{
    splash->setWindowModality(Qt::ApplicationModal);
    splash->show();
    while (splash->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::DialogExec);
}

} // namespace

void Program::wireStartup()
{
    startupSetup.arguments = QCoreApplication::arguments().mid(1);
    mainStart = new MainWindowStart(mainWindow->parts(), m_services, settings, options);
    mainWindow->setSettingsLoader([this] { mainStart->loadSettings(); });
    mainWindow->setStartupWork([this] { return runStartup(); });
    mainWindow->setCloseHandling([this] { return ending() || mainStart->closeHandling(); });

    startup::bindColumnWidths(debtorsWindow->table(), settings, Settings::Table::Debtors);
    startup::bindColumnWidths(othersWindow->table(), settings, Settings::Table::Others);
    startup::bindColumnWidths(searchWindow->table(), settings, Settings::Table::Search);
}

void Program::watchQuitRequests()
{
    if (m_quitRequests)
        return;
    m_quitRequests = new QuitRequests(mainWindow);
    QObject::connect(m_quitRequests, &QuitRequests::quitRequested, mainWindow, [this] { quitRequested(); });
}

bool Program::ending() const
{
    return m_terminating;
}

bool Program::closed() const
{
    return mainWindow->closed();
}

void Program::quitRequested()
{
    if (splashWindow) {
        // While the intro plays: no more start-up work, nothing that was written is lost.
        m_terminating = true;
        splashWindow->endNow();
        // A box that is up (a file of the first refresh that cannot be read) returns at once.
        QCoreApplication::exit(0);
        return;
    }
    // Afterwards like the close button: the exit sound and SvClose. Its exit() ends the loop
    // of any box that is up.
    mainWindow->close();
}

bool Program::runStartup()
{
    if (!splashWindow)
        return true;
    auto *player = dynamic_cast<EventSoundPlayer *>(&m_services.sounds);

    StartupHooks h;
    h.quitRequested = [this] { return m_quitRequests && m_quitRequests->requested(); };
    h.showSkinsRefresh = [this] { skinsWindow->setDebugSkins(true); };
    h.removeLogo = [this] { mainStart->removeLogo(); };
    h.hideMenuEntry = [this](const QString &entry) { mainStart->hideMenuEntry(entry); };
    h.terminate = [this] { m_terminating = true; };
    h.setNoConfirm = [this] { m_services.session.setNoConfirm(true); };
    h.showWindows = [this] {
        for (QWidget *w : std::initializer_list<QWidget *>{addOwnDialog, giveDialog, historyWindow, debtorsWindow, othersWindow, addOthersDialog, transparencyWindow,
                                                           searchWindow, informationWindow, skinsWindow})
            w->show();
    };
    h.replaceBaseList = [this](const QStringList &names) { m_services.session.replaceBaseList(names); };
    h.soundThemes = [this] { extensions->loadSoundThemes(pumpEvents); };
    // The skin scan hides "Скины" itself when it lists nothing.
    h.loadSkins = [this] {
        startupSkinScan(false);
        return true;
    };
    h.advanceProgress = [this] {
        if (splashWindow)
            splashWindow->progressBar()->stepBy(1);
    };
    h.mainCaption = [this] { return mainWindow->windowTitle(); };
    h.svClose = [this] { mainStart->saveListAndSettings(); };
    // The tables draw their header rows themselves, from creation on.
    h.readOptions = [this] {
        // Options.dat of the folder the run started in. Its RootDir was followed before the
        // first refresh (openCatalogueFolder); the catalogue does not move in mid-start.
        const QString from =
            startupSetup.optionsFolder.isEmpty() ? m_services.catalogue.root() : startupSetup.optionsFolder;
        Catalogue startFolder(from, m_services.catalogue.dates());
        options.load(startFolder, [](const QString &) { return false; });
        mainStart->applyOptions([this](int limit) { mainWindow->setMaxHintStrings(limit); });
        if (options.noBlend()) {
            for (QWidget *w : std::initializer_list<QWidget *>{mainWindow, addOwnDialog, giveDialog, historyWindow, debtorsWindow, othersWindow, addOthersDialog,
                                                               transparencyWindow, searchWindow, informationWindow, skinsWindow, aboutWindow, editWindow})
                if (FadeIn *fade = FadeIn::of(w))
                    fade->setBlending(false);
            transparencyWindow->CheckBox1Click();
        }
    };
    h.scanPlugins = [this] {
        PluginFlags flags;
        flags.useNewPlugins = options.descriptorPlugins();
        flags.useOldPlugins = options.folderPlugins();
        extensions->loadPlugins(flags, pumpEvents);
    };
    h.closeSplash = [this] {
        if (splashWindow)
            splashWindow->requestClose();
    };

    StartupWork work(m_services.catalogue, startupSetup.arguments, std::move(h));
    work.setRunOutInterval(startupSetup.runOutMs);
    splashWindow->setTimings(startupSetup.splash);
    splashWindow->setWork(&work);
    splashWindow->setThemeLoader([player] {
        if (player)
            player->loadTheme();
    });
    splashWindow->setEndingCheck([this] { return ending(); });
    splashWindow->setChooserLoader([this] { startup::loadChoosers(m_services); });
    if (startupSetup.programMedia)
        splashWindow->setOtherVideoFiles({startup::programMediaFile(QStringLiteral("Kelvaro3d.avi"))});
    // A quit request before the splash is shown ends it at once too.
    if (m_quitRequests && m_quitRequests->requested())
        m_terminating = true;
    else
        showSplashModally(splashWindow);
    delete splashWindow; // with its player and the intro's last frame
    splashWindow = nullptr;
    heap::giveBackFreeMemory();

    if (m_quitRequests && m_quitRequests->requested())
        return false; // the rest of the first refresh is not needed for an ending program
    if (startupSetup.programMedia)
        mainStart->startLogo();
    mainStart->startFadeIn();
    return true;
}

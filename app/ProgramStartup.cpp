// The start of a run and its end: the splash and the start-up work inside the first refresh,
// the settings at every refresh, the options, quit requests, the close handling.
#include "app/Program.h"

#include "about/AboutWindow.h"
#include "appearance/FadeIn.h"
#include "appearance/SkinsWindow.h"
#include "appearance/TransparencyWindow.h"
#include "base/Catalogue.h"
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
#include "startup/StartupWork.h"
#include "startup/Switches.h"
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
    // Afterwards like the close button: the exit sound and the save. Its exit() ends the loop
    // of any box that is up.
    mainWindow->close();
}

bool Program::quitRequestPending() const
{
    return m_quitRequests && m_quitRequests->requested();
}

bool Program::runStartup()
{
    if (!splashWindow)
        return true;
    auto *player = dynamic_cast<EventSoundPlayer *>(&m_services.sounds);

    StartupWork work;
    work.setRunOutInterval(startupSetup.runOutMs);
    work.setQuitRequests(m_quitRequests);
    QObject::connect(&work, &StartupWork::due, mainWindow, [this, &work] { runStartupSteps(work); });
    QObject::connect(&work, &StartupWork::runOutDone, mainWindow, [this, &work] { finishStartupSteps(work); });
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
    if (quitRequestPending())
        m_terminating = true;
    else
        showSplashModally(splashWindow);
    delete splashWindow; // with its player and the intro's last frame
    splashWindow = nullptr;
    heap::giveBackFreeMemory();

    if (quitRequestPending())
        return false; // the rest of the first refresh is not needed for an ending program
    if (startupSetup.programMedia)
        mainStart->startLogo();
    mainStart->startFadeIn();
    return true;
}

void Program::runStartupSteps(StartupWork &work)
{
    // A quit asked for while the intro played: nothing more is started.
    if (quitRequestPending()) {
        work.finish();
        return;
    }

    // The switches, in the order of the command line.
    bool skipSkins = false;
    using switches::Switch;
    for (const Switch s : switches::parse(startupSetup.arguments)) {
        switch (s) {
        case Switch::NoSkins: skipSkins = true; break;
        case Switch::NoPlugins: work.setSkipPlugins(true); break;
        case Switch::DebugSkins: skinsWindow->setDebugSkins(true); break;
        case Switch::NoLogo: mainStart->removeLogo(); break;
        case Switch::HideExit: mainStart->hideMenuEntry(QStringLiteral("N10")); break;
        case Switch::HideOptions: mainStart->hideMenuEntry(QStringLiteral("N20")); break;
        case Switch::HideAbout: mainStart->hideMenuEntry(QStringLiteral("N28")); break;
        case Switch::Terminate: m_terminating = true; break;
        case Switch::NoConfirm: m_services.session.setNoConfirm(true); break;
        case Switch::MultiWindows: showAllWindows(); break;
        case Switch::RecoverBase:
            m_services.session.replaceBaseList(switches::recoverBaseList(m_services.catalogue.path(kDisksFolder)));
            break;
        case Switch::NoWarn: work.setNoWarn(true); break;
        }
    }

    extensions->loadSoundThemes(pumpEvents);
    // "-noskins" hides "Скины"; the skin scan hides it itself when it lists nothing.
    if (skipSkins)
        mainStart->hideSkinsEntry();
    else
        startupSkinScan(false);

    // Forty small steps of the bar; finishStartupSteps follows them.
    work.startRunOut();
}

void Program::finishStartupSteps(StartupWork &work)
{
    // More than ten seconds since the main window was made: its caption timer has run, and
    // the base list and settings are saved now, before the options are read.
    if (!mainWindow->showsStartingCaption())
        mainStart->saveListAndSettings();
    readStartupOptions();
    if (!work.skipPlugins()) {
        PluginFlags flags;
        flags.useNewPlugins = options.descriptorPlugins();
        flags.useOldPlugins = options.folderPlugins();
        extensions->loadPlugins(flags, pumpEvents);
    }
    if (splashWindow)
        splashWindow->requestClose();
    work.finish();
}

void Program::readStartupOptions()
{
    // Options.dat of the folder the run started in. Its RootDir was followed before the first
    // refresh (openCatalogueFolder); the catalogue does not move in mid-start.
    const QString from = startupSetup.optionsFolder.isEmpty() ? m_services.catalogue.root() : startupSetup.optionsFolder;
    Catalogue startFolder(from, m_services.catalogue.dates());
    options.load(startFolder, [](const QString &) { return false; });
    mainStart->applyOptions();
    mainWindow->setMaxHintStrings(options.maxHintStrings());
    if (options.noBlend()) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 mainWindow, addOwnDialog, giveDialog, historyWindow, debtorsWindow, othersWindow,
                 addOthersDialog, transparencyWindow, searchWindow, informationWindow, skinsWindow,
                 aboutWindow, editWindow})
            if (FadeIn *fade = FadeIn::of(w))
                fade->setBlending(false);
        transparencyWindow->applyTransparencySwitch();
    }
}

// "-multiwindows": every window but the main window, the splash, About, editing and debug.
void Program::showAllWindows()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             addOwnDialog, giveDialog, historyWindow, debtorsWindow, othersWindow, addOthersDialog,
             transparencyWindow, searchWindow, informationWindow, skinsWindow})
        w->show();
}

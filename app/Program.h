// The fifteen windows of a run, created in their order and wired to each other.
#pragma once

#include "base/Options.h"
#include "base/Settings.h"
#include "startup/SplashWindow.h"

#include <QStringList>

#include <memory>

struct Services;
class Hub;
class MainWindow;
class AddOwnDiskDialog;
class GiveDialog;
class HistoryWindow;
class DebtorsWindow;
class OthersDisksWindow;
class AddOthersDiskDialog;
class TransparencyWindow;
class SplashWindow;
class SearchWindow;
class InformationWindow;
class SkinsWindow;
class AboutWindow;
class EditDiskWindow;
class DebugWindow;
class MainWindowExtensions;
class MainWindowStart;
class QuitRequests;
class StartupWork;

// Takes the catalogue folder for this run. When another copy of the program has it open, says
// so in a box and returns false: the program then ends before it writes anything.
bool claimCatalogueFolder(Services &services);

// Settles the folder of the run before anything is read or written: the catalogue's folder is
// the one the program started in, or the one RootDir in that folder's Options.dat names, which
// is then entered and taken. When RootDir leads nowhere, to a folder another copy holds, or to
// one that holds no catalogue and is not empty, says so in a box naming the folder and returns
// false: the program then ends without writing anything.
bool openCatalogueFolder(Services &services);

// What the application shows in every window: Qt's standard buttons in Russian ("Да", "Нет",
// "Отмена") and the program's font. After the QApplication is made.
void setUpLanguageAndFont();

class Program {
public:
    explicit Program(Services &services);
    ~Program();

    MainWindow *mainWindow = nullptr;
    AddOwnDiskDialog *addOwnDialog = nullptr;
    GiveDialog *giveDialog = nullptr;
    HistoryWindow *historyWindow = nullptr;
    DebtorsWindow *debtorsWindow = nullptr;
    OthersDisksWindow *othersWindow = nullptr;
    TransparencyWindow *transparencyWindow = nullptr;
    AddOthersDiskDialog *addOthersDialog = nullptr;
    SplashWindow *splashWindow = nullptr; // gone once the start-up work has run
    SearchWindow *searchWindow = nullptr;
    InformationWindow *informationWindow = nullptr;
    SkinsWindow *skinsWindow = nullptr;
    AboutWindow *aboutWindow = nullptr;
    EditDiskWindow *editWindow = nullptr;
    DebugWindow *debugWindow = nullptr;
    MainWindowExtensions *extensions = nullptr; // themes and plug-ins in the main window's menus

    // The KV.cfg settings of the run (transparency, effects and the rest).
    Settings settings;
    // The Options.dat options, read once by the start-up work.
    Options options;
    // The main window's start and end: settings, check items, fade-in, logo, exit.
    MainWindowStart *mainStart = nullptr;

    // How the start-up runs; tests shorten the waits and keep the program's own intro out.
    struct StartupSetup {
        QStringList arguments; // the command line without the program's path
        bool programMedia = true; // the intro (when the folder has none) and logo that came with the program
        SplashTimings splash;
        int runOutMs = 50;
        // Where Options.dat is read: the folder the program started in (empty: the
        // catalogue's), which RootDir may have left already.
        QString optionsFolder;
    };
    StartupSetup startupSetup;

    // Signals and the desktop session's end become quit requests (the program's run only).
    void watchQuitRequests();
    // Asked to end during the start-up ("-terminate", or a quit request while the intro
    // played): the program ends after the first refresh, without the close handling.
    bool ending() const;
    // The main window has closed, its close handling done (a quit request while a box of the
    // first refresh was up, for one): the program ends without entering its event loop.
    bool closed() const;

    // Loads the active skin into every skinned window.
    void applySkin();
    // The start-up skin scan ("-noskins" skips it); hides "Скины" when no skin was found.
    void startupSkinScan(bool skip);

private:
    void wireAppearance();
    void wireStartup();
    bool runStartup();
    // The start-up work's steps, in their order: up to the run-out, and after it.
    void runStartupSteps(StartupWork &work);
    void finishStartupSteps(StartupWork &work);
    void readStartupOptions();
    void showAllWindows();
    bool quitRequestPending() const;
    void quitRequested();

    bool m_terminating = false;
    QuitRequests *m_quitRequests = nullptr;

    Services &m_services;
    std::unique_ptr<Hub> m_hub;
};

/*
 * Settles which catalogue folder a run uses, then creates the program's windows and connects them.
 * openCatalogueFolder picks and enters the folder and ends in claimCatalogueFolder, which takes
 * the lock; a false result from either means the run must not go on. The Program constructor makes
 * the windows first, then gives ten of them the hub, and wires appearance, sounds, extensions and
 * start-up after that. Commands from the windows travel through ProgramHub, which looks up the
 * target window in Program at the time of each call. The destructor deletes the windows in the
 * reverse of their creation order.
 */
#include "app/Program.h"

#include "about/AboutWindow.h"
#include "appearance/SkinsWindow.h"
#include "appearance/TransparencyWindow.h"
#include "base/CatalogueFolder.h"
#include "base/CatalogueRecovery.h"
#include "base/Options.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/DiskCommands.h"
#include "commands/EditDiskWindow.h"
#include "commands/GiveDialog.h"
#include "extensions/EventSoundPlayer.h"
#include "extensions/MainWindowExtensions.h"
#include "mainwindow/MainWindow.h"
#include "startup/SplashWindow.h"
#include "startup/StartupWork.h"
#include "views/DebtorsWindow.h"
#include "views/HistoryWindow.h"
#include "views/InformationWindow.h"
#include "views/OthersDisksWindow.h"
#include "views/SearchWindow.h"
#include "widgets/Accessibility.h"
#include "widgets/Handbook.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

namespace {

// The windows' way to the main window and to each other: the one place that knows them all.
class ProgramHub : public Hub {
public:
    // Keeps references only. The window pointers are read from Program at each call, so the hub
    // must not be used once those windows are deleted.
    ProgramHub(Program &program, Services &services) : m_program(program), m_services(services) {}

    void refresh() override { m_program.mainWindow->refresh(); }

    // There is no default label, so a compiler that warns about unhandled enum values can point
    // here when Command gains one.
    void run(Command command) override
    {
        Program &p = m_program;
        switch (command) {
        case Command::AddOwn: p.addOwnDialog->openCommand(); break;
        case Command::AddOthers: p.addOthersDialog->openCommand(); break;
        case Command::Edit: p.editWindow->openCommand(); break;
        case Command::Give: p.giveDialog->openCommand(); break;
        case Command::TakeBack: diskcommands::takeBack(m_services, *this); break;
        case Command::Delete: diskcommands::deleteDisk(m_services); break;
        case Command::History: p.historyWindow->historyCommand(); break;
        case Command::Information:
            // The menu form plays its own Click before the popup form, which plays one too.
            m_services.playEventSound(EventSound::Click);
            p.informationWindow->informationCommand();
            break;
        case Command::InformationPopup: p.informationWindow->informationCommand(); break;
        case Command::Debtors: p.debtorsWindow->openCommand(); break;
        case Command::OthersDisks: p.othersWindow->openCommand(); break;
        case Command::Search: p.searchWindow->openCommand(); break;
        case Command::Transparency:
        case Command::Skins:
            m_services.playEventSound(EventSound::Click);
            // The casts give both branches the common type QWidget *; two different window classes
            // would not combine in one conditional expression.
            windowkit::bringToFront(command == Command::Transparency ? static_cast<QWidget *>(p.transparencyWindow)
                                                                      : static_cast<QWidget *>(p.skinsWindow));
            break;
        case Command::About: windowkit::bringToFront(p.aboutWindow); break;
        case Command::Debug: windowkit::bringToFront(p.debugWindow); break;
        }
    }

    void openHistoryWindow() override { m_program.historyWindow->showForCurrentDisk(); }
    void openInformationWindow() override { m_program.informationWindow->showForCurrentDisk(); }

    bool selectInList(const QString &name) override { return m_program.mainWindow->selectInList(name); }
    bool markInList(const QString &name) override { return m_program.mainWindow->markInList(name); }
    void runSelection() override { m_program.mainWindow->runSelection(); }
    bool hasSelection() const override { return m_program.mainWindow->hasSelection(); }
    QString selectedName() const override { return m_program.mainWindow->selectedName(); }

private:
    Program &m_program;
    Services &m_services;
};

} // namespace

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>

namespace {

// Every window shows the program's icon in its title bar.
QIcon programIcon()
{
    QIcon icon;
    // Both %1 marks take the same number: 16 gives ":/icons/16x16/apps/kelvaro.png".
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/kelvaro.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

// True means the run may go on, which does not always mean the lock is held: it is also the answer
// when no lock can be made, or when the user accepts the folder in the way. Recovery runs in
// neither of those two cases.
bool claimCatalogueFolder(Services &services)
{
    const QString folder = services.catalogue.root();
    FolderLock &lock = services.catalogue.folderLock();
    const QString title = QStringLiteral("Kelvaro");
    FolderLock::Outcome outcome = lock.take(folder);
    switch (outcome) {
    case FolderLock::Outcome::Taken:
        // Recovery waits until the lock is taken, since unfinished work found before that could
        // belong to a copy still running.
        services.reportWrite(CatalogueRecovery::run(services.catalogue)); // what a killed run left
        return true;
    case FolderLock::Outcome::NotPossible: // a folder where no lock can be made cannot be written either
        return true;
    case FolderLock::Outcome::FolderInTheWay:
        return services.prompts.askYesNo(PromptIcon::Warning, title, FolderLock::folderInTheWayQuestion(folder));
    case FolderLock::Outcome::HeldElsewhere:
        if (!services.prompts.askYesNo(PromptIcon::Warning, title,
                                       FolderLock::elsewhereQuestion(folder, lock.holderHost())))
            return false;
        // The lock can still turn out to be held by another copy after the user agreed to take
        // over. That outcome leaves the switch for the message below; the others count as success.
        outcome = lock.takeOver(folder);
        if (outcome != FolderLock::Outcome::HeldByAnother) {
            services.reportWrite(CatalogueRecovery::run(services.catalogue)); // what a killed run left
            return true;
        }
        break;
    case FolderLock::Outcome::HeldByAnother:
        break;
    }
    // Reached only with HeldByAnother, from the first attempt or from the takeover.
    services.prompts.message(PromptIcon::Warning, title, FolderLock::heldMessage(folder));
    return false;
}

// The checks come before the changes: a refused folder leaves the working directory, the catalogue
// root and the dates as they were.
bool openCatalogueFolder(Services &services)
{
    const QString start = services.catalogue.root();
    const cataloguefolder::Choice choice = cataloguefolder::choose(start);
    // Shows the text and returns false, so each failing check can leave the function in one
    // statement.
    const auto refuse = [&services](const QString &text) {
        services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), text);
        return false;
    };
    if (!choice.unreachable.isEmpty())
        return refuse(cataloguefolder::unreachableMessage(choice.unreachable));
    // An empty choice means staying in the starting folder, with nothing to enter or set.
    if (!choice.folder.isEmpty()) {
        const QString reason = cataloguefolder::refusal(choice.folder);
        if (!reason.isEmpty())
            return refuse(cataloguefolder::refusedMessage(choice.folder, reason));
        // Entering the folder comes before setRoot. If it fails, the catalogue still points at the
        // starting folder; if it works, relative paths resolve in the new one.
        if (!QDir::setCurrent(choice.folder))
            return refuse(cataloguefolder::unreachableMessage(choice.folder));
        services.catalogue.setRoot(choice.folder);
        // Its records are written in the dates its own Options.dat names.
        services.catalogue.setDates(options::recordDates(choice.folder));
    }
    // Must come last: the claim locks whatever root() names now, which may have just changed.
    return claimCatalogueFolder(services);
}

// The order of the stages matters: the wiring steps below dereference the windows, so all of them
// must exist first. Members such as settings and options are already built when this body begins.
Program::Program(Services &services) : m_services(services)
{
    QGuiApplication::setWindowIcon(programIcon());
    a11y::install();
    mainWindow = new MainWindow(services);
    addOwnDialog = new AddOwnDiskDialog(services);
    giveDialog = new GiveDialog(services);
    historyWindow = new HistoryWindow(services);
    debtorsWindow = new DebtorsWindow(services);
    othersWindow = new OthersDisksWindow(services);
    transparencyWindow = new TransparencyWindow(services, settings);
    addOthersDialog = new AddOthersDiskDialog(services);
    splashWindow = new SplashWindow(services);
    searchWindow = new SearchWindow(services);
    informationWindow = new InformationWindow(services);
    skinsWindow = new SkinsWindow(services);
    aboutWindow = new AboutWindow(services);
    editWindow = new EditDiskWindow(services);
    debugWindow = new DebugWindow();

    // The element type is spelled out because pointers to different classes give no common type to
    // deduce. A new window needs an entry here to get its description and the F1 help.
    for (QWidget *window : std::initializer_list<QWidget *>{
             mainWindow, addOwnDialog, giveDialog, historyWindow, debtorsWindow, othersWindow,
             addOthersDialog, transparencyWindow, splashWindow, searchWindow, informationWindow,
             skinsWindow, aboutWindow, editWindow, debugWindow}) {
        a11y::describeWindow(window);
        handbook::openOnF1(window, services);
    }

    // Made after the windows and handed out at once. The transparency, splash, skins, About and
    // debug windows get no hub.
    m_hub = std::make_unique<ProgramHub>(*this, services);
    Hub *hub = m_hub.get();
    mainWindow->setHub(hub);
    addOwnDialog->setHub(hub);
    giveDialog->setHub(hub);
    historyWindow->setHub(hub);
    debtorsWindow->setHub(hub);
    othersWindow->setHub(hub);
    addOthersDialog->setHub(hub);
    searchWindow->setHub(hub);
    informationWindow->setHub(hub);
    editWindow->setHub(hub);

    // Attaches the fade-ins and the skin request, and the flat panel when the main window has one.
    wireAppearance();

    // The running program's sounds port is the event sound player; a test's ports have none.
    // Its theme is read when the splash is shown, right before "Run": the first refresh's
    // settings load comes earlier and stays silent.
    auto *player = dynamic_cast<EventSoundPlayer *>(&services.sounds);
    // The switch reads settings at each call, so a sound setting loaded or changed later counts
    // without setting it again.
    if (player)
        player->setSoundSwitch([this] { return settings.sound(); });
    // With another kind of sounds port the player passed here is null. The start-up steps use
    // extensions to load themes and plug-ins, so it must exist before the main window's first
    // refresh.
    extensions = new MainWindowExtensions(mainWindow->parts(), services, player);

    // Hands the main window its settings loader, start-up work and close handling; the start-up
    // itself runs later, from the first refresh.
    wireStartup();
}

// Members are destroyed only after this body, so settings, options and the hub are still there
// while the windows go.
Program::~Program()
{
    // The secondary windows first: they hold the hub, which reaches the main window.
    delete debugWindow;
    delete editWindow;
    delete aboutWindow;
    delete skinsWindow;
    delete informationWindow;
    delete searchWindow;
    // Usually null by now, because runStartup deletes the splash and clears the pointer; deleting
    // null does nothing. It is still set when the start-up never ran.
    delete splashWindow;
    delete addOthersDialog;
    // Goes before the five windows whose fade-ins it received as accept targets.
    delete transparencyWindow;
    delete othersWindow;
    delete debtorsWindow;
    delete historyWindow;
    delete giveDialog;
    delete addOwnDialog;
    delete mainWindow;
}

/*
 * Settles which folder a run works in, then creates the windows and ties them together. The two
 * folder functions come first: openCatalogueFolder picks and enters the folder and ends in
 * claimCatalogueFolder, which takes its lock, and a false from either means the run must stop. The
 * Program constructor then creates the windows, gives most of them a shared ProgramHub and
 * connects the main window's signals to those that follow its selection or its refreshes. Commands
 * travel the other way, from a window through the hub to whichever window or function carries them
 * out. The destructor takes the windows down in reverse order of creation.
 */
#include "Program.h"

#include "AboutWindow.h"
#include "Accessibility.h"
#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "CatalogueFolder.h"
#include "CatalogueRecovery.h"
#include "DebtorsWindow.h"
#include "DiskCommands.h"
#include "EditDiskWindow.h"
#include "EventSoundPlayer.h"
#include "GiveDialog.h"
#include "Handbook.h"
#include "HistoryWindow.h"
#include "Hub.h"
#include "InformationWindow.h"
#include "MainWindow.h"
#include "MainWindowExtensions.h"
#include "Options.h"
#include "OthersDisksWindow.h"
#include "SearchWindow.h"
#include "Services.h"
#include "SkinsWindow.h"
#include "SplashWindow.h"
#include "StartupWork.h"
#include "TransparencyWindow.h"
#include "WindowKit.h"

namespace {

// The windows' way to the main window and to each other: the one place that knows them all.
class ProgramHub : public Hub {
public:
    // Keeps references only. Program owns the hub through m_hub, and the window pointers are read
    // from it at each call, not copied here.
    ProgramHub(Program &program, Services &services) : m_program(program), m_services(services) {}

    void refresh() override { m_program.form1->FormShow(); }

    void run(Command command) override
    {
        Program &p = m_program;
        switch (command) {
        case Command::AddOwn: p.form2->openCommand(); break;
        case Command::AddOthers: p.form7->openCommand(); break;
        case Command::Edit: p.form14->openCommand(); break;
        case Command::Give: p.form3->giveCommand(); break;
        // Passes the hub itself along, so that taking a disk back can reach the windows through
        // it.
        case Command::TakeBack: diskcommands::takeBack(m_services, *this); break;
        case Command::Delete: diskcommands::deleteDisk(m_services); break;
        case Command::History: p.form4->historyCommand(); break;
        case Command::Information:
            // The menu form plays its own Click before the popup form, which plays one too.
            m_services.playEventSound(EventSound::Click);
            p.form11->informationCommand();
            break;
        case Command::InformationPopup: p.form11->informationCommand(); break;
        case Command::Debtors: p.form5->openCommand(); break;
        case Command::OthersDisks: p.form6->openCommand(); break;
        case Command::Search: p.form10->openCommand(); break;
        case Command::Transparency:
        case Command::Skins:
            m_services.playEventSound(EventSound::Click);
            // The casts give both branches the common type QWidget *; the conditional operator
            // cannot find one for two unrelated window classes.
            windowkit::bringToFront(command == Command::Transparency ? static_cast<QWidget *>(p.form8)
                                                                      : static_cast<QWidget *>(p.form12));
            break;
        case Command::About: windowkit::bringToFront(p.form13); break;
        case Command::Debug: windowkit::bringToFront(p.form15); break;
        }
    }

    void openHistoryWindow() override { m_program.form4->showForCurrentDisk(); }
    void openInformationWindow() override { m_program.form11->showForCurrentDisk(); }

    bool selectInList(const QString &name) override { return m_program.form1->selectInList(name); }
    bool markInList(const QString &name) override { return m_program.form1->markInList(name); }
    void runSelection() override { m_program.form1->runSelection(); }
    bool hasSelection() const override { return m_program.form1->hasSelection(); }
    QString selectedName() const override { return m_program.form1->selectedName(); }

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
    // One arg() call fills both %1 places, so size 48 gives ":/icons/48x48/apps/kelvaro.png".
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/kelvaro.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

// True lets the run go on, which does not always mean that the lock is held: NotPossible continues
// without one, and FolderInTheWay leaves it to the user's answer. The outcomes that break out of
// the switch share the message at the end.
bool claimCatalogueFolder(Services &services)
{
    const QString folder = services.catalogue.root();
    FolderLock &lock = services.catalogue.folderLock();
    const QString title = QStringLiteral("Kelvaro");
    FolderLock::Outcome outcome = lock.take(folder);
    switch (outcome) {
    case FolderLock::Outcome::Taken:
        // Recovery waits for the lock, since temporary files in a folder that another copy has
        // open may be that copy's work in progress.
        services.reportWrite(CatalogueRecovery::run(services.catalogue)); // what a killed run left
        return true;
    case FolderLock::Outcome::NotPossible: // a folder where no lock can be made cannot be written either
        return true;
    case FolderLock::Outcome::FolderInTheWay:
        return services.prompts.askYesNo(PromptIcon::Warning, title, FolderLock::folderInTheWayQuestion(folder));
    case FolderLock::Outcome::HeldElsewhere:
        // A "no" ends the run without a further box, as the user has just been told why.
        if (!services.prompts.askYesNo(PromptIcon::Warning, title,
                                       FolderLock::elsewhereQuestion(folder, lock.holderHost())))
            return false;
        // Another copy may hold the folder by now; HeldByAnother then leaves the switch and gets
        // the same message as if the first attempt had returned it.
        outcome = lock.takeOver(folder);
        if (outcome != FolderLock::Outcome::HeldByAnother) {
            services.reportWrite(CatalogueRecovery::run(services.catalogue)); // what a killed run left
            return true;
        }
        break;
    case FolderLock::Outcome::HeldByAnother:
        break;
    }
    services.prompts.message(PromptIcon::Warning, title, FolderLock::heldMessage(folder));
    return false;
}

bool openCatalogueFolder(Services &services)
{
    const QString start = services.catalogue.root();
    // Three results are told apart below: a non-empty unreachable stops the run, a non-empty
    // folder is checked and entered, and with both empty the run stays in the start folder.
    const cataloguefolder::Choice choice = cataloguefolder::choose(start);
    const auto refuse = [&services](const QString &text) {
        services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), text);
        return false;
    };
    if (!choice.unreachable.isEmpty())
        return refuse(cataloguefolder::unreachableMessage(choice.unreachable));
    if (!choice.folder.isEmpty()) {
        const QString reason = cataloguefolder::refusal(choice.folder);
        if (!reason.isEmpty())
            return refuse(cataloguefolder::refusedMessage(choice.folder, reason));
        // The process enters the folder before the catalogue's root changes, so a failure here
        // leaves the catalogue still pointing at the start folder.
        if (!QDir::setCurrent(choice.folder))
            return refuse(cataloguefolder::unreachableMessage(choice.folder));
        services.catalogue.setRoot(choice.folder);
        // Its records are written in the dates its own Options.dat names.
        services.catalogue.setDates(options::recordDates(choice.folder));
    }
    // Comes last because the claim locks whatever root() returns, which must be the final folder
    // by then.
    return claimCatalogueFolder(services);
}

// Leaves every window hidden and reads no options; the start-up work hooked in by wireStartup does
// that later. The order of the steps matters: the windows must exist before the hub, the
// connections and the two wire methods use their pointers.
Program::Program(Services &services) : m_services(services)
{
    QGuiApplication::setWindowIcon(programIcon());
    a11y::install();
    form1 = new TForm1(services);
    form2 = new TForm2(services);
    form3 = new TForm3(services);
    form4 = new TForm4(services);
    form5 = new TForm5(services);
    form6 = new TForm6(services);
    form8 = new TForm8(services, settings);
    form7 = new TForm7(services);
    form9 = new TForm9(services);
    form10 = new TForm10(services);
    form11 = new TForm11(services);
    form12 = new TForm12(services);
    form13 = new TForm13(services);
    form14 = new TForm14(services);
    form15 = new TForm15();

    // The list type is spelled out because the pointers have different classes, from which a plain
    // braced list could not deduce one.
    for (QWidget *window : std::initializer_list<QWidget *>{form1, form2, form3, form4, form5, form6, form7,
                                                            form8, form9, form10, form11, form12, form13,
                                                            form14, form15}) {
        a11y::describeWindow(window);
        handbook::openOnF1(window, services);
    }

    m_hub = std::make_unique<ProgramHub>(*this, services);
    Hub *hub = m_hub.get();
    // Forms 8, 9, 12, 13 and 15 are given no hub.
    form1->setHub(hub);
    form2->setHub(hub);
    form3->setHub(hub);
    form4->setHub(hub);
    form5->setHub(hub);
    form6->setHub(hub);
    form7->setHub(hub);
    form10->setHub(hub);
    form11->setHub(hub);
    form14->setHub(hub);

    // The windows that follow the main list's selection, in the order they always did.
    QObject::connect(form1, &TForm1::diskShown, form14,
                     [this](const QString &name) { form14->setSubject(name); });
    // Naming the receiving window as context makes Qt drop the connection when that window is
    // deleted, so the lambda cannot run on a dead pointer.
    QObject::connect(form1, &TForm1::diskShown, form3,
                     [this](const QString &name) { form3->selectionChanged(name); });
    QObject::connect(form1, &TForm1::diskShown, form4, &TForm4::rebuild);
    QObject::connect(form1, &TForm1::diskShown, form11,
                     [this](const QString &name) { form11->selectionChanged(name); });
    // A second connection for form14, this time for the record that diskShown also carries. Qt
    // calls slots in connection order, so it runs after the four above.
    QObject::connect(form1, &TForm1::diskShown, form14,
                     [this](const QString &, const DiskRecord &record) { form14->setTypeText(record.type); });
    // Every refresh: the give dialog's date, then the two tables.
    QObject::connect(form1, &TForm1::refreshedOn, form3, &TForm3::setPickerDate);
    QObject::connect(form1, &TForm1::tablesRead, form5,
                     [this](const BaseScanResult &scan) { form5->setRows(scan.debtors); });
    QObject::connect(form1, &TForm1::tablesRead, form6,
                     [this](const BaseScanResult &scan) { form6->setRows(scan.others); });
    wireAppearance();

    // The running program's sounds port is the event sound player; a test's ports have none.
    // Its theme is read when the splash is shown, right before "Run": the first refresh's
    // settings load comes earlier and stays silent.
    auto *player = dynamic_cast<EventSoundPlayer *>(&services.sounds);
    // The lambda asks settings at each call, so a later change of the sound option counts without
    // setting the switch again.
    if (player)
        player->setSoundSwitch([this] { return settings.sound(); });
    extensions = new MainWindowExtensions(form1, services, player);

    wireStartup();
}

// The hub, settings and options are members, destroyed only after this body, so they are still
// there while the windows go.
Program::~Program()
{
    // The secondary windows first: they hold the hub, which reaches the main window.
    delete form15;
    delete form14;
    delete form13;
    delete form12;
    delete form11;
    delete form10;
    // Usually null by now, as runStartup deletes the splash itself; deleting null does nothing.
    delete form9;
    delete form7;
    delete form8;
    delete form6;
    delete form5;
    delete form4;
    delete form3;
    delete form2;
    delete form1;
}

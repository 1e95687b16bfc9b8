#include "Program.h"

#include "AboutWindow.h"
#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "DebtorsWindow.h"
#include "EditDiskWindow.h"
#include "GiveDialog.h"
#include "HistoryWindow.h"
#include "InformationWindow.h"
#include "MainWindow.h"
#include "OthersDisksWindow.h"
#include "SearchWindow.h"
#include "Services.h"
#include "SkinsWindow.h"
#include "SplashWindow.h"
#include "StartupWork.h"
#include "TransparencyWindow.h"

#include <QGuiApplication>
#include <QIcon>

namespace {

// Every window shows the program's icon in its title bar.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/kelvaro.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

bool claimCatalogueFolder(Services &services)
{
    const QString folder = services.catalogue.root();
    if (services.catalogue.folderLock().take(folder) != FolderLock::Outcome::HeldByAnother)
        return true; // a folder where no lock can be made cannot be written either
    services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), FolderLock::heldMessage(folder));
    return false;
}

Program::Program(Services &services) : m_services(services)
{
    QGuiApplication::setWindowIcon(programIcon());
    form1 = new TForm1(services);
    form2 = new TForm2(services);
    form3 = new TForm3(services);
    form4 = new TForm4(services);
    form5 = new TForm5(services);
    form6 = new TForm6(services);
    form8 = new TForm8();
    form7 = new TForm7(services);
    form9 = new TForm9();
    form10 = new TForm10(services);
    form11 = new TForm11(services);
    form12 = new TForm12();
    form13 = new TForm13();
    form14 = new TForm14(services);
    form15 = new TForm15();

    form2->setHub(form1);
    form3->setHub(form1);
    form4->setHub(form1);
    form5->setHub(form1);
    form6->setHub(form1);
    form7->setHub(form1);
    form10->setHub(form1);
    form11->setHub(form1);
    form14->setHub(form1);
    form2->linkTypeTwin(form7);
    form7->linkTypeTwin(form2);

    MainWindowPeers peers;
    peers.form2 = form2;
    peers.form3 = form3;
    peers.form4 = form4;
    peers.form5 = form5;
    peers.form6 = form6;
    peers.form8 = form8;
    peers.form7 = form7;
    peers.form10 = form10;
    peers.form11 = form11;
    peers.form12 = form12;
    peers.form13 = form13;
    peers.form14 = form14;
    peers.form15 = form15;
    form1->setPeers(peers);

    form1->setStartupWork([this] {
        startup::loadChoosers(m_services, *form2, *form7, *form3, *form14);
        delete form9;
        form9 = nullptr;
    });
}

Program::~Program()
{
    // The secondary windows first: they hold the main window as their hub.
    delete form15;
    delete form14;
    delete form13;
    delete form12;
    delete form11;
    delete form10;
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

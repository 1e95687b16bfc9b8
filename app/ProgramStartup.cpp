// The start of a run and its end: the splash and the start-up work inside the first refresh,
// the settings at every refresh, the options, quit requests, the close handling.
#include "Program.h"

#include "AboutWindow.h"
#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "ColumnWidths.h"
#include "DebtorsWindow.h"
#include "EditDiskWindow.h"
#include "EventSoundPlayer.h"
#include "FadeIn.h"
#include "GiveDialog.h"
#include "GradientProgressBar.h"
#include "HistoryWindow.h"
#include "InformationWindow.h"
#include "MainWindow.h"
#include "MainWindowExtensions.h"
#include "MainWindowStart.h"
#include "MediaFiles.h"
#include "OthersDisksWindow.h"
#include "QuitRequests.h"
#include "SearchWindow.h"
#include "Services.h"
#include "SkinsWindow.h"
#include "SplashWindow.h"
#include "StartupSteps.h"
#include "StartupWork.h"
#include "TransparencyWindow.h"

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
void showSplashModally(TForm9 *splash)
{
    splash->setWindowModality(Qt::ApplicationModal);
    splash->show();
    while (splash->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::DialogExec);
}

QTableView *gridOf(QWidget *window)
{
    return window ? window->findChild<QTableView *>(QStringLiteral("StringGrid1")) : nullptr;
}

} // namespace

void Program::wireStartup()
{
    startupSetup.arguments = QCoreApplication::arguments().mid(1);
    mainStart = new MainWindowStart(form1, m_services, settings, options);
    form1->setSettingsLoader([this] { mainStart->LoadSettings(); });
    form1->setStartupWork([this] { return runStartup(); });
    form1->setCloseHandling([this] { return ending() || mainStart->closeHandling(); });

    startup::bindColumnWidths(gridOf(form5), settings, Settings::Table::Debtors);
    startup::bindColumnWidths(gridOf(form6), settings, Settings::Table::Others);
    startup::bindColumnWidths(gridOf(form10), settings, Settings::Table::Search);
}

void Program::watchQuitRequests()
{
    if (m_quitRequests)
        return;
    m_quitRequests = new QuitRequests(form1);
    QObject::connect(m_quitRequests, &QuitRequests::quitRequested, form1, [this] { quitRequested(); });
}

bool Program::ending() const
{
    return m_terminating;
}

bool Program::closed() const
{
    return form1->closed();
}

void Program::quitRequested()
{
    if (form9) {
        // While the intro plays: no more start-up work, nothing that was written is lost.
        m_terminating = true;
        form9->endNow();
        // A box that is up (a file of the first refresh that cannot be read) returns at once.
        QCoreApplication::exit(0);
        return;
    }
    // Afterwards like the close button: the exit sound and SvClose. Its exit() ends the loop
    // of any box that is up.
    form1->close();
}

bool Program::runStartup()
{
    if (!form9)
        return true;
    auto *player = dynamic_cast<EventSoundPlayer *>(&m_services.sounds);

    StartupHooks h;
    h.quitRequested = [this] { return m_quitRequests && m_quitRequests->requested(); };
    h.showSkinsRefresh = [this] { form12->setDebugSkins(true); };
    h.removeLogo = [this] { mainStart->removeLogo(); };
    h.hideMenuEntry = [this](const QString &entry) { mainStart->hideMenuEntry(entry); };
    h.terminate = [this] { m_terminating = true; };
    h.setNoConfirm = [this] { m_services.session.setNoConfirm(true); };
    h.showWindows = [this] {
        for (QWidget *w : std::initializer_list<QWidget *>{form2, form3, form4, form5, form6, form7, form8,
                                                           form10, form11, form12})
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
        if (form9)
            form9->progressBar()->stepBy(1);
    };
    h.mainCaption = [this] { return form1->windowTitle(); };
    h.svClose = [this] { mainStart->SvClose(); };
    // The tables draw their header rows themselves, from creation on.
    h.readOptions = [this] {
        // Options.dat of the folder the run started in. Its RootDir was followed before the
        // first refresh (openCatalogueFolder); the catalogue does not move in mid-start.
        const QString from =
            startupSetup.optionsFolder.isEmpty() ? m_services.catalogue.root() : startupSetup.optionsFolder;
        Catalogue startFolder(from, m_services.catalogue.dates());
        options.load(startFolder, [](const QString &) { return false; });
        mainStart->applyOptions([this](int limit) { form1->setMaxHintStrings(limit); });
        if (options.noBlend()) {
            for (QWidget *w : std::initializer_list<QWidget *>{form1, form2, form3, form4, form5, form6, form7,
                                                               form8, form10, form11, form12, form13, form14})
                if (FadeIn *fade = FadeIn::of(w))
                    fade->setBlending(false);
            form8->CheckBox1Click();
        }
    };
    h.scanPlugins = [this] {
        PluginFlags flags;
        flags.useNewPlugins = options.descriptorPlugins();
        flags.useOldPlugins = options.folderPlugins();
        extensions->loadPlugins(flags, pumpEvents);
    };
    h.closeSplash = [this] {
        if (form9)
            form9->requestClose();
    };

    StartupWork work(m_services.catalogue, startupSetup.arguments, std::move(h));
    work.setRunOutInterval(startupSetup.runOutMs);
    form9->setTimings(startupSetup.splash);
    form9->setWork(&work);
    form9->setThemeLoader([player] {
        if (player)
            player->loadTheme();
    });
    form9->setEndingCheck([this] { return ending(); });
    form9->setChooserLoader([this] { startup::loadChoosers(m_services); });
    if (startupSetup.programMedia)
        form9->setOtherVideoFiles({startup::programMediaFile(QStringLiteral("Kelvaro3d.avi"))});
    // A quit request before the splash is shown ends it at once too.
    if (m_quitRequests && m_quitRequests->requested())
        m_terminating = true;
    else
        showSplashModally(form9);
    delete form9;
    form9 = nullptr;

    if (m_quitRequests && m_quitRequests->requested())
        return false; // the rest of the first refresh is not needed for an ending program
    if (startupSetup.programMedia)
        mainStart->startLogo();
    mainStart->startFadeIn();
    return true;
}

// The program's appearance: its language and font, fade-ins of the translucent windows, the
// transparency window's accept targets, and skins.
#include "app/Program.h"

#include "about/AboutWindow.h"
#include "appearance/FadeIn.h"
#include "appearance/FlatPanel.h"
#include "appearance/Skins.h"
#include "appearance/SkinsWindow.h"
#include "appearance/TransparencyWindow.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/GiveDialog.h"
#include "mainwindow/MainWindow.h"
#include "views/DebtorsWindow.h"
#include "views/HistoryWindow.h"
#include "views/InformationWindow.h"
#include "views/OthersDisksWindow.h"
#include "views/SearchWindow.h"
#include "widgets/Services.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void Program::wireAppearance()
{
    using Start = FadeIn::Start;
    struct Fade {
        QWidget *window;
        FadeIn::Options options;
    };
    // The search, information and skins windows start their timers at every show; the skins
    // and About windows run theirs from creation too.
    const Fade fades[] = {
        {addOwnDialog, {10, Start::WhenTransparent, false}},  {giveDialog, {10, Start::WhenTransparent, false}},
        {historyWindow, {10, Start::WhenTransparent, false}},  {debtorsWindow, {10, Start::WhenTransparent, false}},
        {othersWindow, {10, Start::WhenTransparent, false}},  {addOthersDialog, {10, Start::WhenTransparent, false}},
        {searchWindow, {20, Start::Always, false}},          {informationWindow, {20, Start::Always, false}},
        {skinsWindow, {20, Start::Always, true}},           {aboutWindow, {10, Start::WhenTransparent, true}},
    };
    for (const Fade &f : fades)
        new FadeIn(f.window, settings, f.options);

    transparencyWindow->setAcceptTargets({FadeIn::of(addOwnDialog), FadeIn::of(giveDialog),
                                          FadeIn::of(historyWindow), FadeIn::of(debtorsWindow),
                                          FadeIn::of(othersWindow)});
    QObject::connect(skinsWindow, &SkinsWindow::applySkinRequested, skinsWindow, [this] { applySkin(); });

    // The flat tool panel of the main window follows the options file.
    const MainWindowParts parts = mainWindow->parts();
    if (parts.flatPanel) {
        auto *flat = new FlatPanel(parts.flatPanel, parts.panelButtons, options, mainWindow);
        flat->watch(parts.mainImage, parts.clientArea, parts.diskList);
        QObject::connect(&options, &Options::loaded, flat, [this, flat] {
            if (options.showFlatPanelOnStart())
                flat->showOnStart();
        });
    }
}

void setUpLanguageAndFont()
{
    // Standard buttons and dialogs read "Да", "Нет", "Отмена".
    auto *qtRussian = new QTranslator(QCoreApplication::instance());
    if (qtRussian->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtRussian);
    // Small enough for the captions of the fixed-size windows.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void Program::applySkin()
{
    skins::applySkin(m_services.catalogue,
                     {mainWindow, addOwnDialog, giveDialog, historyWindow, debtorsWindow, othersWindow,
                      addOthersDialog, transparencyWindow, searchWindow, informationWindow, skinsWindow},
                     m_services.package.skinsFolder());
}

void Program::startupSkinScan(bool skip)
{
    const QStringList names =
        skins::startupScan(m_services.catalogue, skip, [this] { applySkin(); }, m_services.package.skinsFolder());
    skinsWindow->setSkins(names);
    if (names.isEmpty())
        if (QAction *skinsEntry = mainWindow->parts().skinsEntry)
            skinsEntry->setVisible(false);
}

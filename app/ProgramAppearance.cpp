// The program's appearance: fade-ins of the translucent windows, the transparency window's
// accept targets, and skins.
#include "Program.h"

#include "AboutWindow.h"
#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "DebtorsWindow.h"
#include "FadeIn.h"
#include "FlatPanel.h"
#include "GiveDialog.h"
#include "HistoryWindow.h"
#include "InformationWindow.h"
#include "MainWindow.h"
#include "OthersDisksWindow.h"
#include "SearchWindow.h"
#include "Services.h"
#include "Skins.h"
#include "SkinsWindow.h"
#include "TransparencyWindow.h"

#include <QAction>

// Called from the constructor once all the windows exist. It only attaches helpers and callbacks:
// the options file is read later, in runStartup, so whatever depends on it has to wait for a
// signal.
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
        {form2, {10, Start::WhenTransparent, false}},  {form3, {10, Start::WhenTransparent, false}},
        {form4, {10, Start::WhenTransparent, false}},  {form5, {10, Start::WhenTransparent, false}},
        {form6, {10, Start::WhenTransparent, false}},  {form7, {10, Start::WhenTransparent, false}},
        {form10, {20, Start::Always, false}},          {form11, {20, Start::Always, false}},
        {form12, {20, Start::Always, true}},           {form13, {10, Start::WhenTransparent, true}},
    };
    // The pointers are not kept. FadeIn::of(window) finds each one again, both just below and in
    // runStartup, which turns blending off through it.
    for (const Fade &f : fades)
        new FadeIn(f.window, settings, f.options);

    // Must follow the loop above, which creates the fades looked up here.
    form8->setAcceptTargets({FadeIn::of(form2), FadeIn::of(form3), FadeIn::of(form4), FadeIn::of(form5),
                             FadeIn::of(form6)});
    form12->setApplySkin([this] { ApplySkin(); });

    // The flat tool panel of the main window follows the options file.
    if (auto *panel = form1->findChild<QWidget *>(QStringLiteral("Panel1"))) {
        auto *flat = new FlatPanel(panel, options, form1);
        flat->watch(form1->findChild<QWidget *>(QStringLiteral("MainImage")),
                    form1->findChild<QWidget *>(QStringLiteral("ClientArea")),
                    form1->findChild<QWidget *>(QStringLiteral("DiskBox")));
        // Options are not loaded yet at this point, so whether to show the panel is decided when
        // the loaded signal arrives.
        QObject::connect(&options, &Options::loaded, flat, [this, flat] {
            if (options.showFlatPanelOnStart())
                flat->showOnStart();
        });
    }
}

// Reached from the skins window and from the start-up scan. Forms 9, 13, 14 and 15 are not in the
// list and keep their own look.
void Program::ApplySkin()
{
    skins::applySkin(m_services.catalogue,
                     {form1, form2, form3, form4, form5, form6, form7, form8, form10, form11, form12},
                     m_services.package.skinsFolder());
}

// Passes the names found to the skins window, even when there are none; in that case the menu
// entry N27 is hidden too, provided the main window has an action of that name.
void Program::startupSkinScan(bool skip)
{
    const QStringList names =
        skins::startupScan(m_services.catalogue, skip, [this] { ApplySkin(); }, m_services.package.skinsFolder());
    form12->setSkins(names);
    if (names.isEmpty())
        if (QAction *n27 = form1->findChild<QAction *>(QStringLiteral("N27")))
            n27->setVisible(false);
}

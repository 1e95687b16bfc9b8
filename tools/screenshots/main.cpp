// Renders every window of the program on a data folder into PNG files, for looking at
// what we build:  kelvaro-screenshots <data folder> <output folder>
#include "about/AboutWindow.h"
#include "app/Program.h"
#include "appearance/SkinsWindow.h"
#include "appearance/TransparencyWindow.h"
#include "base/Catalogue.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/EditDiskWindow.h"
#include "commands/GiveDialog.h"
#include "mainwindow/MainWindow.h"
#include "views/DebtorsWindow.h"
#include "views/HistoryWindow.h"
#include "views/InformationWindow.h"
#include "views/OthersDisksWindow.h"
#include "views/SearchWindow.h"
#include "widgets/QtPorts.h"
#include "widgets/Services.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QTimer>

namespace {

// Boxes are printed instead of shown, so nothing waits for a click.
class PrintedPrompts : public Prompts {
public:
    // Answers each box at once, so code that waits for a reply continues straight away. A Yes/No
    // question gets No, which declines whatever was asked; any other set of buttons gets Ok.
    PromptAnswer show(const Prompt &p) override
    {
        QTextStream(stdout) << "box: [" << p.title << "] " << p.text << '\n';
        return p.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
    }
};

// Shows the widget, lets Qt lay it out and paint it, then writes its picture as name.png in dir
// and prints its size. The widget stays visible afterwards; hiding it is left to the caller.
void save(QWidget *w, const QString &dir, const QString &name)
{
    w->show();
    w->raise();
    // The program never enters exec(), so queued events are handled only where processEvents() is
    // called, as here before the grab.
    QApplication::processEvents();
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    QTextStream(stdout) << name << ": " << w->width() << 'x' << w->height() << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before any font or widget. It also strips the options Qt itself knows from argc
    // and argv: "-platform offscreen data out" starts with argc 5 and leaves 3, so the check below
    // counts only the program's own arguments.
    QApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: kelvaro-screenshots <data folder> <output folder>\n";
        return 2;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not scale with the screen's DPI as points would, and setting the font
    // before the windows are built means they are laid out with it.
    font.setPixelSize(11);
    QApplication::setFont(font);
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    // Creates missing parent folders too and accepts an existing one; saving a picture would not
    // create the folder.
    QDir().mkpath(outDir);

    // From here each object is built on those above it. Locals are destroyed in reverse order, so
    // the windows go before the services they use.
    Catalogue catalogue(dataDir);
    PrintedPrompts prompts;
    SilentSounds sounds;
    ProcessLauncher launcher;
    SystemClock clock;
    CatalogueSession session(catalogue, clock, prompts);
    Services services{catalogue, prompts, sounds, launcher, clock, session};
    Program program(services);
    program.mainWindow->show();
    QApplication::processEvents();
    // value(0) gives an empty default when no disk is listed, where at(0) would be out of range.
    // The selection comes before the other pictures because the history window reads the current
    // disk as it is shown.
    program.mainWindow->selectInList(program.mainWindow->listedDisks().value(0));
    save(program.mainWindow, outDir, QStringLiteral("Form1"));

    QList<QPair<QWidget *, QString>> windows = {
        {program.addOwnDialog, QStringLiteral("Form2")},   {program.giveDialog, QStringLiteral("Form3")},
        {program.historyWindow, QStringLiteral("Form4")},   {program.debtorsWindow, QStringLiteral("Form5")},
        {program.othersWindow, QStringLiteral("Form6")},   {program.transparencyWindow, QStringLiteral("Form8")},
        {program.addOthersDialog, QStringLiteral("Form7")},   {program.searchWindow, QStringLiteral("Form10")},
        {program.informationWindow, QStringLiteral("Form11")}, {program.skinsWindow, QStringLiteral("Form12")},
        {program.aboutWindow, QStringLiteral("Form13")}, {program.editWindow, QStringLiteral("Form14")},
        {program.debugWindow, QStringLiteral("Form15")},
    };
    for (const auto &[w, name] : windows) {
        save(w, outDir, name);
        // Hidden again so that windows do not pile up; the main window stays open for the menus
        // below.
        w->hide();
    }
    // The menus of the main window, each opened once.
    for (QAction *a : program.mainWindow->menuBar()->actions()) {
        // Plain actions have no menu and give null, and hidden menus are passed over.
        if (QMenu *m = a->menu(); m && a->isVisible()) {
            // popup() returns at once, where exec() would wait for a choice.
            m->popup(program.mainWindow->mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            m->grab().save(outDir + QStringLiteral("/menu-") + a->objectName() + QStringLiteral(".png"));
            m->hide();
        }
    }
    // The disk list's popup and the sound theme submenu.
    for (const char *name : {"DiskPopupMenu", "N30Menu"}) {
        // Searches all descendants by object name; a name that is not found is skipped without a
        // picture.
        if (QMenu *m = program.mainWindow->findChild<QMenu *>(QString::fromLatin1(name))) {
            m->popup(program.mainWindow->mapToGlobal(QPoint(40, 40)));
            QApplication::processEvents();
            m->grab().save(outDir + QStringLiteral("/menu-") + QString::fromLatin1(name) + QStringLiteral(".png"));
            m->hide();
        }
    }
    return 0;
}

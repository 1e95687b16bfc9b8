// Renders every window of the program on a data folder into PNG files, for looking at
// what we build:  kelvaro-screenshots <data folder> <output folder>
#include "AboutWindow.h"
#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "Catalogue.h"
#include "DebtorsWindow.h"
#include "EditDiskWindow.h"
#include "GiveDialog.h"
#include "HistoryWindow.h"
#include "InformationWindow.h"
#include "MainWindow.h"
#include "OthersDisksWindow.h"
#include "Program.h"
#include "QtPorts.h"
#include "SearchWindow.h"
#include "Services.h"
#include "SkinsWindow.h"
#include "TransparencyWindow.h"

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
    // A yes/no question gets No, so code that asks before acting takes its declining branch; every
    // other button set gets Ok.
    PromptAnswer show(const Prompt &p) override
    {
        QTextStream(stdout) << "box: [" << p.title << "] " << p.text << '\n';
        return p.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
    }
};

// Writes one widget to dir/name.png and prints its size, so name "Form5" ends up in Form5.png. The
// widget is left visible; hiding it is up to the caller.
void save(QWidget *w, const QString &dir, const QString &name)
{
    w->show();
    w->raise();
    // Handles the events queued by show() and raise(), so layout is settled before grab() renders
    // the widget.
    QApplication::processEvents();
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    QTextStream(stdout) << name << ": " << w->width() << 'x' << w->height() << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication removes the Qt options it recognises from argc and argv, so the count below
    // sees what is left. This function never enters app.exec(); it handles events through explicit
    // processEvents() calls.
    QApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: kelvaro-screenshots <data folder> <output folder>\n";
        return 2;
    }
    // A size in pixels keeps text the same height whatever the screen's DPI. It is set before the
    // windows are built, so they start out with it.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    // Creates missing parent folders too, and an existing folder is fine. Saving a picture does
    // not create its folder.
    QDir().mkpath(outDir);

    // The order of these locals matters: the session is built from the catalogue, clock and
    // prompts, and the services from all six. Destruction runs in reverse, so the program goes
    // before the objects it was given.
    Catalogue catalogue(dataDir);
    PrintedPrompts prompts;
    SilentSounds sounds;
    ProcessLauncher launcher;
    SystemClock clock;
    CatalogueSession session(catalogue, clock, prompts);
    Services services{catalogue, prompts, sounds, launcher, clock, session};
    Program program(services);
    program.form1->show();
    QApplication::processEvents();
    // With an empty list, value(0) yields a default value where indexing would be out of range.
    program.form1->selectInList(program.form1->listedDisks().value(0));
    save(program.form1, outDir, QStringLiteral("Form1"));

    QList<QPair<QWidget *, QString>> windows = {
        {program.form2, QStringLiteral("Form2")},   {program.form3, QStringLiteral("Form3")},
        {program.form4, QStringLiteral("Form4")},   {program.form5, QStringLiteral("Form5")},
        {program.form6, QStringLiteral("Form6")},   {program.form8, QStringLiteral("Form8")},
        {program.form7, QStringLiteral("Form7")},   {program.form10, QStringLiteral("Form10")},
        {program.form11, QStringLiteral("Form11")}, {program.form12, QStringLiteral("Form12")},
        {program.form13, QStringLiteral("Form13")}, {program.form14, QStringLiteral("Form14")},
        {program.form15, QStringLiteral("Form15")},
    };
    for (const auto &[w, name] : windows) {
        save(w, outDir, name);
        // Form1 is not in this list and stays open, because the menus below are placed relative to
        // it.
        w->hide();
    }
    // The menus of the main window, each opened once.
    for (QAction *a : program.form1->menuBar()->actions()) {
        if (QMenu *m = a->menu(); m && a->isVisible()) {
            // popup() returns at once, whereas exec() would wait for a choice.
            m->popup(program.form1->mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            m->grab().save(outDir + QStringLiteral("/menu-") + a->objectName() + QStringLiteral(".png"));
            m->hide();
        }
    }
    // The disk list's popup and the sound theme submenu.
    for (const char *name : {"DiskPopupMenu", "N30Menu"}) {
        // A name that is not found gives null and is skipped without a picture.
        if (QMenu *m = program.form1->findChild<QMenu *>(QString::fromLatin1(name))) {
            m->popup(program.form1->mapToGlobal(QPoint(40, 40)));
            QApplication::processEvents();
            m->grab().save(outDir + QStringLiteral("/menu-") + QString::fromLatin1(name) + QStringLiteral(".png"));
            m->hide();
        }
    }
    return 0;
}

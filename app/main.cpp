// Kelvaro: a home catalogue of CD and DVD disks and of who borrowed them.
#include "Catalogue.h"
#include "EventSoundPlayer.h"
#include "Heap.h"
#include "MainWindow.h"
#include "Program.h"
#include "QtPorts.h"
#include "CatalogueSession.h"
#include "Services.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    heap::keepLargeBlocksApart();
    QApplication app(argc, argv);
    // The application title. No display name: on X11 Qt would append it to every caption.
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    // Lets a Wayland desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARO_APP_ID));

    // Standard buttons and dialogs read "Да", "Нет", "Отмена".
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtRussian);

    // Small enough for the captions of the fixed-size windows.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    Catalogue catalogue(QDir::currentPath());
    MessageBoxPrompts prompts;
    EventSoundPlayer sounds(catalogue);
    ProcessLauncher launcher;
    SystemClock clock;
    CatalogueSession session(catalogue, clock, prompts);
    Services services{catalogue, prompts, sounds, launcher, clock, session};
    // The shipped plug-ins, sounds and skins, beside the program as installed or built.
    services.package = PackageFolders::besideProgram(QCoreApplication::applicationDirPath());
    sounds.setPackageSound(services.package.soundFolder());

    // A second copy on the same folder would overwrite the first one's changes.
    if (!claimCatalogueFolder(services))
        return 1;
    services.reportWrite(catalogue.ensureDisksFolder());

    Program program(services);
    program.watchQuitRequests();
    program.form1->show();
    // "-terminate", or a quit request during the start-up: no close handling, nothing saved.
    if (program.ending())
        return 0;
    return QApplication::exec();
}

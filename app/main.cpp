// Kelvaro: a home catalogue of CD and DVD disks and of who borrowed them.
#include "app/Program.h"
#include "base/Catalogue.h"
#include "base/CatalogueSession.h"
#include "base/Heap.h"
#include "base/Options.h"
#include "extensions/EventSoundPlayer.h"
#include "mainwindow/MainWindow.h"
#include "widgets/QtPorts.h"
#include "widgets/Services.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] =
    "Использование: kelvaro [ключ ...]\n"
    "Домашний каталог дисков CD и DVD и тех, кто их взял. Каталог - текущая папка.\n"
    "\n"
    "  -noskins       не искать скины\n"
    "  -noplugins     не искать плагины\n"
    "  -debugskins    показать кнопку \"Обновить\" в окне скинов\n"
    "  -nologo        убрать анимированный логотип\n"
    "  -hideexit      скрыть пункт \"Выход\"\n"
    "  -hideoptions   скрыть меню \"Опции\"\n"
    "  -hideabout     скрыть пункт \"О программе\"\n"
    "  -terminate     завершиться сразу после запуска, ничего не сохраняя\n"
    "  -noconfirm     выполнять команды без вопросов\n"
    "  -multiwindows  открыть все окна сразу\n"
    "  -recoverbase   восстановить список дисков по файлам Disks/*.dat\n"
    "  -nowarn        не проверять версию библиотеки строк\n"
    "  --help         показать эту справку и выйти\n"
    "  --version      показать версию и выйти\n"
    "\n"
    "Прочие аргументы не учитываются. Подробнее: man kelvaro, в программе - клавиша F1.\n";

// --help and --version answer on the terminal before anything else happens: no display is
// needed and the current folder, which would be the catalogue, is left alone.
bool answeredFromCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("Kelvaro " KELVARO_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredFromCommandLine(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    heap::keepLargeBlocksApart();
    // Nothing here draws through OpenGL (the intro's frames are plain pictures): without a GL
    // integration no graphics context is made for the media layer, which a machine without a
    // graphics processor renders in software (some 80 MB) or shows black.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    // The application title. No display name: on X11 Qt would append it to every caption.
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    // Lets a Wayland desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARO_APP_ID));

    setUpLanguageAndFont();

    const QString startFolder = QDir::currentPath();
    Catalogue catalogue(startFolder, options::recordDates(startFolder));
    MessageBoxPrompts prompts;
    EventSoundPlayer sounds(catalogue);
    ProcessLauncher launcher;
    SystemClock clock;
    CatalogueSession session(catalogue, clock, prompts);
    Services services{catalogue, prompts, sounds, launcher, clock, session};
    // The shipped plug-ins, sounds and skins, beside the program as installed or built.
    services.package = PackageFolders::besideProgram(QCoreApplication::applicationDirPath());
    sounds.setPackageSound(services.package.soundFolder());

    // The catalogue RootDir names is entered before anything is read; a second copy on the
    // same folder would overwrite the first one's changes. Once the lock is held, what a killed
    // run left behind (temporary files, a delete or rename cut short) is settled there, before
    // anything is read.
    if (!openCatalogueFolder(services))
        return 1;
    services.reportWrite(catalogue.ensureDisksFolder());

    Program program(services);
    program.startupSetup.optionsFolder = startFolder;
    program.watchQuitRequests();
    program.mainWindow->show();
    // "-terminate", or a quit request during the start-up: no close handling, nothing saved.
    // A quit request while a box of the first refresh was up has closed the program already.
    if (program.ending() || program.closed())
        return 0;
    return QApplication::exec();
}

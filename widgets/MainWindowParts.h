// The parts of the main window that the start-up, the extensions and the appearance work on,
// handed out as typed pointers: renaming an object in the form then fails to build instead of
// quietly switching a feature off.
#pragma once

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QString;
class QTimer;
class QToolButton;
class QWidget;

struct MainWindowParts {
    QMainWindow *window = nullptr;

    // The four switches of "Опции".
    QAction *soundSwitch = nullptr;        // "Использовать звук"
    QAction *transparencySwitch = nullptr; // "Использовать прозрачность"
    QAction *menuIconsSwitch = nullptr;    // "Показать иконки в меню"
    QAction *debtorCheckSwitch = nullptr;  // "Проверять должников"

    QTimer *fadeTimer = nullptr; // carries the main window's fade-in after the splash
    QLabel *logo = nullptr;      // where the logo clip plays

    // Where plug-ins and sound themes add their entries.
    QMenuBar *menuBar = nullptr;
    QMenu *diskPopupMenu = nullptr;  // over the disk list
    QMenu *diskMenu = nullptr;       // "Диск"
    QMenu *windowMenu = nullptr;     // "Окно"
    QMenu *optionsMenu = nullptr;    // "Опции"
    QMenu *pluginsMenu = nullptr;    // "Плагины"
    QMenu *soundThemeMenu = nullptr; // "Звуковые схемы"
    QAction *skinsEntry = nullptr;   // "Скины", hidden when there is no skin
    // "Индексировать" and "Просмотр" of the hidden "Содержимое".
    QAction *indexEntry = nullptr;
    QAction *browseEntry = nullptr;

    // The flat tool panel and what the pointer crosses on its way to it.
    QWidget *flatPanel = nullptr;
    // Its buttons, top to bottom: add, delete, edit, give, take back, history, information.
    std::array<QToolButton *, 7> panelButtons{};
    QWidget *mainImage = nullptr;
    QWidget *clientArea = nullptr;
    QWidget *diskList = nullptr;

    // A menu entry named in the user's Options.dat by its object name; null when there is none.
    std::function<QAction *(const QString &objectName)> entryNamed;
    // The window still has its starting caption: neither the start-up work nor ten seconds
    // have passed.
    std::function<bool()> showsStartingCaption;
};

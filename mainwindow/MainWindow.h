// The main window: disk list, information panel, menus, and the order of the refresh's steps.
#pragma once

#include "stringlib/FoldedList.h"
#include "widgets/Hub.h"
#include "widgets/MainWindowParts.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
struct Services;
class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QStringListModel;
class QTimer;

// The tooltip of the disk list: the name, then at most limit - 2 lines of the information
// and "..." when more remain. Nothing is built for a limit of 0.
QString buildDiskTooltip(const QString &name, const QStringList &informationLines, int limit);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Services &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Where the menus send the commands of other windows.
    void setHub(Hub *hub) { m_hub = hub; }
    // What the start-up, the extensions and the appearance work on.
    MainWindowParts parts() const;
    // Start-up work run inside the first refresh (splash, choosers); false when the program
    // was asked to end meanwhile and the refresh stops there. The settings at every refresh.
    void setStartupWork(std::function<bool()> work) { m_startupWork = std::move(work); }
    void setSettingsLoader(std::function<void()> loader) { m_loadSettings = std::move(loader); }
    // The start-up work has run (the captions only show it).
    bool startupDone() const { return m_startupDone; }
    // Neither the start-up work nor the caption timer has replaced the starting caption.
    bool showsStartingCaption() const { return m_showsStartingCaption; }
    // The close handling (the exit sound, the list and settings saved); false keeps the window open.
    void setCloseHandling(std::function<bool()> handling) { m_closeHandling = std::move(handling); }
    // The window was closed and its close handling has run: the run is over, even when a
    // refresh or a box it was in the middle of has yet to return.
    bool closed() const { return m_closed; }
    void setMaxHintStrings(int limit) { m_maxHintStrings = limit; }
    int maxHintStrings() const { return m_maxHintStrings; }

    // The refresh of every view: the session's refresh, the settings, the start-up work the
    // first time, the overdue boxes, the filter menus and the list.
    void refresh();
    // The panel and the windows that follow the selection show the selected disk.
    void showSelectedDisk();
    // The list made again through the active filters, and "Активные" with them.
    void showFilteredList();

    bool sorted() const;
    QString toolTipText() const;

    // The session's current disk, which the information panel's caption shows.
    QString currentDisk() const;
    void setCurrentDisk(const QString &name);
    // Selects the first list entry equal to name without regard to case and runs the
    // selection; false when the list does not show that disk.
    bool selectInList(const QString &name);
    // The same entry made the selected one without running the selection.
    bool markInList(const QString &name);
    void runSelection() { showSelectedDisk(); }
    bool hasSelection() const;
    QString selectedName() const;
    // The names the list shows now, and their upper-cased keys.
    QStringList listedDisks() const;
    lexfold::FoldedList listedKeys() const;
    // The count shown after "Должников : ".
    QString debtorCountText() const;

    // The disk commands as the menus run them.
    void giveCommand() { run(Command::Give); }
    void takeBackCommand() { run(Command::TakeBack); }
    void deleteCommand() { run(Command::Delete); }
    void historyCommand() { run(Command::History); }
    void informationCommand() { run(Command::Information); }
    void informationPopupCommand() { run(Command::InformationPopup); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeTimers();
    void followSession();
    void buildPanel();
    void buildMainMenu();
    void buildPopupMenu();
    // A filter submenu's entries: the list file's lines at the last refresh, made into
    // menu items when the submenu opens.
    struct FilterMenu {
        QStringList lines;
        bool built = false;
    };
    void rebuildFilterMenus();
    void fillFilterMenu(QMenu *menu, FilterMenu &entries, void (MainWindow::*choose)(const QString &));
    void showListedCount();
    void showToday();
    void checkOverdueLoans();
    void filterByType(const QString &type);
    void filterByDebtor(const QString &debtor);
    void removeFilter(const QString &entry);
    void clearFilters();
    void sortList();
    void exitChosen();
    void showVersionCaption();

    void run(Command command)
    {
        if (m_hub)
            m_hub->run(command);
    }

    Services &m_services;
    Hub *m_hub = nullptr;
    std::unique_ptr<Ui::MainWindow> ui;
    std::function<bool()> m_startupWork;
    std::function<void()> m_loadSettings;
    std::function<bool()> m_closeHandling;

    bool m_startupDone = false; // the start-up work has run, inside the first refresh
    bool m_showsStartingCaption = true;
    bool m_closed = false;
    int m_maxHintStrings = 15;
    bool m_marking = false; // selecting an entry without running the selection
    int m_pressedRow = -1;  // the row whose selection the current mouse press has run

    QStringListModel *m_listModel = nullptr;
    QListView *m_diskList = nullptr;
    QGroupBox *m_diskPanel = nullptr; // its caption names the current disk
    // The panel's values for the shown disk.
    QLabel *m_typeValue = nullptr, *m_givenValue = nullptr, *m_untilValue = nullptr, *m_debtorValue = nullptr;
    QLabel *m_othersMark = nullptr, *m_ownerHeading = nullptr, *m_ownerValue = nullptr;
    // The counters and today's date.
    QLabel *m_debtorCount = nullptr, *m_diskCount = nullptr, *m_today = nullptr;
    QMenu *m_diskPopupMenu = nullptr;
    QMenu *m_typeFilterMenu = nullptr, *m_debtorFilterMenu = nullptr, *m_activeFiltersMenu = nullptr;
    FilterMenu m_typeMenu, m_debtorMenu;
    QAction *m_debtorCheckSwitch = nullptr;
    QTimer *m_fadeTimer = nullptr;    // what the start-up hangs the fade-in on
    QTimer *m_captionTimer = nullptr; // the version caption, ten seconds on
};

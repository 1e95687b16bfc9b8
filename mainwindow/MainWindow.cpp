#include "mainwindow/MainWindow.h"

#include "base/DiskName.h"
#include "base/Filters.h"
#include "base/ShortDate.h"
#include "ui_MainWindow.h"
#include "widgets/MenuItems.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

const QString kWelcomeCaption = QStringLiteral("Добро пожаловать в Kelvaro");
const QString kVersionCaption = QStringLiteral("Kelvaro by Norvale ver. 1.6");

} // namespace

QString buildDiskTooltip(const QString &name, const QStringList &informationLines, int limit)
{
    if (limit <= 0)
        return QString();
    QString hint = name + u'\n';
    int budget = limit - 1;
    for (qsizetype i = 0; i < informationLines.size() && budget > 0; ++i) {
        if (budget == 1) {
            hint += QStringLiteral("...\n");
            break;
        }
        hint += informationLines.at(i) + u'\n';
        --budget;
    }
    hint.chop(1);
    return hint;
}

MainWindow::MainWindow(Services &services, QWidget *parent)
    : QMainWindow(parent), m_services(services), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    buildPanel();
    buildPopupMenu();
    buildMainMenu();
    // The menu bar's height follows the font, so the window's height is known only here.
    setFixedSize(417, 225 + menuBar()->sizeHint().height());
    windowkit::centreOnScreen(this);

    makeTimers();
    followSession();
}

MainWindow::~MainWindow() = default;

void MainWindow::makeTimers()
{
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setObjectName(QStringLiteral("Timer1"));
    m_fadeTimer->setInterval(20);
    m_captionTimer = new QTimer(this);
    m_captionTimer->setObjectName(QStringLiteral("Timer2"));
    m_captionTimer->setInterval(10000);
    connect(m_captionTimer, &QTimer::timeout, this, &MainWindow::showVersionCaption);
    m_captionTimer->start();
}

void MainWindow::followSession()
{
    // The list and the panel's caption follow the session.
    CatalogueSession &session = m_services.session;
    connect(&session, &CatalogueSession::listedReset, this,
            [this] { m_listModel->setStringList(m_services.session.listedDisks()); });
    connect(&session, &CatalogueSession::listedAppended, this, [this](const QString &name) {
        const int row = m_listModel->rowCount();
        m_listModel->insertRows(row, 1);
        m_listModel->setData(m_listModel->index(row), name);
    });
    connect(&session, &CatalogueSession::listedRemoved, this,
            [this](qsizetype row) {
                // The view would pass the selection on to a neighbour and run it there; the
                // list is left with no entry selected instead.
                m_marking = true;
                m_listModel->removeRows(int(row), 1);
                m_diskList->selectionModel()->clear();
                m_marking = false;
            });
    connect(&session, &CatalogueSession::listedRenamed, this, [this](qsizetype row, const QString &name) {
        m_listModel->setData(m_listModel->index(int(row)), name);
    });
    connect(&session, &CatalogueSession::currentDiskChanged, m_diskPanel, &QGroupBox::setTitle);
    // Base.lst that could not be read is written back from the list; a failed write is told.
    connect(&session, &CatalogueSession::baseListReloaded, this,
            [this](const Status &status) { m_services.reportWrite(status); });
}

void MainWindow::buildPanel()
{
    m_diskList = ui->DiskBox;
    m_listModel = new QStringListModel(this);
    m_diskList->setModel(m_listModel); // uniform item sizes (in the form) keep 100,000 rows quick
    // The selection runs when an entry becomes selected, by mouse or keyboard.
    connect(m_diskList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                if (selected.indexes().isEmpty() || m_marking)
                    return;
                m_pressedRow = selected.indexes().first().row();
                showSelectedDisk();
            });
    // Each press starts with no selection run; one that moves the selection is handled there.
    m_diskList->viewport()->installEventFilter(this);
    connect(m_diskList, &QListView::clicked, this, [this](const QModelIndex &index) {
        // A click that moved the selection was handled already; a click on the entry that
        // was selected runs the selection again.
        if (index.row() == m_pressedRow) {
            m_pressedRow = -1;
            return;
        }
        showSelectedDisk();
    });
    connect(m_diskList, &QListView::doubleClicked, this, [this] { informationPopupCommand(); });
    connect(m_diskList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_diskPopupMenu->popup(m_diskList->viewport()->mapToGlobal(pos)); });

    m_diskPanel = ui->GroupBox2;
    m_typeValue = ui->Label6;
    m_givenValue = ui->Label8;
    m_untilValue = ui->Label2;
    m_debtorValue = ui->Label4;
    m_othersMark = ui->Label15;
    m_ownerHeading = ui->Label16;
    m_ownerValue = ui->Label17;
    m_debtorCount = ui->Label10;
    m_diskCount = ui->Label12;
    m_today = ui->Label14;

    // The flat tool panel (hidden until it is switched on) and what its buttons run.
    const std::pair<QToolButton *, Command> panelButtons[] = {
        {ui->SpeedButton1, Command::AddOwn}, {ui->SpeedButton2, Command::Delete},
        {ui->SpeedButton3, Command::Edit},   {ui->SpeedButton4, Command::Give},
        {ui->SpeedButton5, Command::TakeBack}, {ui->SpeedButton6, Command::History},
        {ui->SpeedButton7, Command::Information},
    };
    for (const auto &[button, command] : panelButtons)
        connect(button, &QToolButton::clicked, this, [this, command = command] { run(command); });
}

MainWindowParts MainWindow::parts() const
{
    MainWindowParts p;
    p.window = const_cast<MainWindow *>(this);
    p.soundSwitch = ui->N4;
    p.transparencySwitch = ui->N12;
    p.menuIconsSwitch = ui->N26;
    p.debtorCheckSwitch = ui->N19;
    p.fadeTimer = m_fadeTimer;
    p.logo = ui->Animate1;
    p.menuBar = menuBar();
    p.diskPopupMenu = m_diskPopupMenu;
    p.diskMenu = ui->N1Menu;
    p.windowMenu = ui->N23Menu;
    p.optionsMenu = ui->N20Menu;
    p.pluginsMenu = ui->N6Menu;
    p.soundThemeMenu = ui->N30Menu;
    p.skinsEntry = ui->N27;
    p.indexEntry = ui->N33;
    p.browseEntry = ui->N34;
    p.flatPanel = ui->Panel1;
    p.panelButtons = {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3, ui->SpeedButton4,
                      ui->SpeedButton5, ui->SpeedButton6, ui->SpeedButton7};
    p.mainImage = ui->MainImage;
    p.clientArea = ui->ClientArea;
    p.diskList = ui->DiskBox;
    // Options.dat names entries as the form does; the form's own lookup answers it.
    p.showsStartingCaption = [this] { return m_showsStartingCaption; };
    p.entryNamed = [window = p.window](const QString &objectName) {
        return window->findChild<QAction *>(objectName);
    };
    return p;
}

void MainWindow::buildPopupMenu()
{
    // The form holds the entries; the menu itself pops up over the list.
    m_diskPopupMenu = new QMenu(this);
    m_diskPopupMenu->setObjectName(QStringLiteral("DiskPopupMenu"));
    m_diskPopupMenu->addActions({ui->N15, ui->N16, ui->N17, ui->N24, ui->N29});
    connect(ui->N15, &QAction::triggered, this, &MainWindow::giveCommand);
    connect(ui->N16, &QAction::triggered, this, &MainWindow::takeBackCommand);
    connect(ui->N17, &QAction::triggered, this, &MainWindow::historyCommand);
    connect(ui->N24, &QAction::triggered, this, &MainWindow::informationPopupCommand);
    connect(ui->N29, &QAction::triggered, this, &MainWindow::deleteCommand);
}

void MainWindow::buildMainMenu()
{
    // A submenu's entry is named as its menu without "Menu" (N1Menu opens from N1); a form
    // cannot name or hide that entry itself.
    const QList<QMenu *> menus = menuBar()->findChildren<QMenu *>();
    for (QMenu *m : menus) {
        if (m->objectName().endsWith(QLatin1String("Menu")))
            m->menuAction()->setObjectName(m->objectName().chopped(4));
    }
    for (QMenu *hidden : {ui->N32Menu, ui->N30Menu, ui->N6Menu})
        hidden->menuAction()->setVisible(false);
    m_typeFilterMenu = ui->N38Menu;
    m_debtorFilterMenu = ui->N39Menu;
    m_activeFiltersMenu = ui->N40Menu;
    connect(m_typeFilterMenu, &QMenu::aboutToShow, this,
            [this] { fillFilterMenu(m_typeFilterMenu, m_typeMenu, &MainWindow::filterByType); });
    connect(m_debtorFilterMenu, &QMenu::aboutToShow, this,
            [this] { fillFilterMenu(m_debtorFilterMenu, m_debtorMenu, &MainWindow::filterByDebtor); });
    m_debtorCheckSwitch = ui->N19;

    connect(ui->N2, &QAction::triggered, this, [this] { run(Command::AddOwn); });
    connect(ui->N22, &QAction::triggered, this, [this] { run(Command::AddOthers); });
    connect(ui->N3, &QAction::triggered, this, &MainWindow::deleteCommand);
    connect(ui->N31, &QAction::triggered, this, [this] { run(Command::Edit); });
    connect(ui->N7, &QAction::triggered, this, &MainWindow::giveCommand);
    connect(ui->N8, &QAction::triggered, this, &MainWindow::takeBackCommand);
    connect(ui->N9, &QAction::triggered, this, &MainWindow::historyCommand);
    connect(ui->N25, &QAction::triggered, this, &MainWindow::informationCommand);

    connect(ui->N18, &QAction::triggered, this, [this] { run(Command::Transparency); });
    connect(ui->N27, &QAction::triggered, this, [this] { run(Command::Skins); });
    connect(ui->N11, &QAction::triggered, this, [this] { run(Command::Debtors); });
    connect(ui->N14, &QAction::triggered, this, [this] { run(Command::OthersDisks); });
    connect(ui->N5, &QAction::triggered, this, [this] { run(Command::Search); });

    connect(ui->N37, &QAction::triggered, this, &MainWindow::clearFilters);
    connect(ui->Debug1, &QAction::triggered, this, [this] { run(Command::Debug); });
    connect(ui->Rebuld1, &QAction::triggered, this, &MainWindow::rebuildFilterMenus);

    connect(ui->N13, &QAction::triggered, this, &MainWindow::sortList);

    connect(ui->N10, &QAction::triggered, this, &MainWindow::exitChosen);
    connect(ui->N28, &QAction::triggered, this, [this] { run(Command::About); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_diskList->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressedRow = -1;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        refresh();
}

void MainWindow::refresh()
{
    // A command that was in the middle of a box when a quit request closed the program.
    if (m_closed)
        return;
    CatalogueSession &session = m_services.session;
    session.refresh();
    m_debtorCount->setText(QString::number(session.debtorRows().size()));
    m_diskCount->setText(QString::number(session.baseList().size()));

    // Settings and menu pictures.
    if (m_loadSettings)
        m_loadSettings();
    showToday();

    // The start-up work runs once, inside the first refresh.
    if (!m_startupDone) {
        if (m_startupWork && !m_startupWork())
            return;
        m_startupDone = true;
        m_showsStartingCaption = false;
        setWindowTitle(kWelcomeCaption);
        // Options.dat may have moved the catalogue to a folder that writes its dates otherwise.
        showToday();
        // The fade timer carries the fade-in; with nothing on it yet, it stays off.
    }

    if (m_debtorCheckSwitch->isChecked())
        checkOverdueLoans();
    // A quit request while a box was up has ended the run.
    if (m_closed)
        return;

    rebuildFilterMenus();
    showFilteredList();
}

void MainWindow::showToday()
{
    m_today->setText(m_services.session.catalogue().dates().toText(m_services.clock.today()));
}

void MainWindow::checkOverdueLoans()
{
    const QList<OverdueWarning> warnings =
        overdueLoans(m_services.session.debtorRows(), m_services.clock.today(),
                     m_services.session.catalogue().dates());
    for (const OverdueWarning &w : warnings) {
        if (m_closed)
            break;
        if (w.kind == OverdueWarning::Kind::Overdue) {
            m_services.playEventSound(EventSound::DiskAlert);
            m_services.prompts.message(PromptIcon::Warning, QString(), w.text());
        }
    }
    // A catalogue written in another format would otherwise stand a box a disk at each refresh.
    const QString unreadable = unreadableDatesText(warnings, m_services.clock.today(),
                                                   m_services.session.catalogue().dates());
    if (!unreadable.isEmpty())
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), unreadable);
}

void MainWindow::rebuildFilterMenus()
{
    // The lists are read now; the entries are made when a submenu opens. Qt scans a menu's
    // whole action list on every insertion, so making 100,000 entries at each refresh took
    // seconds nobody waited for.
    // Read over the lines last shown (or, the first time, the session's): unchanged lines
    // are those strings again, an unchanged file that very list.
    const auto reread = [this](FilterMenu &menu, const QString &file, const QStringList &known) {
        QStringList lines =
            m_services.catalogue.reloadList(file, menu.lines.isEmpty() ? known : menu.lines).value_or(QStringList());
        if (lines != menu.lines) {
            menu.lines = std::move(lines);
            menu.built = false;
        }
    };
    reread(m_typeMenu, kTypeList, m_services.session.types());
    reread(m_debtorMenu, kDebtorList, m_services.session.debtors());
}

void MainWindow::fillFilterMenu(QMenu *menu, FilterMenu &entries, void (MainWindow::*choose)(const QString &))
{
    if (entries.built)
        return;
    menu->clear();
    QStringList captions;
    captions.reserve(entries.lines.size());
    for (const QString &line : std::as_const(entries.lines))
        captions.append(menuitems::literalCaption(line));
    menuitems::addItems(menu, captions, entries.lines, false,
                        [this, choose, lines = entries.lines](qsizetype i) { (this->*choose)(lines.at(i)); });
    entries.built = true;
}

void MainWindow::showFilteredList()
{
    // "Активные": an entry for each active filter, which removes it.
    m_activeFiltersMenu->clear();
    for (const QString &entry : m_services.session.filterList()) {
        QAction *a = m_activeFiltersMenu->addAction(menuitems::literalCaption(entry));
        a->setData(entry);
        connect(a, &QAction::triggered, this, [this, entry] { removeFilter(entry); });
    }
    m_services.session.relist();
    showListedCount();
}

void MainWindow::showListedCount()
{
    const CatalogueSession &session = m_services.session;
    m_diskCount->setText(QStringLiteral("%1/%2").arg(session.listedDisks().size()).arg(session.baseList().size()));
}

void MainWindow::filterByType(const QString &type)
{
    m_services.session.addFilter(filters::kindEntry(type));
    showFilteredList();
}

void MainWindow::filterByDebtor(const QString &debtor)
{
    m_services.session.addFilter(filters::debtorEntry(debtor));
    showFilteredList();
}

void MainWindow::removeFilter(const QString &entry)
{
    m_services.session.removeFilter(entry);
    showFilteredList();
}

void MainWindow::clearFilters()
{
    m_services.session.clearFilters();
    showFilteredList();
}

void MainWindow::sortList()
{
    m_services.playEventSound(EventSound::Click);
    m_services.session.sortListed();
    showListedCount();
}

void MainWindow::exitChosen()
{
    m_services.playEventSound(EventSound::Click);
    close();
}

void MainWindow::showVersionCaption()
{
    if (windowTitle() == kVersionCaption)
        m_captionTimer->stop();
    m_showsStartingCaption = false;
    setWindowTitle(kVersionCaption);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closeHandling) {
        if (!m_closeHandling()) {
            event->ignore(); // the base list was not saved: the program keeps running
            return;
        }
    } else {
        m_services.reportWrite(m_services.session.saveBaseList());
    }
    QMainWindow::closeEvent(event);
    m_closed = true;
    // The run ends with the main window, whatever else is open. exit() rather than quit():
    // quit() would close the other windows first and run their close handling.
    QCoreApplication::exit(0);
}

void MainWindow::showSelectedDisk()
{
    if (!hasSelection())
        return;
    const QString name = selectedName();
    // One read of the record for the panel and the windows that follow the selection.
    const DiskRecord record = m_services.session.showDisk(name);

    m_ownerHeading->clear();
    m_othersMark->clear();
    m_ownerValue->clear();
    m_untilValue->clear();
    m_debtorValue->clear();
    m_givenValue->clear();

    if (record.others) {
        m_othersMark->setText(QStringLiteral("Чужой диск !!!"));
        m_ownerHeading->setText(QStringLiteral("Хозяин : "));
        m_ownerValue->setText(record.owner);
    }
    m_typeValue->setText(record.type);
    const LendingEntry current = record.current();
    if (!current.debtor.isEmpty()) {
        m_untilValue->setText(current.until);
        m_debtorValue->setText(current.debtor);
        m_givenValue->setText(current.given);
    }

    if (m_maxHintStrings == 0)
        return;
    m_diskList->setToolTip(buildDiskTooltip(name, m_services.catalogue.readInformationLines(name),
                                         m_maxHintStrings));
}

QString MainWindow::toolTipText() const
{
    return m_diskList->toolTip();
}

QString MainWindow::currentDisk() const
{
    return m_services.session.currentDisk();
}

void MainWindow::setCurrentDisk(const QString &name)
{
    m_services.session.setCurrentDisk(name);
}

bool MainWindow::selectInList(const QString &name)
{
    if (!markInList(name))
        return false;
    showSelectedDisk();
    return true;
}

bool MainWindow::markInList(const QString &name)
{
    const qsizetype row = diskname::indexIn(m_listModel->stringList(), name);
    if (row < 0)
        return false;
    const QModelIndex index = m_listModel->index(int(row));
    m_marking = true;
    m_diskList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_marking = false;
    m_pressedRow = -1;
    m_diskList->scrollTo(index);
    return true;
}

bool MainWindow::hasSelection() const
{
    const QModelIndex index = m_diskList->selectionModel()->currentIndex();
    return index.isValid() && m_diskList->selectionModel()->isSelected(index);
}

QString MainWindow::selectedName() const
{
    return hasSelection() ? m_diskList->selectionModel()->currentIndex().data().toString() : QString();
}

QStringList MainWindow::listedDisks() const
{
    return m_listModel->stringList();
}

lexfold::FoldedList MainWindow::listedKeys() const
{
    return m_services.session.listedKeys();
}

QString MainWindow::debtorCountText() const
{
    return m_debtorCount->text();
}


bool MainWindow::sorted() const
{
    return m_services.session.sorted();
}

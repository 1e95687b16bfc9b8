#include "MainWindow.h"

#include "DiskName.h"
#include "Filters.h"
#include "Services.h"
#include "ShortDate.h"
#include "WindowKit.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace {

const QString kStartingCaption = QStringLiteral("Starting Kelvaro");
const QString kWelcomeCaption = QStringLiteral("Добро пожаловать в Kelvaro");
const QString kVersionCaption = QStringLiteral("Kelvaro by Norvale ver. 1.6");

// Menu captions that come from data must not grow access letters.
QString literalMenuText(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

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

TForm1::TForm1(Services &services, QWidget *parent)
    : QMainWindow(parent), m_services(services), ui(std::make_unique<Ui::TForm1>())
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

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(20);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer2->start();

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
                DiskBox->selectionModel()->clear();
                m_marking = false;
            });
    connect(&session, &CatalogueSession::listedRenamed, this, [this](qsizetype row, const QString &name) {
        m_listModel->setData(m_listModel->index(int(row)), name);
    });
    connect(&session, &CatalogueSession::currentDiskChanged, GroupBox2, &QGroupBox::setTitle);
}

void TForm1::buildPanel()
{
    GroupBox1 = ui->GroupBox1;
    DiskBox = ui->DiskBox;
    m_listModel = new QStringListModel(this);
    DiskBox->setModel(m_listModel); // uniform item sizes (in the form) keep 100,000 rows quick
    // The selection runs when an entry becomes selected, by mouse or keyboard.
    connect(DiskBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                if (selected.indexes().isEmpty() || m_marking)
                    return;
                m_pressedRow = selected.indexes().first().row();
                DiskBoxClick();
            });
    // Each press starts with no selection run; one that moves the selection is handled there.
    DiskBox->viewport()->installEventFilter(this);
    connect(DiskBox, &QListView::clicked, this, [this](const QModelIndex &index) {
        // A click that moved the selection was handled already; a click on the entry that
        // was selected runs the selection again.
        if (index.row() == m_pressedRow) {
            m_pressedRow = -1;
            return;
        }
        DiskBoxClick();
    });
    connect(DiskBox, &QListView::doubleClicked, this, [this] { informationPopupCommand(); });
    connect(DiskBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { DiskPopupMenu->popup(DiskBox->viewport()->mapToGlobal(pos)); });

    GroupBox2 = ui->GroupBox2;
    Label2 = ui->Label2;
    Label4 = ui->Label4;
    Label6 = ui->Label6;
    Label8 = ui->Label8;
    Label10 = ui->Label10;
    Label12 = ui->Label12;
    Label14 = ui->Label14;
    Label15 = ui->Label15;
    Label16 = ui->Label16;
    Label17 = ui->Label17;

    // The flat tool panel (hidden until it is switched on) and what its buttons run.
    const std::function<void()> panelActions[7] = {
        [this] { run(Command::AddOwn); },
        [this] { deleteCommand(); },
        [this] { run(Command::Edit); },
        [this] { giveCommand(); },
        [this] { takeBackCommand(); },
        [this] { historyCommand(); },
        [this] { informationCommand(); },
    };
    QToolButton *const speedButtons[7] = {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3,
                                          ui->SpeedButton4, ui->SpeedButton5, ui->SpeedButton6,
                                          ui->SpeedButton7};
    for (int i = 0; i < 7; ++i)
        connect(speedButtons[i], &QToolButton::clicked, this, panelActions[i]);

    // Carriers of the handlers that menu entries made at run time share.
    QPushButton *const carriers[6] = {ui->Button1, ui->Button2, ui->Button3,
                                      ui->Button4, ui->Button5, ui->Button6};
    std::copy(std::begin(carriers), std::end(carriers), Button);
}

void TForm1::buildPopupMenu()
{
    // The form holds the entries; the menu itself pops up over the list.
    DiskPopupMenu = new QMenu(this);
    DiskPopupMenu->setObjectName(QStringLiteral("DiskPopupMenu"));
    DiskPopupMenu->addActions({ui->N15, ui->N16, ui->N17, ui->N24, ui->N29});
    connect(ui->N15, &QAction::triggered, this, &TForm1::giveCommand);
    connect(ui->N16, &QAction::triggered, this, &TForm1::takeBackCommand);
    connect(ui->N17, &QAction::triggered, this, &TForm1::historyCommand);
    connect(ui->N24, &QAction::triggered, this, &TForm1::informationPopupCommand);
    connect(ui->N29, &QAction::triggered, this, &TForm1::deleteCommand);
}

void TForm1::buildMainMenu()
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
    N38 = ui->N38Menu;
    N39 = ui->N39Menu;
    N40 = ui->N40Menu;
    connect(N38, &QMenu::aboutToShow, this, [this] { fillFilterMenu(N38, m_typeMenu, &TForm1::Button3Click); });
    connect(N39, &QMenu::aboutToShow, this,
            [this] { fillFilterMenu(N39, m_debtorMenu, &TForm1::Button4Click); });
    N12 = ui->N12;
    N26 = ui->N26;
    N4 = ui->N4;
    N19 = ui->N19;

    connect(ui->N2, &QAction::triggered, this, [this] { run(Command::AddOwn); });
    connect(ui->N22, &QAction::triggered, this, [this] { run(Command::AddOthers); });
    connect(ui->N3, &QAction::triggered, this, &TForm1::deleteCommand);
    connect(ui->N31, &QAction::triggered, this, [this] { run(Command::Edit); });
    connect(ui->N7, &QAction::triggered, this, &TForm1::giveCommand);
    connect(ui->N8, &QAction::triggered, this, &TForm1::takeBackCommand);
    connect(ui->N9, &QAction::triggered, this, &TForm1::historyCommand);
    connect(ui->N25, &QAction::triggered, this, &TForm1::informationCommand);

    connect(ui->N18, &QAction::triggered, this, [this] { run(Command::Transparency); });
    connect(ui->N27, &QAction::triggered, this, [this] { run(Command::Skins); });
    connect(ui->N11, &QAction::triggered, this, [this] { run(Command::Debtors); });
    connect(ui->N14, &QAction::triggered, this, [this] { run(Command::OthersDisks); });
    connect(ui->N5, &QAction::triggered, this, [this] { run(Command::Search); });

    connect(ui->N37, &QAction::triggered, this, &TForm1::N37Click);
    connect(ui->Debug1, &QAction::triggered, this, [this] { run(Command::Debug); });
    connect(ui->Rebuld1, &QAction::triggered, this, &TForm1::Rebuld1Click);

    connect(ui->N13, &QAction::triggered, this, &TForm1::N13Click);

    connect(ui->N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(ui->N28, &QAction::triggered, this, [this] { run(Command::About); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DiskBox->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressedRow = -1;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow()
{
    // A command that was in the middle of a box when a quit request closed the program.
    if (m_closed)
        return;
    // 1-3: tables emptied, BaseList reloaded (or written back when the file is unreadable).
    // The tables let their old rows go before the scan makes the new ones.
    Q_EMIT tablesRead(BaseScanResult{});
    CatalogueSession &session = m_services.session;
    m_services.reportWrite(session.reloadBaseList());

    // 4: the base scan, which fills the debtors and others' disks tables; open windows show
    // the new rows while the overdue boxes are up.
    const BaseScanResult scan = session.scan();
    Q_EMIT tablesRead(scan);

    // 5-7: counters and the give dialog's date.
    Label10->setText(QString::number(session.debtorRows().size()));
    const QDate today = m_services.clock.today();
    Q_EMIT refreshedOn(today);
    Label12->setText(QString::number(session.baseList().size()));

    // 8-9: settings and menu pictures.
    if (m_loadSettings)
        m_loadSettings();

    // 10: today's date.
    Label14->setText(m_services.session.catalogue().dates().toText(today));

    // 11: the start-up work runs once, inside the first refresh.
    if (windowTitle() == kStartingCaption) {
        if (m_startupWork && !m_startupWork())
            return;
        setWindowTitle(kWelcomeCaption);
        // Options.dat may have moved the catalogue to a folder that writes its dates otherwise.
        Label14->setText(m_services.session.catalogue().dates().toText(today));
        // Timer1 carries the fade-in; with nothing on it yet, it stays off.
    }

    // 12: overdue warnings.
    if (N19->isChecked())
        overdueCheck();
    // A quit request while a box was up has ended the run.
    if (m_closed)
        return;

    // 14: filter menus and the list.
    Rebuld1Click();
    ApplyFilters();
}

void TForm1::overdueCheck()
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

void TForm1::Rebuld1Click()
{
    // The lists are read now; the entries are made when a submenu opens. Qt scans a menu's
    // whole action list on every insertion, so making 100,000 entries at each refresh took
    // seconds nobody waited for.
    const auto reread = [this](FilterMenu &menu, const QString &file) {
        QStringList lines = m_services.catalogue.readListOrEmpty(file);
        if (lines != menu.lines) {
            menu.lines = std::move(lines);
            menu.built = false;
        }
    };
    reread(m_typeMenu, kTypeList);
    reread(m_debtorMenu, kDebtorList);
}

void TForm1::fillFilterMenu(QMenu *menu, FilterMenu &entries, void (TForm1::*choose)(const QString &))
{
    if (entries.built)
        return;
    menu->clear();
    QList<QAction *> actions;
    actions.reserve(entries.lines.size());
    for (const QString &line : std::as_const(entries.lines)) {
        auto *a = new QAction(literalMenuText(line), menu);
        a->setData(line);
        connect(a, &QAction::triggered, this, [this, choose, line] { (this->*choose)(line); });
        actions.append(a);
    }
    menu->addActions(actions);
    entries.built = true;
}

void TForm1::ApplyFilters()
{
    const CatalogueSession &session = m_services.session;
    N40->clear();
    for (const QString &entry : session.filterList()) {
        QAction *a = N40->addAction(literalMenuText(entry));
        a->setData(entry);
        connect(a, &QAction::triggered, this, [this, entry] { Button5Click(entry); });
    }
    fillList(session.filterList().isEmpty()
                 ? session.baseList()
                 : filters::applyAll(m_services.catalogue, session.baseList(), session.filterList()));
}

void TForm1::fillList(QStringList names)
{
    if (m_sorted)
        filters::sortNames(names);
    const qsizetype shown = names.size();
    m_services.session.setListed(std::move(names));
    Label12->setText(QStringLiteral("%1/%2").arg(shown).arg(m_services.session.baseList().size()));
}

void TForm1::Button3Click(const QString &type)
{
    m_services.session.addFilter(filters::kindEntry(type));
    ApplyFilters();
}

void TForm1::Button4Click(const QString &debtor)
{
    m_services.session.addFilter(filters::debtorEntry(debtor));
    ApplyFilters();
}

void TForm1::Button5Click(const QString &entry)
{
    m_services.session.removeFilter(entry);
    ApplyFilters();
}

void TForm1::N37Click()
{
    m_services.session.clearFilters();
    ApplyFilters();
}

void TForm1::N13Click()
{
    m_services.playEventSound(EventSound::Click);
    m_sorted = true;
    fillList(m_services.session.listedDisks());
}

void TForm1::N10Click()
{
    m_services.playEventSound(EventSound::Click);
    close();
}

void TForm1::Timer2Timer()
{
    if (windowTitle() == kVersionCaption)
        Timer2->stop();
    setWindowTitle(kVersionCaption);
}

void TForm1::closeEvent(QCloseEvent *event)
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

void TForm1::DiskBoxClick()
{
    if (!hasSelection())
        return;
    const QString name = selectedName();
    m_services.session.setCurrentDisk(name);
    // One read of the record for the panel and the windows that follow the selection.
    const DiskRecord record = m_services.catalogue.readRecord(name);
    Q_EMIT diskShown(name, record);

    Label16->clear();
    Label15->clear();
    Label17->clear();
    Label2->clear();
    Label4->clear();
    Label8->clear();

    if (record.others) {
        Label15->setText(QStringLiteral("Чужой диск !!!"));
        Label16->setText(QStringLiteral("Хозяин : "));
        Label17->setText(record.owner);
    }
    Label6->setText(record.type);
    const LendingEntry current = record.current();
    if (!current.debtor.isEmpty()) {
        Label2->setText(current.until);
        Label4->setText(current.debtor);
        Label8->setText(current.given);
    }

    if (m_maxHintStrings == 0)
        return;
    DiskBox->setToolTip(buildDiskTooltip(name, m_services.catalogue.readInformationLines(name),
                                         m_maxHintStrings));
}

QString TForm1::toolTipText() const
{
    return DiskBox->toolTip();
}

QString TForm1::currentDisk() const
{
    return GroupBox2->title();
}

void TForm1::setCurrentDisk(const QString &name)
{
    m_services.session.setCurrentDisk(name);
}

bool TForm1::selectInList(const QString &name)
{
    if (!markInList(name))
        return false;
    DiskBoxClick();
    return true;
}

bool TForm1::markInList(const QString &name)
{
    const qsizetype row = diskname::indexIn(m_listModel->stringList(), name);
    if (row < 0)
        return false;
    const QModelIndex index = m_listModel->index(int(row));
    m_marking = true;
    DiskBox->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_marking = false;
    m_pressedRow = -1;
    DiskBox->scrollTo(index);
    return true;
}

bool TForm1::hasSelection() const
{
    const QModelIndex index = DiskBox->selectionModel()->currentIndex();
    return index.isValid() && DiskBox->selectionModel()->isSelected(index);
}

QString TForm1::selectedName() const
{
    return hasSelection() ? DiskBox->selectionModel()->currentIndex().data().toString() : QString();
}

QStringList TForm1::listedDisks() const
{
    return m_listModel->stringList();
}

lexfold::FoldedList TForm1::listedKeys() const
{
    return m_services.session.listedKeys();
}

QString TForm1::debtorCountText() const
{
    return Label10->text();
}


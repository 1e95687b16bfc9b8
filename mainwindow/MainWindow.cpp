#include "MainWindow.h"

#include "DiskName.h"
#include "Filters.h"
#include "Services.h"
#include "ShortDate.h"
#include "WindowKit.h"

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

using windowkit::menuAction;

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

TForm1::TForm1(Services &services, QWidget *parent) : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kStartingCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(417, 225);
    setCentralWidget(client);
    buildPanel(client);
    buildPopupMenu();
    buildMainMenu();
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

void TForm1::buildPanel(QWidget *client)
{
    using namespace windowkit;
    auto *mainImage = label(client, QStringLiteral("MainImage"), QString(), 0, 0, 417, 225);
    mainImage->setAccessibleName(QStringLiteral("Фон окна"));

    GroupBox1 = groupBox(client, QStringLiteral("GroupBox1"), QStringLiteral("Диски:  "), 4, 4, 169, 209);
    auto *diskBoxImage = label(GroupBox1, QStringLiteral("DiskBoxImage"), QString(), 2, 16, 165, 191);
    diskBoxImage->hide();
    m_listModel = new QStringListModel(this);
    DiskBox = new QListView(GroupBox1);
    DiskBox->setObjectName(QStringLiteral("DiskBox"));
    DiskBox->setAccessibleName(QStringLiteral("Диски"));
    DiskBox->setGeometry(6, 18, 157, 185);
    DiskBox->setModel(m_listModel);
    DiskBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DiskBox->setSelectionMode(QAbstractItemView::SingleSelection);
    DiskBox->setUniformItemSizes(true); // keeps 100,000 rows quick
    DiskBox->setContextMenuPolicy(Qt::CustomContextMenu);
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

    GroupBox2 = groupBox(client, QStringLiteral("GroupBox2"), QString(), 182, 4, 225, 209);
    GroupBox2->setAccessibleName(QStringLiteral("Текущий диск"));
    auto *infoImage = label(GroupBox2, QStringLiteral("InfoImage"), QString(), 2, 16, 221, 191);
    infoImage->hide();
    auto *image1 = label(GroupBox2, QStringLiteral("Image1"), QString(), 2, 16, 221, 191);
    image1->hide();

    const int cx = 8, vx = 98, vw = 121, h = 17;
    auto row = [](int i) { return 20 + i * 20; };
    auto pair = [&](const char *captionName, const QString &caption, const char *valueName, int i) {
        QLabel *c = label(GroupBox2, QString::fromLatin1(captionName), caption, cx, row(i), vx - cx - 2, h);
        QLabel *v = label(GroupBox2, QString::fromLatin1(valueName), QString(), vx, row(i), vw, h);
        v->setAccessibleName(QString(caption).remove(u':').trimmed());
        c->setBuddy(v);
        return v;
    };
    Label6 = pair("Label5", QStringLiteral("Тип диска:"), "Label6", 0);
    Label8 = pair("Label7", QStringLiteral("Отдан :"), "Label8", 1);
    Label2 = pair("Label1", QStringLiteral("Отдан до :"), "Label2", 2);
    Label4 = pair("Label3", QStringLiteral("Должник :"), "Label4", 3);
    Label15 = label(GroupBox2, QStringLiteral("Label15"), QString(), cx, row(4), 209, h);
    Label15->setAccessibleName(QStringLiteral("Чужой диск"));
    Label16 = label(GroupBox2, QStringLiteral("Label16"), QString(), cx, row(5), vx - cx - 2, h);
    Label17 = label(GroupBox2, QStringLiteral("Label17"), QString(), vx, row(5), vw, h);
    Label17->setAccessibleName(QStringLiteral("Хозяин"));
    Label14 = pair("Label13", QStringLiteral("Сегодня :"), "Label14", 6);
    Label12 = pair("Label11", QStringLiteral("Всего дисков :"), "Label12", 7);
    Label10 = pair("Label9", QStringLiteral("Должников : "), "Label10", 8);
    Label10->setText(QStringLiteral("0"));
    QFont bold = Label15->font();
    bold.setBold(true);
    Label15->setFont(bold);

    // The logo clip comes with the start-up work; its place is kept here.
    auto *animate1 = label(client, QStringLiteral("Animate1"), QString(), 417 - 33 - 2, 2, 33, 33);
    animate1->setCursor(Qt::PointingHandCursor);
    animate1->setToolTip(QStringLiteral("Kelvaro by Norvale"));
    animate1->setAccessibleName(QStringLiteral("Kelvaro by Norvale"));

    // The flat tool panel, hidden until it is switched on.
    auto *panel1 = new QWidget(client);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(0, 0, 28, 225);
    panel1->hide();
    const std::function<void()> panelActions[7] = {
        [this] { run(Command::AddOwn); },
        [this] { deleteCommand(); },
        [this] { run(Command::Edit); },
        [this] { giveCommand(); },
        [this] { takeBackCommand(); },
        [this] { historyCommand(); },
        [this] { informationCommand(); },
    };
    for (int i = 0; i < 7; ++i) {
        auto *b = new QToolButton(panel1);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setGeometry(2, 2 + i * 26, 24, 24);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, panelActions[i]);
    }

    // Carriers of the handlers that menu entries made at run time share.
    for (int i = 0; i < 6; ++i) {
        Button[i] = new QPushButton(client);
        Button[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        Button[i]->setGeometry(0, 0, 1, 1);
        Button[i]->hide();
    }
}

void TForm1::buildPopupMenu()
{
    DiskPopupMenu = new QMenu(this);
    DiskPopupMenu->setObjectName(QStringLiteral("DiskPopupMenu"));
    connect(menuAction(DiskPopupMenu, QStringLiteral("N15"), QStringLiteral("Отдать")),
            &QAction::triggered, this, &TForm1::giveCommand);
    connect(menuAction(DiskPopupMenu, QStringLiteral("N16"), QStringLiteral("Забрать")),
            &QAction::triggered, this, &TForm1::takeBackCommand);
    connect(menuAction(DiskPopupMenu, QStringLiteral("N17"), QStringLiteral("История")),
            &QAction::triggered, this, &TForm1::historyCommand);
    connect(menuAction(DiskPopupMenu, QStringLiteral("N24"), QStringLiteral("Информация")),
            &QAction::triggered, this, &TForm1::informationPopupCommand);
    connect(menuAction(DiskPopupMenu, QStringLiteral("N29"), QStringLiteral("Удалить")),
            &QAction::triggered, this, &TForm1::deleteCommand);
}

void TForm1::buildMainMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto submenu = [this](QMenu *parentMenu, const QString &name, const QString &text) {
        QMenu *m = parentMenu->addMenu(text);
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        Q_UNUSED(this);
        return m;
    };
    auto topMenu = [bar](const QString &name, const QString &text) {
        QMenu *m = bar->addMenu(text);
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        return m;
    };
    QMenu *n1 = topMenu(QStringLiteral("N1"), QStringLiteral("&Диск"));
    QMenu *n21 = submenu(n1, QStringLiteral("N21"), QStringLiteral("&Добавить") + QString(20, u' '));
    connect(menuAction(n21, QStringLiteral("N2"), QStringLiteral("&Свой"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, [this] { run(Command::AddOwn); });
    connect(menuAction(n21, QStringLiteral("N22"), QStringLiteral("Чужой"),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)),
            &QAction::triggered, this, [this] { run(Command::AddOthers); });
    QMenu *n32 = submenu(n1, QStringLiteral("N32"), QStringLiteral("Содержимое"));
    menuAction(n32, QStringLiteral("N33"), QStringLiteral("Индексировать"));
    menuAction(n32, QStringLiteral("N34"), QStringLiteral("Просмотр"));
    n32->menuAction()->setVisible(false);
    connect(menuAction(n1, QStringLiteral("N3"), QStringLiteral("&Удалить"), QKeySequence(Qt::SHIFT | Qt::Key_Delete)),
            &QAction::triggered, this, &TForm1::deleteCommand);
    connect(menuAction(n1, QStringLiteral("N31"), QStringLiteral("Изменить"), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] { run(Command::Edit); });
    connect(menuAction(n1, QStringLiteral("N7"), QStringLiteral("&Отдать"), QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &TForm1::giveCommand);
    connect(menuAction(n1, QStringLiteral("N8"), QStringLiteral("&Забрать"), QKeySequence(Qt::CTRL | Qt::Key_T)),
            &QAction::triggered, this, &TForm1::takeBackCommand);
    connect(menuAction(n1, QStringLiteral("N9"), QStringLiteral("&История"), QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, &TForm1::historyCommand);
    connect(menuAction(n1, QStringLiteral("N25"), QStringLiteral("И&нформация"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &TForm1::informationCommand);

    QMenu *n23 = topMenu(QStringLiteral("N23"), QStringLiteral("&Окно"));
    connect(menuAction(n23, QStringLiteral("N18"), QStringLiteral("Настройка прозрачности")),
            &QAction::triggered, this, [this] { run(Command::Transparency); });
    connect(menuAction(n23, QStringLiteral("N27"), QStringLiteral("Скины")),
            &QAction::triggered, this, [this] { run(Command::Skins); });
    connect(menuAction(n23, QStringLiteral("N11"), QStringLiteral("&Должники"), QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, [this] { run(Command::Debtors); });
    connect(menuAction(n23, QStringLiteral("N14"), QStringLiteral("&Чужие диски"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { run(Command::OthersDisks); });
    connect(menuAction(n23, QStringLiteral("N5"), QStringLiteral("&Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] { run(Command::Search); });

    QMenu *n35 = topMenu(QStringLiteral("N35"), QStringLiteral("Фильтры"));
    N38 = submenu(n35, QStringLiteral("N38"), QStringLiteral("Тип"));
    N39 = submenu(n35, QStringLiteral("N39"), QStringLiteral("Должник"));
    connect(N38, &QMenu::aboutToShow, this, [this] { fillFilterMenu(N38, m_typeMenu, &TForm1::Button3Click); });
    connect(N39, &QMenu::aboutToShow, this,
            [this] { fillFilterMenu(N39, m_debtorMenu, &TForm1::Button4Click); });
    menuAction(n35, QStringLiteral("N36"), QStringLiteral("Вручную"))->setVisible(false);
    N40 = submenu(n35, QStringLiteral("N40"), QStringLiteral("Активные"));
    connect(menuAction(n35, QStringLiteral("N37"), QStringLiteral("Очистить")), &QAction::triggered, this,
            &TForm1::N37Click);
    QAction *debug1 = menuAction(n35, QStringLiteral("Debug1"), QStringLiteral("Debug"));
    debug1->setVisible(false);
    connect(debug1, &QAction::triggered, this, [this] { run(Command::Debug); });
    QAction *rebuld1 = menuAction(n35, QStringLiteral("Rebuld1"), QStringLiteral("Rebuld"));
    rebuld1->setVisible(false);
    connect(rebuld1, &QAction::triggered, this, &TForm1::Rebuld1Click);

    QMenu *n20 = topMenu(QStringLiteral("N20"), QStringLiteral("Опции"));
    auto check = [this, n20](const char *name, const QString &text) {
        QAction *a = menuAction(n20, QString::fromLatin1(name), text);
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    N12 = check("N12", QStringLiteral("Использовать &прозрачность"));
    N26 = check("N26", QStringLiteral("Показать &иконки в меню"));
    N4 = check("N4", QStringLiteral("Использовать &звук"));
    N19 = check("N19", QStringLiteral("Проверять &должников"));
    connect(menuAction(n20, QStringLiteral("N13"), QStringLiteral("Сортировать список")), &QAction::triggered,
            this, &TForm1::N13Click);
    QMenu *n30 = submenu(n20, QStringLiteral("N30"), QStringLiteral("Звуковые схемы"));
    n30->menuAction()->setVisible(false);

    QAction *n10 = bar->addAction(QStringLiteral("Выход"));
    n10->setObjectName(QStringLiteral("N10"));
    connect(n10, &QAction::triggered, this, &TForm1::N10Click);
    QAction *n28 = bar->addAction(QStringLiteral("О программе"));
    n28->setObjectName(QStringLiteral("N28"));
    connect(n28, &QAction::triggered, this, [this] { run(Command::About); });
    QMenu *n6 = topMenu(QStringLiteral("N6"), QStringLiteral("Плагины"));
    n6->menuAction()->setVisible(false);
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
    Label14->setText(shortdate::toText(today));

    // 11: the start-up work runs once, inside the first refresh.
    if (windowTitle() == kStartingCaption) {
        if (m_startupWork)
            m_startupWork();
        setWindowTitle(kWelcomeCaption);
        // Timer1 carries the fade-in; with nothing on it yet, it stays off.
    }

    // 12: overdue warnings.
    if (N19->isChecked())
        overdueCheck();

    // 14: filter menus and the list.
    Rebuld1Click();
    ApplyFilters();
}

void TForm1::overdueCheck()
{
    const QList<OverdueWarning> warnings =
        overdueLoans(m_services.session.debtorRows(), m_services.clock.today());
    for (const OverdueWarning &w : warnings) {
        if (w.kind == OverdueWarning::Kind::Overdue) {
            m_services.playEventSound(EventSound::DiskAlert);
            m_services.prompts.message(PromptIcon::Warning, QString(), w.text());
        } else {
            m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), w.text());
        }
    }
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
    m_services.reportWrite(m_services.session.saveBaseList());
    QMainWindow::closeEvent(event);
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


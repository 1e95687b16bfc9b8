#include "views/SearchWindow.h"

#include "ui_SearchWindow.h"
#include "widgets/GridModel.h"
#include "widgets/GridWindow.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTableView>

using search::Mode;

namespace {

constexpr Mode kModes[4] = {Mode::Name, Mode::Type, Mode::Debtor, Mode::Information};
// Rows found while events go through reach the table at most this often, so a search
// with 100,000 matches does not lay the table out 100,000 times.
constexpr qint64 kFlushMs = 100;
// How often a search lets events through.
constexpr qint64 kEventsMs = 5;

} // namespace

SearchWindow::SearchWindow(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::SearchWindow>())
{
    // The size of the skin's background picture.
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);

    m_modeButtons[0] = ui->RadioButton1;
    m_modeButtons[1] = ui->RadioButton2;
    m_modeButtons[2] = ui->RadioButton3;
    m_modeButtons[3] = ui->RadioButton4;
    for (int i = 0; i < 4; ++i) {
        const Mode m = kModes[i];
        connect(m_modeButtons[i], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                modeChosen(m);
        });
    }

    m_queryCaption = ui->Label1;
    m_query = ui->ComboBox1;
    m_queryList = new QStringListModel(this);
    m_query->setModel(m_queryList);
    if (auto *list = qobject_cast<QListView *>(m_query->view()))
        list->setUniformItemSizes(true); // Base.lst may hold 100,000 names
    // The list only offers texts: what is typed stays as typed, since the search looks for it
    // anywhere in a name and a completed "брат" would find one of the two "Брат" films. (A
    // list popping up under the field would take the first Enter for itself.)
    m_query->setCompleter(nullptr);

    m_searchButton = ui->Button1;
    m_closeButton = ui->Button2;
    windowkit::escapePresses(this, m_closeButton);
    connect(m_searchButton, &QPushButton::clicked, this, &SearchWindow::runSearch);
    connect(m_closeButton, &QPushButton::clicked, this, &SearchWindow::closeClicked);
    m_progress = ui->ProgressBar1;

    m_table = ui->StringGrid1;
    m_grid = std::make_unique<GridPopup>(m_services, this, m_table, search::headers(false), 15,
                                         QList<int>{85, 85, 85, 85}, 0);
    m_model = m_grid->model();
    m_grid->addEntry("Zabrat", QStringLiteral("Забрать"), [this] { takeBackSelected(); });
    m_grid->addEntry("Otdat", QStringLiteral("Отдать"), [this] { giveSelected(); });
    m_grid->addEntry("Informaciya", QStringLiteral("Информация"), [this] { showSelectedInformation(); });
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::setHub(Hub *hub)
{
    m_hub = hub;
    m_grid->setHub(hub);
}

void SearchWindow::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    windowkit::bringToFront(this);
}

Mode SearchWindow::mode() const
{
    for (int i = 0; i < 4; ++i) {
        if (m_modeButtons[i]->isChecked())
            return kModes[i];
    }
    return Mode::None;
}

int SearchWindow::progressMaximum() const
{
    return m_progress->maximum();
}

void SearchWindow::modeChosen(Mode mode)
{
    m_queryCaption->setText(search::queryCaption(mode));
    const QString file = search::listFile(mode);
    // The query text stays as it is; only the offered lines change.
    const QString query = m_query->currentText();
    if (file.isEmpty()) {
        m_queryList->setStringList({});
    } else if (std::optional<QStringList> lines = m_services.catalogue.loadList(file)) {
        m_queryList->setStringList(*lines);
    } else {
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                   Status::failed(Status::Kind::NotReadable, file, QString()).message());
    }
    m_query->setCurrentIndex(-1);
    m_query->setEditText(query);
    m_query->setEnabled(true);
}

void SearchWindow::runSearch()
{
    // Events go through while a search runs: a second press waits for the first to end.
    if (m_searching || !m_hub)
        return;
    m_searching = true;
    m_stop = false;
    QPointer<SearchWindow> self(this);

    m_services.playEventSound(EventSound::Ok);
    m_hub->refresh();
    if (!self)
        return;

    const Mode current = mode();
    const bool information = current == Mode::Information;
    m_found = 0;
    m_model->clearRows();
    m_model->setHeaders(search::headers(information));
    m_results.clear();
    m_model->followRows([this](int row, int column) {
        const search::ResultRow &r = m_results.at(row);
        switch (column) {
        case 0:
            return r.disk;
        case 1:
            return r.type;
        case 2:
            return r.debtor;
        default:
            return r.found;
        }
    });

    search::Candidates candidates;
    candidates.listed = m_services.session.listedDisks();
    candidates.listedKeys = m_services.session.listedKeys();
    candidates.baseCount = m_services.session.baseList().size();
    candidates.debtors = m_services.session.debtorRows();

    const int maximum = search::progressMaximum(current, candidates);
    m_progress->setRange(0, qMax(0, maximum));
    m_progress->setValue(0);
    m_progress->setVisible(search::showsProgress(maximum));

    // The table shows the rows found so far, not a copy of them.
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    const auto flush = [this, &sinceFlush] {
        m_model->rowsGrewTo(int(m_results.size()));
        sinceFlush.restart();
    };

    search::Hooks hooks;
    hooks.query = [this] { return m_query->currentText(); };
    hooks.found = [&](const search::ResultRow &row) {
        m_results.append(row);
        if (!information && sinceFlush.elapsed() >= kFlushMs)
            flush();
    };
    // The bar moves where events go through; the information search lets none through, so
    // there each position is drawn at once.
    int position = -1;
    hooks.progress = [this, information, &position](int at) {
        if (information)
            m_progress->setValue(at);
        else
            position = at;
    };
    // Events go through after the first candidate and then every few milliseconds, not after
    // every one: letting them through costs more than matching a name, and what the user
    // typed or pressed meanwhile still counts from the next candidate on.
    QElapsedTimer sinceEvents;
    hooks.step = [this, &self, &flush, &position, &sinceEvents] {
        if (!m_results.isEmpty() && m_model->rowCount() == 0)
            flush(); // the first match shows at once
        if (sinceEvents.isValid() && sinceEvents.elapsed() < kEventsMs)
            return true;
        if (position >= 0)
            m_progress->setValue(position);
        QCoreApplication::processEvents();
        // The window may have been closed, or even destroyed, meanwhile.
        if (!self)
            return false;
        sinceEvents.start();
        return !m_stop;
    };

    const search::Outcome outcome = search::run(m_services.catalogue, current, candidates, hooks);
    if (!self)
        return;

    flush();
    m_found = outcome.found;
    if (information && !outcome.lastMatchedDisk.isEmpty()) {
        // Every matching line selects its disk; the last one is what stays selected and current.
        m_hub->selectInList(outcome.lastMatchedDisk);
    }
    if (m_found == 0 && !outcome.stopped) {
        m_services.prompts.message(PromptIcon::None, QStringLiteral("Результаты поиска"),
                                   QStringLiteral("Ничего не найдено"));
    }
    if (!self)
        return;
    m_progress->hide();
    m_searching = false;
    update();
}

void SearchWindow::closeClicked()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

void SearchWindow::takeBackSelected()
{
    m_grid->runOnSelectedDisk(Command::TakeBack);
}

void SearchWindow::giveSelected()
{
    m_grid->runOnSelectedDisk(Command::Give);
}

void SearchWindow::showSelectedInformation()
{
    m_grid->runOnSelectedDisk(Command::Information);
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        startFadeIn();
}

void SearchWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_stop = true; // a running search ends at its next step
}

void SearchWindow::startFadeIn()
{
    // The fade-in starts here once windows blend.
}

void SearchWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, or else "Поиск", as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : m_searchButton)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

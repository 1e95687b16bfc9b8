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
#include <QGroupBox>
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

    GroupBox1 = ui->GroupBox1;
    RadioButton[0] = ui->RadioButton1;
    RadioButton[1] = ui->RadioButton2;
    RadioButton[2] = ui->RadioButton3;
    RadioButton[3] = ui->RadioButton4;
    for (int i = 0; i < 4; ++i) {
        const Mode m = kModes[i];
        connect(RadioButton[i], &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                modeChosen(m);
        });
    }

    Label1 = ui->Label1;
    ComboBox1 = ui->ComboBox1;
    m_queryList = new QStringListModel(this);
    ComboBox1->setModel(m_queryList);
    if (auto *list = qobject_cast<QListView *>(ComboBox1->view()))
        list->setUniformItemSizes(true); // Base.lst may hold 100,000 names
    // The list only offers texts: what is typed stays as typed, since the search looks for it
    // anywhere in a name and a completed "брат" would find one of the two "Брат" films. (A
    // list popping up under the field would take the first Enter for itself.)
    ComboBox1->setCompleter(nullptr);

    Button1 = ui->Button1;
    Button2 = ui->Button2;
    windowkit::escapePresses(this, Button2);
    connect(Button1, &QPushButton::clicked, this, &SearchWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &SearchWindow::Button2Click);
    FindImage = ui->FindImage;
    FindOnImageImage = ui->FindOnImageImage;
    find_find = ui->find_find;
    find_close = ui->find_close;
    ProgressBar1 = ui->ProgressBar1;

    StringGrid1 = ui->StringGrid1;
    m_grid = std::make_unique<GridPopup>(m_services, this, StringGrid1, search::headers(false), 15,
                                         QList<int>{85, 85, 85, 85}, 0);
    m_model = m_grid->model();
    m_grid->addEntry("Zabrat", QStringLiteral("Забрать"), [this] { ZabratClick(); });
    m_grid->addEntry("Otdat", QStringLiteral("Отдать"), [this] { OtdatClick(); });
    m_grid->addEntry("Informaciya", QStringLiteral("Информация"), [this] { InformaciyaClick(); });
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
        if (RadioButton[i]->isChecked())
            return kModes[i];
    }
    return Mode::None;
}

int SearchWindow::progressMaximum() const
{
    return ProgressBar1->maximum();
}

void SearchWindow::modeChosen(Mode mode)
{
    Label1->setText(search::queryCaption(mode));
    const QString file = search::listFile(mode);
    // The query text stays as it is; only the offered lines change.
    const QString query = ComboBox1->currentText();
    if (file.isEmpty()) {
        m_queryList->setStringList({});
    } else if (std::optional<QStringList> lines = m_services.catalogue.loadList(file)) {
        m_queryList->setStringList(*lines);
    } else {
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                   Status::failed(Status::Kind::NotReadable, file, QString()).message());
    }
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(query);
    ComboBox1->setEnabled(true);
}

void SearchWindow::Button1Click()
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
    ProgressBar1->setRange(0, qMax(0, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(search::showsProgress(maximum));

    // The table shows the rows found so far, not a copy of them.
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    const auto flush = [this, &sinceFlush] {
        m_model->rowsGrewTo(int(m_results.size()));
        sinceFlush.restart();
    };

    search::Hooks hooks;
    hooks.query = [this] { return ComboBox1->currentText(); };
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
            ProgressBar1->setValue(at);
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
            ProgressBar1->setValue(position);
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
    ProgressBar1->hide();
    m_searching = false;
    update();
}

void SearchWindow::Button2Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

void SearchWindow::ZabratClick()
{
    m_grid->runOnSelectedDisk(Command::TakeBack);
}

void SearchWindow::OtdatClick()
{
    m_grid->runOnSelectedDisk(Command::Give);
}

void SearchWindow::InformaciyaClick()
{
    m_grid->runOnSelectedDisk(Command::Information);
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void SearchWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_stop = true; // a running search ends at its next step
}

void SearchWindow::FormShow()
{
    // The fade-in starts here once windows blend.
}

void SearchWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, or else "Поиск", as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : Button1)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

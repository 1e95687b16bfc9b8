#include "SearchWindow.h"

#include "GridModel.h"
#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"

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

} // namespace

TForm10::TForm10(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    // The size of the skin's background picture.
    setupWindow(this, QStringLiteral("Form10"), QStringLiteral("Поиск"), 409, 169, TitleButtons::None);

    FindImage = label(this, QStringLiteral("FindImage"), QString(), 0, 0, 409, 169);
    FindImage->setAccessibleName(QStringLiteral("Фон окна"));
    FindImage->hide();

    GroupBox1 = groupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Искать по  "), 4, 0, 109, 106);
    FindOnImageImage = label(GroupBox1, QStringLiteral("FindOnImageImage"), QString(), 2, 14, 105, 90);
    FindOnImageImage->setAccessibleName(QStringLiteral("Фон рамки"));
    FindOnImageImage->hide();
    const QString captions[4] = {QStringLiteral("Названию"), QStringLiteral("Типу"),
                                 QStringLiteral("Должнику"), QStringLiteral("Информации")};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(captions[i], GroupBox1);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        r->setAccessibleName(QStringLiteral("Искать по ") + captions[i]);
        r->setGeometry(8, 18 + i * 21, 96, 18);
        const Mode m = kModes[i];
        connect(r, &QRadioButton::toggled, this, [this, m](bool on) {
            if (on)
                modeChosen(m);
        });
        RadioButton[i] = r;
    }

    Label1 = label(this, QStringLiteral("Label1"), QString(), 120, 3, 283, 15);
    m_queryList = new QStringListModel(this);
    ComboBox1 = comboBox(this, QStringLiteral("ComboBox1"), QStringLiteral("Искомый текст"), 120, 19, 283, 22);
    ComboBox1->setModel(m_queryList);
    if (auto *list = qobject_cast<QListView *>(ComboBox1->view()))
        list->setUniformItemSizes(true); // Base.lst may hold 100,000 names
    ComboBox1->setEnabled(false);
    Label1->setBuddy(ComboBox1);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Поиск"), 21, 110, 75, 25);
    Button1->setDefault(true);
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Закрыть"), 21, 138, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
    find_find = label(this, QStringLiteral("find_find"), QString(), 22, 110, 73, 25);
    find_find->setAccessibleName(QStringLiteral("Поиск"));
    find_find->hide();
    find_close = label(this, QStringLiteral("find_close"), QString(), 22, 138, 73, 25);
    find_close->setAccessibleName(QStringLiteral("Закрыть"));
    find_close->hide();

    m_model = new GridModel(search::headers(false), this);
    StringGrid1 = grid::makeView(this, QStringLiteral("StringGrid1"), QStringLiteral("Результаты поиска"),
                                 m_model, 15, {85, 85, 85, 85});
    StringGrid1->setGeometry(120, 46, 283, 116);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Ход поиска"));
    ProgressBar1->setGeometry(0, 165, 409, 4);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char *name, const QString &text, void (TForm10::*slot)()) {
        connect(menuAction(PopupMenu1, QString::fromLatin1(name), text), &QAction::triggered, this, slot);
    };
    item("Zabrat", QStringLiteral("Забрать"), &TForm10::ZabratClick);
    item("Otdat", QStringLiteral("Отдать"), &TForm10::OtdatClick);
    item("Informaciya", QStringLiteral("Информация"), &TForm10::InformaciyaClick);

    grid::popupOnClick(StringGrid1, PopupMenu1);
}

void TForm10::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    windowkit::bringToFront(this);
}

Mode TForm10::mode() const
{
    for (int i = 0; i < 4; ++i) {
        if (RadioButton[i]->isChecked())
            return kModes[i];
    }
    return Mode::None;
}

int TForm10::progressMaximum() const
{
    return ProgressBar1->maximum();
}

void TForm10::modeChosen(Mode mode)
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

void TForm10::Button1Click()
{
    // Events go through while a search runs: a second press waits for the first to end.
    if (m_searching || !m_hub)
        return;
    m_searching = true;
    m_stop = false;
    QPointer<TForm10> self(this);

    m_services.playEventSound(EventSound::Ok);
    m_hub->refresh();
    if (!self)
        return;

    const Mode current = mode();
    const bool information = current == Mode::Information;
    m_found = 0;
    m_model->clearRows();
    m_model->setHeaders(search::headers(information));

    search::Candidates candidates;
    candidates.listed = m_services.session.listedDisks();
    candidates.listedKeys = m_services.session.listedKeys();
    candidates.baseCount = m_services.session.baseList().size();
    candidates.debtors = m_services.session.debtorRows();

    const int maximum = search::progressMaximum(current, candidates);
    ProgressBar1->setRange(0, qMax(0, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(search::showsProgress(maximum));

    QList<QStringList> pending;
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    const auto flush = [this, &pending, &sinceFlush] {
        m_model->appendRows(pending);
        pending.clear();
        sinceFlush.restart();
    };

    search::Hooks hooks;
    hooks.query = [this] { return ComboBox1->currentText(); };
    hooks.found = [&](const search::ResultRow &row) {
        pending.append(row.cells(information));
        if (!information && sinceFlush.elapsed() >= kFlushMs)
            flush();
    };
    hooks.progress = [this](int position) { ProgressBar1->setValue(position); };
    hooks.step = [this, &self, &pending, &flush] {
        if (!pending.isEmpty() && m_model->rowCount() == 0)
            flush(); // the first match shows at once
        QCoreApplication::processEvents();
        // The window may have been closed, or even destroyed, meanwhile.
        return self && !m_stop;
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

void TForm10::Button2Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

bool TForm10::takeSelectedDisk()
{
    const int row = grid::currentRow(StringGrid1);
    if (!m_hub || row < 0)
        return false;
    m_services.session.setCurrentDisk(m_model->cell(row, 0));
    return true;
}

void TForm10::ZabratClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::TakeBack);
}

void TForm10::OtdatClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::Give);
}

void TForm10::InformaciyaClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::Information);
}

void TForm10::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm10::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_stop = true; // a running search ends at its next step
}

void TForm10::FormShow()
{
    // The fade-in starts here once windows blend.
}

void TForm10::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, or else "Поиск", as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : Button1)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "OthersDisksWindow.h"

#include "GridModel.h"
#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

namespace {
constexpr int kDiskColumn = 0;
}

TForm6::TForm6(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    // The size of the skin's background picture.
    setupWindow(this, QStringLiteral("Form6"), QStringLiteral("Чужие диски"), 401, 169, TitleButtons::None);

    OtherImage = label(this, QStringLiteral("OtherImage"), QString(), 0, 0, 401, 169);
    OtherImage->setAccessibleName(QStringLiteral("Фон окна"));
    OtherImage->hide();

    m_model = new GridModel({QStringLiteral("Диск"), QStringLiteral("Хозяин"), QStringLiteral("Тип"),
                             QStringLiteral("Должник"), QStringLiteral("Отдан"), QStringLiteral("До")},
                            this);
    StringGrid1 = grid::makeView(this, QStringLiteral("StringGrid1"), QStringLiteral("Чужие диски"),
                                 m_model, 15, {60, 60, 60, 60, 60, 60});
    StringGrid1->setGeometry(8, 8, 385, 123);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Закрыть"), 163, 138, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    Other_close = label(this, QStringLiteral("Other_close"), QString(), 164, 138, 73, 25);
    Other_close->setAccessibleName(QStringLiteral("Закрыть"));
    Other_close->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char *name, const QString &text, void (TForm6::*slot)()) {
        connect(menuAction(PopupMenu1, QString::fromLatin1(name), text), &QAction::triggered, this, slot);
    };
    item("Zabrat", QStringLiteral("Забрать"), &TForm6::ZabratClick);
    item("Otdat", QStringLiteral("Отдать"), &TForm6::OtdatClick);
    item("Vernut", QStringLiteral("Вернуть"), &TForm6::VernutClick);

    grid::popupOnClick(StringGrid1, PopupMenu1);
}

void TForm6::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (m_model->cell(0, kDiskColumn).isEmpty()) {
        m_services.prompts.message(PromptIcon::Information, QStringLiteral("Kelvaro"),
                                   QStringLiteral("Чужих дисков нет !!!"));
        return;
    }
    windowkit::bringToFront(this);
}

void TForm6::setRows(const QList<OthersRow> &rows)
{
    const QModelIndex current = StringGrid1->currentIndex();
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const OthersRow &r : rows)
        cells.append(QStringList{r.disk, r.owner, r.type, r.debtor, r.given, r.until});
    m_model->setRows(std::move(cells));
    grid::keepCurrentRow(StringGrid1, current.row(), current.column());
}

QString TForm6::selectedDisk() const
{
    return m_model->cell(grid::currentRow(StringGrid1), kDiskColumn);
}

bool TForm6::takeSelectedDisk()
{
    if (!m_hub || grid::currentRow(StringGrid1) < 0)
        return false;
    m_services.session.setCurrentDisk(selectedDisk());
    return true;
}

void TForm6::ZabratClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::TakeBack);
}

void TForm6::OtdatClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::Give);
}

QString TForm6::hiddenByFilterText(const QString &disk)
{
    return QStringLiteral("Диск «%1» скрыт фильтром списка дисков, поэтому он не возвращён "
                          "и ничего не изменено.\nОчистите фильтры (меню «Фильтры», «Очистить») "
                          "и верните диск снова.")
        .arg(disk);
}

void TForm6::VernutClick()
{
    if (!m_hub || grid::currentRow(StringGrid1) < 0)
        return;
    const QString previous = m_services.session.currentDisk();
    const QString disk = selectedDisk();
    m_services.session.setCurrentDisk(disk);
    // The delete command works on the list entry; a disk the filters hide has none.
    if (!m_hub->selectInList(disk)) {
        m_services.session.setCurrentDisk(previous);
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), hiddenByFilterText(disk));
        return;
    }
    m_hub->run(Command::Delete);
    // Whatever the answer, the disk is no longer current and the tables are read again.
    m_services.session.setCurrentDisk(QString());
    m_hub->refresh();
}

void TForm6::Button1Click()
{
    m_services.playEventSound(EventSound::Ok);
    hide();
}

void TForm6::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm6::FormShow()
{
    // The fade-in starts here once windows blend.
}

void TForm6::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

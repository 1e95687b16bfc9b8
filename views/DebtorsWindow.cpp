#include "DebtorsWindow.h"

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
constexpr int kDiskColumn = 1;
}

TForm5::TForm5(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    // The size of the skin's background picture.
    setupWindow(this, QStringLiteral("Form5"), QStringLiteral("Должники"), 369, 193, TitleButtons::None);

    DolgImage = label(this, QStringLiteral("DolgImage"), QString(), 0, 0, 369, 193);
    DolgImage->setAccessibleName(QStringLiteral("Фон окна"));
    DolgImage->hide();

    m_model = new GridModel({QStringLiteral("Должник"), QStringLiteral("Диск"), QStringLiteral("Отдан"),
                             QStringLiteral("До")},
                            this);
    StringGrid1 = grid::makeView(this, QStringLiteral("StringGrid1"), QStringLiteral("Должники"), m_model,
                                 16, {92, 106, 68, 62});
    StringGrid1->setGeometry(8, 8, 353, 146);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Закрыть"), 147, 161, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    dolg_close = label(this, QStringLiteral("dolg_close"), QString(), 148, 161, 73, 25);
    dolg_close->setAccessibleName(QStringLiteral("Закрыть"));
    dolg_close->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char *name, const QString &text, void (TForm5::*slot)()) {
        connect(menuAction(PopupMenu1, QString::fromLatin1(name), text), &QAction::triggered, this, slot);
    };
    item("Zabrat", QStringLiteral("Забрать"), &TForm5::ZabratClick);
    item("Perepisat", QStringLiteral("Периписать"), &TForm5::PerepisatClick);
    item("Istoriya", QStringLiteral("История"), &TForm5::IstoriyaClick);

    grid::popupOnClick(StringGrid1, PopupMenu1);
}

void TForm5::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (m_services.session.debtorRows().isEmpty()) {
        m_services.prompts.message(PromptIcon::Information, QStringLiteral("Kelvaro"),
                                   QStringLiteral("Должников нет !!!"));
        return;
    }
    windowkit::bringToFront(this);
}

void TForm5::setRows(const QList<DebtorRow> &rows)
{
    const QModelIndex current = StringGrid1->currentIndex();
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const DebtorRow &r : rows)
        cells.append(QStringList{r.debtor, r.disk, r.given, r.until});
    m_model->setRows(std::move(cells));
    grid::keepCurrentRow(StringGrid1, current.row(), current.column());
}

QString TForm5::selectedDisk() const
{
    return m_model->cell(grid::currentRow(StringGrid1), kDiskColumn);
}

bool TForm5::takeSelectedDisk()
{
    if (!m_hub || grid::currentRow(StringGrid1) < 0)
        return false;
    m_services.session.setCurrentDisk(selectedDisk());
    return true;
}

void TForm5::ZabratClick()
{
    if (!takeSelectedDisk())
        return;
    m_hub->run(Command::TakeBack);
    m_hub->refresh();
}

void TForm5::PerepisatClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::Give);
}

void TForm5::IstoriyaClick()
{
    if (takeSelectedDisk())
        m_hub->run(Command::History);
}

void TForm5::Button1Click()
{
    m_services.playEventSound(EventSound::Ok);
    hide();
}

void TForm5::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm5::FormShow()
{
    // The fade-in starts here once windows blend.
}

void TForm5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

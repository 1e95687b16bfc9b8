#include "views/OthersDisksWindow.h"

#include "ui_OthersDisksWindow.h"
#include "widgets/GridModel.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

OthersDisksWindow::OthersDisksWindow(Services &services, QWidget *parent)
    : GridWindow(services, parent), ui(std::make_unique<Ui::OthersDisksWindow>())
{
    // The size of the skin's background picture.
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    setUpGrid(ui->StringGrid1, ui->Button1,
              {QStringLiteral("Диск"), QStringLiteral("Хозяин"), QStringLiteral("Тип"), QStringLiteral("Должник"),
               QStringLiteral("Отдан"), QStringLiteral("До")},
              15, {60, 60, 60, 60, 60, 60}, 0);
    m_grid->addEntry("Zabrat", QStringLiteral("Забрать"), [this] { takeBackSelected(); });
    m_grid->addEntry("Otdat", QStringLiteral("Отдать"), [this] { giveSelected(); });
    m_grid->addEntry("Vernut", QStringLiteral("Вернуть"), [this] { returnSelectedToOwner(); });
    // Every refresh empties the table, then fills it from the base scan.
    connect(&m_services.session, &CatalogueSession::scanned, this,
            [this](const BaseScanResult &scan) { setRows(scan.others); });
}

OthersDisksWindow::~OthersDisksWindow() = default;

void OthersDisksWindow::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (m_grid->model()->cell(0, 0).isEmpty()) {
        m_services.prompts.message(PromptIcon::Information, QStringLiteral("Kelvaro"),
                                   QStringLiteral("Чужих дисков нет !!!"));
        return;
    }
    windowkit::bringToFront(this);
}

void OthersDisksWindow::setRows(const QList<OthersRow> &rows)
{
    // The table shows the refresh's rows themselves (shared, not copied into cells).
    m_rows = rows;
    m_grid->setRowSource(int(m_rows.size()), [this](int r, int column) {
        const OthersRow &row = m_rows.at(r);
        switch (column) {
        case 0:
            return row.disk;
        case 1:
            return row.owner;
        case 2:
            return row.type;
        case 3:
            return row.debtor;
        case 4:
            return row.given;
        default:
            return row.until;
        }
    });
}

void OthersDisksWindow::takeBackSelected()
{
    m_grid->runOnSelectedDisk(Command::TakeBack);
}

void OthersDisksWindow::giveSelected()
{
    m_grid->runOnSelectedDisk(Command::Give);
}

QString OthersDisksWindow::hiddenByFilterText(const QString &disk)
{
    return QStringLiteral("Диск «%1» скрыт фильтром списка дисков, поэтому он не возвращён "
                          "и ничего не изменено.\nОчистите фильтры (меню «Фильтры», «Очистить») "
                          "и верните диск снова.")
        .arg(disk);
}

void OthersDisksWindow::returnSelectedToOwner()
{
    Hub *hub = m_grid->hub();
    const QString previous = m_services.session.currentDisk();
    if (!m_grid->takeSelectedDisk())
        return;
    const QString disk = m_services.session.currentDisk();
    // The delete command works on the list entry; a disk the filters hide has none. The
    // entry is only marked: the other windows stay on the disk they show.
    if (!hub->markInList(disk)) {
        m_services.session.setCurrentDisk(previous);
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), hiddenByFilterText(disk));
        return;
    }
    hub->run(Command::Delete);
    // Whatever the answer, the disk is no longer current and the tables are read again.
    m_services.session.setCurrentDisk(QString());
    hub->refresh();
}

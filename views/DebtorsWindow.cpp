/*
 * Shows the lent disks in a grid whose popup menu acts on the selected row. Rows come in by
 * signal: each scan of the session passes its debtors to setRows, which keeps them for the grid to
 * read on demand. The menu entries go the other way, through the grid to the hub's commands.
 */
#include "views/DebtorsWindow.h"

#include "ui_DebtorsWindow.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

DebtorsWindow::DebtorsWindow(Services &services, QWidget *parent)
    : GridWindow(services, parent), ui(std::make_unique<Ui::DebtorsWindow>())
{
    // The size of the skin's background picture.
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    // The four headings, the four widths and the column numbers in setRows share one order, so a
    // change to one needs the others changed too.
    setUpGrid(ui->StringGrid1, ui->Button1,
              {QStringLiteral("Должник"), QStringLiteral("Диск"), QStringLiteral("Отдан"), QStringLiteral("До")},
              16, {92, 106, 68, 62}, 1);
    m_grid->addEntry("Zabrat", QStringLiteral("Забрать"), [this] { takeBackSelected(); });
    m_grid->addEntry("Perepisat", QStringLiteral("Периписать"), [this] { giveSelectedAgain(); });
    m_grid->addEntry("Istoriya", QStringLiteral("История"), [this] { showSelectedHistory(); });
    // Every refresh empties the table, then fills it from the base scan.
    connect(&m_services.session, &CatalogueSession::scanned, this,
            [this](const BaseScanResult &scan) { setRows(scan.debtors); });
}

DebtorsWindow::~DebtorsWindow() = default;

void DebtorsWindow::openCommand()
{
    m_services.playEventSound(EventSound::Click);
    // Asks the session's rows, not m_rows; with none, a box replaces the window.
    if (m_services.session.debtorRows().isEmpty()) {
        m_services.prompts.message(PromptIcon::Information, QStringLiteral("Kelvaro"),
                                   QStringLiteral("Должников нет !!!"));
        return;
    }
    windowkit::bringToFront(this);
}

void DebtorsWindow::setRows(const QList<DebtorRow> &rows)
{
    // The table shows the refresh's rows themselves (shared, not copied into cells).
    m_rows = rows;
    // The callback reads m_rows when a cell is asked for, so m_rows has to be replaced before the
    // new row count is given.
    m_grid->setRowSource(int(m_rows.size()), [this](int r, int column) {
        const DebtorRow &row = m_rows.at(r);
        switch (column) {
        case 0:
            return row.debtor;
        case 1:
            return row.disk;
        case 2:
            return row.given;
        default:
            return row.until;
        }
    });
}

void DebtorsWindow::takeBackSelected()
{
    // Without a selected disk neither the command nor the refresh runs.
    if (!m_grid->takeSelectedDisk())
        return;
    m_grid->hub()->run(Command::TakeBack);
    // Runs whatever came of the command, as its result is not looked at here.
    m_grid->hub()->refresh();
}

void DebtorsWindow::giveSelectedAgain()
{
    m_grid->runOnSelectedDisk(Command::Give);
}

void DebtorsWindow::showSelectedHistory()
{
    m_grid->runOnSelectedDisk(Command::History);
}

#include "views/HistoryWindow.h"

#include "base/History.h"
#include "ui_HistoryWindow.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

HistoryWindow::HistoryWindow(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::HistoryWindow>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);

    m_lines = ui->ListBox1;
    m_closeButton = ui->Button1;
    windowkit::escapePresses(this, m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &HistoryWindow::closeClicked);
    connect(&m_services.session, &CatalogueSession::diskShown, this, &HistoryWindow::rebuild);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::historyCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (!m_services.session.currentDisk().isEmpty())
        showForCurrentDisk();
}

// Also with no current disk: the window then lists no disk.
void HistoryWindow::showForCurrentDisk()
{
    if (!m_hub)
        return;
    // Already open (for another disk, perhaps): it shows the disk asked for. Shown, it
    // builds the list itself.
    if (isVisible())
        buildList(m_services.session.currentDisk());
    windowkit::bringToFront(this);
}

QString HistoryWindow::caption(const QString &disk)
{
    return QStringLiteral("История ") + disk;
}

void HistoryWindow::rebuild(const QString &disk, const DiskRecord &record)
{
    // Hidden, only the caption follows: showing builds the list anyway.
    if (isVisible()) {
        fillList(disk, record);
    } else {
        m_lines->clear();
        setWindowTitle(caption(disk));
    }
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        buildForCurrentDisk();
}

void HistoryWindow::buildForCurrentDisk()
{
    // The fade-in is set up here once windows blend.
    buildList(m_hub ? m_services.session.currentDisk() : QString());
}

void HistoryWindow::buildList(const QString &disk)
{
    // No disk reads as a missing record; no file is looked for under an empty name.
    fillList(disk, disk.isEmpty() ? DiskRecord{} : m_services.catalogue.readRecord(disk));
}

void HistoryWindow::fillList(const QString &disk, const DiskRecord &record)
{
    m_lines->clear();
    setWindowTitle(caption(disk));
    const QStringList lines = history::lines(record);
    // The separators are wider than the list (which scrolls no sideways); a value cut at the
    // edge shows whole as a tooltip.
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line, m_lines);
        if (line != history::kSeparator)
            item->setToolTip(line);
    }
}

void HistoryWindow::closeClicked()
{
    m_lines->clear();
    m_services.playEventSound(EventSound::Ok);
    hide();
}

void HistoryWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_closeButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

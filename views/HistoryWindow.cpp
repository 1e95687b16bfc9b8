#include "HistoryWindow.h"

#include "History.h"
#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

TForm4::TForm4(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    setupWindow(this, QStringLiteral("Form4"), QString(), 281, 225, TitleButtons::None);

    HistoryImage = label(this, QStringLiteral("HistoryImage"), QString(), 0, 0, 281, 225);
    HistoryImage->setAccessibleName(QStringLiteral("Фон окна"));
    HistoryImage->hide();

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("История диска"));
    ListBox1->setGeometry(8, 8, 265, 178);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setUniformItemSizes(true);
    // The separators are wider than the list; a value cut at the edge shows as a tooltip.
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setTextElideMode(Qt::ElideNone);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Закрыть"), 103, 193, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);

    // The skin's close picture lies over the button and runs the same handler.
    History_close = label(this, QStringLiteral("History_close"), QString(), 104, 193, 73, 25);
    History_close->setAccessibleName(QStringLiteral("Закрыть"));
    History_close->hide();
}

void TForm4::historyCommand()
{
    m_services.playEventSound(EventSound::Click);
    if (m_hub && !m_hub->currentDisk().isEmpty())
        showForCurrentDisk();
}

// Also with no current disk: the window then lists no disk.
void TForm4::showForCurrentDisk()
{
    if (!m_hub)
        return;
    // Already open (for another disk, perhaps): it shows the disk asked for. Shown, it
    // builds the list itself.
    if (isVisible())
        buildList(m_hub->currentDisk());
    windowkit::bringToFront(this);
}

QString TForm4::caption(const QString &disk)
{
    return QStringLiteral("История ") + disk;
}

void TForm4::rebuild(const QString &disk, const DiskRecord &record)
{
    // Hidden, only the caption follows: showing builds the list anyway.
    if (isVisible()) {
        fillList(disk, record);
    } else {
        ListBox1->clear();
        setWindowTitle(caption(disk));
    }
}

void TForm4::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm4::FormShow()
{
    // The fade-in is set up here once windows blend.
    buildList(m_hub ? m_hub->currentDisk() : QString());
}

void TForm4::buildList(const QString &disk)
{
    // No disk reads as a missing record; no file is looked for under an empty name.
    fillList(disk, disk.isEmpty() ? DiskRecord{} : m_services.catalogue.readRecord(disk));
}

void TForm4::fillList(const QString &disk, const DiskRecord &record)
{
    ListBox1->clear();
    setWindowTitle(caption(disk));
    const QStringList lines = history::lines(record);
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line, ListBox1);
        if (line != history::kSeparator)
            item->setToolTip(line);
    }
}

void TForm4::Button1Click()
{
    ListBox1->clear();
    m_services.playEventSound(EventSound::Ok);
    hide();
}

void TForm4::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

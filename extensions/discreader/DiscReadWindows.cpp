/*
 * Asks where a disc's contents should be read from, then runs the reading behind a progress
 * window. The chooser records one choice, a drive row or a picked path, just before it accepts, so
 * the choice has meaning only after acceptance. The reading itself is passed in as a function and
 * runs on a worker thread, while a local event loop keeps the interface alive. The two threads
 * share a ReadControl: progress flows out of it and cancellation flows in.
 */
#include "extensions/discreader/DiscReadWindows.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace discreader {

SourceChooser::SourceChooser(const QString &disk, const QList<OpticalDrive> &drives, const QString &note,
                             QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Прочитать содержимое диска"));
    setObjectName(QStringLiteral("SourceChooser"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Откуда прочитать содержимое диска «%1»?").arg(disk), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    if (!note.isEmpty()) {
        auto *noteLabel = new QLabel(note, this);
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }
    m_drives = new QListWidget(this);
    m_drives->setAccessibleName(QStringLiteral("Приводы"));
    for (const OpticalDrive &d : drives) {
        auto *item = new QListWidgetItem(d.describe(), m_drives);
        // An unreadable drive stays in the list, greyed out, so that row numbers still match
        // positions in the drives list.
        if (!d.readable())
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    // Preselects the first readable drive: with drives [unreadable, readable], row 1 becomes
    // current.
    for (int i = 0; i < m_drives->count(); ++i)
        if (m_drives->item(i)->flags() & Qt::ItemIsEnabled) {
            m_drives->setCurrentRow(i);
            break;
        }
    m_drives->setVisible(!drives.isEmpty());
    // As tall as its drives (a few at most), not a screenful of white.
    if (!drives.isEmpty())
        m_drives->setFixedHeight(int(qMin<qsizetype>(drives.size(), 6)) * m_drives->sizeHintForRow(0)
                                 + 2 * m_drives->frameWidth() + 4);
    layout->addWidget(m_drives);

    auto *buttons = new QDialogButtonBox(this);
    m_read = buttons->addButton(QStringLiteral("Прочитать"), QDialogButtonBox::AcceptRole);
    m_image = buttons->addButton(QStringLiteral("Образ диска…"), QDialogButtonBox::ActionRole);
    m_folder = buttons->addButton(QStringLiteral("Папка…"), QDialogButtonBox::ActionRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    // The selection was made before currentRowChanged is connected below, so the button's first
    // state has to be set by hand.
    m_read->setEnabled(m_drives->currentRow() >= 0);
    m_read->setDefault(m_read->isEnabled());
    layout->addWidget(buttons);

    // The click handlers look these pickers up when they run, so a function assigned after
    // construction takes effect.
    pickImage = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Образ диска"), QString(),
                                            QStringLiteral("Образы дисков (*.iso *.udf *.img);;Все файлы (*)"));
    };
    pickFolder = [](QWidget *parent) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Папка с содержимым диска"));
    };

    connect(m_drives, &QListWidget::currentRowChanged, this,
            [this](int row) { m_read->setEnabled(row >= 0); });
    connect(m_drives, &QListWidget::itemActivated, this, [this] { readChosenDrive(); });
    connect(m_read, &QPushButton::clicked, this, [this] { readChosenDrive(); });
    connect(m_image, &QPushButton::clicked, this, [this] {
        const QString path = pickImage(this);
        // An empty path means the file dialog was dismissed; the chooser stays open for another
        // try.
        if (path.isEmpty())
            return;
        m_choice = SourceChoice{SourceChoice::Kind::Image, -1, path};
        accept();
    });
    connect(m_folder, &QPushButton::clicked, this, [this] {
        const QString path = pickFolder(this);
        if (path.isEmpty())
            return;
        m_choice = SourceChoice{SourceChoice::Kind::Folder, -1, path};
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(qMax(sizeHint().width(), 420), sizeHint().height());
}

void SourceChooser::readChosenDrive()
{
    // Activating an item gets here without the button, so its disabled state is no guard against a
    // missing row.
    const int row = m_drives->currentRow();
    if (row < 0)
        return;
    m_choice = SourceChoice{SourceChoice::Kind::Drive, row, QString()};
    accept();
}

// Returns only after the worker has ended, so the caller's function may use references to the
// caller's locals.
ReadResult readWithProgress(const QString &what, const std::function<ReadResult(ReadControl *)> &read,
                            QWidget *parent)
{
    QProgressDialog window(parent);
    window.setWindowTitle(QStringLiteral("Прочитать содержимое диска"));
    window.setLabelText(QStringLiteral("Читается %1…").arg(what));
    window.setCancelButtonText(QStringLiteral("Отмена"));
    // An equal minimum and maximum gives a busy indicator, as the total number of names isn't
    // known in advance.
    window.setRange(0, 0);
    window.setMinimumDuration(0);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumWidth(420);

    ReadControl control;
    // Runs on the reading thread, where widgets must not be touched, so the label update is queued
    // to the window's thread.
    control.onProgress = [&window, what](qint64 names) {
        QMetaObject::invokeMethod(
            &window,
            [&window, what, names] { window.setLabelText(QStringLiteral("Читается %1…\nПрочитано имён: %2").arg(what).arg(names)); },
            Qt::QueuedConnection);
    };
    // Cancelling only raises a flag; the loop below goes on until the read function returns.
    QObject::connect(&window, &QProgressDialog::canceled, &window, [&control, &window] {
        control.cancel();
        window.setLabelText(QStringLiteral("Чтение прерывается…"));
    });

    ReadResult result;
    QEventLoop loop;
    QThread *thread = QThread::create([&] { result = read(&control); });
    // The loop belongs to the calling thread, so quit arrives as a queued event and isn't lost
    // even if the worker finishes before exec starts.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    window.show();
    thread->start();
    loop.exec();
    // The finished signal comes slightly before the thread has fully stopped, and deleting a
    // running QThread aborts the program.
    thread->wait();
    delete thread;
    return result;
}

} // namespace discreader

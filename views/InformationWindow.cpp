/*
 * Loads a disk's free text into an edit area and writes it back on request. Both
 * showForCurrentDisk and selectionChanged go through load, which replaces text and caption
 * together. Saving uses the disk that is current at that moment, not a remembered name, so a
 * visible window has to be told of each selection change. Without a hub the disk name is empty.
 */
#include "InformationWindow.h"

#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"
#include "ui_InformationWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>

namespace {
const QString kCaptionPrefix = QStringLiteral("Иформация о ");
}

TForm11::TForm11(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::TForm11>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);

    Listbox1 = ui->Listbox1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    windowkit::escapePresses(this, Button2);
    ExtImage = ui->ExtImage;
    info_save = ui->info_save;
    info_cancel = ui->info_cancel;
    connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
}

TForm11::~TForm11() = default;

void TForm11::informationCommand()
{
    m_services.playEventSound(EventSound::Click);
    showForCurrentDisk();
}

void TForm11::showForCurrentDisk()
{
    // No current disk is needed: the window then belongs to the name "".
    load(m_hub ? m_services.session.currentDisk() : QString());
    windowkit::bringToFront(this);
}

void TForm11::selectionChanged(const QString &disk)
{
    FormShow();
    // A hidden window skips the read, since showForCurrentDisk loads the text afresh before
    // showing it.
    if (isVisible())
        load(disk);
}

void TForm11::load(const QString &disk)
{
    Listbox1->clear();
    Listbox1->setPlainText(m_services.catalogue.readInformation(disk));
    setWindowTitle(kCaptionPrefix + disk);
}

QString TForm11::text() const
{
    // toPlainText() would turn no-break spaces into spaces; the file keeps what was typed.
    QString raw = Listbox1->document()->toRawText();
    // The raw text parts blocks with U+2029 and line breaks inside a block with U+2028; each is
    // replaced one for one by "\n".
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return raw;
}

void TForm11::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and do not count as a new opening.
    if (!event->spontaneous())
        FormShow();
}

void TForm11::FormShow()
{
    // The fade-in starts here once windows blend.
}

void TForm11::Button1Click()
{
    const QString disk = m_hub ? m_services.session.currentDisk() : QString();
    const CatalogueSession::Outcome saved = m_services.session.saveInformation(disk, text());
    // Handed on before the outcome is tested, so problems are passed along whether or not the save
    // went through.
    m_services.report(saved.problems);
    if (!saved.done())
        return; // the text stays for another try
    m_services.playEventSound(EventSound::Ok);
    Listbox1->clear();
    hide();
}

void TForm11::Button2Click()
{
    Listbox1->clear();
    m_services.playEventSound(EventSound::Cancel);
    close();
}

void TForm11::keyPressEvent(QKeyEvent *event)
{
    // Enter outside the edit area presses the focused button, or else the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The cast gives null when nothing has the focus or the focused widget is no push button;
        // Button1 is then clicked.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : Button1)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

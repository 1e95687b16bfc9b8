#include "views/InformationWindow.h"

#include "ui_InformationWindow.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>

namespace {
const QString kCaptionPrefix = QStringLiteral("Иформация о ");
}

InformationWindow::InformationWindow(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::InformationWindow>())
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
    connect(Button1, &QPushButton::clicked, this, &InformationWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &InformationWindow::Button2Click);
    connect(&m_services.session, &CatalogueSession::diskShown, this,
            [this](const QString &disk) { selectionChanged(disk); });
}

InformationWindow::~InformationWindow() = default;

void InformationWindow::informationCommand()
{
    m_services.playEventSound(EventSound::Click);
    showForCurrentDisk();
}

void InformationWindow::showForCurrentDisk()
{
    // No current disk is needed: the window then belongs to the name "".
    load(m_hub ? m_services.session.currentDisk() : QString());
    windowkit::bringToFront(this);
}

void InformationWindow::selectionChanged(const QString &disk)
{
    FormShow();
    if (isVisible())
        load(disk);
}

void InformationWindow::load(const QString &disk)
{
    Listbox1->clear();
    Listbox1->setPlainText(m_services.catalogue.readInformation(disk));
    setWindowTitle(kCaptionPrefix + disk);
}

QString InformationWindow::text() const
{
    // toPlainText() would turn no-break spaces into spaces; the file keeps what was typed.
    QString raw = Listbox1->document()->toRawText();
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return raw;
}

void InformationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void InformationWindow::FormShow()
{
    // The fade-in starts here once windows blend.
}

void InformationWindow::Button1Click()
{
    const QString disk = m_hub ? m_services.session.currentDisk() : QString();
    const CatalogueSession::Outcome saved = m_services.session.saveInformation(disk, text());
    m_services.report(saved.problems);
    if (!saved.done())
        return; // the text stays for another try
    m_services.playEventSound(EventSound::Ok);
    Listbox1->clear();
    hide();
}

void InformationWindow::Button2Click()
{
    Listbox1->clear();
    m_services.playEventSound(EventSound::Cancel);
    close();
}

void InformationWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter outside the edit area presses the focused button, or else the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : Button1)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

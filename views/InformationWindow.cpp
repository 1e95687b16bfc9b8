/*
 * Edits the free text kept for one disk. Opening the window, or selecting another disk while it is
 * visible, loads that disk's text from the catalogue; saving sends the edited text through the
 * session and hides the window only on success. The target of a save is the session's current disk
 * at that moment, not a name remembered from loading.
 */
#include "views/InformationWindow.h"

#include "ui_InformationWindow.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QKeyEvent>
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

    m_textEdit = ui->Listbox1;
    m_saveButton = ui->Button1;
    m_cancelButton = ui->Button2;
    windowkit::escapePresses(this, m_cancelButton);
    connect(m_saveButton, &QPushButton::clicked, this, &InformationWindow::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &InformationWindow::cancel);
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

// A hidden window skips the load because showForCurrentDisk() loads before it shows.
void InformationWindow::selectionChanged(const QString &disk)
{
    startFadeIn();
    if (isVisible())
        load(disk);
}

// Replaces the whole edit area, unsaved typing included, and puts the disk in the caption.
void InformationWindow::load(const QString &disk)
{
    m_textEdit->clear();
    m_textEdit->setPlainText(m_services.catalogue.readInformation(disk));
    setWindowTitle(kCaptionPrefix + disk);
}

QString InformationWindow::text() const
{
    // toPlainText() would turn no-break spaces into spaces; the file keeps what was typed.
    QString raw = m_textEdit->document()->toRawText();
    // Raw text marks paragraph ends with U+2029 and line breaks inside a paragraph with U+2028.
    // Each becomes one "\n", so "a", U+2029, "b" gives "a\nb" and the length stays the same.
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return raw;
}

void InformationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimized window, and do
    // not count as a new opening.
    if (!event->spontaneous())
        startFadeIn();
}

void InformationWindow::startFadeIn()
{
    // The fade-in starts here once windows blend.
}

void InformationWindow::save()
{
    const QString disk = m_hub ? m_services.session.currentDisk() : QString();
    const CatalogueSession::Outcome saved = m_services.session.saveInformation(disk, text());
    // Reported before the outcome is checked, so problems are passed on for a finished save as
    // well as a failed one.
    m_services.report(saved.problems);
    if (!saved.done())
        return; // the text stays for another try
    m_services.playEventSound(EventSound::Ok);
    m_textEdit->clear();
    hide();
}

void InformationWindow::cancel()
{
    // Drops the edits without asking; the next opening reads the stored text again.
    m_textEdit->clear();
    m_services.playEventSound(EventSound::Cancel);
    close();
}

void InformationWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter outside the edit area presses the focused button, or else the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The cast gives null when the focus is on something other than a button or nowhere, and
        // Save is pressed then. With Cancel focused, Enter cancels.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : m_saveButton)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

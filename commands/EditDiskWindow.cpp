#include "commands/EditDiskWindow.h"

#include "commands/DiskCommands.h"
#include "ui_EditDiskWindow.h"
#include "widgets/Chooser.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kClearCaption = QStringLiteral("Очистка истории диска");
const QString kAccessError = QStringLiteral("Ошибка доступа к истории диска !!!");

} // namespace

EditDiskWindow::EditDiskWindow(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    Ui::EditDiskWindow form;
    form.setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    // A small tool window beside the main window, closed only by its own button.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);

    m_subjectPanel = form.GroupBox1;
    m_typeChooser = form.ComboBox1;
    m_newNameEdit = form.Edit1;
    windowkit::escapePresses(this, form.Button4);

    connect(form.Button1, &QPushButton::clicked, this, &EditDiskWindow::openHistory);
    connect(form.Button2, &QPushButton::clicked, this, &EditDiskWindow::clearHistory);
    connect(form.Button3, &QPushButton::clicked, this, &EditDiskWindow::openNameField);
    connect(form.Button4, &QPushButton::clicked, this, &EditDiskWindow::onCloseClicked);
    connect(m_newNameEdit, &QLineEdit::returnPressed, this, &EditDiskWindow::renameSubject);
    // The drop-down hands Enter on to its edit field, so returnPressed may come twice for one
    // key: the key itself is caught instead, once, by whichever of the two sees it first.
    m_typeChooser->installEventFilter(this);
    m_typeChooser->lineEdit()->installEventFilter(this);

    // The type list as loaded at start; this window never learns a type.
    connect(&m_services.session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(m_typeChooser, m_services.session.types()); });
}

bool EditDiskWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_typeChooser->view()->isVisible()) {
            changeSubjectType();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditDiskWindow::openCommand()
{
    if (!m_hub || !m_hub->hasSelection())
        return;
    setSubject(m_hub->selectedName());
    windowkit::bringToFront(this);
}

void EditDiskWindow::setSubject(const QString &disk)
{
    // Only the subject moves: an open name field stays, and Enter renames the new subject.
    m_subject = disk;
    m_subjectPanel->setTitle(disk);
}

QString EditDiskWindow::subject() const
{
    return m_subject;
}

void EditDiskWindow::setTypeText(const QString &type)
{
    m_typeChooser->setEditText(type);
}

void EditDiskWindow::closeNameField()
{
    m_newNameEdit->hide();
}

void EditDiskWindow::openHistory()
{
    m_services.playEventSound(EventSound::Ok);
    if (m_hub)
        m_hub->openHistoryWindow();
}

void EditDiskWindow::clearHistory()
{
    if (!m_hub)
        return;
    const CatalogueSession::Outcome cleared = m_services.session.clearHistory(m_subject);
    for (const CatalogueSession::Problem &p : cleared.problems) {
        // One box: our usual words, and which file would not take the change.
        const QString text = p.kind == CatalogueSession::Problem::Kind::WriteFailed
                                 ? kAccessError + u'\n' + p.status.message()
                                 : kAccessError;
        m_services.prompts.message(PromptIcon::Warning, kClearCaption, text);
    }
    if (!cleared.done())
        return;
    m_services.prompts.message(PromptIcon::None, kClearCaption,
                               QStringLiteral("История диска очищена !!!"));
    m_services.playEventSound(EventSound::Ok);
}

void EditDiskWindow::openNameField()
{
    m_newNameEdit->setText(m_subject);
    m_newNameEdit->show();
    m_newNameEdit->raise();
    m_newNameEdit->setFocus(Qt::OtherFocusReason);
    m_services.playEventSound(EventSound::Ok);
}

void EditDiskWindow::onCloseClicked()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

void EditDiskWindow::renameSubject()
{
    if (!m_hub || m_subject.isEmpty()) {
        closeNameField();
        return;
    }
    const QString oldName = m_subject;
    const QString newName = m_newNameEdit->text();
    if (newName == oldName) {
        closeNameField();
        return;
    }

    // A refused name changes nothing; the field stays open for mending.
    using Kind = CatalogueSession::Problem::Kind;
    const CatalogueSession::Outcome renamed = m_services.session.rename(oldName, newName);
    m_services.report(renamed.problems, [this](const CatalogueSession::Problem &p) {
        const QString kelvaro = QStringLiteral("Kelvaro");
        switch (p.kind) {
        case Kind::NameMissing:
            m_services.prompts.message(PromptIcon::Warning, kelvaro,
                                       QStringLiteral("Необходимо ввести название диска !!!"));
            break;
        case Kind::RefusedCharacter:
            m_services.prompts.message(PromptIcon::Warning, kelvaro, diskcommands::refusedCharactersText());
            break;
        case Kind::Taken:
            m_services.prompts.message(PromptIcon::Warning, kelvaro,
                                       QStringLiteral("Диск с таким именем уже существует"));
            break;
        default:
            break;
        }
    });
    if (!renamed.done())
        return;
    closeNameField();
    // The window goes on with the disk under its new name, as the session's current disk does.
    m_subject = newName;
    m_subjectPanel->setTitle(newName);
}

void EditDiskWindow::changeSubjectType()
{
    if (!m_hub || m_subject.isEmpty())
        return;
    const CatalogueSession::Outcome changed = m_services.session.changeType(m_subject, m_typeChooser->currentText());
    m_services.report(changed.problems);
    if (changed.done())
        m_hub->runSelection();
}

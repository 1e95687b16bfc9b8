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

EditDiskWindow::EditDiskWindow(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::EditDiskWindow>())
{
    ui->setupUi(this);
    windowkit::setupFormWindow(this, windowkit::TitleButtons::None);
    // A small tool window beside the main window, closed only by its own button.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);

    GroupBox1 = ui->GroupBox1;
    ComboBox1 = ui->ComboBox1;
    Edit1 = ui->Edit1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    Button3 = ui->Button3;
    Button4 = ui->Button4;
    windowkit::escapePresses(this, Button4);

    connect(Button1, &QPushButton::clicked, this, &EditDiskWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &EditDiskWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &EditDiskWindow::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &EditDiskWindow::Button4Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &EditDiskWindow::Rename);
    // The drop-down hands Enter on to its edit field, so returnPressed may come twice for one
    // key: the key itself is caught instead, once, by whichever of the two sees it first.
    ComboBox1->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);

    // The type list as loaded at start; this window never learns a type.
    connect(&m_services.session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(ComboBox1, m_services.session.types()); });
    connect(&m_services.session, &CatalogueSession::diskShown, this,
            [this](const QString &disk, const DiskRecord &record) {
                setSubject(disk);
                setTypeText(record.type);
            });
}

EditDiskWindow::~EditDiskWindow() = default;

bool EditDiskWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ComboBox1->view()->isVisible()) {
            ChangeType();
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
    GroupBox1->setTitle(disk);
}

QString EditDiskWindow::subject() const
{
    return m_subject;
}

void EditDiskWindow::setTypeText(const QString &type)
{
    ComboBox1->setEditText(type);
}

void EditDiskWindow::closeNameField()
{
    Edit1->hide();
}

void EditDiskWindow::Button1Click()
{
    m_services.playEventSound(EventSound::Ok);
    if (m_hub)
        m_hub->openHistoryWindow();
}

void EditDiskWindow::Button2Click()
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

void EditDiskWindow::Button3Click()
{
    Edit1->setText(m_subject);
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus(Qt::OtherFocusReason);
    m_services.playEventSound(EventSound::Ok);
}

void EditDiskWindow::Button4Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

void EditDiskWindow::Rename()
{
    if (!m_hub || m_subject.isEmpty()) {
        closeNameField();
        return;
    }
    const QString oldName = m_subject;
    const QString newName = Edit1->text();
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
    GroupBox1->setTitle(newName);
}

void EditDiskWindow::ChangeType()
{
    if (!m_hub || m_subject.isEmpty())
        return;
    const CatalogueSession::Outcome changed = m_services.session.changeType(m_subject, ComboBox1->currentText());
    m_services.report(changed.problems);
    if (changed.done())
        m_hub->runSelection();
}

#include "EditDiskWindow.h"

#include "Chooser.h"
#include "DiskCommands.h"
#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"
#include "ui_EditDiskWindow.h"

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

TForm14::TForm14(Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), ui(std::make_unique<Ui::TForm14>())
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

    connect(Button1, &QPushButton::clicked, this, &TForm14::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm14::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm14::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm14::Button4Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm14::Rename);
    // The drop-down hands Enter on to its edit field, so returnPressed may come twice for one
    // key: the key itself is caught instead, once, by whichever of the two sees it first.
    ComboBox1->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);

    // The type list as loaded at start; this window never learns a type.
    connect(&m_services.session, &CatalogueSession::chooserListsLoaded, this,
            [this] { chooser::setItems(ComboBox1, m_services.session.types()); });
}

TForm14::~TForm14() = default;

bool TForm14::eventFilter(QObject *watched, QEvent *event)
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

void TForm14::openCommand()
{
    if (!m_hub || !m_hub->hasSelection())
        return;
    setSubject(m_hub->selectedName());
    windowkit::bringToFront(this);
}

void TForm14::setSubject(const QString &disk)
{
    // Only the subject moves: an open name field stays, and Enter renames the new subject.
    m_subject = disk;
    GroupBox1->setTitle(disk);
}

QString TForm14::subject() const
{
    return m_subject;
}

void TForm14::setTypeText(const QString &type)
{
    ComboBox1->setEditText(type);
}

void TForm14::closeNameField()
{
    Edit1->hide();
}

void TForm14::Button1Click()
{
    m_services.playEventSound(EventSound::Ok);
    if (m_hub)
        m_hub->openHistoryWindow();
}

void TForm14::Button2Click()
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

void TForm14::Button3Click()
{
    Edit1->setText(m_subject);
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus(Qt::OtherFocusReason);
    m_services.playEventSound(EventSound::Ok);
}

void TForm14::Button4Click()
{
    m_services.playEventSound(EventSound::Cancel);
    hide();
}

void TForm14::Rename()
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

void TForm14::ChangeType()
{
    if (!m_hub || m_subject.isEmpty())
        return;
    const CatalogueSession::Outcome changed = m_services.session.changeType(m_subject, ComboBox1->currentText());
    m_services.report(changed.problems);
    if (changed.done())
        m_hub->runSelection();
}

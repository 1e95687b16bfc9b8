#include "EditDiskWindow.h"

#include "Chooser.h"
#include "DiskCommands.h"
#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"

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

TForm14::TForm14(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    setupWindow(this, QStringLiteral("Form14"), QStringLiteral("Изменение диска"), 185, 196,
                TitleButtons::None);
    // A small tool window beside the main window, closed only by its own button.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);

    GroupBox1 = groupBox(this, QStringLiteral("GroupBox1"), QString(), 4, 4, 177, 188);
    GroupBox1->setAccessibleName(QStringLiteral("Диск"));
    QLabel *label1 = label(GroupBox1, QStringLiteral("Label1"), QStringLiteral("Тип диска :"), 8, 18, 161, 16);
    ComboBox1 = comboBox(GroupBox1, QStringLiteral("ComboBox1"), QStringLiteral("Тип диска"), 8, 34, 161, 21);
    label1->setBuddy(ComboBox1);
    Button1 = button(GroupBox1, QStringLiteral("Button1"), QStringLiteral("Просмотр истории"), 8, 64, 161, 25);
    Button2 = button(GroupBox1, QStringLiteral("Button2"), QStringLiteral("Очистка истории"), 8, 94, 161, 25);
    Button3 = button(GroupBox1, QStringLiteral("Button3"), QStringLiteral("Переименовать"), 8, 124, 161, 25);
    Button4 = button(GroupBox1, QStringLiteral("Button4"), QStringLiteral("Закрыть"), 8, 155, 161, 25);
    Edit1 = lineEdit(GroupBox1, QStringLiteral("Edit1"), QStringLiteral("Новое название диска"), 8, 126, 161, 21);
    Edit1->raise();
    Edit1->hide();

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
    m_services.report(changed.problems, [](const CatalogueSession::Problem &) {});
    if (changed.done())
        m_hub->runSelection();
}

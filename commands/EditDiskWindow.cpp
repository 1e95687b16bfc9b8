#include "EditDiskWindow.h"

#include "Chooser.h"
#include "DiskCommands.h"
#include "DiskName.h"
#include "ShortString.h"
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

    connect(Button1, &QPushButton::clicked, this, &TForm14::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm14::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm14::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm14::Button4Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm14::Rename);
    // The drop-down hands Enter on to its edit field, so returnPressed may come twice for one
    // key: the key itself is caught instead, once, by whichever of the two sees it first.
    ComboBox1->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);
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
    // A rename begun for one disk must not be carried out on another.
    if (disk != m_subject)
        closeNameField();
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

void TForm14::setTypes(const QStringList &types)
{
    chooser::setItems(ComboBox1, types);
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
    if (!m_hub->noConfirm()
        && !m_services.prompts.askYesNo(PromptIcon::None, kClearCaption,
                                        QStringLiteral("Вы действительно хотите очистить историю диска ")
                                            + m_subject + QStringLiteral(" ?")))
        return;

    Catalogue &catalogue = m_services.catalogue;
    const std::optional<QStringList> lines = catalogue.readRecordLines(m_subject);
    if (!lines) {
        m_services.prompts.message(PromptIcon::Warning, kClearCaption, kAccessError);
        return;
    }
    const Status written = catalogue.writeRecordLines(m_subject, withClearedHistory(*lines));
    if (!written) {
        // One box: our usual words, and which file would not take the change.
        m_services.prompts.message(PromptIcon::Warning, kClearCaption,
                                   kAccessError + u'\n' + written.message());
        return;
    }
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
    QStringList &base = m_hub->baseList();
    const qsizetype at = diskname::indexIn(base, oldName);
    const QString kelvaro = QStringLiteral("Kelvaro");
    switch (diskname::check(newName, base, at)) {
    case diskname::Problem::None:
        break;
    case diskname::Problem::Empty:
        m_services.prompts.message(PromptIcon::Warning, kelvaro,
                                   QStringLiteral("Необходимо ввести название диска !!!"));
        return;
    case diskname::Problem::RefusedCharacter:
        m_services.prompts.message(PromptIcon::Warning, kelvaro, diskcommands::refusedCharactersText());
        return;
    case diskname::Problem::Taken:
        m_services.prompts.message(PromptIcon::Warning, kelvaro,
                                   QStringLiteral("Диск с таким именем уже существует"));
        return;
    case diskname::Problem::TooLong:
    case diskname::Problem::NotEncodable:
        diskcommands::refuseUnstorableName(m_services, newName);
        return;
    }

    if (!m_hub->noConfirm()
        && !m_services.prompts.askYesNo(PromptIcon::None, QStringLiteral("Переименование диска"),
                                        QStringLiteral("Вы действительно хотите переименовать диск ")
                                            + oldName + QStringLiteral(" в ") + newName
                                            + QStringLiteral(" ?")))
        return;

    // The files move first: if they cannot, the old disk stays whole and listed.
    Catalogue &catalogue = m_services.catalogue;
    if (!m_services.reportWrite(catalogue.renameDisk(oldName, newName)))
        return;
    if (at >= 0)
        base[at] = newName;
    const Status written = catalogue.writeList(kBaseList, base);
    if (!written) {
        // Base.lst still names the old disk: so must the files.
        if (at >= 0)
            base[at] = oldName;
        catalogue.renameDisk(newName, oldName);
        m_services.reportWrite(written);
        return;
    }
    m_hub->renameInList(oldName, newName);
    closeNameField();

    // The window and the main window go on with the disk under its new name, so a further
    // change never names a record that is gone.
    const bool wasCurrent = lexfold::sameKey(m_hub->currentDisk(), oldName);
    m_subject = newName;
    GroupBox1->setTitle(newName);
    if (wasCurrent)
        m_hub->setCurrentDisk(newName);
}

void TForm14::ChangeType()
{
    if (!m_hub || m_subject.isEmpty())
        return;
    const QString type = ComboBox1->currentText();
    if (!m_services.checkEncodable(type))
        return;
    if (!m_hub->noConfirm()
        && !m_services.prompts.askYesNo(PromptIcon::None, QStringLiteral("Изменение диска"),
                                        QStringLiteral("Вы действительно хотите изменить тип диска ")
                                            + m_subject + QStringLiteral(" на ") + type
                                            + QStringLiteral(" ?")))
        return;

    Catalogue &catalogue = m_services.catalogue;
    const std::optional<QStringList> lines = catalogue.readRecordLines(m_subject);
    if (!lines)
        return;
    if (!m_services.reportWrite(catalogue.writeRecordLines(m_subject, withType(*lines, type))))
        return;
    m_hub->runSelection();
}

#include "InformationWindow.h"

#include "Hub.h"
#include "Services.h"
#include "WindowKit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>

namespace {
const QString kCaptionPrefix = QStringLiteral("Иформация о ");
}

TForm11::TForm11(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    using namespace windowkit;
    setupWindow(this, QStringLiteral("Form11"), QStringLiteral("Информация о диске"), 225, 185,
                TitleButtons::None);

    ExtImage = label(this, QStringLiteral("ExtImage"), QString(), 0, 0, 225, 185);
    ExtImage->setAccessibleName(QStringLiteral("Фон окна"));
    ExtImage->hide();

    Listbox1 = new QPlainTextEdit(this);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setAccessibleName(QStringLiteral("Информация о диске"));
    Listbox1->setGeometry(6, 6, 213, 142);
    Listbox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Listbox1->setTabChangesFocus(true);

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Сохранить"), 30, 155, 75, 25);
    Button1->setDefault(true);
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Отмена"), 120, 155, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);

    // The skin's pictures lie over the buttons and run the same handlers.
    info_save = label(this, QStringLiteral("info_save"), QString(), 31, 155, 73, 25);
    info_save->setAccessibleName(QStringLiteral("Сохранить"));
    info_save->hide();
    info_cancel = label(this, QStringLiteral("info_cancel"), QString(), 121, 155, 73, 25);
    info_cancel->setAccessibleName(QStringLiteral("Отмена"));
    info_cancel->hide();
}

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
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return raw;
}

void TForm11::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    m_services.report(saved.problems, [](const CatalogueSession::Problem &) {});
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
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : Button1)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

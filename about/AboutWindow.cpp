/*
 * Builds the credits window and the log window. AboutWindow fills its two link labels once, at
 * construction, but asks for the library version and writes the version and date texts again at
 * each show the program causes. Mouse events on the links come to eventFilter, which recolours
 * them and passes a click on to the launcher. Sounds and links go through the Services reference,
 * so that object must outlive the window. DebugWindow works on its own and only clears its memo.
 */
#include "about/AboutWindow.h"
#include "ui_AboutWindow.h"
#include "ui_DebugWindow.h"

#include "stringlib/ShortString.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QUrl>

namespace {

// Works on a copy of the widget's own font, so the family stays. Bold is written either way:
// leaving the argument out also removes it.
void setPixelFont(QWidget *w, int pixels, bool bold = false)
{
    QFont font = w->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    w->setFont(font);
}

void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
}

} // namespace

// An empty function is replaced by one that asks the library, because calling an empty
// std::function throws; showCredits can then call it unchecked.
AboutWindow::AboutWindow(Services &services, std::function<QString()> libraryVersion, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::AboutWindow>()), m_services(services),
      m_libraryVersion(libraryVersion ? std::move(libraryVersion) : [] { return lexfold::version(); })
{
    // Resources linked in from a static library are not registered by themselves; without this the
    // picture's path below could find nothing.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    windowkit::setupWindow(this, QStringLiteral("Form13"), QStringLiteral("О программе"), 568, 340,
                           windowkit::TitleButtons::None);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    windowkit::escapePresses(this, ui->Button1);

    // The window's own picture; no skin ever replaces it.
    ui->Image1->setPixmap(QPixmap(QStringLiteral(":/about/about.png")));
    ui->Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setPixelFont(ui->Label1, 13, true);
    for (QWidget *w : {ui->Label2, ui->Label3, ui->Label4})
        setPixelFont(w, 13);
    setPixelFont(ui->Label8, 10); // the date ends at the window's edge
    // Texts drawn straight on the picture, in black whatever the desktop's colours.
    for (QWidget *w : {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6,
                       ui->Label7, ui->Label8, ui->Label9})
        setTextColour(w, Qt::black);

    ui->Label5->setText(emailAddress());
    ui->Label5->setAccessibleName(emailAddress());
    ui->Label7->setText(siteAddress());
    ui->Label7->setAccessibleName(siteAddress());
    for (QLabel *link : {ui->Label5, ui->Label7}) {
        // Without tracking, a label gets MouseMove only while a button is held, and hovering would
        // not turn the link blue.
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }

    connect(ui->Button1, &QPushButton::clicked, this, &AboutWindow::closeWindow);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
AboutWindow::~AboutWindow() = default;

QString AboutWindow::emailAddress()
{
    return QStringLiteral(KELVARO_AUTHOR_EMAIL);
}

QString AboutWindow::siteAddress()
{
    QString site = QStringLiteral(KELVARO_SITE);
    if (!site.endsWith(u'/'))
        site += u'/';
    return site;
}

QString AboutWindow::versionText(const QString &libraryVersion)
{
    return QStringLiteral("Версия ядра :\n2.9.3\nВерсия Lexfold:\n") + libraryVersion;
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not replay the sound.
    if (!event->spontaneous())
        showCredits();
}

// The fade-in that the program attaches starts at the same show.
void AboutWindow::showCredits()
{
    m_services.playEventSound(EventSound::Credits);
    ui->Label9->setText(versionText(m_libraryVersion()));
    ui->Label8->setText(QStringLiteral("13 октября 2003 г."));
}

void AboutWindow::closeWindow()
{
    m_services.playEventSound(EventSound::Ok);
    close();
}

void AboutWindow::writeEmail()
{
    m_services.launcher.openUrl(QUrl(QStringLiteral("mailto:") + emailAddress()));
}

void AboutWindow::openSite()
{
    m_services.launcher.openUrl(QUrl(siteAddress()));
}

// Returns false on every path, so the labels still handle their own events.
bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *link = qobject_cast<QLabel *>(watched);
    if (!link)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        setTextColour(link, Qt::blue);
        break;
    case QEvent::Leave:
        setTextColour(link, Qt::black);
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The label pressed keeps receiving the mouse until release, even outside it. The
        // rectangle test lets the user drag off the link to cancel.
        if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
            link == ui->Label5 ? writeEmail() : openSite();
        break;
    }
    default:
        break;
    }
    return false;
}

DebugWindow::DebugWindow(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::DebugWindow>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form15"));
    // An ordinary window that may be resized, at the top of the screen.
    resize(411, 274);
    // Places the frame's corner, whereas resize sets the area inside the frame.
    move(612, 0);
    // Puts the button above its siblings, so none of them can cover it.
    ui->Button1->raise();
    connect(ui->Button1, &QPushButton::clicked, this, &DebugWindow::clearLog);
    windowkit::escapePresses(this);
}

DebugWindow::~DebugWindow() = default;

void DebugWindow::clearLog()
{
    ui->Memo1->clear();
}

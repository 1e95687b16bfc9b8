#include "appearance/FlatPanel.h"

#include "base/Options.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace flatpanel {

const Button kButtons[7] = {
    {"Доавить диск", "list-add"},
    {"Удалить диск", "edit-delete"},
    {"Изменить диск", "document-properties"},
    {"Отдать диск", "go-next"},
    {"Забрать диск", "go-previous"},
    {"История диска", "document-open-recent"},
    {"Информация", "dialog-information"},
};

} // namespace flatpanel

namespace {

const int kButtonTops[7] = {0, 24, 48, 73, 97, 121, 145};

// The theme's glyph; where the desktop has none, the style's picture of the same idea.
QIcon glyph(int index)
{
    static const QStyle::StandardPixmap fallback[7] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon,   QStyle::SP_FileDialogDetailedView,
        QStyle::SP_ArrowRight,          QStyle::SP_ArrowLeft,   QStyle::SP_FileDialogContentsView,
        QStyle::SP_MessageBoxInformation,
    };
    const QString name = QString::fromLatin1(flatpanel::kButtons[index].icon);
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    return icon.isNull() ? QApplication::style()->standardIcon(fallback[index]) : icon;
}

} // namespace

FlatPanel::FlatPanel(QWidget *panel, const Buttons &buttons, const Options &options, QObject *parent)
    : QObject(parent ? parent : panel), m_panel(panel), m_options(options)
{
    setObjectName(QStringLiteral("FlatPanel"));
    m_panel->setGeometry(flatpanel::kShown, 24, 27, 185);
    m_panel->hide();
    for (int i = 0; i < 7; ++i) {
        const flatpanel::Button &b = flatpanel::kButtons[i];
        QToolButton *button = buttons[i];
        if (!button)
            continue;
        // Inside the panel's 24 visible pixels.
        button->setGeometry(3, kButtonTops[i], 23, 22);
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setAccessibleName(QString::fromUtf8(b.hint));
        button->setIcon(glyph(i));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        if (i == 4) // "Забрать диск"
            m_takeBackButton = button;
    }
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("PanelTimer"));
    connect(m_timer, &QTimer::timeout, this, &FlatPanel::slideStep);
}

void FlatPanel::watch(QWidget *picture, QWidget *windowArea, QWidget *diskList)
{
    m_picture = picture;
    m_windowArea = windowArea;
    m_diskList = diskList;
    if (auto *list = qobject_cast<QAbstractScrollArea *>(diskList))
        m_diskList = list->viewport();
    for (QWidget *w : {m_picture, m_windowArea, m_takeBackButton, m_diskList}) {
        if (w) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
}

bool FlatPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
    if (watched == m_picture) {
        pointerOverPicture(x);
        // The move is the picture's. Passed on, it would reach the client area behind the
        // picture as a move over the bare window and bring the panel out from -24 when it
        // stands at -3, never shown yet.
        event->accept();
        return true;
    }
    if (watched == m_windowArea || watched == m_takeBackButton)
        pointerOverWindow(x);
    else if (watched == m_diskList)
        pointerOverDiskList();
    return false;
}

int FlatPanel::x() const
{
    return m_panel->x();
}

void FlatPanel::place(int x)
{
    m_panel->move(x, m_panel->y());
}

bool FlatPanel::sliding() const
{
    return m_direction != 0;
}

void FlatPanel::pointerOverPicture(int x)
{
    if (!m_options.useFlatPanel() || x > flatpanel::kNearEdge)
        return;
    if (m_options.panelAnimateDelay() == 0) {
        place(flatpanel::kShown);
        m_panel->show();
        return;
    }
    if (m_panel->isHidden() && this->x() == flatpanel::kParked)
        slideFrom(flatpanel::kParked, +1);
}

void FlatPanel::pointerOverWindow(int x)
{
    if (!m_options.useFlatPanel() || x > flatpanel::kNearEdge)
        return;
    if (m_options.panelAnimateDelay() == 0) {
        place(flatpanel::kShown);
        m_panel->show();
        return;
    }
    if (m_panel->isHidden())
        slideFrom(flatpanel::kSlideStart, +1);
}

void FlatPanel::pointerOverDiskList()
{
    if (m_panel->isHidden())
        return;
    if (m_options.panelAnimateDelay() == 0) {
        place(flatpanel::kParked);
        m_panel->hide();
        return;
    }
    if (x() == flatpanel::kShown)
        slideFrom(flatpanel::kShown, -1);
}

void FlatPanel::showOnStart()
{
    place(flatpanel::kShown);
    m_panel->show();
}

// A slide steps on the timer, one pixel per delay, instead of waiting in a loop of its own:
// the window stays free to close, and the tests on visibility and position above keep every
// mouse move during a slide from doing anything.
void FlatPanel::slideFrom(int x, int direction)
{
    // Placed before it is shown, so the panel does not appear at its old position.
    place(x);
    m_panel->show();
    m_direction = direction;
    m_timer->start(m_options.panelAnimateDelay());
    // The first step is taken at once: a slide out leaves -3 immediately, and the next move over
    // the disk list no longer passes the test for kShown.
    slideStep();
}

void FlatPanel::slideStep()
{
    if (m_direction == 0) {
        m_timer->stop();
        return;
    }
    place(x() + m_direction);
    if (m_direction > 0 && x() >= flatpanel::kShown) {
        m_direction = 0;
        m_timer->stop();
    } else if (m_direction < 0 && x() <= flatpanel::kParked) {
        m_direction = 0;
        m_timer->stop();
        // Hidden at -30, the state MainImageMouseMove() waits for.
        m_panel->hide();
    }
}

#include "startup/SplashWindow.h"

#include "startup/GradientProgressBar.h"
#include "startup/StartupSteps.h"
#include "startup/VersionWarning.h"
#include "stringlib/ShortString.h"
#include "ui_SplashWindow.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

const QString kIntroFile = QStringLiteral("Kelvaro3d.avi");

QTimer *makeTimer(QObject *parent, const QString &name, int interval, bool singleShot)
{
    auto *t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

// The fallback picture lives in this static library's resources.
static void initStartupResources()
{
    Q_INIT_RESOURCE(startup);
}

SplashWindow::SplashWindow(Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), ui(std::make_unique<Ui::SplashWindow>())
{
    initStartupResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(256, 198);
    m_bar = ui->ProgressBar;
    Image1 = ui->Image1;
    Image1->hide();

    MediaPlayer1 = new QMediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    // The frames are drawn as plain pictures, as the main window's logo clip draws its own:
    // no video surface, so no graphics context (which a machine without a graphics processor
    // renders in software, or shows black), and nothing of it outlives the splash.
    m_video = new QLabel(ui->VideoPlace);
    m_video->setObjectName(QStringLiteral("Video"));
    m_video->setGeometry(ui->VideoPlace->rect());
    m_video->setAccessibleName(QStringLiteral("Заставка"));
    m_video->setAlignment(Qt::AlignCenter);
    m_frames = new QVideoSink(this);
    MediaPlayer1->setVideoSink(m_frames);
    connect(m_frames, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (!frame.isValid())
            return;
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        // Scaled to the place, keeping the frame's proportions, as a video output shows it.
        m_video->setPixmap(QPixmap::fromImage(
            image.scaled(m_video->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });

    Timer1 = makeTimer(this, QStringLiteral("Timer1"), m_timings.progressTick, false);
    Timer2 = makeTimer(this, QStringLiteral("Timer2"), m_timings.fallbackClose, true);
    m_endGuard = makeTimer(this, QStringLiteral("EndGuard"), m_timings.endGrace, true);
    m_openGuard = makeTimer(this, QStringLiteral("OpenGuard"), m_timings.openTimeout, true);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &SplashWindow::Timer2Timer);
    connect(m_endGuard, &QTimer::timeout, this, &SplashWindow::MediaPlayer1Notify);
    connect(m_openGuard, &QTimer::timeout, this, &SplashWindow::enterFallback);

    connect(MediaPlayer1, &QMediaPlayer::mediaStatusChanged, this, &SplashWindow::mediaStatusChanged);
    connect(MediaPlayer1, &QMediaPlayer::errorOccurred, this, &SplashWindow::playerError);
    connect(MediaPlayer1, &QMediaPlayer::durationChanged, this, [this](qint64 length) {
        if (length > 0 && !m_notified && !m_fallback)
            m_endGuard->start(int(std::min<qint64>(length + m_timings.endGrace, INT_MAX)));
    });
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::setTimings(const SplashTimings &timings)
{
    m_timings = timings;
    Timer1->setInterval(timings.progressTick);
    Timer2->setInterval(timings.fallbackClose);
    m_endGuard->setInterval(timings.endGrace);
    m_openGuard->setInterval(timings.openTimeout);
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    windowkit::centreOnScreen(this);
    FormShow();
}

void SplashWindow::setWork(StartupWork *work)
{
    m_work = work;
    if (!m_work)
        return;
    connect(m_work, &StartupWork::finished, this, [this] {
        // Left at a quit request: the modal display ends at once.
        if (!m_closed && ending())
            endNow();
        else if (m_closeWhenWorkDone)
            closeWithHandling();
    });
}

void SplashWindow::FormShow()
{
    m_inShow = true;
    // 1-2: open the intro and start it; a file that is not there or cannot be started
    // leaves the splash in fallback mode.
    QString path = m_services.catalogue.path(kIntroFile);
    for (const QString &other : std::as_const(m_otherVideoFiles))
        if (!QFileInfo(path).isFile() && !other.isEmpty())
            path = other;
    const QFileInfo file(path);
    if (file.isFile() && file.isReadable()) {
        MediaPlayer1->setSource(QUrl::fromLocalFile(path));
        QCoreApplication::processEvents();
        if (MediaPlayer1->error() == QMediaPlayer::NoError && !m_fallback) {
            MediaPlayer1->play();
            Timer1->start();
            if (!m_loaded)
                m_openGuard->start();
        } else {
            m_fallback = true;
        }
    } else {
        m_fallback = true;
    }

    // 3: the fallback picture.
    if (m_fallback) {
        m_video->hide();
        Image1->show();
        Image1->raise();
    }
    QCoreApplication::processEvents();

    // 5-6: the sound theme, then "Run".
    if (m_loadTheme)
        m_loadTheme();
    m_services.playEventSound(EventSound::Run);
    QCoreApplication::processEvents();

    // 8: without a video the work runs at once; the picture stays until Timer2.
    m_inShow = false;
    if (m_fallback && !m_notified) {
        m_video->hide();
        Image1->show();
        Image1->raise();
        m_notified = true;
        if (m_work)
            m_work->run();
        Timer2->start();
    }
}

void SplashWindow::enterFallback()
{
    if (m_notified || m_fallback)
        return;
    m_fallback = true;
    Timer1->stop();
    m_endGuard->stop();
    m_openGuard->stop();
    MediaPlayer1->stop();
    if (m_inShow)
        return; // the show handling goes on in fallback mode
    m_notified = true;
    m_video->hide();
    Image1->show();
    Image1->raise();
    if (m_work)
        m_work->run();
    Timer2->start();
}

void SplashWindow::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        m_loaded = true;
        m_openGuard->stop();
        break;
    case QMediaPlayer::InvalidMedia:
        if (m_loaded)
            MediaPlayer1Notify();
        else
            enterFallback();
        break;
    case QMediaPlayer::EndOfMedia:
        MediaPlayer1Notify();
        break;
    default:
        break;
    }
}

void SplashWindow::playerError()
{
    Timer1->stop();
    // Before the video has loaded an error is a failed opening; after, it ends playback.
    if (!m_loaded)
        enterFallback();
    else
        MediaPlayer1Notify();
}

void SplashWindow::MediaPlayer1Notify()
{
    if (m_notified || m_fallback)
        return;
    m_notified = true;
    m_endGuard->stop();
    m_openGuard->stop();
    // The bar stands at the video's end, where the run-out goes on from.
    Timer1->stop();
    const qint64 length = MediaPlayer1->duration();
    if (length > 0) {
        m_bar->setMaximum(length + 30);
        m_bar->setPosition(length);
    }
    Q_EMIT playbackEnded();
    if (m_work) {
        m_work->run();
    } else {
        requestClose();
    }
}

void SplashWindow::Timer1Timer()
{
    if (MediaPlayer1->error() != QMediaPlayer::NoError) {
        Timer1->stop();
        return;
    }
    const qint64 length = MediaPlayer1->duration();
    const qint64 position = MediaPlayer1->position();
    m_bar->setMaximum(length + 30);
    m_bar->setPosition(position);
    if (position == length)
        Timer1->stop();
}

void SplashWindow::Timer2Timer()
{
    // The work of a slow start may still run: the splash closes when it is done.
    if (m_work && m_work->started() && !m_work->finishedWork()) {
        m_closeWhenWorkDone = true;
        return;
    }
    closeWithHandling();
}

void SplashWindow::requestClose()
{
    if (m_closed)
        return;
    if (ending()) {
        endNow();
        return;
    }
    if (m_fallback)
        return;
    closeWithHandling();
}

void SplashWindow::closeWithHandling()
{
    if (m_closed)
        return;
    if (ending()) {
        endNow();
        return;
    }
    FormCloseQuery();
    FormClose();
    m_closed = true;
    Timer1->stop();
    Timer2->stop();
    MediaPlayer1->stop();
    done(QDialog::Accepted);
}

void SplashWindow::endNow()
{
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();
    Timer2->stop();
    m_endGuard->stop();
    m_openGuard->stop();
    MediaPlayer1->stop();
    done(QDialog::Rejected);
}

void SplashWindow::FormCloseQuery()
{
    if (m_work && m_work->noWarn())
        return;
    const QString version = m_versionText ? m_versionText() : lexfold::version();
    if (const std::optional<QString> warning = startup::versionWarning(version))
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), *warning);
}

void SplashWindow::FormClose()
{
    if (m_loadChoosers)
        m_loadChoosers();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    // Only the splash's own steps close it.
    if (!m_closed)
        event->ignore();
}

void SplashWindow::reject()
{
    // Escape does not skip the start-up.
}

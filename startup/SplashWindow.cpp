/*
 * Runs the splash as a small state machine. Player signals, timers, the work's finished() and
 * calls from outside become events; advance() asks splash::next() for the new stage, and enter()
 * does what that stage begins with. The first show starts runShowHandling(), which tries the intro
 * and turns to the picture if it cannot play; both paths run the start-up work before the splash
 * closes. The work and the callbacks belong in place before the window is shown, because the show
 * handling can use them at once.
 */
#include "startup/SplashWindow.h"

#include "startup/GradientProgressBar.h"
#include "startup/StartupWork.h"
#include "startup/VersionWarning.h"
#include "stringlib/ShortString.h"
#include "ui_SplashWindow.h"
#include "widgets/Services.h"
#include "widgets/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <climits>

namespace {

const QString kIntroFile = QStringLiteral("Kelvaro3d.avi");

// The timer comes back stopped and owned by its parent; the caller connects and starts it.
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
    // Resources in a static library are not registered by themselves. The macro must be used
    // outside any namespace, so this function stands apart from the anonymous one above.
    Q_INIT_RESOURCE(startup);
}

SplashWindow::SplashWindow(Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), ui(std::make_unique<Ui::SplashWindow>())
{
    // Registered before setupUi(), so that a resource path used by the form can already be
    // resolved.
    initStartupResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(256, 198);
    m_bar = ui->ProgressBar;
    m_picture = ui->Image1;
    // Without this the picture would appear together with its parent, and fallbackMode(), which
    // reads this flag, would answer true from the first show.
    m_picture->hide();

    m_player = new QMediaPlayer(this);
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    // The frames are drawn as plain pictures, as the main window's logo clip draws its own:
    // no video surface, so no graphics context (which a machine without a graphics processor
    // renders in software, or shows black), and nothing of it outlives the splash.
    m_video = new QLabel(ui->VideoPlace);
    m_video->setObjectName(QStringLiteral("Video"));
    m_video->setGeometry(ui->VideoPlace->rect());
    m_video->setAccessibleName(QStringLiteral("Заставка"));
    m_video->setAlignment(Qt::AlignCenter);
    m_frames = new QVideoSink(this);
    m_player->setVideoSink(m_frames);
    connect(m_frames, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // An invalid or unconvertible frame is dropped, so the label keeps the last good one.
        if (!frame.isValid())
            return;
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        // Scaled to the place, keeping the frame's proportions, as a video output shows it.
        m_video->setPixmap(QPixmap::fromImage(
            image.scaled(m_video->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });

    m_progressTimer = makeTimer(this, QStringLiteral("Timer1"), m_timings.progressTick, false);
    m_fallbackTimer = makeTimer(this, QStringLiteral("Timer2"), m_timings.fallbackClose, true);
    m_endGuard = makeTimer(this, QStringLiteral("EndGuard"), m_timings.endGrace, true);
    m_openGuard = makeTimer(this, QStringLiteral("OpenGuard"), m_timings.openTimeout, true);
    connect(m_progressTimer, &QTimer::timeout, this, &SplashWindow::onProgressTick);
    connect(m_fallbackTimer, &QTimer::timeout, this, [this] { advance(splash::Event::FallbackTimeUp); });
    connect(m_endGuard, &QTimer::timeout, this, [this] { advance(splash::Event::PlaybackEnded); });
    connect(m_openGuard, &QTimer::timeout, this, [this] { advance(splash::Event::OpenFailed); });

    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &SplashWindow::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &SplashWindow::onPlayerError);
    // The guard counts from the moment the length is known: a 12000 ms video with 3000 ms of grace
    // counts as ended after 15000 ms. A later length report restarts it. The sum is capped because
    // QTimer takes an int.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 length) {
        if (length > 0 && (m_stage == splash::Stage::Opening || m_stage == splash::Stage::Intro))
            m_endGuard->start(int(std::min<qint64>(length + m_timings.endGrace, INT_MAX)));
    });
}

SplashWindow::~SplashWindow() = default;

// Best called before the splash is shown: setInterval() on a running QTimer starts its wait again.
void SplashWindow::setTimings(const SplashTimings &timings)
{
    m_timings = timings;
    m_progressTimer->setInterval(timings.progressTick);
    m_fallbackTimer->setInterval(timings.fallbackClose);
    m_endGuard->setInterval(timings.endGrace);
    m_openGuard->setInterval(timings.openTimeout);
}

bool SplashWindow::fallbackMode() const
{
    // isHidden() reads the picture's own flag, not whether it can be seen, so the answer stays
    // right while the splash itself is off the screen.
    return !m_picture->isHidden();
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // The stage test keeps a second show() from starting the intro and the work again.
    if (event->spontaneous() || m_stage != splash::Stage::Hidden)
        return;
    windowkit::centreOnScreen(this);
    runShowHandling();
}

void SplashWindow::setWork(StartupWork *work)
{
    // The work is not owned and the pointer is not cleared, so it must outlive its use here. Call
    // this once for a work: a second call would connect it again and move the bar twice at each
    // step.
    m_work = work;
    if (!m_work)
        return;
    connect(m_work, &StartupWork::runOutStep, m_bar, [this] { m_bar->stepBy(1); });
    connect(m_work, &StartupWork::finished, this, [this] { advance(splash::Event::WorkFinished); });
}

void SplashWindow::runShowHandling()
{
    // While this is set, entering Fallback does not start the work; the end of this method does. A
    // failed opening can arrive during the processEvents() calls below.
    m_inShowHandling = true;
    // The intro, when it is there and can be started; else the fallback picture.
    QString path = m_services.catalogue.path(kIntroFile);
    // A candidate replaces the path only while the path is no existing file, so the first one
    // found wins. With the intro missing and the list "", a missing b.avi and an existing c.avi,
    // the path becomes b.avi, then c.avi.
    for (const QString &other : std::as_const(m_otherVideoFiles))
        if (!QFileInfo(path).isFile() && !other.isEmpty())
            path = other;
    const QFileInfo file(path);
    if (file.isFile() && file.isReadable()) {
        // The stage moves before setSource(), since the player may report a status or an error
        // during that call and the handlers pick their event by the stage.
        advance(splash::Event::IntroSet);
        m_player->setSource(QUrl::fromLocalFile(path));
        // Lets early reports from the player arrive. They can change the stage, which is why it is
        // read again before play().
        QCoreApplication::processEvents();
        const bool stillOpening = m_stage == splash::Stage::Opening || m_stage == splash::Stage::Intro;
        if (m_player->error() == QMediaPlayer::NoError && stillOpening) {
            m_player->play();
            m_progressTimer->start();
            // If the video has already loaded, the stage is Intro and its entry has stopped this
            // guard; starting it now would report a failed opening in mid-play.
            if (m_stage == splash::Stage::Opening)
                m_openGuard->start();
        } else {
            advance(splash::Event::NoIntro);
        }
    } else {
        advance(splash::Event::NoIntro);
    }

    if (m_stage == splash::Stage::Fallback)
        showPicture();
    // Gives the picture a chance to be drawn before the theme loader and the work take this
    // thread.
    QCoreApplication::processEvents();

    if (m_loadTheme)
        m_loadTheme();
    m_services.playEventSound(EventSound::Run);
    QCoreApplication::processEvents();

    // Without a video the work runs at once; the picture stays until the fallback time is over.
    m_inShowHandling = false;
    // The stage is tested afresh because the opening may have failed during the last
    // processEvents(), after the picture test above. startFallbackWork() therefore shows the
    // picture itself.
    if (m_stage == splash::Stage::Fallback)
        startFallbackWork();
}

// The facts are gathered anew for each event; the second is true only between the work's start and
// its finish. An unchanged stage does nothing, so a stage's entry actions do not repeat.
void SplashWindow::advance(splash::Event event)
{
    const splash::Facts facts{ending(), m_work && m_work->started() && !m_work->finishedWork()};
    const splash::Stage to = splash::next(m_stage, event, facts);
    if (to == m_stage)
        return;
    // Stored before enter(), because entry actions can call advance() again and must find the new
    // stage.
    m_stage = to;
    enter(to);
}

void SplashWindow::enter(splash::Stage stage)
{
    switch (stage) {
    case splash::Stage::Hidden:
    case splash::Stage::Opening:
    case splash::Stage::CloseAfterWork:
        break;
    case splash::Stage::Intro:
        m_openGuard->stop();
        break;
    case splash::Stage::Fallback:
        m_progressTimer->stop();
        m_endGuard->stop();
        m_openGuard->stop();
        m_player->stop();
        // Inside the show handling the work waits for its end.
        if (!m_inShowHandling)
            startFallbackWork();
        break;
    case splash::Stage::Work:
        endPlayback();
        break;
    case splash::Stage::Closing:
        // The version check, then the choosers, even when the program comes to its end
        // while the check's box is up.
        warnOfOldLibrary();
        if (m_loadChoosers)
            m_loadChoosers();
        // This nests: the next stage's entry actions run inside this call, so nothing should
        // follow it here.
        advance(splash::Event::CloseHandled);
        break;
    case splash::Stage::Closed:
        stopTimersAndPlayer();
        done(QDialog::Accepted);
        break;
    case splash::Stage::Ended:
        stopTimersAndPlayer();
        // done() is used because reject() is overridden to do nothing. The result tells exec()'s
        // caller an ending program from a normal close.
        done(QDialog::Rejected);
        break;
    }
}

void SplashWindow::showPicture()
{
    m_video->hide();
    m_picture->show();
    m_picture->raise();
}

void SplashWindow::startFallbackWork()
{
    showPicture();
    if (m_work)
        m_work->run();
    // Started after run() returns and also without any work, since this timeout is what moves the
    // splash on from the picture. With the defaults, a run-out of 40 steps at 50 ms takes about 2
    // seconds of the 10.
    m_fallbackTimer->start();
}

void SplashWindow::endPlayback()
{
    m_endGuard->stop();
    m_openGuard->stop();
    // The bar stands at the video's end, where the run-out goes on from.
    m_progressTimer->stop();
    const qint64 length = m_player->duration();
    // The last tick may have read an earlier position, so the bar is set to the exact end. With an
    // unknown length it stays where it is.
    if (length > 0) {
        m_bar->setMaximum(length + 30);
        m_bar->setPosition(length);
    }
    Q_EMIT playbackEnded();
    // Without work no finished() would ever arrive, so the close is requested here.
    if (m_work)
        m_work->run();
    else
        requestClose();
}

void SplashWindow::stopTimersAndPlayer()
{
    m_progressTimer->stop();
    m_fallbackTimer->stop();
    m_endGuard->stop();
    m_openGuard->stop();
    m_player->stop();
}

void SplashWindow::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        // A video can pass through several of these states, so this event may be sent repeatedly.
        advance(splash::Event::Loaded);
        break;
    case QMediaPlayer::InvalidMedia:
        // Before the video has loaded it failed to open; after, its playback is over.
        advance(m_stage == splash::Stage::Intro ? splash::Event::PlaybackEnded : splash::Event::OpenFailed);
        break;
    case QMediaPlayer::EndOfMedia:
        advance(splash::Event::PlaybackEnded);
        break;
    default:
        break;
    }
}

// One failure may arrive both here and as InvalidMedia, so both handlers choose their event by the
// same test.
void SplashWindow::onPlayerError()
{
    m_progressTimer->stop();
    advance(m_stage == splash::Stage::Intro ? splash::Event::PlaybackEnded : splash::Event::OpenFailed);
}

void SplashWindow::onProgressTick()
{
    if (m_player->error() != QMediaPlayer::NoError) {
        m_progressTimer->stop();
        return;
    }
    const qint64 length = m_player->duration();
    const qint64 position = m_player->position();
    // The extra 30 keeps the bar short of full when the video ends: a 12000 ms video stops at
    // 12000 of 12030.
    m_bar->setMaximum(length + 30);
    m_bar->setPosition(position);
    if (position == length)
        m_progressTimer->stop();
}

void SplashWindow::requestClose()
{
    advance(splash::Event::CloseRequested);
}

void SplashWindow::endNow()
{
    advance(splash::Event::EndRequested);
}

void SplashWindow::warnOfOldLibrary()
{
    if (m_work && m_work->noWarn())
        return;
    const QString version = m_versionText ? m_versionText() : lexfold::version();
    if (const std::optional<QString> warning = startup::versionWarning(version))
        m_services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), *warning);
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    // Only the splash's own steps close it.
    if (m_stage != splash::Stage::Closed && m_stage != splash::Stage::Ended)
        event->ignore();
}

void SplashWindow::reject()
{
    // Escape does not skip the start-up.
}

#include "startup/LogoClip.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

LogoClip::LogoClip(QLabel *target, const QString &file, int lastFrame)
    : QObject(target), m_target(target), m_lastFrame(lastFrame)
{
    m_cycle = new QTimer(this);
    connect(m_cycle, &QTimer::timeout, this, &LogoClip::nextFrame);

    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &LogoClip::frameArrived);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
            QTimer::singleShot(0, this, &LogoClip::finishDecoding);
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this] { QTimer::singleShot(0, this, &LogoClip::finishDecoding); });
    m_player->setSource(QUrl::fromLocalFile(file));
    m_player->play();
}

bool LogoClip::cycling() const
{
    return m_cycle->isActive();
}

void LogoClip::frameArrived(const QVideoFrame &frame)
{
    if (!m_decoding || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    // The frame interval comes from the first later start time that differs from the first
    // frame's.
    if (m_firstTime < 0)
        m_firstTime = frame.startTime();
    else if (m_frameTime == 0 && frame.startTime() > m_firstTime)
        m_frameTime = frame.startTime() - m_firstTime;
    m_frames.append(image);
    m_current = int(m_frames.size()) - 1;
    if (m_target)
        m_target->setPixmap(QPixmap::fromImage(image));
    // The limit is an index, not a count: 19 keeps frames 0 to 19, twenty in all.
    if (m_frames.size() > m_lastFrame) {
        m_decoding = false;
        // Stopping the player from inside its frame handler breaks the stream: later.
        QTimer::singleShot(0, this, &LogoClip::finishDecoding);
    }
}

void LogoClip::finishDecoding()
{
    // Several endings may each have queued this call; the first clears m_player and the rest
    // return here.
    if (!m_player)
        return;
    m_decoding = false;
    m_player->stop();
    m_player->deleteLater();
    m_player = nullptr;
    if (m_frames.isEmpty())
        return; // no clip: the logo's place stays empty
    // Microseconds to milliseconds: 40000 gives 40. Without a measured interval 83 ms is used,
    // about 12 frames a second.
    const qint64 frameMs = m_frameTime > 0 ? m_frameTime / 1000 : 83;
    m_cycle->start(int(std::clamp<qint64>(frameMs, 10, 1000)));
    Q_EMIT ready();
}

void LogoClip::nextFrame()
{
    if (m_frames.isEmpty() || !m_target)
        return;
    // Wraps to frame 0 after the last one.
    m_current = (m_current + 1) % int(m_frames.size());
    m_target->setPixmap(QPixmap::fromImage(m_frames.at(m_current)));
}

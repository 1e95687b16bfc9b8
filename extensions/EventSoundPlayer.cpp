#include "extensions/EventSoundPlayer.h"

#include "base/Catalogue.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>

#include <limits>

EventSoundPlayer::EventSoundPlayer(const Catalogue &catalogue, QObject *parent)
    : QObject(parent), m_catalogue(catalogue)
{
}

EventSoundPlayer::~EventSoundPlayer() = default;

void EventSoundPlayer::loadTheme()
{
    m_theme = soundtheme::load(m_catalogue);
}

void EventSoundPlayer::play(int event)
{
    if (m_soundOn && !m_soundOn())
        return;
    const QString path = soundtheme::eventPath(m_catalogue, m_theme, event, m_packageSound);
    if (path.isEmpty())
        return;
    // The player comes into being with the first sound: a run with sound off never starts
    // the media layer.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
    }
    // Opening the next file closes the last one, even when the next cannot be opened.
    m_player->stop();
    const QFileInfo file(path);
    if (!file.isFile()) {
        m_player->setSource(QUrl());
        return;
    }
    m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    m_player->play();
}

QUrl EventSoundPlayer::source() const
{
    return m_player ? m_player->source() : QUrl();
}

qint64 EventSoundPlayer::length() const
{
    if (!m_player || m_player->source().isEmpty() || m_player->error() != QMediaPlayer::NoError)
        return -1;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::NoMedia || status == QMediaPlayer::InvalidMedia)
        return -1;
    const qint64 duration = m_player->duration();
    if (status == QMediaPlayer::EndOfMedia || m_player->playbackState() != QMediaPlayer::PlayingState)
        return std::max<qint64>(duration, 0);
    // While the file is still being opened its length is not known: the sound is yet to come.
    return duration > 0 ? duration : std::numeric_limits<qint64>::max();
}

qint64 EventSoundPlayer::position() const
{
    const qint64 total = length();
    if (total < 0)
        return -1;
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia
        || m_player->playbackState() != QMediaPlayer::PlayingState)
        return total;
    return std::min(m_player->position(), total - 1);
}

// Event sounds through one media player: a new event cuts off the one still playing.
#pragma once

#include "extensions/SoundTheme.h"
#include "ports/Sounds.h"

#include <QObject>
#include <QUrl>

#include <functional>

class Catalogue;
class QAudioOutput;
class QMediaPlayer;

class EventSoundPlayer : public QObject, public Sounds {
    Q_OBJECT
public:
    explicit EventSoundPlayer(const Catalogue &catalogue, QObject *parent = nullptr);
    ~EventSoundPlayer() override;

    // The sound switch, asked at every event; on when none is given.
    void setSoundSwitch(std::function<bool()> soundOn) { m_soundOn = std::move(soundOn); }

    const SoundTheme &theme() const { return m_theme; }
    void setTheme(const SoundTheme &theme) { m_theme = theme; }
    // Reads Sound/Theme.dat.
    void loadTheme();
    // The package's sound folder: a theme the catalogue's Sound lacks is played from there.
    void setPackageSound(const QString &folder) { m_packageSound = folder; }

    // Plays the event's sound: returns at once; every failure is silent.
    void play(int event) override;

    // Where the last sound is and how long it is, in milliseconds, for the exit wait: the
    // position stays below the length while the sound is on its way or playing, reaches it at
    // the end; both are -1 when nothing plays or the player failed.
    qint64 position() const override;
    qint64 length() const override;

    // The file the player was last given; empty when the last event opened nothing.
    QUrl source() const;
    QMediaPlayer *player() const { return m_player; }

private:
    const Catalogue &m_catalogue;
    SoundTheme m_theme;
    QString m_packageSound;
    std::function<bool()> m_soundOn;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
};

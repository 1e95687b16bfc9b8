// The main window's animated logo: the clip's frames up to the last one named, shown over
// and over. The first pass comes from the player as it decodes; later passes from memory, so
// the media layer is not asked to seek in a loop.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class QMediaPlayer;
class QTimer;
class QVideoFrame;
class QVideoSink;

class LogoClip : public QObject {
    Q_OBJECT
public:
    LogoClip(QLabel *target, const QString &file, int lastFrame = 19);

    int framesKept() const { return int(m_frames.size()); }
    bool cycling() const;
    // Where the cycle stands (for tests).
    int currentFrame() const { return m_current; }

Q_SIGNALS:
    // Every frame up to the last one is in memory and the cycle runs.
    void ready();

private:
    void frameArrived(const QVideoFrame &frame);
    void finishDecoding();
    void nextFrame();

    QPointer<QLabel> m_target;
    int m_lastFrame;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
    QTimer *m_cycle = nullptr;
    QList<QImage> m_frames;
    qint64 m_firstTime = -1;
    qint64 m_frameTime = 0; // microseconds between two frames
    int m_current = 0;
    bool m_decoding = true;
};

// Window alpha and the fade-in that every translucent window runs when it is shown.
#pragma once

#include <QObject>

class QTimer;
class QWidget;
class Settings;

namespace fade {

struct Tick {
    int alpha = 0;
    bool done = false;
};

// One tick of a fade-in from `alpha`. With effects off the window takes the level and the
// fade goes on, so an open window follows the slider. Otherwise the speed is added in 8-bit
// arithmetic, and once the level minus the speed is below the alpha the window takes the
// level and the fade is done.
Tick step(int alpha, int level, int speed, bool effects);

} // namespace fade

// A window's alpha (0 transparent, 255 opaque) and whether it blends; with blending off the
// alpha has no visible effect. Opacity is only seen on a desktop with a compositor.
class WindowBlend : public QObject {
    Q_OBJECT
public:
    explicit WindowBlend(QWidget *window);

    QWidget *window() const { return m_window; }
    bool blending() const { return m_blending; }
    void setBlending(bool on);
    int alpha() const { return m_alpha; }
    void setAlpha(int alpha);

private:
    void apply();

    QWidget *m_window;
    bool m_blending = false;
    int m_alpha = 255;
};

// The fade-in of one window: its show starts it from 0, each timeout of its timer runs one tick.
class FadeIn : public WindowBlend {
    Q_OBJECT
public:
    enum class Start {
        WhenTransparent, // the timer starts only with the transparency switch on
        Always,          // the timer starts at every show
    };
    struct Options {
        int tickMs = 10;
        Start start = Start::WhenTransparent;
        bool runFromCreation = false; // the timer runs while the window is still hidden
    };

    // Starts on each show of `window` (the window's own show logic may call begin() instead
    // by passing startOnShow false).
    FadeIn(QWidget *window, const Settings &settings, const Options &options,
           bool startOnShow = true);

    QTimer *timer() const { return m_timer; }

    // The show logic: blending from the transparency switch, alpha 0, the timer started.
    void begin();
    // One tick.
    void tick();

    // The fade-in attached to a window, if any (a window has at most one).
    static FadeIn *of(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Settings &m_settings;
    Options m_options;
    QTimer *m_timer;
};

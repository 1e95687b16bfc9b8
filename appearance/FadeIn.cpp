#include "appearance/FadeIn.h"

#include "base/Settings.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace fade {

Tick step(int alpha, int level, int speed, bool effects)
{
    if (!effects)
        return {level, false};
    const int next = (alpha + speed) & 0xFF;
    // At level 200 and speed 15 the alpha climbs by 15 to 180; the next sum, 195, is above 185, so
    // the window takes 200 and is done.
    if (level - speed < next)
        return {level, true};
    return {next, false};
}

} // namespace fade

WindowBlend::WindowBlend(QWidget *window) : QObject(window), m_window(window)
{
    apply();
}

void WindowBlend::setBlending(bool on)
{
    m_blending = on;
    apply();
}

void WindowBlend::setAlpha(int alpha)
{
    m_alpha = qBound(0, alpha, 255);
    apply();
}

void WindowBlend::apply()
{
    const qreal opacity = m_blending ? m_alpha / 255.0 : 1.0;
    if (!qFuzzyCompare(m_window->windowOpacity(), opacity)) // a tick at the level changes nothing
        m_window->setWindowOpacity(opacity);
}

FadeIn::FadeIn(QWidget *window, const Settings &settings, const Options &options, bool startOnShow)
    : WindowBlend(window), m_settings(settings), m_options(options)
{
    setObjectName(QStringLiteral("FadeIn"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(options.tickMs);
    connect(m_timer, &QTimer::timeout, this, &FadeIn::tick);
    if (options.runFromCreation)
        m_timer->start();
    if (startOnShow)
        window->installEventFilter(this);
}

void FadeIn::begin()
{
    const bool transparent = m_settings.transparency();
    setBlending(transparent);
    setAlpha(0);
    if (transparent || m_options.start == Start::Always)
        m_timer->start();
}

void FadeIn::tick()
{
    const fade::Tick tick = fade::step(alpha(), m_settings.level(), m_settings.speed(), m_settings.effects());
    setAlpha(tick.alpha);
    if (tick.done)
        m_timer->stop();
}

FadeIn *FadeIn::of(const QWidget *window)
{
    return window ? window->findChild<FadeIn *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool FadeIn::eventFilter(QObject *watched, QEvent *event)
{
    // Sent before the window is mapped, so it never shows a frame at its old alpha.
    if (watched == window() && event->type() == QEvent::Show && !event->spontaneous())
        begin();
    return false;
}

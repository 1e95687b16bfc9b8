#include "startup/GradientProgressBar.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

GradientProgressBar::GradientProgressBar(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Загрузка"));
}

void GradientProgressBar::setMaximum(qint64 maximum)
{
    maximum = std::max<qint64>(maximum, 0);
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    m_position = std::min(m_position, m_maximum);
    update();
}

void GradientProgressBar::setPosition(qint64 position)
{
    position = std::clamp<qint64>(position, 0, m_maximum);
    if (position == m_position)
        return;
    m_position = position;
    update();
}

void GradientProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_maximum <= 0 || m_position <= 0)
        return;
    // Multiplied in 64 bits before dividing: width 200 at 50 of 100 gives 100 pixels.
    const int filled = int(qint64(width()) * m_position / m_maximum);
    QLinearGradient shade(0, 0, width(), 0);
    shade.setColorAt(0, Qt::black);
    shade.setColorAt(1, QColor(0, 64, 255));
    // Drawn in blocks with a one-pixel gap, as the bar has always looked.
    const int block = 6;
    // With 100 pixels filled, blocks start at 0, 7, 14 and so on; the last, at 98, is cut to 2.
    for (int x = 0; x < filled; x += block + 1)
        p.fillRect(QRect(x, 0, std::min(block, filled - x), height()), shade);
}

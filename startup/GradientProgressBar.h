// The splash's progress bar: blocks shaded from black to blue.
#pragma once

#include <QWidget>

class GradientProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit GradientProgressBar(QWidget *parent = nullptr);

    qint64 maximum() const { return m_maximum; }
    qint64 position() const { return m_position; }
    void setMaximum(qint64 maximum);
    // Kept within 0 and the maximum.
    void setPosition(qint64 position);
    // Advances by step, stopping at the maximum.
    void stepBy(qint64 step) { setPosition(m_position + step); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_maximum = 100;
    qint64 m_position = 100;
};

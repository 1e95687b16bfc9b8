/*
 * Lets a label act for a button. An event filter, kept as a named child of the label, turns a left
 * release into the button's click; a later request finds that child and points it at the new
 * button instead of adding a second filter.
 */
#include "widgets/SkinImage.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace skinimage {
namespace {

const QString kForwarderName = QStringLiteral("ClickForwarder");

class ClickForwarder : public QObject {
public:
    ClickForwarder(QLabel *label, QAbstractButton *button) : QObject(label), m_button(button)
    {
        setObjectName(kForwarderName);
        label->installEventFilter(this);
    }

    void setButton(QAbstractButton *button) { m_button = button; }

    static ClickForwarder *of(const QLabel *label)
    {
        // Without a Q_OBJECT macro the class looks like a plain QObject to findChild, so the name
        // alone identifies the forwarder. No other direct child of the label may carry it.
        return label->findChild<ClickForwarder *>(kForwarderName, Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QLabel *>(watched);
        // The release must fall inside the label: on one 40 wide, letting go at x = 45 does
        // nothing, so a press can be abandoned by dragging away.
        if (m_button && mouse->button() == Qt::LeftButton
            && label->rect().contains(mouse->position().toPoint()) && m_button->isEnabled())
            m_button->click();
        return false;
    }

private:
    // Becomes null when the button is destroyed first, after which clicks on the label are
    // ignored.
    QPointer<QAbstractButton> m_button;
};

} // namespace

QLabel *place(QWidget *parent, const QString &name, int x, int y, int w, int h,
              QAbstractButton *clicks)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(x, y, w, h);
    image->setAccessibleName(name);
    image->setAlignment(Qt::AlignCenter);
    image->hide();
    if (clicks) {
        // Replaces the object name set above, so a screen reader announces the picture as the
        // button it stands for.
        image->setAccessibleName(clicks->accessibleName());
        forwardClicks(image, clicks);
    }
    return image;
}

void forwardClicks(QLabel *label, QAbstractButton *button)
{
    if (ClickForwarder *forwarder = ClickForwarder::of(label))
        forwarder->setButton(button);
    else
        new ClickForwarder(label, button);
}

} // namespace skinimage

#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>

namespace {

// Set by describeWindow on the labels it has read.
const char *const kCaption = "kelvaroA11yCaption";  // a value label's caption
const char *const kCarried = "kelvaroA11yCarried";  // a caption read with its value
const char *const kHeard = "kelvaroA11yHeard";      // the name last announced

QString captionText(QString caption)
{
    caption.remove(u'&');
    caption = caption.trimmed();
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption.trimmed();
}

bool isValueLabel(const QLabel *label) { return label->property(kCaption).isValid(); }

// A label as it is heard. A label with nothing to read (a picture place, an empty message,
// a caption carried by its value) is not there for a screen reader.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QLabel *label() const { return static_cast<QLabel *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return heardName(label());
        if (t == QAccessible::Value && isValueLabel(label()))
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!heard(label()))
            s.invisible = true;
        return s;
    }

    static bool heard(const QLabel *label)
    {
        if (label->property(kCarried).toBool())
            return false;
        if (isValueLabel(label))
            return true;
        return !label->text().isEmpty() || !label->toolTip().isEmpty();
    }

    static QString heardName(const QLabel *label)
    {
        if (isValueLabel(label))
            return a11y::valueName(label->property(kCaption).toString(), label->text());
        // What is shown is what is heard, whatever name the label was given when built.
        if (!label->text().isEmpty())
            return label->text();
        return label->toolTip().isEmpty() ? label->accessibleName() : label->toolTip();
    }
};

// A group titled by its subject (the current disk, the disk being edited) is read by that
// title; what the group is (its fixed name) becomes its description.
class GroupInterface : public QAccessibleWidget {
public:
    explicit GroupInterface(QGroupBox *group) : QAccessibleWidget(group, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *group = static_cast<QGroupBox *>(widget());
        const QString title = QString(group->title()).remove(u'&').trimmed();
        if (t == QAccessible::Name && !title.isEmpty())
            return title;
        if (t == QAccessible::Description && !title.isEmpty() && group->accessibleDescription().isEmpty())
            return group->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

// A window of its own other than the main window is a dialog, not a plain panel.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget *w) : QAccessibleWidget(w, QAccessible::Dialog) {}
};

QAccessibleInterface *programInterfaces(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *label = qobject_cast<QLabel *>(widget); label && className == QLatin1String("QLabel"))
        return new LabelInterface(label);
    if (auto *group = qobject_cast<QGroupBox *>(widget); group && className == QLatin1String("QGroupBox"))
        return new GroupInterface(group);
    const Qt::WindowType type = widget->windowType();
    if (widget->isWindow() && (type == Qt::Window || type == Qt::Tool || type == Qt::Dialog)
        && !qobject_cast<QMainWindow *>(widget) && !widget->inherits("QDialog"))
        return new WindowInterface(widget);
    return nullptr;
}

// A label's text changes without telling anyone; its name is announced again when it is
// next painted with a new text (a hidden window is heard by nobody meanwhile).
class NameFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto *label = qobject_cast<QLabel *>(watched)) {
                const QString name = LabelInterface::heardName(label);
                if (label->property(kHeard).toString() != name) {
                    label->setProperty(kHeard, name);
                    if (QAccessible::isActive()) {
                        QAccessibleEvent changed(label, QAccessible::NameChanged);
                        QAccessible::updateAccessibility(&changed);
                    }
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace a11y {

QString valueName(const QString &caption, const QString &value)
{
    const QString c = captionText(caption);
    if (c.isEmpty() || value.startsWith(c))
        return value;
    return c + QStringLiteral(": ") + value;
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programInterfaces);
}

void describeWindow(QWidget *window)
{
    static NameFollower *follower = new NameFollower(qApp);
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *caption : labels) {
        auto *value = qobject_cast<QLabel *>(caption->buddy());
        if (!value)
            continue;
        value->setProperty(kCaption, caption->text());
        caption->setProperty(kCarried, true);
    }
    for (QLabel *label : labels)
        label->installEventFilter(follower);
    // The text field inside an editable chooser is the chooser itself to a listener.
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (QLineEdit *edit = combo->lineEdit(); edit && edit->accessibleName().isEmpty())
            edit->setAccessibleName(combo->accessibleName());
    }
}

} // namespace a11y

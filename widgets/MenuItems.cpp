/*
 * Fills a menu from parallel lists of captions and values, either as separate actions or as one
 * list view embedded in the menu. In the list form a model supplies the rows, an event filter
 * gives the list the keyboard when the menu opens, and choosing a row closes the popups before the
 * caller's function runs. Both forms report the choice as an index into the caller's lists.
 */
#include "widgets/MenuItems.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

namespace menuitems {
namespace {

// The captions as rows, each shown as its menu item would be; the captions are shared with
// the caller's list, never copied.
class CaptionModel : public QAbstractListModel {
public:
    CaptionModel(const QStringList &captions, QObject *parent) : QAbstractListModel(parent), m_captions(captions) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Rows have no children, so a valid parent must report none.
        return parent.isValid() ? 0 : int(m_captions.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_captions.size())
            return QVariant();
        // A view draws text as it stands, so the ampersands a menu would interpret are resolved
        // here.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return shownCaption(m_captions.at(index.row()));
        return QVariant();
    }

private:
    const QStringList m_captions;
};

// When the menu opens, its list takes the keyboard with the first row current, as a menu's
// first item is: arrows move in the list and Enter or Return chooses the row.
class ListFocus : public QObject {
public:
    // Owned by the list it points to, so the filter goes away together with m_list.
    ListFocus(QMenu *menu, QListView *list) : QObject(list), m_list(list) { menu->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // A row still current from an earlier opening is kept; the first row is chosen only
            // when there is no current one.
            if (!m_list->currentIndex().isValid() && m_list->model()->rowCount() > 0)
                m_list->setCurrentIndex(m_list->model()->index(0, 0));
            m_list->setFocus(Qt::PopupFocusReason);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListView *m_list;
};

} // namespace

QString shownCaption(const QString &caption)
{
    if (!caption.contains(u'&'))
        return caption;
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A pair gives one "&" and skips its second half, so "A&&B &C" becomes "A&B C". A single
        // "&" at the very end is dropped as well.
        if (caption.at(i) != u'&')
            out.append(caption.at(i));
        else if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
            out.append(caption.at(++i));
    }
    return out;
}

QString literalCaption(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    // Replaces in a copy, since text is const: "R&D" becomes "R&&D", which shownCaption turns back
    // into "R&D".
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QList<QAction *> addItems(QMenu *menu, const QStringList &captions, const QStringList &values, bool hints,
                          const std::function<void(qsizetype index)> &choose)
{
    QList<QAction *> added;
    // The limit itself still gives separate actions: 1000 captions take this branch, 1001 the
    // list. Here values needs an entry for each caption, because at(i) requires a valid index.
    if (captions.size() <= kItemsAsActions) {
        added.reserve(captions.size());
        for (qsizetype i = 0; i < captions.size(); ++i) {
            const QString value = values.at(i);
            auto *a = new QAction(captions.at(i), menu);
            a->setData(value);
            if (hints)
                a->setStatusTip(value);
            // choose and i are captured by value, as the action is triggered long after this call
            // has returned.
            QObject::connect(a, &QAction::triggered, a, [choose, i] { choose(i); });
            added.append(a);
        }
        menu->addActions(added);
        return added;
    }
    auto *list = new QListView(menu);
    list->setObjectName(menu->objectName() + QStringLiteral("List"));
    list->setAccessibleName(shownCaption(menu->title()));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(new CaptionModel(captions, list));
    list->setFixedSize(240, 20 * list->fontMetrics().height());
    const qsizetype count = values.size();
    QObject::connect(list, &QAbstractItemView::activated, menu, [choose, count](const QModelIndex &index) {
        // Rows come from captions but count comes from values, so a row without a value is
        // ignored.
        if (index.row() < 0 || index.row() >= count)
            return;
        // The chosen item closes the menus, as a menu item would.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Runs with the popups already closed, so a window opened by choose does not compete with
        // them for mouse and keyboard.
        choose(index.row());
    });
    // A style that activates on a single click emits activated by itself; connecting clicked there
    // too would run the choice twice.
    if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
        QObject::connect(list, &QAbstractItemView::clicked, list, &QAbstractItemView::activated);
    new ListFocus(menu, list);
    auto *holder = new QWidgetAction(menu);
    // The action takes ownership of the list from here on.
    holder->setDefaultWidget(list);
    menu->addAction(holder);
    added.append(holder);
    return added;
}

} // namespace menuitems

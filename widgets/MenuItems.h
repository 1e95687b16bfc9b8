// Menu items made from lists that may be long (folder listings, list files): up to a thousand
// become items of their own, more become one scrolling list inside the menu.
#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace menuitems {

// A menu takes its items one at a time and looks through all it holds for each one, so many
// thousand items would take seconds and a few kilobytes each. Past this many, one list.
constexpr qsizetype kItemsAsActions = 1000;

// A caption as a menu item shows it: "&&" is one "&", a single "&" marks the access letter.
QString shownCaption(const QString &caption);

// The caption that shows text as it stands ("&" doubled).
QString literalCaption(const QString &text);

// One item a caption, in order; choose gets the index of the chosen one. values: each item's
// data, and with hints also its status tip (a plug-in's command). Past
// kItemsAsActions the items are one list (returned as the one action that holds it, whose
// list view is named after the menu with "List"); chosen by click, Enter or Return, it closes
// the menus as an item would.
QList<QAction *> addItems(QMenu *menu, const QStringList &captions, const QStringList &values, bool hints,
                          const std::function<void(qsizetype index)> &choose);

} // namespace menuitems

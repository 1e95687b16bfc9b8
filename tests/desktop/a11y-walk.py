#!/usr/bin/python3
"""Walks the program's windows over the accessibility bus, as a screen reader meets them.

Fails on a control that is shown but has no name, a name that only repeats an object's
name, a window that is not announced as a dialog, and panel values that cannot be heard.
Usage: a11y-walk.py <disk count> (the catalogue's number of disks, for the counter)."""
import re
import sys
import time

import pyatspi

NAMED_ROLES = {"push button", "check box", "radio button", "combo box", "text", "list",
               "table", "label", "menu item", "slider", "spin button", "page tab",
               "check menu item", "dialog", "alert", "frame", "static", "group"}
PLACEHOLDER = re.compile(r"^(Label|Button|Edit|ComboBox|CheckBox|Image|Panel|GroupBox|Memo|ListBox|StringGrid|TrackBar)\d*$")


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def walk(acc, path, found, problems):
    role, name = acc.getRoleName(), acc.name or ""
    here = f"{path}/{role}:{name!r}"
    if showing(acc):
        found.append((role, name, here))
        if role in NAMED_ROLES and not name.strip():
            problems.append(f"shown without a name: {here}")
        if PLACEHOLDER.match(name.strip()):
            problems.append(f"named after its object only: {here}")
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, here if len(here) < 200 else path, found, problems)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower() == "kelvaro":
            return app
    return None


def top_levels(app):
    return {app.getChildAtIndex(i).name: app.getChildAtIndex(i).getRoleName()
            for i in range(app.childCount) if app.getChildAtIndex(i) is not None}


def menu_item(acc, name, in_bar=False):
    """The main menu's entry of that name (the disk list's popup has entries of its own)."""
    role = acc.getRoleName()
    in_bar = in_bar or role == "menu bar"
    if in_bar and role == "menu item" and (acc.name or "").strip() == name:
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        hit = child is not None and menu_item(child, name, in_bar)
        if hit:
            return hit
    return None


def open_windows(app, wanted):
    """Opens through its menu entry every window that is not up yet (as a user would)."""
    for title, entry in wanted.items():
        if any(n.startswith(title) for n in top_levels(app)):
            continue
        item = menu_item(app, entry)
        if item is not None:
            try:
                item.queryAction().doAction(0)
            except Exception:  # the reply may come only once the window has opened
                pass
            for _ in range(50):
                if any(n.startswith(title) for n in top_levels(app)):
                    break
                time.sleep(0.1)
    return top_levels(app)


def main():
    disks = sys.argv[1]
    # The windows that open without a current disk or a debtor, and the menu entries that
    # open them (the debtors window is the others' disks window's class).
    wanted_windows = {"Добавление диска": "Свой",
                      "Чужие диски": "Чужие диски", "Добавление чужого диска": "Чужой",
                      "Настройка прозрачности": "Настройка прозрачности", "Поиск": "Поиск",
                      "Скины": "Скины"}
    app = None
    # Until the main window is up with its welcome caption: the intro plays first, and
    # "-multiwindows" shows the other windows while it does.
    for _ in range(300):
        app = app or program()
        if app is not None and any(app.getChildAtIndex(i).getRoleName() == "frame"
                                   and showing(app.getChildAtIndex(i))
                                   and ("Добро пожаловать" in app.getChildAtIndex(i).name
                                        or "Kelvaro by Norvale" in app.getChildAtIndex(i).name)
                                   for i in range(app.childCount)):
            break
        time.sleep(0.1)
    if app is None:
        print("the program never reached the accessibility bus")
        return 1
    windows = open_windows(app, wanted_windows)
    time.sleep(0.5)
    found, problems = [], []
    walk(app, "", found, problems)
    # The windows that need a current disk are there only because "-multiwindows" shows them.
    for w in list(wanted_windows) + ["Отдать Диск", "История", "Информация о диске"]:
        roles = [r for n, r in windows.items() if n.startswith(w)]
        if not roles:
            problems.append(f"window {w!r} not found among {sorted(windows)}")
        elif roles[0] != "dialog":
            problems.append(f"window {w!r} is announced as {roles[0]!r}, not as a dialog")
    names = [n for r, n, _ in found if r == "label"]
    for pattern in (rf"^Всего дисков: {disks}(/{disks})?$", r"^Должников: \d+$",
                    r"^Сегодня: \S+", r"^Тип диска: ", r"^Должник: "):
        if not any(re.match(pattern, n) for n in names):
            problems.append(f"no panel value heard as {pattern!r}; labels: {names}")
    for p in problems:
        print(p)
    print(f"{len(found)} objects shown, {len(problems)} problems")
    return 1 if problems else 0


def main_with_retries():
    """A busy machine can drop a reply on the accessibility bus; a dropped reply is not a
    finding, so the walk is tried again (a real problem is found every time)."""
    for attempt in range(3):
        try:
            return main()
        except Exception as error:  # GLib.GError from a reply that never came
            print(f"walk interrupted ({error}); trying again")
            time.sleep(1)
    return main()


if __name__ == "__main__":
    sys.exit(main_with_retries())

// What a window may ask of the main window and of the program around it: the refresh, the
// main list's selection, and another window's command. The program entry implements it.
#pragma once

#include <QString>

// The commands of the main menu that other windows run too.
enum class Command {
    AddOwn, AddOthers, Edit, Give, TakeBack, Delete, History,
    Information,      // the menu form: Click, then the popup form
    InformationPopup, // the popup and double-click form
    Debtors, OthersDisks, Search, Transparency, Skins, About, Debug,
};

class Hub {
public:
    virtual ~Hub() = default;

    // The refresh of every view, as the main window runs it when shown.
    virtual void refresh() = 0;
    // A command as the main menu runs it.
    virtual void run(Command command) = 0;
    // The history and information windows for the current disk, without the Click sound.
    virtual void openHistoryWindow() = 0;
    virtual void openInformationWindow() = 0;

    // Selects the first list entry equal to name without regard to case and runs the
    // selection; false when the list does not show that disk.
    virtual bool selectInList(const QString &name) = 0;
    // The same entry made the selected one without running the selection.
    virtual bool markInList(const QString &name) = 0;
    // The selection logic for the entry selected now (nothing when none is).
    virtual void runSelection() = 0;
    virtual bool hasSelection() const = 0;
    virtual QString selectedName() const = 0;
};

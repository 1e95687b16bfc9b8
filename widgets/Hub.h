// What the other windows may ask of the main window.
#pragma once

#include "BaseScan.h"
#include "FoldedList.h"

#include <QString>
#include <QStringList>

class Hub {
public:
    virtual ~Hub() = default;

    // The refresh of every view (the main window's show logic).
    virtual void refresh() = 0;

    // The current disk: the target of every disk command.
    virtual QString currentDisk() const = 0;
    virtual void setCurrentDisk(const QString &name) = 0;

    // Selects the first list entry equal to name without regard to case and runs the
    // selection; false when the list does not show that disk.
    virtual bool selectInList(const QString &name) = 0;
    // The same entry made the selected one without running the selection.
    virtual bool markInList(const QString &name) = 0;
    // The selection logic for the entry selected now (nothing when none is).
    virtual void runSelection() = 0;
    virtual bool hasSelection() const = 0;
    virtual QString selectedName() const = 0;

    // All disk names, mirror of Base.lst, and the names the list shows now.
    virtual QStringList &baseList() = 0;
    virtual QStringList listedDisks() const = 0;
    // The shown names upper-cased, entry for entry, for the name search.
    virtual lexfold::FoldedList listedKeys() const = 0;
    // Keep the shown list in step with a change made between refreshes.
    virtual void appendToList(const QString &name) = 0;
    virtual void removeFromList(const QString &name) = 0;
    virtual void renameInList(const QString &oldName, const QString &newName) = 0;

    // The debtors table as the last refresh left it, and the count shown after "Должников : ".
    virtual const QList<DebtorRow> &debtorRows() const = 0;
    virtual QString debtorCountText() const = 0;

    virtual bool noConfirm() const = 0;
    virtual int maxHintStrings() const = 0;

    // The main window's disk commands, as its menu runs them.
    virtual void giveCommand() = 0;
    virtual void takeBackCommand() = 0;
    virtual void deleteCommand() = 0;
    virtual void historyCommand() = 0;
    virtual void informationCommand() = 0;
    // The same windows opened without the Click sound (from other dialogs).
    virtual void openHistoryWindow() = 0;
    virtual void openInformationWindow() = 0;
};

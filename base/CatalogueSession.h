// The catalogue as one run of the program holds it: the disk list and Base.lst, the names the
// main list shows, the current disk, the filters, the chooser lists with their files, and every
// change to the disks. It asks its yes/no questions through the prompts it is given (unless
// NoConfirm is set) and shows no box itself: each operation returns what it found, in the order
// the windows report it.
#pragma once

#include "base/BaseScan.h"
#include "base/Catalogue.h"
#include "base/CatalogueRecovery.h"
#include "base/DiskRecord.h"
#include "base/Status.h"
#include "stringlib/FoldedList.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <thread>
#include <QStringList>

class Clock;
class Prompts;

class CatalogueSession : public QObject {
    Q_OBJECT
public:
    // One thing an operation found that the user must be told.
    struct Problem {
        enum class Kind {
            RefusedCharacter, // the name holds one of the six refused characters
            NotEncodable,     // `text` cannot be stored in code page 1251
            TooLong,          // the name `text` would not fit a file name
            Taken,            // the name is listed already
            NameMissing,      // no name (left) to add
            OwnerMissing,     // another's disk without its owner
            DebtorMissing,    // a give without a debtor
            RecordUnreadable, // the record could not be read
            WriteFailed,      // `status` says which file did not take the change
        };
        Kind kind;
        QString text;
        Status status;

        bool operator==(const Problem &o) const
        {
            return kind == o.kind && text == o.text && status.kind() == o.status.kind()
                   && status.file() == o.status.file();
        }
    };

    struct Outcome {
        enum class State {
            Done,      // the change was made
            Refused,   // a check said no; nothing of the disk was written
            Stopped,   // a write failed; what was written before it is undone
            Cancelled, // a question was answered No
        };
        State state = State::Done;
        QList<Problem> problems; // in the order the window reports them

        bool done() const { return state == State::Done; }
    };

    CatalogueSession(Catalogue &catalogue, const Clock &clock, Prompts &prompts, QObject *parent = nullptr);
    ~CatalogueSession() override;
    // After the first refresh Disks is listed ahead on a thread of its own (PathResolver::listAhead);
    // this waits until it is done (the benchmark's memory rows count it with the start).
    void waitForListingAhead();

    Catalogue &catalogue() const { return m_catalogue; }

    // BaseList: every disk name, the mirror of Base.lst.
    const QStringList &baseList() const { return m_baseList; }
    // The refresh: Base.lst read into BaseList; when it cannot be read, BaseList is written to it.
    Status reloadBaseList();
    // At the end of a run; a file that holds the list already is left as it is, so what the
    // reader passed over in it (bytes after 0x1A, a lone CR) is not lost.
    Status saveBaseList() { return writeBaseList(BaseWrite::IfChanged); }
    // BaseList rebuilt from the record files ("-recoverbase"); Base.lst is written later.
    void replaceBaseList(const QStringList &names) { m_baseList = names; }
    // Reads every record of BaseList; the debtor rows are kept until the next scan.
    BaseScanResult scan();
    const QList<DebtorRow> &debtorRows() const { return m_debtorRows; }
    // The refresh of what every view shows: the tables let their old rows go (scanned with
    // none), Base.lst is reloaded (baseListReloaded), the base scan's tables go out, then
    // today's date (refreshedOn).
    void refresh();

    // The names the main list shows, in its order, and their upper-cased keys entry for entry.
    const QStringList &listedDisks() const { return m_listed; }
    const lexfold::FoldedList &listedKeys() const { return m_listedKeys; }
    void setListed(QStringList names);
    // The shown names made again: BaseList through the active filters, sorted once
    // sortListed has run.
    void relist();
    // The shown names sorted, now and at every relist after.
    void sortListed();
    bool sorted() const { return m_sorted; }

    // The target of every disk command.
    QString currentDisk() const { return m_currentDisk; }
    void setCurrentDisk(const QString &name);
    // The main list's selection shows a disk: it becomes the current one, and its record is
    // read once for the panel and every window that follows the selection (diskShown).
    DiskRecord showDisk(const QString &name);

    // The active filter entries ("+|Kind=<type>|", "+|Dolg=<debtor>|").
    const QStringList &filterList() const { return m_filterList; }
    void addFilter(const QString &entry);
    void removeFilter(const QString &entry); // the first equal entry, without regard to case
    void clearFilters();

    // The disk commands skip their questions.
    bool noConfirm() const { return m_noConfirm; }
    void setNoConfirm(bool on) { m_noConfirm = on; }

    // The chooser lists: known types, owners and debtors, with Type.lst, KVH.lst and Dolg.lst.
    const QStringList &types() const { return m_types; }
    const QStringList &owners() const { return m_owners; }
    const QStringList &debtors() const { return m_debtors; }
    // Loads the three files; a file that cannot be read is created from the (empty) list.
    // The failures of those writes come back.
    QList<Problem> loadChooserLists();

    // "Добавить" of the add dialog. Refused: the name problems, then NameMissing.
    Outcome addOwn(const QString &name, const QString &type);
    // "Добавить" of the add-another's dialog. Every step runs whatever an earlier one found:
    // Base.lst, Type.lst and KVH.lst are written on every press that is not stopped.
    Outcome addOthers(const QString &name, const QString &owner, const QString &type);
    // Appends the give entry (asking first for another's disk). The debtor is learnt
    // afterwards by learnDebtor, once the windows are refreshed.
    Outcome give(const QString &disk, const QString &debtor, const QString &until);
    // Adds the debtor when new and rewrites Dolg.lst, changed or not.
    QList<Problem> learnDebtor(const QString &debtor);
    Outcome takeBack(const QString &disk);
    // Deletes the files and the list entry, all or nothing; the current disk is then none.
    Outcome deleteDisk(const QString &disk);
    // Moves the files and the list entry; the current disk follows when it was the renamed one.
    Outcome rename(const QString &oldName, const QString &newName);
    // Stopped without a problem when the record cannot be read.
    Outcome changeType(const QString &disk, const QString &type);
    Outcome clearHistory(const QString &disk);
    Outcome saveInformation(const QString &disk, const QString &text);

Q_SIGNALS:
    // A refresh: scanned with no rows, baseListReloaded, scanned with the scan's rows, refreshedOn.
    void scanned(const BaseScanResult &scan);
    void baseListReloaded(const Status &status);
    void refreshedOn(const QDate &today);
    // The selection showed a disk: its name and its record as read for the panel.
    void diskShown(const QString &name, const DiskRecord &record);
    void currentDiskChanged(const QString &name);
    // The shown names changed: all of them, or one entry.
    void listedReset();
    void listedAppended(const QString &name);
    void listedRemoved(qsizetype row);
    void listedRenamed(qsizetype row, const QString &name);
    void filtersChanged();
    // The chooser lists were loaded; or one entry was learnt.
    void chooserListsLoaded();
    void typeAdded(const QString &type);
    void ownerAdded(const QString &owner);
    void debtorAdded(const QString &debtor);

private:
    // Base.lst is written from here and nowhere else: whole, only when it changed, as the
    // step of a delete between setting the disk's files aside and removing them, or as the
    // step of a rename after its files moved.
    enum class BaseWrite { Always, IfChanged, DeletingFiles, RenamingFiles };
    Status writeBaseList(BaseWrite how = BaseWrite::Always, const QString &disk = QString(),
                         const QString &newName = QString());
    bool confirm(const QString &title, const QString &text, bool warningIcon = false);
    // The change note of an add: the record it makes, decided by Base.lst listing the disk.
    // listBytes: Base.lst as it will be, for listNewDisk (nothing when a name cannot be encoded).
    ChangeNote noteNewDisk(const QString &name, std::optional<QByteArray> &listBytes) const;
    Status asRecordWrite(const QString &name, const Status &noteWrite) const;
    // Puts a disk whose record was just made into BaseList, the shown list and Base.lst,
    // or takes it out again when Base.lst will not take it.
    Status listNewDisk(const QString &name, bool hadInformationFile, const std::optional<QByteArray> &listBytes);
    // Add-if-new for the chooser lists; the failed rewrite, if any, comes back.
    void learn(QStringList &list, const QString &fileName, const QString &entry,
               void (CatalogueSession::*added)(const QString &), QList<Problem> &problems);
    static void checkStorable(const QString &name, QList<Problem> &problems);
    // The name checks of the two adds; the name comes back as they leave it, empty (and
    // NameMissing told) when refused. A taken name is told once, or for every equal entry.
    enum class TakenTold { Once, ForEveryEqualEntry };
    QString checkNewName(const QString &name, TakenTold taken, QList<Problem> &problems) const;

    Catalogue &m_catalogue;
    const Clock &m_clock;
    Prompts &m_prompts;

    QStringList m_baseList;
    QList<DebtorRow> m_debtorRows;
    QStringList m_listed;
    lexfold::FoldedList m_listedKeys;
    QString m_currentDisk;
    QStringList m_filterList;
    bool m_sorted = false;
    bool m_noConfirm = false;
    QStringList m_types, m_owners, m_debtors;
    std::thread m_listingAhead; // Disks listed for the look-ups to come, once, after the first scan
    bool m_listedAhead = false;
};

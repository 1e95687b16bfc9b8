// The data folder: list files, disk records and information files, all in one place.
#pragma once

#include "base/DiskRecord.h"
#include "base/FolderLock.h"
#include "base/PathResolver.h"
#include "base/ShortDate.h"
#include "base/Status.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Canonical spellings of the data files.
inline const QString kBaseList = QStringLiteral("Base.lst");
inline const QString kTypeList = QStringLiteral("Type.lst");
inline const QString kDebtorList = QStringLiteral("Dolg.lst");
inline const QString kOwnerList = QStringLiteral("KVH.lst");
inline const QString kDisksFolder = QStringLiteral("Disks");
inline constexpr char kRecordExtension[] = ".dat"; // a record is Disks/<name>.dat

class Catalogue {
public:
    // Dates in the records are written and read in `dates`.
    explicit Catalogue(const QString &rootDir, const ShortDate &dates = ShortDate());

    ~Catalogue();

    QString root() const { return m_resolver.root(); }
    void setRoot(const QString &rootDir) { m_resolver.setRoot(rootDir); }
    const ShortDate &dates() const { return m_dates; }
    // A catalogue moved to another folder takes that folder's date format.
    void setDates(const ShortDate &dates) { m_dates = dates; }

    // Absolute path of a file of the data folder, whatever the case of its name on disk.
    QString path(const QString &relative) const { return m_resolver.resolve(relative); }
    QString recordPath(const QString &disk) const;
    // The record's file name inside Disks, as every reader and writer spells it.
    static QString recordFileName(const QString &disk);
    QString informationPath(const QString &disk) const;
    // A file of the folder as the boxes name it: relative to the folder ("KV.cfg",
    // "Sound/Theme.dat"); a file elsewhere keeps its whole path.
    QString displayName(const QString &absolutePath) const;
    // The same status naming its file that way.
    Status named(const Status &status) const;

    // Creates the Disks folder when it is missing.
    Status ensureDisksFolder() const;
    // Creates a folder of the data folder (one level, "Sound") when it is missing.
    Status ensureFolder(const QString &relative) const;

    // List files ("Base.lst", "type.lst", ...): nothing when the file is missing or cannot be
    // read. A file that is there but cannot be read is never written again in this run (every
    // later write of it gives Status::Kind::NotOverwritten); `problem`, when given, says why it
    // could not be read (ok for a missing file).
    std::optional<QStringList> loadList(const QString &fileName, Status *problem = nullptr) const;
    // The same, read again over the list as last loaded: its unchanged lines are shared with
    // previous instead of being held twice (Base.lst at every refresh).
    std::optional<QStringList> reloadList(const QString &fileName, const QStringList &previous,
                                          Status *problem = nullptr) const;
    QStringList readListOrEmpty(const QString &fileName) const;
    Status writeList(const QString &fileName, const QStringList &entries) const;
    // The same for entries joined already, as writeList joins them.
    Status writeListBytes(const QString &fileName, const QByteArray &bytes) const;
    // The close save: a file that already holds exactly these entries is left untouched when it
    // is written as the program writes it, or when a rewrite would lose what the reader passed
    // over (bytes after 0x1A, a lone CR); one that only lacks CR LF breaks gets them.
    Status writeListIfChanged(const QString &fileName, const QStringList &entries) const;

    // Records. A missing or unreadable record reads as an own disk without type or entries.
    std::optional<QStringList> readRecordLines(const QString &disk) const;
    DiskRecord readRecord(const QString &disk) const;
    RecordState readRecordState(const QString &disk) const;
    bool recordExists(const QString &disk) const;

    Status createOwnRecord(const QString &disk, const QString &type) const;
    Status createOthersRecord(const QString &disk, const QString &owner, const QString &type) const;
    Status writeRecordLines(const QString &disk, const QStringList &lines) const;
    // Appends to an existing record only; a missing one gives Status::Kind::RecordMissing.
    Status appendEntry(const QString &disk, const LendingEntry &entry) const;

    // Moves the record and the information file to the new name (a missing information file
    // is skipped). A rename that only changes letter case keeps the files.
    Status renameDisk(const QString &oldName, const QString &newName) const;
    // The same with the list written as the step that makes it: the files move, the list is
    // written, and when it cannot be they move back. A change note in the folder lets the next
    // start finish or take back a rename that a kill cut short.
    Status renameDisk(const QString &oldName, const QString &newName, const QString &listFile,
                      const QStringList &listAfter) const;
    // Deletes the record and the information file; missing files are not an error.
    Status deleteDiskFiles(const QString &disk) const;
    // Deletes the record only; a missing one is not an error.
    Status deleteRecord(const QString &disk) const;
    // Deletes a disk whole: the record and the information file are set aside, the list is
    // written, and only then are the files removed. When the list cannot be written the files
    // are put back and nothing is deleted. A change note in the folder lets the next start
    // finish or take back a delete that a kill cut short.
    Status deleteDisk(const QString &disk, const QString &listFile, const QStringList &listAfter) const;

    // Information files: the text as saved, lines joined by CR LF; empty when missing.
    QString readInformation(const QString &disk) const;
    QStringList readInformationLines(const QString &disk) const;
    Status writeInformation(const QString &disk, const QString &text) const;

    // The lock this copy holds on its catalogue folder (none until taken). The start takes it
    // on the working folder; a move of the catalogue to another folder takes it there first.
    FolderLock &folderLock() const { return *m_folderLock; }

    // Whether a file of the folder was found unreadable in this run (absolute path).
    bool isKeptUnread(const QString &absolutePath) const;

private:
    struct UnreadFiles;
    class SetAside;
    struct DiskMoves;
    DiskMoves planRename(const QString &oldName, const QString &newName) const;
    Status applyRename(const DiskMoves &plan) const;
    bool undoRename(const DiskMoves &plan) const; // false when a file could not go back
    Status refuseIfUnread(const QString &absolutePath) const;
    // The bytes `listFile` will hold once a noted change is made, or why it cannot be written.
    Status noteListBytes(const QString &listFile, const QStringList &listAfter, QByteArray &bytes) const;
    std::optional<QByteArray> readDiskFile(const QString &disk, const QString &ext) const;

    PathResolver m_resolver;
    ShortDate m_dates;
    std::shared_ptr<UnreadFiles> m_unread;
    std::shared_ptr<FolderLock> m_folderLock;
};

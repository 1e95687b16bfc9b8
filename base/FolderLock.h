// One catalogue folder, one copy of the program: a lock file in the folder while it is open.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

class FolderLock {
public:
    enum class Outcome {
        Taken,         // this copy holds the folder (a stale lock of a crashed copy taken over)
        HeldByAnother, // another running copy has it open
        NotPossible,   // no lock file can be made there (a read-only folder): nothing to guard
    };

    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock of folder. The lock held before is let go only once the new one is
    // taken, so a refused move leaves this copy holding its old folder.
    Outcome take(const QString &folder);
    void release();
    QString folder() const { return m_folder; } // the folder held, or empty

    static QString lockFileName();
    // The box a second copy shows before it ends.
    static QString heldMessage(const QString &folder);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
};

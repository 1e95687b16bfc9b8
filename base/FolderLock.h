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
        HeldElsewhere, // the lock names another computer (holderHost()); takeOver() once the user says so
        FolderInTheWay, // a folder with things in it has the lock file's name; it is left alone
    };

    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock of folder. The lock held before is let go only once the new one is
    // taken, so a refused move leaves this copy holding its old folder.
    // A lock whose holder is no running copy on this computer is taken over: one that names a
    // process gone, an empty or unreadable one (a copy stopped while it made it), anything that
    // is not a regular file but an empty folder. A lock file nobody could open is never removed
    // while a process holds it open and locked.
    Outcome take(const QString &folder);
    // Takes a lock that names another computer, once the user has said that no copy runs there.
    // HeldByAnother when a copy does hold it after all (one on this computer, or over the network).
    Outcome takeOver(const QString &folder);
    // The computer a HeldElsewhere lock names.
    QString holderHost() const { return m_holderHost; }
    // Whether the lock held replaced one left by a copy that is gone (a stale or empty lock,
    // another computer's taken over, something else under its name): only such a copy can
    // have left files half-written. Each lock taken gets its own answer.
    bool tookOverLeftLock() const { return m_tookOverLeftLock; }
    void release();
    QString folder() const { return m_folder; } // the folder held, or empty

    static QString lockFileName();
    // The box a second copy shows before it ends.
    static QString heldMessage(const QString &folder);
    // The questions about a lock left on another computer and a folder in the lock's place.
    static QString elsewhereQuestion(const QString &folder, const QString &host);
    static QString folderInTheWayQuestion(const QString &folder);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
    QString m_holderHost;
    bool m_tookOverLeftLock = false;
};

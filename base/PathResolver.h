// Finds a data file whatever the letter case of its name on disk, as on Windows.
#pragma once

#include <QString>

class PathResolver {
public:
    explicit PathResolver(const QString &root = QString());

    QString root() const { return m_root; }
    void setRoot(const QString &root) { m_root = root; }

    // Absolute path of a relative one ("Disks/Name.dat", "base.lst"): each component that
    // exists on disk in some letter case is taken with its spelling there, the rest keep the
    // spelling given. Components are compared with the library's case folding.
    QString resolve(const QString &relative) const;

    // While one is alive, a folder listed for a look-up answers the look-ups after it without
    // being listed again, even when it changed a moment before, as long as it stays as it was
    // and the program changes no folder (FolderChange) in between: for an operation that
    // reads many files (a scan, a search, the filters) or looks up several missing names
    // before it writes (an add, a rename, a delete).
    class ReadRun {
    public:
        ReadRun();
        ~ReadRun();
        ReadRun(const ReadRun &) = delete;
        ReadRun &operator=(const ReadRun &) = delete;
    };

    // How many changes the program has made to its folders so far (FolderChange): a reader
    // that read ahead and sees this move reads again.
    static quint64 changeCount();

    // Lists a folder on a local file system for the look-ups to come, unless it is kept
    // already: for a thread of its own, so that the first look-up of a missing name after the
    // start (an add, a disk without information selected) does not wait for a folder of a
    // million names. Elsewhere it does nothing: a kept listing there is rarely trusted.
    static void listAhead(const QString &folder);

    // How many times a folder was listed for look-ups so far (the tests and the benchmark).
    static quint64 listingCount();

private:
    friend class FolderChange;
    // The program is about to change a folder: what read runs listed is not trusted any longer
    // (a change within the same tick of the folder's time stamps would not show in them).
    static void noteChange();

    QString m_root;
};

// What a run killed in the middle of a change leaves behind, and how the next start mends it.
//
// A command that moves several files of a disk (a delete, a rename, an add) first writes a
// change note, `.kelvaro-journal`, into the catalogue folder: the files it will move, set aside
// or make, and the bytes the list file will hold once the change is made. The list's rewrite
// is the one step that makes the change; the note goes once every file is where it belongs.
// At the next start the note is read before anything else: when the list holds the bytes the
// note names, the change is finished, otherwise it is taken back.
#pragma once

#include "base/Status.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Catalogue;

class ChangeNote {
public:
    explicit ChangeNote(const Catalogue &catalogue);

    static QString fileName(); // ".kelvaro-journal", in the catalogue folder

    // The change is made once `listFile` (a file of the catalogue folder) holds `listBytes`.
    void decidedBy(const QString &listFile, const QByteArray &listBytes);
    // Files of the Disks folder, as absolute paths. A move may pass through `via` (a free name
    // beside them) when both names reach one file.
    void move(const QString &from, const QString &to, const QString &via);
    // Renamed out of the way, removed once the change is made.
    void setAside(const QString &file, const QString &aside);
    // Made by the change, removed when it is taken back.
    void made(const QString &file);

    // The note written whole (atomically), then its removal once the change is over, made or
    // taken back. A note that stays tells the next start to finish the job.
    Status write() const;
    Status drop() const;

private:
    friend class CatalogueRecovery;
    struct Step {
        enum class Kind { Move, Aside, Made };
        Kind kind;
        QString from, to, via; // names inside Disks
    };
    QString disksName(const QString &absolute) const;

    const Catalogue &m_catalogue;
    QString m_listFile;
    QByteArray m_listDigest;
    QList<Step> m_steps;
};

class CatalogueRecovery {
public:
    // Run once the folder lock is taken and before anything of the catalogue is read (nothing
    // is done unless this copy holds the catalogue's folder): a change
    // note left by a killed run is finished or taken back, and the temporary files of runs
    // that are no longer running are removed (those of the atomic writer; files set aside by
    // a change are the note's to handle). Disks is looked through only when the folder lock
    // replaced one a copy that is gone left behind, or a note was found.
    // The first failure comes back; the rest is still done.
    static Status run(const Catalogue &catalogue);

    // Whether `name` is a temporary file of the writer (".kelvaro-<pid>-<n>") whose run has
    // ended: no process of that number lives, or it is this one (which has made none yet).
    static bool isAbandonedTemporary(const QString &name);
};

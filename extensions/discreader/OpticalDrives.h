// The optical drives and their discs as the desktop's disk service (UDisks2, on the system bus)
// knows them, and mounting a disc through it as the desktop does: never as root.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>

namespace discreader {

struct OpticalDrive {
    QString drivePath;  // the service's object of the drive
    QString name;       // vendor and model, as the drive names itself
    bool hasMedia = false;
    QString blockPath;  // the object of the disc's file system, empty when there is none
    QString device;     // "/dev/sr0"
    QString label;      // the disc's label
    QString fileSystem; // "iso9660", "udf"
    QStringList mountPoints;

    bool mounted() const { return !mountPoints.isEmpty(); }
    bool readable() const { return hasMedia && (!blockPath.isEmpty() || !device.isEmpty()); }
    // One line for a list or a message: "TSST DVD-RAM — «FILMS» (/media/anna/FILMS)".
    QString describe() const;
};

struct DriveScan {
    bool serviceFound = false;
    QString error;              // when the service could not be asked
    QList<OpticalDrive> drives; // optical drives only, in the service's order of their objects
};

DriveScan scanOpticalDrives(const QDBusConnection &bus);

// What to do with what the scan found.
struct DriveChoice {
    enum class Kind { ReadNow, Choose, NoDisc } kind = Kind::NoDisc;
    qsizetype drive = -1; // for ReadNow
};
// One drive with a mounted disc is read at once; several drives with discs, or a disc that is
// not mounted, need the user's choice; no disc at all is said so.
DriveChoice chooseDrive(const QList<OpticalDrive> &drives);

struct MountResult {
    bool ok = false;
    QString mountPoint;
    QString error;
};
// Mounts the disc's file system; the service asks for the user's consent where its rules want it.
MountResult mountDisc(const QDBusConnection &bus, const OpticalDrive &drive);

// Whether the drive still holds a disc (after a read that failed): false when the drive or its
// disc is gone, or the service no longer answers.
bool discStillThere(const QDBusConnection &bus, const OpticalDrive &drive);

} // namespace discreader

/*
 * Asks UDisks2 over D-Bus for all its objects and joins them into a list of optical drives with
 * their discs. scanOpticalDrives fills the list, chooseDrive decides from it whether a disc can be
 * read without asking, and mountDisc turns a chosen drive into a folder path. The drives are a
 * snapshot, so discStillThere scans again instead of trusting the earlier state. The helpers at
 * the top unpack D-Bus values and give empty results for properties that are absent.
 */
#include "extensions/discreader/OpticalDrives.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QMap>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kDriveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kBlockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

} // namespace

// The macro specialises a Qt template and has to stand outside any namespace, which is why the two
// aliases are declared before discreader opens.
Q_DECLARE_METATYPE(InterfaceMap)
Q_DECLARE_METATYPE(ManagedObjects)

namespace discreader {

namespace {

// Must run before a GetManagedObjects reply is read: without the registration Qt cannot unpack the
// nested maps into ManagedObjects. The static initialiser makes repeated scans register only once.
void registerTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<InterfaceMap>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    Q_UNUSED(once);
}

// "ay" values end with a NUL.
QString pathBytes(const QByteArray &bytes)
{
    // A value that holds nothing but the NUL comes back empty, which the callers' isEmpty checks
    // rely on.
    QByteArray b = bytes;
    while (b.endsWith('\0'))
        b.chop(1);
    return QString::fromUtf8(b);
}

// The value may arrive still packed in a QDBusArgument or already as a byte array. An absent
// property takes the second way and gives an empty string.
QString bytesProperty(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>()) {
        QByteArray bytes;
        value.value<QDBusArgument>() >> bytes;
        return pathBytes(bytes);
    }
    return pathBytes(value.toByteArray());
}

QStringList mountPointsOf(const QVariant &value)
{
    QStringList points;
    // An object without the property gives an empty list, which OpticalDrive::mounted() reads as
    // not mounted.
    if (!value.canConvert<QDBusArgument>())
        return points;
    const QDBusArgument arg = value.value<QDBusArgument>();
    // The value is an array of byte arrays, one per mount point, and has to be walked in order
    // between beginArray and endArray.
    arg.beginArray();
    while (!arg.atEnd()) {
        QByteArray point;
        arg >> point;
        const QString p = pathBytes(point);
        if (!p.isEmpty())
            points << p;
    }
    arg.endArray();
    return points;
}

QString objectProperty(const QVariant &value)
{
    return value.value<QDBusObjectPath>().path();
}

} // namespace

QString OpticalDrive::describe() const
{
    // The device stands in for a drive that gives neither vendor nor model.
    QString text = name.isEmpty() ? device : name;
    if (!hasMedia)
        return text + QStringLiteral(" — нет диска");
    if (!label.isEmpty())
        text += QStringLiteral(" — «%1»").arg(label);
    else
        text += QStringLiteral(" — диск без метки");
    if (mounted())
        text += QStringLiteral(" (%1)").arg(mountPoints.first());
    else
        text += QStringLiteral(" (не смонтирован)");
    return text;
}

DriveScan scanOpticalDrives(const QDBusConnection &bus)
{
    registerTypes();
    DriveScan scan;
    if (!bus.isConnected()) {
        scan.error = QStringLiteral("нет связи с системной шиной D-Bus");
        return scan;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    // Blocks the calling thread for up to ten seconds.
    const QDBusReply<ManagedObjects> reply = bus.call(call, QDBus::Block, 10000);
    if (!reply.isValid()) {
        scan.error = QStringLiteral("служба дисков UDisks2 не отвечает (%1)").arg(reply.error().message());
        return scan;
    }
    // Set even if no optical drive turns up below, so a caller can tell a silent service from a
    // machine without drives.
    scan.serviceFound = true;
    const ManagedObjects objects = reply.value();

    // Two passes are needed: a block object names its drive by path, and the map may list it
    // before that drive. The values are indexes, not pointers, because appending to scan.drives
    // can move its elements.
    QMap<QString, qsizetype> driveIndex;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto drive = it.value().constFind(kDriveInterface);
        if (drive == it.value().cend())
            continue;
        const QVariantMap &p = drive.value();
        // Optical is the current disc; MediaCompatibility names what the drive takes.
        const QStringList compat = p.value(QStringLiteral("MediaCompatibility")).toStringList();
        const bool optical = p.value(QStringLiteral("Optical")).toBool()
                             || std::any_of(compat.cbegin(), compat.cend(),
                                            [](const QString &m) { return m.startsWith(QLatin1String("optical")); });
        if (!optical)
            continue;
        OpticalDrive d;
        d.drivePath = it.key().path();
        // trimmed() removes the joining space when the vendor or the model is absent, and leaves
        // an empty name when both are.
        d.name = (p.value(QStringLiteral("Vendor")).toString() + u' ' + p.value(QStringLiteral("Model")).toString()).trimmed();
        d.hasMedia = p.value(QStringLiteral("MediaAvailable")).toBool();
        driveIndex.insert(d.drivePath, scan.drives.size());
        scan.drives.append(d);
    }
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto block = it.value().constFind(kBlockInterface);
        if (block == it.value().cend())
            continue;
        const QVariantMap &p = block.value();
        const auto at = driveIndex.constFind(objectProperty(p.value(QStringLiteral("Drive"))));
        if (at == driveIndex.cend())
            continue;
        OpticalDrive &d = scan.drives[at.value()];
        QString device = bytesProperty(p.value(QStringLiteral("PreferredDevice")));
        if (device.isEmpty())
            device = bytesProperty(p.value(QStringLiteral("Device")));
        const auto fs = it.value().constFind(kFilesystemInterface);
        // A block object without a file system only supplies a device name, and only if none is
        // known yet. blockPath then stays empty, so the drive can count as readable while
        // mountDisc refuses it.
        if (fs == it.value().cend()) {
            if (d.device.isEmpty())
                d.device = device;
            continue;
        }
        d.device = device;
        d.blockPath = it.key().path();
        d.label = p.value(QStringLiteral("IdLabel")).toString();
        d.fileSystem = p.value(QStringLiteral("IdType")).toString();
        d.mountPoints = mountPointsOf(fs.value().value(QStringLiteral("MountPoints")));
    }
    return scan;
}

DriveChoice chooseDrive(const QList<OpticalDrive> &drives)
{
    DriveChoice choice;
    // last is used only when withDisc is 1. With an empty drive at 0 and a mounted disc at 1,
    // withDisc is 1, last is 1, and the answer is ReadNow for drive 1.
    qsizetype withDisc = 0, last = -1;
    for (qsizetype i = 0; i < drives.size(); ++i)
        if (drives.at(i).readable()) {
            ++withDisc;
            last = i;
        }
    if (withDisc == 0)
        return choice;
    if (withDisc == 1 && drives.at(last).mounted()) {
        choice.kind = DriveChoice::Kind::ReadNow;
        choice.drive = last;
        return choice;
    }
    choice.kind = DriveChoice::Kind::Choose;
    return choice;
}

MountResult mountDisc(const QDBusConnection &bus, const OpticalDrive &drive)
{
    MountResult result;
    // An already mounted disc needs no call to the service: its first mount point is the answer.
    if (drive.mounted()) {
        result.ok = true;
        result.mountPoint = drive.mountPoints.first();
        return result;
    }
    if (drive.blockPath.isEmpty()) {
        result.error = QStringLiteral("на диске нет файловой системы, которую можно смонтировать");
        return result;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, drive.blockPath, kFilesystemInterface,
                                                       QStringLiteral("Mount"));
    call << QVariantMap{{QStringLiteral("options"), QStringLiteral("ro")}};
    // Lets the service show an authorization prompt; without this flag a mount that needs consent
    // would be refused outright.
    call.setInteractiveAuthorizationAllowed(true);
    // The user may be asked for consent: give them time.
    const QDBusReply<QString> reply = bus.call(call, QDBus::Block, 120000);
    if (!reply.isValid()) {
        result.error = reply.error().message();
        return result;
    }
    result.ok = true;
    result.mountPoint = reply.value();
    return result;
}

bool discStillThere(const QDBusConnection &bus, const OpticalDrive &drive)
{
    // The drive is found again by its object path, since its index may differ in the new scan. A
    // scan that fails has no drives and so ends in false.
    const DriveScan scan = scanOpticalDrives(bus);
    for (const OpticalDrive &d : scan.drives)
        if (d.drivePath == drive.drivePath)
            return d.hasMedia;
    return false;
}

} // namespace discreader

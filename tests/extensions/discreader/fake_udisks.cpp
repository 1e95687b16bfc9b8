// A stand-in for the desktop's disk service on a private bus, for the disc reader's tests.
//   fake_udisks ADDRESS DRIVE...
// DRIVE is "device|name|media|label|mountedAt|mountTo|flags": media 1 or 0; mountTo is what
// a Mount call answers (empty: the call fails); flags "vanish": after the first look the drive
// has no disc any more. Prints "ready" when it serves, "mount <device>" for every Mount call.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QVariantMap>

#include <cstdio>

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;
// QVariant::fromValue and qDBusRegisterMetaType both go through the metatype system, so the nested
// map types are declared to it before either is used.
Q_DECLARE_METATYPE(InterfaceMap)
Q_DECLARE_METATYPE(ManagedObjects)

namespace {

// One drive as a command-line argument describes it. The media and mountedAt fields also change
// while serving, after a look at a vanishing drive or a successful Mount.
struct Drive {
    QString device, name, label, mountedAt, mountTo;
    bool media = false, vanish = false;
};

// UDisks2 sends paths as byte arrays that include their closing NUL. The explicit append makes the
// NUL part of the array's size, so it travels with the message.
QByteArray zeroEnded(const QString &s)
{
    QByteArray b = s.toUtf8();
    b.append('\0');
    return b;
}

// Answers for the whole object tree from one list of drives. GetManagedObjects builds its reply
// from that list afresh, so what Mount or a vanishing disc changed shows in the next look.
class FakeService : public QDBusVirtualObject {
public:
    explicit FakeService(QList<Drive> drives) : m_drives(std::move(drives)) {}

    QString introspect(const QString &) const override { return QString(); }

    // Returning true means a reply has been sent; false leaves the call to QtDBus, which answers
    // with an error. Calls are told apart by member name alone, not by interface.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == QLatin1String("GetManagedObjects")) {
            // The reply is built before the loop below clears the vanishing discs, so the first
            // look still shows the disc and the second finds the drive empty.
            connection.send(message.createReply(QVariant::fromValue(objects())));
            for (Drive &d : m_drives)
                if (d.vanish)
                    d.media = false, d.mountedAt.clear();
            return true;
        }
        // The object path of the call picks the drive, so blockPath must give the same path here
        // as in objects(). A path that fits no drive falls through to false.
        if (message.member() == QLatin1String("Mount")) {
            for (Drive &d : m_drives)
                if (blockPath(d) == message.path()) {
                    std::printf("mount %s\n", d.device.toUtf8().constData());
                    std::fflush(stdout);
                    if (d.mountTo.isEmpty()) {
                        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorized"),
                                                                 QStringLiteral("Not authorized to perform operation")));
                    } else {
                        // Remembered so that the next GetManagedObjects lists the folder under
                        // MountPoints, as after a real mount.
                        d.mountedAt = d.mountTo;
                        connection.send(message.createReply(d.mountTo));
                    }
                    return true;
                }
        }
        return false;
    }

private:
    // D-Bus path elements allow only ASCII letters, digits and underscores, so "ACME DVD-RW"
    // becomes "ACME_DVD_RW". Names must still differ after this, because objects() uses the path
    // as its key.
    static QString drivePath(const Drive &d)
    {
        QString name = d.name;
        for (QChar &c : name)
            if (!(c.isLetterOrNumber() && c.unicode() < 128))
                c = u'_';
        return QStringLiteral("/org/freedesktop/UDisks2/drives/") + name;
    }
    // Takes the last part of the device path: "/dev/sr0" ends in "block_devices/sr0".
    static QString blockPath(const Drive &d)
    {
        return QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + d.device.section(u'/', -1);
    }

    ManagedObjects objects() const
    {
        ManagedObjects all;
        // A hard disk, which the reader leaves alone.
        all.insert(QDBusObjectPath(QStringLiteral("/org/freedesktop/UDisks2/drives/Disk")),
                   InterfaceMap{{QStringLiteral("org.freedesktop.UDisks2.Drive"),
                                 QVariantMap{{QStringLiteral("Model"), QStringLiteral("Disk")},
                                             {QStringLiteral("MediaCompatibility"), QStringList()},
                                             {QStringLiteral("MediaAvailable"), true},
                                             {QStringLiteral("Optical"), false}}}});
        // Each drive gives two objects, the drive and its block device, joined by the block's
        // Drive property. MediaCompatibility stays filled without a disc, while Optical and
        // MediaAvailable follow the media.
        for (const Drive &d : m_drives) {
            all.insert(QDBusObjectPath(drivePath(d)),
                       InterfaceMap{{QStringLiteral("org.freedesktop.UDisks2.Drive"),
                                     QVariantMap{{QStringLiteral("Vendor"), d.name.section(u' ', 0, 0)},
                                                 {QStringLiteral("Model"), d.name.section(u' ', 1)},
                                                 {QStringLiteral("MediaCompatibility"), QStringList{QStringLiteral("optical_cd"), QStringLiteral("optical_dvd")}},
                                                 {QStringLiteral("MediaAvailable"), d.media},
                                                 {QStringLiteral("Optical"), d.media}}}});
            InterfaceMap block{{QStringLiteral("org.freedesktop.UDisks2.Block"),
                                QVariantMap{{QStringLiteral("Device"), zeroEnded(d.device)},
                                            {QStringLiteral("PreferredDevice"), zeroEnded(d.device)},
                                            {QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(drivePath(d)))},
                                            {QStringLiteral("IdLabel"), d.media ? d.label : QString()},
                                            {QStringLiteral("IdType"), d.media ? QStringLiteral("iso9660") : QString()}}}};
            // Without a disc the block device has no Filesystem interface at all. With an
            // unmounted disc the interface is there and its MountPoints list is empty.
            if (d.media) {
                QList<QByteArray> points;
                if (!d.mountedAt.isEmpty())
                    points << zeroEnded(d.mountedAt);
                block.insert(QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                             QVariantMap{{QStringLiteral("MountPoints"), QVariant::fromValue(points)}});
            }
            all.insert(QDBusObjectPath(blockPath(d)), block);
        }
        return all;
    }

    QList<Drive> m_drives;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // QtDBus can marshal these nested types only once they are registered, so this comes before
    // any call can be served.
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
    qDBusRegisterMetaType<QList<QByteArray>>();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    QList<Drive> drives;
    for (const QString &description : args.mid(1)) {
        // value() gives an empty string for a field that is absent, so trailing fields may be left
        // out: "/dev/sr0|ACME DVD|1|FILMS" is an unmounted disc whose Mount call fails.
        const QStringList f = description.split(u'|');
        Drive d;
        d.device = f.value(0);
        d.name = f.value(1);
        d.media = f.value(2) == QLatin1String("1");
        d.label = f.value(3);
        d.mountedAt = f.value(4);
        d.mountTo = f.value(5);
        d.vanish = f.value(6).contains(QLatin1String("vanish"));
        drives << d;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.first(), QStringLiteral("fake"));
    FakeService service(drives);
    // SubPath lets the one object answer for every path below this one. The object is registered
    // before the name is claimed, so a client that sees the name finds the objects too.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/UDisks2"), &service, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.UDisks2")))
        return 1;
    // Printed after both registrations and flushed at once, because output to a pipe is otherwise
    // held back and a waiting parent would not see it.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

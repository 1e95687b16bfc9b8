/*
 * Checks finding optical drives, choosing one of them, and reading a disc into a catalogue's
 * description file. Disk service answers come from a helper process on a private D-Bus daemon: the
 * scan test connects to that bus itself, while the whole-program test hands its address to a child
 * process and judges exit code, stderr, file bytes and logged Mount calls. The choice rules and
 * the two windows are tested in this process with hand-built drive records. The order bus, then
 * service, then program matters, since each needs the one before it.
 */
#include "base/Catalogue.h"
#include "extensions/discreader/DiscReadWindows.h"
#include "extensions/discreader/OpticalDrives.h"
#include "stringlib/Cp1251.h"
#include "tests/extensions/discreader/DiscImages.h"
#include "tests/support/Fixture.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <thread>

using namespace discreader;

namespace {

// Blocks until the process has written a whole line, which comes back without its line end. False
// means that 20 seconds passed or the process ended with no complete line; `line` is then left as
// it was.
bool readLine(QProcess &p, QByteArray *line)
{
    // One deadline covers the whole loop, so output that trickles in without a newline can't
    // restart the 20 seconds.
    const QDeadlineTimer deadline(20000);
    while (!p.canReadLine()) {
        // Looked at only when no full line is buffered, so a line written just before the process
        // exited is still returned.
        if (deadline.hasExpired() || p.state() == QProcess::NotRunning)
            return false;
        // remainingTime() gives 0 once the deadline is past, never the negative value that would
        // make waitForReadyRead() wait without limit.
        p.waitForReadyRead(int(deadline.remainingTime()));
    }
    *line = p.readLine().trimmed();
    return true;
}

// A bus of the test's own, so nothing of the machine's disk service is asked.
class PrivateBus {
public:
    bool start()
    {
        // With --nofork the daemon stays the direct child of this QProcess, so terminate() reaches
        // it. --print-address makes it write its address to stdout, and the arrival of that line
        // also shows that clients can connect.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QByteArray line;
        if (!m_daemon.waitForStarted() || !readLine(m_daemon, &line))
            return false;
        m_address = QString::fromUtf8(line);
        return !m_address.isEmpty();
    }
    ~PrivateBus()
    {
        // A QProcess destroyed while its child runs kills it with a warning, so the daemon is
        // asked to end and waited for first. Tests declare the bus before its clients, and reverse
        // destruction order then ends the clients first.
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// Runs the FAKE_UDISKS helper as a process of its own, so it can answer calls while the test
// thread is blocked waiting for the program. It talks over stdout: "ready" once at the start,
// later a "mount <device>" line for a Mount call.
class FakeDiskService {
public:
    // Each drive is one string of seven fields split by '|': device, name, 1 or 0 for a disc,
    // label, current mount point, the folder a Mount call would give, and a behaviour flag such as
    // "vanish".
    bool start(const QString &address, const QStringList &drives)
    {
        m_process.start(QStringLiteral(FAKE_UDISKS), QStringList{address} + drives);
        QByteArray line;
        // Waiting for "ready" keeps a test from calling the service before it can answer. It also
        // takes that line out of the output that mounts() reads later.
        return m_process.waitForStarted() && readLine(m_process, &line) && line == "ready";
    }
    ~FakeDiskService()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    // The Mount calls it answered, one device each; the service ends here.
    QStringList mounts()
    {
        // The process has to end before its output is read, or a late line could be missed. The
        // destructor's second terminate() then finds nothing running and does no harm.
        m_process.terminate();
        m_process.waitForFinished();
        QStringList devices;
        const QList<QByteArray> lines = m_process.readAllStandardOutput().split('\n');
        for (const QByteArray &l : lines)
            if (l.startsWith("mount "))
                devices << QString::fromUtf8(l.mid(6));
        // For the output "mount /dev/sr0\n" the split gives "mount /dev/sr0" and an empty piece;
        // the prefix test drops the empty one and mid(6) leaves "/dev/sr0".
        return devices;
    }

private:
    QProcess m_process;
};

// Builds a record without any bus. "/dev/sr1" with a disc gets the paths "/d/sr1" and "/b/sr1";
// without a disc the block path and label stay empty. Mount points are taken as given, so a disc
// with an empty list stands for one not mounted.
OpticalDrive drive(const QString &device, bool media, const QStringList &mountPoints)
{
    OpticalDrive d;
    d.drivePath = QStringLiteral("/d/") + device.section(u'/', -1);
    d.name = QStringLiteral("Drive ") + device;
    d.device = device;
    d.hasMedia = media;
    d.blockPath = media ? QStringLiteral("/b/") + device.section(u'/', -1) : QString();
    d.label = media ? QStringLiteral("LABEL") : QString();
    d.mountPoints = mountPoints;
    return d;
}

} // namespace

// Lets the enum travel through a QTest data column as a QVariant. The macro has to stand at global
// scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(DriveChoice::Kind)

class TestOpticalDrives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void scanFindsTheOpticalDrives();
    void chooseDrive_data();
    void chooseDrive();
    void programWithDrives_data();
    void programWithDrives();
    void chooserOffersDrivesImageAndFolder();
    void progressWindowCancelStopsTheReader();

private:
    QTemporaryDir m_work;
    QString m_disc;
};

void TestOpticalDrives::initTestCase()
{
    // The tests that start a PrivateBus depend on this tool, so its absence is reported here,
    // before any of them runs.
    QVERIFY(discimages::haveTool(QStringLiteral("dbus-daemon")));
    m_disc = m_work.filePath(QStringLiteral("disc"));
    // One folder, two files, and five bytes in this one: programWithDrives expects exactly these
    // numbers in the program's message and in the written listing.
    QVERIFY(discimages::put(m_disc, QStringLiteral("Фильмы/Брат.avi"), "12345"));
    QVERIFY(discimages::put(m_disc, QStringLiteral("readme.txt"), "abc"));
}

void TestOpticalDrives::scanFindsTheOpticalDrives()
{
    PrivateBus bus;
    QVERIFY(bus.start());
    FakeDiskService service;
    QVERIFY(service.start(bus.address(), {QStringLiteral("/dev/sr0|HL-DT-ST DVDRAM GH24|1|ФИЛЬМЫ|/media/anna/ФИЛЬМЫ||"),
                                          QStringLiteral("/dev/sr1|TSST DVD-ROM|0||||")}));
    const QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("scan"));
    const DriveScan scan = scanOpticalDrives(connection);
    QVERIFY2(scan.serviceFound, qPrintable(scan.error));
    QCOMPARE(scan.drives.size(), 2); // the hard disk is left out
    const OpticalDrive &first = scan.drives.at(0);
    QCOMPARE(first.name, QStringLiteral("HL-DT-ST DVDRAM GH24"));
    QCOMPARE(first.device, QStringLiteral("/dev/sr0"));
    QVERIFY(first.hasMedia);
    QCOMPARE(first.label, QStringLiteral("ФИЛЬМЫ"));
    QCOMPARE(first.fileSystem, QStringLiteral("iso9660"));
    QCOMPARE(first.mountPoints, QStringList{QStringLiteral("/media/anna/ФИЛЬМЫ")});
    QCOMPARE(first.describe(), QStringLiteral("HL-DT-ST DVDRAM GH24 — «ФИЛЬМЫ» (/media/anna/ФИЛЬМЫ)"));
    const OpticalDrive &second = scan.drives.at(1);
    QCOMPARE(second.device, QStringLiteral("/dev/sr1"));
    QVERIFY(!second.hasMedia && !second.readable());
    QCOMPARE(second.describe(), QStringLiteral("TSST DVD-ROM — нет диска"));
    // The name must be the one given to connectToBus(). The link itself closes when `connection`,
    // the last reference, goes out of scope, which is before the service and the bus are ended.
    QDBusConnection::disconnectFromBus(QStringLiteral("scan"));
}

void TestOpticalDrives::chooseDrive_data()
{
    QTest::addColumn<QList<OpticalDrive>>("drives");
    QTest::addColumn<DriveChoice::Kind>("kind");
    QTest::addColumn<int>("index");
    const QStringList mounted{QStringLiteral("/media/x")};
    QTest::newRow("no drive") << QList<OpticalDrive>() << DriveChoice::Kind::NoDisc << -1;
    QTest::newRow("an empty drive") << QList<OpticalDrive>{drive(QStringLiteral("/dev/sr0"), false, {})} << DriveChoice::Kind::NoDisc << -1;
    // The index counts places in the full list, empty drives included, so the disc in the second
    // drive gives 1. In the rows where no drive is picked outright it is -1.
    QTest::newRow("one mounted disc beside an empty drive")
        << QList<OpticalDrive>{drive(QStringLiteral("/dev/sr0"), false, {}), drive(QStringLiteral("/dev/sr1"), true, mounted)}
        << DriveChoice::Kind::ReadNow << 1;
    // A single disc is not enough for ReadNow: it must be mounted too.
    QTest::newRow("a disc not mounted") << QList<OpticalDrive>{drive(QStringLiteral("/dev/sr0"), true, {})} << DriveChoice::Kind::Choose << -1;
    QTest::newRow("two discs") << QList<OpticalDrive>{drive(QStringLiteral("/dev/sr0"), true, mounted), drive(QStringLiteral("/dev/sr1"), true, mounted)}
                               << DriveChoice::Kind::Choose << -1;
}

void TestOpticalDrives::chooseDrive()
{
    QFETCH(QList<OpticalDrive>, drives);
    QFETCH(DriveChoice::Kind, kind);
    QFETCH(int, index);
    // The qualification is needed: inside this class the plain name finds the test slot, which
    // hides the free function in spite of the using directive.
    const DriveChoice choice = discreader::chooseDrive(drives);
    QCOMPARE(choice.kind, kind);
    QCOMPARE(int(choice.drive), index);
}

// `messages` are fragments that must all occur in stderr, `written` tells whether the description
// file grew, and `mounts` lists the devices the service was asked to mount. "@disc" and "@gone"
// are replaced by real paths in the test body.
void TestOpticalDrives::programWithDrives_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QStringList>("drives");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("mounts");

    QTest::newRow("one mounted disc is read at once")
        << true << QStringList{QStringLiteral("/dev/sr0|HL DVD|1|FILMS|@disc||"), QStringLiteral("/dev/sr1|TSST DVD|0||||")} << 0
        << QStringList{QStringLiteral("Содержимое диска «Фильмы» записано: привод /dev/sr0, метка «FILMS», папок 1, файлов 2.")} << true << QStringList();
    QTest::newRow("a drive without a disc") << true << QStringList{QStringLiteral("/dev/sr0|HL DVD|0||||")} << 1
                                            << QStringList{QStringLiteral("В приводе нет диска")} << false << QStringList();
    QTest::newRow("no optical drive") << true << QStringList() << 1 << QStringList{QStringLiteral("В приводе нет диска")} << false
                                      << QStringList();
    // Batch mode doesn't guess between two readable discs: it ends with code 2, names the --device
    // option and lists both drives for the user to pick from.
    QTest::newRow("two discs: the user names one")
        << true << QStringList{QStringLiteral("/dev/sr0|HL DVD|1|FILMS|@disc||"), QStringLiteral("/dev/sr1|TSST DVD|1|MUSIC|@disc||")} << 2
        << QStringList{QStringLiteral("--device"), QStringLiteral("/dev/sr0: HL DVD — «FILMS»"), QStringLiteral("/dev/sr1: TSST DVD — «MUSIC»")}
        << false << QStringList();
    QTest::newRow("a disc not mounted is mounted through the service")
        << true << QStringList{QStringLiteral("/dev/sr0|HL DVD|1|FILMS||@disc|")} << 0
        << QStringList{QStringLiteral("Содержимое диска «Фильмы» записано: привод /dev/sr0")} << true << QStringList{QStringLiteral("/dev/sr0")};
    // The refused call still reaches the service and is logged, so a mount is expected here
    // although nothing gets written.
    QTest::newRow("mount refused") << true << QStringList{QStringLiteral("/dev/sr0|HL DVD|1|FILMS|||")} << 1
                                   << QStringList{QStringLiteral("не смонтирован"), QStringLiteral("Not authorized")} << false
                                   << QStringList{QStringLiteral("/dev/sr0")};
    // "@gone" turns into a path that is never created, so reading can't succeed. The message must
    // speak of a disc taken out, not of a plain read error.
    QTest::newRow("the disc taken out while it was read")
        << true << QStringList{QStringLiteral("/dev/sr0|HL DVD|1|FILMS|@gone||vanish")} << 1
        << QStringList{QStringLiteral("Диск извлечён или привод отключён во время чтения")} << false << QStringList();
    QTest::newRow("no disk service") << false << QStringList() << 1
                                     << QStringList{QStringLiteral("UDisks2"), QStringLiteral("--image, --path или --device")} << false
                                     << QStringList();
}

void TestOpticalDrives::programWithDrives()
{
    QFETCH(bool, service);
    QFETCH(QStringList, drives);
    QFETCH(int, code);
    QFETCH(QStringList, messages);
    QFETCH(bool, written);
    QFETCH(QStringList, mounts);
    for (QString &d : drives)
        d.replace(QStringLiteral("@disc"), m_disc).replace(QStringLiteral("@gone"), m_work.filePath(QStringLiteral("gone")));

    PrivateBus bus;
    QVERIFY(bus.start());
    FakeDiskService fake;
    if (service)
        QVERIFY(fake.start(bus.address(), drives));

    Fixture fx;
    fx.writeLines(QStringLiteral("Base.lst"), {QStringLiteral("Фильмы")});
    fx.writeLines(QStringLiteral("Disks/Фильмы.dat"), {QStringLiteral("DVD")});
    const QByteArray userText = *cp1251::encode(QStringLiteral("мой текст\r\n"));
    fx.writeBytes(QStringLiteral("Disks/Фильмы.ext"), userText);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // D-Bus clients take the system bus address from this variable, so the program finds the
    // private bus where it would look for the machine's. Only the child's environment changes.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    p.setProcessEnvironment(env);
    // The fixture's catalogue is passed to the program only as its working directory; no argument
    // names it.
    p.setWorkingDirectory(fx.root());
    p.start(QStringLiteral(DISCREAD_PROGRAM), {QStringLiteral("--batch"), QStringLiteral("--"), QStringLiteral("Фильмы"),
                                               QStringLiteral("DVD"), QString()});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), code);
    for (const QString &m : messages)
        QVERIFY2(err.contains(m), qPrintable(err));
    const QByteArray bytes = fx.bytes(QStringLiteral("Disks/Фильмы.ext"));
    if (written) {
        // The user's bytes must stay in front unchanged, then an empty line, then the new section:
        // "мой текст\r\n", "\r\n", "=== Содержимое диска: ...". The comparison is in CP1251 bytes,
        // so a change of encoding would fail too.
        QVERIFY(bytes.startsWith(userText + "\r\n" + *cp1251::encode(QStringLiteral("=== Содержимое диска: привод /dev/sr0; "))));
        QVERIFY(bytes.contains(*cp1251::encode(QStringLiteral("\r\nМетка: FILMS\r\n"))));
        QVERIFY(bytes.contains(*cp1251::encode(QStringLiteral("\r\nФильмы/Брат.avi  5\r\n"))));
    } else {
        // A failed run must leave the file byte for byte as it was, with no half-written section.
        QCOMPARE(bytes, userText);
    }
    // Comes last because mounts() ends the service, which the program needed until it exited. An
    // empty expected list also proves that a disc already mounted is not mounted again.
    if (service)
        QCOMPARE(fake.mounts(), mounts);
}

void TestOpticalDrives::chooserOffersDrivesImageAndFolder()
{
    const QList<OpticalDrive> drives{drive(QStringLiteral("/dev/sr0"), false, {}),
                                     drive(QStringLiteral("/dev/sr1"), true, {QStringLiteral("/media/x")}),
                                     drive(QStringLiteral("/dev/sr2"), true, {})};
    {
        SourceChooser chooser(QStringLiteral("Фильмы"), drives, QString());
        QListWidget *list = chooser.driveList();
        QCOMPARE(list->count(), 3);
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Drive /dev/sr0 — нет диска"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Drive /dev/sr2 — «LABEL» (не смонтирован)"));
        // The preselected row is the mounted disc, past the disabled empty drive. A disc not
        // mounted can be chosen as well, as the next steps do with row 2.
        QCOMPARE(list->currentRow(), 1);
        list->setCurrentRow(2);
        // click() runs the handlers directly, so the dialog needs no exec() and its result can be
        // read straight afterwards.
        chooser.readButton()->click();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(chooser.choice().kind, SourceChoice::Kind::Drive);
        QCOMPARE(chooser.choice().drive, 2);
    }
    {
        SourceChooser chooser(QStringLiteral("Фильмы"), {}, QStringLiteral("В приводе нет диска"));
        QVERIFY(!chooser.readButton()->isEnabled());
        const QList<QLabel *> labels = chooser.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](QLabel *l) { return l->text() == QStringLiteral("В приводе нет диска"); }));
        int asked = 0;
        // Replaces the file dialog, which would block the test. The counter makes the first click
        // return an empty path and the second a real one, so one window goes through both
        // outcomes.
        chooser.pickImage = [&asked](QWidget *) { return ++asked == 1 ? QString() : QStringLiteral("/tmp/фильмы.iso"); };
        chooser.imageButton()->click(); // the picker was closed: the window stays
        QCOMPARE(chooser.choice().kind, SourceChoice::Kind::Cancel);
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
        chooser.imageButton()->click();
        QCOMPARE(chooser.choice().kind, SourceChoice::Kind::Image);
        QCOMPARE(chooser.choice().path, QStringLiteral("/tmp/фильмы.iso"));
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }
    {
        SourceChooser chooser(QStringLiteral("Фильмы"), {}, QString());
        chooser.pickFolder = [](QWidget *) { return QStringLiteral("/media/copy"); };
        chooser.folderButton()->click();
        QCOMPARE(chooser.choice().kind, SourceChoice::Kind::Folder);
        QCOMPARE(chooser.choice().path, QStringLiteral("/media/copy"));
    }
}

void TestOpticalDrives::progressWindowCancelStopsTheReader()
{
    // The window's cancel reaches the reader on its thread, and its answer comes back.
    bool windowShown = false;
    // Queued now, but run only when an event loop turns, which happens inside readWithProgress()
    // while its window is up. windowShown may be captured by reference because it outlives that
    // call.
    QTimer::singleShot(0, [&windowShown] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                windowShown = true;
                const QList<QPushButton *> buttons = progress->findChildren<QPushButton *>();
                // Clicks only if the window has exactly one button, so that it can't be anything
                // but cancel.
                if (buttons.size() == 1)
                    buttons.first()->click();
            }
    });
    const ReadResult r = readWithProgress(QStringLiteral("образ «x.iso»"), [](ReadControl *control) {
        // Without this limit a cancel that never arrives would hang the test. After 20 seconds the
        // reader returns Unreadable instead, and the comparison with Cancelled below fails.
        const QDeadlineTimer guard(20000);
        while (!control->cancelled() && !guard.hasExpired())
            std::this_thread::yield();
        ReadResult result;
        result.failure = control->cancelled() ? ReadFailure::Cancelled : ReadFailure::Unreadable;
        return result;
    });
    QVERIFY(windowShown);
    QCOMPARE(r.failure, ReadFailure::Cancelled);

    // The other way out: a reader that finishes by itself. Its label must come back through the
    // thread change, and a result with no failure set must count as ok().
    const ReadResult done = readWithProgress(QStringLiteral("образ «y.iso»"), [](ReadControl *) {
        ReadResult result;
        result.listing.label = QStringLiteral("ГОТОВО");
        return result;
    });
    QVERIFY(done.ok());
    QCOMPARE(done.listing.label, QStringLiteral("ГОТОВО"));
}

// The windows under test are widgets and need a QApplication, which this macro creates when Qt
// Widgets is in use; the GUI-less variant would not.
QTEST_MAIN(TestOpticalDrives)
#include "tst_opticaldrives.moc"

// The disc reader plug-in: reads a disc (from a drive, an image file or a folder) and writes
// its listing into the information file of a disk of the catalogue in the working folder.
// Started by the program with its own arguments followed by the current disk's name, type
// and debtor; "--" before them keeps a name that begins with "-" a name.
#include "base/Catalogue.h"
#include "base/DiskName.h"
#include "extensions/discreader/DiscListing.h"
#include "extensions/discreader/DiscReadWindows.h"
#include "extensions/discreader/ListingBlock.h"
#include "extensions/discreader/OpticalDrives.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStorageInfo>

#include <cstdio>
#include <memory>

using namespace discreader;

namespace {

// A narrow string, so both places that print it pass it through QString::fromUtf8.
const char kUsage[] =
    "Использование: kelvaro-discread [ПАРАМЕТРЫ] [--] [ДИСК [ТИП [ДОЛЖНИК]]]\n"
    "Читает содержимое компакт-диска и записывает его в информацию о диске\n"
    "(Disks/ДИСК.ext каталога в рабочей папке).\n"
    "\n"
    "  --disk ДИСК     диск каталога (иначе первый аргумент после параметров)\n"
    "  --image ФАЙЛ    образ ISO 9660 или UDF, читается без монтирования\n"
    "  --path ПАПКА    смонтированный диск или его копия\n"
    "  --device УСТР   привод, например /dev/sr0\n"
    "  --print         вывести список, ничего не записывая\n"
    "  --batch         без окон: сообщения в поток ошибок\n"
    "  --help          эта справка\n"
    "  --version       версия\n"
    "\n"
    "Без --image, --path и --device диск ищется в приводах через UDisks2.\n"
    "Коды выхода: 0 готово, 1 диск не прочитан или не записан, 2 неверный вызов, 3 прервано.\n";

// The values are the process's exit codes and are listed in the last line of kUsage; the two must
// change together.
enum Exit { Done = 0, Failed = 1, Usage = 2, Stopped = 3 };

// An empty string means the option was not given. A filled error makes main print the usage and
// return 2, but help and version are looked at first.
struct Options {
    QString disk, image, path, device;
    bool print = false, batch = false, help = false, version = false;
    QString error;
};

// Does not stop at an error: it goes through all arguments, so --help still works beside an
// unknown option.
Options parse(const QStringList &args)
{
    Options o;
    QStringList positional;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Only two dashes begin an option, so "-a" is taken as a positional argument. After "--"
        // everything is positional: "--print -- --x" gives the disk "--x".
        if (optionsEnd || !a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // see it again: "--disk --print" sets the disk to "--print". As the last argument, an
        // option without its value sets the error instead.
        auto value = [&](QString &into) {
            if (i + 1 >= args.size()) {
                o.error = QStringLiteral("после %1 нужно значение").arg(a);
                return;
            }
            into = args.at(++i);
        };
        if (a == QLatin1String("--"))
            optionsEnd = true;
        else if (a == QLatin1String("--help"))
            o.help = true;
        else if (a == QLatin1String("--version"))
            o.version = true;
        else if (a == QLatin1String("--print"))
            o.print = true;
        else if (a == QLatin1String("--batch"))
            o.batch = true;
        else if (a == QLatin1String("--disk"))
            value(o.disk);
        else if (a == QLatin1String("--image"))
            value(o.image);
        else if (a == QLatin1String("--path"))
            value(o.path);
        else if (a == QLatin1String("--device"))
            value(o.device);
        else
            o.error = QStringLiteral("неизвестный параметр %1").arg(a);
    }
    // --disk wins over a positional name; value(0) gives an empty string when there is no
    // positional argument.
    if (o.disk.isEmpty())
        o.disk = positional.value(0); // then the type and the debtor, which the reader needs not
    // "--image a.iso --path /mnt" counts 2 and is an error. An error found earlier is kept, as it
    // is the more specific one.
    const int sources = int(!o.image.isEmpty()) + int(!o.path.isEmpty()) + int(!o.device.isEmpty());
    if (sources > 1 && o.error.isEmpty())
        o.error = QStringLiteral("укажите только одно из --image, --path, --device");
    return o;
}

// Writes UTF-8 whatever the locale is, and flushes at once so that the text is out before the
// program goes on or ends.
void printText(FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// Where the messages go: boxes in a window session, the error stream in a batch.
class Reporter {
public:
    // With windows true the methods open message boxes, so a QApplication must exist by then; main
    // creates it before the reporter.
    explicit Reporter(bool windows) : m_windows(windows) {}
    bool windows() const { return m_windows; }

    void problem(const QString &text) const
    {
        if (m_windows)
            QMessageBox::warning(nullptr, QStringLiteral("Kelvaro"), text);
        else
            printText(stderr, QStringLiteral("kelvaro-discread: ") + text + u'\n');
    }
    // Even success goes to the error stream in a batch, which leaves standard output to the
    // listing and to the help and version texts.
    void done(const QString &text) const
    {
        if (m_windows)
            QMessageBox::information(nullptr, QStringLiteral("Kelvaro"), text);
        else
            printText(stderr, text + u'\n');
    }

private:
    bool m_windows;
};

// drive is an index into main's drives list, so that list must not change once it is set. A value
// of 0 or more also turns on the check for a removed disc and the use of the drive's own label.
struct Source {
    enum class Kind { None, Image, Folder } kind = Kind::None;
    QString path;
    QString shown;       // what the header and the messages call it
    qsizetype drive = -1; // index in the drive scan when it came from there
};

// A device that the system has mounted is read through its folder; otherwise the disc in it is
// read as an image, without mounting.
Source deviceSource(const QString &device)
{
    // Canonical paths let a link to a device match the device itself. The result is empty for a
    // path that does not exist, and the isEmpty test keeps two such empty results from counting as
    // a match.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString dev = QFileInfo(QString::fromUtf8(volume.device())).canonicalFilePath();
        if (!canonical.isEmpty() && dev == canonical)
            return Source{Source::Kind::Folder, volume.rootPath(), QStringLiteral("привод %1").arg(device), -1};
    }
    // drive stays -1 because no scan was made for this source; main handles a failed read from a
    // device by looking at the device itself.
    return Source{Source::Kind::Image, device, QStringLiteral("привод %1").arg(device), -1};
}

// ReadFailure::None gives an empty string; main asks for the text only when the result is not ok.
QString failureText(const ReadResult &r)
{
    switch (r.failure) {
    case ReadFailure::NotAnImage:
        return QStringLiteral("Это не образ диска: %1.").arg(r.detail);
    case ReadFailure::Damaged:
        return QStringLiteral("Образ диска повреждён: %1.").arg(r.detail);
    case ReadFailure::Unreadable:
        return QStringLiteral("Диск не читается: %1.").arg(r.detail);
    case ReadFailure::Gone:
        return QStringLiteral("Диск извлечён или привод отключён во время чтения: %1.").arg(r.detail);
    case ReadFailure::Cancelled:
        return QStringLiteral("Чтение прервано, ничего не изменено.");
    case ReadFailure::None:
        break;
    }
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Options are read before any window system is asked for, so --help works anywhere.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const Options options = parse(raw);
    if (options.help) {
        printText(stdout, QString::fromUtf8(kUsage));
        return Done;
    }
    if (options.version) {
        printText(stdout, QStringLiteral("kelvaro-discread " KELVARO_VERSION "\n"));
        return Done;
    }
    // Printing and batch runs get a QCoreApplication, which needs no display.
    const bool windows = !options.batch && !options.print;
    std::unique_ptr<QCoreApplication> app;
    if (windows) {
        app = std::make_unique<QApplication>(argc, argv);
        // The chooser and the progress window close before the last box is shown.
        QApplication::setQuitOnLastWindowClosed(false);
    } else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const Reporter report(windows);
    // Goes to the error stream together with the usage text, in a window session too.
    if (!options.error.isEmpty()) {
        printText(stderr, QStringLiteral("kelvaro-discread: %1\n%2").arg(options.error, QString::fromUtf8(kUsage)));
        return Usage;
    }

    // The disk first: reading a whole DVD for a disk that is not there would be time lost.
    const Catalogue catalogue(QDir::currentPath());
    // With --print the disk is neither required nor looked up, since nothing is written for it.
    QString disk = options.disk;
    if (!options.print) {
        if (disk.isEmpty()) {
            report.problem(QStringLiteral("Не выбран диск: выберите диск в списке и повторите."));
            return Usage;
        }
        const QStringList listed = catalogue.readListOrEmpty(kBaseList);
        const qsizetype at = diskname::indexIn(listed, disk);
        // The name must be in the list and have a record. The index is tested first because
        // listed.at(at) needs a valid one.
        if (at < 0 || !catalogue.recordExists(listed.at(at))) {
            report.problem(QStringLiteral("Диска «%1» нет в каталоге %2.").arg(disk, QDir::currentPath()));
            return Usage;
        }
        // From here on the list's own spelling is used, both for the information file and in the
        // messages.
        disk = listed.at(at);
    }

    Source source;
    QList<OpticalDrive> drives;
    // A failed connection is not reported here: scanOpticalDrives turns it into its error text,
    // and the image and folder options work without the bus.
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!options.image.isEmpty()) {
        source = Source{Source::Kind::Image, options.image, QStringLiteral("образ «%1»").arg(QFileInfo(options.image).fileName()), -1};
    } else if (!options.path.isEmpty()) {
        // Made absolute and clean so that the block's header names the folder independently of the
        // working folder: "../cd" alone would say little later.
        source = Source{Source::Kind::Folder, options.path, QStringLiteral("папка «%1»").arg(QDir::cleanPath(QFileInfo(options.path).absoluteFilePath())), -1};
    } else if (!options.device.isEmpty()) {
        source = deviceSource(options.device);
    } else {
        const DriveScan scan = scanOpticalDrives(bus);
        drives = scan.drives;
        QString note;
        if (!scan.serviceFound)
            note = QStringLiteral("Приводы не найдены: %1.").arg(scan.error);
        const DriveChoice choice = chooseDrive(drives);
        // Stays -1 when the user picks an image or a folder, which skips the mounting below.
        qsizetype drive = -1;
        if (choice.kind == DriveChoice::Kind::ReadNow) {
            drive = choice.drive;
        } else if (!windows) {
            // Without windows nobody can be asked, so each case that needs a choice ends here with
            // a message, except that of a single readable disc.
            if (!scan.serviceFound) {
                report.problem(note + QStringLiteral(" Укажите --image, --path или --device."));
                return Failed;
            }
            if (choice.kind == DriveChoice::Kind::NoDisc) {
                report.problem(QStringLiteral("В приводе нет диска"));
                return Failed;
            }
            // The choice is Choose here, so at least one drive is readable. With exactly one,
            // drive points at it and its unmounted disc is mounted below; with two, both are
            // listed for --device and the run ends with code 2.
            qsizetype readable = 0;
            QStringList lines;
            for (qsizetype i = 0; i < drives.size(); ++i)
                if (drives.at(i).readable()) {
                    ++readable;
                    drive = i;
                    lines << QStringLiteral("  %1: %2").arg(drives.at(i).device, drives.at(i).describe());
                }
            if (readable > 1) {
                report.problem(QStringLiteral("Дисков несколько, укажите привод (--device):\n") + lines.join(u'\n'));
                return Usage;
            }
        } else {
            // Only replaces the note when the service answered; otherwise the chooser shows why no
            // drives were found.
            if (scan.serviceFound && choice.kind == DriveChoice::Kind::NoDisc)
                note = QStringLiteral("В приводе нет диска");
            SourceChooser chooser(disk, drives, note);
            // Closing the chooser without a choice ends with code 3 before anything is read or
            // written.
            if (chooser.exec() != QDialog::Accepted)
                return Stopped;
            const SourceChoice picked = chooser.choice();
            if (picked.kind == SourceChoice::Kind::Image)
                source = Source{Source::Kind::Image, picked.path, QStringLiteral("образ «%1»").arg(QFileInfo(picked.path).fileName()), -1};
            else if (picked.kind == SourceChoice::Kind::Folder)
                source = Source{Source::Kind::Folder, picked.path, QStringLiteral("папка «%1»").arg(picked.path), -1};
            else
                drive = picked.drive;
        }
        // Common to a drive taken at once, the only readable one in a batch, and one picked in the
        // chooser. mountDisc returns the existing folder for a disc that is already mounted.
        if (drive >= 0) {
            const OpticalDrive &d = drives.at(drive);
            const MountResult mounted = mountDisc(bus, d);
            if (mounted.ok) {
                source = Source{Source::Kind::Folder, mounted.mountPoint, QStringLiteral("привод %1").arg(d.device), drive};
            } else {
                report.problem(QStringLiteral("Диск в приводе %1 не смонтирован: %2").arg(d.describe(), mounted.error));
                return Failed;
            }
        }
    }

    // source is captured by copy, so the function does not depend on main's variable when it runs
    // on the reading thread. Anything that is not an image is read as a folder.
    auto read = [source](ReadControl *control) {
        return source.kind == Source::Kind::Image ? readImage(source.path, control) : readFolder(source.path, control);
    };
    // Without windows the read runs on this thread with no control object, so nothing here can
    // cancel it.
    ReadResult result = windows ? readWithProgress(source.shown, read) : read(nullptr);
    // Only a source from the scan has a drive to ask about. A cancelled read keeps its own
    // failure, because the disc's absence would not explain it.
    if (!result.ok() && result.failure != ReadFailure::Cancelled && source.drive >= 0
        && !discStillThere(bus, drives.at(source.drive)))
        result.failure = ReadFailure::Gone;
    // A disc read straight from its device is no damaged image: it is unreadable or gone.
    if (!options.device.isEmpty() && source.kind == Source::Kind::Image
        && (result.failure == ReadFailure::Damaged || result.failure == ReadFailure::NotAnImage)
        && !QFileInfo(source.path).isFile()) {
        // Opening the device again tells the two cases apart: if it opens, the disc is called
        // unreadable, otherwise gone. A regular file given to --device does not come here and
        // keeps the image wording.
        QFile device(source.path);
        result.failure = device.open(QIODevice::ReadOnly) ? ReadFailure::Unreadable : ReadFailure::Gone;
    }
    // A cancelled read ends with code 3 and other failures with 1; in both cases the information
    // file has not been touched.
    if (!result.ok()) {
        report.problem(failureText(result));
        return result.failure == ReadFailure::Cancelled ? Stopped : Failed;
    }
    // The drive's own label is the one the desktop shows.
    if (source.drive >= 0 && !drives.at(source.drive).label.isEmpty())
        result.listing.label = drives.at(source.drive).label;

    // Comes after the label is replaced, so the block shows the drive's label and counts it among
    // the replaced names if it needed that.
    const Block block = formatBlock(result.listing, source.shown, QDateTime::currentDateTime());
    // Prints the same lines that would go into the file, replacement characters included, but in
    // UTF-8 and with plain line feeds.
    if (options.print) {
        printText(stdout, block.lines.join(u'\n') + u'\n');
        return Done;
    }
    // disk is a name found in the catalogue here, since the only way past that check, --print, has
    // already returned.
    const WriteOutcome written = writeBlock(catalogue, disk, block.lines);
    if (!written.ok) {
        report.problem(written.message);
        return Failed;
    }
    // Passing both values to one arg call fills the places in a single pass, so a disk name that
    // contains "%2" is not itself filled in.
    QString text = QStringLiteral("Содержимое диска «%1» записано: %2").arg(disk, source.shown);
    if (!result.listing.label.isEmpty())
        text += QStringLiteral(", метка «%1»").arg(result.listing.label);
    text += QStringLiteral(", папок %1, файлов %2.").arg(result.listing.folders).arg(result.listing.files);
    // The same count stands in the block's header; it is mentioned to the user only when some name
    // was changed.
    if (block.replacedNames > 0)
        text += QStringLiteral(" Имён с заменой символов: %1.").arg(block.replacedNames);
    report.done(text);
    return Done;
}

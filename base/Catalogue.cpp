#include "Catalogue.h"

#include "Cp1251.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace statusdetail {
QString systemErrorText(int error);
}

namespace {

const QString kRecordExt = QStringLiteral(".dat");
const QString kInformationExt = QStringLiteral(".ext");

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

bool statOf(const QString &path, struct stat &st)
{
    return ::stat(nativeName(path).constData(), &st) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int unlinkPath(const QString &path)
{
    PathResolver::noteChange();
    return ::unlink(nativeName(path).constData());
}

int renamePath(const QString &from, const QString &to)
{
    PathResolver::noteChange();
    return ::rename(nativeName(from).constData(), nativeName(to).constData()) == 0 ? 0 : errno;
}

} // namespace

Catalogue::Catalogue(const QString &rootDir) : m_resolver(rootDir) {}

// The file name stem of a disk. A name edited into Base.lst by hand may hold a path separator;
// it must never reach a file outside Disks, so separators become U+FFFD, which no disk name
// can hold (it is not in code page 1251).
static QString fileStem(const QString &disk)
{
    if (!disk.contains(u'/') && !disk.contains(u'\\'))
        return disk;
    QString stem = disk;
    stem.replace(u'/', QChar::ReplacementCharacter).replace(u'\\', QChar::ReplacementCharacter);
    return stem;
}

// A disk's file relative to the data folder, spelled as the program writes it.
static QString diskFileName(const QString &disk, const QString &ext)
{
    return kDisksFolder + u'/' + fileStem(disk) + ext;
}

QString Catalogue::recordFileName(const QString &disk)
{
    return fileStem(disk) + kRecordExt;
}

QString Catalogue::recordPath(const QString &disk) const
{
    return m_resolver.resolve(diskFileName(disk, kRecordExt));
}

QString Catalogue::informationPath(const QString &disk) const
{
    return m_resolver.resolve(diskFileName(disk, kInformationExt));
}

// The messages name files as the user sees them in the data folder, not by absolute path.
static QString relativeName(const Catalogue &catalogue, const QString &absolute)
{
    QString root = catalogue.path(QString());
    if (!root.endsWith(u'/'))
        root += u'/';
    return absolute.startsWith(root) ? absolute.mid(root.size()) : absolute;
}

static Status withRelativeFile(const Catalogue &catalogue, const Status &status)
{
    if (status.isOk())
        return status;
    return Status::failed(status.kind(), relativeName(catalogue, status.file()), status.reason());
}

Status Catalogue::ensureDisksFolder() const
{
    const QString folder = path(kDisksFolder);
    struct stat st;
    if (statOf(folder, st)) {
        if (S_ISDIR(st.st_mode))
            return Status::ok();
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, folder),
                              statusdetail::systemErrorText(EEXIST));
    }
    PathResolver::noteChange();
    if (::mkdir(nativeName(folder).constData(), 0777) != 0) {
        const int error = errno;
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, folder),
                              statusdetail::systemErrorText(error));
    }
    return Status::ok();
}

std::optional<QStringList> Catalogue::loadList(const QString &fileName) const
{
    return textfile::readLines(path(fileName));
}

QStringList Catalogue::readListOrEmpty(const QString &fileName) const
{
    return loadList(fileName).value_or(QStringList());
}

Status Catalogue::writeList(const QString &fileName, const QStringList &entries) const
{
    return withRelativeFile(*this, textfile::writeLinesAtomic(path(fileName), entries));
}

// A record or information file. The canonical spelling is what the program writes, so it is
// nearly always right: only a miss pays for the case-blind lookup.
static std::optional<QByteArray> readDiskFile(const Catalogue &catalogue, const QString &disk,
                                              const QString &ext)
{
    const QString relative = diskFileName(disk, ext);
    const QString base = catalogue.root().isEmpty() ? QDir::currentPath() : catalogue.root();
    const QString direct = base + u'/' + relative;
    std::optional<QByteArray> bytes = textfile::readBytes(direct);
    if (!bytes) {
        const QString resolved = catalogue.path(relative);
        if (resolved != direct)
            bytes = textfile::readBytes(resolved);
    }
    return bytes;
}

std::optional<QStringList> Catalogue::readRecordLines(const QString &disk) const
{
    const std::optional<QByteArray> bytes = readDiskFile(*this, disk, kRecordExt);
    if (!bytes)
        return std::nullopt;
    return textfile::parseLines(*bytes);
}

DiskRecord Catalogue::readRecord(const QString &disk) const
{
    return parseRecord(readRecordLines(disk).value_or(QStringList()));
}

RecordState Catalogue::readRecordState(const QString &disk) const
{
    const std::optional<QByteArray> bytes = readDiskFile(*this, disk, kRecordExt);
    if (!bytes)
        return RecordState{};
    return parseRecordState(bytes->constData(), bytes->size());
}

bool Catalogue::recordExists(const QString &disk) const
{
    struct stat st;
    return statOf(recordPath(disk), st) && S_ISREG(st.st_mode);
}

Status Catalogue::createOwnRecord(const QString &disk, const QString &type) const
{
    return writeRecordLines(disk, ownRecordLines(type));
}

Status Catalogue::createOthersRecord(const QString &disk, const QString &owner,
                                     const QString &type) const
{
    return writeRecordLines(disk, othersRecordLines(owner, type));
}

Status Catalogue::writeRecordLines(const QString &disk, const QStringList &lines) const
{
    return withRelativeFile(*this, textfile::writeLinesAtomic(recordPath(disk), lines));
}

Status Catalogue::appendEntry(const QString &disk, const LendingEntry &entry) const
{
    return withRelativeFile(*this, textfile::appendLines(recordPath(disk),
                                                         {entry.given, entry.debtor, entry.until}));
}

namespace {

// Moves one file of a disk. `from` must exist; `to` is the new name as the user spelled it,
// or the spelling of an existing different file that the move replaces.
int moveFile(const QString &from, const QString &to)
{
    if (from == to)
        return 0;
    struct stat src, dst;
    if (!statOf(from, src))
        return errno;
    if (!statOf(to, dst) || !sameFile(src, dst))
        return renamePath(from, to);

    // Both names reach one file (a case-blind file system, or a second link): rename(2) would
    // do nothing there, so go through a free temporary name.
    const qsizetype slash = from.lastIndexOf(u'/');
    const QString folder = from.left(slash + 1);
    QString temporary;
    for (int i = 0;; ++i) {
        temporary = folder + QStringLiteral(".kelvaro-rename-%1-%2").arg(::getpid()).arg(i);
        struct stat st;
        if (!statOf(temporary, st) && errno == ENOENT)
            break;
        if (i > 1000)
            return EEXIST;
    }
    if (const int error = renamePath(from, temporary))
        return error;
    struct stat moved, still;
    if (statOf(temporary, moved) && statOf(to, still) && sameFile(moved, still)) {
        // `to` was a second link of its own, not the same entry: it already holds the file.
        unlinkPath(temporary);
        return 0;
    }
    if (const int error = renamePath(temporary, to)) {
        renamePath(temporary, from);
        return error;
    }
    return 0;
}

} // namespace

Status Catalogue::renameDisk(const QString &oldName, const QString &newName) const
{
    if (oldName == newName)
        return Status::ok();
    const QString folder = path(kDisksFolder);

    // Where the file of a name goes: an existing different file of that name in any case is
    // replaced in its own spelling, so no second spelling of one name is left behind.
    const auto target = [&](const QString &from, const QString &ext) {
        const QString existing = m_resolver.resolve(diskFileName(newName, ext));
        struct stat a, b;
        if (statOf(existing, b) && statOf(from, a) && !sameFile(a, b))
            return existing;
        return folder + u'/' + fileStem(newName) + ext;
    };

    const QString oldRecord = recordPath(oldName);
    const QString oldInformation = informationPath(oldName);
    struct stat st;
    const bool hasRecord = statOf(oldRecord, st);
    const bool hasInformation = statOf(oldInformation, st);

    // Both targets before anything moves: a move changes the folder, and a look-up after it
    // would list the whole folder again.
    const QString newRecord = hasRecord ? target(oldRecord, kRecordExt) : QString();
    const QString newInformation = hasInformation ? target(oldInformation, kInformationExt) : QString();
    if (hasRecord) {
        if (const int error = moveFile(oldRecord, newRecord))
            return Status::failed(Status::Kind::WriteFailed, relativeName(*this, oldRecord),
                                  statusdetail::systemErrorText(error));
    }
    if (hasInformation) {
        if (const int error = moveFile(oldInformation, newInformation)) {
            // Half a rename would split the disk in two: put the record back.
            if (hasRecord)
                moveFile(newRecord, oldRecord);
            return Status::failed(Status::Kind::WriteFailed, relativeName(*this, oldInformation),
                                  statusdetail::systemErrorText(error));
        }
    }
    return Status::ok();
}

Status Catalogue::deleteDiskFiles(const QString &disk) const
{
    // The record is set aside first and put back when the information file cannot go, so a
    // failure never leaves a disk without its record.
    const QString record = recordPath(disk);
    const QString information = informationPath(disk);
    const auto failed = [this](const QString &file, int error) {
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, file),
                              statusdetail::systemErrorText(error));
    };

    QString setAside;
    struct stat st;
    if (statOf(record, st)) {
        const QString folder = record.left(record.lastIndexOf(u'/') + 1);
        for (int i = 0; setAside.isEmpty(); ++i) {
            const QString candidate = folder + QStringLiteral(".kelvaro-delete-%1-%2").arg(::getpid()).arg(i);
            if (!statOf(candidate, st) && errno == ENOENT)
                setAside = candidate;
            else if (i > 1000)
                return failed(record, EEXIST);
        }
        if (const int error = renamePath(record, setAside))
            return failed(record, error);
    }
    if (unlinkPath(information) != 0 && errno != ENOENT) {
        const int error = errno;
        if (!setAside.isEmpty())
            renamePath(setAside, record);
        return failed(information, error);
    }
    if (!setAside.isEmpty() && unlinkPath(setAside) != 0)
        return failed(record, errno);
    return Status::ok();
}

Status Catalogue::deleteRecord(const QString &disk) const
{
    const QString record = recordPath(disk);
    if (unlinkPath(record) != 0 && errno != ENOENT)
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, record),
                              statusdetail::systemErrorText(errno));
    return Status::ok();
}

QString Catalogue::readInformation(const QString &disk) const
{
    const std::optional<QByteArray> bytes = readDiskFile(*this, disk, kInformationExt);
    if (!bytes)
        return QString();
    // The edit area's text: line breaks become "\n", a lone CR goes, 0x1A ends the text.
    const qsizetype end = bytes->indexOf('\x1A');
    return textfile::decodeLine(bytes->constData(), end < 0 ? bytes->size() : end);
}

QStringList Catalogue::readInformationLines(const QString &disk) const
{
    const std::optional<QByteArray> bytes = readDiskFile(*this, disk, kInformationExt);
    return bytes ? textfile::parseLines(*bytes) : QStringList();
}

Status Catalogue::writeInformation(const QString &disk, const QString &text) const
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QString file = informationPath(disk);
    const std::optional<QByteArray> bytes = cp1251::encode(crlf);
    if (!bytes)
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, file),
                              textfile::cannotEncodeReason());
    return withRelativeFile(*this, textfile::writeBytesAtomic(file, *bytes));
}

#include "base/CatalogueRecovery.h"

#include "base/Catalogue.h"
#include "base/FolderChange.h"
#include "base/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeader = "Kelvaro change note 1";
const QString kTemporaryPrefix = QStringLiteral(".kelvaro-");

// The list's bytes are digested on every add, delete and rename, and with a million disks they
// are 22 MB: SHA-1 takes a quarter of SHA-256's time there. Nobody gains by forging a digest of
// one's own catalogue. A note left by a copy that wrote SHA-256 is still read (64 hex digits).
QByteArray digestOf(const QByteArray &bytes, qsizetype hexDigits = 40)
{
    return QCryptographicHash::hash(bytes, hexDigits == 64 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1)
        .toHex();
}

QByteArray hexName(const QString &name)
{
    return name.isEmpty() ? QByteArray("-") : QFile::encodeName(name).toHex();
}

// A name read back from a note: one plain file name, or nothing. A note is a file like any
// other, so nothing in it may reach outside the folder it speaks of.
std::optional<QString> plainName(const QByteArray &hex, bool mayBeEmpty = false)
{
    if (hex == "-")
        return mayBeEmpty ? std::optional<QString>(QString()) : std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.isEmpty() || bytes.toHex() != hex.toLower() || bytes == "." || bytes == ".."
        || bytes.contains('/') || bytes.contains('\0'))
        return std::nullopt;
    return QFile::decodeName(bytes);
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool present(const QString &path, struct stat *st = nullptr)
{
    struct stat local;
    return ::lstat(native(path).constData(), st ? st : &local) == 0;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString folderOf(const Catalogue &catalogue)
{
    const QString root = catalogue.root();
    return root.isEmpty() ? QDir::currentPath() : root;
}

} // namespace

ChangeNote::ChangeNote(const Catalogue &catalogue) : m_catalogue(catalogue) {}

QString ChangeNote::fileName()
{
    return QStringLiteral(".kelvaro-journal");
}

QString ChangeNote::disksName(const QString &absolute) const
{
    return absolute.mid(absolute.lastIndexOf(u'/') + 1);
}

void ChangeNote::decidedBy(const QString &listFile, const QByteArray &listBytes)
{
    m_listFile = listFile;
    m_listDigest = digestOf(listBytes);
}

void ChangeNote::move(const QString &from, const QString &to, const QString &via)
{
    m_steps.append({Step::Kind::Move, disksName(from), disksName(to), via.isEmpty() ? QString() : disksName(via)});
}

void ChangeNote::setAside(const QString &file, const QString &aside)
{
    m_steps.append({Step::Kind::Aside, disksName(file), disksName(aside), QString()});
}

void ChangeNote::made(const QString &file)
{
    m_steps.append({Step::Kind::Made, disksName(file), QString(), QString()});
}

Status ChangeNote::write() const
{
    QByteArray text = kHeader + '\n';
    text += "list " + hexName(m_listFile) + ' ' + m_listDigest + '\n';
    for (const Step &step : m_steps) {
        switch (step.kind) {
        case Step::Kind::Move:
            text += "move " + hexName(step.from) + ' ' + hexName(step.to) + ' ' + hexName(step.via) + '\n';
            break;
        case Step::Kind::Aside:
            text += "aside " + hexName(step.from) + ' ' + hexName(step.to) + '\n';
            break;
        case Step::Kind::Made:
            text += "made " + hexName(step.from) + '\n';
            break;
        }
    }
    text += "end\n";
    const Status written = textfile::writeBytesAtomic(folderOf(m_catalogue) + u'/' + fileName(), text);
    if (written)
        return written;
    return Status::failed(written.kind(), fileName(), written.reason());
}

Status ChangeNote::drop() const
{
    const QString folder = folderOf(m_catalogue);
    if (FolderChange::unlink(native(folder + u'/' + fileName()).constData()) != 0 && errno != ENOENT)
        return Status::failed(Status::Kind::WriteFailed, fileName(), statusdetail::systemErrorText(errno));
    syncFolder(folder);
    return Status::ok();
}

namespace {

// The note as read back, or nothing when it is not one this program wrote whole.
struct ReadNote {
    QString listFile;
    QByteArray listDigest;
    struct Step {
        QByteArray kind;
        QString from, to, via;
    };
    QList<Step> steps;
};

std::optional<ReadNote> parseNote(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // Header, list, the steps, "end", and the empty piece after the last break.
    if (lines.size() < 4 || lines.first() != kHeader || lines.last() != "" || lines.at(lines.size() - 2) != "end")
        return std::nullopt;
    ReadNote note;
    const QList<QByteArray> list = lines.at(1).split(' ');
    if (list.size() != 3 || list.at(0) != "list" || (list.at(2).size() != 40 && list.at(2).size() != 64))
        return std::nullopt;
    const std::optional<QString> listFile = plainName(list.at(1));
    if (!listFile)
        return std::nullopt;
    note.listFile = *listFile;
    note.listDigest = list.at(2);
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const QList<QByteArray> f = lines.at(i).split(' ');
        ReadNote::Step step;
        step.kind = f.first();
        const qsizetype fields = step.kind == "move" ? 4 : step.kind == "aside" ? 3 : step.kind == "made" ? 2 : -1;
        if (f.size() != fields)
            return std::nullopt;
        const std::optional<QString> from = plainName(f.at(1));
        const std::optional<QString> to = fields > 2 ? plainName(f.at(2)) : std::optional<QString>(QString());
        const std::optional<QString> via = fields > 3 ? plainName(f.at(3), true) : std::optional<QString>(QString());
        if (!from || !to || !via)
            return std::nullopt;
        // What is set aside, or passed through, has one of the program's own hidden names.
        if ((step.kind == "aside" && !to->startsWith(kTemporaryPrefix))
            || (!via->isEmpty() && !via->startsWith(kTemporaryPrefix)))
            return std::nullopt;
        step.from = *from;
        step.to = *to;
        step.via = *via;
        note.steps.append(step);
    }
    return note;
}

// 0 or errno.
int moveName(const QString &from, const QString &to)
{
    if (FolderChange::rename(native(from).constData(), native(to).constData()) == 0)
        return 0;
    return errno;
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One step finished (forward) or taken back; 0 or errno.
int replay(const QString &disks, const ReadNote::Step &step, bool forward)
{
    const QString from = disks + u'/' + step.from;
    const QString to = step.to.isEmpty() ? QString() : disks + u'/' + step.to;
    const QString via = step.via.isEmpty() ? QString() : disks + u'/' + step.via;
    struct stat a, b;
    if (step.kind == "made") {
        if (forward || !present(from))
            return 0;
        return FolderChange::unlink(native(from).constData()) == 0 ? 0 : errno;
    }
    if (step.kind == "aside") {
        if (!present(to))
            return 0;
        if (forward)
            return FolderChange::unlink(native(to).constData()) == 0 ? 0 : errno;
        return moveName(to, from);
    }
    // A move: the file is under `from`, under `via` half-way, or under `to`.
    if (!via.isEmpty() && present(via))
        return moveName(via, forward ? to : from);
    if (forward) {
        if (!present(from, &a))
            return 0;
        if (present(to, &b) && sameEntry(a, b))
            return 0; // both names reach one file: it answers to the new one already
        return moveName(from, to);
    }
    // Still under `from`: nothing moved yet (a file under `to` is one the move would replace),
    // or both names reach one file.
    if (!present(to) || present(from))
        return 0;
    return moveName(to, from);
}

bool livingProcess(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

bool CatalogueRecovery::isAbandonedTemporary(const QString &name)
{
    if (!name.startsWith(kTemporaryPrefix))
        return false;
    const QStringList parts = name.mid(kTemporaryPrefix.size()).split(u'-');
    if (parts.size() != 2)
        return false;
    bool pidOk = false, countOk = false;
    const qint64 pid = parts.at(0).toLongLong(&pidOk);
    parts.at(1).toULongLong(&countOk);
    if (!pidOk || !countOk || pid <= 0 || parts.at(0).startsWith(u'+') || parts.at(1).startsWith(u'+'))
        return false;
    return pid == ::getpid() || !livingProcess(pid_t(pid));
}

Status CatalogueRecovery::run(const Catalogue &catalogue)
{
    Status first = Status::ok();
    const auto note = [&first](const Status &s) {
        if (first && !s)
            first = s;
    };
    const QString root = folderOf(catalogue);
    // Only the copy that holds the folder may mend it: another may be writing there, and a
    // folder where no lock can be made (read-only) cannot be mended anyway.
    if (catalogue.folderLock().folder() != QDir::cleanPath(QDir(root).absolutePath()))
        return first;
    const QString disks = catalogue.path(kDisksFolder);
    const QString notePath = root + u'/' + ChangeNote::fileName();

    const textfile::FileRead read = textfile::readFile(notePath);
    // Disks holds a file or two for every disk, too many names to list at every start. A copy
    // that ended normally removed its temporary files; one that died left its lock behind
    // (and a note when it died mid-change).
    const bool lookThroughDisks = catalogue.folderLock().tookOverLeftLock() || read.isRead() || read.failed();
    if (read.failed()) {
        note(Status::failed(Status::Kind::NotReadable, ChangeNote::fileName(), read.reason));
    } else if (read.isRead()) {
        const std::optional<ReadNote> change = parseNote(read.bytes);
        bool whole = true;
        if (change) {
            const QString listPath = catalogue.path(change->listFile);
            const textfile::FileRead list = textfile::readFile(listPath);
            if (list.failed()) {
                // Which way the change went cannot be told: the note waits for a later start.
                note(Status::failed(Status::Kind::NotReadable, change->listFile,
                                    list.reason
                                        + QStringLiteral(". Прерванное изменение каталога будет "
                                                         "доведено до конца или отменено, когда этот "
                                                         "файл удастся прочитать")));
                whole = false;
            } else {
                const bool made = digestOf(list.isRead() ? list.bytes : QByteArray(), change->listDigest.size())
                                  == change->listDigest;
                const auto steps = change->steps;
                for (qsizetype i = 0; i < steps.size(); ++i) {
                    // Taken back in the reverse order of the doing.
                    const ReadNote::Step &step = made ? steps.at(i) : steps.at(steps.size() - 1 - i);
                    if (const int error = replay(disks, step, made)) {
                        note(Status::failed(Status::Kind::WriteFailed, kDisksFolder + u'/' + step.from,
                                            statusdetail::systemErrorText(error)));
                        whole = false;
                    }
                }
                syncFolder(disks);
            }
        }
        // A note this program did not write whole says nothing that can be done.
        if (whole)
            note(ChangeNote(catalogue).drop());
    }

    // The writer's temporary files: the catalogue folder, Disks and Sound hold its targets.
    // Read with readdir: Disks may hold a million names, and none is looked at twice.
    QStringList folders{root};
    if (lookThroughDisks)
        folders.append(disks);
    folders.append(catalogue.path(QStringLiteral("Sound")));
    for (const QString &folder : std::as_const(folders)) {
        QStringList leftovers;
        if (DIR *dir = ::opendir(native(folder).constData())) {
            while (const dirent *entry = ::readdir(dir)) {
                if (std::strncmp(entry->d_name, ".kelvaro-", 9) == 0) {
                    const QString name = QFile::decodeName(entry->d_name);
                    if (isAbandonedTemporary(name))
                        leftovers.append(name);
                }
            }
            ::closedir(dir);
        }
        for (const QString &name : std::as_const(leftovers)) {
            const QString path = folder + u'/' + name;
            struct stat st;
            if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (FolderChange::unlink(native(path).constData()) != 0 && errno != ENOENT)
                note(Status::failed(Status::Kind::WriteFailed, QDir(root).relativeFilePath(path),
                                    statusdetail::systemErrorText(errno)));
        }
        if (!leftovers.isEmpty())
            syncFolder(folder);
    }
    return first;
}

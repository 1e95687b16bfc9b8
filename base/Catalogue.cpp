#include "base/Catalogue.h"

#include "base/CatalogueRecovery.h"
#include "base/DiskName.h"
#include "base/FolderChange.h"
#include "base/TextFile.h"
#include "stringlib/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kRecordExt = QString::fromLatin1(kRecordExtension);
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
    return FolderChange::unlink(nativeName(path).constData());
}

int renamePath(const QString &from, const QString &to)
{
    return FolderChange::rename(nativeName(from).constData(), nativeName(to).constData()) == 0 ? 0 : errno;
}

} // namespace

// Files found unreadable in this run. Reads may come from several threads.
struct Catalogue::UnreadFiles {
    QMutex mutex;
    QHash<QString, QString> reasons; // absolute path -> why it could not be read

    void note(const QString &file, const QString &reason)
    {
        QMutexLocker lock(&mutex);
        reasons.insert(file, reason);
    }
};

Catalogue::Catalogue(const QString &rootDir, const ShortDate &dates)
    : m_resolver(rootDir), m_dates(dates), m_unread(std::make_shared<UnreadFiles>()),
      m_folderLock(std::make_shared<FolderLock>())
{
}

Catalogue::~Catalogue() = default;

bool Catalogue::isKeptUnread(const QString &absolutePath) const
{
    QMutexLocker lock(&m_unread->mutex);
    return m_unread->reasons.contains(absolutePath);
}

// A disk's file relative to the data folder, spelled as the program writes it.
static QString diskFileName(const QString &disk, const QString &ext)
{
    return kDisksFolder + u'/' + diskname::fileStem(disk) + ext;
}

QString Catalogue::recordFileName(const QString &disk)
{
    return diskname::fileStem(disk) + kRecordExt;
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

QString Catalogue::displayName(const QString &absolutePath) const
{
    return relativeName(*this, absolutePath);
}

Status Catalogue::named(const Status &status) const
{
    return withRelativeFile(*this, status);
}

Status Catalogue::refuseIfUnread(const QString &absolutePath) const
{
    QMutexLocker lock(&m_unread->mutex);
    const auto it = m_unread->reasons.constFind(absolutePath);
    if (it == m_unread->reasons.cend())
        return Status::ok();
    return Status::failed(Status::Kind::NotOverwritten, relativeName(*this, absolutePath), *it);
}

Status Catalogue::ensureDisksFolder() const
{
    return ensureFolder(kDisksFolder);
}

Status Catalogue::ensureFolder(const QString &relative) const
{
    const QString folder = path(relative);
    struct stat st;
    if (statOf(folder, st)) {
        if (S_ISDIR(st.st_mode))
            return Status::ok();
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, folder),
                              statusdetail::systemErrorText(EEXIST));
    }
    if (FolderChange::mkdir(nativeName(folder).constData(), 0777) != 0) {
        const int error = errno;
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, folder),
                              statusdetail::systemErrorText(error));
    }
    return Status::ok();
}

std::optional<QStringList> Catalogue::loadList(const QString &fileName, Status *problem) const
{
    return reloadList(fileName, QStringList(), problem);
}

std::optional<QStringList> Catalogue::reloadList(const QString &fileName, const QStringList &previous,
                                                 Status *problem) const
{
    const QString file = path(fileName);
    // Read again a piece at a time over the list held: with a million names neither the file's
    // 22 MB nor a second list stands beside the first, unless the file changed. A first read
    // takes the file whole, which tells how many lines to make room for.
    std::optional<QStringList> whole;
    textfile::LinesOverPrevious lines(previous, previous.size() + previous.size() / 16 + 16);
    textfile::FileRead read;
    if (previous.isEmpty()) {
        read = textfile::readFile(file);
        if (read.isRead())
            whole = textfile::parseLines(read.bytes);
    } else {
        read = textfile::readLinesInPieces(file, [&](QString line) { lines.take(std::move(line)); });
    }
    if (problem)
        *problem = Status::ok();
    if (read.failed()) {
        m_unread->note(file, read.reason);
        if (problem)
            *problem = Status::failed(Status::Kind::NotReadable, relativeName(*this, file), read.reason);
    }
    if (!read.isRead())
        return std::nullopt;
    return whole ? std::move(whole) : lines.result();
}

QStringList Catalogue::readListOrEmpty(const QString &fileName) const
{
    return loadList(fileName).value_or(QStringList());
}

Status Catalogue::writeList(const QString &fileName, const QStringList &entries) const
{
    const QString file = path(fileName);
    if (Status refused = refuseIfUnread(file); !refused)
        return refused;
    return withRelativeFile(*this, textfile::writeLinesAtomic(file, entries));
}

Status Catalogue::writeListBytes(const QString &fileName, const QByteArray &bytes) const
{
    const QString file = path(fileName);
    if (Status refused = refuseIfUnread(file); !refused)
        return refused;
    return withRelativeFile(*this, textfile::writeBytesAtomic(file, bytes));
}

namespace {

// Whether rewriting the file from its lines would drop bytes of it: what follows a 0x1A mark,
// or a CR that is not part of CR LF. Bare LF breaks and a missing last break are not lost.
bool rewriteWouldDropBytes(const QByteArray &bytes)
{
    if (bytes.contains('\x1A'))
        return true;
    for (qsizetype i = bytes.indexOf('\r'); i >= 0; i = bytes.indexOf('\r', i + 1)) {
        if (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n')
            return true;
    }
    return false;
}

} // namespace

Status Catalogue::writeListIfChanged(const QString &fileName, const QStringList &entries) const
{
    const QString file = path(fileName);
    if (Status refused = refuseIfUnread(file); !refused)
        return refused;
    const textfile::FileRead read = textfile::readFile(file);
    if (read.isRead() && textfile::parseLines(read.bytes) == entries) {
        // The same list: nothing to write when the bytes are already ours, and nothing may be
        // written when a rewrite would lose what the reader passed over. Otherwise the file
        // gets its CR LF breaks.
        const std::optional<QByteArray> ours = textfile::joinLines(entries);
        if ((ours && *ours == read.bytes) || rewriteWouldDropBytes(read.bytes))
            return Status::ok();
    }
    return withRelativeFile(*this, textfile::writeLinesAtomic(file, entries));
}

// A record or information file. The canonical spelling is what the program writes, so it is
// nearly always right: only a miss pays for the case-blind lookup.
std::optional<QByteArray> Catalogue::readDiskFile(const QString &disk, const QString &ext) const
{
    const Catalogue &catalogue = *this;
    const QString relative = diskFileName(disk, ext);
    const QString base = catalogue.root().isEmpty() ? QDir::currentPath() : catalogue.root();
    const QString direct = base + u'/' + relative;
    textfile::FileRead read = textfile::readFile(direct);
    QString file = direct;
    if (read.outcome == textfile::FileRead::Outcome::Missing) {
        const QString resolved = catalogue.path(relative);
        if (resolved != direct) {
            read = textfile::readFile(resolved);
            file = resolved;
        }
    }
    if (read.failed())
        m_unread->note(file, read.reason);
    if (!read.isRead())
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<QStringList> Catalogue::readRecordLines(const QString &disk) const
{
    const std::optional<QByteArray> bytes = readDiskFile(disk, kRecordExt);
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
    const std::optional<QByteArray> bytes = readDiskFile(disk, kRecordExt);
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
    const QString file = recordPath(disk);
    if (Status refused = refuseIfUnread(file); !refused)
        return refused;
    return withRelativeFile(*this, textfile::writeLinesAtomic(file, lines));
}

Status Catalogue::appendEntry(const QString &disk, const LendingEntry &entry) const
{
    return withRelativeFile(*this, textfile::appendLines(recordPath(disk),
                                                         {entry.given, entry.debtor, entry.until}));
}

namespace {

// A hidden name of the program's own in `folder` (ending in "/") that no file holds and no
// other step of the same change has taken, or an empty string.
QString freeName(const QString &folder, const char *kind, const QStringList &taken = {})
{
    for (int i = 0; i <= 1000; ++i) {
        const QString candidate = folder + QStringLiteral(".kelvaro-%1-%2-%3")
                                               .arg(QLatin1StringView(kind)).arg(::getpid()).arg(i);
        struct stat st;
        if (!taken.contains(candidate) && ::lstat(nativeName(candidate).constData(), &st) != 0 && errno == ENOENT)
            return candidate;
    }
    return QString();
}

QString folderOf(const QString &file)
{
    return file.left(file.lastIndexOf(u'/') + 1);
}

// Moves one file of a disk. `from` must exist; `to` is the new name as the user spelled it,
// or the spelling of an existing different file that the move replaces. When both names
// reach one file (a case-blind file system, or a second link) rename(2) would do nothing, so
// the file goes through `via`, a free name beside them.
int moveFile(const QString &from, const QString &to, const QString &via)
{
    if (from == to)
        return 0;
    struct stat src, dst;
    if (!statOf(from, src))
        return errno;
    if (!statOf(to, dst) || !sameFile(src, dst))
        return renamePath(from, to);

    if (via.isEmpty())
        return EEXIST;
    if (const int error = renamePath(from, via))
        return error;
    struct stat moved, still;
    if (statOf(via, moved) && statOf(to, still) && sameFile(moved, still)) {
        // `to` was a second link of its own, not the same entry: it already holds the file.
        unlinkPath(via);
        return 0;
    }
    if (const int error = renamePath(via, to)) {
        renamePath(via, from);
        return error;
    }
    return 0;
}

} // namespace

// The files of a disk under its old and its new name, worked out before anything moves: a
// move changes the folder, and a look-up after it would list the whole folder again.
struct Catalogue::DiskMoves {
    struct Move {
        QString from, to, via;
    };
    QList<Move> moves;
    QString oldRecord, oldInformation;
};

Catalogue::DiskMoves Catalogue::planRename(const QString &oldName, const QString &newName) const
{
    DiskMoves plan;
    if (oldName == newName)
        return plan;
    const PathResolver::ReadRun lookups; // the files of both names are looked up in one listing
    const QString folder = path(kDisksFolder);

    // Where the file of a name goes: an existing different file of that name in any case is
    // replaced in its own spelling, so no second spelling of one name is left behind.
    const auto target = [&](const QString &from, const QString &ext) {
        const QString existing = m_resolver.resolve(diskFileName(newName, ext));
        struct stat a, b;
        if (statOf(existing, b) && statOf(from, a) && !sameFile(a, b))
            return existing;
        return folder + u'/' + diskname::fileStem(newName) + ext;
    };

    plan.oldRecord = recordPath(oldName);
    plan.oldInformation = informationPath(oldName);
    QStringList vias;
    for (const auto &[from, ext] : {std::pair{plan.oldRecord, kRecordExt}, std::pair{plan.oldInformation, kInformationExt}}) {
        struct stat st;
        if (!statOf(from, st))
            continue; // a missing information file is skipped
        const QString to = target(from, ext);
        const QString via = freeName(folderOf(from), "rename", vias);
        vias.append(via);
        plan.moves.append({from, to, via});
    }
    return plan;
}

Status Catalogue::applyRename(const DiskMoves &plan) const
{
    for (qsizetype i = 0; i < plan.moves.size(); ++i) {
        const DiskMoves::Move &m = plan.moves.at(i);
        if (const int error = moveFile(m.from, m.to, m.via)) {
            // Half a rename would split the disk in two: what moved goes back.
            for (qsizetype j = i - 1; j >= 0; --j)
                moveFile(plan.moves.at(j).to, plan.moves.at(j).from, plan.moves.at(j).via);
            return Status::failed(Status::Kind::WriteFailed, relativeName(*this, m.from),
                                  statusdetail::systemErrorText(error));
        }
    }
    return Status::ok();
}

bool Catalogue::undoRename(const DiskMoves &plan) const
{
    bool whole = true;
    for (qsizetype j = plan.moves.size() - 1; j >= 0; --j)
        whole = moveFile(plan.moves.at(j).to, plan.moves.at(j).from, plan.moves.at(j).via) == 0 && whole;
    return whole;
}

Status Catalogue::noteListBytes(const QString &listFile, const QStringList &listAfter, QByteArray &bytes) const
{
    if (Status refused = refuseIfUnread(path(listFile)); !refused)
        return refused;
    const std::optional<QByteArray> joined = textfile::joinLines(listAfter);
    if (!joined)
        return Status::failed(Status::Kind::WriteFailed, listFile, textfile::cannotEncodeReason());
    bytes = *joined;
    return Status::ok();
}

Status Catalogue::renameDisk(const QString &oldName, const QString &newName) const
{
    return applyRename(planRename(oldName, newName));
}

Status Catalogue::renameDisk(const QString &oldName, const QString &newName, const QString &listFile,
                             const QStringList &listAfter) const
{
    const DiskMoves plan = planRename(oldName, newName);
    if (plan.moves.isEmpty())
        return writeList(listFile, listAfter);
    QByteArray listBytes;
    if (Status s = noteListBytes(listFile, listAfter, listBytes); !s)
        return s;

    // The note first: a kill at any later step is finished or taken back at the next start.
    ChangeNote note(*this);
    note.decidedBy(listFile, listBytes);
    for (const DiskMoves::Move &m : plan.moves)
        note.move(m.from, m.to, m.via);
    // The note is the first part of writing the list: its failure is the list's.
    if (Status s = note.write(); !s)
        return Status::failed(s.kind(), listFile, s.reason());
    if (Status s = applyRename(plan); !s) {
        note.drop();
        return s;
    }
    if (Status s = writeList(listFile, listAfter); !s) {
        // The list still names the old disk: so must the files. When they cannot all go
        // back the note stays, and the next start puts them back.
        if (undoRename(plan))
            note.drop();
        return s;
    }
    note.drop();
    return Status::ok();
}

// The disk's files renamed out of the way; nothing is lost until commit() removes them.
class Catalogue::SetAside {
public:
    explicit SetAside(const Catalogue &catalogue) : m_catalogue(catalogue) {}
    ~SetAside() { putBack(); }

    // Chooses the hidden name a file will be set aside under; a missing file is skipped.
    Status plan(const QString &file)
    {
        struct stat st;
        if (::lstat(nativeName(file).constData(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG)
                return Status::ok(); // nothing to delete
            return failed(file, errno);
        }
        if (S_ISDIR(st.st_mode))
            return failed(file, EISDIR); // not a file of ours: unlink(2) would refuse it too
        QStringList taken;
        for (const auto &m : std::as_const(m_planned))
            taken.append(m.second);
        const QString aside = freeName(folderOf(file), "delete", taken);
        if (aside.isEmpty())
            return failed(file, EEXIST);
        m_planned.append({file, aside});
        return Status::ok();
    }
    const QList<QPair<QString, QString>> &planned() const { return m_planned; }

    // Renames the planned files aside; when one will not go, those moved go back.
    Status take()
    {
        for (const auto &move : std::as_const(m_planned)) {
            if (const int error = renamePath(move.first, move.second)) {
                putBack();
                return failed(move.first, error);
            }
            m_moves.append(move);
        }
        return Status::ok();
    }

    // Removes the files set aside; false when one will not go (it stays hidden, and the
    // disk is gone from the list by then).
    bool commit()
    {
        bool whole = true;
        for (const auto &move : std::as_const(m_moves))
            whole = (unlinkPath(move.second) == 0 || errno == ENOENT) && whole;
        m_moves.clear();
        return whole;
    }

    bool putBack()
    {
        bool whole = true;
        for (auto it = m_moves.crbegin(); it != m_moves.crend(); ++it)
            whole = renamePath(it->second, it->first) == 0 && whole;
        m_moves.clear();
        return whole;
    }

private:
    Status failed(const QString &file, int error) const
    {
        return Status::failed(Status::Kind::WriteFailed, relativeName(m_catalogue, file),
                              statusdetail::systemErrorText(error));
    }

    const Catalogue &m_catalogue;
    QList<QPair<QString, QString>> m_planned, m_moves; // original, set-aside name
};

Status Catalogue::deleteDiskFiles(const QString &disk) const
{
    // Both files are set aside first and put back when either cannot go, so a failure never
    // leaves a disk without its record.
    SetAside aside(*this);
    if (Status s = aside.plan(recordPath(disk)); !s)
        return s;
    if (Status s = aside.plan(informationPath(disk)); !s)
        return s;
    if (Status s = aside.take(); !s)
        return s;
    aside.commit();
    return Status::ok();
}

Status Catalogue::deleteDisk(const QString &disk, const QString &listFile, const QStringList &listAfter) const
{
    // Both files are looked up before either moves: a move changes the folder, and a look-up
    // after it would list the whole folder again.
    QString record, information;
    {
        const PathResolver::ReadRun lookups;
        record = recordPath(disk);
        information = informationPath(disk);
    }
    SetAside aside(*this);
    if (Status s = aside.plan(record); !s)
        return s;
    if (Status s = aside.plan(information); !s)
        return s;
    if (aside.planned().isEmpty())
        return writeList(listFile, listAfter);
    QByteArray listBytes;
    if (Status s = noteListBytes(listFile, listAfter, listBytes); !s)
        return s;

    // The note first: a kill at any later step is finished or taken back at the next start.
    ChangeNote note(*this);
    note.decidedBy(listFile, listBytes);
    for (const auto &move : aside.planned())
        note.setAside(move.first, move.second);
    // The note is the first part of writing the list: its failure is the list's.
    if (Status s = note.write(); !s)
        return Status::failed(s.kind(), listFile, s.reason());
    if (Status s = aside.take(); !s) {
        note.drop();
        return s;
    }
    if (Status s = writeList(listFile, listAfter); !s) {
        // The files go back where they were; when they cannot, the note stays for the next start.
        if (aside.putBack())
            note.drop();
        return s;
    }
    if (aside.commit())
        note.drop();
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
    const std::optional<QByteArray> bytes = readDiskFile(disk, kInformationExt);
    if (!bytes)
        return QString();
    // The edit area's text: line breaks become "\n", a lone CR goes, 0x1A ends the text.
    const qsizetype end = bytes->indexOf('\x1A');
    return textfile::decodeLine(bytes->constData(), end < 0 ? bytes->size() : end);
}

QStringList Catalogue::readInformationLines(const QString &disk) const
{
    const std::optional<QByteArray> bytes = readDiskFile(disk, kInformationExt);
    return bytes ? textfile::parseLines(*bytes) : QStringList();
}

Status Catalogue::writeInformation(const QString &disk, const QString &text) const
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QString file = informationPath(disk);
    if (Status refused = refuseIfUnread(file); !refused)
        return refused;
    const std::optional<QByteArray> bytes = cp1251::encode(crlf);
    if (!bytes)
        return Status::failed(Status::Kind::WriteFailed, relativeName(*this, file),
                              textfile::cannotEncodeReason());
    return withRelativeFile(*this, textfile::writeBytesAtomic(file, *bytes));
}

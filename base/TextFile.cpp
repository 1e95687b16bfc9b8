#include "base/TextFile.h"

#include "base/FolderChange.h"
#include "stringlib/Cp1251.h"

#include <QFile>
#include <QAtomicInteger>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {
namespace {

constexpr char kEndOfText = 0x1A;

bool onlyCarriageReturns(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r')
            return false;
    }
    return true;
}

Status writeFailed(const QString &path, int error)
{
    return Status::failed(Status::Kind::WriteFailed, path, statusdetail::systemErrorText(error));
}

QString notRegularReason()
{
    return QStringLiteral("это не обычный файл");
}

QString unreadableReason()
{
    return QStringLiteral("файл есть, но его не удаётся прочитать");
}

QString tooLargeReason()
{
    return QStringLiteral("файл больше %1 МиБ").arg(kMaxFileSize / (1024 * 1024));
}

QString partialEntryNote()
{
    return QStringLiteral("; часть записи осталась в файле");
}

} // namespace

// One line's bytes with every CR left out: CR LF and a lone CR both leave nothing behind.
QString decodeLine(const char *p, qsizetype n)
{
    if (!std::memchr(p, '\r', size_t(n)))
        return cp1251::decode(p, n);
    QString out(n, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype len = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r')
            dst[len++] = cp1251::decodeByte(static_cast<unsigned char>(p[i]));
    }
    out.truncate(len);
    return out;
}

QString cannotEncodeReason()
{
    return QStringLiteral("текст содержит знаки, которых нет в кодировке Windows-1251");
}

namespace {

// Every line of data, decoded, handed to take in order.
template <typename Take>
void eachLine(const char *data, qsizetype size, Take take)
{
    if (!data || size <= 0)
        return;
    if (const void *eot = std::memchr(data, kEndOfText, size_t(size)))
        size = static_cast<const char *>(eot) - data;
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            // A last line without a break still counts, unless nothing but a dropped CR is left.
            if (!onlyCarriageReturns(p, end - p))
                take(decodeLine(p, end - p));
            break;
        }
        take(decodeLine(p, lf - p));
        p = lf + 1;
    }
}

// Room for every line at once: a list of a hundred thousand names that grew by doubling
// would hold up to twice its size, next to the list it replaces during a refresh.
void reserveLines(QStringList &lines, const char *data, qsizetype size)
{
    lines.reserve(qsizetype(std::count(data, data + size, '\n')) + 1);
}

} // namespace

QStringList parseLines(const char *data, qsizetype size)
{
    QStringList lines;
    reserveLines(lines, data, size);
    eachLine(data, size, [&](QString line) { lines.append(std::move(line)); });
    return lines;
}

LinesOverPrevious::LinesOverPrevious(const QStringList &previous, qsizetype expectedLines)
    : m_previous(previous), m_expected(expectedLines)
{
}

void LinesOverPrevious::take(QString line)
{
    // An unchanged file reads back as the very list it was, so no second array stands beside
    // the one still shown: lines are collected only from the first one that differs.
    if (!m_differs) {
        if (m_same < m_previous.size() && m_previous.at(m_same) == line) {
            ++m_same;
            return;
        }
        m_differs = true;
        m_lines.reserve(m_expected);
        m_lines.append(m_previous.first(m_same));
        m_next = m_same;
    }
    for (qsizetype k = m_next; k < std::min(m_next + 2, m_previous.size()); ++k) {
        if (m_previous.at(k) == line) {
            line = m_previous.at(k);
            m_next = k + 1;
            break;
        }
    }
    m_lines.append(std::move(line));
}

QStringList LinesOverPrevious::result() const
{
    if (!m_differs)
        return m_same == m_previous.size() ? m_previous : m_previous.first(m_same);
    return m_lines;
}

QStringList parseLines(const QByteArray &bytes, const QStringList &previous)
{
    LinesOverPrevious lines(previous, qsizetype(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    eachLine(bytes.constData(), bytes.size(), [&](QString line) { lines.take(std::move(line)); });
    return lines.result();
}

std::optional<QByteArray> joinLines(const QStringList &lines)
{
    QByteArray out;
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    out.reserve(total);
    for (const QString &line : lines) {
        if (!cp1251::appendEncoded(out, line))
            return std::nullopt;
        out.append("\r\n", 2);
    }
    return out;
}

namespace {

// What a failed open says: a name that is not there (or cannot be, too long for the file
// system) is simply missing.
FileRead openFailed(int error)
{
    FileRead result;
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
        return result;
    result.outcome = FileRead::Outcome::Failed;
    result.reason = statusdetail::systemErrorText(error);
    return result;
}

// Reads the open file fd from where it stands, a piece at a time handed to take: a regular file
// of at most kMaxFileSize bytes only. Closes fd.
template <typename Take>
FileRead readOpenFilePieces(int fd, qsizetype pieceSize, Take take)
{
    FileRead result;
    const auto fail = [&](const QString &reason) {
        ::close(fd);
        result.outcome = FileRead::Outcome::Failed;
        result.reason = reason;
        return result;
    };

    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(statusdetail::systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(S_ISDIR(st.st_mode) ? statusdetail::systemErrorText(EISDIR) : notRegularReason());
    if (st.st_size > kMaxFileSize)
        return fail(tooLargeReason());

    // Read until the end, whatever size the file claims (proc files say 0), but never past
    // the limit: a file may grow while it is read.
    char chunk[16384];
    const size_t piece = size_t(std::clamp<qsizetype>(pieceSize, 1, qsizetype(sizeof chunk)));
    qsizetype total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, piece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(statusdetail::systemErrorText(errno));
        }
        if (n == 0)
            break;
        total += n;
        if (total > kMaxFileSize)
            return fail(tooLargeReason());
        take(chunk, qsizetype(n));
    }
    ::close(fd);
    result.outcome = FileRead::Outcome::Read;
    return result;
}

// Reads the open file fd from where it stands, whole. Closes fd.
FileRead readOpenFile(int fd)
{
    QByteArray bytes(""); // an empty file reads as empty data, not as no data
    FileRead result = readOpenFilePieces(fd, 16384, [&](const char *p, qsizetype n) { bytes.append(p, n); });
    if (result.isRead())
        result.bytes = std::move(bytes);
    return result;
}

// Lines out of the pieces of a file, as eachLine cuts them out of the whole.
class LineSplitter {
public:
    explicit LineSplitter(const std::function<void(QString)> &take) : m_take(take) {}

    void feed(const char *p, qsizetype n)
    {
        if (m_ended)
            return;
        if (const void *eot = std::memchr(p, kEndOfText, size_t(n))) {
            n = static_cast<const char *>(eot) - p;
            m_ended = true;
        }
        const char *const end = p + n;
        while (p < end) {
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!lf) {
                m_carry.append(p, end - p);
                return;
            }
            if (m_carry.isEmpty()) {
                m_take(decodeLine(p, lf - p));
            } else {
                m_carry.append(p, lf - p);
                m_take(decodeLine(m_carry.constData(), m_carry.size()));
                m_carry.clear();
            }
            p = lf + 1;
        }
    }

    // A last line without a break still counts, unless nothing but a dropped CR is left.
    void finish()
    {
        if (!m_carry.isEmpty() && !onlyCarriageReturns(m_carry.constData(), m_carry.size()))
            m_take(decodeLine(m_carry.constData(), m_carry.size()));
        m_carry.clear();
    }

private:
    const std::function<void(QString)> &m_take;
    QByteArray m_carry; // the start of a line whose break has not come yet
    bool m_ended = false;
};

} // namespace

FileRead readFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // Without O_NONBLOCK a FIFO would hold the program until someone writes into it.
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return openFailed(errno);
    return readOpenFile(fd);
}

FileRead readLinesInPieces(const QString &path, const std::function<void(QString)> &take, qsizetype pieceSize)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return openFailed(errno);
    LineSplitter lines(take);
    FileRead read = readOpenFilePieces(fd, pieceSize, [&](const char *p, qsizetype n) { lines.feed(p, n); });
    if (read.isRead())
        lines.finish();
    return read;
}

BufferRead readFileAtInto(int folderFd, const char *name, char *buffer, qsizetype capacity)
{
    BufferRead result;
    int fd;
    do {
        fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.whole = openFailed(errno);
        result.outcome = result.whole.outcome;
        return result;
    }

    // A read at an offset works only on what can seek: a FIFO, a socket or a terminal gives
    // ESPIPE, a folder EISDIR, and nothing waits, since the file was opened without blocking.
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer + got, size_t(capacity - got), got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            result.outcome = FileRead::Outcome::Failed;
            result.whole.outcome = FileRead::Outcome::Failed;
            result.whole.reason = error == ESPIPE || error == EAGAIN || error == EINVAL
                                      ? notRegularReason()
                                      : statusdetail::systemErrorText(error);
            return result;
        }
        if (n == 0)
            break;
        got += n;
        if (got == capacity) {
            // As much as the buffer holds: a large file, or a device that never ends. The
            // reads at an offset left the file's own position at its start.
            result.large = true;
            result.whole = readOpenFile(fd);
            result.outcome = result.whole.outcome;
            return result;
        }
    }
    ::close(fd);
    result.outcome = FileRead::Outcome::Read;
    result.size = got;
    return result;
}

FileRead readFileAt(int folderFd, const char *name)
{
    char buffer[16384];
    BufferRead read = readFileAtInto(folderFd, name, buffer, qsizetype(sizeof buffer));
    if (read.outcome != FileRead::Outcome::Read || read.large)
        return std::move(read.whole);
    FileRead result;
    result.outcome = FileRead::Outcome::Read;
    result.bytes = read.size > 0 ? QByteArray(buffer, read.size) : QByteArray(""); // empty data, not none
    return result;
}

std::optional<QByteArray> readBytes(const QString &path)
{
    FileRead read = readFile(path);
    if (!read.isRead())
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<QStringList> readLines(const QString &path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return parseLines(*bytes);
}

namespace {

// Writes all of bytes, or says why not: a short count is followed up until the system
// call itself fails.
int writeAll(int fd, const char *p, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = FolderChange::write(fd, p, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        p += n;
        size -= n;
    }
    return 0;
}

int syncData(int fd)
{
    int rc;
    do {
        rc = ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    // A file system that cannot sync (EINVAL) still holds what was written.
    return rc == 0 || errno == EINVAL ? 0 : errno;
}

// The file a write reaches: a link is followed to its target, as an editor would.
QByteArray writeTarget(const QByteArray &name)
{
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return name;
    if (char *real = ::realpath(name.constData(), nullptr)) {
        const QByteArray target(real);
        ::free(real);
        return target;
    }
    return name; // a dangling or looping link: the checks below say what is wrong
}

// Whether an existing file may be replaced: 0, or the reason it may not.
int replaceableFile(const QByteArray &target, bool &exists, mode_t &mode, QString &reason)
{
    struct stat st;
    exists = false;
    if (::stat(target.constData(), &st) != 0) {
        const int error = errno;
        return error == ENOENT ? 0 : error;
    }
    exists = true;
    mode = st.st_mode & 07777;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode)) {
        reason = notRegularReason();
        return -1;
    }
    // What cannot be read is not replaced: it may hold what the program never saw.
    if (::access(target.constData(), R_OK) != 0) {
        reason = unreadableReason();
        return -1;
    }
    // A file made read-only stays as it is.
    if (::access(target.constData(), W_OK) != 0)
        return errno;
    return 0;
}

} // namespace

Status writeBytesAtomic(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = writeTarget(QFile::encodeName(path));
    bool exists = false;
    mode_t mode = 0;
    QString refusal;
    if (const int error = replaceableFile(target, exists, mode, refusal))
        return error < 0 ? Status::failed(Status::Kind::WriteFailed, path, refusal) : writeFailed(path, error);

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    // A short name of its own, never the target's name with something added: a name of 255
    // bytes has no room for a suffix.
    static QAtomicInteger<quint32> counter;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder + "/.kelvaro-" + QByteArray::number(::getpid()) + '-'
                    + QByteArray::number(counter.fetchAndAddRelaxed(1) + 1);
        fd = FolderChange::createNew(temporary.constData(), O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            return writeFailed(path, errno);
    }
    const auto abandon = [&](int error) {
        ::close(fd);
        FolderChange::unlink(temporary.constData());
        return writeFailed(path, error);
    };

    if (exists && ::fchmod(fd, mode) != 0)
        return abandon(errno);
    if (const int error = writeAll(fd, bytes.constData(), bytes.size()))
        return abandon(error);
    if (const int error = syncData(fd))
        return abandon(error);
    // Some file systems (NFS) report a lost write only at close.
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        FolderChange::unlink(temporary.constData());
        return writeFailed(path, error);
    }
    if (FolderChange::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        FolderChange::unlink(temporary.constData());
        return writeFailed(path, error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::ok();
}

Status writeLinesAtomic(const QString &path, const QStringList &lines)
{
    const std::optional<QByteArray> bytes = joinLines(lines);
    if (!bytes)
        return Status::failed(Status::Kind::WriteFailed, path, cannotEncodeReason());
    return writeBytesAtomic(path, *bytes);
}

Status appendLines(const QString &path, const QStringList &lines)
{
    const std::optional<QByteArray> bytes = joinLines(lines);
    if (!bytes)
        return Status::failed(Status::Kind::WriteFailed, path, cannotEncodeReason());

    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // No O_CREAT: appending never brings a record into being. No blocking on a FIFO.
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
            return Status::failed(Status::Kind::RecordMissing, path,
                                  statusdetail::systemErrorText(error));
        if (error == ENXIO) // a FIFO nobody reads
            return Status::failed(Status::Kind::WriteFailed, path, notRegularReason());
        return writeFailed(path, error);
    }

    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return writeFailed(path, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::failed(Status::Kind::WriteFailed, path, notRegularReason());
    }

    // Half an entry would shift every later one: what cannot be written whole is taken back.
    int error = writeAll(fd, bytes->constData(), bytes->size());
    if (!error)
        error = syncData(fd);
    if (error) {
        if (FolderChange::truncate(fd, st.st_size) != 0) {
            ::close(fd);
            return Status::failed(Status::Kind::WriteFailed, path,
                                  statusdetail::systemErrorText(error) + partialEntryNote());
        }
        ::close(fd);
        return writeFailed(path, error);
    }
    if (::close(fd) != 0 && errno != EINTR) {
        error = errno;
        // The entry may not have reached the disk: take it back if the file still lets us.
        if (::truncate(name.constData(), st.st_size) != 0)
            return Status::failed(Status::Kind::WriteFailed, path,
                                  statusdetail::systemErrorText(error) + partialEntryNote());
        return writeFailed(path, error);
    }
    return Status::ok();
}

QString quoted(const QString &text)
{
    if (text.size() <= kQuoteMax)
        return text;
    qsizetype cut = kQuoteMax;
    if (text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut) + QChar(0x2026);
}

} // namespace textfile

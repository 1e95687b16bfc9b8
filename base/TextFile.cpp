#include "TextFile.h"

#include "Cp1251.h"
#include "PathResolver.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace statusdetail {
QString systemErrorText(int error);
}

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

Status saveFailed(const QString &path, int error, const QSaveFile &file)
{
    if (error != 0)
        return writeFailed(path, error);
    return Status::failed(Status::Kind::WriteFailed, path, file.errorString());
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

QStringList parseLines(const char *data, qsizetype size)
{
    QStringList lines;
    if (!data || size <= 0)
        return lines;
    if (const void *eot = std::memchr(data, kEndOfText, size_t(size)))
        size = static_cast<const char *>(eot) - data;
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            // A last line without a break still counts, unless nothing but a dropped CR is left.
            if (!onlyCarriageReturns(p, end - p))
                lines.append(decodeLine(p, end - p));
            break;
        }
        lines.append(decodeLine(p, lf - p));
        p = lf + 1;
    }
    return lines;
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

std::optional<QByteArray> readBytes(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;

    // Read until the end, whatever size the file claims (proc files say 0). No fstat: a data
    // file nearly always fits the first chunk, so it costs open, two reads and close, and the
    // refresh does this for every record. A folder fails at its first read.
    QByteArray bytes(""); // an empty file reads as empty data, not as no data
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(chunk, qsizetype(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<QStringList> readLines(const QString &path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return parseLines(*bytes);
}

Status writeBytesAtomic(const QString &path, const QByteArray &bytes)
{
    PathResolver::noteChange(); // the file is written beside and renamed into place
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return saveFailed(path, errno, file);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        file.cancelWriting();
        return saveFailed(path, error, file);
    }
    errno = 0;
    if (!file.commit())
        return saveFailed(path, errno, file);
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
        // No O_CREAT: appending never brings a record into being.
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Status::failed(Status::Kind::RecordMissing, path,
                                  statusdetail::systemErrorText(error));
        return writeFailed(path, error);
    }

    const char *p = bytes->constData();
    qsizetype left = bytes->size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return writeFailed(path, error);
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0 && errno != EINTR)
        return writeFailed(path, errno);
    return Status::ok();
}

} // namespace textfile

// Lines of code page 1251 text files: the one place where bytes become text and back.
#pragma once

#include "base/Status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace textfile {

// Splits file bytes into lines: a line ends at CR LF or LF, a CR not followed by LF is
// dropped, 0x1A ends the data, a last line without a break is a line, nothing is trimmed.
// Empty data gives no lines.
QStringList parseLines(const char *data, qsizetype size);
inline QStringList parseLines(const QByteArray &bytes) { return parseLines(bytes.constData(), bytes.size()); }
// The same lines; each that equals the next line of previous still to be matched (or the one
// after it) is that previous string, shared, and the line just decoded goes at once. A list
// read again then takes no second copy of its unchanged lines, not even for a moment.
QStringList parseLines(const QByteArray &bytes, const QStringList &previous);

// What that parseLines does, line by line: for a file read a piece at a time.
class LinesOverPrevious {
public:
    // expectedLines: room made at the first line that differs.
    LinesOverPrevious(const QStringList &previous, qsizetype expectedLines);
    void take(QString line);
    QStringList result() const;

private:
    const QStringList &m_previous;
    const qsizetype m_expected;
    QStringList m_lines;
    qsizetype m_same = 0; // leading lines equal to previous, not collected
    qsizetype m_next = 0; // the first line of previous not matched yet
    bool m_differs = false;
};

// Each line followed by CR LF. Nothing when a line holds a character outside code page 1251.
std::optional<QByteArray> joinLines(const QStringList &lines);

// The largest data file read: far above any catalogue, far below what fills the memory.
constexpr qsizetype kMaxFileSize = qsizetype(64) * 1024 * 1024;

// What a read found: the bytes, no file at all, or a file that is there but cannot be read
// (no rights, an I/O error, a loop of links, not a regular file, too large).
struct FileRead {
    enum class Outcome { Read, Missing, Failed };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    QString reason; // when Failed, in the program's words

    bool isRead() const { return outcome == Outcome::Read; }
    bool failed() const { return outcome == Outcome::Failed; }
};

// The whole file. Opened without blocking (a FIFO or a device never stalls the program) and
// read only when it is a regular file of at most kMaxFileSize bytes.
FileRead readFile(const QString &path);

// The same for a file named relative to an open folder (a record in Disks), with four
// system calls for a small file: open, two reads from its start (the second finds the
// end), close. No stat: the reads refuse what is not a regular file (a folder, a FIFO, a
// terminal); a file that fills the first read (a large one, or an endless device) is
// checked as readFile checks it before it is read on.
FileRead readFileAt(int folderFd, const char *name);

// The same into the caller's buffer, without an allocation: Read with `size` bytes in buffer
// when the file fits it; Large when it does not, with the whole file (or why not) in `whole`;
// Missing or Failed (the reason in `whole`) as readFileAt says them.
struct BufferRead {
    FileRead::Outcome outcome = FileRead::Outcome::Missing;
    bool large = false;
    qsizetype size = 0;
    FileRead whole;
};
BufferRead readFileAtInto(int folderFd, const char *name, char *buffer, qsizetype capacity);

// The lines of a file as parseLines(readFile(path).bytes) gives them, read a piece at a time
// and handed to take in order: the whole file is never in memory (Base.lst holds 22 MB with a
// million names). The outcome as readFile tells it, without the bytes; when it is not Read, the
// lines handed over so far are not the file's and are dropped. pieceSize: the tests.
FileRead readLinesInPieces(const QString &path, const std::function<void(QString)> &take,
                           qsizetype pieceSize = 16384);

// The whole file, or nothing when it is missing or cannot be read.
std::optional<QByteArray> readBytes(const QString &path);

// The file's lines, or nothing when it is missing or cannot be read.
std::optional<QStringList> readLines(const QString &path);

// Replaces the file whole: a new file beside it (under a short name of its own, so any name
// that can be created can be rewritten) is written, every write's count checked, synced and
// renamed over the old one, so a failure at any step leaves the old content untouched. An
// existing file that is not a regular file, or that cannot be read or written, is refused.
Status writeBytesAtomic(const QString &path, const QByteArray &bytes);
Status writeLinesAtomic(const QString &path, const QStringList &lines);

// Bytes of code page 1251 as text, every CR left out: CR LF and a lone CR leave nothing behind.
QString decodeLine(const char *p, qsizetype n);

// The reason a failed write gives when the text holds characters code page 1251 lacks.
QString cannotEncodeReason();

// Appends lines (each with CR LF) to a file that must already exist. A missing file gives
// Status::Kind::RecordMissing and writes nothing. When the whole of the lines cannot be
// written and synced, the file is cut back to its old length.
Status appendLines(const QString &path, const QStringList &lines);

// A text from a file quoted in a box: at most a line's worth, cut with an ellipsis.
constexpr qsizetype kQuoteMax = 100;
QString quoted(const QString &text);

} // namespace textfile

// Disk names: the key of the catalogue and the stem of its file names.
#pragma once

#include <QString>
#include <QStringList>

namespace diskname {

// The six characters a name never holds, in the order the messages list them.
inline const QString kRefused = QStringLiteral("/\\?\"*:");

enum class Problem {
    None,
    Empty,
    RefusedCharacter, // one of the six
    Taken,            // in the list without regard to case
    TooLong,          // Disks/<name>.dat would not fit the file system's 255 bytes
    NotEncodable,     // a character outside code page 1251
};

qsizetype firstRefused(const QString &name); // one of the six or NUL; -1 when none
bool fitsFileSystem(const QString &name);     // "<stem>.dat" within 255 bytes of UTF-8

// The stem of the disk's file names. A name edited into Base.lst by hand may hold a character
// that no file name can (a separator, NUL): each such character becomes its own character of
// the private use area, which code page 1251 cannot hold, so that name reaches a file of its
// own inside Disks and never another disk's.
QString fileStem(const QString &name);

// The native (UTF-8) name of the disk's file with the extension given (".dat"), written into
// out with its end mark, as QFile::encodeName(fileStem(name) + extension) gives it, without an
// allocation: for the base scan, which names a million records. Its length, or -1 when it does
// not fit or a character is not a whole one (the caller encodes it the usual way then).
qsizetype nativeFileName(const QString &name, const char *extension, char *out, qsizetype capacity);

// Index of the entry the user means: the first one spelt exactly as name, else the first one
// equal to it without regard to case, else -1. Where a hand-edited list holds both "abc" and
// "ABC", a command on "ABC" acts on "ABC".
qsizetype indexIn(const QStringList &list, const QString &name);

// Checks in this order: empty, refused character, not encodable, too long, taken.
// `except` is an index of list to ignore (the disk being renamed), or -1.
Problem check(const QString &name, const QStringList &list, qsizetype except = -1);

// Our own texts for the problems that the dialogs have no message for.
QString tooLongMessage(const QString &name);
QString notEncodableMessage(const QString &text);

} // namespace diskname

// Lines of code page 1251 text files: the one place where bytes become text and back.
#pragma once

#include "Status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace textfile {

// Splits file bytes into lines: a line ends at CR LF or LF, a CR not followed by LF is
// dropped, 0x1A ends the data, a last line without a break is a line, nothing is trimmed.
// Empty data gives no lines.
QStringList parseLines(const char *data, qsizetype size);
inline QStringList parseLines(const QByteArray &bytes) { return parseLines(bytes.constData(), bytes.size()); }

// Each line followed by CR LF. Nothing when a line holds a character outside code page 1251.
std::optional<QByteArray> joinLines(const QStringList &lines);

// The whole file, or nothing when it cannot be opened or read. Plain system calls.
std::optional<QByteArray> readBytes(const QString &path);

// The file's lines, or nothing when it cannot be opened.
std::optional<QStringList> readLines(const QString &path);

// Replaces the file whole: a new file is written and renamed over the old one, so a failure
// at any step leaves the old content untouched.
Status writeBytesAtomic(const QString &path, const QByteArray &bytes);
Status writeLinesAtomic(const QString &path, const QStringList &lines);

// Bytes of code page 1251 as text, every CR left out: CR LF and a lone CR leave nothing behind.
QString decodeLine(const char *p, qsizetype n);

// The reason a failed write gives when the text holds characters code page 1251 lacks.
QString cannotEncodeReason();

// Appends lines (each with CR LF) to a file that must already exist. A missing file gives
// Status::Kind::RecordMissing and writes nothing.
Status appendLines(const QString &path, const QStringList &lines);

} // namespace textfile

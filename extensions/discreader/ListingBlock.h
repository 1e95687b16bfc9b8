// The listing block of a disk's information file: written after the user's own text, and a
// later reading replaces only the block.
#pragma once

#include "extensions/discreader/DiscListing.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Catalogue;
class Status;

namespace discreader {

// The first words of the block's header line and its last line, exactly as written.
extern const QString kBlockStart;
extern const QString kBlockEnd;

// Written for a character that code page 1251 cannot hold, or that would break a line.
constexpr char16_t kReplacement = u'?';

struct Block {
    QStringList lines;    // the header first, the closing line last
    qint64 replacedNames = 0; // names (and the label) that needed the replacement character
};

// source says what was read ("образ «film.iso»", "привод /dev/sr0"); readAt is written as
// "yyyy-MM-dd hh:mm", the same on every machine.
Block formatBlock(const DiscListing &listing, const QString &source, const QDateTime &readAt);

// The text made fit for the file: characters outside code page 1251 and control characters
// become kReplacement. replaced says whether any did.
QString fitForFile(const QString &text, bool *replaced = nullptr);

// The file's new bytes: the old bytes with their block (from its header line to its closing
// line, or to the end when the closing line was deleted) replaced by the new one, or the new
// block after the user's text, one empty line between. Nothing else of old changes, byte for byte.
QByteArray replaceBlock(const QByteArray &old, const QStringList &blockLines);

// The user's part of the file: everything but the block.
QByteArray withoutBlock(const QByteArray &old);

// What writing the block into a disk's information file came to.
struct WriteOutcome {
    bool ok = false;
    QString message; // when not ok: what happened, for the user (Russian)
};

// Reads Disks/<disk>.ext (a file there that cannot be read is refused, never replaced), puts
// the block into it and writes it whole through the catalogue's safe writer.
WriteOutcome writeBlock(const Catalogue &catalogue, const QString &disk, const QStringList &blockLines);

} // namespace discreader

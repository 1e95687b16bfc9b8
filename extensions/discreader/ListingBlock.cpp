/*
 * Turns a disc listing into lines of text and splices them into a disk's information file as one
 * marked block. formatBlock builds the lines, replaceBlock encodes them in code page 1251, and
 * findBlock locates an earlier block by its header's first words and its closing line. The
 * splicing works on raw bytes, so the user's own text is not decoded and encoded again. writeBlock
 * joins the steps: read, replace, check the size, write atomically.
 */
#include "extensions/discreader/ListingBlock.h"

#include "base/Catalogue.h"
#include "base/Status.h"
#include "base/TextFile.h"
#include "stringlib/Cp1251.h"

#include <QFileInfo>

namespace discreader {

const QString kBlockStart = QStringLiteral("=== Содержимое диска: ");
const QString kBlockEnd = QStringLiteral("=== Конец содержимого диска ===");

namespace {

QString bytesText(qint64 n)
{
    return QStringLiteral("%1 байт").arg(n);
}

// A text that cannot be encoded gives an empty array, and every line starts with an empty array,
// so both markers must stay within code page 1251.
QByteArray encoded(const QString &text)
{
    return cp1251::encode(text).value_or(QByteArray());
}

// A line of old without its line break (LF, CR LF) and the offset just after that break.
struct Line {
    // Offsets into the bytes. For "ab\r\ncd" the lines are {0, 2, 4} and {4, 6, 6}; a last line
    // without a break has next equal to end.
    qsizetype begin, end, next;
};

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype lf = bytes.indexOf('\n', at);
        const qsizetype next = lf < 0 ? bytes.size() : lf + 1;
        qsizetype end = lf < 0 ? bytes.size() : lf;
        if (end > at && bytes.at(end - 1) == '\r')
            --end;
        lines.append(Line{at, end, next});
        at = next;
    }
    return lines;
}

// Where the block lies in old: [begin, end), or begin < 0 when there is none.
std::pair<qsizetype, qsizetype> findBlock(const QByteArray &old)
{
    const QByteArray start = encoded(kBlockStart);
    const QByteArray finish = encoded(kBlockEnd);
    const QList<Line> lines = splitLines(old);
    qsizetype begin = -1;
    for (const Line &line : lines) {
        const QByteArrayView text(old.constData() + line.begin, line.end - line.begin);
        // The header is matched by its first words because the source, time and count after them
        // vary. A closing line that stands before any header is passed over.
        if (begin < 0) {
            if (text.startsWith(start))
                begin = line.begin;
        } else if (text == finish) {
            return {begin, line.next};
        }
    }
    // Reached with a header but no closing line, when the block runs to the end of the file, or
    // with no header, when begin is still -1 and the second value means nothing.
    return {begin, old.size()};
}

} // namespace

QString fitForFile(const QString &text, bool *replaced)
{
    QString out;
    out.reserve(text.size());
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair of surrogates is one character and gets one replacement.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += kReplacement;
            any = true;
            ++i;
            continue;
        }
        // Line breaks and tabs fall below 0x20 and are replaced too: a line feed inside a name
        // would otherwise split its entry into two lines.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || cp1251::encodeUnit(c.unicode()) < 0) {
            out += kReplacement;
            any = true;
            continue;
        }
        out += c;
    }
    if (replaced)
        *replaced = any;
    return out;
}

Block formatBlock(const DiscListing &listing, const QString &source, const QDateTime &readAt)
{
    Block block;
    // Counts a name once however many of its characters were replaced.
    auto fit = [&block](const QString &name) {
        bool replaced = false;
        QString text = fitForFile(name, &replaced);
        if (replaced)
            ++block.replacedNames;
        return text;
    };

    // The body is built before the header, because the header quotes replacedNames and that number
    // is final only after the last fit call.
    QStringList body;
    body.reserve(listing.entries.size() + 8);
    if (!listing.label.isEmpty())
        body << QStringLiteral("Метка: ") + fit(listing.label);
    if (!listing.fileSystem.isEmpty())
        body << QStringLiteral("Файловая система: ") + fitForFile(listing.fileSystem);
    // A size of 0 is written; only a negative one leaves the line out.
    if (listing.volumeSize >= 0)
        body << QStringLiteral("Объём: ") + bytesText(listing.volumeSize);
    if (!listing.created.isEmpty())
        body << QStringLiteral("Создан: ") + listing.created;
    body << QStringLiteral("Папок: %1, файлов: %2, размер файлов: %3")
                .arg(listing.folders).arg(listing.files).arg(bytesText(listing.fileBytes));
    for (const DiscEntry &e : listing.entries) {
        if (e.folder)
            body << fit(e.path) + u'/';
        else
            body << fit(e.path) + QStringLiteral("  ") + QString::number(e.size);
    }

    block.lines.reserve(body.size() + 2);
    block.lines << kBlockStart + fitForFile(source) + QStringLiteral("; прочитано ")
                       + readAt.toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                       + QStringLiteral("; имён с заменой символов: %1 ===").arg(block.replacedNames);
    block.lines += body;
    block.lines << kBlockEnd;
    return block;
}

QByteArray withoutBlock(const QByteArray &old)
{
    const auto [begin, end] = findBlock(old);
    if (begin < 0)
        return old;
    return old.left(begin) + old.mid(end);
}

QByteArray replaceBlock(const QByteArray &old, const QStringList &blockLines)
{
    QByteArray block;
    for (const QString &line : blockLines) {
        // Running fitForFile again leaves lines from formatBlock unchanged, and keeps a line break
        // in any other caller's line from splitting the block.
        cp1251::appendEncoded(block, fitForFile(line));
        block += "\r\n";
    }
    // An existing block is replaced where it stands, so text the user added below its closing line
    // stays below it.
    const auto [begin, end] = findBlock(old);
    if (begin >= 0)
        return old.left(begin) + block + old.mid(end);
    QByteArray out = old;
    // Makes one empty line before the block: "abc" gains two breaks, "abc\r\n" gains one, and
    // "abc\r\n\r\n" gains none. An empty file starts with the block itself.
    if (!out.isEmpty()) {
        if (!out.endsWith('\n'))
            out += "\r\n";
        if (!out.endsWith("\n\r\n") && !out.endsWith("\n\n"))
            out += "\r\n";
    }
    return out + block;
}

WriteOutcome writeBlock(const Catalogue &catalogue, const QString &disk, const QStringList &blockLines)
{
    WriteOutcome outcome;
    const QString file = catalogue.informationPath(disk);
    const QString shown = kDisksFolder + u'/' + QFileInfo(file).fileName();
    const textfile::FileRead read = textfile::readFile(file);
    if (read.failed()) {
        outcome.message = QStringLiteral("Файл «%1» не читается (%2), поэтому он не изменён.").arg(shown, read.reason);
        return outcome;
    }
    // A read that neither failed nor brought bytes counts as an empty file, so the block becomes
    // its whole content.
    const QByteArray bytes = replaceBlock(read.isRead() ? read.bytes : QByteArray(), blockLines);
    // Checked on the finished bytes, the user's text included, before anything is written.
    if (bytes.size() > textfile::kMaxFileSize) {
        outcome.message = QStringLiteral("Список слишком велик для файла «%1» (%2 байт), файл не изменён.")
                              .arg(shown).arg(bytes.size());
        return outcome;
    }
    const Status written = textfile::writeBytesAtomic(file, bytes);
    if (!written) {
        outcome.message = written.message();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace discreader

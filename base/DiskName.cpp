/*
 * Judges whether a text may serve as a disk name, finds a name in the list and builds the names of
 * a disk's files. check chains the tests, and its length test measures the stem that fileStem
 * gives, not the name as typed. fileStem and nativeFileName shift the same characters by the same
 * amount; changed apart, the two would name different files for one disk.
 */
#include "base/DiskName.h"

#include "stringlib/Cp1251.h"
#include "stringlib/ShortString.h"

namespace diskname {
namespace {

constexpr qsizetype kFileNameMax = 255;

// The character at i, both halves when it is a surrogate pair.
QString characterAt(const QString &text, qsizetype i)
{
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
                      && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

} // namespace

qsizetype firstRefused(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        // NUL too: no file name can hold it, so the record would go by another name.
        if (kRefused.contains(name.at(i)) || name.at(i).isNull())
            return i;
    }
    return -1;
}

bool fitsFileSystem(const QString &name)
{
    // Counted in UTF-8 bytes, not characters: 125 Cyrillic letters make 250 + 4 = 254 bytes and
    // fit, 126 make 256 and do not.
    return QString(fileStem(name) + QStringLiteral(".dat")).toUtf8().size() <= kFileNameMax;
}

namespace {

constexpr char16_t kStemShift = 0xF000;

bool impossibleInFileName(QChar c)
{
    return c == u'/' || c == u'\\' || c == QChar(0);
}

} // namespace

QString fileStem(const QString &name)
{
    qsizetype i = 0;
    while (i < name.size() && !impossibleInFileName(name.at(i)))
        ++i;
    if (i == name.size())
        return name;
    QString stem = name;
    for (; i < stem.size(); ++i) {
        // '/' (0x2F) becomes U+F02F and NUL becomes U+F000, so names that differ only in which of
        // these characters they hold still get different stems.
        if (impossibleInFileName(stem.at(i)))
            stem[i] = QChar(char16_t(kStemShift + stem.at(i).unicode()));
    }
    return stem;
}

qsizetype nativeFileName(const QString &name, const char *extension, char *out, qsizetype capacity)
{
    qsizetype n = 0;
    for (QChar qc : name) {
        char16_t c = qc.unicode();
        if (impossibleInFileName(qc))
            c = char16_t(kStemShift + c);
        // Room for the longest sequence, three bytes, and the end mark is required before the
        // character's length is known: with capacity 8 and n at 5 even a one-byte character gives
        // -1. A surrogate is refused even in a proper pair, as the branches below build no
        // four-byte sequence.
        if (QChar::isSurrogate(c) || n + 3 >= capacity)
            return -1;
        if (c < 0x80) {
            out[n++] = char(c);
        } else if (c < 0x800) {
            out[n++] = char(0xC0 | (c >> 6));
            out[n++] = char(0x80 | (c & 0x3F));
        } else {
            out[n++] = char(0xE0 | (c >> 12));
            out[n++] = char(0x80 | ((c >> 6) & 0x3F));
            out[n++] = char(0x80 | (c & 0x3F));
        }
    }
    for (const char *e = extension; *e; ++e) {
        if (n + 1 >= capacity)
            return -1;
        out[n++] = *e;
    }
    out[n] = '\0';
    return n;
}

qsizetype indexIn(const QStringList &list, const QString &name)
{
    const qsizetype exact = list.indexOf(name);
    if (exact >= 0)
        return exact;
    const QString key = lexfold::upCase(name);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        if (entry.size() == key.size() && lexfold::upCase(entry) == key)
            return i;
    }
    return -1;
}

Problem check(const QString &name, const QStringList &list, qsizetype except)
{
    if (name.isEmpty())
        return Problem::Empty;
    if (firstRefused(name) >= 0)
        return Problem::RefusedCharacter;
    if (!cp1251::canEncode(name))
        return Problem::NotEncodable;
    if (!fitsFileSystem(name))
        return Problem::TooLong;
    const QString key = lexfold::upCase(name);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        // Skipping except lets "abc" be renamed to "ABC". indexIn would not do here: it could stop
        // at the excepted entry and miss a second match after it.
        if (i != except && entry.size() == key.size() && lexfold::upCase(entry) == key)
            return Problem::Taken;
    }
    return Problem::None;
}

QString tooLongMessage(const QString &name)
{
    return QStringLiteral("Имя диска «%1» слишком длинное: имя файла его записи не может быть "
                          "длиннее %2 байт. Сократите имя.")
        .arg(name)
        .arg(kFileNameMax);
}

QString notEncodableMessage(const QString &text)
{
    const qsizetype at = cp1251::firstUnencodable(text);
    if (at < 0)
        return QStringLiteral("Текст «%1» нельзя сохранить в файлах каталога "
                              "(кодировка Windows-1251).")
            .arg(text);
    // Both values go in with one call, so a "%2" inside text stays as typed instead of being
    // replaced.
    return QStringLiteral("Текст «%1» содержит знак «%2», который нельзя сохранить в файлах "
                          "каталога (кодировка Windows-1251).")
        .arg(text, characterAt(text, at));
}

} // namespace diskname

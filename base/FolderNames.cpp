#include "base/FolderNames.h"

#include "base/ReadPool.h"
#include "stringlib/Cp1251.h"
#include "stringlib/ShortString.h"

#include <QFile>
#include <QHashFunctions>

#include <cstring>

namespace {

constexpr char kInCodePage = '\x01';
constexpr char kAsOnDisk = '\x02';

// Appends the code page 1251 bytes of a UTF-8 name when it is plain UTF-8 (shortest forms, no
// surrogates) and every character has a byte there: decoded back, the bytes give the same
// name. False, with out as it was, otherwise.
bool appendInCodePage(QByteArray &out, const char *native, size_t length)
{
    const qsizetype before = out.size();
    const auto *p = reinterpret_cast<const unsigned char *>(native);
    const auto *end = p + length;
    while (p < end) {
        char32_t unit;
        if (p[0] < 0x80) {
            unit = p[0];
            p += 1;
        } else if ((p[0] & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            unit = char32_t((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
            if (unit < 0x80)
                unit = 0xFFFFFFFF;
        } else if ((p[0] & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            unit = char32_t((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
            if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
                unit = 0xFFFFFFFF;
        } else {
            unit = 0xFFFFFFFF;
        }
        const int byte = unit <= 0xFFFF ? cp1251::encodeUnit(char16_t(unit)) : -1;
        if (byte <= 0) { // no byte for it (a NUL cannot be in a name)
            out.truncate(before);
            return false;
        }
        out.append(char(byte));
    }
    return true;
}

// The form an entry is kept in: its mark and its bytes, without the end mark.
QByteArray storedForm(const char *native)
{
    const size_t length = std::strlen(native);
    QByteArray form;
    form.reserve(qsizetype(length) + 1);
    form.append(kInCodePage);
    if (!appendInCodePage(form, native, length)) {
        form.truncate(0);
        form.append(kAsOnDisk);
        form.append(native, qsizetype(length));
    }
    return form;
}

quint32 hashOfFolded(const QString &folded)
{
    return quint32(qHash(folded, size_t(0)));
}

// At most three quarters full, so that a missing name is told after a few slots.
size_t slotsFor(qsizetype count)
{
    size_t size = 16;
    while (3 * size < 4 * size_t(count) + 4)
        size *= 2;
    return size;
}

} // namespace

bool FolderNames::append(const char *native)
{
    // Written in place: a listing appends a million names, each without a copy of its own.
    const size_t length = std::strlen(native);
    if (m_names.size() + qsizetype(length) + 2 > kMostBytes) {
        m_names = QByteArray();
        return false;
    }
    const qsizetype start = m_names.size();
    m_names.append(kInCodePage);
    if (!appendInCodePage(m_names, native, length)) {
        m_names.truncate(start);
        m_names.append(kAsOnDisk);
        m_names.append(native, qsizetype(length));
    }
    m_names.append('\0'); // the end mark
    ++m_appended;
    return true;
}

void FolderNames::index()
{
    std::vector<quint32> starts;
    starts.reserve(size_t(m_appended));
    for (qsizetype at = 0; at < m_names.size(); at += qstrlen(m_names.constData() + at) + 1)
        starts.push_back(quint32(at + 1));
    // Decoding and folding the names is most of the work: it is shared out over the threads
    // (inside a pass, it runs on the calling thread), and the slots are filled in listing
    // order afterwards.
    std::vector<quint32> hashes(starts.size());
    readpool::forEachChunk(qsizetype(starts.size()), readpool::chunkSizeFor(qsizetype(starts.size())),
                           [&](qsizetype, qsizetype begin, qsizetype end) {
                               for (qsizetype i = begin; i < end; ++i)
                                   hashes[size_t(i)] = placeOf(nameAt(starts[size_t(i)]));
                           });
    m_slots.assign(slotsFor(qsizetype(starts.size())), kEmpty);
    m_used = m_removed = 0;
    m_appended = 0;
    for (size_t i = 0; i < starts.size(); ++i)
        place(starts[i], hashes[i]);
}

QString FolderNames::nameAt(quint32 start) const
{
    const char *entry = m_names.constData() + start - 1;
    const char *bytes = entry + 1;
    if (entry[0] == kInCodePage)
        return cp1251::decode(bytes, qsizetype(std::strlen(bytes)));
    return QFile::decodeName(bytes);
}

quint32 FolderNames::placeOf(const QString &name) const
{
    return hashOfFolded(lexfold::upCase(name));
}

QString FolderNames::find(const QString &folded) const
{
    QString found;
    if (m_slots.empty())
        return found;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOfFolded(folded) & mask;; i = (i + 1) & mask) {
        const quint32 start = m_slots[i];
        if (start == kEmpty)
            return found;
        if (start == kRemoved)
            continue;
        const char *entry = m_names.constData() + start - 1;
        // A name kept in the code page has one character a byte: most are told apart by length.
        if (entry[0] == kInCodePage && qstrlen(entry + 1) != uint(folded.size()))
            continue;
        const QString name = nameAt(start);
        if (name.size() == folded.size() && lexfold::upCase(name) == folded && (found.isEmpty() || name < found))
            found = name;
    }
}

qsizetype FolderNames::slotOf(const QByteArray &stored, quint32 hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 start = m_slots[i];
        if (start == kEmpty)
            return -1;
        if (start != kRemoved && std::strcmp(m_names.constData() + start - 1, stored.constData()) == 0)
            return qsizetype(i);
    }
}

void FolderNames::place(quint32 start, quint32 hash)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == kEmpty || m_slots[i] == kRemoved) {
            if (m_slots[i] == kRemoved)
                --m_removed;
            m_slots[i] = start;
            ++m_used;
            return;
        }
    }
}

bool FolderNames::add(const char *native)
{
    const QByteArray form = storedForm(native);
    const quint32 hash = placeOf(QFile::decodeName(native));
    if (slotOf(form, hash) >= 0)
        return true;
    if (m_names.size() + form.size() + 1 > kMostBytes || 4 * size_t(m_used + m_removed + 1) > 3 * m_slots.size())
        rehash(m_used + 1);
    if (m_names.size() + form.size() + 1 > kMostBytes)
        return false;
    const quint32 start = quint32(m_names.size() + 1);
    m_names.append(form.constData(), form.size() + 1);
    place(start, hash);
    return true;
}

void FolderNames::remove(const char *native)
{
    const QByteArray form = storedForm(native);
    const quint32 hash = placeOf(QFile::decodeName(native));
    // A listing taken while the folder changed may hold a name twice: every copy goes.
    for (qsizetype slot = slotOf(form, hash); slot >= 0; slot = slotOf(form, hash)) {
        m_slots[size_t(slot)] = kRemoved;
        --m_used;
        ++m_removed;
    }
}

void FolderNames::rehash(qsizetype count)
{
    // Under the resolver's lock: on this thread alone, not on the pool's.
    const std::vector<quint32> old = std::move(m_slots);
    const QByteArray oldNames = std::move(m_names);
    m_names = QByteArray();
    m_slots.assign(slotsFor(count), kEmpty);
    m_used = m_removed = 0;
    for (const quint32 start : old) {
        if (start == kEmpty || start == kRemoved)
            continue;
        const char *entry = oldNames.constData() + start - 1;
        const quint32 at = quint32(m_names.size() + 1);
        m_names.append(entry, qsizetype(qstrlen(entry)) + 1);
        place(at, placeOf(nameAt(at)));
    }
}

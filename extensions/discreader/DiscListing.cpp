/*
 * Lists the names and sizes found in a disc image or a folder into one flat listing. An image is
 * first read by a forked child whose result is thrown away, and read again here once that child
 * has ended normally or none could be made; UDF is tried before ISO 9660. Three walkers recurse
 * through folders, count and poll for cancelling through a shared Progress, and append to the
 * caller's listing. The first failure is kept in the walker and ends the walk by passing false up.
 * Sorting and totals come last, after a whole read.
 */
#include "extensions/discreader/DiscListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <memory>
#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cdio/bytesex.h>
#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cdio/udf.h>

#include <cstddef>

namespace discreader {

namespace {

// Component by component, "/" before any other character, so a folder comes right before its
// contents; letters compared by their case folding, then as they are, never by the locale.
bool pathLess(const QString &a, const QString &b)
{
    // Plain character order would put "a b" before "a/z", as a space sorts below "/"; the slash
    // tests put "a/z" first and so keep a folder's contents next to it.
    const qsizetype n = std::min(a.size(), b.size());
    int tie = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a.at(i), y = b.at(i);
        if (x == y)
            continue;
        if (x == u'/')
            return true;
        if (y == u'/')
            return false;
        const char16_t fx = x.toCaseFolded().unicode(), fy = y.toCaseFolded().unicode();
        if (fx != fy)
            return fx < fy;
        // Keeps the first difference in letter case as a last resort. "README" and "Readme" fold
        // alike; at index 1 "E" is below "e", so "README" comes first.
        if (tie == 0)
            tie = x.unicode() < y.unicode() ? -1 : 1;
    }
    // Length goes before the letter-case tie, so "A" and "a/b" keep folder before contents. Equal
    // paths give false both ways, as std::sort requires.
    if (a.size() != b.size())
        return a.size() < b.size();
    return tie < 0;
}

// Counts names over a whole read and passes on the caller's wish to stop. The control may be null,
// for a read that nobody watches; then step() just counts.
class Progress {
public:
    explicit Progress(ReadControl *control) : m_control(control) {}
    // False when the caller asked to stop.
    bool step()
    {
        ++m_count;
        if (!m_control)
            return true;
        // True at 256, 512 and so on, which keeps the callback rare. Cancelling is still polled at
        // every step.
        if ((m_count & 255) == 0 && m_control->onProgress)
            m_control->onProgress(m_count);
        return !m_control->cancelled();
    }
    qint64 count() const { return m_count; }
    bool cancelled() const { return m_control && m_control->cancelled(); }

private:
    ReadControl *m_control;
    qint64 m_count = 0;
};

ReadResult failed(ReadFailure failure, const QString &detail)
{
    ReadResult r;
    r.failure = failure;
    r.detail = detail;
    return r;
}

ReadResult cancelled()
{
    return failed(ReadFailure::Cancelled, QStringLiteral("Чтение прервано"));
}

ReadResult tooMany()
{
    return failed(ReadFailure::Damaged,
                  QStringLiteral("на диске больше %1 имён: образ повреждён").arg(kMaxEntries));
}

QString fromDisc(const char *name)
{
    // Bytes that are not valid UTF-8 become replacement characters, so a bad name is still listed
    // instead of failing the read.
    return QString::fromUtf8(name);
}

QString joinPath(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? name : parent + u'/' + name;
}

QString trimmedLabel(const char *text)
{
    return text ? fromDisc(text).trimmed() : QString();
}

QString formatTm(const struct tm &t)
{
    // A date that was not filled in gives an empty text. Otherwise tm counts years from 1900 and
    // months from 0: year 99, month 11, day 31 becomes "1999-12-31".
    if (t.tm_year <= 0 && t.tm_mon == 0 && t.tm_mday <= 0)
        return QString();
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(t.tm_year + 1900, 4, 10, QLatin1Char('0'))
        .arg(t.tm_mon + 1, 2, 10, QLatin1Char('0'))
        .arg(t.tm_mday, 2, 10, QLatin1Char('0'))
        .arg(t.tm_hour, 2, 10, QLatin1Char('0'))
        .arg(t.tm_min, 2, 10, QLatin1Char('0'));
}

// libcdio reports damaged structures on stderr; the reader reports them itself.
void quietLog(cdio_log_level_t, const char *) {}

// A failed stat and a device both give -1, which callers take as "size unknown" and skip their
// checks for a cut-off image.
qint64 imageFileSize(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    return -1; // a device: its size says nothing about the disc in it
}

// ---- ISO 9660 ----

struct IsoCloser {
    void operator()(iso9660_t *p) const { if (p) iso9660_close(p); }
};
using IsoHandle = std::unique_ptr<iso9660_t, IsoCloser>;

constexpr qint64 kIsoBlock = 2048;

quint32 le32(const unsigned char *p)
{
    // Each byte is widened before it is shifted, as shifting a plain int by 24 could run into its
    // sign bit. Bytes 0, 8, 0, 0 give 2048.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The Rock Ridge names (NM) of a folder's records, in the order of the records, continuation
// areas (CE) followed: the library stops at the end of the record and cuts long names short.
// Empty when the folder cannot be read.
QList<QByteArray> rockRidgeNames(const iso9660_t *iso, lsn_t lsn, qint64 size)
{
    // Holds one item for each record, an empty one where a record has no NM, because the caller
    // matches names to records by position.
    QList<QByteArray> names;
    // The size comes from the disc, so it is limited to 64 MiB before memory is set aside for it.
    if (size <= 0 || size > 64 * 1024 * 1024)
        return names;
    // Rounds up to whole blocks: 2048 bytes take one, 2049 take two.
    const qint64 blocks = (size + kIsoBlock - 1) / kIsoBlock;
    QByteArray extent(blocks * kIsoBlock, '\0');
    if (iso9660_iso_seek_read(iso, extent.data(), lsn, long(blocks)) != long(extent.size()))
        return names;
    const auto *data = reinterpret_cast<const unsigned char *>(extent.constData());

    // Walks one system use area and then its continuations. An entry is two signature letters, a
    // length that counts the whole entry, a version and its data.
    auto readSusp = [iso](const unsigned char *area, qsizetype length, QByteArray &name) {
        int continuations = 0;
        QByteArray buffer;
        for (;;) {
            lsn_t nextBlock = 0;
            quint32 nextOffset = 0, nextLength = 0;
            qsizetype at = 0;
            while (at + 4 <= length) {
                const int len = area[at + 2];
                if (len < 4 || at + len > length)
                    break;
                const char a = char(area[at]), b = char(area[at + 1]);
                // The two masked flags mark an NM that stands for "." or ".." and carries no text.
                // The name starts after 5 bytes, and several NM entries append to one name, which
                // is how a long one is stored.
                if (a == 'N' && b == 'M' && len >= 5 && (area[at + 4] & 0x06) == 0)
                    name.append(reinterpret_cast<const char *>(area + at + 5), len - 5);
                else if (a == 'C' && b == 'E' && len >= 28) {
                    // These fields are stored in both byte orders, the little-endian half first,
                    // hence the steps of 8. The jump is only noted here, so the entries after CE
                    // in the same area are still read.
                    nextBlock = lsn_t(le32(area + at + 4));
                    nextOffset = le32(area + at + 12);
                    nextLength = le32(area + at + 20);
                } else if (a == 'S' && b == 'T')
                    break;
                at += len;
            }
            // At most 16 continuations are followed, so a chain that points back at itself ends.
            // The sum is made in 64 bits and held to 8192, so a huge offset cannot wrap round to a
            // small one.
            if (nextLength == 0 || ++continuations > 16 || nextOffset + qint64(nextLength) > 4 * kIsoBlock)
                return;
            // The offset counts as well as the length: 100 bytes from offset 2000 reach to 2100
            // and need two blocks.
            const qint64 need = (nextOffset + nextLength + kIsoBlock - 1) / kIsoBlock;
            // The area may still point into this buffer from the previous round, but nothing reads
            // it again before it is set anew below.
            buffer.resize(need * kIsoBlock);
            if (iso9660_iso_seek_read(iso, buffer.data(), nextBlock, long(need)) != long(buffer.size()))
                return;
            area = reinterpret_cast<const unsigned char *>(buffer.constData()) + nextOffset;
            length = nextLength;
        }
    };

    // A record does not cross a sector boundary, so each sector is walked on its own and a zero
    // length moves on to the next.
    for (qint64 sector = 0; sector < blocks; ++sector) {
        qsizetype at = sector * kIsoBlock;
        const qsizetype end = at + kIsoBlock;
        while (at < end) {
            const int len = data[at];
            if (len == 0 || at + len > end)
                break; // the rest of the sector is padding
            // Relies on folderIsSound having passed this folder, as listFolder arranges: records
            // are then at least 34 bytes and hold their whole name.
            const int nameLength = data[at + 32];
            qsizetype system = at + 33 + nameLength;
            // An even name length of 12 gives 33 + 12 + 1 = 46, an odd one of 11 gives 44, so the
            // system use area starts at an even offset.
            if (nameLength % 2 == 0)
                ++system; // the padding byte after an even-length name
            QByteArray name;
            if (system < at + len)
                readSusp(data + system, at + len - system, name);
            names.append(name);
            at += len;
        }
    }
    return names;
}

// Whether a folder's records are safe to hand to the library, which trusts the lengths it
// finds: every record inside its sector and at least as long as its name, every system use
// entry inside its record, the folder inside the volume. A crafted or damaged image fails here
// instead of making the library read past its buffers. rockRidge, when given, says whether
// the records carry Rock Ridge entries.
bool folderIsSound(const iso9660_t *iso, lsn_t lsn, qint64 size, qint64 volumeBlocks, bool *rockRidge = nullptr)
{
    if (size <= 0 || size > 64 * 1024 * 1024)
        return false;
    const qint64 blocks = (size + kIsoBlock - 1) / kIsoBlock;
    // Sectors 0 to 16 hold the system area and the first volume descriptor, so no folder can start
    // there. A volume size of 0 means unknown and switches the upper limit off.
    if (lsn <= 16 || (volumeBlocks > 0 && qint64(lsn) + blocks > volumeBlocks))
        return false;
    QByteArray extent(blocks * kIsoBlock, '\0');
    if (iso9660_iso_seek_read(iso, extent.data(), lsn, long(blocks)) != long(extent.size()))
        return false;
    const auto *data = reinterpret_cast<const unsigned char *>(extent.constData());
    qint64 records = 0;
    for (qint64 sector = 0; sector < blocks; ++sector) {
        qsizetype at = sector * kIsoBlock;
        const qsizetype end = at + kIsoBlock;
        while (at < end) {
            const int len = data[at];
            if (len == 0)
                break;
            // 34 is the 33 fixed bytes and a name of at least one byte.
            if (len < 34 || at + len > end)
                return false;
            const int nameLength = data[at + 32];
            if (nameLength == 0 || 33 + nameLength > len)
                return false;
            qsizetype entry = at + 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
            const qsizetype stop = at + len;
            // Fewer than 4 bytes cannot hold an entry's header, so what is left of the record
            // counts as padding.
            while (entry + 4 <= stop) {
                const int entryLength = data[entry + 2];
                if (entryLength == 0)
                    break;
                if (entryLength < 4 || entry + entryLength > stop)
                    return false;
                const char a = char(data[entry]), b = char(data[entry + 1]);
                // The flag is raised here and not lowered, so the caller has to start it at false.
                if (rockRidge && ((a == 'R' && b == 'R') || (a == 'P' && b == 'X') || (a == 'N' && b == 'M')))
                    *rockRidge = true;
                entry += entryLength;
            }
            ++records;
            at += len;
        }
    }
    return records >= 2; // "." and ".." at least
}

// The root record of the Joliet tree (a supplementary descriptor with a UCS-2 escape).
bool jolietRoot(const iso9660_t *iso, lsn_t *lsn, qint64 *size)
{
    QByteArray sector(kIsoBlock, '\0');
    // Sector 16 holds the primary descriptor, so the search starts at 17. It ends at the
    // terminator (type 255), at a sector without the "CD001" mark, or after 64 sectors.
    for (lsn_t at = 17; at < 17 + 64; ++at) {
        if (iso9660_iso_seek_read(iso, sector.data(), at, 1) != long(kIsoBlock))
            return false;
        const auto *d = reinterpret_cast<const unsigned char *>(sector.constData());
        if (d[0] == 255 || std::memcmp(d + 1, "CD001", 5) != 0)
            return false;
        // Type 2 is a supplementary descriptor, and the three escapes at byte 88 are the Joliet
        // levels. The root folder's record starts at byte 156, with its extent 2 bytes in and its
        // size 10 bytes in. On false the outputs are left as they were.
        if (d[0] == 2 && d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E')) {
            *lsn = lsn_t(le32(d + 156 + 2));
            *size = le32(d + 156 + 10);
            return true;
        }
    }
    return false;
}

// Walks one ISO tree through the library while reading the raw records itself to check them.
// setRoot must come before walk: the starting sector 0 would be refused as a damaged root.
class IsoWalker {
public:
    IsoWalker(iso9660_t *iso, uint8_t jolietLevel, bool rockRidge, qint64 volumeBlocks, Progress &progress,
              DiscListing &listing)
        : m_iso(iso), m_rockRidge(rockRidge), m_joliet(jolietLevel), m_volumeBlocks(volumeBlocks),
          m_progress(progress), m_listing(listing) {}

    void setRoot(lsn_t lsn, qint64 size)
    {
        m_rootLsn = lsn;
        m_rootSize = size;
    }

    ReadResult walk()
    {
        if (!listFolder(QByteArrayLiteral("/"), QString(), m_rootLsn, m_rootSize, 0))
            return m_result;
        return ReadResult{};
    }

private:
    // Returns false so that a failure can be stored and passed on in one expression; walk() later
    // hands out the stored result.
    bool stop(ReadResult r)
    {
        m_result = std::move(r);
        return false;
    }

    QString nameOf(const iso9660_stat_t *st) const
    {
        // Joliet and Rock Ridge names are taken as the library gives them. A plain ISO name is
        // translated, "README.TXT;1" becoming "readme.txt"; the result is no longer than the
        // source, so its length and a terminator are room enough.
        if (m_joliet || st->rr.b3_rock == yep)
            return fromDisc(st->filename);
        QByteArray translated(qsizetype(std::strlen(st->filename)) + 1, '\0');
        iso9660_name_translate(st->filename, translated.data());
        return fromDisc(translated.constData());
    }

    bool listFolder(const QByteArray &isoPath, const QString &shown, lsn_t lsn, qint64 size, int depth)
    {
        if (depth > kMaxDepth)
            return stop(failed(ReadFailure::Damaged, QStringLiteral("папки вложены глубже %1 уровней").arg(kMaxDepth)));
        // Must come before the library's readdir, which trusts the lengths it meets in this same
        // folder.
        if (!folderIsSound(m_iso, lsn, size, m_volumeBlocks))
            return stop(failed(ReadFailure::Damaged, QStringLiteral("повреждена папка «/%1»").arg(shown)));
        CdioList_t *list = iso9660_ifs_readdir(m_iso, isoPath.constData());
        if (!list)
            return stop(failed(ReadFailure::Damaged,
                               QStringLiteral("не читается папка «/%1»").arg(shown)));
        // Subfolders are collected and walked after the library's list is freed, so lists do not
        // pile up with depth. The order of entries does not matter here, since the listing is
        // sorted at the end.
        struct Sub { QByteArray isoPath; QString shown; lsn_t lsn; qint64 size; };
        QList<Sub> subs;
        bool ok = true;
        // The whole names, when the records line up with the library's list one for one.
        QList<QByteArray> whole;
        if (!m_joliet && m_rockRidge) {
            whole = rockRidgeNames(m_iso, lsn, size);
            // One record more or less would shift each later name to the wrong file, so on a
            // mismatch the whole list is dropped and the library's names are kept.
            if (whole.size() != qsizetype(_cdio_list_length(list)))
                whole.clear();
        }
        qsizetype index = -1;
        for (CdioListNode_t *node = _cdio_list_begin(list); node; node = _cdio_list_node_next(node)) {
            // Counted before the skips below, because "." and ".." have their places in the list
            // of whole names too.
            ++index;
            auto *st = static_cast<iso9660_stat_t *>(_cdio_list_node_data(node));
            if (!st)
                continue;
            const char *raw = st->filename;
            if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
                continue;
            if (!m_progress.step()) {
                ok = stop(cancelled());
                break;
            }
            if (m_listing.entries.size() >= kMaxEntries) {
                ok = stop(tooMany());
                break;
            }
            QString name = nameOf(st);
            // The whole name replaces the library's when it is longer and starts with it, that is,
            // when the library's is the same name cut short. A name of another record fails this
            // test.
            if (index < whole.size() && whole.at(index).size() > qsizetype(std::strlen(raw))
                && whole.at(index).startsWith(QByteArray(raw)))
                name = fromDisc(whole.at(index).constData());
            const QString path = joinPath(shown, name);
            if (st->type == iso9660_stat_s::_STAT_DIR) {
                // A folder already seen is a loop in a crafted image.
                if (m_visited.contains(st->lsn)) {
                    ok = stop(failed(ReadFailure::Damaged, QStringLiteral("папка «/%1» ссылается на себя").arg(path)));
                    break;
                }
                // Keyed by start sector, since a loop shows a new path each time round but the
                // same sector.
                m_visited.insert(st->lsn);
                m_listing.entries.append(DiscEntry{path, 0, true});
                // The path for the library is built from its own raw name, cut or not, because
                // that is what it will look up. The path shown carries the whole name.
                subs.append(Sub{isoPath + QByteArray(raw) + '/', path, st->lsn, qint64(st->size)});
            } else {
                m_listing.entries.append(DiscEntry{path, qint64(st->size), false});
            }
        }
        // The loop leaves by break and not by return so that each way out passes this call.
        iso9660_filelist_free(list);
        if (!ok)
            return false;
        for (const Sub &s : subs)
            if (!listFolder(s.isoPath, s.shown, s.lsn, s.size, depth + 1))
                return false;
        return true;
    }

    iso9660_t *m_iso;
    lsn_t m_rootLsn = 0;
    qint64 m_rootSize = 0;
    bool m_rockRidge;
    uint8_t m_joliet;
    qint64 m_volumeBlocks;
    Progress &m_progress;
    DiscListing &m_listing;
    QSet<lsn_t> m_visited;
    ReadResult m_result;
};

// An empty optional means "not ISO 9660", and the caller goes on to its next answer. A failed
// result means the image is ISO but cannot be read, and ends the matter.
std::optional<ReadResult> readIso(const QString &imagePath, Progress &progress)
{
    const QByteArray native = QFile::encodeName(imagePath);
    IsoHandle any(iso9660_open_ext(native.constData(), ISO_EXTENSION_ALL));
    if (!any)
        return std::nullopt;
    iso9660_pvd_t pvd;
    if (!iso9660_ifs_read_pvd(any.get(), &pvd))
        return failed(ReadFailure::Damaged, QStringLiteral("не читается описатель тома"));

    ReadResult result;
    DiscListing &l = result.listing;
    const qint64 blocks = iso9660_get_pvd_space_size(&pvd);
    const qint64 blockSize = iso9660_get_pvd_block_size(&pvd);
    if (blocks > 0 && blockSize > 0)
        l.volumeSize = blocks * blockSize;
    const qint64 fileSize = imageFileSize(imagePath);
    // A file shorter than its volume descriptor claims is cut off; a longer one is accepted. A
    // device reports -1 and is not tested.
    if (fileSize >= 0 && l.volumeSize > 0 && fileSize < l.volumeSize)
        return failed(ReadFailure::Damaged,
                      QStringLiteral("образ обрезан: в файле %1 байт из %2").arg(fileSize).arg(l.volumeSize));
    struct tm created {};
    if (iso9660_get_ltime(&pvd.creation_date, &created))
        l.created = formatTm(created);

    const uint8_t joliet = iso9660_ifs_get_joliet_level(any.get());
    cdio_utf8_t *volume = nullptr;
    if (iso9660_ifs_get_volume_id(any.get(), &volume)) {
        l.label = trimmedLabel(volume);
        // The library allocates this text with malloc and leaves it to the caller to free.
        free(volume);
    }

    // Rock Ridge keeps names whole (255 bytes); Joliet cuts them at 64 characters.
    // The root folders are checked before the library looks into them (it would read past
    // its buffers on a crafted one); the library's own Rock Ridge probe walks folders unchecked.
    const lsn_t primaryRoot = iso9660_get_root_lsn(&pvd);
    const qint64 primaryRootSize = qint64(from_733(pvd.root_directory_record.size));
    bool rootHasRockRidge = false;
    if (!folderIsSound(any.get(), primaryRoot, primaryRootSize, blocks, &rootHasRockRidge))
        return failed(ReadFailure::Damaged, QStringLiteral("повреждена корневая папка"));
    lsn_t jolietRootLsn = 0;
    qint64 jolietRootSize = 0;
    // The Joliet root is looked for when the library reports a Joliet level; without one both
    // values stay 0 and are not used.
    if (joliet && (!jolietRoot(any.get(), &jolietRootLsn, &jolietRootSize)
                   || !folderIsSound(any.get(), jolietRootLsn, jolietRootSize, blocks)))
        return failed(ReadFailure::Damaged, QStringLiteral("повреждена корневая папка Joliet"));
    // A second handle, opened for Rock Ridge alone, makes the library walk the primary tree
    // instead of the Joliet one. If it does not open, the first handle and its Joliet names serve.
    // Both stay open until the function returns.
    IsoHandle primary(rootHasRockRidge ? iso9660_open_ext(native.constData(), ISO_EXTENSION_ROCK_RIDGE) : nullptr);
    const bool rockRidge = bool(primary);
    iso9660_t *tree = rockRidge ? primary.get() : any.get();
    // Has to match the tree chosen above: it selects the root below, and the Joliet root belongs
    // to another tree than the primary handle walks.
    const uint8_t treeJoliet = rockRidge ? 0 : joliet;
    l.fileSystem = QStringLiteral("ISO 9660");
    if (rockRidge && joliet)
        l.fileSystem += QStringLiteral(" (Rock Ridge, Joliet)");
    else if (rockRidge)
        l.fileSystem += QStringLiteral(" (Rock Ridge)");
    else if (joliet)
        l.fileSystem += QStringLiteral(" (Joliet)");

    IsoWalker walker(tree, treeJoliet, rockRidge, blocks, progress, l);
    if (treeJoliet)
        walker.setRoot(jolietRootLsn, jolietRootSize);
    else
        walker.setRoot(primaryRoot, primaryRootSize);
    // The walker fills result.listing through its reference, so what walk() returns matters just
    // on failure.
    ReadResult walked = walker.walk();
    if (!walked.ok())
        return walked;
    return result;
}

// ---- UDF ----

struct UdfCloser {
    void operator()(udf_t *p) const { if (p) udf_close(p); }
};

// Whether the library may go into the entry's file entry: its extended attributes and
// allocation descriptors inside the one block it was read from. A crafted length sends the
// library far past its buffer (and its stack).
bool fileEntryIsSound(const udf_dirent_t *entry)
{
    const quint64 fixed = offsetof(udf_file_entry_t, u);
    // Both lengths are 32-bit values from the disc; added in 64 bits, they cannot wrap round and
    // slip under the block size.
    const quint64 attributes = uint32_from_le(entry->fe.i_extended_attr);
    const quint64 descriptors = uint32_from_le(entry->fe.i_alloc_descs);
    return fixed + attributes + descriptors <= quint64(UDF_BLOCKSIZE);
}

// Walks a UDF tree through handles that are freed by hand. The library frees a handle when it
// reaches the end of its folder, so each early way out has to free the one it holds.
class UdfWalker {
public:
    UdfWalker(Progress &progress, DiscListing &listing) : m_progress(progress), m_listing(listing) {}

    // Lists the folder whose listing handle is dir (the root, or what udf_opendir gave) and
    // frees the handle.
    bool listFolder(udf_dirent_t *dir, const QString &shown, int depth)
    {
        if (depth > kMaxDepth) {
            udf_dirent_free(dir);
            return stop(failed(ReadFailure::Damaged, QStringLiteral("папки вложены глубже %1 уровней").arg(kMaxDepth)));
        }
        // Each call moves dir to the next entry; at the end of the folder it frees dir.
        while (udf_readdir(dir)) {
            const char *raw = udf_get_filename(dir);
            const QString name = raw ? fromDisc(raw) : QString();
            if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
                continue;
            if (!m_progress.step()) {
                udf_dirent_free(dir);
                return stop(cancelled());
            }
            if (m_listing.entries.size() >= kMaxEntries) {
                udf_dirent_free(dir);
                return stop(tooMany());
            }
            const QString path = joinPath(shown, name);
            // The check comes before udf_is_dir and udf_opendir because the latter reads the
            // lengths tested here.
            if (!fileEntryIsSound(dir)) {
                udf_dirent_free(dir);
                return stop(failed(ReadFailure::Damaged, QStringLiteral("повреждена запись «/%1»").arg(path)));
            }
            if (udf_is_dir(dir)) {
                m_listing.entries.append(DiscEntry{path, 0, true});
                udf_dirent_t *sub = udf_opendir(dir);
                // The nested call has already freed sub, whether it failed or not; dir still
                // belongs to this level and is freed here.
                if (sub && !listFolder(sub, path, depth + 1)) {
                    udf_dirent_free(dir);
                    return false;
                }
            } else {
                m_listing.entries.append(DiscEntry{path, qint64(udf_get_file_length(dir)), false});
            }
        }
        return true;
    }

    ReadResult result() const { return m_result; }

private:
    bool stop(ReadResult r)
    {
        m_result = std::move(r);
        return false;
    }

    Progress &m_progress;
    DiscListing &m_listing;
    ReadResult m_result;
};

// A whole UDF volume ends with an anchor descriptor (tag 2) in its last sector or 256 sectors
// before; an image cut short has lost it.
bool hasClosingAnchor(const QString &imagePath, qint64 fileSize)
{
    constexpr qint64 kSector = 2048;
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A partial last sector is dropped by the division. For 1000 sectors, 999 and 743 are tried.
    const qint64 last = fileSize / kSector - 1;
    for (const qint64 sector : {last, last - 256}) {
        // Sector 256 is where the volume's opening anchor lies, so finding one there would say
        // nothing about the end of the image.
        if (sector <= 256 || !file.seek(sector * kSector))
            continue;
        const QByteArray tag = file.read(2);
        // The tag is a 16-bit little-endian number, so 2 is stored as the bytes 2 and 0.
        if (tag.size() == 2 && tag.at(0) == 2 && tag.at(1) == 0)
            return true;
    }
    return false;
}

// Three outcomes: a result, good or failed, settles the image; an empty optional sends the caller
// on to ISO 9660; and with unsupported set as well, the caller can name UDF as the reason should
// ISO fail too.
std::optional<ReadResult> readUdf(const QString &imagePath, Progress &progress, bool *unsupported)
{
    const QByteArray native = QFile::encodeName(imagePath);
    std::unique_ptr<udf_t, UdfCloser> udf(udf_open(native.constData()));
    if (!udf)
        return std::nullopt;
    udf_dirent_t *root = udf_get_root(udf.get(), true, 0);
    if (!root) {
        // A UDF revision this library does not read (2.01 and later), or no UDF tree at all.
        *unsupported = true;
        return std::nullopt;
    }
    if (!fileEntryIsSound(root)) {
        udf_dirent_free(root);
        return failed(ReadFailure::Damaged, QStringLiteral("повреждена корневая папка UDF"));
    }

    ReadResult result;
    DiscListing &l = result.listing;
    l.fileSystem = QStringLiteral("UDF");
    char volume[256] = {};
    // One byte is held back and the array starts zeroed, so the text ends in a zero even when the
    // name fills the buffer.
    if (udf_get_volume_id(udf.get(), volume, sizeof volume - 1) > 0)
        l.label = trimmedLabel(volume);
    if (l.label.isEmpty()) {
        char logical[256] = {};
        if (udf_get_logical_volume_id(udf.get(), logical, sizeof logical - 1) > 0)
            l.label = trimmedLabel(logical);
    }
    // The root folder's modification time stands in for the volume's creation date, and is written
    // out in UTC.
    const time_t modified = udf_get_modification_time(root);
    if (modified > 0) {
        struct tm t {};
        gmtime_r(&modified, &t);
        l.created = formatTm(t);
    }
    const qint64 fileSize = imageFileSize(imagePath);
    // For a device the size is unknown, so the volume size stays unset and the closing anchor is
    // not looked for.
    if (fileSize > 0) {
        l.volumeSize = fileSize;
        if (!hasClosingAnchor(imagePath, fileSize)) {
            udf_dirent_free(root);
            return failed(ReadFailure::Damaged, QStringLiteral("образ обрезан: нет конца тома UDF"));
        }
    }

    UdfWalker walker(progress, l);
    // From this call on the walker owns root and frees it, which is why the failures above free it
    // and this one does not.
    if (!walker.listFolder(root, QString(), 0))
        return walker.result();
    return result;
}

// ---- folders ----

class FolderWalker {
public:
    FolderWalker(dev_t device, Progress &progress, DiscListing &listing)
        : m_device(device), m_progress(progress), m_listing(listing) {}

    bool listFolder(const QByteArray &native, const QString &shown, int depth)
    {
        // Each level is a nested call, so the limit on depth also bounds the stack.
        if (depth > kMaxDepth)
            return stop(failed(ReadFailure::Unreadable, QStringLiteral("папки вложены глубже %1 уровней").arg(kMaxDepth)));
        // O_NOFOLLOW refuses a folder that was swapped for a link after it was listed. Once
        // fdopendir succeeds the descriptor belongs to dir and closedir closes it; it is closed by
        // hand just when fdopendir failed.
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            // Saved before close(), which may overwrite errno.
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            return stop(readError(error, shown));
        }
        struct Sub { QByteArray native; QString shown; };
        QList<Sub> subs;
        bool ok = true;
        for (;;) {
            // readdir returns null both at the end and on an error, and leaves errno alone at the
            // end; clearing it first is what tells the two apart.
            errno = 0;
            const dirent *e = ::readdir(dir);
            if (!e) {
                if (errno != 0)
                    ok = stop(readError(errno, shown));
                break;
            }
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            if (!m_progress.step()) {
                ok = stop(cancelled());
                break;
            }
            if (m_listing.entries.size() >= kMaxEntries) {
                ok = stop(tooMany());
                break;
            }
            struct stat st {};
            // Links are described, not followed, so one that points up the tree cannot make the
            // walk go round. They are listed as files of size 0.
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                ok = stop(readError(errno, joinPath(shown, QFile::decodeName(e->d_name))));
                break;
            }
            const QString path = joinPath(shown, QFile::decodeName(e->d_name));
            // Another file system mounted inside is not on this disc.
            if (S_ISDIR(st.st_mode) && st.st_dev == m_device) {
                m_listing.entries.append(DiscEntry{path, 0, true});
                subs.append(Sub{native + '/' + e->d_name, path});
            } else if (!S_ISDIR(st.st_mode)) {
                m_listing.entries.append(DiscEntry{path, S_ISREG(st.st_mode) ? qint64(st.st_size) : 0, false});
            }
        }
        ::closedir(dir);
        if (!ok)
            return false;
        // The folder is closed by now, so a deep tree does not hold one open descriptor for each
        // level.
        for (const Sub &s : subs)
            if (!listFolder(s.native, s.shown, depth + 1))
                return false;
        return true;
    }

    ReadResult result() const { return m_result; }

private:
    bool stop(ReadResult r)
    {
        m_result = std::move(r);
        return false;
    }

    ReadResult readError(int error, const QString &shown)
    {
        const QString where = QStringLiteral("«/%1»: %2").arg(shown, QString::fromLocal8Bit(std::strerror(error)));
        // These errors mean that the device or its medium went away, EIO included, as against a
        // folder that merely refuses to be read.
        if (error == ENODEV || error == ENXIO || error == ENOMEDIUM || error == ESTALE || error == EIO)
            return failed(ReadFailure::Gone, where);
        return failed(ReadFailure::Unreadable, where);
    }

    dev_t m_device;
    Progress &m_progress;
    DiscListing &m_listing;
    ReadResult m_result;
};

} // namespace

void finishListing(DiscListing &listing)
{
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const DiscEntry &a, const DiscEntry &b) { return pathLess(a.path, b.path); });
    // The totals start again from 0, so calling this twice on one listing does not double them.
    listing.folders = listing.files = listing.fileBytes = 0;
    for (const DiscEntry &e : std::as_const(listing.entries)) {
        if (e.folder) {
            ++listing.folders;
        } else {
            ++listing.files;
            listing.fileBytes += e.size;
        }
    }
}

namespace {

// Runs in the probing child and then again in the caller's process, so it has to manage without a
// control.
ReadResult readImageHere(const QString &imagePath, ReadControl *control)
{
    // The handler is set for the whole process, not for one image.
    cdio_log_set_handler(quietLog);
    const QFileInfo info(imagePath);
    if (!info.exists())
        return failed(ReadFailure::Unreadable, QStringLiteral("нет файла «%1»").arg(imagePath));
    if (info.isDir())
        return failed(ReadFailure::NotAnImage, QStringLiteral("«%1» — папка, а не образ").arg(imagePath));
    {
        // Tells a file that may not be read from one that is no image, which the libraries' failed
        // opens do not show. The block closes it before they open the file themselves.
        QFile probe(imagePath);
        if (!probe.open(QIODevice::ReadOnly))
            return failed(ReadFailure::Unreadable, QStringLiteral("«%1»: %2").arg(imagePath, probe.errorString()));
    }
    // One counter serves both attempts, so the number reported does not fall back when ISO 9660 is
    // tried after UDF.
    Progress progress(control);
    // DVDs carry UDF, often with an ISO 9660 tree beside it: UDF is the one their authors meant.
    bool udfUnsupported = false;
    std::optional<ReadResult> result = readUdf(imagePath, progress, &udfUnsupported);
    // Checked before the ISO attempt, so a stop asked for during the UDF one does not begin a
    // second read.
    if (progress.cancelled())
        return cancelled();
    // A UDF read that failed still holds a result and is reported as it is; ISO is tried when
    // there was no UDF tree to read.
    if (!result)
        result = readIso(imagePath, progress);
    if (!result && udfUnsupported)
        return failed(ReadFailure::NotAnImage,
                      QStringLiteral("«%1»: UDF этой версии (2.01 и новее) без монтирования не читается; "
                                     "смонтируйте диск и укажите папку").arg(info.fileName()));
    if (!result)
        return failed(ReadFailure::NotAnImage,
                      QStringLiteral("«%1» — не образ диска ISO 9660 или UDF").arg(info.fileName()));
    if (result->ok())
        finishListing(result->listing);
    return *result;
}

// The libraries trust the lengths they find on the disc: a crafted image can make them read
// off their stack or go round in circles. A child process walks the image first (with a time
// limit), and only when it came back whole is the image read here.
enum class Probe { Sound, Crashed, Cancelled };

Probe probeInChild(const QString &imagePath, ReadControl *control)
{
    int ends[2];
    // The pipe carries no data, its closing is the signal. O_CLOEXEC keeps a program started
    // meanwhile by another thread from holding the write end open and hiding the child's exit.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return Probe::Sound; // no child to be had: read it here, as before
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return Probe::Sound;
    }
    if (child == 0) {
        ::close(ends[0]);
        // The process's own crash handlers are not this child's business: it just ends.
        for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
            std::signal(sig, SIG_DFL);
        ::alarm(120);
        // The result is dropped, since what counts is getting to the exit below. No control is
        // passed: the callback belongs to the parent, which cancels by killing the child. A read
        // that hangs is ended by the 120-second alarm, whose default action kills the process.
        readImageHere(imagePath, nullptr);
        ::_exit(0);
    }
    ::close(ends[1]);
    // The pipe reports its end when the child is gone; meanwhile the caller may cancel.
    bool killed = false;
    // This works because the parent has closed its own write end; otherwise the pipe would stay
    // open after the child's exit and poll would not report it.
    for (;;) {
        pollfd end{ends[0], POLLIN, 0};
        // Each 100 ms without news returns 0 and leads to the check for cancelling; so does a wait
        // broken by a signal.
        const int n = ::poll(&end, 1, 100);
        if (n > 0 || (n < 0 && errno != EINTR))
            break;
        if (control && control->cancelled()) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
    }
    ::close(ends[0]);
    int status = 0;
    // Collects the child in each case, the killed one included, so that no zombie is left, and
    // starts again when a signal breaks the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Has to come before the status is judged, as a child killed on request would otherwise count
    // as crashed.
    if (killed)
        return Probe::Cancelled;
    // A signal, or a sanitizer's report and its exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Probe::Sound : Probe::Crashed;
}

} // namespace

// A good image is read twice, and progress is reported during the second read. A cancel during the
// first shows within about 100 ms, during the second at the next name.
ReadResult readImage(const QString &imagePath, ReadControl *control)
{
    if (control && control->cancelled())
        return cancelled();
    switch (probeInChild(imagePath, control)) {
    case Probe::Cancelled:
        return cancelled();
    case Probe::Crashed:
        return failed(ReadFailure::Damaged,
                      QStringLiteral("«%1»: его разметка испорчена, чтение прервалось сбоем").arg(QFileInfo(imagePath).fileName()));
    case Probe::Sound:
        break;
    }
    return readImageHere(imagePath, control);
}

ReadResult readFolder(const QString &folder, ReadControl *control)
{
    // Made absolute and cleaned because the walker builds each deeper path by adding "/" and a
    // name to this one.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return failed(ReadFailure::Unreadable,
                      QStringLiteral("«%1»: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(st.st_mode))
        return failed(ReadFailure::Unreadable, QStringLiteral("«%1» — не папка").arg(folder));

    ReadResult result;
    DiscListing &l = result.listing;
    const QStorageInfo storage(QFile::decodeName(native));
    // The volume's label and size describe the folder just when it is the mount point itself: for
    // a disc mounted at "/media/disc" they fit that folder but not "/media/disc/photos", which
    // gets its own name as label.
    const bool isRoot = storage.isValid() && QDir(storage.rootPath()) == QDir(QFile::decodeName(native));
    if (isRoot) {
        l.label = storage.name();
        l.volumeSize = storage.bytesTotal();
    }
    if (l.label.isEmpty())
        l.label = QFileInfo(QFile::decodeName(native)).fileName();
    if (storage.isValid())
        l.fileSystem = QString::fromUtf8(storage.fileSystemType());

    Progress progress(control);
    // The device number from the first stat is the one that subfolders are held to, and the one
    // compared again at the end.
    FolderWalker walker(st.st_dev, progress, l);
    if (!walker.listFolder(native, QString(), 0))
        return walker.result();
    // A drive that went away can leave an empty folder behind, read without an error.
    struct stat after {};
    // An empty mount point left behind belongs to the file system around it, so its device number
    // differs even though stat succeeds.
    if (::stat(native.constData(), &after) != 0 || after.st_dev != st.st_dev)
        return failed(ReadFailure::Gone, QStringLiteral("«%1» больше нет").arg(folder));
    finishListing(l);
    return result;
}

} // namespace discreader

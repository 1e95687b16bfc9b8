#include "base/PathResolver.h"

#include "base/ReadPool.h"
#include "stringlib/ShortString.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool exists(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isDirectory(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Calls f with the native name of every entry of folder but "." and "..".
template <typename F>
void forEachNativeEntry(const QByteArray &folder, F f)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        f(n);
    }
    ::closedir(dir);
}

// The entry of folder equal to name without regard to case; when several are, the smallest,
// so that the choice does not depend on the order of the listing.
QString findInFolder(const QString &folder, const QString &name)
{
    const QString key = lexfold::upCase(name);
    QString found;
    forEachNativeEntry(QFile::encodeName(folder), [&](const char *native) {
        const QString entry = QFile::decodeName(native);
        if (entry.size() == key.size() && lexfold::upCase(entry) == key
            && (found.isEmpty() || entry < found))
            found = entry;
    });
    return found;
}

// The names of a folder listed lately, found by their folded form without listing the folder
// again. With 100,000 disks, a look-up of a missing information file, or of a record whose
// name differs in letter case (a catalogue copied from Windows), would otherwise read the whole
// folder each time. A digest is used only while the folder's identity and time stamps are those
// it had before the listing, and only when they were already old at the listing (so that a
// change made within the time stamps' granularity cannot go unnoticed), or, for a folder
// changed a moment ago, within the read run it was listed in; any other change lists the
// folder again. A few folders are kept, so that a miss in the data folder or a skin folder
// does not cost Disks its digest.
// Open addressing over a power-of-two table: one cache miss per look-up, however large the
// folder. Each slot holds the folded name's hash and where the name on disk starts in one
// buffer of the listing's names.
class NameTable {
public:
    // names: every entry's native name followed by a NUL, count of them.
    void build(QByteArray names, qsizetype count)
    {
        m_names = std::move(names);
        size_t size = 16;
        while (size < 2 * size_t(count))
            size *= 2;
        m_slots.assign(size, Slot{});
        std::vector<qsizetype> starts;
        starts.reserve(size_t(count));
        for (qsizetype at = 0; at < m_names.size(); at += qstrlen(m_names.constData() + at) + 1)
            starts.push_back(at + 1);
        // Decoding and folding the names is most of the work: it is shared out over the
        // threads (inside a pass, it runs on the calling thread), and the table is filled in
        // listing order afterwards.
        std::vector<size_t> hashes(starts.size());
        readpool::forEachChunk(qsizetype(starts.size()), readpool::chunkSizeFor(qsizetype(starts.size())),
                               [&](qsizetype, qsizetype begin, qsizetype end) {
                                   for (qsizetype i = begin; i < end; ++i)
                                       hashes[size_t(i)] = hashOf(lexfold::upCase(nameAt(starts[size_t(i)])));
                               });
        for (size_t i = 0; i < starts.size(); ++i)
            insert(starts[i], hashes[i]);
    }

    // The name on disk whose folded form is folded, or an empty string.
    QString find(const QString &folded) const
    {
        const size_t hash = hashOf(folded);
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot &slot = m_slots[i];
            if (slot.start == 0)
                return QString();
            if (slot.hash == hash) {
                const QString name = nameAt(slot.start);
                if (name.size() == folded.size() && lexfold::upCase(name) == folded)
                    return name;
            }
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        qsizetype start = 0; // one past the name's first byte; 0 marks an empty slot
    };

    static size_t hashOf(const QString &folded) { return qHash(folded, size_t(0)); }
    size_t mask() const { return m_slots.size() - 1; }
    QString nameAt(qsizetype start) const { return QFile::decodeName(m_names.constData() + start - 1); }

    // Of several entries with the same folded form, the smallest is kept, so that the answer
    // does not depend on the order of the listing.
    void insert(qsizetype start, size_t hash)
    {
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            Slot &slot = m_slots[i];
            if (slot.start == 0) {
                slot = Slot{hash, start};
                return;
            }
            if (slot.hash == hash) {
                const QString entry = nameAt(start);
                const QString kept = nameAt(slot.start);
                if (lexfold::upCase(kept) == lexfold::upCase(entry)) {
                    if (entry < kept)
                        slot.start = start;
                    return;
                }
            }
        }
    }

    std::vector<Slot> m_slots;
    QByteArray m_names;
};

struct FolderDigest {
    QByteArray folder;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {}, changed {};
    bool settled = false; // else trusted only within the read run it was listed in
    quint64 run = 0;
    NameTable names;
};

constexpr time_t kSettledSeconds = 2; // coarser than any file system's time stamps
constexpr size_t kDigestsKept = 8;

QMutex g_mutex;
std::vector<FolderDigest> g_digests; // the most recently listed first
int g_runDepth = 0;
quint64 g_runId = 0;
std::atomic<quint64> g_changes{0};

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool olderThan(const struct timespec &t, const struct timespec &limit)
{
    return t.tv_sec < limit.tv_sec || (t.tv_sec == limit.tv_sec && t.tv_nsec < limit.tv_nsec);
}

// Same answer as findInFolder, with the folder listed only when its digest is missing or stale.
// `known` is the folder's stat when the caller has just taken it.
QString findInFolderOnce(const QString &folder, const QString &name, const struct stat *known = nullptr)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (known)
        st = *known;
    else if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return findInFolder(folder, name);

    const QString key = lexfold::upCase(name);
    QMutexLocker lock(&g_mutex);
    const auto kept = std::find_if(g_digests.begin(), g_digests.end(),
                                   [&native](const FolderDigest &d) { return d.folder == native; });
    if (kept != g_digests.end()) {
        const bool trusted = kept->settled || (g_runDepth > 0 && kept->run == g_runId);
        if (trusted && kept->device == st.st_dev && kept->inode == st.st_ino
            && sameTime(kept->modified, st.st_mtim) && sameTime(kept->changed, st.st_ctim))
            return kept->names.find(key);
        g_digests.erase(kept);
    }

    // The threads of a pass that miss together wait for one listing, made under the lock.
    // Any other caller lists without it, so that the listing may use the pool's threads
    // without holding a lock that a pass's thread may be waiting for.
    const bool unlocked = !readpool::inPass();
    const quint64 run = g_runId;
    if (unlocked)
        lock.unlock();

    struct timespec listed {};
    ::clock_gettime(CLOCK_REALTIME, &listed);
    FolderDigest fresh{native, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, false, run, {}};
    QByteArray names;
    qsizetype count = 0;
    forEachNativeEntry(native, [&](const char *entry) {
        names.append(entry, qsizetype(qstrlen(entry)) + 1);
        ++count;
    });
    fresh.names.build(std::move(names), count);
    const QString found = fresh.names.find(key);
    struct timespec settled = listed;
    settled.tv_sec -= kSettledSeconds;
    fresh.settled = olderThan(st.st_mtim, settled) && olderThan(st.st_ctim, settled);
    if (unlocked)
        lock.relock();
    // A digest of the folder another caller made meanwhile gives way to this one; a change
    // announced meanwhile moved the run on, so this one is not trusted past its stamps.
    if (fresh.settled || g_runDepth > 0) {
        g_digests.erase(std::remove_if(g_digests.begin(), g_digests.end(),
                                       [&native](const FolderDigest &d) { return d.folder == native; }),
                        g_digests.end());
        g_digests.insert(g_digests.begin(), std::move(fresh));
        if (g_digests.size() > kDigestsKept)
            g_digests.pop_back();
    }
    return found;
}

QString absoluteRoot(const QString &root)
{
    return root.isEmpty() ? QDir::currentPath() : root;
}

} // namespace

PathResolver::PathResolver(const QString &root) : m_root(root) {}

QString PathResolver::resolve(const QString &relative) const
{
    QString rel = relative;
    rel.replace(u'\\', u'/');
    QString base = absoluteRoot(m_root);
    if (base.endsWith(u'/') && base.size() > 1)
        base.chop(1);

    const QString direct = base + u'/' + rel;
    if (exists(direct))
        return direct;

    // Nearly always only the file itself is missing, below folders spelt as given: one
    // look-up in its folder then, instead of a stat per component.
    const QStringList given = rel.split(u'/');
    bool plain = true;
    for (const QString &part : given)
        plain = plain && !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..");
    if (plain) {
        const QString folder = direct.left(direct.lastIndexOf(u'/'));
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            const QString onDisk = findInFolderOnce(folder, given.last(), &st);
            return onDisk.isEmpty() ? direct : folder + u'/' + onDisk;
        }
    }

    // Component by component: the spelling on disk where there is one, the given one after.
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    QString path = base;
    bool lookUp = true;
    for (const QString &part : parts) {
        QString name = part;
        if (lookUp && part != QLatin1String(".") && part != QLatin1String("..")) {
            if (!exists(path + u'/' + part)) {
                const QString onDisk = findInFolderOnce(path, part);
                if (onDisk.isEmpty())
                    lookUp = false; // nothing below a missing folder can be found
                else
                    name = onDisk;
            }
        }
        path += u'/' + name;
        if (lookUp && !isDirectory(path))
            lookUp = false;
    }
    return path;
}

PathResolver::ReadRun::ReadRun()
{
    QMutexLocker lock(&g_mutex);
    if (g_runDepth++ == 0)
        ++g_runId;
}

PathResolver::ReadRun::~ReadRun()
{
    QMutexLocker lock(&g_mutex);
    --g_runDepth;
}

void PathResolver::noteChange()
{
    g_changes.fetch_add(1, std::memory_order_relaxed);
    QMutexLocker lock(&g_mutex);
    ++g_runId;
}

quint64 PathResolver::changeCount()
{
    return g_changes.load(std::memory_order_relaxed);
}

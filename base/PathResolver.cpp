#include "PathResolver.h"

#include "ShortString.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QMutex>
#include <QStringList>

#include <algorithm>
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

// Calls f with the name of every entry of folder but "." and "..".
template <typename F>
void forEachEntry(const QString &folder, F f)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        if (!f(QFile::decodeName(n)))
            break;
    }
    ::closedir(dir);
}

// The entry of folder equal to name without regard to case; when several are, the smallest,
// so that the choice does not depend on the order of the listing.
QString findInFolder(const QString &folder, const QString &name)
{
    const QString key = lexfold::upCase(name);
    QString found;
    forEachEntry(folder, [&](const QString &entry) {
        if (entry.size() == key.size() && lexfold::upCase(entry) == key
            && (found.isEmpty() || entry < found))
            found = entry;
        return true;
    });
    return found;
}

// The folded names of a folder listed lately, as hashes: enough to say "no such name in any
// case" without listing the folder again. With 100,000 disks, a lookup of a missing
// information file would otherwise read the whole folder each time. A digest is used only
// while the folder's identity and time stamps are those it had before the listing, and only
// when they were already old at the listing (so that a change made within the time stamps'
// granularity cannot go unnoticed); any other change lists the folder again. A few folders
// are kept, so that a miss in the data folder or a skin folder does not cost Disks its digest.
// Open addressing over a power-of-two table: one cache miss per look-up, however large the
// folder (a binary search over 100,000 hashes costs a dozen).
class HashSet {
public:
    void reserve(size_t count)
    {
        size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, 0);
    }
    void insert(size_t hash)
    {
        hash = hash ? hash : 1; // 0 marks an empty slot
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            if (m_slots[i] == hash)
                return;
            if (m_slots[i] == 0) {
                m_slots[i] = hash;
                return;
            }
        }
    }
    bool contains(size_t hash) const
    {
        hash = hash ? hash : 1;
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            if (m_slots[i] == hash)
                return true;
            if (m_slots[i] == 0)
                return false;
        }
    }

private:
    size_t mask() const { return m_slots.size() - 1; }
    std::vector<size_t> m_slots;
};

struct FolderDigest {
    QByteArray folder;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {}, changed {};
    HashSet hashes;
};

constexpr time_t kSettledSeconds = 2; // coarser than any file system's time stamps
constexpr size_t kDigestsKept = 8;

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool olderThan(const struct timespec &t, const struct timespec &limit)
{
    return t.tv_sec < limit.tv_sec || (t.tv_sec == limit.tv_sec && t.tv_nsec < limit.tv_nsec);
}

size_t keyHash(const QString &folded)
{
    return qHash(folded, size_t(0));
}

// Same answer as findInFolder, with the folder listed only when its digest is missing or stale.
// `known` is the folder's stat when the caller has just taken it.
QString findInFolderOnce(const QString &folder, const QString &name, const struct stat *known = nullptr)
{
    static QMutex mutex;
    static std::vector<FolderDigest> digests; // the most recently listed first

    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (known)
        st = *known;
    else if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return findInFolder(folder, name);

    const QString key = lexfold::upCase(name);
    const size_t hash = keyHash(key);
    QMutexLocker lock(&mutex);
    const auto kept = std::find_if(digests.begin(), digests.end(),
                                   [&native](const FolderDigest &d) { return d.folder == native; });
    if (kept != digests.end()) {
        if (kept->device == st.st_dev && kept->inode == st.st_ino && sameTime(kept->modified, st.st_mtim)
            && sameTime(kept->changed, st.st_ctim)) {
            if (!kept->hashes.contains(hash))
                return QString();
            return findInFolder(folder, name); // there, or a hash that only looks alike
        }
        digests.erase(kept);
    }

    struct timespec listed {};
    ::clock_gettime(CLOCK_REALTIME, &listed);
    FolderDigest fresh{native, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, {}};
    QString found;
    std::vector<size_t> hashes;
    forEachEntry(folder, [&](const QString &entry) {
        const QString folded = lexfold::upCase(entry);
        hashes.push_back(keyHash(folded));
        if (folded == key && (found.isEmpty() || entry < found))
            found = entry;
        return true;
    });
    fresh.hashes.reserve(hashes.size());
    for (const size_t h : hashes)
        fresh.hashes.insert(h);
    struct timespec settled = listed;
    settled.tv_sec -= kSettledSeconds;
    if (olderThan(st.st_mtim, settled) && olderThan(st.st_ctim, settled)) {
        digests.insert(digests.begin(), std::move(fresh));
        if (digests.size() > kDigestsKept)
            digests.pop_back();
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

FolderIndex::FolderIndex(const QString &folder)
{
    forEachEntry(folder, [this](const QString &entry) {
        const QString key = lexfold::upCase(entry);
        auto it = m_names.find(key);
        if (it == m_names.end())
            m_names.insert(key, entry);
        else if (entry < it.value())
            it.value() = entry;
        return true;
    });
}

QString FolderIndex::find(const QString &fileName) const
{
    return m_names.value(lexfold::upCase(fileName));
}

#include "base/PathResolver.h"

#include "base/FolderNames.h"
#include "base/FolderWatch.h"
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
// folder each time.
// A folder on a local file system is watched from just before its listing, and the reports of
// what appeared and went since are applied before each look-up: its digest answers every
// look-up however recently the folder changed. Any other digest is used only while the folder's
// identity and time stamps are those it had before the listing, and only when they were already
// old at the listing (so that a change made within the time stamps' granularity cannot go
// unnoticed), or, for a folder changed a moment ago, within the read run it was listed in; any
// other change lists the folder again. A few folders are kept, so that a miss in the data
// folder or a skin folder does not cost Disks its digest.
struct FolderDigest {
    QByteArray folder;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {}, changed {};
    bool settled = false; // else trusted only within the read run it was listed in
    quint64 run = 0;
    int watch = -1;       // reports applied up to the last drain: trusted outside a pass
    FolderNames names;
};

constexpr time_t kSettledSeconds = 2; // coarser than any file system's time stamps
constexpr size_t kDigestsKept = 8;

QMutex g_mutex;
std::vector<FolderDigest> g_digests; // the most recently listed first
int g_runDepth = 0;
quint64 g_runId = 0;
std::atomic<quint64> g_changes{0};
std::atomic<quint64> g_listings{0};

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool olderThan(const struct timespec &t, const struct timespec &limit)
{
    return t.tv_sec < limit.tv_sec || (t.tv_sec == limit.tv_sec && t.tv_nsec < limit.tv_nsec);
}

// Reports that came for a watch whose folder is being listed, kept for its digest.
struct Listing {
    quint64 id;
    int watch;
    std::vector<std::pair<folderwatch::Event::Kind, QByteArray>> reports;
};
std::vector<Listing> g_listing;
quint64 g_listingId = 0;

bool watchedByAnother(int watch, const FolderDigest *besides)
{
    return std::any_of(g_digests.begin(), g_digests.end(),
                       [&](const FolderDigest &d) { return &d != besides && d.watch == watch; });
}

// Under g_mutex, outside a pass.
void forget(std::vector<FolderDigest>::iterator digest)
{
    if (digest->watch >= 0 && !watchedByAnother(digest->watch, &*digest))
        folderwatch::unwatch(digest->watch);
    g_digests.erase(digest);
}

// False when the digest cannot follow the change.
bool apply(FolderNames &names, folderwatch::Event::Kind kind, const char *name)
{
    if (kind == folderwatch::Event::Kind::Appeared)
        return names.add(name);
    names.remove(name);
    return true;
}

// Applies the reports queued for the watched folders. Under g_mutex, outside a pass.
void applyReports()
{
    std::vector<int> lost;
    folderwatch::drain([&lost](const folderwatch::Event &e) {
        if (e.kind == folderwatch::Event::Kind::Lost) {
            lost.push_back(e.watch);
            return;
        }
        for (FolderDigest &d : g_digests) {
            if (d.watch == e.watch && !apply(d.names, e.kind, e.name))
                lost.push_back(d.watch);
        }
        for (Listing &l : g_listing) {
            if (l.watch == e.watch)
                l.reports.emplace_back(e.kind, QByteArray(e.name));
        }
    });
    for (int watch : lost) {
        // The folder went or reports were dropped: what was kept of it is stale.
        for (auto d = g_digests.begin(); d != g_digests.end();) {
            if (d->watch >= 0 && (watch == -1 || d->watch == watch)) {
                forget(d);
                d = g_digests.begin();
            } else {
                ++d;
            }
        }
        for (Listing &l : g_listing) {
            if (watch == -1 || l.watch == watch)
                l.watch = -1; // its listing is not kept
        }
    }
}

// The watched digests brought up to date for a read run, with the time stamps their folders had
// before, for the look-ups of a pass's threads. Under g_mutex, outside a pass.
void bringWatchedUpToDate()
{
    for (FolderDigest &d : g_digests) {
        struct stat st;
        if (d.watch >= 0 && ::stat(d.folder.constData(), &st) == 0) {
            d.modified = st.st_mtim;
            d.changed = st.st_ctim;
            d.run = g_runId;
        }
    }
    applyReports();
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
    // A pass's threads do not see the reports (they keep tables of open files of their own):
    // they take a watched digest as the run found it, while the folder keeps its time stamps.
    const bool inPass = readpool::inPass();
    QMutexLocker lock(&g_mutex);
    if (!inPass)
        applyReports();
    const auto findKept = [&native] {
        return std::find_if(g_digests.begin(), g_digests.end(),
                            [&native](const FolderDigest &d) { return d.folder == native; });
    };
    auto kept = findKept();
    if (kept != g_digests.end()) {
        const bool sameFolder = kept->device == st.st_dev && kept->inode == st.st_ino;
        const bool sameStamps = sameTime(kept->modified, st.st_mtim) && sameTime(kept->changed, st.st_ctim);
        const bool inRun = g_runDepth > 0 && kept->run == g_runId;
        const bool trusted = kept->watch >= 0 ? sameFolder && (!inPass || (inRun && sameStamps))
                                              : sameFolder && sameStamps && (kept->settled || inRun);
        if (trusted) {
            if (kept->watch >= 0 && !inPass) {
                // Up to date as of the stamps taken before the reports were read.
                kept->modified = st.st_mtim;
                kept->changed = st.st_ctim;
                kept->run = g_runId;
            }
            return kept->names.find(key);
        }
        if (!inPass)
            forget(kept);
    }

    // The threads of a pass that miss together wait for one listing, made under the lock.
    // Any other caller lists without it, so that the listing may use the pool's threads
    // without holding a lock that a pass's thread may be waiting for; the reports that come
    // meanwhile are kept for it.
    const quint64 run = g_runId;
    // Watched before the listing, so that no change made while it runs goes unreported.
    int watch = inPass ? -1 : folderwatch::watch(native);
    if (watch >= 0 && watchedByAnother(watch, nullptr)) {
        watch = -1; // the same folder by another path: that digest has the watch
    }
    const quint64 listingId = ++g_listingId;
    if (!inPass) {
        g_listing.push_back(Listing{listingId, watch, {}});
        lock.unlock();
    }

    struct timespec listed {};
    ::clock_gettime(CLOCK_REALTIME, &listed);
    FolderDigest fresh{native, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, false, run, watch, {}};
    bool fits = true;
    forEachNativeEntry(native, [&](const char *entry) {
        if (fits)
            fits = fresh.names.append(entry);
    });
    g_listings.fetch_add(1, std::memory_order_relaxed);
    if (!fits) {
        if (!inPass) {
            lock.relock();
            g_listing.erase(std::remove_if(g_listing.begin(), g_listing.end(),
                                           [&](const Listing &l) { return l.id == listingId; }),
                            g_listing.end());
            if (watch >= 0 && !watchedByAnother(watch, nullptr))
                folderwatch::unwatch(watch);
        }
        return findInFolder(folder, name);
    }
    fresh.names.index();
    const QString found = fresh.names.find(key);
    struct timespec settled = listed;
    settled.tv_sec -= kSettledSeconds;
    fresh.settled = olderThan(st.st_mtim, settled) && olderThan(st.st_ctim, settled);

    if (!inPass) {
        lock.relock();
        applyReports();
        const auto mine = std::find_if(g_listing.begin(), g_listing.end(),
                                       [&](const Listing &l) { return l.id == listingId; });
        bool whole = true;
        if (mine != g_listing.end()) {
            fresh.watch = mine->watch; // -1 when the folder went or reports were dropped meanwhile
            for (const auto &[kind, entry] : mine->reports)
                whole = apply(fresh.names, kind, entry.constData()) && whole;
            g_listing.erase(mine);
        }
        if (watch >= 0 && (fresh.watch < 0 || !whole) && !watchedByAnother(watch, nullptr))
            folderwatch::unwatch(watch);
        if (!whole)
            return found; // a name it could not keep: not kept at all
    }
    kept = findKept();
    if (inPass && kept != g_digests.end() && kept->watch >= 0) {
        // A pass's thread cannot stop a watch: the watched digest takes the new listing and
        // keeps its watch, whose reports still to come are applied to it as before.
        fresh.watch = kept->watch;
        *kept = std::move(fresh);
        return found;
    }
    // A digest of the folder another caller made meanwhile gives way to this one; a change
    // announced meanwhile moved the run on, so this one is not trusted past its stamps.
    if (fresh.watch >= 0 || fresh.settled || g_runDepth > 0) {
        if (kept != g_digests.end()) {
            if (kept->watch >= 0 && kept->watch == fresh.watch)
                g_digests.erase(kept); // the watch stays, with the new digest
            else if (inPass)
                g_digests.erase(kept);
            else
                forget(kept);
        }
        g_digests.insert(g_digests.begin(), std::move(fresh));
        while (g_digests.size() > kDigestsKept) {
            // The oldest goes; a pass's thread, which cannot stop a watch, takes the oldest
            // unwatched one, and keeps them all when every one is watched.
            auto oldest = g_digests.end() - 1;
            if (inPass) {
                while (oldest != g_digests.begin() && oldest->watch >= 0)
                    --oldest;
                if (oldest == g_digests.begin())
                    break;
                g_digests.erase(oldest);
            } else {
                forget(oldest);
            }
        }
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
    if (g_runDepth++ == 0) {
        ++g_runId;
        if (!readpool::inPass())
            bringWatchedUpToDate();
    }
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

void PathResolver::listAhead(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !folderwatch::reportsEveryChange(native))
        return;
    // A look-up of nothing: it lists the folder unless a watched listing of it is kept.
    findInFolderOnce(folder, QString(), &st);
}

quint64 PathResolver::listingCount()
{
    return g_listings.load(std::memory_order_relaxed);
}

quint64 PathResolver::changeCount()
{
    return g_changes.load(std::memory_order_relaxed);
}

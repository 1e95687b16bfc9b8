#include "PathResolver.h"

#include "ShortString.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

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

    // Component by component: the spelling on disk where there is one, the given one after.
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    QString path = base;
    bool lookUp = true;
    for (const QString &part : parts) {
        QString name = part;
        if (lookUp && part != QLatin1String(".") && part != QLatin1String("..")) {
            if (!exists(path + u'/' + part)) {
                const QString onDisk = findInFolder(path, part);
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

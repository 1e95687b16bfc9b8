/*
 * Picks the folder a run works in and words the reasons for not starting there. choose yields a
 * folder, an unreachable path, or neither, which means staying at start. refusal gives an empty
 * string for a usable folder, otherwise a reason that fits the second placeholder of
 * refusedMessage. Nothing here writes to disk.
 */
#include "base/CatalogueFolder.h"

#include "base/Catalogue.h"
#include "base/Options.h"
#include "base/PathResolver.h"
#include "base/Status.h"
#include "base/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace cataloguefolder {

Choice choose(const QString &start)
{
    Choice choice;
    const QString file = PathResolver(start).resolve(options::kFileName);
    if (!QFileInfo(file).isFile())
        return choice;
    const std::optional<QByteArray> bytes = textfile::readBytes(file);
    if (!bytes)
        return choice;
    // Moves with each line, so a second RootDir is resolved from the first one's target; only
    // start's own options file is parsed.
    QString here = start;
    for (const QString &value : options::parse(*bytes).rootDirs) {
        if (value.isEmpty())
            continue;
        const QString target = options::rootDirTarget(here, value);
        if (target.isEmpty()) {
            // Backslashes become slashes so cleanPath can fold the parts: "..\B" tried from
            // /data/A is reported as /data/B.
            QString tried = value;
            tried.replace(u'\\', u'/');
            choice.unreachable = QDir::cleanPath(QDir(here).absoluteFilePath(tried));
            choice.folder.clear();
            return choice;
        }
        here = target;
        choice.folder = target;
    }
    // Canonical paths also catch a symbolic link that leads back to start.
    if (QFileInfo(choice.folder).canonicalFilePath() == QFileInfo(start).canonicalFilePath())
        choice.folder.clear(); // RootDir=. and the like: the run stays where it is
    return choice;
}

QString refusal(const QString &folder)
{
    const PathResolver names(folder);
    // Tested before write access, so an existing catalogue in a read-only folder is still
    // accepted.
    if (QFileInfo(names.resolve(kBaseList)).exists() || QFileInfo(names.resolve(kDisksFolder)).isDir())
        return QString();
    // Hidden names count too: a folder holding just .profile is not empty.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!entries.isEmpty())
        return QStringLiteral("в ней нет каталога (файла Base.lst), а сама папка не пуста");
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("в ней нельзя создать файлы каталога: %1").arg(statusdetail::systemErrorText(errno));
    return QString();
}

QString unreachableMessage(const QString &folder)
{
    return QStringLiteral("Папка каталога «%1», указанная строкой RootDir в Options.dat, не найдена "
                          "или в неё нельзя войти. Kelvaro закрывается, ничего не записав.")
        .arg(QDir::toNativeSeparators(folder));
}

QString refusedMessage(const QString &folder, const QString &reason)
{
    // Both values go into one arg call, so a "%2" inside the folder's name stays as it is.
    return QStringLiteral("Папку «%1», указанную строкой RootDir в Options.dat, нельзя открыть как "
                          "каталог: %2. Kelvaro закрывается, ничего не записав.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

} // namespace cataloguefolder

#include "startup/MediaFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace startup {

QString programMediaFile(const QString &name)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {programDir.filePath(name),
                                     programDir.filePath(QStringLiteral("../share/kelvaro/media/") + name)}) {
        // A directory of that name is passed over; cleanPath folds the ".." out of the installed
        // path.
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return QString();
}

} // namespace startup

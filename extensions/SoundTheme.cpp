/*
 * Finds sound themes in the catalogue and the package, and works out which file an event plays.
 * themeFolder makes the choice between the two places, and both eventPath and switched go through
 * it, so the file played and the extension picked come from the same folder. The theme is a plain
 * value: load reads it, switched derives a new one from the active one, and save writes it back,
 * each leaving the next step to the caller.
 */
#include "extensions/SoundTheme.h"

#include "base/Catalogue.h"
#include "base/PackageFolders.h"
#include "base/PathResolver.h"
#include "base/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace soundtheme {

// The numbers are fixed by the callers' events and have a gap at 10 and 11; the names double as
// file names without their extension.
QString eventName(int event)
{
    switch (event) {
    case 1: return QStringLiteral("Run");
    case 2: return QStringLiteral("Exit");
    case 3: return QStringLiteral("Ok");
    case 4: return QStringLiteral("Cancel");
    case 5: return QStringLiteral("DiskAdd");
    case 6: return QStringLiteral("DiskGive");
    case 7: return QStringLiteral("DiskGet");
    case 8: return QStringLiteral("DiskDel");
    case 9: return QStringLiteral("DiskAlert");
    case 12: return QStringLiteral("Click");
    case 13: return QStringLiteral("Credits");
    default: return QString();
    }
}

// Joins text without looking at the disk or the package. eventPath is the one that finds the real
// file.
QString eventFile(const SoundTheme &theme, int event)
{
    const QString name = eventName(event);
    if (name.isEmpty())
        return QString();
    return kSoundFolder + u'/' + theme.name + u'/' + name + theme.extension;
}

SoundTheme load(const Catalogue &catalogue)
{
    SoundTheme theme;
    const std::optional<QStringList> lines = textfile::readLines(catalogue.path(kThemeFile));
    if (!lines)
        return theme;
    // The two lines are taken one by one, so a file with a single line gives a name and an empty
    // extension. Further lines are ignored.
    if (lines->size() > 0)
        theme.name = lines->at(0);
    if (lines->size() > 1)
        theme.extension = lines->at(1);
    return theme;
}

QStringList list(const Catalogue &catalogue, const QString &packageSound)
{
    // Hidden entries stay out: on this system those are the names beginning with ".".
    const QDir folder(catalogue.path(kSoundFolder));
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                 QDir::Name);
    QStringList themes;
    for (const QString &entry : entries) {
        if (entry.startsWith(u'.') || entry == QLatin1String("Theme.dat"))
            continue;
        themes.append(entry);
    }
    if (packageSound.isEmpty())
        return themes;
    // A copy made before the package's names are added, so those are compared with the catalogue's
    // names and not with one another.
    const QStringList own = themes;
    const QStringList shipped = QDir(packageSound).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : shipped) {
        if (entry.startsWith(u'.') || own.contains(entry, Qt::CaseInsensitive))
            continue;
        themes.append(entry);
    }
    return themes;
}

QString themeFolder(const Catalogue &catalogue, const QString &theme, const QString &packageSound)
{
    const QString own = catalogue.path(kSoundFolder + u'/' + theme);
    // Existence is enough here: a plain file of that name in the catalogue also hides the
    // package's folder. When neither place has the theme the catalogue's path is returned, so the
    // caller must expect a folder that does not exist.
    if (packageSound.isEmpty() || !PackageFolders::isPlainName(theme) || QFileInfo::exists(own))
        return own;
    const QString shipped = QDir(packageSound).filePath(theme);
    return QFileInfo(shipped).isDir() ? shipped : own;
}

QString eventPath(const Catalogue &catalogue, const SoundTheme &theme, int event, const QString &packageSound)
{
    const QString name = eventName(event);
    if (name.isEmpty())
        return QString();
    return PathResolver(themeFolder(catalogue, theme.name, packageSound))
        .resolve(name + theme.extension);
}

SoundTheme switched(const Catalogue &catalogue, const SoundTheme &active, const QString &item,
                    const QString &packageSound)
{
    SoundTheme theme;
    theme.name = item;
    // The old extension is put in first, so each early way out below keeps it.
    theme.extension = active.extension;
    const QFileInfo folder(themeFolder(catalogue, item, packageSound));
    if (!folder.isDir())
        return theme;
    const QStringList entries = QDir(folder.filePath()).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // With "Cancel.wav" as the first name the extension becomes ".wav". Hidden entries are listed
    // too, so one of them can be the name that decides.
    if (!entries.isEmpty() && entries.first().size() >= 4)
        theme.extension = entries.first().right(4);
    return theme;
}

Status save(const Catalogue &catalogue, const SoundTheme &theme)
{
    // The folder must be there before the file is written, and a failure to make it is returned
    // without trying the write.
    if (const Status made = catalogue.ensureFolder(kSoundFolder); !made.isOk())
        return made;
    return catalogue.named(textfile::writeLinesAtomic(catalogue.path(kThemeFile),
                                                      {theme.name, theme.extension}));
}

} // namespace soundtheme

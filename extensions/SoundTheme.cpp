#include "SoundTheme.h"

#include "Catalogue.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace soundtheme {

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

QString eventFile(const SoundTheme &theme, int event)
{
    const QString name = eventName(event);
    if (name.isEmpty())
        return QString();
    return kSoundFolder + u'/' + theme.SoundThemeName + u'/' + name + theme.SoundFileExt;
}

SoundTheme load(const Catalogue &catalogue)
{
    SoundTheme theme;
    const std::optional<QStringList> lines = textfile::readLines(catalogue.path(kThemeFile));
    if (!lines)
        return theme;
    if (lines->size() > 0)
        theme.SoundThemeName = lines->at(0);
    if (lines->size() > 1)
        theme.SoundFileExt = lines->at(1);
    return theme;
}

QStringList list(const Catalogue &catalogue)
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
    return themes;
}

SoundTheme switched(const Catalogue &catalogue, const SoundTheme &active, const QString &item)
{
    SoundTheme theme;
    theme.SoundThemeName = item;
    theme.SoundFileExt = active.SoundFileExt;
    const QFileInfo folder(catalogue.path(kSoundFolder + u'/' + item));
    if (!folder.isDir())
        return theme;
    const QStringList entries = QDir(folder.filePath()).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    if (!entries.isEmpty() && entries.first().size() >= 4)
        theme.SoundFileExt = entries.first().right(4);
    return theme;
}

Status save(const Catalogue &catalogue, const SoundTheme &theme)
{
    return catalogue.named(textfile::writeLinesAtomic(catalogue.path(kThemeFile),
                                                      {theme.SoundThemeName, theme.SoundFileExt}));
}

} // namespace soundtheme

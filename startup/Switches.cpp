/*
 * Recognises the command-line switches by comparing arguments with one fixed table, and rebuilds a
 * list of disk names from the files in a folder.
 */
#include "startup/Switches.h"

#include <QFile>

#include <dirent.h>

namespace switches {

const QList<std::pair<QString, Switch>> &table()
{
    // Built at the first call and then shared, so the returned reference stays valid.
    static const QList<std::pair<QString, Switch>> switches = {
        {QStringLiteral("-noskins"), Switch::NoSkins},
        {QStringLiteral("-noplugins"), Switch::NoPlugins},
        {QStringLiteral("-debugskins"), Switch::DebugSkins},
        {QStringLiteral("-nologo"), Switch::NoLogo},
        {QStringLiteral("-hideexit"), Switch::HideExit},
        {QStringLiteral("-hideoptions"), Switch::HideOptions},
        {QStringLiteral("-hideabout"), Switch::HideAbout},
        {QStringLiteral("-terminate"), Switch::Terminate},
        {QStringLiteral("-noconfirm"), Switch::NoConfirm},
        {QStringLiteral("-multiwindows"), Switch::MultiWindows},
        {QStringLiteral("-recoverbase"), Switch::RecoverBase},
        {QStringLiteral("-nowarn"), Switch::NoWarn},
    };
    return switches;
}

QList<Switch> parse(const QStringList &arguments)
{
    QList<Switch> found;
    // The table's texts are all different, so an argument adds at most one switch; "-NoSkins" adds
    // none, as case counts.
    for (const QString &argument : arguments)
        for (const auto &[text, which] : table())
            if (argument == text)
                found.append(which);
    return found;
}

QStringList recoverBaseList(const QString &disksFolder)
{
    QStringList names;
    // The listing's own order, as readdir gives it.
    DIR *dir = ::opendir(QFile::encodeName(disksFolder).constData());
    if (!dir)
        return names;
    while (const dirent *e = ::readdir(dir)) {
        // Copied into a QString at once, because the next readdir() may overwrite the entry.
        const QString name = QFile::decodeName(e->d_name);
        if (name.startsWith(u'.'))
            continue; // ".", "..", ".dat" and every hidden entry
        if (name.size() < 4 || !name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
            continue;
        // Drops the four characters of the extension: "Music.DAT" gives "Music".
        names.append(name.chopped(4));
    }
    ::closedir(dir);
    return names;
}

} // namespace switches

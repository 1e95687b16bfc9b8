// Sound themes: the folders under Sound, the active one remembered in Sound/Theme.dat.
#pragma once

#include "base/Status.h"

#include <QString>
#include <QStringList>

class Catalogue;

inline const QString kSoundFolder = QStringLiteral("Sound");
inline const QString kThemeFile = QStringLiteral("Sound/Theme.dat");

struct SoundTheme {
    QString name;
    QString extension; // ".wav": appended to every event name

    bool operator==(const SoundTheme &o) const
    {
        return name == o.name && extension == o.extension;
    }
};

namespace soundtheme {

// The event's name ("Click" for 12), empty for a number that plays nothing (10, 11, ...).
QString eventName(int event);

// "Sound/<theme>/<event><ext>", relative to the data folder; empty when the event has no name.
QString eventFile(const SoundTheme &theme, int event);

// Line 1 and line 2 of Sound/Theme.dat; a missing file or line reads as empty.
SoundTheme load(const Catalogue &catalogue);

// The entries of Sound that become theme items, folders and plain files alike, in name order:
// names beginning with "." and the file "Theme.dat" (exactly so spelt) left out. Then the
// theme folders of the package's sound folder (packageSound, absolute; none when empty) whose
// names the catalogue's Sound does not hold in any letter case: the catalogue's own wins.
QStringList list(const Catalogue &catalogue, const QString &packageSound = QString());

// Where the theme's files are: the catalogue's Sound/<theme> when it has such an entry,
// otherwise the package's folder of that name when there is one; absolute.
QString themeFolder(const Catalogue &catalogue, const QString &theme, const QString &packageSound = QString());

// The file an event plays, absolute, looked for in themeFolder; empty when the event has no name.
QString eventPath(const Catalogue &catalogue, const SoundTheme &theme, int event,
                  const QString &packageSound = QString());

// The theme after choosing the item: its name, and the last four characters of the first
// entry of its folder (the catalogue's, else the package's). A folder without entries, a first
// name shorter than four characters, or an item that is a plain file keep the extension that
// was active.
SoundTheme switched(const Catalogue &catalogue, const SoundTheme &active, const QString &item,
                    const QString &packageSound = QString());

// Rewrites Sound/Theme.dat whole (name, then extension), replacing it atomically; makes the
// Sound folder first when the catalogue has none (a theme of the package chosen).
Status save(const Catalogue &catalogue, const SoundTheme &theme);

} // namespace soundtheme

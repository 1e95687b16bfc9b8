// Skins: folders of pictures under Skins that replace window backgrounds and push buttons.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Catalogue;
class QImage;
class QWidget;

namespace skins {

inline const QString kSkinsFolder = QStringLiteral("Skins");
inline const QString kSkinConfig = QStringLiteral("Skin.cfg");
inline const QString kNoSkin = QStringLiteral("Default");

// One picture of a skin and the control it fills. `button` names the push button a picture
// button lies over; it is empty for a background.
struct Picture {
    QString file;
    QString window;  // object name of the top-level window
    QString control; // object name of the picture place (a QLabel)
    QString button;
};

// The fourteen backgrounds, then the sixteen picture buttons, in the order they are loaded.
const QList<Picture> &pictures();

// The entries of Skins (folders and plain files alike), in name order, without the ones
// whose names begin with "."; empty when there is no such folder. Then the skin folders of the
// package's skins folder (packageSkins, absolute; none when empty) whose names the
// catalogue's Skins does not hold in any letter case: the catalogue's own wins.
QStringList scanSkins(const Catalogue &catalogue, const QString &packageSkins = QString());

// Where a skin's pictures are: the catalogue's Skins/<skin> when it has such an entry (Skins
// itself for an empty name), otherwise the package's folder of that name when there is one.
QString skinFolder(const Catalogue &catalogue, const QString &skin, const QString &packageSkins = QString());

// The first line of Skin.cfg; empty when the file is missing.
QString activeSkin(const Catalogue &catalogue);

// A picture by its file extension (JPEG or GIF, through Qt's readers); null when the file is
// missing, is not a regular file, or does not decode.
QImage loadPicture(const QString &path);

// Loads the active skin into the picture places of `windows` (found by object name). A
// picture that loads is shown and its push button shrinks to height 0, so it is out of
// sight but still answers Enter; any other place stays hidden over a button of height 25.
void applySkin(const Catalogue &catalogue, const QList<QWidget *> &windows,
               const QString &packageSkins = QString());

// The start-up scan: the skins found (none when `skip`, as "-noskins" asks), and `applySkin`
// run unless skipped or Skin.cfg reads exactly "Default".
QStringList startupScan(const Catalogue &catalogue, bool skip, const std::function<void()> &applySkin,
                        const QString &packageSkins = QString());

} // namespace skins

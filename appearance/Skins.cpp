#include "appearance/Skins.h"

#include "base/Catalogue.h"
#include "base/PackageFolders.h"
#include "base/PathResolver.h"
#include "widgets/SkinImage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace skins {

// Built on the first call and kept for the whole run, so applySkin() may hold pointers to its
// rows. Windows and controls are found by exact object name: spellings such as bleng_ok and
// skins_deactiv must stay as they are in the forms.
const QList<Picture> &pictures()
{
    static const QList<Picture> table = [] {
        auto s = [](const char *text) { return QString::fromUtf8(text); };
        auto row = [&](const char *file, const char *window, const char *control, const char *button = "") {
            return Picture{s(file), s(window), s(control), s(button)};
        };
        return QList<Picture>{
            row("info.jpg", "Form1", "InfoImage"),
            row("Main.jpg", "Form1", "MainImage"),
            row("Diskbox.jpg", "Form1", "DiskBoxImage"),
            row("add.jpg", "Form2", "ADDImage"),
            row("give.jpg", "Form3", "GiveImage"),
            row("history.jpg", "Form4", "HistoryImage"),
            row("Dolg.jpg", "Form5", "DolgImage"),
            row("Other.jpg", "Form6", "OtherImage"),
            row("addother.jpg", "Form7", "ADDOtherImage"),
            row("blend.jpg", "Form8", "BlendImage"),
            row("find.jpg", "Form10", "FindImage"),
            row("findon.jpg", "Form10", "FindOnImageImage"),
            row("ext.jpg", "Form11", "ExtImage"),
            row("skins.jpg", "Form12", "Image1"),

            row("Add_ok.gif", "Form2", "add_ok", "Button1"),
            row("add_cancel.gif", "Form2", "Add_cancel", "Button2"),
            row("give_ok.gif", "Form3", "give_ok", "Button1"),
            row("give_cancel.gif", "Form3", "give_cancel", "Button2"),
            row("history_close.gif", "Form4", "History_close", "Button1"),
            row("dolg_close.gif", "Form5", "dolg_close", "Button1"),
            row("other_close.gif", "Form6", "Other_close", "Button1"),
            row("other_add.gif", "Form7", "other_add", "Button1"),
            row("other_cancel.gif", "Form7", "Other_cancel", "Button2"),
            row("blend_ok.gif", "Form8", "bleng_ok", "Button1"),
            row("find_find.gif", "Form10", "find_find", "Button1"),
            row("find_close.gif", "Form10", "find_close", "Button2"),
            row("info_save.gif", "Form11", "info_save", "Button1"),
            row("info_cancel.gif", "Form11", "info_cancel", "Button2"),
            row("skins_active.gif", "Form12", "skins_active", "Button2"),
            // A full stop after "skins", as skin authors have always named it.
            row("skins.deactive.gif", "Form12", "skins_deactiv", "Button3"),
        };
    }();
    return table;
}

QStringList scanSkins(const Catalogue &catalogue, const QString &packageSkins)
{
    const QDir folder(catalogue.path(kSkinsFolder));
    QStringList names;
    // Hidden and special entries (sockets, devices) are not skins.
    if (folder.exists())
        names = folder.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Drops dot names also where the platform does not count them as hidden.
    names.removeIf([](const QString &name) { return name.startsWith(u'.'); });
    if (packageSkins.isEmpty())
        return names;
    // Shipped names are compared with the catalogue's own names only, not with each other. With
    // "Blue" in the catalogue, a shipped "blue" is left out. Shipped names follow as a second
    // sorted run, so the whole list is not in one order.
    const QStringList own = names;
    const QStringList shipped =
        QDir(packageSkins).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : shipped)
        if (!name.startsWith(u'.') && !own.contains(name, Qt::CaseInsensitive))
            names.append(name);
    return names;
}

QString skinFolder(const Catalogue &catalogue, const QString &skin, const QString &packageSkins)
{
    const QString own = catalogue.path(kSkinsFolder + (skin.isEmpty() ? QString() : u'/' + skin));
    // An existing catalogue entry wins even when it is a plain file. When neither place has the
    // skin, the catalogue path is returned all the same, and loading from it simply yields no
    // pictures.
    if (packageSkins.isEmpty() || !PackageFolders::isPlainName(skin) || QFileInfo::exists(own))
        return own;
    const QString shipped = QDir(packageSkins).filePath(skin);
    return QFileInfo(shipped).isDir() ? shipped : own;
}

QString activeSkin(const Catalogue &catalogue)
{
    const QStringList lines = catalogue.readListOrEmpty(kSkinConfig);
    return lines.isEmpty() ? QString() : lines.first();
}

QImage loadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // The suffix is lowered, so "Main.JPG" is read as jpg. A GIF renamed to .jpg comes back null,
    // because detection by content is off.
    QImageReader reader(path, info.suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false); // the extension says what the file must be
    // Of an animated GIF this gives the first frame only.
    return reader.read();
}

namespace {

QWidget *windowNamed(const QList<QWidget *> &windows, const QString &name)
{
    for (QWidget *w : windows)
        if (w && w->objectName() == name)
            return w;
    return nullptr;
}

// The width stays as it is. Returns null when the window has no such button, and the caller must
// check for that.
QAbstractButton *setButtonHeight(QWidget *window, const QString &name, int height)
{
    auto *button = window->findChild<QAbstractButton *>(name);
    if (button)
        button->resize(button->width(), height);
    return button;
}

// A skin name from the file must stay a folder inside Skins.
bool isPlainName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral(".")
           && name != QStringLiteral("..");
}

} // namespace

// Works in two passes. The first puts every place back to its unskinned look, so nothing of the
// previous skin stays when the new one lacks a picture; the second loads and shows what the new
// skin has.
void applySkin(const Catalogue &catalogue, const QList<QWidget *> &windows, const QString &packageSkins)
{
    struct Place {
        const Picture *picture;
        QWidget *window;
        QLabel *label;
    };
    QList<Place> places;
    for (const Picture &p : pictures()) {
        QWidget *window = windowNamed(windows, p.window);
        QLabel *label = window ? window->findChild<QLabel *>(p.control) : nullptr;
        if (!label)
            continue;
        places.append({&p, window, label});
        label->hide();
        if (!p.button.isEmpty())
            setButtonHeight(window, p.button, 25);
    }
    // This button has no picture in the table, so the loop above does not reach it.
    if (QWidget *skinsWindow = windowNamed(windows, QStringLiteral("Form12")))
        setButtonHeight(skinsWindow, QStringLiteral("Button1"), 25);

    const QString skin = activeSkin(catalogue);
    const PathResolver folder(skinFolder(catalogue, skin, packageSkins));
    for (const Place &place : std::as_const(places)) {
        // A name that is not plain loads nothing, which leaves all windows unskinned.
        const QImage image = isPlainName(skin) ? loadPicture(folder.resolve(place.picture->file)) : QImage();
        if (image.isNull()) {
            // Lets go of the previous skin's picture; the label is already hidden.
            place.label->clear();
            continue;
        }
        const bool isButton = !place.picture->button.isEmpty();
        place.label->setAlignment(isButton ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        place.label->setScaledContents(false);
        place.label->setPixmap(QPixmap::fromImage(image));
        if (isButton) {
            // The window may have made the empty label let clicks through; now that it covers the
            // button it must take them itself.
            place.label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            place.label->raise();
            // The picture stands for the button it hides: a click on it is the button's.
            if (QAbstractButton *button = setButtonHeight(place.window, place.picture->button, 0))
                skinimage::forwardClicks(place.label, button);
        }
        place.label->show();
    }
}

QStringList startupScan(const Catalogue &catalogue, bool skip, const std::function<void()> &applySkin,
                        const QString &packageSkins)
{
    if (skip)
        return {};
    const QStringList names = scanSkins(catalogue, packageSkins);
    // The parameter hides the function of the same name, so this runs the caller's callback. With
    // Skin.cfg missing the name is empty, which differs from "Default", so the callback runs then
    // too.
    if (activeSkin(catalogue) != kNoSkin && applySkin)
        applySkin();
    return names;
}

} // namespace skins

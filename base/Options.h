// Options.dat: the hand-edited options, read once during the start-up work.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class Catalogue;
class ShortDate;

namespace options {

inline const QString kFileName = QStringLiteral("Options.dat");

// A menu entry of the main window that a key governs.
struct MenuKey {
    QString key;   // as the file spells it, e.g. "Exit"
    QString entry; // the entry's object name, e.g. "N10"
};
// The menu keys in the order they are compared.
const QList<MenuKey> &menuKeys();

struct MenuState {
    bool hidden = false;
    bool disabled = false;
    bool operator==(const MenuState &o) const { return hidden == o.hidden && disabled == o.disabled; }
};

struct Values {
    bool useFlatPanel = false;
    int panelAnimateDelay = 50; // milliseconds, 0 to 255
    int maxHintStrings = 15;    // 0 to 255
    bool descriptorPlugins = true; // UseNewPlugins
    bool folderPlugins = false;    // UseOldPlugins
    bool showFlatPanelOnStart = false;
    bool noBlend = false;
    bool noLogo = false;
    // DateFormat: the format of the record dates, empty for the usual dd.MM.yyyy. A format that
    // cannot keep a date is ignored.
    QString dateFormat;
    // Every RootDir value, in file order: each is entered from where the one before left.
    QStringList rootDirs;
    // Entry object name -> what the file asked; entries not named are absent.
    QList<std::pair<QString, MenuState>> menus;

    MenuState menu(const QString &entry) const;
};

// The value is the text after the last "=", the key the text between the last two (or
// from the start of the line when there is only one); without "=" the key is empty.
std::pair<QString, QString> splitLine(const QString &line);

// Applies the lines in file order to the defaults; a later line wins.
Values parse(const QStringList &lines);
Values parse(const QByteArray &bytes);

// Where a RootDir value leads from the folder `from`: backslashes read as "/", a relative
// path taken from `from`. Empty when it is no folder that can be entered.
QString rootDirTarget(const QString &from, const QString &value);

// The dates of the catalogue in `folder`, as its Options.dat chooses (dd.MM.yyyy without one).
// Needed before anything is read, so the file is read for this key alone.
ShortDate recordDates(const QString &folder);

} // namespace options

// The options of a run. Defaults until load() has read the file.
class Options : public QObject {
    Q_OBJECT
public:
    explicit Options(QObject *parent = nullptr);

    const options::Values &values() const { return m_values; }
    bool useFlatPanel() const { return m_values.useFlatPanel; }
    int panelAnimateDelay() const { return m_values.panelAnimateDelay; }
    int maxHintStrings() const { return m_values.maxHintStrings; }
    bool descriptorPlugins() const { return m_values.descriptorPlugins; }
    bool folderPlugins() const { return m_values.folderPlugins; }
    bool showFlatPanelOnStart() const { return m_values.showFlatPanelOnStart; }
    bool noBlend() const { return m_values.noBlend; }
    bool noLogo() const { return m_values.noLogo; }
    options::MenuState menu(const QString &entry) const { return m_values.menu(entry); }

    // Takes a folder as the working directory; false when it cannot be entered.
    using EnterFolder = std::function<bool(const QString &folder)>;

    // Sets the defaults and reads Options.dat from the catalogue folder (a missing or
    // unreadable file leaves the defaults). Each RootDir is handed to enterFolder in order,
    // resolved from the folder the one before left; without enterFolder the process's
    // working directory and the catalogue's folder are changed.
    void load(Catalogue &catalogue, const EnterFolder &enterFolder = {});
    // The same from the file's bytes, with folders resolved from `from`.
    void apply(const QByteArray &bytes, const QString &from, const EnterFolder &enterFolder);

Q_SIGNALS:
    void loaded();

private:
    options::Values m_values;
};

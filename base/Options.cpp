/*
 * Turns the text of the options file into a set of values and moves the catalogue through the
 * folders it names. Each line is split into a key and a value and applied to a struct that starts
 * from the defaults, so a key nobody knows changes nothing. The Options object replaces its values
 * whole, then hands the root folders one by one to a callback, and only after that emits its
 * signal. The file is read before the first move, so a folder entered on the way does not bring in
 * options of its own.
 */
#include "base/Options.h"

#include "base/Catalogue.h"
#include "base/CatalogueRecovery.h"
#include "base/PathResolver.h"
#include "base/ShortDate.h"
#include "base/TextFile.h"
#include "stringlib/ShortString.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <limits>
#include <optional>

namespace options {
namespace {

// Keys and values compare as the library's upper-case short strings.
bool same(const QString &a, const QString &b)
{
    const lexfold::ShortString x = lexfold::upCaseShort(a);
    const lexfold::ShortString y = lexfold::upCaseShort(b);
    // Element 0 is the length, so texts of unequal length differ at once and memcmp looks only at
    // the bytes in use.
    return x[0] == y[0] && std::memcmp(x.data() + 1, y.data() + 1, x[0]) == 0;
}

// Plain decimal with an optional sign, within the range of an int.
std::optional<int> toInteger(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // One past the largest int is let through here because the sign is applied later:
        // -2147483648 passes, while 2147483648 is refused after the loop. Testing at each digit
        // also keeps a long run of digits from overflowing the 64-bit value.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// Kept modulo 256, as an unsigned byte holds it.
int lowByte(int value)
{
    // 300 becomes 44 and -1 becomes 255.
    return int(unsigned(value) & 0xFFu);
}

void setMenu(Values &v, const QString &entry, bool hide)
{
    // The flags add up in one state per entry: Hide on one line and Disable on a later one leave
    // both set, and neither clears the other.
    for (auto &[name, state] : v.menus) {
        if (name == entry) {
            (hide ? state.hidden : state.disabled) = true;
            return;
        }
    }
    MenuState state;
    (hide ? state.hidden : state.disabled) = true;
    v.menus.append({entry, state});
}

void applyLine(Values &v, const QString &key, const QString &value)
{
    const auto is = [&key](const char *name) { return same(key, QString::fromLatin1(name)); };
    const auto valueIs = [&value](const char *name) { return same(value, QString::fromLatin1(name)); };

    // This key and PanelAnimateDelay write the same field, so their order in the file counts:
    // False followed by PanelAnimateDelay=80 ends at 80, the other way round at 0.
    if (is("AnimateFlatPanel")) {
        if (valueIs("False"))
            v.panelAnimateDelay = 0;
    } else if (is("UseNewPlugins")) {
        if (valueIs("False"))
            v.descriptorPlugins = false;
    } else if (is("UseOldPlugins")) {
        if (valueIs("True"))
            v.folderPlugins = true;
    } else if (is("ShowFlatPanelOnStart")) {
        if (valueIs("True"))
            v.showFlatPanelOnStart = true;
    } else if (is("UseOldFace")) {
        // accepted, and nothing follows from it
    } else if (is("UseFlatPanel")) {
        if (valueIs("True"))
            v.useFlatPanel = true;
    } else if (is("RootDir")) {
        v.rootDirs.append(value);
    } else if (is("PanelAnimateDelay")) {
        if (const std::optional<int> n = toInteger(value))
            v.panelAnimateDelay = lowByte(*n);
    } else if (is("MaxHintStrings")) {
        if (const std::optional<int> n = toInteger(value))
            v.maxHintStrings = lowByte(*n);
    } else if (is("NoBlend")) {
        if (valueIs("True"))
            v.noBlend = true;
    } else if (is("NoLogo")) {
        if (valueIs("True"))
            v.noLogo = true;
    } else if (is("DateFormat")) {
        if (ShortDate::isUsable(value))
            v.dateFormat = value;
    } else {
        for (const MenuKey &menuKey : menuKeys()) {
            if (!same(key, menuKey.key))
                continue;
            // A word other than Hide or Disable leaves the entry as it was.
            if (valueIs("Hide"))
                setMenu(v, menuKey.entry, true);
            else if (valueIs("Disable"))
                setMenu(v, menuKey.entry, false);
            return;
        }
    }
}

} // namespace

const QList<MenuKey> &menuKeys()
{
    // Built on the first call and kept for the rest of the run, so the reference returned stays
    // valid.
    static const QList<MenuKey> keys = [] {
        const char *const table[][2] = {
            {"Exit", "N10"},        {"Options", "N20"},      {"About", "N28"},
            {"Filters", "N35"},     {"Window", "N23"},       {"Disk", "N1"},
            {"Plugins", "N6"},      {"DiskAdd", "N21"},      {"DiskDel", "N3"},
            {"DiskEdit", "N31"},    {"DiskGive", "N7"},      {"DiskGet", "N8"},
            {"DiskHistory", "N9"},  {"DiskInfo", "N25"},     {"DiskAddMy", "N2"},
            {"DiskAddOther", "N22"}, {"WindowBlend", "N18"}, {"WindowSkins", "N27"},
            {"WindowDolg", "N11"},  {"WindowOtherDisks", "N14"}, {"WindowFind", "N5"},
        };
        QList<MenuKey> list;
        for (const auto &row : table)
            list.append({QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
        return list;
    }();
    return keys;
}

MenuState Values::menu(const QString &entry) const
{
    for (const auto &[name, state] : menus)
        if (name == entry)
            return state;
    return {};
}

std::pair<QString, QString> splitLine(const QString &line)
{
    QString key;
    QString gathered;
    for (const QChar c : line) {
        // Each = moves what was gathered into the key and drops the key before it: A=B=C ends with
        // key B and value C.
        if (c == u'=') {
            key = gathered;
            gathered.clear();
        } else {
            gathered += c;
        }
    }
    return {key, gathered};
}

Values parse(const QStringList &lines)
{
    Values v;
    for (const QString &line : lines) {
        const auto [key, value] = splitLine(line);
        applyLine(v, key, value);
    }
    return v;
}

Values parse(const QByteArray &bytes)
{
    return parse(textfile::parseLines(bytes));
}

QString rootDirTarget(const QString &from, const QString &value)
{
    if (value.isEmpty())
        return QString();
    QString path = value;
    // Done before the absolute test, which knows only the forward slash here: \disks\a counts as
    // absolute once it reads /disks/a.
    path.replace(u'\\', u'/');
    // A relative path is found whatever the letter case of its folders, as on Windows.
    const QFileInfo info(QDir::isAbsolutePath(path) ? path : PathResolver(from).resolve(path));
    // For a folder the execute permission is the right to enter it.
    if (!info.isDir() || !info.isExecutable())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

ShortDate recordDates(const QString &folder)
{
    const QString path = PathResolver(folder).resolve(kFileName);
    if (!QFileInfo(path).isFile())
        return ShortDate();
    // An unreadable file counts as an empty one, which leaves the format empty and so gives the
    // usual dates.
    return ShortDate(parse(textfile::readBytes(path).value_or(QByteArray())).dateFormat);
}

} // namespace options

Options::Options(QObject *parent) : QObject(parent) {}

void Options::apply(const QByteArray &bytes, const QString &from, const EnterFolder &enterFolder)
{
    m_values = options::parse(bytes);
    QString here = from;
    for (const QString &value : std::as_const(m_values.rootDirs)) {
        const QString target = options::rootDirTarget(here, value);
        // The starting point moves on only when the folder was entered. From /a the values b and c
        // lead to /a/b and /a/b/c; with b refused, c is looked for as /a/c.
        if (!target.isEmpty() && enterFolder && enterFolder(target))
            here = target;
    }
    Q_EMIT loaded();
}

void Options::load(Catalogue &catalogue, const EnterFolder &enterFolder)
{
    const EnterFolder enter = enterFolder ? enterFolder : EnterFolder([&catalogue](const QString &folder) {
        // The copy that holds its folder takes the new one first: a folder another copy has
        // open is not entered.
        FolderLock &lock = catalogue.folderLock();
        // A copy that holds no lock moves without taking one.
        if (!lock.folder().isEmpty()) {
            const FolderLock::Outcome taken = lock.take(folder);
            // A refused lock ends the move before the working directory or the catalogue's root
            // has changed.
            if (taken != FolderLock::Outcome::Taken && taken != FolderLock::Outcome::NotPossible)
                return false;
        }
        if (!QDir::setCurrent(folder))
            return false;
        catalogue.setRoot(folder);
        if (!lock.folder().isEmpty())
            CatalogueRecovery::run(catalogue); // what a killed run left there
        return true;
    });
    const QString path = catalogue.path(options::kFileName);
    std::optional<QByteArray> bytes;
    if (QFileInfo(path).isFile())
        bytes = textfile::readBytes(path);
    apply(bytes.value_or(QByteArray()), catalogue.root(), enter);
}

// KV.cfg: the option switches, the transparency settings and the column widths of three
// tables. Written whole when the program ends, read at every refresh.
#pragma once

#include "base/Status.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>

class Catalogue;

namespace kvcfg {

inline const QString kFileName = QStringLiteral("KV.cfg");

// The tables whose widths the file keeps, in the order of its width blocks.
enum class Table { Debtors = 0, Others = 1, Search = 2 };
constexpr int kTableCount = 3;
using ColumnCounts = std::array<int, kTableCount>;
using Widths = std::array<QList<int>, kTableCount>;

// Column counts and widths of a new window.
ColumnCounts designColumnCounts();
QList<int> designWidths(Table table);

// The file's content, as the close save writes it and as the read at every refresh finds it.
struct FileValues {
    bool sound = false;
    bool transparency = false;
    bool overdueCheck = false;
    bool menuIcons = false;
    bool effects = false;
    // As read, before any range is applied: end of file reads 0.
    int level = 0;
    int speed = 0;
    // Writing: every column but the last of each table. Reading: the widths found, in column
    // order, up to the first line that does not convert.
    Widths widths;
};

// Walks the bytes the way the settings read takes them: the first character is skipped, the
// switches follow one character each (the sound switch is the fourth), then the level, the
// speed (the rest of its line skipped) and one width per line for all but the last column
// of each table, with the column counts the tables have at this moment.
FileValues parse(const QByteArray &bytes, const ColumnCounts &columnCounts);

// The bytes the close save writes: line 1 the six switch characters and the level, line 2 the
// speed, then one width a line; every line ends with CR LF.
QByteArray write(const FileValues &values);

} // namespace kvcfg

// The settings of a run: the four check items of "Опции", the effects switch, the
// transparency level and effect speed, and the column widths the tables show.
class Settings : public QObject {
    Q_OBJECT
public:
    using Table = kvcfg::Table;

    explicit Settings(QObject *parent = nullptr);

    bool sound() const { return m_sound; }
    bool transparency() const { return m_transparency; }
    bool overdueCheck() const { return m_overdueCheck; }
    bool menuIcons() const { return m_menuIcons; }
    bool effects() const { return m_effects; }
    int level() const { return m_level; }
    int speed() const { return m_speed; }

    void setSound(bool on);
    void setTransparency(bool on);
    void setOverdueCheck(bool on);
    void setMenuIcons(bool on);
    void setEffects(bool on);
    // Kept within 0 to 255 and 1 to 15, as the sliders keep them.
    void setLevel(int level);
    void setSpeed(int speed);

    // The tables' column counts (the search table has 3, or 4 after an information search)
    // and the widths of all their columns, the last one included.
    int columnCount(Table table) const;
    void setColumnCount(Table table, int count);
    QList<int> columnWidths(Table table) const;
    int columnWidth(Table table, int column) const;
    void setColumnWidth(Table table, int column, int width);

    // The settings read from bytes: a missing file is empty bytes. The level read before the
    // transparency switch had its say (the value the accept action hands the windows).
    void applyFile(const QByteArray &bytes);
    int levelAsRead() const { return m_levelAsRead; }
    // What the close save writes now.
    QByteArray fileBytes() const;

    // The settings read from the catalogue folder. A missing file reads as empty. A file that is
    // there but cannot be read reads as empty too, is reported once (the status returned the
    // first time), and from then on is never overwritten.
    Status load(const Catalogue &catalogue);
    // The KV.cfg part of the close save: the file replaced whole. Ok without writing when the file
    // could not be read.
    Status save(const Catalogue &catalogue) const;

Q_SIGNALS:
    // Any value changed by a setter.
    void changed();
    // The settings read has put the file's values in place.
    void loaded();
    void columnWidthsChanged(Settings::Table table);

private:
    bool m_sound = true;
    bool m_transparency = true;
    bool m_overdueCheck = true;
    bool m_menuIcons = true;
    bool m_effects = true;
    int m_level = 220;
    int m_speed = 15;
    int m_levelAsRead = 220;
    kvcfg::ColumnCounts m_columnCounts;
    kvcfg::Widths m_widths;
    bool m_keepUnreadable = false;
    bool m_readProblemReported = false;
};

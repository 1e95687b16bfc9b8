#include "base/Settings.h"

#include "base/Catalogue.h"
#include "base/TextFile.h"

#include <QFileInfo>

#include <cerrno>

#include <algorithm>
#include <limits>

namespace kvcfg {
namespace {

// The settings read over the file's bytes: characters, numbers, lines.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes)
    {
        // Ctrl+Z ends a text file's data, as every other reader of the folder takes it.
        const qsizetype eof = m_bytes.indexOf('\x1a');
        m_end = eof < 0 ? m_bytes.size() : eof;
    }

    bool atEnd() const { return m_pos >= m_end; }

    // One character; at the end of the file a value that is not '1'.
    char readChar() { return atEnd() ? '\0' : m_bytes.at(m_pos++); }

    // Blanks and line ends skipped, then the text up to the next blank or line end. End of
    // file reads 0; text that is not a number reads as notNumber.
    int readNumber(int notNumber)
    {
        while (!atEnd() && isSeparator(m_bytes.at(m_pos)))
            ++m_pos;
        const qsizetype start = m_pos;
        while (!atEnd() && !isSeparator(m_bytes.at(m_pos)))
            ++m_pos;
        if (start == m_pos)
            return 0;
        return toNumber(m_bytes.mid(start, m_pos - start)).value_or(notNumber);
    }

    // The rest of the line, its line end consumed.
    QByteArray readLine()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_bytes.at(m_pos) != '\n')
            ++m_pos;
        QByteArray line = m_bytes.mid(start, m_pos - start);
        if (!atEnd())
            ++m_pos;
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    // Decimal with an optional sign; a number too large for an int is held at its bound.
    static std::optional<int> toNumber(const QByteArray &text)
    {
        qsizetype i = 0;
        bool negative = false;
        if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
            negative = text.at(i++) == '-';
        if (i == text.size())
            return std::nullopt;
        qint64 value = 0;
        for (; i < text.size(); ++i) {
            const char c = text.at(i);
            if (c < '0' || c > '9')
                return std::nullopt;
            value = std::min<qint64>(value * 10 + (c - '0'), qint64(std::numeric_limits<int>::max()) + 1);
        }
        if (negative)
            value = -value;
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

private:
    static bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
};

char flag(bool on)
{
    return on ? '1' : '0';
}

} // namespace

ColumnCounts designColumnCounts()
{
    return {4, 6, 3};
}

QList<int> designWidths(Table table)
{
    switch (table) {
    case Table::Debtors:
        return {92, 106, 68, 62};
    case Table::Others:
        return QList<int>(6, 60);
    case Table::Search:
        break;
    }
    return QList<int>(4, 85); // room for the information search's fourth column
}

FileValues parse(const QByteArray &bytes, const ColumnCounts &columnCounts)
{
    Reader in(bytes);
    FileValues v;
    in.readChar(); // the first character is never looked at
    v.transparency = in.readChar() == '1';
    v.overdueCheck = in.readChar() == '1';
    v.sound = in.readChar() == '1';
    v.menuIcons = in.readChar() == '1';
    v.effects = in.readChar() == '1';
    // The program never writes a level or speed that is not a number; such text reads as
    // a file without them would have them: opaque, slowest.
    v.level = in.readNumber(255);
    v.speed = in.readNumber(1);
    in.readLine();
    for (int t = 0; t < kTableCount; ++t) {
        for (int column = 0; column < columnCounts[size_t(t)] - 1; ++column) {
            const std::optional<int> width = Reader::toNumber(in.readLine().trimmed());
            if (!width)
                return v; // the first line that does not convert ends every width
            v.widths[size_t(t)].append(*width);
        }
    }
    return v;
}

QByteArray write(const FileValues &v)
{
    QByteArray out;
    out += flag(v.sound);
    out += flag(v.transparency);
    out += flag(v.overdueCheck);
    out += flag(v.sound);
    out += flag(v.menuIcons);
    out += flag(v.effects);
    out += QByteArray::number(v.level) + "\r\n";
    out += QByteArray::number(v.speed) + "\r\n";
    for (const QList<int> &table : v.widths)
        for (int width : table)
            out += QByteArray::number(width) + "\r\n";
    return out;
}

} // namespace kvcfg

Settings::Settings(QObject *parent) : QObject(parent), m_columnCounts(kvcfg::designColumnCounts())
{
    for (int t = 0; t < kvcfg::kTableCount; ++t)
        m_widths[size_t(t)] = kvcfg::designWidths(Table(t));
}

namespace {

template <typename T>
bool assign(T &field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void Settings::setSound(bool on)
{
    if (assign(m_sound, on))
        Q_EMIT changed();
}

void Settings::setTransparency(bool on)
{
    if (assign(m_transparency, on))
        Q_EMIT changed();
}

void Settings::setOverdueCheck(bool on)
{
    if (assign(m_overdueCheck, on))
        Q_EMIT changed();
}

void Settings::setMenuIcons(bool on)
{
    if (assign(m_menuIcons, on))
        Q_EMIT changed();
}

void Settings::setEffects(bool on)
{
    if (assign(m_effects, on))
        Q_EMIT changed();
}

void Settings::setLevel(int level)
{
    if (assign(m_level, std::clamp(level, 0, 255)))
        Q_EMIT changed();
}

void Settings::setSpeed(int speed)
{
    if (assign(m_speed, std::clamp(speed, 1, 15)))
        Q_EMIT changed();
}

int Settings::columnCount(Table table) const
{
    return m_columnCounts[size_t(table)];
}

void Settings::setColumnCount(Table table, int count)
{
    count = std::max(count, 0);
    QList<int> &widths = m_widths[size_t(table)];
    const QList<int> design = kvcfg::designWidths(table);
    while (widths.size() < count)
        widths.append(widths.size() < design.size() ? design.at(widths.size()) : design.last());
    m_columnCounts[size_t(table)] = count;
}

QList<int> Settings::columnWidths(Table table) const
{
    return m_widths[size_t(table)].mid(0, columnCount(table));
}

int Settings::columnWidth(Table table, int column) const
{
    const QList<int> &widths = m_widths[size_t(table)];
    return column >= 0 && column < widths.size() ? widths.at(column) : 0;
}

void Settings::setColumnWidth(Table table, int column, int width)
{
    QList<int> &widths = m_widths[size_t(table)];
    if (column < 0 || column >= widths.size())
        return;
    if (assign(widths[column], std::max(width, 0)))
        Q_EMIT columnWidthsChanged(table);
}

void Settings::applyFile(const QByteArray &bytes)
{
    const kvcfg::FileValues v = kvcfg::parse(bytes, m_columnCounts);
    m_transparency = v.transparency;
    m_overdueCheck = v.overdueCheck;
    m_sound = v.sound;
    m_menuIcons = v.menuIcons;
    m_effects = v.effects;
    m_level = std::clamp(v.level, 0, 255);
    m_levelAsRead = m_level;
    // The transparency check box's handling: with transparency off the level is opaque.
    if (!m_transparency)
        m_level = 255;
    m_speed = std::clamp(v.speed, 1, 15);
    for (int t = 0; t < kvcfg::kTableCount; ++t) {
        const QList<int> &read = v.widths[size_t(t)];
        QList<int> &widths = m_widths[size_t(t)];
        for (qsizetype column = 0; column < read.size() && column < widths.size(); ++column)
            widths[column] = std::max(read.at(column), 0);
    }
    Q_EMIT changed();
    for (int t = 0; t < kvcfg::kTableCount; ++t)
        Q_EMIT columnWidthsChanged(Table(t));
    Q_EMIT loaded();
}

QByteArray Settings::fileBytes() const
{
    kvcfg::FileValues v;
    v.sound = m_sound;
    v.transparency = m_transparency;
    v.overdueCheck = m_overdueCheck;
    v.menuIcons = m_menuIcons;
    v.effects = m_effects;
    v.level = m_level;
    v.speed = m_speed;
    for (int t = 0; t < kvcfg::kTableCount; ++t)
        v.widths[size_t(t)] = m_widths[size_t(t)].mid(0, std::max(columnCount(Table(t)) - 1, 0));
    return kvcfg::write(v);
}

Status Settings::load(const Catalogue &catalogue)
{
    const QString path = catalogue.path(kvcfg::kFileName);
    const QFileInfo info(path);
    std::optional<QByteArray> bytes;
    if (info.exists() || info.isSymLink()) {
        const textfile::FileRead read = textfile::readFile(path);
        if (read.isRead())
            bytes = read.bytes;
        if (!bytes) {
            m_keepUnreadable = true;
            applyFile(QByteArray());
            if (m_readProblemReported)
                return Status::ok();
            m_readProblemReported = true;
            // A link to nothing reads as missing, yet is there in the file's place.
            const QString reason = read.reason.isEmpty() ? statusdetail::systemErrorText(ENOENT) : read.reason;
            return Status::failed(Status::Kind::NotReadable, catalogue.displayName(path), reason);
        }
    }
    m_keepUnreadable = false;
    applyFile(bytes.value_or(QByteArray()));
    return Status::ok();
}

Status Settings::save(const Catalogue &catalogue) const
{
    if (m_keepUnreadable)
        return Status::ok();
    return catalogue.named(textfile::writeBytesAtomic(catalogue.path(kvcfg::kFileName), fileBytes()));
}

// Code page 1251 <-> QString, by table: one byte is one UTF-16 unit both ways.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cp1251 {

// The character of one byte. 0x98 (undefined in the code page) maps to U+0098 and back,
// so a foreign file survives a round trip.
char16_t decodeByte(unsigned char byte);

// The byte of a unit outside ASCII and the main Cyrillic block, or -1.
int encodeRareUnit(char16_t unit);

// The byte of one UTF-16 unit, or -1 when the code page has no such character.
// Inline for the common cases: it runs for every character of every search candidate.
inline int encodeUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit;
    if (unit >= 0x0410 && unit <= 0x044F) // А..я
        return unit - 0x0410 + 0xC0;
    return encodeRareUnit(unit);
}

QString decode(const char *data, qsizetype size);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

// Index of the first character that the code page cannot hold, or -1.
qsizetype firstUnencodable(const QString &text);
inline bool canEncode(const QString &text) { return firstUnencodable(text) < 0; }

// The bytes of text, or nothing when a character cannot be held.
std::optional<QByteArray> encode(const QString &text);

// Appends the bytes of text to out; false (out unchanged) when a character cannot be held.
bool appendEncoded(QByteArray &out, const QString &text);

} // namespace cp1251

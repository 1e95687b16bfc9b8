/*
 * Carries text between QString and length-prefixed code page 1251 buffers, and does its folding
 * and searching through the C functions of lexfold.h. The search path cuts both texts to 255
 * characters, folds them and asks CompareStr for containment, with '?' standing for what the code
 * page lacks. The key path, upCase and sameKey, instead walks the whole text in chunks and leaves
 * such characters alone. Nothing is kept between calls here; the upper-case table lives in the
 * library.
 */
#include "stringlib/ShortString.h"

#include "stringlib/Cp1251.h"
#include "stringlib/lexfold.h"

#include <cstring>

namespace lexfold {

qsizetype writeShort(unsigned char *out, const QString &text)
{
    const qsizetype n = qMin<qsizetype>(text.size(), kShortMax);
    out[0] = static_cast<unsigned char>(n);
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const int b = cp1251::encodeUnit(units[i]);
        out[i + 1] = static_cast<unsigned char>(b < 0 ? '?' : b);
    }
    return n + 1;
}

ShortString toShort(const QString &text)
{
    ShortString s; // only the length byte and the characters it counts are ever read
    writeShort(s.data(), text);
    return s;
}

QString fromShort(const ShortString &s)
{
    return cp1251::decode(reinterpret_cast<const char *>(s.data() + 1), s[0]);
}

ShortString upCaseShort(const QString &text)
{
    ShortString src = toShort(text);
    ShortString out;
    UpCaseStr(out.data(), src.data());
    return out;
}

QString upCase(const QString &text)
{
    QString out = text;
    char16_t *units = reinterpret_cast<char16_t *>(out.data());
    // 600 characters go through as chunks of 255, 255 and 90.
    for (qsizetype start = 0; start < text.size(); start += kShortMax) {
        const qsizetype n = qMin<qsizetype>(text.size() - start, kShortMax);
        ShortString chunk{};
        chunk[0] = static_cast<unsigned char>(n);
        bool any = false;
        for (qsizetype i = 0; i < n; ++i) {
            const int b = cp1251::encodeUnit(units[start + i]);
            // A 0 holds the place of a character without a byte, so chunk positions stay in step
            // with units; the write-back below skips it.
            chunk[size_t(i + 1)] = static_cast<unsigned char>(b < 0 ? 0 : b);
            // 0x61 is 'a', the lowest byte UpCaseStr changes.
            any = any || b >= 0x61;
        }
        if (!any)
            continue; // nothing the library could fold
        UpCaseStr(chunk.data(), chunk.data());
        for (qsizetype i = 0; i < n; ++i) {
            if (cp1251::encodeUnit(units[start + i]) >= 0)
                units[start + i] = cp1251::decodeByte(chunk[size_t(i + 1)]);
        }
    }
    return out;
}

bool sameKey(const QString &a, const QString &b)
{
    // upCase keeps the length, so texts of different sizes cannot match and are not folded.
    return a.size() == b.size() && upCase(a) == upCase(b);
}

bool matchesFolded(const ShortString &foldedQuery, const QString &candidate)
{
    const ShortString c = upCaseShort(candidate);
    // The query goes first: CompareStr looks for its first argument inside the second, and an
    // empty query matches everything.
    return CompareStr(foldedQuery.data(), c.data()) != 0;
}

bool matches(const QString &query, const QString &candidate)
{
    return matchesFolded(upCaseShort(query), candidate);
}

QString version()
{
    ShortString s{};
    GetVer(s.data());
    return fromShort(s);
}

VersionCheck checkVersion(const QString &versionText)
{
    // Without a full stop the minor part is empty, which does not read as a number.
    const qsizetype dot = versionText.indexOf(u'.');
    const QString majorText = dot < 0 ? versionText : versionText.left(dot);
    const QString minorText = dot < 0 ? QString() : versionText.mid(dot + 1).remove(u'.');
    bool okMajor = false, okMinor = false;
    const int major = majorText.toInt(&okMajor);
    const int minor = minorText.toInt(&okMinor);
    if (!okMajor || !okMinor)
        return VersionCheck::Unrecognised;
    // 256.5 has a major low byte of 0 and is Outdated, as is 1.1; 1.6 is Accepted.
    return (major & 0xFF) != 0 && (minor & 0xFF) > 1 ? VersionCheck::Accepted : VersionCheck::Outdated;
}

bool versionAccepted(const QString &versionText)
{
    return checkVersion(versionText) == VersionCheck::Accepted;
}

} // namespace lexfold

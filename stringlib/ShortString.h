// QString <-> the library's short strings, and the case-blind tests built on them.
#pragma once

#include <QString>

#include <array>

namespace lexfold {

constexpr int kShortMax = 255;
using ShortString = std::array<unsigned char, 256>;

// Cuts text to its first 255 characters and converts it; a character that code page
// 1251 cannot hold becomes '?'.
ShortString toShort(const QString &text);
// The same written at out, which has room for 256 bytes; returns the bytes written.
qsizetype writeShort(unsigned char *out, const QString &text);
QString fromShort(const ShortString &s);

// UpCaseStr on a short string.
ShortString upCaseShort(const QString &text);

// The upper-case form of text of any length, folded by the library chunk by chunk.
// Characters outside the code page are kept as they are.
QString upCase(const QString &text);

// Equal without regard to case: the library's upper-case forms are the same.
bool sameKey(const QString &a, const QString &b);

// The search test: both texts cut to 255 characters and upper-cased, then CompareStr(query, candidate).
bool matches(const QString &query, const QString &candidate);
// Same test with the query already upper-cased (the search folds it once per candidate).
bool matchesFolded(const ShortString &foldedQuery, const QString &candidate);

// GetVer's text and the start-up check of it. The text splits at its first full stop; further
// full stops in the minor part are left out, so 1.2.5 reads as major 1, minor 25. Each part
// counts by its low byte: major non-zero and minor above 1 pass.
QString version();
enum class VersionCheck { Accepted, Outdated, Unrecognised };
VersionCheck checkVersion(const QString &versionText);
bool versionAccepted(const QString &versionText); // checkVersion() == Accepted

} // namespace lexfold

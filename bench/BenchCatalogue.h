// What the catalogue generator and the benchmarks agree on.
#pragma once

#include "base/ShortDate.h"

#include <QDate>
#include <QString>

namespace benchcatalogue {

// Written last into a finished catalogue; a different version means "generate again".
inline const QString kStampFile = QStringLiteral("bench-catalogue.stamp");
inline const QString kStampVersion = QStringLiteral("kelvaro-bench-catalogue v2");
// v1 wrote the same bytes without KV.cfg (the overdue check off).
inline const QString kStampVersionWithoutSettings = QStringLiteral("kelvaro-bench-catalogue v1");

// How many types and debtors a catalogue written with --wide-lists lists, and its folder.
inline constexpr int kWideLists = 100000;
inline constexpr int kWideDisks = 1000;
inline QString wideFolder(const QString &root)
{
    return root + QStringLiteral("/disks-%1-wide").arg(kWideDisks);
}

// The day the overdue loans are counted from (the benchmarks' fixed clock).
inline QDate today()
{
    return QDate(2026, 12, 21);
}

// The records' dates are day.month.year, whatever the machine's locale.
inline ShortDate dates()
{
    return ShortDate(QStringLiteral("dd.MM.yyyy"));
}

// <root>/disks-<n>: one folder per catalogue size.
inline QString folder(const QString &root, int disks)
{
    return root + QStringLiteral("/disks-%1").arg(disks);
}

} // namespace benchcatalogue

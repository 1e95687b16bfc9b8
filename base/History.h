// The lines of the history window, worked out from a record without any widget.
#pragma once

#include "base/DiskRecord.h"

#include <QString>
#include <QStringList>

namespace history {

inline const QString kOwnTypeHeading = QStringLiteral("Тип Диска:");
inline const QString kOthersFirstLine = QStringLiteral("Чужой диск !!!");
inline const QString kOwnerHeading = QStringLiteral("Хозяин диска:");
inline const QString kOthersTypeHeading = QStringLiteral("Тип диска:");
inline const QString kDateHeading = QStringLiteral("C:"); // a Latin C
inline const QString kUntilHeading = QStringLiteral("До:");
inline const QString kDebtorHeading = QStringLiteral("Должник :");
inline const QString kSeparator = QString(86, u'-');

// The header, then every lending entry as written (date, until, debtor; empty values left
// out), each closed by the separator. A missing record reads as an own disk without a type.
QStringList lines(const DiskRecord &record);

} // namespace history

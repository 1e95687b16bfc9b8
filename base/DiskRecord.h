// The record file of one disk: header (type, or "Чужой", owner, type) and lending entries.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kOthersMarker = QStringLiteral("Чужой");
inline const QString kOpenEnded = QStringLiteral("Бессрочно");

struct LendingEntry {
    QString given;  // the date the entry was written
    QString debtor; // empty for a take-back
    QString until;  // "Бессрочно", a date, or empty for a take-back
    bool operator==(const LendingEntry &o) const
    {
        return given == o.given && debtor == o.debtor && until == o.until;
    }
};

struct DiskRecord {
    bool others = false; // first line is exactly "Чужой"
    QString owner;
    QString type;
    QList<LendingEntry> entries;

    // The last entry (empty values when there is none).
    LendingEntry current() const { return entries.isEmpty() ? LendingEntry{} : entries.last(); }
    bool isLent() const { return !current().debtor.isEmpty(); }
};

// The four reading steps over the lines of a record; a line missing at the end reads as empty.
DiskRecord parseRecord(const QStringList &lines);

// Only the header and the last entry, without building the whole history (the scans).
struct RecordState {
    bool others = false;
    QString owner;
    QString type;
    LendingEntry current;
    bool isLent() const { return !current.debtor.isEmpty(); }
};
RecordState parseRecordState(const char *data, qsizetype size);
// The same for a disk that counts in the base scan (another's, or lent); nothing for an own
// disk at home, of which nothing is decoded.
std::optional<RecordState> parseCountedRecordState(const char *data, qsizetype size);
RecordState parseRecordState(const QStringList &lines);

// The lines of a new record.
QStringList ownRecordLines(const QString &type);
QStringList othersRecordLines(const QString &owner, const QString &type);

// Line 1 (own) or line 3 (another's) replaced by type; the record as read decides which.
QStringList withType(QStringList lines, const QString &type);

// Keeps the header and the last entry: keep count 6 when line 1 is "Чужой", else 4. A record
// of no more lines than that is kept as it is; after clearing, the record reads the same
// state (lent or not, debtor, given, until) as before.
QStringList withClearedHistory(QStringList lines);

// The refresh's pass over every record: who holds which disk, and the others' disks.
#pragma once

#include "base/ShortDate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Catalogue;

struct DebtorRow {
    QString debtor, disk, given, until;
};

struct OthersRow {
    QString disk, owner, type, debtor, given, until;
};

// Plain bundles of texts: a growing table moves its rows with realloc instead of copying them
// into a second array beside the first.
Q_DECLARE_TYPEINFO(DebtorRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(OthersRow, Q_RELOCATABLE_TYPE);

struct BaseScanResult {
    QList<DebtorRow> debtors; // one per lent disk, in list order
    QList<OthersRow> others;  // one per another's disk, in list order
};

// Reads the record of every name, in order. Missing records count nowhere.
BaseScanResult scanBase(const Catalogue &catalogue, const QStringList &names);

struct OverdueWarning {
    enum class Kind { Overdue, NotADate };
    Kind kind;
    QString debtor, disk, until;
    // The box text: "<debtor> должен вернуть диск <disk>", or ours for a bad date.
    QString text() const;
};

// Rows whose until date is today or earlier, and rows whose until text is not a date,
// in table order. "Бессрочно" and empty until texts are skipped.
QList<OverdueWarning> overdueLoans(const QList<DebtorRow> &rows, const QDate &today,
                                   const ShortDate &dates);

// One box for all the until texts of a check that are not dates: how many disks, the first
// few of them, and what a date looks like. Empty when every until text was read.
QString unreadableDatesText(const QList<OverdueWarning> &warnings, const QDate &today,
                            const ShortDate &dates);

/*
 * Turns one disk record into the flat list of text lines shown as its history, a header first and
 * then a block for each lending entry.
 */
#include "base/History.h"

namespace history {

QStringList lines(const DiskRecord &record)
{
    QStringList out;
    // An entry adds at most seven lines: three pairs of heading and value, then the separator.
    out.reserve(4 + record.entries.size() * 7);
    if (record.others) {
        out << kOthersFirstLine << kOwnerHeading << record.owner << kOthersTypeHeading << record.type;
    } else {
        out << kOwnTypeHeading << record.type;
    }
    out << kSeparator;
    // The record stores date, debtor, until; the list shows date, until, debtor.
    for (const LendingEntry &entry : record.entries) {
        if (!entry.given.isEmpty())
            out << kDateHeading << entry.given;
        if (!entry.until.isEmpty())
            out << kUntilHeading << entry.until;
        if (!entry.debtor.isEmpty())
            out << kDebtorHeading << entry.debtor;
        out << kSeparator;
    }
    return out;
}

} // namespace history

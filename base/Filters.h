// The disk list's filters: entries "+|Kind=<type>|" and "+|Dolg=<debtor>|".
#pragma once

#include <QString>
#include <QStringList>

class Catalogue;

namespace filters {

struct EntryValues {
    QString type;   // empty when the entry names no type
    QString debtor; // empty when the entry names no debtor
};

QString kindEntry(const QString &type);
QString debtorEntry(const QString &debtor);

// The token walk: "=" closes a keyword (Dolg or Kind, case-blind), "|" closes a value.
EntryValues parseEntry(const QString &entry);

// Keep test of one disk: a non-empty value found as a substring, letter case counting.
bool keeps(const EntryValues &values, const QString &diskType, const QString &diskDebtor);

// One pass: the names of `input` that the entry keeps, in input order; reads every record.
QStringList applyPass(const Catalogue &catalogue, const QStringList &input, const EntryValues &values);

// Every entry in turn, each narrowing the result of the one before.
QStringList applyAll(const Catalogue &catalogue, const QStringList &names, const QStringList &entries);

// Case-blind alphabetical order for the sorted list.
void sortNames(QStringList &names);

} // namespace filters

// The search of the search window as plain functions: the candidates and result rows of
// each mode, the match test and the progress bar's range. No widget in here.
#pragma once

#include "base/BaseScan.h"
#include "stringlib/FoldedList.h"
#include "stringlib/ShortString.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Catalogue;

namespace search {

enum class Mode { None, Name, Type, Debtor, Information };

// The caption above the query box and the list file behind its drop-down (empty: none).
QString queryCaption(Mode mode);
QString listFile(Mode mode);

// The result table's headers: three, and a fourth during and after an information search.
QStringList headers(bool information);

struct ResultRow {
    QString disk, type, debtor, found;
    QStringList cells(bool information) const;
    bool operator==(const ResultRow &o) const
    {
        return disk == o.disk && type == o.type && debtor == o.debtor && found == o.found;
    }
};

// A disk's type and the debtor of its last entry, read from its record; empty when missing.
struct DiskFacts {
    QString type, debtor;
};
DiskFacts readFacts(const Catalogue &catalogue, const QString &disk);

// What a search runs over: the main list as it stands after the refresh (with the names
// upper-cased, when the list keeps them so), the number of names in BaseList, and the
// debtors table.
struct Candidates {
    QStringList listed;
    qsizetype baseCount = 0;
    QList<DebtorRow> debtors;
    lexfold::FoldedList listedKeys; // made from listed when it does not hold as many entries
};

// The progress bar runs from 0 to this; it shows only when the maximum exceeds 15.
int progressMaximum(Mode mode, const Candidates &candidates);
bool showsProgress(int maximum);

// The match test with the query upper-cased once as long as its text does not change.
class Matcher {
public:
    bool matches(const QString &query, const QString &candidate);
    // The same with the candidate already cut and upper-cased.
    bool matchesFolded(const QString &query, const unsigned char *foldedCandidate);

private:
    void fold(const QString &query);

    bool m_valid = false;
    QString m_query;
    lexfold::ShortString m_folded{};
};

struct Hooks {
    // The query text, read afresh for every candidate.
    std::function<QString()> query;
    // A match: the row to add.
    std::function<void(const ResultRow &)> found;
    // The progress bar's new position.
    std::function<void(int)> progress;
    // After each candidate of the name, type and debtor searches (the window lets events
    // through here); false stops the search.
    std::function<bool()> step;
};

struct Outcome {
    int found = 0;
    bool stopped = false;
    QString lastMatchedDisk; // the information search selects it in the main list
};

// Runs one search over the candidates; rows come out through the hooks in the order found.
Outcome run(const Catalogue &catalogue, Mode mode, const Candidates &candidates, const Hooks &hooks);

} // namespace search

#include "BaseScan.h"

#include "Catalogue.h"
#include "ShortDate.h"
#include "TextFile.h"

#include <memory>

BaseScanResult scanBase(const Catalogue &catalogue, const QStringList &names)
{
    BaseScanResult result;
    // One lookup of the folder per scan; each record is opened by its direct path, and only
    // a miss consults a listing of the folder, made once for the whole scan.
    const QString folder = catalogue.path(kDisksFolder) + u'/';
    std::unique_ptr<FolderIndex> index;

    for (const QString &name : names) {
        const QString fileName = name + QStringLiteral(".dat");
        std::optional<QByteArray> bytes = textfile::readBytes(folder + fileName);
        if (!bytes) {
            if (!index)
                index = std::make_unique<FolderIndex>(folder);
            const QString onDisk = index->find(fileName);
            if (!onDisk.isEmpty() && onDisk != fileName)
                bytes = textfile::readBytes(folder + onDisk);
        }
        if (!bytes)
            continue; // a missing record is an own disk that is not lent: nothing to count

        const RecordState state = parseRecordState(bytes->constData(), bytes->size());
        if (state.others) {
            OthersRow row{name, state.owner, state.type, QString(), QString(), QString()};
            if (state.isLent()) {
                row.debtor = state.current.debtor;
                row.given = state.current.given;
                row.until = state.current.until;
            }
            result.others.append(row);
        }
        if (state.isLent())
            result.debtors.append(
                DebtorRow{state.current.debtor, name, state.current.given, state.current.until});
    }
    return result;
}

QString OverdueWarning::text() const
{
    if (kind == Kind::Overdue)
        return debtor + QStringLiteral(" должен вернуть диск ") + disk;
    return QStringLiteral("Срок возврата диска «%1» записан не датой: «%2». Проверьте запись диска.")
        .arg(disk, until);
}

QList<OverdueWarning> overdueLoans(const QList<DebtorRow> &rows, const QDate &today)
{
    QList<OverdueWarning> warnings;
    for (const DebtorRow &row : rows) {
        if (row.until.isEmpty() || row.until == kOpenEnded)
            continue;
        const QDate until = shortdate::fromText(row.until);
        if (!until.isValid())
            warnings.append(OverdueWarning{OverdueWarning::Kind::NotADate, row.debtor, row.disk, row.until});
        else if (until <= today)
            warnings.append(OverdueWarning{OverdueWarning::Kind::Overdue, row.debtor, row.disk, row.until});
    }
    return warnings;
}

/*
 * Carries out the disk commands against lists held in memory and keeps those lists, the shown rows
 * and the files on disk in step. An add, delete or rename changes m_baseList first, has
 * writeBaseList or the catalogue put it on disk, and reverses the change in memory when that
 * fails. m_listed and m_listedKeys run row for row, so both are edited before a signal tells the
 * windows. An add also needs its change note on disk before the record is made, and lets it go
 * once the add is settled. Checks come back as Problems inside an Outcome, which the caller shows.
 */
#include "base/CatalogueSession.h"

#include "base/CatalogueRecovery.h"
#include "base/DiskName.h"
#include "base/Filters.h"
#include "base/PathResolver.h"
#include "base/ShortDate.h"
#include "base/TextFile.h"
#include "ports/Clock.h"
#include "ports/Prompts.h"
#include "stringlib/Cp1251.h"
#include "stringlib/ShortString.h"

#include <QFileInfo>

using Problem = CatalogueSession::Problem;
using Outcome = CatalogueSession::Outcome;
using Kind = CatalogueSession::Problem::Kind;
using State = CatalogueSession::Outcome::State;

namespace {

// The text stays empty here: the file and the reason travel in the status.
Problem writeFailed(const Status &status)
{
    return Problem{Kind::WriteFailed, QString(), status};
}

// The status is ok because nothing was written, so two such problems compare equal when their kind
// and text agree.
Problem about(Kind kind, const QString &text = QString())
{
    return Problem{kind, text, Status::ok()};
}

Outcome outcome(State state, QList<Problem> problems = {})
{
    return Outcome{state, std::move(problems)};
}

} // namespace

// The catalogue, clock and prompts are held by reference and not owned: all three must outlive the
// session.
CatalogueSession::CatalogueSession(Catalogue &catalogue, const Clock &clock, Prompts &prompts, QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_clock(clock), m_prompts(prompts)
{
}

CatalogueSession::~CatalogueSession()
{
    // A std::thread destroyed while still joinable ends the program through std::terminate, so a
    // listing that has not finished holds up the close.
    waitForListingAhead();
}

void CatalogueSession::waitForListingAhead()
{
    // Not joinable before the first refresh, nor after an earlier wait, so this may be called at
    // any time and more than once.
    if (m_listingAhead.joinable())
        m_listingAhead.join();
}

// What is written is m_baseList as it stands, so a delete or rename must already have changed it,
// and must change it back when the status is a failure. `disk` is read for those two ways alone,
// `newName` for a rename alone.
Status CatalogueSession::writeBaseList(BaseWrite how, const QString &disk, const QString &newName)
{
    switch (how) {
    case BaseWrite::IfChanged:
        return m_catalogue.writeListIfChanged(kBaseList, m_baseList);
    case BaseWrite::DeletingFiles:
        return m_catalogue.deleteDisk(disk, kBaseList, m_baseList);
    case BaseWrite::RenamingFiles:
        return m_catalogue.renameDisk(disk, newName, kBaseList, m_baseList);
    case BaseWrite::Always:
        break;
    }
    return m_catalogue.writeList(kBaseList, m_baseList);
}

Status CatalogueSession::reloadBaseList()
{
    // Read over the list it has: the unchanged names are not held twice.
    if (std::optional<QStringList> names = m_catalogue.reloadList(kBaseList, m_baseList)) {
        m_baseList = std::move(*names);
        return Status::ok();
    }
    // Nothing could be read, so the names in memory stay as they are and become the file.
    return writeBaseList();
}

BaseScanResult CatalogueSession::scan()
{
    // The old rows go before the scan makes the new ones: their array too, which clear() would
    // keep (38 MB with a million disks, on top of the new rows).
    QList<DebtorRow>().swap(m_debtorRows);
    BaseScanResult result = scanBase(m_catalogue, m_baseList);
    // QList shares its array between copies until one is changed, so keeping the rows here does
    // not double them.
    m_debtorRows = result.debtors;
    return result;
}

void CatalogueSession::refresh()
{
    // The reload must come before the scan, which goes through m_baseList. A failed reload is only
    // reported: the scan then runs over the names already in memory.
    Q_EMIT scanned(BaseScanResult{});
    Q_EMIT baseListReloaded(reloadBaseList());
    // Open windows show the new rows while the overdue boxes that follow are up.
    Q_EMIT scanned(scan());
    Q_EMIT refreshedOn(m_clock.today());
    // The flag keeps this to one run per session. Assigning to m_listingAhead while it still held
    // a joinable thread would end the program.
    if (!m_listedAhead) {
        m_listedAhead = true;
        // The path is worked out here and captured by value, so the thread touches neither the
        // session nor the catalogue.
        m_listingAhead = std::thread([disks = m_catalogue.path(kDisksFolder)] { PathResolver::listAhead(disks); });
    }
}

void CatalogueSession::relist()
{
    // Made from m_baseList and not from m_listed, so names an earlier filter hid come back once
    // that filter is gone.
    QStringList names = m_filterList.isEmpty() ? m_baseList : filters::applyAll(m_catalogue, m_baseList, m_filterList);
    if (m_sorted)
        filters::sortNames(names);
    setListed(std::move(names));
}

void CatalogueSession::sortListed()
{
    // Nothing here sets this back to false: from now on each relist sorts too.
    m_sorted = true;
    QStringList names = m_listed;
    filters::sortNames(names);
    setListed(std::move(names));
}

void CatalogueSession::setListed(QStringList names)
{
    m_listedKeys = lexfold::FoldedList(); // the old keys go before the new ones are made
    m_listedKeys = lexfold::FoldedList(names);
    // The names are moved only after the keys were made from them, and listedReset goes out when
    // both lists agree again.
    m_listed = std::move(names);
    Q_EMIT listedReset();
}

void CatalogueSession::setCurrentDisk(const QString &name)
{
    // The signal goes out even when the name is the one already set, so receivers may be told the
    // same disk twice.
    m_currentDisk = name;
    Q_EMIT currentDiskChanged(name);
}

DiskRecord CatalogueSession::showDisk(const QString &name)
{
    // The current disk is set before the record is read, so a receiver of diskShown already finds
    // it in currentDisk().
    setCurrentDisk(name);
    const DiskRecord record = m_catalogue.readRecord(name);
    Q_EMIT diskShown(name, record);
    return record;
}

void CatalogueSession::addFilter(const QString &entry)
{
    // Equal entries are not merged: one added twice has to be removed twice. The shown names
    // change only at the next relist.
    m_filterList.append(entry);
    Q_EMIT filtersChanged();
}

void CatalogueSession::removeFilter(const QString &entry)
{
    const qsizetype at = diskname::indexIn(m_filterList, entry);
    if (at >= 0)
        m_filterList.removeAt(at);
    // Told even when no entry matched.
    Q_EMIT filtersChanged();
}

void CatalogueSession::clearFilters()
{
    m_filterList.clear();
    Q_EMIT filtersChanged();
}

QList<Problem> CatalogueSession::loadChooserLists()
{
    QList<Problem> problems;
    // A list that can be neither read nor created still ends up empty in memory, and the remaining
    // lists are loaded all the same.
    const auto loadOrCreate = [&](const QString &fileName) {
        if (std::optional<QStringList> lines = m_catalogue.loadList(fileName))
            return *lines;
        const Status written = m_catalogue.writeList(fileName, {});
        if (!written)
            problems.append(writeFailed(written));
        return QStringList();
    };
    m_types = loadOrCreate(kTypeList);
    m_owners = loadOrCreate(kOwnerList);
    m_debtors = loadOrCreate(kDebtorList);
    Q_EMIT chooserListsLoaded();
    return problems;
}

bool CatalogueSession::confirm(const QString &title, const QString &text, bool warningIcon)
{
    // With NoConfirm set the answer is Yes and the prompts are not called, so a command goes
    // straight on to its change.
    if (m_noConfirm)
        return true;
    return m_prompts.askYesNo(warningIcon ? PromptIcon::Warning : PromptIcon::None, title, text);
}

void CatalogueSession::checkStorable(const QString &name, QList<Problem> &problems)
{
    // Checked against an empty list: whether the name is taken is for checkNewName to tell, in its
    // own way for each dialog.
    switch (diskname::check(name, QStringList())) {
    case diskname::Problem::NotEncodable:
        problems.append(about(Kind::NotEncodable, name));
        break;
    case diskname::Problem::TooLong:
        problems.append(about(Kind::TooLong, name));
        break;
    default:
        break;
    }
}

ChangeNote CatalogueSession::noteNewDisk(const QString &name, std::optional<QByteArray> &listBytes) const
{
    // A kill after the record is made and before Base.lst lists it would leave a record no list
    // shows: the note lets the next start take it away again. The list's bytes are made once,
    // for the note's digest and for the write (22 MB with a million disks).
    listBytes = textfile::joinLines(m_baseList);
    // The name goes directly behind the joined lines with its own line end after it, so this
    // relies on joinLines having ended the last line. When encoding fails, the bytes are dropped
    // whole and listNewDisk writes through writeBaseList instead.
    if (listBytes && cp1251::appendEncoded(*listBytes, name))
        listBytes->append("\r\n", 2);
    else
        listBytes.reset();
    ChangeNote note(m_catalogue);
    note.decidedBy(kBaseList, listBytes.value_or(QByteArray()));
    note.made(m_catalogue.recordPath(name));
    return note;
}

// Kind and reason are kept and only the file is exchanged, so the user reads the record's name and
// not the note's.
Status CatalogueSession::asRecordWrite(const QString &name, const Status &noteWrite) const
{
    // The note is the first part of writing the record: its failure is the record's.
    return Status::failed(noteWrite.kind(), kDisksFolder + u'/' + Catalogue::recordFileName(name),
                          noteWrite.reason());
}

Status CatalogueSession::listNewDisk(const QString &name, bool hadInformationFile,
                                     const std::optional<QByteArray> &listBytes)
{
    // Memory and the shown list take the disk before the file does; a failed write takes it out
    // again below. The bytes were joined before this append, so m_baseList must not change between
    // noteNewDisk and this call.
    m_baseList.append(name);
    m_listed.append(name);
    m_listedKeys.append(name);
    Q_EMIT listedAppended(name);
    const Status written = listBytes ? m_catalogue.writeListBytes(kBaseList, *listBytes) : writeBaseList();
    if (written)
        return written;

    m_baseList.removeLast();
    // Looked up by name and not assumed to be last, so it still holds if a receiver of
    // listedAppended set the shown list anew. When the name is not shown there is no row to
    // remove.
    const qsizetype row = diskname::indexIn(m_listed, name);
    if (row >= 0) {
        m_listed.removeAt(row);
        m_listedKeys.removeAt(row);
        Q_EMIT listedRemoved(row);
    }
    // The record is ours from a moment ago; an information file of that name was there
    // before and is not ours to delete.
    if (hadInformationFile)
        m_catalogue.deleteRecord(name);
    else
        m_catalogue.deleteDiskFiles(name);
    return written;
}

// Comparison is exact, unlike that of disk names: "DVD" and "dvd" are two entries. When the
// rewrite fails the entry stays in memory and goes into the file with the next entry learnt.
void CatalogueSession::learn(QStringList &list, const QString &fileName, const QString &entry,
                    void (CatalogueSession::*added)(const QString &), QList<Problem> &problems)
{
    if (list.contains(entry))
        return;
    list.append(entry);
    Q_EMIT(this->*added)(entry);
    const Status written = m_catalogue.writeList(fileName, list);
    if (!written)
        problems.append(writeFailed(written));
}

// A refused name is emptied and not returned early, so the later checks run on the empty text and
// NameMissing closes the list. A name with a refused character thus gives RefusedCharacter, then
// NameMissing.
QString CatalogueSession::checkNewName(const QString &name, TakenTold taken, QList<Problem> &problems) const
{
    // The name as the dialog's field holds it after each check.
    QString field = name;
    if (diskname::firstRefused(field) >= 0) {
        problems.append(about(Kind::RefusedCharacter));
        field.clear();
    } else {
        // checkStorable returns nothing, so a grown problem list is the sign that it refused the
        // name.
        const qsizetype before = problems.size();
        checkStorable(field, problems);
        if (problems.size() > before)
            field.clear();
    }
    if (taken == TakenTold::Once) {
        if (diskname::indexIn(m_baseList, field) >= 0) {
            problems.append(about(Kind::Taken));
            field.clear();
        }
    } else {
        // The comparison goes on with the emptied name.
        for (const QString &entry : std::as_const(m_baseList)) {
            // With "Disk" and an empty entry listed in that order, adding "Disk" tells Taken
            // twice: the first match empties the field, which then equals the empty entry. With
            // "Disk" alone it is told once.
            if (lexfold::sameKey(entry, field)) {
                problems.append(about(Kind::Taken));
                field.clear();
            }
        }
    }
    if (field.isEmpty())
        problems.append(about(Kind::NameMissing));
    return field;
}

Outcome CatalogueSession::addOwn(const QString &name, const QString &type)
{
    QList<Problem> problems;
    const QString field = checkNewName(name, TakenTold::Once, problems);
    if (field.isEmpty())
        return outcome(State::Refused, problems);

    // A type that cannot be stored stops the add before anything is written.
    if (!cp1251::canEncode(type))
        return outcome(State::Stopped, {about(Kind::NotEncodable, type)});
    // The information file and the record are looked up in one listing of Disks.
    const PathResolver::ReadRun lookups;
    // Asked before anything is written, because listNewDisk uses the answer to decide whether a
    // failed add may delete the information file.
    const bool hadInformationFile = QFileInfo::exists(m_catalogue.informationPath(field));
    // Without its record the disk is not listed either.
    std::optional<QByteArray> listBytes;
    const ChangeNote note = noteNewDisk(field, listBytes);
    // The note must be on disk before the record exists; a kill between the two would otherwise
    // leave a record that nothing accounts for.
    if (const Status noted = note.write(); !noted)
        return outcome(State::Stopped, {writeFailed(asRecordWrite(field, noted))});
    if (const Status made = m_catalogue.createOwnRecord(field, type); !made) {
        // The add is over without a record to list, so the next start has nothing to mend.
        note.drop();
        return outcome(State::Stopped, {writeFailed(made)});
    }
    const Status listed = listNewDisk(field, hadInformationFile, listBytes);
    // Dropped on success and failure alike, since listNewDisk has by then either listed the disk
    // or removed its files itself. It must not go earlier: until Base.lst is written, the note is
    // what ties the record to the list.
    note.drop();
    if (!listed)
        return outcome(State::Stopped, {writeFailed(listed)});
    // Learnt only once the disk is listed. A failed Type.lst comes back as a problem of an add
    // that is still Done.
    learn(m_types, kTypeList, type, &CatalogueSession::typeAdded, problems);
    return outcome(State::Done, problems);
}

Outcome CatalogueSession::addOthers(const QString &name, const QString &owner, const QString &type)
{
    // Owner and type reach the list files on every press: text that cannot be stored stops
    // the press before anything is said or written.
    for (const QString &text : {owner, type}) {
        if (!cp1251::canEncode(text))
            return outcome(State::Stopped, {about(Kind::NotEncodable, text)});
    }

    QList<Problem> problems;
    const QString field = checkNewName(name, TakenTold::ForEveryEqualEntry, problems);
    // Told beside the name's problems only when the name passed; a refused name hides a missing
    // owner.
    if (!field.isEmpty() && owner.isEmpty())
        problems.append(about(Kind::OwnerMissing));

    bool added = false;
    if (!field.isEmpty() && !owner.isEmpty()) {
        const PathResolver::ReadRun lookups; // one listing of Disks for both files
        const bool hadInformationFile = QFileInfo::exists(m_catalogue.informationPath(field));
        std::optional<QByteArray> listBytes;
        const ChangeNote note = noteNewDisk(field, listBytes);
        if (const Status noted = note.write(); !noted) {
            problems.append(writeFailed(asRecordWrite(field, noted)));
            return outcome(State::Stopped, problems);
        }
        if (const Status made = m_catalogue.createOthersRecord(field, owner, type); !made) {
            note.drop();
            problems.append(writeFailed(made));
            return outcome(State::Stopped, problems);
        }
        const Status listed = listNewDisk(field, hadInformationFile, listBytes);
        note.drop();
        if (!listed) {
            problems.append(writeFailed(listed));
            return outcome(State::Stopped, problems);
        }
        added = true;
    }
    // A successful add has already written Base.lst through listNewDisk; this covers a press that
    // was refused, with the list unchanged.
    if (!added) {
        if (const Status written = writeBaseList(); !written)
            problems.append(writeFailed(written));
    }
    // Reached after a refusal too: a taken name with a new type and owner gives Taken and
    // NameMissing, yet both texts are learnt.
    learn(m_types, kTypeList, type, &CatalogueSession::typeAdded, problems);
    learn(m_owners, kOwnerList, owner, &CatalogueSession::ownerAdded, problems);
    return outcome(added ? State::Done : State::Refused, problems);
}

Outcome CatalogueSession::give(const QString &disk, const QString &debtor, const QString &until)
{
    // The question about another's disk comes before the debtor is checked, so a give without a
    // debtor can be asked about first and refused after.
    const RecordState record = m_catalogue.readRecordState(disk);
    if (record.others
        && !confirm(QStringLiteral("Kelvaro"),
                    QStringLiteral("Вы действительно хотите отдать чужой диск ?\n"
                                   "Хозяин этого диска: ")
                        + record.owner,
                    true))
        return outcome(State::Cancelled);
    if (debtor.isEmpty())
        return outcome(State::Refused, {about(Kind::DebtorMissing)});
    if (!cp1251::canEncode(debtor))
        return outcome(State::Refused, {about(Kind::NotEncodable, debtor)});

    const LendingEntry entry{m_catalogue.dates().toText(m_clock.today()), debtor, until};
    // A record that is missing (or cannot take the entry) is said so.
    if (const Status appended = m_catalogue.appendEntry(disk, entry); !appended)
        return outcome(State::Stopped, {writeFailed(appended)});
    return outcome(State::Done);
}

QList<Problem> CatalogueSession::learnDebtor(const QString &debtor)
{
    QList<Problem> problems;
    if (!m_debtors.contains(debtor)) {
        m_debtors.append(debtor);
        Q_EMIT debtorAdded(debtor);
    }
    // Outside the test above, unlike in learn, so an earlier write that failed is made good at the
    // next give even for a known debtor.
    if (const Status written = m_catalogue.writeList(kDebtorList, m_debtors); !written)
        problems.append(writeFailed(written));
    return problems;
}

Outcome CatalogueSession::takeBack(const QString &disk)
{
    if (!confirm(QStringLiteral("Возвращение диска"),
                 QStringLiteral("Забрать диск ") + disk + QStringLiteral(" ?")))
        return outcome(State::Cancelled);
    // Only the date is filled in. give refuses an empty debtor, so an entry without one can stand
    // for a return.
    const LendingEntry entry{m_catalogue.dates().toText(m_clock.today()), QString(), QString()};
    // A missing record is said so at once rather than passed over: nothing came back.
    if (const Status appended = m_catalogue.appendEntry(disk, entry); !appended)
        return outcome(State::Stopped, {writeFailed(appended)});
    return outcome(State::Done);
}

Outcome CatalogueSession::deleteDisk(const QString &disk)
{
    if (!confirm(QStringLiteral("Удаление диска"),
                 QStringLiteral("Вы действительно хотите удалить диск ") + disk + QStringLiteral(" ?")))
        return outcome(State::Cancelled);

    // The files and the list entry go together: when either cannot, the disk stays whole
    // and listed, so the user can try again.
    const qsizetype at = diskname::indexIn(m_baseList, disk);
    // The entry is kept as the list spelled it, which may differ in case from `disk`, so a failed
    // delete restores it unchanged and at its old place.
    const QString listed = at >= 0 ? m_baseList.takeAt(at) : QString();
    if (const Status deleted = writeBaseList(BaseWrite::DeletingFiles, disk); !deleted) {
        if (at >= 0)
            m_baseList.insert(at, listed);
        return outcome(State::Stopped, {writeFailed(deleted)});
    }
    // Searched for separately: filters and sorting give the shown list other rows than m_baseList,
    // and the disk may not be shown at all.
    const qsizetype row = diskname::indexIn(m_listed, disk);
    if (row >= 0) {
        m_listed.removeAt(row);
        m_listedKeys.removeAt(row);
        Q_EMIT listedRemoved(row);
    }
    setCurrentDisk(QString());
    return outcome(State::Done);
}

Outcome CatalogueSession::rename(const QString &oldName, const QString &newName)
{
    // A refused name changes nothing.
    const qsizetype at = diskname::indexIn(m_baseList, oldName);
    // All refusals come before the question, so the user is not asked to confirm a name that
    // cannot be used.
    switch (diskname::check(newName, m_baseList, at)) {
    case diskname::Problem::None:
        break;
    case diskname::Problem::Empty:
        return outcome(State::Refused, {about(Kind::NameMissing)});
    case diskname::Problem::RefusedCharacter:
        return outcome(State::Refused, {about(Kind::RefusedCharacter)});
    case diskname::Problem::Taken:
        return outcome(State::Refused, {about(Kind::Taken)});
    case diskname::Problem::TooLong:
        return outcome(State::Refused, {about(Kind::TooLong, newName)});
    case diskname::Problem::NotEncodable:
        return outcome(State::Refused, {about(Kind::NotEncodable, newName)});
    }

    if (!confirm(QStringLiteral("Переименование диска"),
                 QStringLiteral("Вы действительно хотите переименовать диск ") + oldName
                     + QStringLiteral(" в ") + newName + QStringLiteral(" ?")))
        return outcome(State::Cancelled);

    // The files and the list entry move together: when either cannot, the old disk stays
    // whole and listed.
    if (at >= 0)
        m_baseList[at] = newName;
    // The new name must be in m_baseList by now, as renameDisk is handed the whole list to write
    // along with moving the files.
    if (const Status written = writeBaseList(BaseWrite::RenamingFiles, oldName, newName); !written) {
        if (at >= 0)
            m_baseList[at] = oldName;
        return outcome(State::Stopped, {writeFailed(written)});
    }
    const qsizetype row = diskname::indexIn(m_listed, oldName);
    if (row >= 0) {
        // Changed in place: even in a sorted list the disk keeps its row until the next relist.
        m_listed[row] = newName;
        m_listedKeys.replace(row, newName);
        Q_EMIT listedRenamed(row, newName);
    }
    // The current disk goes on under its new name, so a further command never names a
    // record that is gone.
    if (lexfold::sameKey(m_currentDisk, oldName))
        setCurrentDisk(newName);
    return outcome(State::Done);
}

Outcome CatalogueSession::changeType(const QString &disk, const QString &type)
{
    // Checked ahead of the question, so a Yes is not followed by a refusal.
    if (!cp1251::canEncode(type))
        return outcome(State::Refused, {about(Kind::NotEncodable, type)});
    if (!confirm(QStringLiteral("Изменение диска"),
                 QStringLiteral("Вы действительно хотите изменить тип диска ") + disk
                     + QStringLiteral(" на ") + type + QStringLiteral(" ?")))
        return outcome(State::Cancelled);
    // Read after the question, so the change is made to the record as it is once the user has
    // answered.
    const std::optional<QStringList> lines = m_catalogue.readRecordLines(disk);
    if (!lines)
        return outcome(State::Stopped);
    // The record is written back whole, with withType working on the lines just read.
    if (const Status written = m_catalogue.writeRecordLines(disk, withType(*lines, type)); !written)
        return outcome(State::Stopped, {writeFailed(written)});
    return outcome(State::Done);
}

Outcome CatalogueSession::clearHistory(const QString &disk)
{
    if (!confirm(QStringLiteral("Очистка истории диска"),
                 QStringLiteral("Вы действительно хотите очистить историю диска ") + disk
                     + QStringLiteral(" ?")))
        return outcome(State::Cancelled);
    const std::optional<QStringList> lines = m_catalogue.readRecordLines(disk);
    if (!lines)
        return outcome(State::Stopped, {about(Kind::RecordUnreadable, disk)});
    // withClearedHistory decides which of the lines stay; the result replaces the whole record.
    if (const Status written = m_catalogue.writeRecordLines(disk, withClearedHistory(*lines)); !written)
        return outcome(State::Stopped, {writeFailed(written)});
    return outcome(State::Done);
}

Outcome CatalogueSession::saveInformation(const QString &disk, const QString &text)
{
    // One character outside the code page refuses the whole text, and the information file keeps
    // what it had.
    if (!cp1251::canEncode(text))
        return outcome(State::Refused, {about(Kind::NotEncodable, text)});
    if (const Status written = m_catalogue.writeInformation(disk, text); !written)
        return outcome(State::Stopped, {writeFailed(written)});
    return outcome(State::Done);
}

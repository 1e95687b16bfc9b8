#include "DiskCommands.h"

#include "DiskName.h"
#include "Hub.h"
#include "Services.h"
#include "ShortDate.h"

namespace diskcommands {

void takeBack(Services &services, Hub &hub)
{
    services.playEventSound(EventSound::Click);
    const QString disk = hub.currentDisk();
    if (disk.isEmpty())
        return;
    if (!hub.noConfirm()
        && !services.prompts.askYesNo(PromptIcon::None, QStringLiteral("Возвращение диска"),
                                      QStringLiteral("Забрать диск ") + disk + QStringLiteral(" ?")))
        return;

    const LendingEntry takeBackEntry{shortdate::toText(services.clock.today()), QString(), QString()};
    // A missing record is said so at once rather than passed over: nothing came back.
    const bool done = services.reportWrite(services.catalogue.appendEntry(disk, takeBackEntry));
    hub.refresh();
    if (done)
        services.playEventSound(EventSound::DiskGet);
}

void deleteDisk(Services &services, Hub &hub)
{
    services.playEventSound(EventSound::Click);
    const QString disk = hub.currentDisk();
    if (disk.isEmpty())
        return;
    if (!hub.noConfirm()
        && !services.prompts.askYesNo(PromptIcon::None, QStringLiteral("Удаление диска"),
                                      QStringLiteral("Вы действительно хотите удалить диск ") + disk
                                          + QStringLiteral(" ?")))
        return;

    // Files that cannot go keep the disk listed, so the user can try again.
    if (!services.reportWrite(services.catalogue.deleteDiskFiles(disk)))
        return;

    QStringList &base = hub.baseList();
    const qsizetype at = diskname::indexIn(base, disk);
    if (at >= 0)
        base.removeAt(at);
    hub.removeFromList(disk);
    services.reportWrite(services.catalogue.writeList(kBaseList, base));

    hub.setCurrentDisk(QString());
    services.playEventSound(EventSound::DiskDel);
}

QString refusedCharactersText()
{
    return QStringLiteral("Имя диска не должно содержать символы : ") + diskname::kRefused;
}

bool refuseUnstorableName(Services &services, const QString &name)
{
    switch (diskname::check(name, QStringList())) {
    case diskname::Problem::NotEncodable:
        services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                 diskname::notEncodableMessage(name));
        return true;
    case diskname::Problem::TooLong:
        services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                 diskname::tooLongMessage(name));
        return true;
    default:
        return false;
    }
}

bool listNewDisk(Services &services, Hub &hub, const QString &name, bool hadInformationFile)
{
    QStringList &base = hub.baseList();
    base.append(name);
    hub.appendToList(name);
    const Status written = services.catalogue.writeList(kBaseList, base);
    if (written.isOk())
        return true;

    base.removeLast();
    hub.removeFromList(name);
    // The record is ours from a moment ago; an information file of that name was there
    // before and is not ours to delete.
    if (!hadInformationFile)
        services.catalogue.deleteDiskFiles(name);
    services.reportWrite(written);
    return false;
}

} // namespace diskcommands

/*
 * Runs the take-back and delete commands on the session's current disk. Both play the click first,
 * do nothing more without a current disk, and play their own sound only when the session reports
 * success.
 */
#include "commands/DiskCommands.h"

#include "base/DiskName.h"
#include "widgets/Hub.h"
#include "widgets/Services.h"

namespace diskcommands {

void takeBack(Services &services, Hub &hub)
{
    services.playEventSound(EventSound::Click);
    const QString disk = services.session.currentDisk();
    if (disk.isEmpty())
        return;
    const CatalogueSession::Outcome taken = services.session.takeBack(disk);
    if (taken.state == CatalogueSession::Outcome::State::Cancelled)
        return;
    // Problems are reported and the hub refreshed even when the take-back was not done; only a
    // cancelled one skips both.
    services.report(taken.problems);
    hub.refresh();
    if (taken.done())
        services.playEventSound(EventSound::DiskGet);
}

void deleteDisk(Services &services)
{
    services.playEventSound(EventSound::Click);
    const QString disk = services.session.currentDisk();
    if (disk.isEmpty())
        return;
    const CatalogueSession::Outcome deleted = services.session.deleteDisk(disk);
    services.report(deleted.problems);
    if (deleted.done())
        services.playEventSound(EventSound::DiskDel);
}

QString refusedCharactersText()
{
    return QStringLiteral("Имя диска не должно содержать символы : ") + diskname::kRefused;
}

} // namespace diskcommands

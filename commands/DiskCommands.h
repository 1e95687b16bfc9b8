// The disk commands without a window of their own, and the steps the add dialogs share.
#pragma once

#include <QString>

struct Services;
class Hub;

namespace diskcommands {

// "&Забрать": appends a take-back entry to the current disk's record and refreshes.
void takeBack(Services &services, Hub &hub);

// "&Удалить": deletes the current disk's files and its list entry; no refresh.
void deleteDisk(Services &services, Hub &hub);

// "Имя диска не должно содержать символы : " and the six characters.
QString refusedCharactersText();

// A name the data folder cannot hold (too long for a file name, or outside code page 1251):
// shows why and returns true. Other problems are the dialogs' own business.
bool refuseUnstorableName(Services &services, const QString &name);

// Puts a disk whose record was just created into BaseList, the shown list and Base.lst.
// When Base.lst cannot be written the disk is taken out again (nothing half-added), the
// failure is shown and false comes back.
bool listNewDisk(Services &services, Hub &hub, const QString &name, bool hadInformationFile);

} // namespace diskcommands

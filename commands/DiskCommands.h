// The disk commands without a window of their own, and the words the dialogs share.
#pragma once

#include <QString>

struct Services;
class Hub;

namespace diskcommands {

// "&Забрать": appends a take-back entry to the current disk's record and refreshes.
void takeBack(Services &services, Hub &hub);

// "&Удалить": deletes the current disk's files and its list entry; no refresh.
void deleteDisk(Services &services);

// "Имя диска не должно содержать символы : " and the six characters.
QString refusedCharactersText();

} // namespace diskcommands

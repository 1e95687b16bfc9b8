// The disk commands without a window of their own.
#pragma once

struct Services;
class Hub;

namespace diskcommands {

// "&Забрать": appends a take-back entry to the current disk's record and refreshes.
void takeBack(Services &services, Hub &hub);

// "&Удалить": deletes the current disk's files and its list entry; no refresh.
void deleteDisk(Services &services, Hub &hub);

} // namespace diskcommands

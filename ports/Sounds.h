// Event sounds by number.
#pragma once

#include <QtGlobal>

namespace EventSound {
enum : int {
    Run = 1, Exit = 2, Ok = 3, Cancel = 4, DiskAdd = 5, DiskGive = 6, DiskGet = 7,
    DiskDel = 8, DiskAlert = 9, Click = 12, Credits = 13,
};
}

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void play(int event) = 0;
    // For the exit wait: where the last sound is and how long it is, in milliseconds; the
    // position is below the length while it plays. -1 when they cannot be read.
    virtual qint64 position() const { return -1; }
    virtual qint64 length() const { return -1; }
};

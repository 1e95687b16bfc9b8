// Event sounds by number.
#pragma once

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
};

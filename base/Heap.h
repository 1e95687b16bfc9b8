// How the C library's heap is set up for a run that rebuilds its lists at every refresh.
#pragma once

namespace heap {

// Large blocks (the arrays of the lists and tables, file contents) are mapped on their own and
// given back whole when freed. By default the threshold for that rises with every large block
// freed, after which the refresh's arrays land in the heap between small strings and leave
// holes that no later refresh fills: the resident memory then grows refresh after refresh.
void keepLargeBlocksApart();

// Hands the heap's free pages back to the system (after the splash, its player and the
// intro's frames are gone: memory the rest of the run would only hold unused).
void giveBackFreeMemory();

} // namespace heap

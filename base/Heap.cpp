#include "base/Heap.h"

#include <malloc.h>

namespace heap {

void keepLargeBlocksApart()
{
    // The default starting threshold, fixed: setting it turns the rising threshold off.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void giveBackFreeMemory()
{
    malloc_trim(0);
}

} // namespace heap

// C libraries without a trim keep freed pages for the next allocations.
#include "media/HeapTrim.h"

namespace media {

void giveBackFreedHeap() {}

}  // namespace media

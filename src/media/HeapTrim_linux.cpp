/*
 * Trims glibc's heap with a pad of 0, keeping no extra slack.
 */
#include "media/HeapTrim.h"

#include <malloc.h>

namespace media {

void giveBackFreedHeap() { malloc_trim(0); }

}  // namespace media

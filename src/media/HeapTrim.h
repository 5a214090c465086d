#pragma once
// Gives the heap's freed pages back to the system where the C library can (glibc), so that a
// large parse leaves no resident memory behind; does nothing elsewhere.

namespace media {

void giveBackFreedHeap();

}  // namespace media

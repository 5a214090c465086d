/*
 * Names threads through pthread_setname_np and ignores its result, so a failure passes silently.
 */
#include "media/ThreadName.h"

#include <pthread.h>

namespace media {

void nameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

void nameThread(std::thread& thread, const char* name) { pthread_setname_np(thread.native_handle(), name); }

}  // namespace media

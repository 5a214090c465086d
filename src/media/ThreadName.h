#pragma once
// Names our threads, so that a profile, a debugger and the tests (which find the engine's
// threads by name) tell them apart. A name is at most 15 characters (Linux keeps no more).
// Where the system cannot name a thread, the thread simply goes unnamed.

#include <thread>

namespace media {

// Names the calling thread.
void nameThisThread(const char* name);
// Names `thread` from outside: it bears the name once this returns.
void nameThread(std::thread& thread, const char* name);

}  // namespace media

#include "media/ThreadName.h"

#include <pthread.h>
#include <windows.h>

#include <string>

namespace media {
namespace {

// SetThreadDescription came with Windows 10 (1607): looked up, so that older systems still
// start the program, with unnamed threads.
using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);

SetDescription setDescription() {
  static const auto function = reinterpret_cast<SetDescription>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  return function;
}

void name(HANDLE thread, const char* name) {
  const auto set = setDescription();
  if (!set) return;
  const std::string narrow(name);
  set(thread, std::wstring(narrow.begin(), narrow.end()).c_str());  // our names are ASCII
}

}  // namespace

void nameThisThread(const char* name) { media::name(GetCurrentThread(), name); }

// MinGW's std::thread runs on winpthreads, whose thread has a system handle of its own.
void nameThread(std::thread& thread, const char* name) { media::name(pthread_gethandle(thread.native_handle()), name); }

}  // namespace media

#include "platform/KeyHook_win.h"

#include "platform/KeyFilter.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

constexpr unsigned startWaitMs = 5000;

// Set by the hook's thread before it says it is ready, cleared as it ends.
HHOOK hook = nullptr;
// The hook's thread; owned here, only touched by start and stop.
HANDLE thread = nullptr;
DWORD threadId = 0;

bool held(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool ourWindowInFront() {
  const HWND front = GetForegroundWindow();
  DWORD owner = 0;
  if (front) GetWindowThreadProcessId(front, &owner);
  return owner == GetCurrentProcessId();
}

LRESULT CALLBACK onKey(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const HookedKey hooked{key->vkCode, key->flags, held(VK_MENU), held(VK_CONTROL),
                           ourWindowInFront()};
    if (filterKey(hooked) == KeyVerdict::HoldBack) return 1;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

DWORD WINAPI runHook(void* ready) {
  MSG message;
  // Makes the thread's message queue, so that the quit message posted by stopKeyHook arrives.
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  hook = SetWindowsHookExW(WH_KEYBOARD_LL, onKey, GetModuleHandleW(nullptr), 0);
  SetEvent(static_cast<HANDLE>(ready));
  if (!hook) return 1;
  // The system calls onKey from inside GetMessageW.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
  }
  UnhookWindowsHookEx(hook);
  hook = nullptr;
  return 0;
}

void forgetThread() {
  CloseHandle(thread);
  thread = nullptr;
  threadId = 0;
}

}  // namespace

bool startKeyHook() {
  if (thread) return true;
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ready) return false;
  thread = CreateThread(nullptr, 0, runHook, ready, 0, &threadId);
  if (thread) WaitForSingleObject(ready, startWaitMs);
  CloseHandle(ready);
  if (!thread) return false;
  if (hook) return true;
  WaitForSingleObject(thread, startWaitMs);
  forgetThread();
  return false;
}

void stopKeyHook(unsigned waitMs) {
  if (!thread) return;
  PostThreadMessageW(threadId, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, waitMs);
  forgetThread();
}

bool keyHookRunning() { return thread != nullptr; }

}  // namespace platform

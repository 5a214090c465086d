// The key lock's hook and the volume program's place, on Windows itself or under Wine. Keys
// are sent the way a keyboard sends them, and the test sees which of them reach its own
// window in front. Needs a desktop (under Wine: an X server, e.g. xvfb-run).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/KeyHook_win.h"
#include "platform/VolumeProgramPath.h"

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const char* what) {
  ++(ok ? passed : failed);
  std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
}

// Sent after every chord and never held back: once it has arrived, so has the chord.
constexpr WORD endMark = 'Z';
constexpr DWORD arrivalWaitMs = 5000;

std::vector<WORD> arrived;  // the keys pressed at our window, in order

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    arrived.push_back(WORD(w));
    return 0;  // nothing of the system's own handling (Alt+F4 closing, menus)
  }
  return DefWindowProcW(window, message, w, l);
}

HWND makeWindow() {
  WNDCLASSW kind{};
  kind.lpfnWndProc = windowProc;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"TikkoKeyCheck";
  RegisterClassW(&kind);
  const HWND window = CreateWindowExW(0, kind.lpszClassName, L"key check", WS_OVERLAPPEDWINDOW,
                                      0, 0, 200, 100, nullptr, nullptr, kind.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  return window;
}

void send(WORD key, bool release) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Presses the keys in order and releases them in reverse, then answers what reached the
// window (the end mark left out).
std::vector<WORD> chord(std::initializer_list<WORD> keys) {
  arrived.clear();
  for (WORD key : keys) send(key, false);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) send(*key, true);
  send(endMark, false);
  send(endMark, true);
  const DWORD end = GetTickCount() + arrivalWaitMs;
  while (GetTickCount() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!arrived.empty() && arrived.back() == endMark) {
      arrived.pop_back();
      return arrived;
    }
    Sleep(5);
  }
  return {WORD(0xFFFF)};  // the end mark never came: matches no expectation
}

struct KeyCase {
  const char* name;
  std::initializer_list<WORD> pressed;
  std::initializer_list<WORD> reaching;
};

void checkKeys(const KeyCase& c) {
  const std::vector<WORD> got = chord(c.pressed);
  check(got == std::vector<WORD>(c.reaching), c.name);
}

void checkHook(HWND window) {
  check(GetForegroundWindow() == window, "the test window is in front (a desktop is there)");
  const KeyCase locked[] = {
      {"a letter reaches the window", {'A'}, {'A'}},
      {"Esc alone reaches the window", {VK_ESCAPE}, {VK_ESCAPE}},
      {"Alt+Tab: only Alt reaches the window", {VK_MENU, VK_TAB}, {VK_MENU}},
      {"Alt+Shift+Tab: Alt and Shift only", {VK_MENU, VK_SHIFT, VK_TAB}, {VK_MENU, VK_SHIFT}},
      {"Alt+Esc: only Alt", {VK_MENU, VK_ESCAPE}, {VK_MENU}},
      {"Ctrl+Esc: only Ctrl", {VK_CONTROL, VK_ESCAPE}, {VK_CONTROL}},
      {"the Windows keys reach nobody", {VK_LWIN, VK_RWIN}, {}},
      {"Windows+D: only the letter", {VK_LWIN, 'D'}, {'D'}},
      {"Alt+F4 to our window: only Alt", {VK_MENU, VK_F4}, {VK_MENU}},
      {"F4 alone reaches the window", {VK_F4}, {VK_F4}},
  };
  check(platform::startKeyHook() && platform::keyHookRunning(), "the hook starts");
  check(platform::startKeyHook(), "starting it again keeps it");
  for (const KeyCase& c : locked) checkKeys(c);
  platform::stopKeyHook();
  check(!platform::keyHookRunning(), "the hook stops");
  checkKeys({"Alt+Tab reaches the window once the hook is gone", {VK_MENU, VK_TAB}, {VK_MENU, VK_TAB}});
  platform::stopKeyHook();
  check(!platform::keyHookRunning(), "stopping it again does nothing");
  check(platform::startKeyHook(), "the hook starts again after a stop");
  checkKeys({"and holds Alt+Tab again", {VK_MENU, VK_TAB}, {VK_MENU}});
  platform::stopKeyHook();
}

bool underWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void makeFile(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// Makes and removes files in the system folder: only in a Wine prefix of the test's own.
void checkVolumeProgram() {
  const std::wstring& classic = platform::classicVolumeProgram;
  if (!underWine()) {
    const std::wstring chosen = platform::systemVolumeProgram();
    std::printf("volume program here: %ls\n", chosen.c_str());
    check(GetFileAttributesW(chosen.c_str()) != INVALID_FILE_ATTRIBUTES || chosen == classic,
          "the volume program is a file that is there, or the classic path");
    return;
  }
  wchar_t folder[MAX_PATH];
  const std::wstring mixer = std::wstring(folder, GetSystemDirectoryW(folder, MAX_PATH)) + L"\\SndVol.exe";
  check(platform::systemVolumeProgram() == classic, "neither program: the classic path");
  CreateDirectoryW(mixer.c_str(), nullptr);
  check(platform::systemVolumeProgram() == classic, "a folder named SndVol.exe is no program");
  RemoveDirectoryW(mixer.c_str());
  makeFile(mixer);
  check(platform::systemVolumeProgram() == mixer, "SndVol.exe in the system folder");
  makeFile(classic);
  check(platform::systemVolumeProgram() == classic, "both: the classic place first");
  DeleteFileW(classic.c_str());
  DeleteFileW(mixer.c_str());
}

}  // namespace

int main() {
  checkHook(makeWindow());
  checkVolumeProgram();
  std::printf("windows checks: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

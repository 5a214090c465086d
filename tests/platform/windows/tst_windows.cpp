// The key lock, the volume program's place and the device names the program's files refuse,
// on Windows itself or under Wine. Keys are
// sent the way a keyboard sends them, and the test sees which of them reach its own window
// in front; copies of the program set the lock and then end or crash, and the test sees
// whether the system's flag was cleared behind them. Needs a desktop (under Wine: an X
// server, e.g. xvfb-run).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/DeviceName_win.h"
#include "platform/KeyHook_win.h"
#include "platform/KeyLock.h"
#include "platform/MenuKeyGuard.h"
#include "platform/VolumeProgramPath.h"

// The Menu key's guard is a filter on Qt's events, tested with Qt (tst_menukey); this program
// has no Qt, so the key lock calls a stand-in here.
void platform::holdMenuKey(bool) {}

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
  platform::setKeyLock(true);
  check(platform::keyHookRunning(), "setting the lock starts the hook");
  check(platform::startKeyHook(), "starting it again keeps it");
  for (const KeyCase& c : locked) checkKeys(c);
  platform::setKeyLock(false);
  check(!platform::keyHookRunning(), "clearing the lock stops the hook");
  checkKeys({"Alt+Tab reaches the window once the lock is off", {VK_MENU, VK_TAB}, {VK_MENU, VK_TAB}});
  platform::stopKeyHook();
  check(!platform::keyHookRunning(), "stopping it again does nothing");
  platform::setKeyLock(true);
  checkKeys({"a lock set again holds Alt+Tab again", {VK_MENU, VK_TAB}, {VK_MENU}});
  platform::setKeyLock(false);
}

bool screenSaverFlag() {
  BOOL on = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &on, 0);
  return on != FALSE;
}

// The end of a crashed process, without the crash dialog or the debugger that Wine starts.
// Installed before the lock's own crash handler, which hands the crash on to it.
LONG WINAPI endCrashed(EXCEPTION_POINTERS*) {
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_CONTINUE_SEARCH;
}

const wchar_t* const readyEvent = L"TikkoKeyCheckReady";
constexpr int frontBit = 1, f4Bit = 2, tabBit = 4;

// Another program's window in front: says so once it is shown, then answers which keys
// reached it before the end mark, as bits of its exit code.
int runWindowInFront() {
  const HWND window = makeWindow();
  if (const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyEvent)) {
    SetEvent(ready);
    CloseHandle(ready);
  }
  const DWORD end = GetTickCount() + arrivalWaitMs;
  while (GetTickCount() < end && (arrived.empty() || arrived.back() != endMark)) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
  const auto reached = [](WORD key) { return std::find(arrived.begin(), arrived.end(), key) != arrived.end(); };
  return (GetForegroundWindow() == window ? frontBit : 0) | (reached(VK_F4) ? f4Bit : 0) |
         (reached(VK_TAB) ? tabBit : 0);
}

// What a copy of this program started with `mode` does: "flag" answers the system's flag as
// a process of its own reads it (a process may keep what it set itself); the others set the
// lock, then end or crash.
int runCopy(const char* mode) {
  if (std::strcmp(mode, "flag") == 0) return screenSaverFlag() ? 1 : 0;
  if (std::strcmp(mode, "window-in-front") == 0) return runWindowInFront();
  SetErrorMode(SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(endCrashed);
  platform::setKeyLock(true);
  if (std::strcmp(mode, "crash-locked") == 0) RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
  return 0;  // "end-locked": the normal end, the lock still set
}

// Starts a copy of this program with `mode`; hProcess is null when it could not start.
PROCESS_INFORMATION startCopy(const wchar_t* mode) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = std::wstring(L"\"") + self + L"\" " + mode;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION copy{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &copy))
    return {};
  CloseHandle(copy.hThread);
  return copy;
}

// The copy's exit code, or -1 when it did not start or end within the wait.
int endOfCopy(const PROCESS_INFORMATION& copy) {
  if (!copy.hProcess) return -1;
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(copy.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(copy.hProcess, &code);
  CloseHandle(copy.hProcess);
  return int(code);
}

int runCopyOf(const wchar_t* mode) { return endOfCopy(startCopy(mode)); }

// With another program in front, the lock leaves it Alt+F4 but still holds Alt+Tab.
void checkOtherProgramInFront() {
  platform::setKeyLock(true);
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyEvent);
  const PROCESS_INFORMATION copy = startCopy(L"window-in-front");
  const bool shown = copy.hProcess && WaitForSingleObject(ready, arrivalWaitMs) == WAIT_OBJECT_0;
  CloseHandle(ready);
  // Alt held down for Tab and then F4.
  send(VK_MENU, false);
  for (WORD key : {VK_TAB, VK_F4}) {
    send(key, false);
    send(key, true);
  }
  send(VK_MENU, true);
  send(endMark, false);
  send(endMark, true);
  const int reached = endOfCopy(copy);
  platform::setKeyLock(false);
  check(shown && reached >= 0 && (reached & frontBit), "another program's window is in front");
  check(reached >= 0 && (reached & f4Bit), "Alt+F4 reaches another program in front");
  check(reached >= 0 && !(reached & tabBit), "Alt+Tab is held back over another program");
}

bool flagSeenByOthers() { return runCopyOf(L"flag") == 1; }

// The system's flag outlives a process: whoever set it must clear it on the way out.
void checkFlagCleared() {
  platform::setKeyLock(true);
  check(flagSeenByOthers(), "the lock sets the system's flag");
  platform::setKeyLock(false);
  check(!flagSeenByOthers(), "clearing the lock clears it");
  check(runCopyOf(L"end-locked") == 0 && !flagSeenByOthers(),
        "a program ending with the lock set clears the flag");
  check(runCopyOf(L"crash-locked") == 3 && !flagSeenByOthers(),
        "a program crashing with the lock set clears the flag");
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

struct NameCase {
  const char* name;
  const wchar_t* path;
  bool device;
};

constexpr NameCase nameCases[] = {
    {"a device", L"CON", true},
    {"a device in lower case", L"nul", true},
    {"a device with an extension", L"C:\\Tikko\\aux.wav", true},
    {"a device before spaces and a dot", L"Tikko\\PRN  .txt", true},
    {"a numbered device", L"COM1", true},
    {"a device with a superscript number", L"Tikko/LPT\u00b9.bmp", true},
    {"a device after a drive", L"C:NUL", true},
    {"a device with a colon", L"com3:", true},
    {"the console", L"conout$", true},
    {"the devices' namespace", L"\\\\.\\COM1", true},
    {"a pipe", L"//./pipe/tikko", true},
    {"the system's namespace", L"\\\\?\\GLOBALROOT\\Device\\Null", true},
    {"a file of the program directory", L"C:\\Tikko\\HAPPY.WAV", false},
    {"a name that begins like a device", L"console.bmp", false},
    {"a device's name as a folder", L"C:\\nul\\A.WAV", false},
    {"a device's name with a letter more", L"COM10", false},
    {"a long name, taken as it is", L"\\\\?\\C:\\Tikko\\CON.txt", false},
    {"a long name of a share", L"\\\\?\\UNC\\server\\share\\A.WAV", false},
    {"a share", L"\\\\server\\share\\A.WAV", false},
};

void checkDeviceNames() {
  for (const NameCase& c : nameCases) check(files::namesDevice(c.path) == c.device, c.name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return runCopy(argv[1]);
  checkDeviceNames();
  checkHook(makeWindow());
  checkOtherProgramInFront();
  checkFlagCleared();
  checkVolumeProgram();
  std::printf("windows checks: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

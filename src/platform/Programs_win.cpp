// Programs on Windows: the system's volume control (VolumeProgramPath.h says where it is),
// started with CreateProcessW (no shell, no search path) in a normal window; its process id
// serves as the task id. "Close" brings its window to the front and gives it the close
// command that Alt+F4 gives, then waits for the program to end.
#include "platform/Programs.h"

#include "platform/EventWait.h"
#include "platform/VolumeProgramPath.h"

#include <QDir>
#include <QFileInfo>

#include <map>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

constexpr int closeWaitMs = 2000;
constexpr int killWaitMs = 1000;

QString& volumeProgramForTests() {
  static QString path;
  return path;
}

// Processes that startProgram started and that have not been seen to end, by process id.
std::map<DWORD, HANDLE>& children() {
  static std::map<DWORD, HANDLE> started;
  return started;
}

bool stillRuns(DWORD id) {
  const auto it = children().find(id);
  if (it == children().end()) return false;
  if (WaitForSingleObject(it->second, 0) == WAIT_TIMEOUT) return true;
  CloseHandle(it->second);
  children().erase(it);
  return false;
}

// The first visible top-level window of process `id`.
HWND windowOf(DWORD id) {
  struct Search {
    DWORD id;
    HWND found;
  } search{id, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner != s->id || !IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER)) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Handles events until our child `id` has ended or `ms` have passed; true when it ended.
bool waitForEnd(DWORD id, int ms) {
  return waitHandlingEvents([&] { return !stillRuns(id); }, ms);
}

}  // namespace

QString volumeProgram() {
  if (!volumeProgramForTests().isEmpty()) return volumeProgramForTests();
  return QString::fromStdWString(systemVolumeProgram());
}

QString volumeProgramMissingMessage() {
  const QFileInfo program(QDir::fromNativeSeparators(volumeProgram()));
  return QStringLiteral("The file %1 not found in your %2 directory.")
      .arg(program.fileName(), program.dir().dirName());
}

void setVolumeProgramForTests(const QString& path) { volumeProgramForTests() = path; }

StartedProgram startProgram(const QString& path) {
  const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
  std::wstring commandLine = L"\"" + file + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {StartStatus::NotFound, 0};
    return {StartStatus::Failed, 0};
  }
  CloseHandle(info.hThread);
  children()[info.dwProcessId] = info.hProcess;
  return {StartStatus::Started, std::int32_t(info.dwProcessId)};
}

bool activateProgram(std::int32_t taskId) {
  if (taskId <= 0 || !stillRuns(DWORD(taskId))) return false;
  const HWND window = windowOf(DWORD(taskId));
  return window && SetForegroundWindow(window);
}

bool isStartedProgram(std::int64_t pid) {
  return pid > 0 && pid <= MAXDWORD && stillRuns(DWORD(pid));
}

// A program that does not end when asked is ended, so that the board never keeps two.
void closeProgram(std::int32_t taskId) {
  if (taskId <= 0 || !stillRuns(DWORD(taskId))) return;
  const DWORD id = DWORD(taskId);
  if (const HWND window = windowOf(id)) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (waitForEnd(id, closeWaitMs)) return;
  if (!stillRuns(id)) return;
  TerminateProcess(children()[id], 1);
  waitForEnd(id, killWaitMs);
}

}  // namespace platform

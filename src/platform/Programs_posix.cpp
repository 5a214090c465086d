// Programs on POSIX systems: the desktop's mixer program, started with posix_spawn (no shell)
// and tracked as our child by its process id, which serves as the task id. "Close" asks it to
// end with SIGTERM, as a window manager's close does, then reaps it.
//
// Only processes that we started and have not reaped yet are ever signalled. While a child is
// unreaped its pid cannot be reused, so checking with waitpid(WNOHANG) right before kill()
// makes sure the signal reaches that very program and nobody else. This holds as long as
// nothing else in the process reaps children it did not start (Qt's QProcess does not).
#include "platform/Programs.h"

#include "platform/EventWait.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <set>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

const QString systemVolumeProgram = QStringLiteral("/usr/bin/pavucontrol");

// How long a program may take to close once asked, and to go once killed.
constexpr int closeWaitMs = 2000;
constexpr int killWaitMs = 1000;

QString& volumeProgramForTests() {
  static QString path;
  return path;
}

// Children that startProgram started and nobody has reaped yet.
std::set<pid_t>& children() {
  static std::set<pid_t> started;
  return started;
}

// True while our child `pid` runs; reaps it once it has ended.
bool stillRuns(pid_t pid) {
  if (pid <= 0 || !children().contains(pid)) return false;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r == -1 && errno == EINTR);
  if (r == 0) return true;
  children().erase(pid);  // reaped now, or by somebody else (ECHILD): gone either way
  return false;
}

bool signalIfRunning(pid_t pid, int signal) {
  if (!stillRuns(pid)) return false;
  ::kill(pid, signal);
  return true;
}

// Handles events until our child `pid` has ended or `ms` have passed; true when it ended.
bool waitForEnd(pid_t pid, int ms) {
  return waitHandlingEvents([&] { return !stillRuns(pid); }, ms);
}

}  // namespace

QString volumeProgram() {
  return volumeProgramForTests().isEmpty() ? systemVolumeProgram : volumeProgramForTests();
}

QString volumeProgramMissingMessage() {
  const QFileInfo program(volumeProgram());
  return QStringLiteral("The file %1 not found in your %2 directory.")
      .arg(program.fileName(), program.absolutePath());
}

void setVolumeProgramForTests(const QString& path) { volumeProgramForTests() = path; }

StartedProgram startProgram(const QString& path) {
  QByteArray file = QFile::encodeName(path);
  if (file.isEmpty()) return {StartStatus::NotFound, 0};
  char* argv[] = {file.data(), nullptr};

  // The program starts with no signal blocked or ignored, whatever this process does.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return {};
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int error = posix_spawn(&pid, file.constData(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (error == ENOENT || error == ENOTDIR) return {StartStatus::NotFound, 0};
  if (error != 0 || pid <= 0) return {StartStatus::Failed, 0};
  children().insert(pid);
  return {StartStatus::Started, std::int32_t(pid)};
}

// The window manager raises a new window by itself; what is left is to know that it still runs.
bool activateProgram(std::int32_t taskId) { return stillRuns(pid_t(taskId)); }

bool isStartedProgram(std::int64_t pid) { return pid > 0 && pid <= INT32_MAX && stillRuns(pid_t(pid)); }

// A program that does not end when asked is killed, so that the board never keeps two.
void closeProgram(std::int32_t taskId) {
  const pid_t pid = taskId;
  if (!signalIfRunning(pid, SIGTERM)) return;
  if (waitForEnd(pid, closeWaitMs)) return;
  if (!signalIfRunning(pid, SIGKILL)) return;
  waitForEnd(pid, killWaitMs);
}

}  // namespace platform

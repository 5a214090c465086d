#pragma once
// Starting the system's volume-control program and closing it again. The board keeps at most
// one of its own: it starts the program by a fixed path, in a normal window that takes the
// focus, and before the next start closes the one it started, found by its task id.

#include <QString>
#include <cstdint>

namespace platform {

enum class StartStatus { Started, NotFound, Failed };

struct StartedProgram {
  StartStatus status = StartStatus::Failed;
  std::int32_t taskId = 0;  // above 0 when started; 0 otherwise
};

// The volume-control program: a fixed path, never looked up in settings or a search path.
QString volumeProgram();
// What the user is told when the volume-control program is not there.
QString volumeProgramMissingMessage();
// Tests only: use `path` as the volume-control program; an empty path restores the system's.
void setVolumeProgramForTests(const QString& path);

// Starts the program at `path` directly: no shell, no search path, no arguments.
StartedProgram startProgram(const QString& path);

// Brings the window of a program that startProgram started to the front. False when that
// program no longer runs, or when the task id is none of ours (0, -1, anybody else's
// process): such a program is never sent anything.
bool activateProgram(std::int32_t taskId);

// True while the process `pid` is a program that startProgram started and it still runs.
bool isStartedProgram(std::int64_t pid);

// Asks the program that activateProgram just brought to the front to close, and waits a
// bounded time until it has, handling the program's events meanwhile: callers must expect
// other handlers to run inside this call.
void closeProgram(std::int32_t taskId);

}  // namespace platform

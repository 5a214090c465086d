#pragma once
// How often threads of this process were switched out so far, from /proc.

#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace threadwatch {

// The thread's voluntary switches (it went to sleep) and, if asked, the involuntary ones
// too (the scheduler took the processor from it while it ran); -1 when it is gone.
inline long switchesOf(const QString& taskDir, bool involuntaryToo) {
  QFile status(taskDir + QStringLiteral("/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  long sum = 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("voluntary_ctxt_switches") ||
        (involuntaryToo && line.startsWith("nonvoluntary_ctxt_switches")))
      sum += line.mid(line.indexOf(':') + 1).trimmed().toLong();
  }
  return sum;
}

}  // namespace threadwatch

// How often the threads whose name starts with `prefix` were switched in and out so far
// (voluntary and not); -1 when there is no such thread. A thread that sleeps on a lock or a
// condition is never switched, however loaded the machine.
inline long threadSwitches(const QByteArray& prefix) {
  long sum = -1;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
    if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith(prefix)) continue;
    const long switches = threadwatch::switchesOf(tasks.filePath(tid), true);
    if (switches >= 0) sum = std::max(sum, 0L) + switches;
  }
  return sum;
}

// How often the interface thread (the process's first) has gone to sleep so far: each time it
// was woken, it went to sleep again once. Being preempted while it runs, which a loaded machine
// does often, is no waking. Only this thread is counted: the libraries' helper threads take
// its name (FluidSynth's OpenMP team loading a SoundFont, for one).
inline long interfaceThreadSleeps() {
  return threadwatch::switchesOf(QStringLiteral("/proc/self/task/%1").arg(getpid()), false);
}

// How often the interface thread went to sleep while its event loop ran `ms` milliseconds with
// nothing of the caller's to do; the timer that ends the wait counts for one or two. -1 when
// the count cannot be read.
inline long interfaceThreadSleepsAtRest(int ms) {
  const long before = interfaceThreadSleeps();
  if (before < 0) return -1;
  QEventLoop rest;
  QTimer::singleShot(ms, &rest, &QEventLoop::quit);
  rest.exec();
  return interfaceThreadSleeps() - before;
}
